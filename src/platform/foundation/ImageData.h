#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class QImageReader;

// Pictures to and from file data, as the phone's image representations make them.
namespace ImageData {

// The image as JPEG file data at a quality from 0 (smallest) to 1 (best); empty for a null image
// or one that cannot be encoded. Safe on any thread.
QByteArray jpegData(const QImage& image, double quality);
// The image as PNG file data; empty for a null image. Safe on any thread.
QByteArray pngData(const QImage& image);
// The picture that file data (JPEG, PNG, ...) holds; a null image for anything else.
QImage imageWithData(const QByteArray& data);
// The same decoded no larger than `bound` (its aspect ratio kept) when it is larger: a photo many
// times the bound costs no more memory than the bound, and is not refused for Qt's allocation
// limit on pictures decoded whole (a phone's 36-megapixel photo is). Safe on any thread.
QImage imageWithData(const QByteArray& data, const QSize& bound);
// What the reader reads, decoded the same way. A picture whose decoding finds no memory is a null
// image (logged).
QImage read(QImageReader& reader, const QSize& bound);

} // namespace ImageData
