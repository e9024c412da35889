#include "UploadImage.h"

#include <QBuffer>

std::optional<HttpFilePart> UploadImage::jpegPart(const QImage& image, double quality, const QString& name,
                                                  const QString& fileName) {
    if (image.isNull()) return std::nullopt;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", qBound(0, qRound(quality * 100), 100))) return std::nullopt;
    return HttpFilePart{data, name, fileName, QStringLiteral("image/jpeg")};
}
