/*
 * Shows a grid while keeping widgets just for the elements that the layout places in the visible
 * rectangle. reloadData() empties the view, prepare() reads the item counts and runs the layout,
 * and layoutVisible() compares the layout's elements with the widgets on show, pooling those that
 * left and asking the data source for those that came. A new layout, delegate or data source sets
 * m_layoutDirty or clears m_loaded and posts a LayoutRequest, which event() turns into these
 * passes. Selection is held as an index path, not as a cell, so it survives scrolling.
 */
#include "platform/ui/lists/CollectionView.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>
#include <cmath>

namespace {
// Limits m_keptViews, not the pools: a 33rd view without a reuse identifier makes the enqueue
// methods delete the oldest.
constexpr int kMaxKeptViews = 32;

// The line break keeps the two parts apart, so that kind "a" with identifier "bc" and kind "ab"
// with identifier "c" get different keys.
QString poolKey(const QString& kind, const QString& identifier) {
    return kind + QLatin1Char('\n') + identifier;
}

// Rounds the edges instead of the size, so neighbours that share an edge also share it in pixels.
// Three columns across 100 become 0-33, 33-67 and 67-100, with widths 33, 34 and 33; rounding each
// width of 33.33 would leave a pixel uncovered.
QRect pixelRect(const QRectF& frame) {
    const int left = qRound(frame.left());
    const int top = qRound(frame.top());
    return QRect(left, top, qRound(frame.right()) - left, qRound(frame.bottom()) - top);
}
} // namespace

QString CollectionView::elementKindSectionHeader() {
    return QStringLiteral("CollectionElementKindSectionHeader");
}

QString CollectionView::elementKindSectionFooter() {
    return QStringLiteral("CollectionElementKindSectionFooter");
}

CollectionView::CollectionView(CollectionViewLayout* layout, QWidget* parent)
    : ScrollView(parent) {
    setObjectName(QStringLiteral("CollectionView"));
    setCollectionViewLayout(layout);
}

CollectionView::~CollectionView() {
    // The layout is a member and is destroyed after this body, so its pointer back is cut while
    // the view is still whole.
    if (m_layout) m_layout->m_collectionView = nullptr;
}

void CollectionView::setCollectionViewLayout(CollectionViewLayout* layout) {
    // Needed for more than speed: resetting the unique_ptr to the pointer it already holds would
    // delete the layout and keep it.
    if (layout == m_layout.get()) return;
    if (m_layout) m_layout->m_collectionView = nullptr;
    m_layout.reset(layout);
    if (layout) layout->m_collectionView = this;
    layoutInvalidated();
}

void CollectionView::setDataSource(CollectionViewDataSource* dataSource) {
    m_dataSource = dataSource;
    // The old cells stay on show until the posted request, or an earlier query through
    // ensureLoaded(), reloads from the new source.
    m_loaded = false;
    postLayoutRequest();
}

CollectionViewDelegate* CollectionView::delegate() const {
    // Gives nullptr when the scroll view's delegate does not implement CollectionViewDelegate, so
    // callers test the result.
    return dynamic_cast<CollectionViewDelegate*>(ScrollView::delegate());
}

void CollectionView::setDelegate(CollectionViewDelegate* delegate) {
    ScrollView::setDelegate(delegate);
    layoutInvalidated(); // a flow layout reads sizes from it
}

void CollectionView::setAllowsSelection(bool allows) {
    m_allowsSelection = allows;
    if (!allows) deselectItemAtIndexPath(m_selected, false);
}

// ---- reuse --------------------------------------------------------------------------------------

void CollectionView::registerCellFactory(const QString& identifier, CellFactory factory) {
    m_cellFactories.insert(identifier, std::move(factory));
}

void CollectionView::registerSupplementaryViewFactory(const QString& kind, const QString& identifier,
                                                      SupplementaryViewFactory factory) {
    m_supplementaryFactories.insert(poolKey(kind, identifier), std::move(factory));
}

