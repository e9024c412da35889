/*
 * Draws the normal label and then a line whose height in the label follows m_lineType. lineRect()
 * works the rectangle out at each paint, and an empty one means no line.
 */
#include "UICustomLineLabel.h"

#include "StrikeThroughLabel.h"

#include <QPainter>

UICustomLineLabel::UICustomLineLabel(QWidget* parent)
    : QLabel(parent) {}

void UICustomLineLabel::setLineType(int lineType) {
    m_lineType = lineType;
    update();
}

void UICustomLineLabel::setLineColor(const QColor& color) {
    m_lineColor = color;
    update();
}

QRectF UICustomLineLabel::lineRect() const {
    qreal y = 0;
    switch (m_lineType) {
    case LineTypeUp:
        y = 2;
        break;
    case LineTypeMiddle:
        y = height() / 2.0;
        break;
    case LineTypeDown:
        // In a label 20 high the line starts at 18 and covers 18 to 19.
        y = height() - 2;
        break;
    // The setter takes any int, so numbers outside the enum end here too and draw nothing.
    default:
        return {};
    }
    const qreal textWidth = StrikeThroughLabel::textWidth(this);
    return QRectF(StrikeThroughLabel::barX(alignment(), width(), textWidth), y, textWidth, 1);
}

void UICustomLineLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    const QRectF rect = lineRect();
    if (rect.isEmpty() || !m_lineColor.isValid()) return;
    QColor color = m_lineColor.toRgb();
    color.setAlpha(255);
    QPainter painter(this);
    painter.fillRect(rect, color);
}
