/*
 * Keeps one TableView per tree level, all in the same rectangle with just the current one visible,
 * and passes each list's questions on to the shared data source and delegate with the level number
 * added. Taps, pushes and pops meet in showLevel(), which tells the delegate, moves m_level, finds
 * or makes the list, lays out and, on the way down, reloads. Lists are made on demand by levelAt()
 * and kept until the tree goes, so an index into m_levels is the level number.
 */
#include "platform/ui/lists/PushTreeView.h"

#include <QPushButton>

// One level: its list, answering the list's questions with the tree's data source and delegate.
class PushTreeView::Level final : public TableViewDataSource, public TableViewDelegate {
public:
    Level(PushTreeView* tree, int level)
        : m_tree(tree)
        , m_level(level)
        , m_table(new TableView(tree)) {
        m_table->setObjectName(QStringLiteral("pushTreeLevel%1").arg(level));
        m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
        m_table->setTableFooterView(new QWidget);
        // A list made after registerCellFactory() was called catches up on the factories here;
        // lists that already exist get a new one from that call.
        for (auto it = tree->m_factories.cbegin(); it != tree->m_factories.cend(); ++it)
            m_table->registerCellFactory(it.key(), it.value());
        m_table->setDataSource(this);
        m_table->setDelegate(this);
    }
    // The table is a child widget of the tree and is not deleted here, so it has to be detached or
    // it would keep calling a Level that is gone. The QPointer is null if the table went first.
    ~Level() override {
        if (m_table) {
            m_table->setDataSource(nullptr);
            m_table->setDelegate(nullptr);
        }
    }

    TableView* table() const { return m_table; }

    int numberOfSections(TableView*) override {
        PushTreeViewDataSource* source = m_tree->dataSource();
        return source ? source->numberOfSectionsInLevel(m_tree, m_level) : 0;
    }
    int numberOfRowsInSection(TableView*, int section) override {
        PushTreeViewDataSource* source = m_tree->dataSource();
        return source ? source->numberOfRowsInSection(m_tree, section, m_level) : 0;
    }
    TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath& indexPath) override {
        // Relies on a data source being set: without one numberOfSections() answers 0, so a list
        // reloaded then has no rows to ask for.
        return m_tree->dataSource()->cellForRowAtIndexPath(m_tree, indexPath, m_level);
    }
    std::optional<qreal> heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) override {
        PushTreeViewDelegate* delegate = m_tree->delegate();
        return delegate ? delegate->heightForRowAtIndexPath(m_tree, indexPath, m_level) : std::nullopt;
    }
    std::optional<qreal> heightForHeaderInSection(TableView*, int section) override {
        PushTreeViewDelegate* delegate = m_tree->delegate();
        return delegate ? delegate->heightForHeaderInSection(m_tree, section, m_level) : std::nullopt;
    }
    void didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override {
        // Deselecting comes first because rowTapped() may move to another level; the row is then
        // not left selected for the way back.
        tableView->deselectRowAtIndexPath(indexPath, true);
        m_tree->rowTapped(m_level, indexPath);
    }

private:
    PushTreeView* m_tree;
    int m_level;
    QPointer<TableView> m_table;
};

PushTreeView::PushTreeView(QWidget* parent)
    : QWidget(parent)
    , m_backButton(new QPushButton(QStringLiteral("‹"), this)) {
    m_backButton->setObjectName(QStringLiteral("pushTreeBackButton"));
    m_backButton->setFlat(true);
    m_backButton->setFocusPolicy(Qt::NoFocus);
    m_backButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: white; text-align: "
                                               "left; padding-left: 15px; color: #303030; }"));
    m_backButton->hide();
    connect(m_backButton, &QPushButton::clicked, this, &PushTreeView::popLevel);
}

PushTreeView::~PushTreeView() {
    m_levels.clear();
}

void PushTreeView::setDataSource(PushTreeViewDataSource* dataSource) {
    m_dataSource = dataSource;
    // Makes the current level's list before the reload; on a fresh tree m_levels is empty and
    // reloadData() would have nothing to fill or show.
    levelAt(m_level);
    reloadData();
}