CollectionViewCell* CollectionView::dequeueReusableCellWithReuseIdentifier(const QString& identifier,
                                                                           const IndexPath& indexPath) {
    (void)indexPath;
    auto it = m_cellPool.find(identifier);
    while (it != m_cellPool.end() && !it->isEmpty()) {
        // Takes the cell freed last. The pool holds guarded pointers, so cells destroyed in the
        // meantime come out as null and are skipped.
        const QPointer<CollectionViewCell> cell = it->takeLast();
        if (!cell) continue;
        cell->prepareForReuse();
        return cell;
    }
    CollectionViewCell* cell = nullptr;
    if (const CellFactory factory = m_cellFactories.value(identifier)) cell = factory();
    if (!cell) {
        qCWarning(Log::areaOf(__FILE__),
                  "CollectionView: no cell registered for the identifier \"%s\"; using a plain cell",
                  qUtf8Printable(identifier));
        cell = new CollectionViewCell;
    }
    cell->setReuseIdentifier(identifier);
    cell->setParent(contentView());
    // Hidden explicitly, because Qt shows a parent's other children along with it; layoutVisible()
    // shows the cell once it has its place.
    cell->hide();
    return cell;
}

CollectionReusableView* CollectionView::dequeueReusableSupplementaryViewOfKind(const QString& kind,
                                                                               const QString& identifier,
                                                                               const IndexPath& indexPath) {
    (void)indexPath;
    // Pools and factories use the same combined key, so a header and a footer with the same
    // identifier are not mixed up.
    const QString key = poolKey(kind, identifier);
    auto it = m_supplementaryPool.find(key);
    while (it != m_supplementaryPool.end() && !it->isEmpty()) {
        const QPointer<CollectionReusableView> view = it->takeLast();
        if (!view) continue;
        view->prepareForReuse();
        return view;
    }
    CollectionReusableView* view = nullptr;
    if (const SupplementaryViewFactory factory = m_supplementaryFactories.value(key)) view = factory();
    if (!view) {
        qCWarning(Log::areaOf(__FILE__),
                  "CollectionView: no %s view registered for the identifier \"%s\"; using a plain one",
                  qUtf8Printable(kind), qUtf8Printable(identifier));
        view = new CollectionReusableView;
    }
    view->setReuseIdentifier(identifier);
    view->setParent(contentView());
    view->hide();
    return view;
}

// Takes over a view that the data source returned. It may have kept the view itself instead of
// dequeuing it, so the view is removed from every pool; otherwise a later dequeue could hand out a
// widget that is on show.
void CollectionView::adopt(QWidget* view) {
    for (auto& pool : m_cellPool)
        pool.removeAll(view);
    for (auto& pool : m_supplementaryPool)
        pool.removeAll(view);
    m_keptViews.removeAll(view);
    if (view->parentWidget() != contentView()) view->setParent(contentView());
}

void CollectionView::enqueueCell(CollectionViewCell* cell) {
    if (!cell) return;
    // Done while m_highlighted still matches, so that no highlight stays on a cell out of view.
    if (cell == m_highlighted) clearHighlight();
    cell->hide();
    if (!cell->reuseIdentifier().isEmpty()) {
        m_cellPool[cell->reuseIdentifier()].append(cell);
        return;
    }
    // Without an identifier the cell can't be dequeued, but a data source that holds it may return
    // it again, and adopt() then takes it off this list. Deleting the oldest keeps the list
    // bounded.
    m_keptViews.append(cell);
    while (m_keptViews.size() > kMaxKeptViews) {
        const QPointer<QWidget> oldest = m_keptViews.takeFirst();
        if (oldest) oldest->deleteLater();
    }
}

void CollectionView::enqueueSupplementary(const QString& kind, CollectionReusableView* view) {
    if (!view) return;
    view->hide();
    if (!view->reuseIdentifier().isEmpty()) {
        m_supplementaryPool[poolKey(kind, view->reuseIdentifier())].append(view);
        return;
    }
    m_keptViews.append(view);
    while (m_keptViews.size() > kMaxKeptViews) {
        const QPointer<QWidget> oldest = m_keptViews.takeFirst();
        if (oldest) oldest->deleteLater();
    }
}

// ---- loading and layout -------------------------------------------------------------------------

void CollectionView::ensureLoaded() const {
    // Lets the const queries trigger the first load, so their answers don't depend on whether a
    // layout pass has run yet.
    if (!m_loaded) const_cast<CollectionView*>(this)->reloadData();
}

