/*
 * Paints the label as usual and then, while enabled, fills a thin bar over it. The bar is worked
 * out again at each paint from font, text, alignment and size, so nothing has to be kept in step
 * with them.
 */
#include "StrikeThroughLabel.h"

#include <QFontMetricsF>
#include <QPainter>

StrikeThroughLabel::StrikeThroughLabel(QWidget* parent)
    : QLabel(parent) {}

void StrikeThroughLabel::setStrikeThroughEnabled(bool enabled) {
    m_strikeThroughEnabled = enabled;
    update();
}

// For a width of 100 and a text 40 wide, the bar starts at 30 when centred, at 60 when flush right
// and at 0 otherwise.
qreal StrikeThroughLabel::barX(Qt::Alignment alignment, qreal width, qreal textWidth) {
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignHCenter) return (width - textWidth) / 2;
    if (horizontal & Qt::AlignRight) return width - textWidth;
    return 0;
}

qreal StrikeThroughLabel::textWidth(const QLabel* label) {
    return QFontMetricsF(label->font()).horizontalAdvance(label->text());
}

QRectF StrikeThroughLabel::strikeThroughRect() const {
    const qreal textWidth = StrikeThroughLabel::textWidth(this);
    return QRectF(barX(alignment(), width(), textWidth), height() / 2.0, textWidth, 0.5);
}

void StrikeThroughLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!m_strikeThroughEnabled) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(strikeThroughRect(), QColor::fromRgbF(0.5, 0.5, 0.5));
}
