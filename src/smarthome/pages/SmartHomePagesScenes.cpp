#include "SmartHomePagesScenes.h"

#include "ChangeRootNavigationController.h"
#include "PVChooseRoomVC.h"
#include "PVNewAddSceneDeviceListVC.h"
#include "PVNewAddSceneVC.h"
#include "PVNewChooseLinkageSceneAnFangDeviceVC.h"
#include "PVNewDefineTimeSceneRepeatVC.h"
#include "PVNewSHAddDeviceVC.h"
#include "PVNewSHAddShortCutListVC.h"
#include "PVNewSHHandleMsgVC.h"
#include "PVNewSHRoomDeviceListTVC.h"
#include "PVNewSceneListTVC.h"
#include "PVNewSmartHomeAddRoomVC.h"
#include "PVNewSmartHomeFirstPageVC.h"
#include "PVSmartHomeRoomListVC.h"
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
    Storyboard::registerSceneClass<PVSmartHomeRoomListVC>(kStoryboard,
                                                          QStringLiteral("PVSmartHomeRoomListVC"));
    Storyboard::registerSceneClass<PVNewSmartHomeAddRoomVC>(kStoryboard,
                                                            QStringLiteral("PVNewSmartHomeAddRoomVC"));
    Storyboard::registerSceneClass<PVNewSHRoomDeviceListTVC>(kStoryboard,
                                                             QStringLiteral("PVNewSHRoomDeviceListTVC"));
    Storyboard::registerSceneClass<PVNewSHAddDeviceVC>(kStoryboard, QStringLiteral("PVNewSHAddDeviceVC"));
    Storyboard::registerSceneClass<PVNewSHAddShortCutListVC>(kStoryboard,
                                                             QStringLiteral("PVNewSHAddShortCutListVC"));
    Storyboard::registerSceneClass<PVNewSceneListTVC>(kStoryboard, QStringLiteral("PVNewSceneListTVC"));
    Storyboard::registerSceneClass<PVNewAddSceneVC>(kStoryboard, QStringLiteral("PVNewAddSceneVC"));
    Storyboard::registerSceneClass<PVNewAddSceneDeviceListVC>(kStoryboard,
                                                              QStringLiteral("PVNewAddSceneDeviceListVC"));
    Storyboard::registerSceneClass<PVNewChooseLinkageSceneAnFangDeviceVC>(
        kStoryboard, QStringLiteral("PVNewChooseLinkageSceneAnFangDeviceVC"));
    Storyboard::registerSceneClass<PVNewDefineTimeSceneRepeatVC>(
        kStoryboard, QStringLiteral("PVNewDefineTimeSceneRepeatVC"));
    PVNewSmartHomeFirstPageVC::registerNibAndSegues();
    PVSmartHomeRoomListVC::registerSegues();
    PVNewSHRoomDeviceListTVC::registerSegues();
    PVNewSHAddDeviceVC::registerSegues();
    PVNewSceneListTVC::registerSegues();
    PVNewAddSceneVC::registerSegues();
}