void CollectionView::postLayoutRequest() {
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

void CollectionView::layoutInvalidated() {
    m_layoutDirty = true;
    postLayoutRequest();
}

bool CollectionView::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        // A reload includes the layout pass, so the dirty flag matters just for loaded items.
        // Several invalidations before the event arrives cost one prepare(), which clears the
        // flag.
        if (!m_loaded) {
            reloadData();
        } else if (m_layoutDirty) {
            prepare();
            clampOffset();
            layoutVisible();
        }
    }
    return ScrollView::event(event);
}

void CollectionView::reloadData() {
    if (m_inItemLayout) { // asked from inside a data source call: once that is done
        // layoutVisible() is still filling m_visibleCells at this point, so emptying it must wait.
        // Until the posted request runs, queries answer from the old counts, since ensureLoaded()
        // ends up here again.
        m_loaded = false;
        postLayoutRequest();
        return;
    }
    // Set before anything is called, so that a layout or data source asking for counts during
    // prepare() does not start another reload through ensureLoaded().
    m_loaded = true;
    clearHighlight();
    // After a reload the same path may mean another item, so the selection is dropped; the
    // delegate is not told.
    m_selected = IndexPath();
    // Works on a copy with the map already emptied, so no cell is both pooled and listed as
    // visible.
    const auto cells = m_visibleCells;
    m_visibleCells.clear();
    for (const QPointer<CollectionViewCell>& cell : cells)
        enqueueCell(cell);
    const auto views = m_visibleSupplementary;
    m_visibleSupplementary.clear();
    for (auto it = views.cbegin(); it != views.cend(); ++it)
        enqueueSupplementary(it.key().first, it.value());
    prepare();
    clampOffset();
    layoutVisible();
}

void CollectionView::prepare() {
    // Cleared first, so that an invalidation raised while the layout prepares is kept for another
    // pass.
    m_layoutDirty = false;
    CollectionViewDataSource* source = dataSource();
    const int sections = source ? qMax(0, source->numberOfSections(this)) : 0;
    m_itemCounts.assign(size_t(sections), 0);
    // Counts are stored before the layout is prepared, so it can read the new ones. A negative
    // count is taken as 0.
    for (int s = 0; s < sections; ++s)
        m_itemCounts[size_t(s)] = qMax(0, source->numberOfItemsInSection(this, s));
    // layoutSubviews() compares against this size to notice that the frames were computed for
    // other bounds.
    m_preparedSize = size();
    if (!m_layout) {
        setContentSize(QSizeF());
        return;
    }
    m_layout->prepareLayout();
    setContentSize(m_layout->collectionViewContentSize());
}

void CollectionView::clampOffset() {
    // A running drag or deceleration keeps control of the offset; moving it here would make the
    // content jump under the finger.
    if (isDragging() || isDecelerating()) return;
    const QPointF offset = contentOffset();
    const QPointF maximum = maximumContentOffset();
    // Pulls back from the far end alone: if fewer items lower the maximum from 900 to 600, an
    // offset of 800 becomes 600. An offset before the start is left as it is.
    const QPointF inside(qMin(offset.x(), maximum.x()), qMin(offset.y(), maximum.y()));
    if (inside != offset) setContentOffset(inside);
}

void CollectionView::layoutSubviews() {
    // The first load is left to the posted event instead of calling the data source in the middle
    // of a layout pass.
    if (!m_loaded) {
        postLayoutRequest();
        return;
    }
    if (size() != m_preparedSize) prepare();
    layoutVisible();
}

