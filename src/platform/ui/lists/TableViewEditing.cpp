// TableView's editing: the editing mode, the sideways swipe that reveals a row's delete button,
// the editing controls, and handing a delete or insert to the data source.

#include "platform/ui/lists/TableView.h"

#include <QPushButton>
#include <cmath>

namespace {
// Whether `widget` is `ancestor` or inside it.
bool within(const QWidget* widget, const QWidget* ancestor) {
    // isAncestorOf is false for the widget itself, hence the separate equality test. A null on
    // either side gives false, so a touch with no target counts as outside.
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}
} // namespace

// Decides whether a touch only puts away an open delete button. m_suppressTap carries that
// decision to touchDown and tapped, which then neither highlight nor select a row.
void TableView::trackingBegan(QWidget* target) {
    m_suppressTap = false;
    if (!m_swiped.isValid()) return;
    // A touch anywhere but on the delete button (or the control that showed it) hides the button.
    if (TableViewCell* cell = m_visibleCells.value(m_swiped)) {
        if (within(target, cell->m_deleteButton) || within(target, cell->m_editingControl)) return;
    }
    // Also reached when the swiped row has no cell in view: closeSwipe then just forgets the row.
    closeSwipe(true);
    m_suppressTap = true;
}

TableViewCell::EditingStyle TableView::editingStyleFor(const IndexPath& indexPath) {
    TableViewDelegate* d = delegate();
    return d ? d->editingStyleForRowAtIndexPath(this, indexPath) : TableViewCell::EditingStyle::Delete;
}

QString TableView::deleteTitleFor(const IndexPath& indexPath) {
    TableViewDelegate* d = delegate();
    const QString title =
        d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(this, indexPath) : QString();
    return title.isEmpty() ? QStringLiteral("删除") : title;
}

// The data source is asked first; the delegate's style matters only for a row that is editable.
bool TableView::rowCanSwipe(const IndexPath& indexPath) {
    TableViewDataSource* source = dataSource();
    return source && source->canEditRowAtIndexPath(this, indexPath) &&
           editingStyleFor(indexPath) == TableViewCell::EditingStyle::Delete;
}

bool TableView::wantsCrossDrag(const QPointF& pressPosition, const QPointF& delta) {
    // Only a mostly horizontal drag to the left qualifies: (-12, 5) passes, while (-5, -12) and
    // (12, 5) are refused.
    if (m_editing || std::abs(delta.x()) <= std::abs(delta.y()) || delta.x() >= 0) return false;
    TableViewCell* cell = cellAtViewPoint(pressPosition);
    const IndexPath indexPath = cell ? indexPathForCell(cell) : IndexPath();
    if (!indexPath.isValid() || !rowCanSwipe(indexPath)) return false;
    // The row is kept by its path, not its cell. If its cell leaves m_visibleCells during the
    // drag, the lookups in crossDragMoved and crossDragEnded find nothing and stop.
    m_swipeCandidate = indexPath;
    m_swipeBegan = false;
    return true;
}

void TableView::crossDragMoved(const QPointF& delta) {
    TableViewCell* cell = m_visibleCells.value(m_swipeCandidate);
    if (!cell) return;
    // Done once per drag, at the first move. The title goes in before deleteButtonWidth() is read
    // for the bound below.
    if (!m_swipeBegan) {
        m_swipeBegan = true;
        clearHighlight();
        cell->setDeleteButtonTitle(deleteTitleFor(m_swipeCandidate));
    }
    // The cell follows the finger between closed and fully open: with a button 80 wide, -30 stays
    // -30, -200 becomes -80 and 10 becomes 0.
    cell->setSwipeOffset(qBound(-cell->deleteButtonWidth(), delta.x(), 0.0), false);
}

void TableView::crossDragEnded(const QPointF& delta, const QPointF& velocity) {
    (void)delta;
    const IndexPath indexPath = m_swipeCandidate;
    m_swipeCandidate = IndexPath();
    m_swipeBegan = false;
    TableViewCell* cell = m_visibleCells.value(indexPath);
    if (!cell) return;
    const qreal width = cell->deleteButtonWidth();
    const qreal offset = cell->swipeOffset();
    // Opens from half the button's width, or on a leftward flick from any offset below zero. With
    // a width of 80, -40 opens at rest, but -10 needs a velocity under -0.5.
    const bool open = offset <= -width / 2 || (offset < 0 && velocity.x() < -0.5);
    if (open) {
        m_swiped = indexPath;
        cell->setSwipeOffset(-width, true);
    } else {
        cell->setSwipeOffset(0, true);
    }
}

void TableView::closeSwipe(bool animated) {
    if (!m_swiped.isValid()) return;
    if (TableViewCell* cell = m_visibleCells.value(m_swiped)) cell->setSwipeOffset(0, animated);
    m_swiped = IndexPath();
}

void TableView::deleteConfirmationClicked() {
    auto* cell = qobject_cast<TableViewCell*>(sender());
    const IndexPath indexPath = indexPathForCell(cell);
    if (!indexPath.isValid()) return;
    // The path is already copied and the swipe is forgotten before the commit, because the data
    // source may delete rows there and m_swiped would then point at another row.
    closeSwipe(false);
    if (TableViewDataSource* source = dataSource())
        source->commitEditingStyle(this, TableViewCell::EditingStyle::Delete, indexPath);
}

void TableView::editingControlClicked() {
    auto* cell = qobject_cast<TableViewCell*>(sender());
    const IndexPath indexPath = indexPathForCell(cell);
    if (!indexPath.isValid() || !m_editing) return;
    const TableViewCell::EditingStyle style = editingStyleFor(indexPath);
    if (style == TableViewCell::EditingStyle::Insert) {
        closeSwipe(false);
        if (TableViewDataSource* source = dataSource()) source->commitEditingStyle(this, style, indexPath);
        return;
    }
    if (style != TableViewCell::EditingStyle::Delete) return;
    // The delete control is a toggle: a second click on the same row hides the button again, and a
    // click on another row moves it there.
    if (m_swiped == indexPath) {
        closeSwipe(true);
        return;
    }
    closeSwipe(false);
    m_swiped = indexPath;
    cell->setDeleteButtonTitle(deleteTitleFor(indexPath));
    cell->setSwipeOffset(-cell->deleteButtonWidth(), true);
}

void TableView::setEditing(bool editing, bool animated) {
    (void)animated;
    if (editing == m_editing) return;
    m_editing = editing;
    closeSwipe(false);
    clearHighlight();
    // Only cells in view are redone here; rows that come into view later pass through
    // configureCell in layoutVisible.
    for (auto it = m_visibleCells.cbegin(); it != m_visibleCells.cend(); ++it)
        if (*it) configureCell(*it, it.key());
}
