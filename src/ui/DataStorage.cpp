/*
 * Reads the whole file into memory and lets Qt decode the image from the bytes.
 */
#include "DataStorage.h"

#include "platform/foundation/Log.h"

#include <QFile>

QImage DataStorage::imageFromFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty one, so both end in the
    // first log line.
    const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (data.isEmpty()) {
        Log::write(QStringLiteral("file at %1 does not contain valid data").arg(path));
        return QImage();
    }
    QImage image = QImage::fromData(data);
    if (image.isNull()) Log::write(QStringLiteral("could not initialize image from data"));
    return image;
}
