// TableView's geometry: the tops of sections and rows from the heights the data source and
// delegate give, the content size, which rows are in view and where their cells stand, the frames
// and rows that the queries ask for, and scrolling a row into view.

#include "platform/ui/lists/TableView.h"

#include "platform/foundation/Numbers.h"
#include "platform/ui/lists/TableViewPixels.h"

#include <algorithm>
#include <cmath>

using TableViewPixels::pixelRect;

// A size set explicitly wins over the size hint. A view with neither, or no view, takes no height.
qreal TableView::tableViewHeight(QWidget* view) const {
    if (!view) return 0;
    if (view->testAttribute(Qt::WA_Resized)) return view->height();
    const QSize hint = view->sizeHint();
    return hint.isValid() ? hint.height() : 0;
}

// Walks all sections from top to bottom with one running y, so each top is the sum of the heights
// before it. It places no cells; layoutVisible does that from the tops stored here.
void TableView::rebuildGeometry() {
    m_geometryDirty = false;
    // headerHeight and footerHeight refill these sets when they ask for a view, and
    // layoutSectionViews reads them so that the same view is not asked for twice in a row.
    m_askedHeaders.clear();
    m_askedFooters.clear();
    TableViewDataSource* source = dataSource();
    TableViewDelegate* d = delegate();
    const int sectionCount = source ? qMax(0, source->numberOfSections(this)) : 0;
    m_sections.assign(size_t(sectionCount), Section());

    m_tableHeaderHeight = tableViewHeight(m_tableHeaderView);
    if (m_tableHeaderView) m_tableHeaderView->setGeometry(0, 0, width(), qRound(m_tableHeaderHeight));
    qreal y = m_tableHeaderHeight;
    for (int s = 0; s < sectionCount; ++s) {
        Section& section = m_sections[size_t(s)];
        const int rows = qMax(0, source->numberOfRowsInSection(this, s));
        section.top = y;
        section.header = headerHeight(s);
        y += section.header;
        // One entry more than there are rows, so that rowTops[r + 1] is the bottom of row r, even
        // for the last. A header of 28 and three rows of 44 from y = 0 give 28, 72, 116, 160. An
        // empty section still has its one entry.
        section.rowTops.resize(size_t(rows) + 1);
        for (int r = 0; r < rows; ++r) {
            section.rowTops[size_t(r)] = y;
            std::optional<qreal> height;
            if (d) height = d->heightForRowAtIndexPath(this, IndexPath{s, r});
            // No answer or a negative one falls back to m_rowHeight. Zero is kept as an answer and
            // makes a row that takes no room.
            y += Numbers::saneLength(height && *height >= 0 ? *height : m_rowHeight);
        }
        section.rowTops[size_t(rows)] = y;
        section.footer = footerHeight(s);
        y += section.footer;
    }
    // Views of sections that are gone.
    for (auto* views : {&m_headerViews, &m_footerViews}) {
        // erase returns the next iterator, so only the other branch steps forward. deleteLater
        // lets a view finish handling an event of its own that led to this rebuild.
        for (auto it = views->begin(); it != views->end();) {
            if (it.key() >= sectionCount) {
                if (it.value()) it.value()->deleteLater();
                it = views->erase(it);
            } else {
                ++it;
            }
        }
    }
    m_tableFooterTop = y;
    m_tableFooterHeight = tableViewHeight(m_tableFooterView);
    if (m_tableFooterView) m_tableFooterView->setGeometry(0, qRound(y), width(), qRound(m_tableFooterHeight));
    y += m_tableFooterHeight;
    setContentSize(QSizeF(width(), y));
}

// Pulls the view back when the content has become shorter: with an offset of 450 and a maximum
// that is now 300, it moves to 300. During a drag or deceleration the offset is left to the
// scrolling.
void TableView::clampOffset() {
    if (isDragging() || isDecelerating()) return;
    const QPointF offset = contentOffset();
    const qreal maximum = maximumContentOffset().y();
    if (offset.y() > maximum) setContentOffset(QPointF(offset.x(), maximum));
}

