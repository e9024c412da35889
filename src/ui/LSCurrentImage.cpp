/*
 * Resamples an image smoothly to an exact pixel size; a null image or an empty size gives a null
 * image.
 */
#include "LSCurrentImage.h"

QImage LSCurrentImage::imageWithImageSimple(const QImage& image, const QSize& scaledToSize) {
    if (image.isNull() || scaledToSize.isEmpty()) return QImage();
    QImage scaled = image.scaled(scaledToSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(1.0);
    return scaled;
}
