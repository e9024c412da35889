#pragma once

#include "ui/SharedScenes.h"

#include <QList>

// Registers the door folder's nibs ("DoorView", the door key grid; "PVNewOpenDoorRedView", the
// red-packet card) and its scene DoorScenes::kOpenDoor (the Wi-Fi open-door page). The app calls
// it at start-up with the other folders' registrations; tests call it before they show the door
// pages.
void registerDoorScenes();

namespace DoorScenes {

inline const SceneName kOpenDoor{SharedScenes::kMainStoryboard, QStringLiteral("shortCutOpenDoorVC")};

// Every scene named here.
inline QList<SceneName> all() {
    return {kOpenDoor};
}

} // namespace DoorScenes
