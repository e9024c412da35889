/*
 * Draws the track and knob from the widget's current size, so resizing is all that scaling takes.
 * A left press arms m_pressed, and a left release inside the bounds then flips m_on. Only that
 * path emits valueChanged; setOn() just repaints.
 */
#include "platform/ui/controls/Switch.h"

#include <QMouseEvent>
#include <QPainter>

Switch::Switch(QWidget* parent)
    : QWidget(parent) {
    resize(kNaturalSize);
    setCursor(Qt::PointingHandCursor);
}

void Switch::setOn(bool on) {
    if (m_on == on) return;
    m_on = on;
    update();
}

void Switch::setOnTintColor(const QColor& colour) {
    m_onTint = colour;
    update();
}

void Switch::setScale(qreal sx, qreal sy) {
    resize(qRound(kNaturalSize.width() * sx), qRound(kNaturalSize.height() * sy));
}

void Switch::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    painter.setPen(QPen(QColor(229, 229, 229), 1));
    painter.setBrush(m_on ? m_onTint : QColor(Qt::white));
    if (!isEnabled()) painter.setOpacity(0.5);
    painter.drawRoundedRect(track, radius, radius);
    const qreal knob = track.height() - 2;
    // At 51 x 31 the track runs from 0.5 to 50.5 and the knob is 28 wide, so its left edge is at
    // 21.5 when on and 1.5 when off.
    const qreal x = m_on ? track.right() - 1 - knob : track.left() + 1;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
}

void Switch::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void Switch::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (!click || !isEnabled()) return;
    // Flipped before the signal, so a handler reading isOn() sees the new state.
    m_on = !m_on;
    update();
    Q_EMIT valueChanged(m_on);
}
