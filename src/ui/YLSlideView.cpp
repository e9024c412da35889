/*
 * Turns scroll events into placed and recycled pages. reloadData drops the cells and stored
 * positions, sizes the content and places the pages in view; after that scrollViewDidScroll runs
 * slideViewRecycle, which moves cells between m_visibleCells and m_recycledCells and asks the
 * delegate to fill the gaps. A page's position goes into the cache when its cell leaves and is
 * read back when the page is set up again. The current page is reported separately through
 * visibleViewDelegateForIndex, where m_prePageIndex holds back repeats.
 */
#include "YLSlideView.h"

#include "YLSlideCell.h"
#include "YLSlideTitleView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/Screen.h"
#include "store/YGPCache.h"

#include <QRegularExpression>
#include <cmath>

namespace {
// Which screen width an offset lies in, truncated as the phone's integer conversion does.
qint64 screenIndex(qreal x) {
    // Rounds toward zero: at width 375 an offset of 374 gives 0 and 375 gives 1, while -10 still
    // gives 0.
    return qint64(std::trunc(x / Screen::width()));
}
} // namespace

QString YLSlideView::stringFromPoint(const QPointF& point) {
    // Uses the shortest digits that read back as the same double, so pointFromString restores the
    // exact offset: (0, 120.5) becomes "{0, 120.5}".
    return QStringLiteral("{%1, %2}")
        .arg(QString::number(point.x(), 'g', QLocale::FloatingPointShortest),
             QString::number(point.y(), 'g', QLocale::FloatingPointShortest));
}

