#include "Image.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>
#include <qdrawutil.h>

namespace {
QString resourcePath(const QString& name) {
    if (name.isEmpty()) return {};
    for (const char* suffix : {"", ".png", ".svg", ".jpg"}) {
        const QString path = QStringLiteral(":/images/") + name + QLatin1String(suffix);
        if (QFile::exists(path)) return path;
    }
    // The app names some pictures with their file type (".png", ".jpeg"); our drawing of that
    // name may be an SVG.
    for (const char* type : {".png", ".jpeg", ".jpg"}) {
        const QLatin1String suffix(type);
        if (!name.endsWith(suffix)) continue;
        const QString drawing =
            QStringLiteral(":/images/") + name.chopped(suffix.size()) + QLatin1String(".svg");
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

QPixmap Image::stretched(const QPixmap& picture, const QMargins& caps, const QSize& size) {
    if (picture.isNull() || size.isEmpty()) return {};
    const qreal ratio = picture.devicePixelRatio();
    QPixmap result(size * ratio);
    result.setDevicePixelRatio(ratio);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // The insets are in points; the picture's pixels are `ratio` to a point.
    const QMargins sourceCaps(qRound(caps.left() * ratio), qRound(caps.top() * ratio),
                              qRound(caps.right() * ratio), qRound(caps.bottom() * ratio));
    qDrawBorderPixmap(&painter, QRect(QPoint(0, 0), size), caps, picture, picture.rect(), sourceCaps);
    painter.end();
    return result;
}

QByteArray Image::pngData(const QImage& image) {
    if (image.isNull()) return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