void CollectionView::layoutVisible() {
    // The last test stops re-entry: a data source call below that leads back here would change the
    // maps while they are being filled.
    if (!m_loaded || !m_layout || m_inItemLayout) return;
    if (!dataSource() && !m_itemCounts.empty()) { // the data source was destroyed: no items
        // This ends after one round: without a source prepare() leaves m_itemCounts empty, so the
        // nested layoutVisible() gets past the test.
        reloadData();
        return;
    }
    const QRectF visible = visibleRect();
    const QList<CollectionViewLayoutAttributes> elements =
        m_layout->layoutAttributesForElementsInRect(visible);

    // Keyed by path, so an element listed twice yields one cell, with the later frame.
    QMap<IndexPath, QRectF> wantedCells;
    QMap<SupplementaryKey, QRectF> wantedViews;
    for (const CollectionViewLayoutAttributes& element : elements) {
        // A layout may return more than was asked for, and its paths may not fit the current
        // counts. Filtering here keeps the data source from being asked for items it does not
        // have. Supplementary views are checked by section alone, so an empty section can still
        // have a header.
        if (element.hidden || !element.isValid() || !element.frame.intersects(visible)) continue;
        const IndexPath& indexPath = element.indexPath;
        if (indexPath.section >= int(m_itemCounts.size())) continue;
        if (element.category == CollectionViewLayoutAttributes::Category::Cell) {
            if (indexPath.row < m_itemCounts[size_t(indexPath.section)])
                wantedCells.insert(indexPath, element.frame);
        } else {
            wantedViews.insert({element.representedElementKind, indexPath}, element.frame);
        }
    }

    // Put aside what left the view, then fill in what came into it.
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
        // Removal comes before filling so that freed cells serve the same pass: when row 0 scrolls
        // out as row 10 comes in, row 10 can get row 0's cell. An entry whose cell was destroyed
        // is dropped too and asked for again.
        if (!*it || !wantedCells.contains(it.key())) {
            enqueueCell(*it);
            it = m_visibleCells.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_visibleSupplementary.begin(); it != m_visibleSupplementary.end();) {
        if (!*it || !wantedViews.contains(it.key())) {
            enqueueSupplementary(it.key().first, *it);
            it = m_visibleSupplementary.erase(it);
        } else {
            ++it;
        }
    }
    CollectionViewDataSource* source = dataSource();
    std::vector<std::pair<IndexPath, CollectionViewCell*>> added;
    std::vector<CollectionReusableView*> addedViews;
    // While this is set, reloadData() postpones itself and layoutVisible() returns at once.
    m_inItemLayout = true;
    for (auto it = wantedCells.cbegin(); it != wantedCells.cend(); ++it) {
        if (m_visibleCells.contains(it.key())) continue;
        CollectionViewCell* cell = source ? source->cellForItemAtIndexPath(this, it.key()) : nullptr;
        if (!cell) {
            qCWarning(Log::areaOf(__FILE__),
                      "CollectionView: the data source gave no cell for %s; showing an empty one",
                      qUtf8Printable(it.key().toString()));
            cell = new CollectionViewCell;
        }
        adopt(cell);
        m_visibleCells.insert(it.key(), cell);
        added.emplace_back(it.key(), cell);
    }
    for (auto it = wantedViews.cbegin(); it != wantedViews.cend(); ++it) {
        if (m_visibleSupplementary.contains(it.key()) || !source) continue;
        CollectionReusableView* view =
            source->viewForSupplementaryElementOfKind(this, it.key().first, it.key().second);
        if (!view) continue;
        adopt(view);
        m_visibleSupplementary.insert(it.key(), view);
        addedViews.push_back(view);
    }
    m_inItemLayout = false;

    // Cells that stayed are placed too, since a new layout may have moved them. Each remaining key
    // is in wantedCells, because the others were erased above. Placing comes before show(), so a
    // reused cell does not appear at its old position.
    for (auto it = m_visibleCells.cbegin(); it != m_visibleCells.cend(); ++it)
        if (*it) (*it)->setGeometry(pixelRect(wantedCells.value(it.key())));
    for (auto it = m_visibleSupplementary.cbegin(); it != m_visibleSupplementary.cend(); ++it)
        if (*it) (*it)->setGeometry(pixelRect(wantedViews.value(it.key())));
    CollectionViewDelegate* d = delegate();
    for (const auto& [indexPath, cell] : added) {
        // A pooled cell comes back unselected, so the selected item's cell is marked again when it
        // scrolls into view. The comparison spares overridden setSelected() methods calls that
        // change nothing.
        if (cell->isSelected() != (indexPath == m_selected)) cell->setSelected(indexPath == m_selected);
        cell->show();
        if (d) d->willDisplayCell(this, cell, indexPath);
    }
    for (CollectionReusableView* view : addedViews)
        view->show();
    // New child widgets are stacked on top of their siblings, so headers and footers are raised
    // above the cells again. Without additions the order still holds.
    if (!added.empty() || !addedViews.empty())
        for (const QPointer<CollectionReusableView>& view : std::as_const(m_visibleSupplementary))
            if (view) view->raise();
}

