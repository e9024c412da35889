#pragma once

// Registers the door folder's nibs ("DoorView", the door key grid; "PVNewOpenDoorRedView", the
// red-packet card) and its scene "shortCutOpenDoorVC" of "MainStoryboard" (the Wi-Fi open-door
// page). The app calls it at start-up with the other folders' registrations; tests call it before
// they show the door pages.
void registerDoorScenes();
