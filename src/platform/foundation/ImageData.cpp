/*
 * Encodes images to JPEG or PNG bytes in memory and decodes bytes back, shrinking large pictures
 * on request. Bounded decoding ends in read(), which also takes a reader set up by the caller.
 */
#include "ImageData.h"

#include "Log.h"
#include "OutsideItem.h"

#include <QBuffer>
#include <QImageReader>

namespace ImageData {

QByteArray jpegData(const QImage& image, double quality) {
    if (image.isNull()) return {};
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // Quality is scaled and clamped: 0.8 gives 80, 1.5 gives 100. On failure any bytes already
    // written are dropped.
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

QImage imageWithData(const QByteArray& data, const QSize& bound) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return read(reader, bound);
}

QImage read(QImageReader& reader, const QSize& bound) {
    return OutsideItem::read(Log::areaOf(__FILE__), QStringLiteral("a picture"), [&] {
               const QSize size = reader.size();
               // The scaled size must be set before reading. With a 1000x1000 bound, 4000x3000
               // becomes 1000x750; an unknown size is decoded unscaled.
               if (size.isValid() && (size.width() > bound.width() || size.height() > bound.height()))
                   reader.setScaledSize(size.scaled(bound, Qt::KeepAspectRatio));
               return reader.read();
           })
        .value_or(QImage());
}

} // namespace ImageData
