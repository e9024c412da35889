// TableView's cells: the reuse pools (cells put aside by reuse identifier, factories, the few
// kept cells without an identifier), how a row gets, adopts, configures and gives back its cell,
// and the questions about the cells in view.

#include "platform/foundation/Log.h"
#include "platform/ui/lists/TableView.h"

namespace {
constexpr int kMaxKeptCells = 32;
} // namespace

void TableView::registerCellFactory(const QString& identifier, CellFactory factory) {
    m_factories.insert(identifier, std::move(factory));
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier) {
    auto it = m_reusePool.find(identifier);
    while (it != m_reusePool.end() && !it->isEmpty()) {
        const QPointer<TableViewCell> cell = it->takeLast();
        if (!cell) continue;
        cell->prepareForReuse();
        return cell;
    }
    return nullptr;
}

TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier,
                                                            const IndexPath& indexPath) {
    (void)indexPath;
    if (TableViewCell* cell = dequeueReusableCellWithIdentifier(identifier)) return cell;
    TableViewCell* cell = nullptr;
    if (const CellFactory factory = m_factories.value(identifier)) cell = factory();
    if (!cell) {
        qCWarning(Log::areaOf(__FILE__),
                  "TableView: no cell registered for the identifier \"%s\"; using a default cell",
                  qUtf8Printable(identifier));
        cell = new TableViewCell(TableViewCell::Style::Default, identifier);
    }
    cell->setReuseIdentifier(identifier);
    // Held by the table at once, so a cell the data source drops is not lost.
    cell->setParent(contentView());
    cell->hide();
    return cell;
}

TableViewCell* TableView::obtainCell(const IndexPath& indexPath) {
    TableViewDataSource* source = dataSource();
    TableViewCell* cell = source ? source->cellForRowAtIndexPath(this, indexPath) : nullptr;
    if (!cell) {
        qCWarning(Log::areaOf(__FILE__),
                  "TableView: the data source gave no cell for %s; showing an empty one",
                  qUtf8Printable(indexPath.toString()));
        cell = new TableViewCell;
    }
    adoptCell(cell);
    return cell;
}

void TableView::adoptCell(TableViewCell* cell) {
    // A cell handed back without dequeuing leaves the pools.
    for (auto& pool : m_reusePool)
        pool.removeAll(cell);
    m_keptCells.removeAll(cell);
    if (cell->parentWidget() != contentView()) cell->setParent(contentView());
    connect(cell, &TableViewCell::deleteConfirmationClicked, this, &TableView::deleteConfirmationClicked,
            Qt::UniqueConnection);
    connect(cell, &TableViewCell::editingControlClicked, this, &TableView::editingControlClicked,
            Qt::UniqueConnection);
}

void TableView::configureCell(TableViewCell* cell, const IndexPath& indexPath) {
    cell->setSeparator(m_separatorStyle == SeparatorStyle::SingleLine, m_separatorColor, m_separatorInset);
    if (cell->isSelected() != (indexPath == m_selected)) cell->setSelected(indexPath == m_selected);
    const bool editable = m_editing && dataSource() && dataSource()->canEditRowAtIndexPath(this, indexPath);
    cell->setEditingState(m_editing,
                          editable ? editingStyleFor(indexPath) : TableViewCell::EditingStyle::None);
    if (indexPath == m_swiped) {
        cell->setDeleteButtonTitle(deleteTitleFor(indexPath));
        cell->setSwipeOffset(-cell->deleteButtonWidth(), false);
    } else if (cell->swipeOffset() != 0 && indexPath != m_swipeCandidate) {
        cell->setSwipeOffset(0, false);
    }
}

void TableView::enqueueCell(TableViewCell* cell) {
    if (!cell) return;
    if (cell == m_highlightedCell) clearHighlight();
    cell->hide();
    const QString identifier = cell->reuseIdentifier();
    if (!identifier.isEmpty()) {
        m_reusePool[identifier].append(cell);
        return;
    }
    // Cells without an identifier cannot be handed out again; a few are kept (a page may hold
    // on to its fixed cells and hand them back), the oldest beyond that are deleted.
    m_keptCells.append(cell);
    while (m_keptCells.size() > kMaxKeptCells) {
        const QPointer<TableViewCell> oldest = m_keptCells.takeFirst();
        if (oldest) oldest->deleteLater();
    }
}

QList<TableViewCell*> TableView::visibleCells() const {
    ensureLoaded();
    QList<TableViewCell*> cells;
    for (const QPointer<TableViewCell>& cell : m_visibleCells)
        if (cell) cells << cell;
    return cells;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const {
    ensureLoaded();
    QList<IndexPath> paths;
    for (auto it = m_visibleCells.cbegin(); it != m_visibleCells.cend(); ++it)
        if (*it) paths << it.key();
    return paths;
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath) const {
    ensureLoaded();
    return m_visibleCells.value(indexPath);
}

IndexPath TableView::indexPathForCell(const TableViewCell* cell) const {
    for (auto it = m_visibleCells.cbegin(); it != m_visibleCells.cend(); ++it)
        if (*it == cell) return it.key();
    return {};
}
