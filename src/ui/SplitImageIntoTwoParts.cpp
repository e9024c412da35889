/*
 * Cuts an image in two by painting it twice, each time through a clip path that covers one side of
 * a zig-zag line. Both clips walk the same cut points, so the two edges match. Each part keeps the
 * picture's full size, so both can be laid at the same place without working out an offset.
 */
#include "SplitImageIntoTwoParts.h"

#include "platform/foundation/Log.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace {
constexpr int kCutSegments = 20;

qreal screenScale() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

// The clip of one side: from the top corner of that side through the cut to its bottom corner.
QPainterPath sideOfCut(qreal sideX, qreal width, qreal height) {
    QPainterPath path(QPointF(sideX, 0));
    for (int i = 0; i <= kCutSegments; ++i) {
        // Width 200 gives x = 90 for even i and 110 for odd i; both ends of the cut, i = 0 and i =
        // 20, are even.
        const qreal x = width / 2 + (i % 2 == 0 ? -1 : 1) * width / kCutSegments;
        path.lineTo(x, i * height / kCutSegments);
    }
    path.lineTo(sideX, height);
    path.closeSubpath();
    return path;
}

QImage drawClipped(const QImage& image, const QPainterPath& clip, qreal scale) {
    const QSizeF size = image.deviceIndependentSize();
    QImage part((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so that the clip and the target rectangle count in points.
    part.setDevicePixelRatio(scale);
    // A new QImage has undefined pixels, and the clip leaves part of them unpainted.
    part.fill(Qt::transparent);
    QPainter painter(&part);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipPath(clip);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    return part;
}
} // namespace

QPair<QImage, QImage> SplitImageIntoTwoParts::splitImageIntoTwoParts(const QImage& image) {
    const QSizeF size = image.deviceIndependentSize();
    Log::write(QStringLiteral("图片的宽度为%1,高度为%2").arg(int(size.width())).arg(int(size.height())));
    // A null picture is still logged, then gives a pair of null images.
    if (image.isNull()) return {};
    const qreal scale = screenScale();
    return {drawClipped(image, sideOfCut(0, size.width(), size.height()), scale),
            drawClipped(image, sideOfCut(size.width(), size.width(), size.height()), scale)};
}
