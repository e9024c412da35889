#pragma once

class ViewController;

// The custom bottom bar as the smart-home pages move it.
namespace SmartHomeBottomBar {

constexpr double kSlideDuration = 0.25;

// Clears the shared state object's no-animation flag and slides the tab bar controller's custom
// bar to x 0 (`in`) or to minus the screen width, same y and size, in 0.25 s.
void slide(ViewController* page, bool in);

} // namespace SmartHomeBottomBar
