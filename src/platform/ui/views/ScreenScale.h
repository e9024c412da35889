#pragma once

// Pixels per point of the phone whose screen has the current Screen profile: 3 for the
// 414-point-wide phone, 2 for the others (the 320 × 480 one included, a 960-pixel-high screen).
class ScreenScale final {
public:
    static int scale();
};
