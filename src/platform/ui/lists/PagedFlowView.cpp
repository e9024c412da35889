/*
 * Shows up to three pages of a wrapping carousel and moves cells between the visible list and a
 * reuse pool. Reloading, turning, resizing and changing the scale all end in layOutPages(), which
 * compares the pages wanted with the cells in m_visible, recycles the rest and asks the data
 * source for what is lacking. Both lists hold QPointers, so a cell deleted elsewhere reads as null
 * and is skipped. Mouse input goes through PageSwipe, whose outcome either turns a page or selects
 * the cell under the finger.
 */
#include "platform/ui/lists/PagedFlowView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>

PagedFlowViewCell::PagedFlowViewCell(QWidget* parent)
    : QWidget(parent)
    , m_mainImageView(new QLabel(this)) {
    m_mainImageView->setObjectName(QStringLiteral("flowCellImage"));
    m_mainImageView->setScaledContents(true);
    // Mouse events pass through the picture to the cell, which does not handle them, and so on to
    // the flow view that tells swipes from taps.
    m_mainImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PagedFlowViewCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_mainImageView->setGeometry(rect());
    // The mask is cut from the current rect(), so it has to be made anew for each size.
    applyMask();
}

void PagedFlowViewCell::setCornerRadius(qreal radius) {
    m_cornerRadius = radius;
    applyMask();
}

