/*
 * Takes over a widget's paint events through an event filter and draws in three passes:
 * background, then the content painter or the widget's own painting, then the border. The layer is
 * a direct child of its widget, which is how it is found again and how it is freed. Changing a
 * colour, radius or border only stores the value and schedules a repaint.
 */
#include "Layer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

Layer::Layer(QWidget* widget)
    : QObject(widget)
    , m_widget(widget) {
    widget->installEventFilter(this);
}

Layer* Layer::of(QWidget* widget) {
    if (!widget) return nullptr;
    if (Layer* layer = existing(widget)) return layer;
    return new Layer(widget);
}

Layer* Layer::existing(const QWidget* widget) {
    if (!widget) return nullptr;
    return widget->findChild<Layer*>(QString(), Qt::FindDirectChildrenOnly);
}

void Layer::setBackgroundColor(const QColor& color) {
    m_backgroundColor = color;
    changed();
}

void Layer::setCornerRadius(qreal radius) {
    m_cornerRadius = qMax<qreal>(0, radius);
    changed();
}

void Layer::setBorderWidth(qreal width) {
    m_borderWidth = qMax<qreal>(0, width);
    changed();
}

void Layer::setBorderColor(const QColor& color) {
    m_borderColor = color;
    changed();
}

void Layer::setMasksToBounds(bool masks) {
    m_masksToBounds = masks;
    changed();
}

void Layer::setContentPainter(ContentPainter painter) {
    m_contentPainter = std::move(painter);
    changed();
}

void Layer::changed() {
    m_widget->update();
}

QPainterPath Layer::boundsPath() const {
    QPainterPath path;
    const QRectF bounds(m_widget->rect());
    // Capped at half the shorter side: a radius of 30 on a 100 by 40 widget becomes 20.
    const qreal radius = qMin(m_cornerRadius, qMin(bounds.width(), bounds.height()) / 2);
    if (radius > 0)
        path.addRoundedRect(bounds, radius, radius);
    else
        path.addRect(bounds);
    return path;
}

void Layer::paintBackground() {
    if (!m_backgroundColor.isValid() || m_backgroundColor.alpha() == 0) return;
    QPainter painter(m_widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(boundsPath(), m_backgroundColor);
}

void Layer::paintBorder() {
    if (m_borderWidth <= 0 || !m_borderColor.isValid() || m_borderColor.alpha() == 0) return;
    QPainter painter(m_widget);
    painter.setRenderHint(QPainter::Antialiasing);
    // The phone draws the border inside the bounds, following the rounded corners.
    const qreal inset = m_borderWidth / 2;
    // A pen straddles its path, so the path moves in by half the width: a border of 4 with a
    // radius of 10 is drawn 2 inside with a radius of 8, its outer edge on the bounds.
    const QRectF rect = QRectF(m_widget->rect()).adjusted(inset, inset, -inset, -inset);
    const qreal radius =
        qMax<qreal>(0, qMin(m_cornerRadius, qMin<qreal>(m_widget->width(), m_widget->height()) / 2) - inset);
    painter.setPen(QPen(m_borderColor, m_borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect, radius, radius);
}

bool Layer::eventFilter(QObject* watched, QEvent* event) {
    // The flag lets the event sent again below reach the widget; without it this filter would
    // catch that event too and recurse without end.
    if (watched != m_widget || event->type() != QEvent::Paint || m_inWidgetPaint) return false;
    paintBackground();
    if (m_contentPainter) {
        QPainter painter(m_widget);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (m_masksToBounds) painter.setClipPath(boundsPath());
        m_contentPainter(painter);
    } else {
        // Let the widget paint itself in between, then draw the border over what it drew.
        m_inWidgetPaint = true;
        QCoreApplication::sendEvent(m_widget, event);
        m_inWidgetPaint = false;
    }
    paintBorder();
    // The original event stops here: passing it on would make the widget paint again, over the
    // border.
    return true;
}
