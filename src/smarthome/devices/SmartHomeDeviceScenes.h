#pragma once

// The device pages of "NewSmartHomeStoryboard": the remote and curtain panels, the pairing page and
// the security sensor list. Call once at start-up (tests call it before using the scenes).
void registerSmartHomeDeviceScenes();