void TableView::layoutSubviews() {
    if (!m_loaded) {
        postLayoutRequest();
        return;
    }
    // rebuildGeometry stores the view's width as the content width, so a difference here means the
    // table was resized since. Row heights are then asked for again, as they may depend on the
    // width.
    if (std::abs(contentSize().width() - width()) > 0.5) rebuildGeometry();
    layoutVisible();
}

// Brings the cells in line with the current offset: finds the rows in view, keeps the cells they
// already have, gives back the rest, then obtains, places and shows cells for the new rows.
void TableView::layoutVisible() {
    // While cells are being obtained, m_visibleCells is only partly filled. A nested call from the
    // data source would work on that half-built map, so it returns at once.
    if (!m_loaded || m_inRowLayout) return;
    if (!dataSource() && !m_sections.empty()) { // the data source was destroyed: no rows
        reloadData();
        return;
    }
    const qreal top = contentOffset().y();
    const qreal bottom = top + height();

    std::vector<IndexPath> wanted;
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const Section& section = m_sections[size_t(s)];
        // A section that only touches an edge of the view is not in view.
        if (section.rowsBottom() <= top || section.rowsTop() >= bottom) continue;
        const auto begin = section.rowTops.begin();
        // Searches the row bottoms for the first one below the top edge. With tops 28, 72, 116,
        // 160 and top = 72, the bottoms are 72, 116, 160; the first greater than 72 is at index 1,
        // so row 1 leads.
        int row = int(std::upper_bound(begin + 1, section.rowTops.end(), top) - (begin + 1));
        // Rows of zero height are passed over and get no cell.
        for (; row < section.rows() && section.rowTops[size_t(row)] < bottom; ++row)
            if (section.rowTops[size_t(row) + 1] > section.rowTops[size_t(row)]) wanted.push_back({s, row});
    }

    // The old map is emptied by taking out the cells that stay, which leaves those whose rows went
    // out of view. A cell destroyed meanwhile reads as null and its row counts as missing.
    QMap<IndexPath, QPointer<TableViewCell>> previous;
    previous.swap(m_visibleCells);
    std::vector<IndexPath> missing;
    for (const IndexPath& indexPath : wanted) {
        const QPointer<TableViewCell> cell = previous.take(indexPath);
        if (cell)
            m_visibleCells.insert(indexPath, cell);
        else
            missing.push_back(indexPath);
    }
    // Cells are given back before new ones are obtained, so a row scrolling in can reuse the cell
    // of a row that scrolls out in the same pass.
    for (const QPointer<TableViewCell>& cell : std::as_const(previous))
        enqueueCell(cell);

    std::vector<std::pair<IndexPath, TableViewCell*>> added;
    m_inRowLayout = true;
    for (const IndexPath& indexPath : missing) {
        TableViewCell* cell = obtainCell(indexPath);
        m_visibleCells.insert(indexPath, cell);
        added.emplace_back(indexPath, cell);
    }
    m_inRowLayout = false;

    // Kept cells are placed again too, since a rebuild may have moved their rows.
    for (auto it = m_visibleCells.cbegin(); it != m_visibleCells.cend(); ++it) {
        TableViewCell* cell = *it;
        if (!cell) continue;
        const Section& section = m_sections[size_t(it.key().section)];
        const size_t row = size_t(it.key().row);
        cell->setGeometry(pixelRect(0, section.rowTops[row], width(), section.rowTops[row + 1]));
    }
    TableViewDelegate* d = delegate();
    // New cells are configured only after they have their geometry, and the delegate hears of each
    // one once it is laid out and shown.
    for (const auto& [indexPath, cell] : added) {
        configureCell(cell, indexPath);
        cell->layoutSubviews();
        cell->show();
        if (d) d->willDisplayCell(this, cell, indexPath);
    }
    layoutSectionViews(top, bottom, !added.empty());
}

int TableView::numberOfSections() const {
    ensureLoaded();
    return int(m_sections.size());
}

