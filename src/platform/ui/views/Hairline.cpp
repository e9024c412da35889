/*
 * Fills a strip of possibly fractional height along the top of a label that lets mouse events
 * through.
 */
#include "platform/ui/views/Hairline.h"

#include <QPainter>

Hairline::Hairline(qreal thickness, const QColor& color, QWidget* parent)
    : QLabel(parent)
    , m_thickness(thickness)
    , m_color(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Hairline::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    // Lets a partly covered pixel row blend in proportion.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, width(), m_thickness), m_color);
}
