#include "platform/ui/views/ViewSnapshot.h"

#include "platform/ui/views/ScreenScale.h"

#include <QPainter>
#include <QWidget>

QPixmap ViewSnapshot::opaqueImage(QWidget* view, const QSize& size) {
    if (!view || size.isEmpty()) return {};
    const int scale = ScreenScale::scale();
    QPixmap image(size * scale);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    QPainter painter(&image);
    // Only what the view draws itself: its window background is no part of its layer.
    view->render(&painter, QPoint(), QRegion(QRect(QPoint(), size)), QWidget::DrawChildren);
    painter.end();
    return image;
}