int TableView::numberOfRowsInSection(int section) const {
    ensureLoaded();
    return section >= 0 && section < int(m_sections.size()) ? m_sections[size_t(section)].rows() : 0;
}

// Unlike the counts above, this does not call ensureLoaded; it answers from the sections as last
// built.
bool TableView::hasItems() const {
    return std::any_of(m_sections.cbegin(), m_sections.cend(),
                       [](const Section& section) { return section.rows() > 0; });
}

// Only y counts. A point on the border of two rows belongs to the lower one, and a point in a
// header or footer gives an invalid path.
IndexPath TableView::indexPathForRowAtPoint(const QPointF& point) const {
    ensureLoaded();
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const Section& section = m_sections[size_t(s)];
        if (point.y() < section.rowsTop() || point.y() >= section.rowsBottom()) continue;
        const auto begin = section.rowTops.begin();
        const int row = int(std::upper_bound(begin + 1, section.rowTops.end(), point.y()) - (begin + 1));
        if (row < section.rows()) return IndexPath{s, row};
    }
    return {};
}

QRectF TableView::rectForRowAtIndexPath(const IndexPath& indexPath) const {
    ensureLoaded();
    if (indexPath.section < 0 || indexPath.section >= int(m_sections.size())) return {};
    const Section& section = m_sections[size_t(indexPath.section)];
    if (indexPath.row < 0 || indexPath.row >= section.rows()) return {};
    const qreal top = section.rowTops[size_t(indexPath.row)];
    return QRectF(0, top, width(), section.rowTops[size_t(indexPath.row) + 1] - top);
}

QRectF TableView::rectForSection(int section) const {
    ensureLoaded();
    if (section < 0 || section >= int(m_sections.size())) return {};
    const Section& s = m_sections[size_t(section)];
    return QRectF(0, s.top, width(), s.bottom() - s.top);
}

QRectF TableView::rectForHeaderInSection(int section) const {
    const QRectF whole = rectForSection(section);
    // rectForSection has checked the index, so past this line it can be used on m_sections.
    if (whole.isNull()) return {};
    return QRectF(0, whole.top(), width(), m_sections[size_t(section)].header);
}

QRectF TableView::rectForFooterInSection(int section) const {
    const QRectF whole = rectForSection(section);
    if (whole.isNull()) return {};
    const Section& s = m_sections[size_t(section)];
    return QRectF(0, s.rowsBottom(), width(), s.footer);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated) {
    const QRectF row = rectForRowAtIndexPath(indexPath);
    if (row.isNull()) return;
    const QMarginsF inset = contentInset();
    // In the plain style the pinned header covers the top of the section.
    const qreal header = m_style == Style::Plain ? m_sections[size_t(indexPath.section)].header : 0;
    const qreal visibleTop = contentOffset().y() + inset.top() + header;
    const qreal visibleBottom = contentOffset().y() + height() - inset.bottom();
    // None scrolls as little as needed and leaves a row that is fully in view alone. The top is
    // tested first, so a row sticking out at both ends is aligned to the top. With offset 100,
    // height 400, header 28 and no insets, 128 to 500 is visible; a row from 480 to 524 goes to
    // the bottom, at offset 124.
    if (position == ScrollPosition::None) {
        if (row.top() < visibleTop)
            position = ScrollPosition::Top;
        else if (row.bottom() > visibleBottom)
            position = ScrollPosition::Bottom;
        else
            return;
    }
    qreal y = contentOffset().y();
    switch (position) {
    case ScrollPosition::Top:
        y = row.top() - inset.top() - header;
        break;
    case ScrollPosition::Middle:
        // Centres the row between the insets; the pinned header is not taken into account.
        y = row.center().y() - inset.top() - (height() - inset.top() - inset.bottom()) / 2;
        break;
    case ScrollPosition::Bottom:
        y = row.bottom() - height() + inset.bottom();
        break;
    case ScrollPosition::None:
        break;
    }
    // Rows near either end cannot always reach the asked position; the offset stops at the limits.
    y = qBound(minimumContentOffset().y(), y, maximumContentOffset().y());
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}
