#pragma once

// The device pages of "NewSmartHomeStoryboard": the remote and curtain panels, the pairing page,
// the security sensor list and editor and the camera's screens. Call once at start-up (tests call it before
// using the scenes).
void registerSmartHomeDeviceScenes();
