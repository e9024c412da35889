#pragma once

#include "ui/SharedScenes.h"

#include <QList>

// The smart-home pages (the home page with its title view's nib and segues, the house chooser,
// the rooms and scenes) and the smart-home tab's navigation controller. Call once at start-up
// (tests call it before using the scenes).
void registerSmartHomePagesScenes();

namespace SmartHomePagesScenes {

using SharedScenes::kSmartHomeStoryboard;

inline const SceneName kRecords{kSmartHomeStoryboard, QStringLiteral("PVNewSHHandleMsgVC")};
inline const SceneName kRoomList{kSmartHomeStoryboard, QStringLiteral("PVSmartHomeRoomListVC")};
inline const SceneName kAddRoom{kSmartHomeStoryboard, QStringLiteral("PVNewSmartHomeAddRoomVC")};
inline const SceneName kRoomDevices{kSmartHomeStoryboard, QStringLiteral("PVNewSHRoomDeviceListTVC")};
inline const SceneName kAddDevice{kSmartHomeStoryboard, QStringLiteral("PVNewSHAddDeviceVC")};
inline const SceneName kAddShortcut{kSmartHomeStoryboard, QStringLiteral("PVNewSHAddShortCutListVC")};
inline const SceneName kSceneList{kSmartHomeStoryboard, QStringLiteral("PVNewSceneListTVC")};
inline const SceneName kAddScene{kSmartHomeStoryboard, QStringLiteral("PVNewAddSceneVC")};
inline const SceneName kSceneMembers{kSmartHomeStoryboard, QStringLiteral("PVNewAddSceneDeviceListVC")};
inline const SceneName kLinkageSensor{kSmartHomeStoryboard,
                                      QStringLiteral("PVNewChooseLinkageSceneAnFangDeviceVC")};
inline const SceneName kRepeatDays{kSmartHomeStoryboard, QStringLiteral("PVNewDefineTimeSceneRepeatVC")};

// Every scene named here.
inline QList<SceneName> all() {
    return {kRecords,   kRoomList, kAddRoom,      kRoomDevices,   kAddDevice, kAddShortcut,
            kSceneList, kAddScene, kSceneMembers, kLinkageSensor, kRepeatDays};
}

} // namespace SmartHomePagesScenes
