/*
 * Moves page views between two maps keyed by slot number, one for placed views and one for hidden
 * views awaiting reuse. loadView() first puts aside the views that left the visible range and then
 * asks the delegate to fill the gaps, so a view freed in a pass can be taken back in that same
 * pass. Painting queues a pass that refreshes the page count and content size before loading.
 * overloadedViews() goes through the same steps after discarding everything.
 */
#include "ReuseScrollView.h"

#include <QPaintEvent>
#include <cmath>

namespace {
QString slotKey(qint64 slot) {
    return QString::number(slot);
}

// Hiding takes effect at once, while the deletion waits for the event loop, so a view may be
// discarded during one of its own events.
void discard(QWidget* view) {
    if (!view) return;
    view->hide();
    view->deleteLater();
}
} // namespace

ReuseScrollView::ReuseScrollView(QWidget* parent)
    : ScrollView(parent) {
    setObjectName(QStringLiteral("ReuseScrollView"));
}

ReuseScrollView::ReuseScrollView(const QRect& frame, QWidget* parent)
    : ReuseScrollView(parent) {
    setGeometry(frame);
}

ReuseScrollView::~ReuseScrollView() {
    m_reuseDelegate = nullptr;
}

float ReuseScrollView::slotWidth() const {
    return m_pageWidth != 0 ? m_pageWidth : float(width());
}

qint64 ReuseScrollView::endlessRounds() const {
    const double round = double(slotWidth()) * double(m_pages);
    // Also guards the division by m_pages below, since zero pages make the round 0.
    if (!(round > 0)) return 1;
    // Rounded up to whole rounds: 5 pages need 400 rounds, 3 pages need 667 (2001 slots). With 5
    // pages of 3000 points a round is 15000, so the width limit allows only 266.
    const qint64 wanted = (kEndlessSlots + m_pages - 1) / m_pages;
    const qint64 fitting = qint64(std::floor(kEndlessMaxWidth / round));
    return qMax<qint64>(1, qMin(wanted, fitting));
}

void ReuseScrollView::updateContentSize() {
    const float w = slotWidth();
    float contentWidth = 0;
    if (m_pages > 0 && w > 0)
        contentWidth = m_cycleSlip ? w * float(m_pages * endlessRounds()) : w * float(m_pages);
    setContentSize(QSizeF(contentWidth, contentSize().height()));
}

void ReuseScrollView::setCycleSlip(bool cycleSlip) {
    m_cycleSlip = cycleSlip;
    updateContentSize();
}

void ReuseScrollView::askPageCount() {
    if (ReuseScrollViewDelegate* delegate = m_reuseDelegate.get())
        if (const std::optional<qint64> count = delegate->numberOfViewInReuseScrollView(this))
            m_pages = *count;
}

void ReuseScrollView::paintEvent(QPaintEvent* event) {
    ScrollView::paintEvent(event);
    // The pass changes children and sizes, which a paint event must not: it follows at once.
    if (m_drawPassQueued) return;
    // Paints that arrive before the queued pass runs share it. The flag is cleared before
    // drawRect(), so a paint caused by the pass can queue another.
    m_drawPassQueued = true;
    const QRectF rect = event->rect();
    QMetaObject::invokeMethod(
        this,
        [this, rect] {
            m_drawPassQueued = false;
            drawRect(rect);
        },
        Qt::QueuedConnection);
}

void ReuseScrollView::drawRect(const QRectF& rect) {
    (void)rect;
    askPageCount();
    updateContentSize();
    loadView();
}