std::optional<QPointF> YLSlideView::pointFromString(const QString& text) {
    static const QRegularExpression form(QStringLiteral(R"(^\s*\{\s*([^,\s]+)\s*,\s*([^}\s]+)\s*\}\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch()) return std::nullopt;
    bool okX = false;
    bool okY = false;
    const QPointF point(match.captured(1).toDouble(&okX), match.captured(2).toDouble(&okY));
    if (!okX || !okY || !std::isfinite(point.x()) || !std::isfinite(point.y())) return std::nullopt;
    return point;
}

YLSlideView::YLSlideView(const QRect& frame, const QList<YLSlideTitleEntry>& titles, QWidget* parent)
    : QWidget(parent)
    , m_titles(titles)
    , m_mainScrollview(new ScrollView(this))
    , m_slideTitleView(
          new YLSlideTitleView(QRect(0, 0, frame.width(), int(YLSlideTitleView::kHeight)), titles, this)) {
    setObjectName(QStringLiteral("YLSlideView"));
    setGeometry(frame);
    m_mainScrollview->setObjectName(QStringLiteral("YLSlidePageScroller"));
    m_mainScrollview->setGeometry(0, int(YLSlideTitleView::kHeight), frame.width(),
                                  frame.height() - int(YLSlideTitleView::kHeight));
    m_mainScrollview->setPagingEnabled(true);
    m_mainScrollview->setBounces(false);
    m_mainScrollview->setBackgroundColor(Qt::white);
    m_mainScrollview->setShowsHorizontalScrollIndicator(false);
    m_mainScrollview->setDelegate(this);
    m_slideTitleView->setSlideTitleViewClickButtonBlock([this](qint64 page) {
        // Page 2 at width 375 jumps to x 750 and keeps the y offset. The report follows the jump
        // because it looks its cell up among the placed pages.
        m_mainScrollview->scrollRectToVisible(
            QRectF(QPointF(page * width(), m_mainScrollview->contentOffset().y()),
                   QSizeF(m_mainScrollview->size())),
            false);
        visibleViewDelegateForIndex(page);
    });
}

YLSlideView::~YLSlideView() {
    // The scroller is a child widget, deleted by ~QWidget when this object's delegate part is
    // already gone, so it must not call back then.
    m_mainScrollview->setDelegate(nullptr);
}

QSizeF YLSlideView::pageSize() const {
    return QSizeF(width(), height() - YLSlideTitleView::kHeight);
}

void YLSlideView::setDelegate(YLSlideViewDelegate* delegate) {
    m_delegate = delegate;
    reloadData();
}

bool YLSlideView::showsScrollViewHorizontalScrollIndicator() const {
    return m_mainScrollview->showsHorizontalScrollIndicator();
}

void YLSlideView::setShowsScrollViewHorizontalScrollIndicator(bool shows) {
    m_mainScrollview->setShowsHorizontalScrollIndicator(shows);
}

void YLSlideView::reloadData() {
    // The pages of before go: new ones are asked for every place.
    for (const auto& cells : {m_visibleCells, m_recycledCells})
        for (const QPointer<YLSlideCell>& cell : cells)
            if (cell) {
                cell->hide();
                cell->deleteLater();
            }
    // Emptied before slideViewRecycle runs, which would otherwise write the old pages' offsets
    // into the cache cleared here and put dying cells up for reuse.
    m_visibleCells.clear();
    m_recycledCells.clear();
    YGPCache::sharedCache()->removeMemoryAllData();
    if (YLSlideViewDelegate* delegate = m_delegate.get()) {
        if (const std::optional<qint64> pages = delegate->columnNumber()) {
            m_totaiPageNumber = *pages;
            m_mainScrollview->setContentSize(
                QSizeF(pageSize().width() * qMax<qint64>(0, *pages), pageSize().height()));
        }
    }
    slideViewRecycle();
    visibleViewDelegateForIndex(0);
}

YLSlideCell* YLSlideView::dequeueReusableCell() {
    // Entries whose cell has been destroyed read as null and are dropped on the way.
    while (!m_recycledCells.isEmpty()) {
        if (YLSlideCell* cell = m_recycledCells.takeFirst()) return cell;
    }
    return nullptr;
}

YLSlideCell* YLSlideView::visibleCellForIndex(qint64 index) const {
    for (const QPointer<YLSlideCell>& cell : m_visibleCells)
        if (cell && cell->index() == index) return cell;
    return nullptr;
}

QList<YLSlideCell*> YLSlideView::visibleCells() const {
    QList<YLSlideCell*> cells;
    for (const QPointer<YLSlideCell>& cell : m_visibleCells)
        if (cell) cells.append(cell);
    return cells;
}

void YLSlideView::slideViewRecycle() {
    const QRectF bounds(m_mainScrollview->contentOffset(), QSizeF(m_mainScrollview->size()));
    // A page before the first is never asked for, even when the pages are pulled past it.
    const qint64 first = qMax<qint64>(0, screenIndex(bounds.left()));
    // At x 0 and width 375 the right edge is 375, so last is 1: the neighbour is placed before a
    // swipe starts. With no pages last is -1, which recycles every cell and asks for none.
    const qint64 last = qMin(screenIndex(bounds.right()), m_totaiPageNumber - 1);

    QList<QPointer<YLSlideCell>> kept;
    for (const QPointer<YLSlideCell>& cell : std::as_const(m_visibleCells)) {
        if (!cell) continue;
        if (cell->index() >= first && cell->index() <= last) {
            kept.append(cell);
            continue;
        }
        // Saved while the cell still carries its old index; the delegate may reuse it for another
        // page in the loop below.
        YGPCache::sharedCache()->setDataToMemoryWithData(stringFromPoint(cell->contentOffset()).toUtf8(),
                                                         QString::number(cell->index()));
        cell->hide();
        cell->setParent(this); // out of the page scroller, still owned
        m_recycledCells.append(cell);
    }
    m_visibleCells = kept;

    YLSlideViewDelegate* delegate = m_delegate.get();
    for (qint64 i = first; delegate && i <= last; ++i) {
        if (isVisibleCellForIndex(i)) continue;
        YLSlideCell* cell = delegate->slideView(this, i);
        // A null answer records nothing, so the page is asked for again on the next pass.
        if (!cell) continue;
        // Covers a page handed back without dequeueReusableCell, which would otherwise sit in both
        // lists.
        m_recycledCells.removeAll(cell);
        configCellWithCell(cell, i);
        m_visibleCells.append(cell);
        delegate = m_delegate.get(); // the delegate may have gone while it was asked
    }
}

void YLSlideView::configCellWithCell(YLSlideCell* cell, qint64 index) {
    cell->setIndex(index);
    // setParent hides a widget, hence the show() after placing.
    cell->setParent(m_mainScrollview->contentView());
    cell->setGeometry(QRectF(QPointF(index * width(), 0), pageSize()).toRect());
    cell->show();
    if (YLSlideViewDelegate* delegate = m_delegate.get()) delegate->slideViewInitiatedComplete(cell, index);

    QPointer<YLSlideView> self(this);
    QPointer<YLSlideCell> page(cell);
    YGPCache::sharedCache()->dataForKey(
        QString::number(index), [self, page, index](const QByteArray& data, const QString&) {
            // The answer comes later: the view or the page may have gone, or the page shows another.
            if (!self || !page || page->index() != index || !self->m_visibleCells.contains(page) ||
                data.isEmpty())
                return;
            if (const std::optional<QPointF> offset = pointFromString(QString::fromUtf8(data)))
                page->setContentOffset(*offset);
        });
}

void YLSlideView::visibleViewDelegateForIndex(qint64 index) {
    if (quint64(index) != m_prePageIndex) {
        if (YLSlideViewDelegate* delegate = m_delegate.get())
            delegate->slideVisibleView(visibleCellForIndex(index), index);
    }
    m_prePageIndex = quint64(index);
}

// The tap callback comes last and does the actual scrolling; its own report is dropped, as the
// page was already recorded by the first call, where the cell may still be null.
void YLSlideView::initLoadWithIndex(qint64 index) {
    visibleViewDelegateForIndex(index);
    const qreal offsetX = qreal(index) * Screen::width();
    if (auto block = m_slideTitleView->slideTitleViewScrollBlock()) block(offsetX);
    if (auto block = m_slideTitleView->slideViewWillScrollEndBlock()) block(offsetX);
    if (auto block = m_slideTitleView->slideTitleViewClickButtonBlock()) block(index);
}

void YLSlideView::scrollViewWillBeginDragging(ScrollView* scrollView) {
    (void)scrollView;
    // From here the title colours follow the offset again; scrollViewDidScroll holds that back
    // while the flag is set.
    m_slideTitleView->setIsClickTitleButton(false);
}

void YLSlideView::scrollViewDidScroll(ScrollView* scrollView) {
    if (scrollView->contentOffset().y() < 0) {
        scrollView->setContentOffset(QPointF(0, 0)); // scrolls again, and that pass does the rest
        return;
    }
    slideViewRecycle();
    if (!m_slideTitleView->isClickTitleButton())
        if (auto block = m_slideTitleView->slideTitleViewScrollBlock())
            block(scrollView->contentOffset().x());
}

void YLSlideView::scrollViewDidEndDecelerating(ScrollView* scrollView) {
    const qreal x = scrollView->contentOffset().x();
    const qreal w = width();
    // Picks the nearest page, halves going up: at width 375, x 500 gives floor(0.83) + 1 = 1 and x
    // 0 gives floor(-0.5) + 1 = 0. Truncating instead of flooring would report page 1 for x 0.
    visibleViewDelegateForIndex(qint64(std::floor((x - w / 2) / w)) + 1);
    if (auto block = m_slideTitleView->slideViewWillScrollEndBlock()) block(x);
}
