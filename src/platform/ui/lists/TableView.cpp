#include "platform/ui/lists/TableView.h"

#include "platform/foundation/Numbers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <set>

namespace {
constexpr int kMaxKeptCells = 32;
constexpr qreal kPlainSectionHeight = 28;
constexpr qreal kGroupedTitledSectionHeight = 38;
constexpr qreal kGroupedSectionGap = 18;
const QColor kPlainHeaderBackground(0xF7, 0xF7, 0xF7);
const QColor kGroupedBackground(0xEF, 0xEF, 0xF4);
const QColor kGroupedTitleColor(0x6D, 0x6D, 0x72);

QRect pixelRect(qreal x, qreal top, qreal width, qreal bottom) {
    const int y = qRound(top);
    return QRect(qRound(x), y, qRound(width), qRound(bottom) - y);
}

// Whether `widget` is `ancestor` or inside it.
bool within(const QWidget* widget, const QWidget* ancestor) {
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}
} // namespace

TableView::TableView(QWidget* parent)
    : TableView(Style::Plain, parent) {}

TableView::TableView(Style style, QWidget* parent)
    : ScrollView(parent)
    , m_style(style) {
    setObjectName(QStringLiteral("TableView"));
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == Style::Grouped ? kGroupedBackground : QColor(Qt::white));
}

TableView::~TableView() = default;

// ---- configuration ------------------------------------------------------------------------------

void TableView::setDataSource(TableViewDataSource* dataSource) {
    m_dataSource = dataSource;
    m_loaded = false;
    postLayoutRequest();
}

TableViewDelegate* TableView::delegate() const {
    return dynamic_cast<TableViewDelegate*>(ScrollView::delegate());
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    ScrollView::setDelegate(delegate);
    if (m_loaded) {
        m_geometryDirty = true;
        postLayoutRequest();
    }
}

