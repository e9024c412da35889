// TableView: construction, the settings, loading the rows and the row changes (reloads,
// insertions and deletions). The other jobs have files of their own: TableViewCellReuse.cpp (cell
// reuse), TableViewGeometry.cpp (row and section geometry, the rows in view, scrolling),
// TableViewSections.cpp (section headers and footers), TableViewSelection.cpp (selection and
// touches) and TableViewEditing.cpp (editing mode and swipe to delete).

#include "platform/ui/lists/TableView.h"

#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QEvent>
#include <iterator>
#include <set>

namespace {
const QColor kGroupedBackground(0xEF, 0xEF, 0xF4);
} // namespace

// Without a style the table is Plain, which gives it a white background.
TableView::TableView(QWidget* parent)
    : TableView(Style::Plain, parent) {}

TableView::TableView(Style style, QWidget* parent)
    : ScrollView(parent)
    , m_style(style) {
    setObjectName(QStringLiteral("TableView"));
    // A table whose rows all fit on screen still gives and springs back when it is dragged.
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == Style::Grouped ? kGroupedBackground : QColor(Qt::white));
}

TableView::~TableView() = default;

// ---- configuration ------------------------------------------------------------------------------

void TableView::setDataSource(TableViewDataSource* dataSource) {
    // Nothing is asked of the new source here. Clearing m_loaded makes the posted request run
    // reloadData() once the event loop delivers it, or earlier if ensureLoaded() is called first.
    m_dataSource = dataSource;
    m_loaded = false;
    postLayoutRequest();
}

TableViewDelegate* TableView::delegate() const {
    // The base class holds a plain ScrollViewDelegate, so the result is null when none is set and
    // also when the one set is not a TableViewDelegate.
    return dynamic_cast<TableViewDelegate*>(ScrollView::delegate());
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    ScrollView::setDelegate(delegate);
    // A table that has not loaded yet needs no request here, because its first reloadData() builds
    // the geometry anyway.
    if (m_loaded) {
        m_geometryDirty = true;
        postLayoutRequest();
    }
}

void TableView::setRowHeight(qreal height) {
    m_rowHeight = height;
    // The height takes effect when the posted request is handled, not on return. Qt merges
    // LayoutRequest events still pending for the same widget, so several of these setters called
    // in a row lead to one rebuild.
    m_geometryDirty = true;
    postLayoutRequest();
}

void TableView::setSectionHeaderHeight(qreal height) {
    m_sectionHeaderHeight = height;
    m_geometryDirty = true;
    postLayoutRequest();
}

void TableView::setSectionFooterHeight(qreal height) {
    m_sectionFooterHeight = height;
    m_geometryDirty = true;
    postLayoutRequest();
}

void TableView::setTableHeaderView(QWidget* view) {
    // Passing the current view again skips the swap but still measures and lays out anew below. A
    // replaced view is hidden at once and deleted later, so it may be replaced from one of its own
    // handlers.
    if (view != m_tableHeaderView) {
        if (m_tableHeaderView) {
            m_tableHeaderView->hide();
            m_tableHeaderView->deleteLater();
        }
        m_tableHeaderView = view;
        if (view) {
            view->setParent(contentView());
            // setParent() hides a widget, so it has to be shown again explicitly.
            view->show();
        }
    }
    if (m_loaded) {
        // The order matters: the offset is checked against the new extents, and the visible rows
        // are then placed for the final offset.
        rebuildGeometry();
        clampOffset();
        layoutVisible();
    }
}

void TableView::setTableFooterView(QWidget* view) {
    if (view != m_tableFooterView) {
        if (m_tableFooterView) {
            m_tableFooterView->hide();
            m_tableFooterView->deleteLater();
        }
        m_tableFooterView = view;
        if (view) {
            view->setParent(contentView());
            view->show();
        }
    }
    if (m_loaded) {
        rebuildGeometry();
        clampOffset();
        layoutVisible();
    }
}

void TableView::setSeparatorStyle(SeparatorStyle style) {
    m_separatorStyle = style;
    // Only cells on screen are configured again. The map holds QPointers, so an entry whose cell
    // has been deleted reads as null and is skipped.
    for (auto it = m_visibleCells.cbegin(); it != m_visibleCells.cend(); ++it)
        if (*it) configureCell(*it, it.key());
}

void TableView::setSeparatorColor(const QColor& color) {
    m_separatorColor = color;
    // Setting the unchanged style again serves to pass the new colour on to the visible cells.
    setSeparatorStyle(m_separatorStyle);
}

void TableView::setSeparatorInset(const QMargins& inset) {
    m_separatorInset = inset;
    setSeparatorStyle(m_separatorStyle);
}

