/*
 * Maps a value to a thumb position along the widget's width and a dragged position back to a
 * value. thumbRect() and valueAt() are inverses and must keep the same span, the width less one
 * thumb. A press on the thumb sets m_tracking, which also selects the highlighted images; moves
 * then go through setValue(), and the release makes a last move before tracking ends.
 */
#include "platform/ui/controls/Slider.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr qreal kPlainTrackHeight = 2;
const QColor kPlainMinimumTrack(0, 122, 255);
const QColor kPlainMaximumTrack(183, 183, 183);
} // namespace

Slider::Slider(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void Slider::setValue(float value) {
    // qBound() needs minimum <= maximum, which both range setters keep.
    const float held = qBound(m_minimum, value, m_maximum);
    if (held == m_value) return;
    m_value = held;
    update();
}

void Slider::setMinimumValue(float minimum) {
    m_minimum = minimum;
    // The other end gives way: on a range of 0 to 1, a minimum of 5 makes it 5 to 5, and the value
    // is then held at 5.
    m_maximum = qMax(m_maximum, minimum);
    setValue(m_value);
}

void Slider::setMaximumValue(float maximum) {
    m_maximum = maximum;
    m_minimum = qMin(m_minimum, maximum);
    setValue(m_value);
}

void Slider::setMinimumTrackImage(const QPixmap& image, int state) {
    m_minimumTrack.insert(state, image);
    update();
}

void Slider::setMaximumTrackImage(const QPixmap& image, int state) {
    m_maximumTrack.insert(state, image);
    update();
}

void Slider::setThumbImage(const QPixmap& image, int state) {
    m_thumb.insert(state, image);
    update();
}

QPixmap Slider::forState(const QHash<int, QPixmap>& images, int state) {
    const QPixmap own = images.value(state);
    // A missing or null image falls back to the normal one; if that is missing too, the result is
    // null and callers use the plain look.
    return own.isNull() ? images.value(Normal) : own;
}

QSizeF Slider::thumbSize() const {
    const QPixmap thumb = forState(m_thumb, state());
    return thumb.isNull() ? QSizeF(kDefaultThumbSize) : thumb.deviceIndependentSize();
}

QRectF Slider::thumbRect() const {
    const QSizeF size = thumbSize();
    // With width 128 and a 28 wide thumb the span is 100, so 0.25 on a range of 0 to 1 puts the
    // left edge at 25 and the centre at 39. An empty range puts the thumb at the left without
    // dividing by zero.
    const qreal span = qMax<qreal>(0, width() - size.width());
    const float range = m_maximum - m_minimum;
    const qreal fraction = range > 0 ? (m_value - m_minimum) / range : 0;
    return QRectF(QPointF(span * fraction, (height() - size.height()) / 2), size);
}

float Slider::valueAt(qreal x) const {
    const qreal half = thumbSize().width() / 2;
    const qreal span = width() - 2 * half;
    if (span <= 0) return m_minimum;
    // Undoes thumbRect(): a centre at 39 gives (39 - 14) / 100 = 0.25. Positions past either end
    // are held to that end.
    const qreal fraction = qBound<qreal>(0, (x - half) / span, 1);
    return m_minimum + float(fraction) * (m_maximum - m_minimum);
}

void Slider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF thumb = thumbRect();
    const qreal centre = thumb.center().x();
    auto track = [&](const QPixmap& image, const QColor& plain, qreal from, qreal to) {
        if (to <= from) return;
        const qreal h = image.isNull() ? kPlainTrackHeight : image.deviceIndependentSize().height();
        const QRectF rect(from, (height() - h) / 2, to - from, h);
        if (image.isNull())
            painter.fillRect(rect, plain);
        else
            painter.drawPixmap(rect, image, image.rect());
    };
    // Both pieces meet under the thumb's centre, so the thumb is drawn last to cover the joint.
    track(forState(m_minimumTrack, state()), kPlainMinimumTrack, 0, centre);
    track(forState(m_maximumTrack, state()), kPlainMaximumTrack, centre, width());
    const QPixmap image = forState(m_thumb, state());
    if (!image.isNull()) {
        painter.drawPixmap(thumb, image, image.rect());
        return;
    }
    painter.setPen(QColor(220, 220, 220));
    painter.setBrush(Qt::white);
    painter.drawEllipse(thumb.adjusted(0.5, 0.5, -0.5, -0.5));
}

void Slider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // An ignored press passes on to the parent widget.
        event->ignore();
        return;
    }
    const QRectF grip = thumbRect().adjusted(-kThumbSlop, -kThumbSlop, kThumbSlop, kThumbSlop);
    if (!grip.contains(event->position())) {
        event->ignore();
        return;
    }
    m_tracking = true;
    m_valueAtPress = m_value;
    // Pressing 5 right of the centre keeps that 5 through the drag, so the thumb does not jump to
    // the finger. m_tracking is already set, so the centre is that of the highlighted thumb, whose
    // size valueAt() uses too.
    m_grabOffset = event->position().x() - thumbRect().center().x();
    update();
    Q_EMIT touchDown();
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
    if (!m_tracking) return;
    const float before = m_value;
    setValue(valueAt(event->position().x() - m_grabOffset));
    // Compared after clamping, so dragging on past an end sends nothing more.
    if (m_continuous && m_value != before) Q_EMIT valueChanged(m_value);
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_tracking || event->button() != Qt::LeftButton) return;
    // Where the finger lifts is its last move.
    mouseMoveEvent(event);
    // Cleared only after the last move, which mouseMoveEvent() would otherwise ignore.
    m_tracking = false;
    update();
    // Compared with the value at the press, so a drag that returns to its start reports nothing.
    if (!m_continuous && m_value != m_valueAtPress) Q_EMIT valueChanged(m_value);
    if (rect().contains(event->position().toPoint()))
        Q_EMIT touchUpInside();
    else
        Q_EMIT touchUpOutside();
}
