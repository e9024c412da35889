/*
 * Paints a picture clipped to a circle and then a ring over its edge, both worked out anew from
 * the widget's size at each paint. The setters store their value, limited to its range where it
 * has one, and ask for a repaint.
 */
#include "platform/ui/views/CircularProgressImageView.h"

#include <QPainter>
#include <QPainterPath>

CircularProgressImageView::CircularProgressImageView(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void CircularProgressImageView::setImage(const QPixmap& image) {
    m_image = image;
    update();
}

void CircularProgressImageView::setProgress(qreal progress) {
    m_progress = qBound<qreal>(0, progress, 1);
    update();
}

void CircularProgressImageView::setRingBackgroundColor(const QColor& color) {
    m_ringBackgroundColor = color;
    update();
}

void CircularProgressImageView::setProgressColor(const QColor& color) {
    m_progressColor = color;
    update();
}

void CircularProgressImageView::setRingWidth(qreal width) {
    // A negative width becomes 0, which leaves the ring out when painting.
    m_ringWidth = qMax<qreal>(0, width);
    update();
}

void CircularProgressImageView::paintEvent(QPaintEvent*) {
    const qreal side = qMin(width(), height());
    if (side <= 0) return;
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    if (!m_image.isNull()) {
        QPainterPath clip;
        clip.addEllipse(circle);
        // The clip is for the picture only; restoring the painter keeps it from affecting the
        // ring.
        painter.save();
        painter.setClipPath(clip);
        // A 200 by 100 picture in a circle 50 across is scaled to 100 by 50 and centred, so 25
        // points fall outside on the left and on the right.
        const QSizeF covered = QSizeF(m_image.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(circle.center().x() - covered.width() / 2,
                            circle.center().y() - covered.height() / 2, covered.width(), covered.height());
        painter.drawPixmap(target, m_image, QRectF(m_image.rect()));
        painter.restore();
    }

    if (m_ringWidth <= 0) return;
    // A pen paints half its width on either side of its path, so the path moves in by half to keep
    // the ring inside the circle. At 50 across and width 2, it is 48 across.
    const qreal inset = m_ringWidth / 2;
    const QRectF ring = circle.adjusted(inset, inset, -inset, -inset);
    painter.setBrush(Qt::NoBrush);
    if (m_ringBackgroundColor.alpha() > 0) {
        painter.setPen(QPen(m_ringBackgroundColor, m_ringWidth));
        painter.drawEllipse(ring);
    }
    if (m_progressColor.alpha() > 0 && m_progress > 0) {
        // Flat caps end the arc exactly at its angle. It starts at the top (90 degrees), and the
        // negative span runs clockwise: progress 0.25 gives -1440 sixteenths, a quarter turn.
        painter.setPen(QPen(m_progressColor, m_ringWidth, Qt::SolidLine, Qt::FlatCap));
        // Qt counts sixteenths of a degree, anticlockwise from three o'clock.
        painter.drawArc(ring, 90 * 16, -qRound(m_progress * 360 * 16));
    }
}
