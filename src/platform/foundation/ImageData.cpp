#include "ImageData.h"

#include <QBuffer>

namespace ImageData {

QByteArray jpegData(const QImage& image, double quality) {
    if (image.isNull()) return {};
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", qBound(0, qRound(quality * 100), 100))) return {};
    return jpeg;
}

QByteArray pngData(const QImage& image) {
    if (image.isNull()) return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QImage imageWithData(const QByteArray& data) {
    return QImage::fromData(data);
}

} // namespace ImageData
