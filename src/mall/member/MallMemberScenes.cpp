#include "MallMemberScenes.h"

#include "CS_newAddressTreeViewController.h"
#include "MY_integralMessViewController.h"
#include "MY_integralRuleViewController.h"
#include "Mall_MyEvaluateViewController.h"
#include "O2O_addressListViewController.h"
#include "O2O_editAddressViewController.h"
#include "O2O_editAdressTextViewController.h"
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
    Storyboard::registerSceneClass<Mall_MyEvaluateViewController>(storyboard,
                                                                  Mall_MyEvaluateViewController::kIdentifier);

    // The delivery addresses.
    const QString community = O2O_addressListViewController::kStoryboard;
    Storyboard::registerSceneClass<O2O_addressListViewController>(community,
                                                                  O2O_addressListViewController::kIdentifier);
    Storyboard::registerSceneClass<O2O_editAddressViewController>(community,
                                                                  O2O_editAddressViewController::kIdentifier);
    Storyboard::registerSceneClass<O2O_editAdressTextViewController>(
        community, O2O_editAdressTextViewController::kIdentifier);
    Storyboard::registerSceneClass<CS_newAddressTreeViewController>(
        community, CS_newAddressTreeViewController::kIdentifier);
}
