/*
 * Connects scene names to the classes that build them, so that a page can be asked for by its
 * SceneName. Three of the names come from SharedScenes; the other eleven are those that
 * SmartHomePagesScenes declares and returns from all(). This function does not loop over all(), so
 * a name added there needs its own line here. The classes are bound first and the segues of six
 * pages follow.
 */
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
#include "platform/ui/navigation/Storyboard.h"

void registerSmartHomePagesScenes() {
    using namespace SmartHomePagesScenes;
    Storyboard::registerSceneClass<PVNewSmartHomeFirstPageVC>(SharedScenes::kSmartHomeFirstPage);
    Storyboard::registerSceneClass<PVChooseRoomVC>(SharedScenes::kChooseRoom);
    Storyboard::registerSceneClass<PVNewSHHandleMsgVC>(kRecords);
    Storyboard::registerSceneClass<ChangeRootNavigationController>(SharedScenes::kSmartHomeTabNavigation);
    Storyboard::registerSceneClass<PVSmartHomeRoomListVC>(kRoomList);
    Storyboard::registerSceneClass<PVNewSmartHomeAddRoomVC>(kAddRoom);
    Storyboard::registerSceneClass<PVNewSHRoomDeviceListTVC>(kRoomDevices);
    Storyboard::registerSceneClass<PVNewSHAddDeviceVC>(kAddDevice);
    Storyboard::registerSceneClass<PVNewSHAddShortCutListVC>(kAddShortcut);
    Storyboard::registerSceneClass<PVNewSceneListTVC>(kSceneList);
    Storyboard::registerSceneClass<PVNewAddSceneVC>(kAddScene);
    Storyboard::registerSceneClass<PVNewAddSceneDeviceListVC>(kSceneMembers);
    Storyboard::registerSceneClass<PVNewChooseLinkageSceneAnFangDeviceVC>(kLinkageSensor);
    Storyboard::registerSceneClass<PVNewDefineTimeSceneRepeatVC>(kRepeatDays);
    // Static calls, so no page object is needed here. They run after the bindings above, so each
    // scene named in this function is already registered when the segues are added.
    PVNewSmartHomeFirstPageVC::registerNibAndSegues();
    PVSmartHomeRoomListVC::registerSegues();
    PVNewSHRoomDeviceListTVC::registerSegues();
    PVNewSHAddDeviceVC::registerSegues();
    PVNewSceneListTVC::registerSegues();
    PVNewAddSceneVC::registerSegues();
}