void PagedFlowViewCell::applyMask() {
    if (m_cornerRadius <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

PagedFlowView::PagedFlowView(QWidget* parent)
    : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
}

PagedFlowView::~PagedFlowView() = default;

void PagedFlowView::setMinimumPageScale(qreal scale) {
    m_minimumPageScale = scale;
    layOutPages();
}

// All cells are recycled first because layOutPages() keeps a visible cell whose page index is
// still wanted; it would go on showing its old content. The delegate is not told about the return
// to page 0.
void PagedFlowView::reloadData() {
    for (const QPointer<PagedFlowViewCell>& cell : std::as_const(m_visible))
        if (cell) recycle(cell);
    m_visible.clear();
    m_numberOfPages = m_dataSource ? qMax(0, m_dataSource->numberOfPagesInFlowView(this)) : 0;
    m_current = 0;
    layOutPages();
}

void PagedFlowView::scrollToPage(int index) {
    if (m_numberOfPages <= 0) return;
    // The % operator keeps the sign in C++, hence the second step: with 5 pages, -1 becomes 4 and
    // 5 becomes 0. With a single page every index wraps to the current one and nothing happens.
    const int wrapped = ((index % m_numberOfPages) + m_numberOfPages) % m_numberOfPages;
    if (wrapped == m_current) return;
    m_current = wrapped;
    layOutPages();
    // Told last, when the current page and the cells already match the new index.
    if (m_delegate) m_delegate->didScrollToPage(m_current, this);
}

// The cell leaves the pool here, so it cannot be handed out twice. Entries whose cell has been
// deleted are dropped on the way.
PagedFlowViewCell* PagedFlowView::dequeueReusableCell() {
    while (!m_reuse.isEmpty()) {
        QPointer<PagedFlowViewCell> cell = m_reuse.takeFirst();
        if (cell) return cell;
    }
    return nullptr;
}

PagedFlowViewCell* PagedFlowView::cellForPage(int index) const {
    for (const QPointer<PagedFlowViewCell>& cell : m_visible)
        if (cell && cell->m_pageIndex == index) return cell;
    return nullptr;
}

QList<PagedFlowViewCell*> PagedFlowView::visibleCells() const {
    QList<PagedFlowViewCell*> cells;
    for (const QPointer<PagedFlowViewCell>& cell : m_visible)
        if (cell) cells << cell;
    return cells;
}

// Does not take the cell out of m_visible; the callers clear or replace that list themselves.
void PagedFlowView::recycle(PagedFlowViewCell* cell) {
    cell->hide();
    cell->m_pageIndex = -1;
    m_reuse << cell;
}

// The current page in the middle, the page before on the left and the page after on the right
// (with two pages, the other one on the right only), each at its slot's centre.
void PagedFlowView::layOutPages() {
    if (m_numberOfPages <= 0 || !m_dataSource) {
        for (const QPointer<PagedFlowViewCell>& cell : std::as_const(m_visible))
            if (cell) recycle(cell);
        m_visible.clear();
        return;
    }
    // Without a delegate a page is as large as the view, which puts the neighbours just outside it
    // at a scale of 1.
    const QSize page = m_delegate ? m_delegate->sizeForPageInFlowView(this) : size();
    QList<std::pair<int, int>> places; // (page index, slot -1 / 0 / 1)
    places << std::pair{m_current, 0};
    // At page 0 of 5 the right slot gets page 1 and the left slot page 4. With two pages both
    // neighbours would be the same page, and a page has one cell, so the left slot needs at least
    // three.
    if (m_numberOfPages >= 2) places << std::pair{(m_current + 1) % m_numberOfPages, 1};
    if (m_numberOfPages >= 3) places << std::pair{(m_current + m_numberOfPages - 1) % m_numberOfPages, -1};

    // Cells of pages no longer shown wait for reuse.
    QList<QPointer<PagedFlowViewCell>> kept;
    // This runs before new cells are requested, so the data source can dequeue the ones released
    // here during the same turn.
    for (const QPointer<PagedFlowViewCell>& cell : std::as_const(m_visible)) {
        if (!cell) continue;
        const bool shown = std::any_of(places.begin(), places.end(), [&cell](const auto& place) {
            return place.first == cell->m_pageIndex;
        });
        if (shown)
            kept << cell;
        else
            recycle(cell);
    }
    m_visible = kept;

    const qreal middleX = (width() - page.width()) / 2.0;
    const qreal top = (height() - page.height()) / 2.0;
    for (const auto& [index, slot] : places) {
        // A page that stays in view keeps its cell and merely changes slot; the data source is
        // asked only for pages coming into view.
        PagedFlowViewCell* cell = cellForPage(index);
        if (!cell) {
            cell = m_dataSource->cellForPageAtIndex(this, index);
            // A null cell leaves the slot empty, and the page is requested again at the next
            // layout.
            if (!cell) continue;
            // Covers a data source that returns a pooled cell without dequeuing it, which would
            // otherwise be both visible and waiting for reuse.
            m_reuse.removeAll(cell);
            cell->setParent(this);
            cell->m_pageIndex = index;
            m_visible << cell;
        }
        const qreal scale = slot == 0 ? 1.0 : m_minimumPageScale;
        const QSizeF scaled(page.width() * scale, page.height() * scale);
        // Slots are one unscaled page width apart. In a view 300 wide with pages of 200, the
        // centres lie at 150 and 350; a neighbour scaled to 0.8 is 160 wide and runs from 270 to
        // 430, so 30 of it shows at the edge.
        const qreal centreX = middleX + page.width() / 2.0 + slot * page.width();
        const QRectF frame(centreX - scaled.width() / 2.0, top + (page.height() - scaled.height()) / 2.0,
                           scaled.width(), scaled.height());
        cell->setGeometry(frame.toRect());
        // Needed for cells from the pool, which recycle() hid, and for those just given a new
        // parent, since setParent() hides a widget.
        cell->show();
        if (slot == 0) cell->raise();
    }
}

// Tests the cell's whole rectangle, so a tap on a corner cut off by the rounding mask still finds
// the cell.
PagedFlowViewCell* PagedFlowView::cellAt(const QPointF& point) const {
    for (const QPointer<PagedFlowViewCell>& cell : m_visible)
        if (cell && cell->isVisible() && cell->geometry().contains(point.toPoint())) return cell;
    return nullptr;
}

void PagedFlowView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutPages();
}

void PagedFlowView::mousePressEvent(QMouseEvent* event) {
    m_swipe.press(event);
    event->accept();
}

void PagedFlowView::mouseReleaseEvent(QMouseEvent* event) {
    switch (m_swipe.release(event)) {
    case PageSwipe::Outcome::None:
        return;
    case PageSwipe::Outcome::NextPage:
        scrollToNextPage();
        return;
    case PageSwipe::Outcome::PreviousPage:
        scrollToPreviousPage();
        return;
    case PageSwipe::Outcome::Tap:
        break;
    }
    PagedFlowViewCell* cell = cellAt(event->position());
    // The tapped cell may be a neighbour; it is reported with its own page index and the carousel
    // does not turn to it. A tap beside the cells does nothing.
    if (cell && m_delegate) m_delegate->didSelectCell(cell, cell->m_pageIndex);
}
