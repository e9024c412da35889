/*
 * Draws a centred row of page dots and turns taps into page steps. The page count and current page
 * are clamped together, so painting and tapping can rely on a valid index. Visibility combines the
 * owner's wish with the single-page rule, and updateShown() recomputes it whenever either input or
 * the page count changes.
 */
#include "platform/ui/views/PageControl.h"

#include <QMouseEvent>
#include <QPainter>

PageControl::PageControl(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void PageControl::setNumberOfPages(int pages) {
    m_numberOfPages = qMax(0, pages);
    // Going from five pages to two moves current page 4 to 1; with no pages it is 0.
    m_currentPage = qBound(0, m_currentPage, qMax(0, m_numberOfPages - 1));
    updateShown();
    updateGeometry();
    update();
}

void PageControl::setCurrentPage(int page) {
    m_currentPage = qBound(0, page, qMax(0, m_numberOfPages - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool hides) {
    m_hidesForSinglePage = hides;
    updateShown();
}

void PageControl::setPageIndicatorTintColor(const QColor& color) {
    m_tint = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const QColor& color) {
    m_currentTint = color;
    update();
}

// Only records the owner's wish; updateShown() calls the base version, since calling this one
// would overwrite that wish.
void PageControl::setVisible(bool visible) {
    m_shownByOwner = visible;
    m_ownerSetVisible = true;
    updateShown();
}

void PageControl::updateShown() {
    const bool shown = m_shownByOwner && !(m_hidesForSinglePage && m_numberOfPages <= 1);
    if (!shown) {
        // A child not yet hidden explicitly would appear along with its parent, so the first hide
        // goes through even when isHidden() is already true.
        if (!isHidden() || !testAttribute(Qt::WA_WState_ExplicitShowHide)) QWidget::setVisible(false);
        return;
    }
    // A control nobody showed yet and that has no parent must not open a window of its own.
    if (isHidden() && (parentWidget() || m_ownerSetVisible)) QWidget::setVisible(true);
}

QSize PageControl::sizeForNumberOfPages(int pages) {
    const int count = qMax(0, pages);
    // Three pages take 3 * 7 + 2 * 9 = 39. Zero is handled apart because the formula would give
    // -9.
    const int width = count == 0 ? 0 : count * kDotDiameter + (count - 1) * kDotSpacing;
    return QSize(width, kDotDiameter + 2 * kDotSpacing);
}

void PageControl::paintEvent(QPaintEvent*) {
    if (m_numberOfPages <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QSize dots = sizeForNumberOfPages(m_numberOfPages);
    const qreal left = (width() - dots.width()) / 2.0;
    const qreal top = (height() - kDotDiameter) / 2.0;
    for (int page = 0; page < m_numberOfPages; ++page) {
        painter.setBrush(page == m_currentPage ? m_currentTint : m_tint);
        // Three dots in a width of 100 start at 30.5, 46.5 and 62.5.
        painter.drawEllipse(
            QRectF(left + page * (kDotDiameter + kDotSpacing), top, kDotDiameter, kDotDiameter));
    }
}

void PageControl::mousePressEvent(QMouseEvent* event) {
    // QWidget ignores presses by default, which would pass this one, and its release, to the
    // parent.
    event->accept();
}

void PageControl::mouseReleaseEvent(QMouseEvent* event) {
    if (!rect().contains(event->position().toPoint()) || m_numberOfPages <= 1) return;
    const int page = event->position().x() < width() / 2.0 ? m_currentPage - 1 : m_currentPage + 1;
    // No wrapping: a tap past either end changes nothing and emits nothing.
    if (page < 0 || page >= m_numberOfPages) return;
    m_currentPage = page;
    update();
    Q_EMIT valueChanged(page);
}
