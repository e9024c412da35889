#pragma once

#include "platform/net/HttpFilePart.h"

#include <QImage>
#include <QString>
#include <optional>

// Pictures as file parts of multipart uploads.
namespace UploadImage {
// The image as a JPEG file part ("image/jpeg") at a quality from 0 to 1; nothing for a null
// image or one that cannot be encoded.
std::optional<HttpFilePart> jpegPart(const QImage& image, double quality, const QString& name,
                                     const QString& fileName);
} // namespace UploadImage