void ReuseScrollView::loadView() {
    const float w = slotWidth();
    if (!(w > 0)) return; // no slots without a width
    const QRectF bounds = visibleRect();
    const qint64 first = qMax<qint64>(0, qint64(std::floor(float(bounds.left()) / w)));
    // The 1 taken off keeps out a page that merely touches the right edge. With slots 100 wide, a
    // visible range of 100 to 200 gives slot 1 alone, and 150 to 350 gives slots 1 to 3.
    qint64 last = qint64(std::floor((float(bounds.right()) - 1.0f) / w));
    if (!m_cycleSlip && m_pages > 0) last = qMin(last, m_pages - 1);

    QStringList putAside;
    for (auto it = m_showViews.cbegin(); it != m_showViews.cend(); ++it) {
        const qint64 slot = it.key().toLongLong();
        if (slot >= first && slot <= last) continue;
        QWidget* view = it.value();
        // The insert below overwrites the entry, so an older view waiting under this key is
        // discarded first.
        QPointer<QWidget> replaced = m_reuseViews.value(it.key());
        if (replaced != view) discard(replaced);
        m_reuseViews.insert(it.key(), view);
        if (view) {
            view->hide();
            view->setParent(this); // out of the content, still owned
        }
        // Removing entries inside the loop would invalidate its iterator, so the keys are
        // collected.
        putAside.append(it.key());
    }
    // Only the keys moved now: a slot shown again keeps its view while an older view of the same
    // slot number waits in reuseViews.
    for (const QString& key : std::as_const(putAside))
        m_showViews.remove(key);

    ReuseScrollViewDelegate* delegate = m_reuseDelegate.get();
    for (qint64 slot = first; delegate && slot <= last; ++slot) {
        const QString key = slotKey(slot);
        // A view deleted elsewhere reads as null here, and its slot is filled again.
        if (m_showViews.value(key)) continue;
        const qint64 page = m_pages != 0 ? slot % m_pages : slot;
        QWidget* view = delegate->reuseScrollView(this, page);
        // Read again because the delegate may have been replaced or cleared during the call. The
        // loop ends once it is null.
        delegate = m_reuseDelegate.get();
        if (!view) continue;
        // Drops the view from the put-aside map if it is still there, so that it is not handed out
        // again while placed.
        for (auto it = m_reuseViews.begin(); it != m_reuseViews.end();)
            it = it.value() == view ? m_reuseViews.erase(it) : std::next(it);
        view->setParent(contentView());
        view->setGeometry(QRectF(double(w) * double(slot), 0, w, height()).toRect());
        // Needed even for a view that was visible before, because setParent() hides it.
        view->show();
        m_showViews.insert(key, view);
    }
}

void ReuseScrollView::overloadedViews() {
    for (const QPointer<QWidget>& view : std::as_const(m_reuseViews))
        discard(view);
    m_showViews.clear();
    m_reuseViews.clear();
    // Covers every direct child of the content, including any that the maps did not hold.
    for (QWidget* child : contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        discard(child);
    askPageCount();
    updateContentSize();
    // Relies on the content size set just above. With 5 pages and 400 rounds the offset goes to
    // slot 1000, and 1000 % 5 is page 0.
    if (m_cycleSlip && m_pages > 0) {
        // Page 0 of the middle round: as far to go back as forth.
        const double middle = double(slotWidth()) * double(m_pages * (endlessRounds() / 2));
        setContentOffset(QPointF(middle, contentOffset().y()));
    }
    loadView();
}

QWidget* ReuseScrollView::getReusableView() {
    while (!m_reuseViews.isEmpty()) {
        // Entries whose view has been deleted are dropped on the way. Keys sort as text, so slot
        // 10 comes before slot 9.
        if (QWidget* view = m_reuseViews.take(m_reuseViews.firstKey())) return view;
    }
    return nullptr;
}

void ReuseScrollView::removeReusableView() {
    for (const QPointer<QWidget>& view : std::as_const(m_reuseViews))
        discard(view);
    m_reuseViews.clear();
}

// The index is a slot number, not a page: in the endless mode with 5 pages, page 3 may be showing
// in slot 1003.
bool ReuseScrollView::isDisplayingPageForIndex(qint64 index) const {
    for (auto it = m_showViews.cbegin(); it != m_showViews.cend(); ++it)
        if (it.key().toLongLong() == index) return true;
    return false;
}