void TableView::setRowHeight(qreal height) {
    m_rowHeight = height;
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
    if (view != m_tableHeaderView) {
        if (m_tableHeaderView) {
            m_tableHeaderView->hide();
            m_tableHeaderView->deleteLater();
        }
        m_tableHeaderView = view;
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
    for (auto it = m_visibleCells.cbegin(); it != m_visibleCells.cend(); ++it)
        if (*it) configureCell(*it, it.key());
}

void TableView::setSeparatorColor(const QColor& color) {
    m_separatorColor = color;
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

// ---- cells --------------------------------------------------------------------------------------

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
        qWarning("TableView: no cell registered for the identifier \"%s\"; using a default cell",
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
        qWarning("TableView: the data source gave no cell for %s; showing an empty one",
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

// ---- loading and layout -------------------------------------------------------------------------

void TableView::ensureLoaded() const {
    if (!m_loaded) const_cast<TableView*>(this)->reloadData();
}

void TableView::postLayoutRequest() {
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool TableView::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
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
    m_loaded = true;
    closeSwipe(false);
    clearHighlight();
    m_selected = IndexPath();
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

qreal TableView::headerHeight(int section) {
    if (TableViewDelegate* d = delegate())
        if (const std::optional<qreal> height = d->heightForHeaderInSection(this, section))
            return Numbers::saneLength(*height);
    const bool hasContent = askSectionView(true, section) != nullptr;
    if (m_sectionHeaderHeight >= 0) return m_style == Style::Plain && !hasContent ? 0 : m_sectionHeaderHeight;
    if (m_style == Style::Plain) return hasContent ? kPlainSectionHeight : 0;
    return hasContent ? kGroupedTitledSectionHeight : kGroupedSectionGap;
}

qreal TableView::footerHeight(int section) {
    if (TableViewDelegate* d = delegate())
        if (const std::optional<qreal> height = d->heightForFooterInSection(this, section))
            return Numbers::saneLength(*height);
    const bool hasContent = askSectionView(false, section) != nullptr;
    if (m_sectionFooterHeight >= 0) return m_style == Style::Plain && !hasContent ? 0 : m_sectionFooterHeight;
    if (m_style == Style::Plain) return hasContent ? kPlainSectionHeight : 0;
    return hasContent ? kGroupedTitledSectionHeight : kGroupedSectionGap;
}

qreal TableView::tableViewHeight(QWidget* view) const {
    if (!view) return 0;
    if (view->testAttribute(Qt::WA_Resized)) return view->height();
    const QSize hint = view->sizeHint();
    return hint.isValid() ? hint.height() : 0;
}

void TableView::rebuildGeometry() {
    m_geometryDirty = false;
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
        section.rowTops.resize(size_t(rows) + 1);
        for (int r = 0; r < rows; ++r) {
            section.rowTops[size_t(r)] = y;
            std::optional<qreal> height;
            if (d) height = d->heightForRowAtIndexPath(this, IndexPath{s, r});
            y += Numbers::saneLength(height && *height >= 0 ? *height : m_rowHeight);
        }
        section.rowTops[size_t(rows)] = y;
        section.footer = footerHeight(s);
        y += section.footer;
    }
    // Views of sections that are gone.
    for (auto* views : {&m_headerViews, &m_footerViews}) {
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
    if (std::abs(contentSize().width() - width()) > 0.5) rebuildGeometry();
    layoutVisible();
}

void TableView::layoutVisible() {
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
        if (section.rowsBottom() <= top || section.rowsTop() >= bottom) continue;
        const auto begin = section.rowTops.begin();
        int row = int(std::upper_bound(begin + 1, section.rowTops.end(), top) - (begin + 1));
        for (; row < section.rows() && section.rowTops[size_t(row)] < bottom; ++row)
            if (section.rowTops[size_t(row) + 1] > section.rowTops[size_t(row)]) wanted.push_back({s, row});
    }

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

    for (auto it = m_visibleCells.cbegin(); it != m_visibleCells.cend(); ++it) {
        TableViewCell* cell = *it;
        if (!cell) continue;
        const Section& section = m_sections[size_t(it.key().section)];
        const size_t row = size_t(it.key().row);
        cell->setGeometry(pixelRect(0, section.rowTops[row], width(), section.rowTops[row + 1]));
    }
    TableViewDelegate* d = delegate();
    for (const auto& [indexPath, cell] : added) {
        configureCell(cell, indexPath);
        cell->layoutSubviews();
        cell->show();
        if (d) d->willDisplayCell(this, cell, indexPath);
    }
    layoutSectionViews(top, bottom, !added.empty());
}

void TableView::layoutSectionViews(qreal top, qreal bottom, bool restack) {
    const qreal pinnedTop = top + contentInset().top();
    const qreal pinnedBottom = bottom - contentInset().bottom();
    QSet<int> headers;
    QSet<int> footers;
    QList<QWidget*> shown;
    bool newlyShown = false;
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const Section& section = m_sections[size_t(s)];
        if (section.bottom() <= top || section.top >= bottom) continue;
        if (section.header > 0) {
            QWidget* view = m_visibleHeaders.contains(s) || m_askedHeaders.contains(s)
                                ? m_headerViews.value(s).data()
                                : askSectionView(true, s);
            if (view) {
                qreal y = section.top;
                if (m_style == Style::Plain) // pinned to the top while its section is in view
                    y = qMax(section.top, qMin(pinnedTop, section.bottom() - section.header));
                view->setGeometry(pixelRect(0, y, width(), y + section.header));
                newlyShown = newlyShown || !m_visibleHeaders.contains(s) || view->isHidden();
                view->show();
                shown << view;
                headers.insert(s);
            }
        }
        if (section.footer > 0) {
            QWidget* view = m_visibleFooters.contains(s) || m_askedFooters.contains(s)
                                ? m_footerViews.value(s).data()
                                : askSectionView(false, s);
            if (view) {
                qreal y = section.rowsBottom();
                if (m_style == Style::Plain) // pinned to the bottom while its section is in view
                    y = qMin(section.rowsBottom(), qMax(pinnedBottom - section.footer, section.rowsTop()));
                view->setGeometry(pixelRect(0, y, width(), y + section.footer));
                newlyShown = newlyShown || !m_visibleFooters.contains(s) || view->isHidden();
                view->show();
                shown << view;
                footers.insert(s);
            }
        }
    }
    for (auto it = m_headerViews.cbegin(); it != m_headerViews.cend(); ++it)
        if (!headers.contains(it.key()) && it.value()) it.value()->hide();
    for (auto it = m_footerViews.cbegin(); it != m_footerViews.cend(); ++it)
        if (!footers.contains(it.key()) && it.value()) it.value()->hide();
    m_visibleHeaders = headers;
    m_visibleFooters = footers;
    m_askedHeaders.clear();
    m_askedFooters.clear();
    if (restack || newlyShown)
        for (QWidget* view : std::as_const(shown))
            view->raise();
}

QWidget* TableView::askSectionView(bool header, int section) {
    auto& cache = header ? m_headerViews : m_footerViews;
    (header ? m_askedHeaders : m_askedFooters).insert(section);
    QWidget* view = nullptr;
    if (TableViewDelegate* d = delegate())
        view = header ? d->viewForHeaderInSection(this, section) : d->viewForFooterInSection(this, section);
    QWidget* old = cache.value(section);
    if (!view) {
        TableViewDataSource* source = dataSource();
        const QString title = !source  ? QString()
                              : header ? source->titleForHeaderInSection(this, section)
                                       : source->titleForFooterInSection(this, section);
        if (!title.isEmpty()) {
            if (old && old->property("nwTitleView").toBool()) {
                if (auto* label = old->findChild<QLabel*>()) label->setText(title);
                view = old;
            } else {
                view = makeTitleView(header, title);
            }
        }
    }
    if (old && old != view) {
        old->hide();
        old->deleteLater();
    }
    if (view) {
        if (view->parentWidget() != contentView()) {
            view->setParent(contentView());
            view->hide();
        }
        cache.insert(section, view);
    } else {
        cache.remove(section);
    }
    return view;
}

QWidget* TableView::makeTitleView(bool header, const QString& title) {
    auto* view = new QWidget;
    view->setObjectName(header ? QStringLiteral("TableViewSectionHeader")
                               : QStringLiteral("TableViewSectionFooter"));
    view->setProperty("nwTitleView", true);
    auto* label = new QLabel(title, view);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(header ? QStringLiteral("TableViewSectionHeaderTitle")
                                : QStringLiteral("TableViewSectionFooterTitle"));
    auto* layout = new QVBoxLayout(view);
    QFont font = label->font();
    QPalette palette = label->palette();
    if (m_style == Style::Plain) {
        view->setAutoFillBackground(true);
        QPalette background = view->palette();
        background.setColor(QPalette::Window, kPlainHeaderBackground);
        view->setPalette(background);
        font.setPixelSize(15);
        font.setBold(header);
        layout->setContentsMargins(15, 0, 15, 0);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        font.setPixelSize(13);
        palette.setColor(QPalette::WindowText, kGroupedTitleColor);
        layout->setContentsMargins(15, header ? 0 : 6, 15, header ? 6 : 0);
        label->setAlignment(Qt::AlignLeft | (header ? Qt::AlignBottom : Qt::AlignTop));
    }
    label->setFont(font);
    label->setPalette(palette);
    label->setWordWrap(true);
    layout->addWidget(label);
    return view;
}

// ---- queries ------------------------------------------------------------------------------------

int TableView::numberOfSections() const {
    ensureLoaded();
    return int(m_sections.size());
}

int TableView::numberOfRowsInSection(int section) const {
    ensureLoaded();
    return section >= 0 && section < int(m_sections.size()) ? m_sections[size_t(section)].rows() : 0;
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
    if (whole.isNull()) return {};
    return QRectF(0, whole.top(), width(), m_sections[size_t(section)].header);
}

QRectF TableView::rectForFooterInSection(int section) const {
    const QRectF whole = rectForSection(section);
    if (whole.isNull()) return {};
    const Section& s = m_sections[size_t(section)];
    return QRectF(0, s.rowsBottom(), width(), s.footer);
}

QWidget* TableView::headerViewForSection(int section) const {
    ensureLoaded();
    return m_visibleHeaders.contains(section) ? m_headerViews.value(section).data() : nullptr;
}

QWidget* TableView::footerViewForSection(int section) const {
    ensureLoaded();
    return m_visibleFooters.contains(section) ? m_footerViews.value(section).data() : nullptr;
}

// ---- selection and scrolling --------------------------------------------------------------------

void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool animated,
                                     ScrollPosition scrollPosition) {
    ensureLoaded();
    if (!indexPath.isValid() || indexPath.section >= int(m_sections.size()) ||
        indexPath.row >= m_sections[size_t(indexPath.section)].rows()) {
        deselectRowAtIndexPath(m_selected, animated);
        return;
    }
    if (m_selected.isValid() && m_selected != indexPath)
        if (TableViewCell* old = m_visibleCells.value(m_selected)) old->setSelected(false, animated);
    m_selected = indexPath;
    if (TableViewCell* cell = m_visibleCells.value(indexPath)) cell->setSelected(true, animated);
    if (scrollPosition != ScrollPosition::None) scrollToRowAtIndexPath(indexPath, scrollPosition, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated) {
    if (!indexPath.isValid() || indexPath != m_selected) return;
    m_selected = IndexPath();
    if (TableViewCell* cell = m_visibleCells.value(indexPath)) cell->setSelected(false, animated);
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated) {
    const QRectF row = rectForRowAtIndexPath(indexPath);
    if (row.isNull()) return;
    const QMarginsF inset = contentInset();
    // In the plain style the pinned header covers the top of the section.
    const qreal header = m_style == Style::Plain ? m_sections[size_t(indexPath.section)].header : 0;
    const qreal visibleTop = contentOffset().y() + inset.top() + header;
    const qreal visibleBottom = contentOffset().y() + height() - inset.bottom();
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
        y = row.center().y() - inset.top() - (height() - inset.top() - inset.bottom()) / 2;
        break;
    case ScrollPosition::Bottom:
        y = row.bottom() - height() + inset.bottom();
        break;
    case ScrollPosition::None:
        break;
    }
    y = qBound(minimumContentOffset().y(), y, maximumContentOffset().y());
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}

// ---- row changes --------------------------------------------------------------------------------

void TableView::reloadRowsAtIndexPaths(const QList<IndexPath>& indexPaths, RowAnimation animation) {
    (void)animation;
    if (!m_loaded) {
        reloadData();
        return;
    }
    TableViewDataSource* source = dataSource();
    bool same = source && source->numberOfSections(this) == int(m_sections.size());
    for (int s = 0; same && s < int(m_sections.size()); ++s)
        same = source->numberOfRowsInSection(this, s) == m_sections[size_t(s)].rows();
    if (!same) {
        qWarning("TableView: row counts changed during reloadRowsAtIndexPaths; reloading everything");
        reloadData();
        return;
    }
    for (const IndexPath& indexPath : indexPaths) {
        if (indexPath == m_swiped) closeSwipe(false);
        if (indexPath == m_selected) m_selected = IndexPath();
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
    for (int s = 0; same && s < sectionCount; ++s)
        same = sections.contains(s) || source->numberOfRowsInSection(this, s) == m_sections[size_t(s)].rows();
    if (!same) {
        qWarning("TableView: sections changed beyond those reloaded; reloading everything");
        reloadData();
        return;
    }
    closeSwipe(false);
    clearHighlight();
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

void TableView::applyRowChanges(const QList<IndexPath>& indexPaths, bool insert) {
    if (!m_loaded || m_inRowLayout) {
        reloadData();
        return;
    }
    TableViewDataSource* source = dataSource();
    const int sectionCount = int(m_sections.size());
    const auto fallBack = [this](const char* why) {
        qWarning("TableView: %s; reloading everything", why);
        reloadData();
    };
    if (!source || source->numberOfSections(this) != sectionCount)
        return fallBack("the number of sections changed during a row update");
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
        if (after != (insert ? before + count : before - count))
            return fallBack("the row counts do not match the rows inserted or deleted");
        if (count > 0 && *changed[size_t(s)].rbegin() >= (insert ? after : before))
            return fallBack("a row update names a row that does not exist");
    }

    // Where each old row goes: -1 when deleted.
    const auto moved = [&](const IndexPath& old) -> IndexPath {
        const std::set<int>& rows = changed[size_t(old.section)];
        if (!insert) {
            if (rows.count(old.row)) return {};
            return IndexPath{old.section,
                             old.row - int(std::distance(rows.begin(), rows.lower_bound(old.row)))};
        }
        int row = old.row;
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
    QMap<IndexPath, QPointer<TableViewCell>> cells;
    for (auto it = m_visibleCells.cbegin(); it != m_visibleCells.cend(); ++it) {
        const IndexPath target = moved(it.key());
        if (target.isValid())
            cells.insert(target, it.value());
        else
            enqueueCell(it.value());
    }
    m_visibleCells = cells;
    if (m_selected.isValid()) m_selected = moved(m_selected);
    rebuildGeometry();
    clampOffset();
    layoutVisible();
}

// ---- touches ------------------------------------------------------------------------------------

TableViewCell* TableView::cellAtViewPoint(const QPointF& position) const {
    const QPoint point = contentView()->mapFrom(this, position.toPoint());
    for (QWidget* widget = contentView()->childAt(point); widget && widget != contentView();
         widget = widget->parentWidget()) {
        if (widget->parentWidget() != contentView()) continue;
        auto* cell = qobject_cast<TableViewCell*>(widget);
        return cell && indexPathForCell(cell).isValid() ? cell : nullptr;
    }
    return nullptr;
}

void TableView::trackingBegan(QWidget* target) {
    m_suppressTap = false;
    if (!m_swiped.isValid()) return;
    // A touch anywhere but on the delete button (or the control that showed it) hides the button.
    if (TableViewCell* cell = m_visibleCells.value(m_swiped)) {
        if (within(target, cell->m_deleteButton) || within(target, cell->m_editingControl)) return;
    }
    closeSwipe(true);
    m_suppressTap = true;
}

void TableView::touchDown(const QPointF& position) {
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
    const IndexPath previous = m_selected;
    if (previous.isValid() && previous != indexPath) {
        m_selected = IndexPath();
        if (TableViewCell* old = m_visibleCells.value(previous)) old->setSelected(false);
        if (TableViewDelegate* d = delegate()) d->didDeselectRowAtIndexPath(this, previous);
    }
    m_selected = indexPath;
    if (TableViewCell* cell = m_visibleCells.value(indexPath)) cell->setSelected(true);
    if (TableViewDelegate* d = delegate()) d->didSelectRowAtIndexPath(this, indexPath);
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

bool TableView::rowCanSwipe(const IndexPath& indexPath) {
    TableViewDataSource* source = dataSource();
    return source && source->canEditRowAtIndexPath(this, indexPath) &&
           editingStyleFor(indexPath) == TableViewCell::EditingStyle::Delete;
}

bool TableView::wantsCrossDrag(const QPointF& pressPosition, const QPointF& delta) {
    if (m_editing || std::abs(delta.x()) <= std::abs(delta.y()) || delta.x() >= 0) return false;
    TableViewCell* cell = cellAtViewPoint(pressPosition);
    const IndexPath indexPath = cell ? indexPathForCell(cell) : IndexPath();
    if (!indexPath.isValid() || !rowCanSwipe(indexPath)) return false;
    m_swipeCandidate = indexPath;
    m_swipeBegan = false;
    return true;
}

void TableView::crossDragMoved(const QPointF& delta) {
    TableViewCell* cell = m_visibleCells.value(m_swipeCandidate);
    if (!cell) return;
    if (!m_swipeBegan) {
        m_swipeBegan = true;
        clearHighlight();
        cell->setDeleteButtonTitle(deleteTitleFor(m_swipeCandidate));
    }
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
    for (auto it = m_visibleCells.cbegin(); it != m_visibleCells.cend(); ++it)
        if (*it) configureCell(*it, it.key());
}
