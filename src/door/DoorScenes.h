#pragma once

// Registers the door folder's nib ("DoorView", the door key grid). The app calls it at start-up
// with the other folders' registrations; tests call it before they show the door-key pop-up.
void registerDoorScenes();