// ---- queries ------------------------------------------------------------------------------------

int CollectionView::numberOfSections() const {
    ensureLoaded();
    return int(m_itemCounts.size());
}

int CollectionView::numberOfItemsInSection(int section) const {
    ensureLoaded();
    return section >= 0 && section < int(m_itemCounts.size()) ? m_itemCounts[size_t(section)] : 0;
}

bool CollectionView::hasItems() const {
    // Reads the counts of the last load without starting one, so it is false before the first
    // load.
    return std::any_of(m_itemCounts.cbegin(), m_itemCounts.cend(), [](int count) { return count > 0; });
}

QList<CollectionViewCell*> CollectionView::visibleCells() const {
    ensureLoaded();
    QList<CollectionViewCell*> cells;
    for (const QPointer<CollectionViewCell>& cell : m_visibleCells)
        if (cell) cells << cell;
    return cells;
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    ensureLoaded();
    QList<IndexPath> paths;
    for (auto it = m_visibleCells.cbegin(); it != m_visibleCells.cend(); ++it)
        if (*it) paths << it.key();
    return paths;
}

CollectionViewCell* CollectionView::cellForItemAtIndexPath(const IndexPath& indexPath) const {
    ensureLoaded();
    return m_visibleCells.value(indexPath);
}

IndexPath CollectionView::indexPathForCell(const CollectionViewCell* cell) const {
    for (auto it = m_visibleCells.cbegin(); it != m_visibleCells.cend(); ++it)
        if (*it == cell) return it.key();
    return {};
}

IndexPath CollectionView::indexPathForItemAtPoint(const QPointF& point) const {
    ensureLoaded();
    if (!m_layout) return {};
    // Asks the layout, not the widgets, so items out of view are found too. The 1 by 1 rectangle
    // avoids an empty one, which intersects nothing in Qt, and contains() then drops neighbours it
    // merely touches: from x 49.5 it reaches an item starting at 50.
    const auto elements = m_layout->layoutAttributesForElementsInRect(QRectF(point, QSizeF(1, 1)));
    for (const CollectionViewLayoutAttributes& element : elements)
        if (element.category == CollectionViewLayoutAttributes::Category::Cell &&
            element.frame.contains(point) && element.indexPath.section < int(m_itemCounts.size()) &&
            element.indexPath.row < m_itemCounts[size_t(element.indexPath.section)])
            return element.indexPath;
    return {};
}

CollectionViewLayoutAttributes
CollectionView::layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const {
    ensureLoaded();
    return m_layout ? m_layout->layoutAttributesForItemAtIndexPath(indexPath)
                    : CollectionViewLayoutAttributes();
}

CollectionReusableView* CollectionView::supplementaryViewForElementKind(const QString& kind,
                                                                        const IndexPath& indexPath) const {
    ensureLoaded();
    return m_visibleSupplementary.value({kind, indexPath});
}

QList<CollectionReusableView*> CollectionView::visibleSupplementaryViewsOfKind(const QString& kind) const {
    ensureLoaded();
    QList<CollectionReusableView*> views;
    for (auto it = m_visibleSupplementary.cbegin(); it != m_visibleSupplementary.cend(); ++it)
        if (it.key().first == kind && *it) views << *it;
    return views;
}

// ---- selection and scrolling --------------------------------------------------------------------

QList<IndexPath> CollectionView::indexPathsForSelectedItems() const {
    return m_selected.isValid() ? QList<IndexPath>{m_selected} : QList<IndexPath>{};
}

void CollectionView::deselectItemAtIndexPath(const IndexPath& indexPath, bool animated) {
    (void)animated;
    // A path other than the selected one is ignored. The delegate is not called, unlike when
    // tapped() replaces a selection.
    if (!indexPath.isValid() || indexPath != m_selected) return;
    m_selected = IndexPath();
    if (CollectionViewCell* cell = m_visibleCells.value(indexPath)) cell->setSelected(false);
}

