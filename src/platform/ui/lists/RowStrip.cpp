/*
 * Lets a row rest in one of two places, offset 0 or the width of its actions. The content is kept
 * wider than the row by that width, and settle() picks an end once the movement stops.
 */
#include "platform/ui/lists/RowStrip.h"

RowStrip::RowStrip(QWidget* parent)
    : ScrollView(parent) {
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    connect(this, &ScrollView::didEndDragging, this, [this](bool willDecelerate) {
        // If a glide follows, settling waits for didEndDecelerating.
        if (!willDecelerate) settle();
    });
    connect(this, &ScrollView::didEndDecelerating, this, &RowStrip::settle);
}

void RowStrip::setActionsWidth(qreal width) {
    m_actionsWidth = width;
    updateContent();
}

void RowStrip::close(bool animated) {
    setContentOffset(QPointF(0, 0), animated);
}

void RowStrip::tapped(const QPointF&) {
    Q_EMIT contentTapped();
}

void RowStrip::resizeEvent(QResizeEvent* event) {
    ScrollView::resizeEvent(event);
    updateContent();
}

void RowStrip::updateContent() {
    setContentSize(QSizeF(width() + m_actionsWidth, height()));
}

void RowStrip::settle() {
    // With actions 120 wide, offset 61 opens and 60 closes.
    const qreal open = contentOffset().x() * 2 > m_actionsWidth ? m_actionsWidth : 0;
    if (contentOffset().x() != open) setContentOffset(QPointF(open, 0), true);
}
