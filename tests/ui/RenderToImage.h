#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

// A widget and its children drawn into a transparent image, as the screen would show them,
// without the window background that render() would otherwise fill in.
inline QImage renderToImage(QWidget* widget, qreal devicePixelRatio = 1.0) {
    QImage image((QSizeF(widget->size()) * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Whether two colours differ by at most `tolerance` in each channel (antialiasing, rounding).
inline bool nearColor(const QColor& a, const QColor& b, int tolerance = 3) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}
