#include "Image.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace {
QString resourcePath(const QString& name) {
    if (name.isEmpty()) return {};
    for (const char* suffix : {"", ".png", ".svg", ".jpg"}) {
        const QString path = QStringLiteral(":/images/") + name + QLatin1String(suffix);
        if (QFile::exists(path)) return path;
    }
    // The app names some pictures with their ".png"; our drawing of that name may be an SVG.
    if (name.endsWith(QLatin1String(".png"))) {
        const QString drawing = QStringLiteral(":/images/") + name.chopped(4) + QLatin1String(".svg");
        if (QFile::exists(drawing)) return drawing;
    }
    return {};
}
} // namespace

QPixmap Image::named(const QString& name) {
    static QHash<QString, QPixmap> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd()) return *it;
    QPixmap pixmap;
    const QString path = resourcePath(name);
    if (path.endsWith(QLatin1String(".svg"))) {
        // Drawings are made at their own size in points; render them at twice that for sharpness.
        QSvgRenderer renderer(path);
        if (renderer.isValid()) {
            pixmap = QPixmap(renderer.defaultSize() * 2);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            renderer.render(&painter);
            painter.end();
            pixmap.setDevicePixelRatio(2.0);
        }
    } else if (!path.isEmpty()) {
        pixmap.load(path);
    }
    cache.insert(name, pixmap);
    return pixmap;
}

bool Image::exists(const QString& name) {
    return !resourcePath(name).isEmpty();
}

QByteArray Image::pngData(const QImage& image) {
    if (image.isNull()) return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