void TableView::setAllowsSelection(bool allows) {
    m_allowsSelection = allows;
    if (!allows) deselectRowAtIndexPath(m_selected, false);
}

// ---- loading and layout -------------------------------------------------------------------------

void TableView::ensureLoaded() const {
    // Lets const members load on first use. While m_inRowLayout is set, reloadData() only posts a
    // request, so the table can still be unloaded afterwards.
    if (!m_loaded) const_cast<TableView*>(this)->reloadData();
}

void TableView::postLayoutRequest() {
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool TableView::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        // A full load includes the geometry, so it goes before the dirty check. Qt may send
        // LayoutRequest for reasons of its own; with neither condition met, it just passes to the
        // base class.
        if (!m_loaded) {
            reloadData();
        } else if (m_geometryDirty) {
            rebuildGeometry();
            clampOffset();
            layoutVisible();
        }
    }
    return ScrollView::event(event);
}

bool TableView::eventFilter(QObject* watched, QEvent* event) {
    // Widget heights are whole numbers while the stored heights are qreal, hence the rounding: a
    // stored 44.4 matches a widget of 44. A resize to the height already recorded, or of the width
    // alone, asks for nothing, so layout does not keep triggering itself.
    if (event->type() == QEvent::Resize && m_loaded &&
        ((watched == m_tableHeaderView && m_tableHeaderView->height() != qRound(m_tableHeaderHeight)) ||
         (watched == m_tableFooterView && m_tableFooterView->height() != qRound(m_tableFooterHeight)))) {
        m_geometryDirty = true;
        postLayoutRequest();
    }
    return ScrollView::eventFilter(watched, event);
}

void TableView::reloadData() {
    if (m_inRowLayout) { // asked from inside a data source call: once that is done
        m_loaded = false;
        postLayoutRequest();
        return;
    }
    // Set before the work below, so that a call to ensureLoaded() made during it does not start a
    // second load.
    m_loaded = true;
    closeSwipe(false);
    clearHighlight();
    // After a reload the same index path may name a different row, so the selection is not kept.
    m_selected = IndexPath();
    // The map is emptied before the cells are handed back, so none of them is still listed as
    // visible while enqueueCell() runs.
    const auto cells = m_visibleCells;
    m_visibleCells.clear();
    for (const QPointer<TableViewCell>& cell : cells)
        enqueueCell(cell);
    m_visibleHeaders.clear();
    m_visibleFooters.clear();
    rebuildGeometry();
    clampOffset();
    layoutVisible();
}

// ---- row changes --------------------------------------------------------------------------------

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation) {
    (void)animation;
    if (!m_loaded) {
        reloadData();
        return;
    }
    TableViewDataSource* source = dataSource();
    // A missing source counts as a mismatch. The loop stops at the first difference, and a
    // different section count keeps it from starting, so m_sections is not read out of range.
    bool same = source && source->numberOfSections(this) == int(m_sections.size());
    for (int s = 0; same && s < int(m_sections.size()); ++s)
        same = source->numberOfRowsInSection(this, s) == m_sections[size_t(s)].rows();
    if (!same) {
        qCWarning(Log::areaOf(__FILE__),
                  "TableView: row counts changed during reloadRowsAtIndexPaths; reloading everything");
        reloadData();
        return;
    }
    for (const IndexPath& indexPath : indexPaths) {
        if (indexPath == m_swiped) closeSwipe(false);
        if (indexPath == m_selected) m_selected = IndexPath();
        // For a row off screen take() returns null and nothing is queued. A path listed twice
        // finds nothing the second time.
        if (const QPointer<TableViewCell> cell = m_visibleCells.take(indexPath)) enqueueCell(cell);
    }
    rebuildGeometry();
    clampOffset();
    layoutVisible();
}

void TableView::reloadSections(const QList<int>& sections, RowAnimation animation) {
    (void)animation;
    if (!m_loaded || m_inRowLayout) {
        reloadData();
        return;
    }
    TableViewDataSource* source = dataSource();
    const int sectionCount = int(m_sections.size());
    bool same = source && source->numberOfSections(this) == sectionCount;
    for (int s : sections)
        same = same && s >= 0 && s < sectionCount;
    // Only sections that are not listed must keep their row count. With three sections and 1
    // reloaded, section 1 may go from 4 rows to 9, but 0 and 2 must match what is stored.
    for (int s = 0; same && s < sectionCount; ++s)
        same = sections.contains(s) || source->numberOfRowsInSection(this, s) == m_sections[size_t(s)].rows();
    if (!same) {
        qCWarning(Log::areaOf(__FILE__),
                  "TableView: sections changed beyond those reloaded; reloading everything");
        reloadData();
        return;
    }
    closeSwipe(false);
    clearHighlight();
    // A selection in another section stays valid, as that section's row count was just found
    // unchanged.
    if (sections.contains(m_selected.section)) m_selected = IndexPath();
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
        if (sections.contains(it.key().section)) {
            enqueueCell(it.value());
            it = m_visibleCells.erase(it);
        } else {
            ++it;
        }
    }
    for (int s : sections) { // their header and footer views are asked again
        m_visibleHeaders.remove(s);
        m_visibleFooters.remove(s);
    }
    rebuildGeometry();
    clampOffset();
    layoutVisible();
}

