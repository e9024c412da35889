#pragma once

#include <QImage>
#include <QSize>

class LSCurrentImage final {
public:
    // The image redrawn into `size` at scale 1, stretched to it (the aspect ratio is not kept): a
    // goods page shrinks photos with it before it uploads them.
    static QImage imageWithImageSimple(const QImage& image, const QSize& scaledToSize);
};
