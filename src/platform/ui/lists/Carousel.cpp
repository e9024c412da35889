/*
 * Lays pages out along one axis of a paging scroll view and gives views only to those near the
 * offset. reloadData() merely sets a flag; layoutIfNeeded() then asks the host for count and size,
 * places the scroll view and calls layOutVisibleItems(), which also runs on each scroll callback.
 * m_itemViews has one slot per page, null where a page has no view, and m_reuseQueue holds hidden
 * views waiting for another page. The current index changes when scrolling rests, in
 * updateCurrentItem(), or when a reload clamps it.
 */
#include "platform/ui/lists/Carousel.h"

#include "platform/ui/animation/Animation.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/PageControl.h"

#include <QtMath>

Carousel::Carousel(QWidget* parent)
    : QWidget(parent) {
    m_scrollView = new ScrollView(this);
    m_scrollView->setObjectName(QStringLiteral("carouselScrollView"));
    m_scrollView->setPagingEnabled(true);
    m_scrollView->setShowsHorizontalScrollIndicator(false);
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setDelegate(this);
    m_scrollView->show();
}

Carousel::~Carousel() = default;

PageControl* Carousel::pageControl() const {
    return m_pageControl;
}

ScrollView* Carousel::scrollView() const {
    return m_scrollView;
}

void Carousel::setOrientation(Orientation orientation) {
    if (m_orientation == orientation) return;
    m_orientation = orientation;
    reloadData();
}

void Carousel::setMinimumAlpha(qreal alpha) {
    m_minimumAlpha = alpha;
    layOutVisibleItems();
}

void Carousel::setPageControl(PageControl* pageControl) {
    // Cuts only the former control's link to this carousel, so that it no longer scrolls the
    // pages; the control itself is not deleted.
    if (m_pageControl) disconnect(m_pageControl, nullptr, this, nullptr);
    m_pageControl = pageControl;
    if (!pageControl) return;
    pageControl->setNumberOfPages(m_numberOfItems);
    pageControl->setCurrentPage(m_currentItemIndex);
    connect(pageControl, &PageControl::valueChanged, this,
            [this](int page) { scrollToItemAtIndex(page, true); });
}

qreal Carousel::itemLength() const {
    return m_orientation == Orientation::Horizontal ? m_itemSize.width() : m_itemSize.height();
}

qreal Carousel::offsetAlong() const {
    return m_orientation == Orientation::Horizontal ? m_scrollView->contentOffset().x()
                                                    : m_scrollView->contentOffset().y();
}

void Carousel::scrollToItemAtIndex(int index, bool animated) {
    // The count is 0 until the first layout pass has reloaded, so an earlier call has no effect.
    if (m_numberOfItems <= 0) return;
    const int page = qBound(0, index, m_numberOfItems - 1);
    const qreal along = page * itemLength();
    m_scrollView->setContentOffset(
        m_orientation == Orientation::Horizontal ? QPointF(along, 0) : QPointF(0, along), animated);
    // An animated scroll updates the current page from its end callback instead, once the offset
    // has arrived.
    if (!animated) updateCurrentItem();
}

QWidget* Carousel::dequeueReusableItemView() {
    while (!m_reuseQueue.isEmpty()) {
        QPointer<QWidget> view = m_reuseQueue.takeFirst();
        // A queued view may have been destroyed elsewhere; its null entry is skipped and dropped.
        if (view) return view;
    }
    return nullptr;
}

void Carousel::reloadData() {
    m_reloadPending = true;
}

void Carousel::layoutIfNeeded() {
    // The reload comes first because the two steps after it use the page size and count it
    // fetches.
    if (m_reloadPending) reloadNow();
    placeScrollView();
    layOutVisibleItems();
}

void Carousel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutIfNeeded();
}

void Carousel::placeScrollView() {
    // Without a valid page size the scroll view fills the carousel. With one it is centred: a page
    // 300 wide in a carousel 400 wide starts at x 50.
    const QSizeF page = m_itemSize.isValid() ? m_itemSize : QSizeF(size());
    m_scrollView->setGeometry(
        QRectF((width() - page.width()) / 2, (height() - page.height()) / 2, page.width(), page.height())
            .toRect());
}

void Carousel::reloadNow() {
    m_reloadPending = false;
    m_numberOfItems = m_dataSource ? qMax(0, m_dataSource->numberOfItemsInCarousel(this)) : 0;
    m_itemSize = m_dataSource ? m_dataSource->carouselItemSize(this) : QSizeF();
    if (m_pageControl) m_pageControl->setNumberOfPages(m_numberOfItems);
    // The views are destroyed at once, not queued, so none made for the former data is offered for
    // reuse. A pass with a reload pending must therefore not be run from inside a page view's own
    // event handler.
    for (const QPointer<QWidget>& view : std::as_const(m_itemViews))
        delete view.data();
    for (const QPointer<QWidget>& view : std::as_const(m_reuseQueue))
        delete view.data();
    m_reuseQueue.clear();
    m_itemViews = QList<QPointer<QWidget>>(m_numberOfItems);
    // The current page is kept where it still exists: page 5 becomes 3 when only 4 pages remain.
    m_currentItemIndex = m_numberOfItems > 0 ? qBound(0, m_currentItemIndex, m_numberOfItems - 1) : 0;
    placeScrollView();
    const qreal length = itemLength();
    m_scrollView->setContentSize(m_orientation == Orientation::Horizontal
                                     ? QSizeF(length * m_numberOfItems, m_itemSize.height())
                                     : QSizeF(m_itemSize.width(), length * m_numberOfItems));
    if (m_orientation == Orientation::Horizontal)
        m_scrollView->setContentOffset(QPointF(m_itemSize.width() * m_currentItemIndex, 0));
    if (m_pageControl) m_pageControl->setCurrentPage(m_currentItemIndex);
}

