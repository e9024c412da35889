/*
 * Paints a reusable view in two layers: first the background colour, if a valid one is set, then
 * the style's PE_Widget primitive, so whatever a style sheet draws lands on top of the colour.
 */
#include "platform/ui/lists/CollectionReusableView.h"

#include <QPainter>
#include <QStyleOption>

CollectionReusableView::CollectionReusableView(QWidget* parent)
    : QWidget(parent) {}

CollectionReusableView::~CollectionReusableView() = default;

void CollectionReusableView::setBackgroundColor(const QColor& color) {
    m_backgroundColor = color;
    update();
}

void CollectionReusableView::paintEvent(QPaintEvent* event) {
    (void)event;
    QPainter painter(this);
    if (m_backgroundColor.isValid()) painter.fillRect(rect(), m_backgroundColor);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this); // style sheets of pages
}