void PushTreeView::setDelegate(PushTreeViewDelegate* delegate) {
    m_delegate = delegate;
    reloadData();
}

void PushTreeView::registerCellFactory(const QString& identifier, TableView::CellFactory factory) {
    m_factories.insert(identifier, factory);
    for (const auto& level : m_levels)
        level->table()->registerCellFactory(identifier, factory);
}

TableViewCell* PushTreeView::dequeueReusableCellWithIdentifier(const QString& identifier,
                                                               const IndexPath& indexPath, int level) {
    return levelAt(level)->table()->dequeueReusableCellWithIdentifier(identifier, indexPath);
}

void PushTreeView::setBackTitle(const QString& title) {
    m_backButton->setText(title);
}

TableView* PushTreeView::tableViewAtLevel(int level) const {
    if (level < 0 || level >= int(m_levels.size())) return nullptr;
    return m_levels.at(size_t(level))->table();
}

// Fills every gap up to the asked level, so that index and level number stay equal: with only
// level 0 present, levelAt(2) adds 1 and 2. The level must not be negative. New lists are hidden
// explicitly, or they would appear together with the tree before layoutLevels() picks one.
PushTreeView::Level* PushTreeView::levelAt(int level) {
    while (int(m_levels.size()) <= level) {
        m_levels.push_back(std::make_unique<Level>(this, int(m_levels.size())));
        m_levels.back()->table()->hide();
    }
    return m_levels.at(size_t(level)).get();
}

void PushTreeView::reloadData() {
    for (const auto& level : m_levels)
        level->table()->reloadData();
    layoutLevels();
}

void PushTreeView::pushNextLevel() {
    showLevel(m_level + 1);
}

void PushTreeView::popLevel() {
    if (m_level > 0) showLevel(m_level - 1);
}

void PushTreeView::showLevel(int level) {
    // The delegate is told while currentLevel() still gives the old level.
    if (auto* delegate = m_delegate.get()) delegate->levelWillChange(this, level, m_level);
    // Has to be worked out before m_level is overwritten. Going up skips the reload and the jump
    // to the top, which is how a list left earlier keeps its scroll position.
    const bool deeper = level > m_level;
    m_level = level;
    Level* shown = levelAt(level);
    layoutLevels();
    // A level shown anew starts at its top with the rows its data holds now.
    if (deeper) {
        shown->table()->reloadData();
        shown->table()->setContentOffset(shown->table()->minimumContentOffset());
    }
}

void PushTreeView::rowTapped(int level, const IndexPath& indexPath) {
    // Drops a tap from a list that is no longer the shown one.
    if (level != m_level) return;
    if (auto* delegate = m_delegate.get()) delegate->didSelectRowAtIndexPath(this, indexPath, level);
    PushTreeViewDataSource* source = m_dataSource.get();
    // The level is compared again because the delegate may have pushed or popped by itself. If it
    // went from 0 to 1, level 0 no longer matches and the tree does not move a second step. The
    // source is also read after that call, in case the delegate replaced it.
    if (level == m_level && source && source->levelHasNextLevel(this, level)) pushNextLevel();
}

void PushTreeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutLevels();
}

void PushTreeView::layoutLevels() {
    const int barHeight = m_level > 0 ? kBackBarHeight : 0;
    m_backButton->setGeometry(0, 0, width(), kBackBarHeight);
    m_backButton->setVisible(m_level > 0);
    for (int index = 0; index < int(m_levels.size()); ++index) {
        TableView* table = m_levels.at(size_t(index))->table();
        // Hidden lists get the same rectangle as the shown one. In a tree 500 high, level 1 puts
        // them at y 36 with height 464, level 0 at y 0 with the full 500.
        table->setGeometry(0, barHeight, width(), height() - barHeight);
        table->setVisible(index == m_level);
    }
    // Lists are created after the button and so stack above it until it is raised.
    m_backButton->raise();
}
