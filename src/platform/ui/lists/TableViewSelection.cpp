// TableView's selection: selecting and deselecting rows from code, and the touches that
// highlight a row and select it by a tap, telling the delegate.

#include "platform/ui/lists/TableView.h"

// Selection from code sends the delegate no select or deselect calls; selectByUser does that for
// taps.
void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated,
                                     ScrollPosition scrollPosition) {
    ensureLoaded();
    if (!indexPath.isValid() || indexPath.section >= int(m_sections.size()) ||
        indexPath.row >= m_sections[size_t(indexPath.section)].rows()) {
        deselectRowAtIndexPath(m_selected, animated);
        return;
    }
    // A row out of view has no cell to update; m_selected alone records the selection.
    if (m_selected.isValid() && m_selected != indexPath)
        if (TableViewCell* old = m_visibleCells.value(m_selected)) old->setSelected(false, animated);
    m_selected = indexPath;
    if (TableViewCell* cell = m_visibleCells.value(indexPath)) cell->setSelected(true, animated);
    if (scrollPosition != ScrollPosition::None) scrollToRowAtIndexPath(indexPath, scrollPosition, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    // One row at most is selected, so a path other than the current selection is ignored.
    if (!indexPath.isValid() || indexPath != m_selected) return;
    m_selected = IndexPath();
    if (TableViewCell* cell = m_visibleCells.value(indexPath)) cell->setSelected(false, animated);
}

TableViewCell* TableView::cellAtViewPoint(const QPointF& position) const {
    const QPoint point = contentView()->mapFrom(this, position.toPoint());
    // childAt returns the deepest widget, perhaps a label inside a cell, so the loop climbs to the
    // direct child of the content view. That child may also be a section view, or a cell that
    // stands for no row at present; both give nullptr.
    for (QWidget* widget = contentView()->childAt(point); widget && widget != contentView();
         widget = widget->parentWidget()) {
        if (widget->parentWidget() != contentView()) continue;
        auto* cell = qobject_cast<TableViewCell*>(widget);
        return cell && indexPathForCell(cell).isValid() ? cell : nullptr;
    }
    return nullptr;
}

void TableView::touchDown(const QPointF& position) {
    // The same conditions as in tapped, so a row that a tap would not select is not highlighted
    // either.
    if (m_suppressTap || m_editing || !m_allowsSelection) return;
    TableViewCell* cell = cellAtViewPoint(position);
    if (!cell) return;
    clearHighlight();
    m_highlightedCell = cell;
    cell->setHighlighted(true);
}

void TableView::touchCancelled() {
    clearHighlight();
}

void TableView::clearHighlight() {
    if (m_highlightedCell) m_highlightedCell->setHighlighted(false);
    m_highlightedCell = nullptr;
}

void TableView::tapped(const QPointF& position) {
    clearHighlight();
    // The flag is used up here: the tap that closed a swipe does nothing more.
    if (m_suppressTap) {
        m_suppressTap = false;
        return;
    }
    if (m_editing || !m_allowsSelection) return;
    TableViewCell* cell = cellAtViewPoint(position);
    if (!cell) return;
    selectByUser(indexPathForCell(cell));
}

void TableView::selectByUser(const IndexPath& indexPath) {
    if (!indexPath.isValid()) return;
    // A copy, because m_selected is cleared before the delegate is told. During
    // didDeselectRowAtIndexPath the table therefore has no selection, and the new row is recorded
    // only afterwards.
    const IndexPath previous = m_selected;
    if (previous.isValid() && previous != indexPath) {
        m_selected = IndexPath();
        if (TableViewCell* old = m_visibleCells.value(previous)) old->setSelected(false);
        if (TableViewDelegate* d = delegate()) d->didDeselectRowAtIndexPath(this, previous);
    }
    m_selected = indexPath;
    if (TableViewCell* cell = m_visibleCells.value(indexPath)) cell->setSelected(true);
    // Sent for a tap on the row already selected too; only the deselection part is skipped then.
    if (TableViewDelegate* d = delegate()) d->didSelectRowAtIndexPath(this, indexPath);
}
