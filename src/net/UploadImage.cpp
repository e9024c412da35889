/*
 * Encodes a picture and wraps it as an upload part.
 */
#include "UploadImage.h"

#include "platform/foundation/ImageData.h"

std::optional<HttpFilePart> UploadImage::jpegPart(const QImage& image, double quality, const QString& name,
                                                  const QString& fileName) {
    const QByteArray data = ImageData::jpegData(image, quality);
    // Empty data means no picture, so no empty part is made.
    if (data.isEmpty()) return std::nullopt;
    return HttpFilePart{data, name, fileName, QStringLiteral("image/jpeg")};
}
