#include "SmartHomePagesScenes.h"

#include "ChangeRootNavigationController.h"
#include "PVChooseRoomVC.h"
#include "PVNewSHHandleMsgVC.h"
#include "PVNewSmartHomeFirstPageVC.h"
#include "SmartHomePageSupport.h"
#include "platform/ui/Storyboard.h"
#include "shell/ShellScenes.h"

void registerSmartHomePagesScenes() {
    using namespace SmartHomePageSupport;
    Storyboard::registerSceneClass<PVNewSmartHomeFirstPageVC>(kStoryboard, kFirstPage);
    Storyboard::registerSceneClass<PVChooseRoomVC>(kStoryboard, kChooseRoomPage);
    Storyboard::registerSceneClass<PVNewSHHandleMsgVC>(kStoryboard, QStringLiteral("PVNewSHHandleMsgVC"));
    Storyboard::registerSceneClass<ChangeRootNavigationController>(QStringLiteral("Main"),
                                                                   kSmartHomeTabNavigation);
    PVNewSmartHomeFirstPageVC::registerNibAndSegues();
}