void TableView::insertRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation) {
    (void)animation;
    applyRowChanges(indexPaths, true);
}

void TableView::deleteRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation) {
    (void)animation;
    applyRowChanges(indexPaths, false);
}

// The data source must already report the new counts when this is called. Everything is checked
// before any cell moves, and a mismatch ends in a full reload. Inserted paths use the numbering
// after the change, deleted ones the numbering before it.
void TableView::applyRowChanges(const QList<IndexPath>& indexPaths, bool insert) {
    if (!m_loaded || m_inRowLayout) {
        reloadData();
        return;
    }
    TableViewDataSource* source = dataSource();
    const int sectionCount = int(m_sections.size());
    const auto fallBack = [this](const char* why) {
        qCWarning(Log::areaOf(__FILE__), "TableView: %s; reloading everything", why);
        reloadData();
    };
    if (!source || source->numberOfSections(this) != sectionCount)
        return fallBack("the number of sections changed during a row update");
    // The sets drop duplicate paths, so a row named twice counts once, and keep the rows
    // ascending, which the checks and moved() rely on.
    auto changed = std::vector<std::set<int>>(size_t(sectionCount));
    for (const IndexPath& indexPath : indexPaths) {
        if (indexPath.section < 0 || indexPath.section >= sectionCount || indexPath.row < 0)
            return fallBack("a row update names a row that does not exist");
        changed[size_t(indexPath.section)].insert(indexPath.row);
    }
    for (int s = 0; s < sectionCount; ++s) {
        const int before = m_sections[size_t(s)].rows();
        const int after = source->numberOfRowsInSection(this, s);
        const int count = int(changed[size_t(s)].size());
        // With 5 rows, inserting {0, 2} requires the source to report 7, and deleting {1, 3}
        // requires 3.
        if (after != (insert ? before + count : before - count))
            return fallBack("the row counts do not match the rows inserted or deleted");
        // Checking the largest row is enough, since negative ones were refused above. The count
        // test comes first because an empty set has no last element.
        if (count > 0 && *changed[size_t(s)].rbegin() >= (insert ? after : before))
            return fallBack("a row update names a row that does not exist");
    }

    // Where each old row goes: -1 when deleted.
    const auto moved = [&](const IndexPath& old) -> IndexPath {
        const std::set<int>& rows = changed[size_t(old.section)];
        if (!insert) {
            if (rows.count(old.row)) return {};
            // The distance is the number of deleted rows above this one. Deleting {1, 3} moves old
            // row 4 to 2 and old row 2 to 1.
            return IndexPath{old.section,
                             old.row - int(std::distance(rows.begin(), rows.lower_bound(old.row)))};
        }
        int row = old.row;
        // Each insertion at or above the row pushes it down, which can bring it level with the
        // next one, so the rows must be visited in ascending order. Inserting {1, 2} takes old row
        // 1 to 2 and then to 3, while row 0 stays.
        for (int inserted : rows) {
            if (inserted <= row)
                ++row;
            else
                break;
        }
        return IndexPath{old.section, row};
    };
    closeSwipe(false);
    clearHighlight();
    // A second map is filled because old and new paths overlap: after an insertion at row 0, the
    // cell of row 0 moves to the key that row 1 still holds.
    QMap<IndexPath, QPointer<TableViewCell>> cells;
    for (auto it = m_visibleCells.cbegin(); it != m_visibleCells.cend(); ++it) {
        const IndexPath target = moved(it.key());
        if (target.isValid())
            cells.insert(target, it.value());
        else
            enqueueCell(it.value());
    }
    m_visibleCells = cells;
    // moved() indexes by section, so an unset selection must not reach it. A selected row that was
    // deleted comes back invalid, which clears the selection.
    if (m_selected.isValid()) m_selected = moved(m_selected);
    // Cells that were kept are already under their new paths here, so layout can find them by row.
    rebuildGeometry();
    clampOffset();
    layoutVisible();
}
