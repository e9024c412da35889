#include "platform/ui/views/Image.h"

#include <QCache>
#include <QFile>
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

// The drawing rendered over `size` points at `ratio` pixels a point.
QPixmap rendered(QSvgRenderer& renderer, const QSize& size, qreal ratio) {
    QPixmap pixmap((QSizeF(size) * ratio).toSize());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}
} // namespace

namespace {
QCache<QString, QPixmap>& namedCache() {
    static QCache<QString, QPixmap> cache(Image::kNamedCacheBytes);
    return cache;
}

// A picture's weight in the cache: its pixels' bytes (a missing picture weighs 1, so that even
// names with no picture cannot pile up without end).
qsizetype cacheCost(const QPixmap& pixmap) {
    return qMax<qsizetype>(qsizetype(pixmap.width()) * pixmap.height() * pixmap.depth() / 8, 1);
}
} // namespace

QPixmap Image::named(const QString& name) {
    QCache<QString, QPixmap>& cache = namedCache();
    if (const QPixmap* kept = cache.object(name)) return *kept;
    QPixmap pixmap;
    const QString path = resourcePath(name);
    if (path.endsWith(QLatin1String(".svg"))) {
        // Drawings are made at their own size in points; render them at twice that for sharpness.
        QSvgRenderer renderer(path);
        if (renderer.isValid()) pixmap = rendered(renderer, renderer.defaultSize(), 2.0);
    } else if (!path.isEmpty()) {
        pixmap.load(path);
    }
    cache.insert(name, new QPixmap(pixmap), cacheCost(pixmap)); // one over the bound is not kept
    return pixmap;
}

qsizetype Image::namedCacheBytes() {
    return namedCache().totalCost();
}

QPixmap Image::drawnAt(const QString& name, const QSize& size, qreal ratio) {
    const QString path = resourcePath(name);
    if (!path.endsWith(QLatin1String(".svg"))) return named(name);
    QSvgRenderer renderer(path);
    if (!renderer.isValid() || size.isEmpty() || ratio <= 0) return {};
    return rendered(renderer, size, ratio);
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
