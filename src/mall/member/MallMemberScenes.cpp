#include "MallMemberScenes.h"

#include "PVNewPaymentDetailVC.h"
#include "PVNewPaymentVC.h"
#include "platform/ui/Storyboard.h"

void registerMallMemberScenes() {
    Storyboard::registerSceneClass<PVNewPaymentDetailVC>(QStringLiteral("MainStoryboard"),
                                                         QStringLiteral("PVNewPaymentDetailVC"));
    Storyboard::registerSceneClass<PVNewPaymentVC>(QStringLiteral("MainStoryboard"), PVNewPaymentVC::kScene);
}
