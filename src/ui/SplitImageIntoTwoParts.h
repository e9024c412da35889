#pragma once

#include <QImage>
#include <QPair>

class SplitImageIntoTwoParts final {
public:
    // Cuts a picture in two along a zig-zag down its middle: two images of the picture's size (in
    // points) at the screen's scale, the first showing what lies left of the cut, the second what
    // lies right of it, the rest transparent. The cut runs through 21 points: point i (0 to 20)
    // at height i × h / 20, at x = w / 2 − w / 20 for even i and w / 2 + w / 20 for odd i. Logs
    // the picture's width and height.
    static QPair<QImage, QImage> splitImageIntoTwoParts(const QImage& image);
};
