#include "MallMemberScenes.h"

#include "MY_integralMessViewController.h"
#include "MY_integralRuleViewController.h"
#include "PVKatableViewController.h"
#include "PVNewPaymentDetailVC.h"
#include "PVNewPaymentVC.h"
#include "platform/ui/Storyboard.h"

void registerMallMemberScenes() {
    const QString storyboard = QStringLiteral("MainStoryboard");
    Storyboard::registerSceneClass<MY_integralMessViewController>(storyboard,
                                                                  MY_integralMessViewController::kIdentifier);
    Storyboard::registerSceneClass<MY_integralRuleViewController>(storyboard,
                                                                  MY_integralRuleViewController::kIdentifier);
    Storyboard::registerSceneClass<PVKatableViewController>(storyboard, PVKatableViewController::kIdentifier);
    Storyboard::registerSceneClass<PVNewPaymentDetailVC>(storyboard, QStringLiteral("PVNewPaymentDetailVC"));
    Storyboard::registerSceneClass<PVNewPaymentVC>(storyboard, PVNewPaymentVC::kScene);
}