void Carousel::layOutVisibleItems() {
    // While a reload is pending, the count, size and slots still describe the former data.
    // m_layingOut stops a scroll callback or a host call made during the pass from starting
    // another inside it.
    if (m_layingOut || m_reloadPending || m_numberOfItems <= 0 || itemLength() <= 0) return;
    m_layingOut = true;
    const qreal length = itemLength();
    const qreal leading = offsetAlong();
    int first = -1;
    for (int index = 0; index < m_numberOfItems; ++index) {
        // With pages 100 long and an offset of 250, page 2 ends at 300 and is first. At an offset
        // of exactly 200, page 1 ends at 200 and no longer counts.
        if (length * (index + 1) > leading) {
            first = index;
            break;
        }
    }
    // The hook gets the raw result, -1 when the offset is past the last page; the range below
    // needs it raised to 0.
    firstVisibleItemFound(first);
    first = qMax(0, first);
    const qreal visibleLength = m_orientation == Orientation::Horizontal ? width() : height();
    // A carousel 400 long with pages of 300 shows 2. If page 2 is first, pages 1 to 4 get views,
    // as far as they exist.
    const int shown = qMax(1, int(qCeil(visibleLength / length)));
    const int from = qMax(0, first - 1);
    const int to = qMin(m_numberOfItems - 1, first + shown);
    // Views leaving the range go to the queue first, so that a jump of several pages reuses them.
    for (int index = 0; index < m_numberOfItems; ++index)
        if (index < from || index > to) recycle(index);
    for (int index = from; index <= to; ++index) {
        QWidget* view = m_itemViews.at(index);
        if (!view) {
            view = m_dataSource
                       ? m_dataSource->carouselViewForItemAtIndex(this, index, dequeueReusableItemView())
                       : nullptr;
            // The slot stays null, so the host is asked again for this page on the next pass.
            if (!view) continue;
            // The host may return a view that is still queued; left there, it could be given to a
            // second page while showing.
            m_reuseQueue.removeAll(view);
            m_itemViews[index] = view;
            view->setParent(m_scrollView->contentView());
            const QPointF at = m_orientation == Orientation::Horizontal ? QPointF(index * length, 0)
                                                                        : QPointF(0, index * length);
            view->move(at.toPoint());
            // Needed for new and reused views alike: setParent() hides a widget when its parent
            // changes, and recycle() hides what it queues.
            view->show();
        } else {
            layOutExistingItem(index, view);
        }
    }
    if (m_orientation == Orientation::Horizontal)
        for (int index = from; index <= to; ++index)
            if (QWidget* view = m_itemViews.at(index))
                Animation::setAlpha(view, index == m_currentItemIndex ? 1.0 : m_minimumAlpha);
    m_layingOut = false;
}

void Carousel::recycle(int index) {
    QWidget* view = m_itemViews.at(index);
    if (!view) return;
    // The slot is emptied as the view is queued, so a view never belongs to a page and the queue
    // at once.
    m_itemViews[index] = nullptr;
    view->hide();
    m_reuseQueue.append(view);
}

void Carousel::updateCurrentItem() {
    if (m_numberOfItems <= 0 || itemLength() <= 0) return;
    // The nearest page wins: an offset of 260 with pages 100 long gives 2.6, so page 3. The bounds
    // catch offsets beyond either end.
    const int page = qBound(0, int(std::lround(offsetAlong() / itemLength())), m_numberOfItems - 1);
    if (page == m_currentItemIndex) return;
    m_currentItemIndex = page;
    if (m_pageControl) m_pageControl->setCurrentPage(page);
    // The index is already set, so this pass applies the alphas for the new page. The host is told
    // last and finds the index, page control and views up to date.
    layOutVisibleItems();
    if (m_dataSource) m_dataSource->carouselCurrentItemIndexDidChange(this);
}

void Carousel::scrollViewDidScroll(ScrollView*) {
    // Only the views follow a moving offset; the index and the host wait for one of the end
    // callbacks below.
    layOutVisibleItems();
}

void Carousel::scrollViewDidEndDecelerating(ScrollView*) {
    updateCurrentItem();
}

void Carousel::scrollViewDidEndScrollingAnimation(ScrollView*) {
    updateCurrentItem();
}
