#pragma once

#include <QByteArray>
#include <QImage>

// Pictures to and from file data, as the phone's image representations make them.
namespace ImageData {

// The image as JPEG file data at a quality from 0 (smallest) to 1 (best); empty for a null image
// or one that cannot be encoded. Safe on any thread.
QByteArray jpegData(const QImage& image, double quality);
// The image as PNG file data; empty for a null image. Safe on any thread.
QByteArray pngData(const QImage& image);
// The picture that file data (JPEG, PNG, ...) holds; a null image for anything else.
QImage imageWithData(const QByteArray& data);

} // namespace ImageData