void CollectionView::scrollToItemAtIndexPath(const IndexPath& indexPath, ScrollPosition position,
                                             bool animated) {
    const QRectF frame = layoutAttributesForItemAtIndexPath(indexPath).frame;
    // An item without a size, or a view without a layout, gives nothing to scroll to.
    if (frame.isNull()) return;
    const QMarginsF inset = contentInset();
    // Starts from the current offset, so each case moves one axis and leaves the other alone.
    QPointF target = contentOffset();
    switch (position) {
    case ScrollPosition::None:
        scrollRectToVisible(frame, animated);
        return;
    case ScrollPosition::Top:
        target.setY(frame.top() - inset.top());
        break;
    case ScrollPosition::CenteredVertically:
        // Centres within the area between the insets: with an item centre at 550, height 400 and a
        // top inset of 20, the offset is 550 - 20 - 190 = 340, which shows 360 to 740 around 550.
        target.setY(frame.center().y() - inset.top() - (height() - inset.top() - inset.bottom()) / 2);
        break;
    case ScrollPosition::Bottom:
        target.setY(frame.bottom() - height() + inset.bottom());
        break;
    case ScrollPosition::Left:
        target.setX(frame.left() - inset.left());
        break;
    case ScrollPosition::CenteredHorizontally:
        target.setX(frame.center().x() - inset.left() - (width() - inset.left() - inset.right()) / 2);
        break;
    case ScrollPosition::Right:
        target.setX(frame.right() - width() + inset.right());
        break;
    }
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    // Items near either end can't reach the wished position, so the target is held within the
    // scrollable range.
    setContentOffset(QPointF(qBound(low.x(), target.x(), high.x()), qBound(low.y(), target.y(), high.y())),
                     animated);
}

// ---- touches ------------------------------------------------------------------------------------

CollectionViewCell* CollectionView::cellAtViewPoint(const QPointF& position) const {
    const QPoint point = contentView()->mapFrom(this, position.toPoint());
    // childAt() finds the innermost widget, such as a label in a cell, so the loop climbs to the
    // direct child of the content view. If that is a header, or a cell not listed as visible,
    // there is no hit.
    for (QWidget* widget = contentView()->childAt(point); widget && widget != contentView();
         widget = widget->parentWidget()) {
        if (widget->parentWidget() != contentView()) continue;
        auto* cell = qobject_cast<CollectionViewCell*>(widget);
        return cell && indexPathForCell(cell).isValid() ? cell : nullptr;
    }
    return nullptr;
}

void CollectionView::clearHighlight() {
    if (m_highlighted) m_highlighted->setHighlighted(false);
    m_highlighted = nullptr;
}

void CollectionView::touchDown(const QPointF& position) {
    if (!m_allowsSelection) return;
    if (CollectionViewCell* cell = cellAtViewPoint(position)) {
        clearHighlight();
        m_highlighted = cell;
        cell->setHighlighted(true);
    }
}

void CollectionView::touchCancelled() {
    clearHighlight();
}

void CollectionView::tapped(const QPointF& position) {
    clearHighlight();
    if (!m_allowsSelection) return;
    CollectionViewCell* cell = cellAtViewPoint(position);
    const IndexPath indexPath = cell ? indexPathForCell(cell) : IndexPath();
    if (!indexPath.isValid()) return;
    const IndexPath previous = m_selected;
    CollectionViewDelegate* d = delegate();
    if (previous.isValid() && previous != indexPath) {
        // State and cell are updated before each delegate call, so the delegate finds nothing
        // selected in the first call and the new item in the second. The previous cell may be out
        // of view; the delegate is told all the same. Tapping the selected item again skips this
        // block but still reports a selection.
        m_selected = IndexPath();
        if (CollectionViewCell* old = m_visibleCells.value(previous)) old->setSelected(false);
        if (d) d->didDeselectItemAtIndexPath(this, previous);
    }
    m_selected = indexPath;
    cell->setSelected(true);
    // Fetched again because the deselection call may have replaced the delegate.
    if ((d = delegate())) d->didSelectItemAtIndexPath(this, indexPath);
}
