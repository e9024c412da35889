/*
 * Drives PushTreeView with real mouse clicks over three levels of fixed rows and checks what is
 * shown and what the delegate hears. The view asks Tree for rows, cells and heights; a tap comes
 * back as didSelectRowAtIndexPath and, where a next level exists, levelWillChange follows. Each
 * call is written down with the level shown at that moment, so the tests can check the order of
 * calls against the moment the view switches.
 */
#include "platform/ui/lists/PushTreeView.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTest>

namespace {
// Rows per level (texts), levels 0 to 2, the last without a next level; records what it hears.
struct Tree final : PushTreeViewDataSource, PushTreeViewDelegate {
    // Keyed by level. A level without an entry gives an empty list and so has no rows.
    QHash<int, QStringList> rows;
    QStringList heard;

    int numberOfRowsInSection(PushTreeView*, int, int level) override {
        return int(rows.value(level).size());
    }
    TableViewCell* cellForRowAtIndexPath(PushTreeView* tree, const IndexPath& indexPath, int level) override {
        // "row" must be the identifier registered in TreeFixture, whose factory makes the cells.
        TableViewCell* cell =
            tree->dequeueReusableCellWithIdentifier(QStringLiteral("row"), indexPath, level);
        // Set on each request, since a reused cell still carries the text of its former row.
        cell->textLabel()->setText(rows.value(level).value(indexPath.row));
        return cell;
    }
    // Levels 0 and 1 lead further down; a tap on level 2 is only reported.
    bool levelHasNextLevel(PushTreeView*, int level) override { return level < 2; }
    std::optional<double> heightForRowAtIndexPath(PushTreeView*, const IndexPath&, int) override {
        return 55;
    }
    void didSelectRowAtIndexPath(PushTreeView* tree, const IndexPath& indexPath, int level) override {
        heard << QStringLiteral("tap %1/%2 shown %3").arg(level).arg(indexPath.row).arg(tree->currentLevel());
    }
    void levelWillChange(PushTreeView* tree, int newLevel, int currentLevel) override {
        // Reads currentLevel() from inside the call, which shows that the delegate is told before
        // the view switches.
        heard << QStringLiteral("level %1 -> %2 shown %3")
                     .arg(currentLevel)
                     .arg(newLevel)
                     .arg(tree->currentLevel());
    }
};

// tree is declared before view, so the view is destroyed first and its data source and delegate
// outlive it.
struct TreeFixture {
    Tree tree;
    PushTreeView view;
    TreeFixture() {
        tree.rows = {{0, {"a", "b"}}, {1, {"a1", "a2", "a3"}}, {2, {"x"}}};
        view.resize(300, 500);
        view.registerCellFactory(QStringLiteral("row"), [] {
            return new TableViewCell(TableViewCell::Style::Default, QStringLiteral("row"));
        });
        view.setDataSource(&tree);
        view.setDelegate(&tree);
        // Qt reports a child as visible only when its window is shown; the isVisible checks depend
        // on this.
        view.show();
    }
    // Looked up anew each time, because every move up or down changes which table is meant.
    TableView* shown() const { return view.tableViewAtLevel(view.currentLevel()); }
    QString text(int row) const {
        TableViewCell* cell = shown()->cellForRowAtIndexPath({0, row});
        return cell ? cell->textLabel()->text() : QString();
    }
    void tap(int row) {
        TableViewCell* cell = shown()->cellForRowAtIndexPath({0, row});
        QVERIFY(cell);
        // Clicks the cell itself, so the event takes the same way as a user's tap. The point (10,
        // 10) lies well inside a row 55 high.
        QTest::mouseClick(cell->contentView(), Qt::LeftButton, {}, QPoint(10, 10));
    }
    QPushButton* back() const { return view.findChild<QPushButton*>(QStringLiteral("pushTreeBackButton")); }
};
} // namespace

// The multi-level list: a tap moves down at once with the level's rows as they are, rows that come
// later arrive by reloadData, the back bar goes up, and the delegate hears each step in order.
class PushTreeViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void tapMovesDownAtOnceAndBackGoesUp() {
        TreeFixture f;
        QCOMPARE(f.view.currentLevel(), 0);
        QCOMPARE(f.shown()->numberOfRowsInSection(0), 2);
        QCOMPARE(f.shown()->rectForRowAtIndexPath({0, 1}).height(), 55.0);
        QVERIFY(!f.back()->isVisible());

        f.tap(0);
        // The tap is reported first, then the change of level, both while level 0 is still shown.
        QCOMPARE(f.tree.heard, QStringList({"tap 0/0 shown 0", "level 0 -> 1 shown 0"}));
        QCOMPARE(f.view.currentLevel(), 1);
        QVERIFY(f.shown()->isVisible());
        QVERIFY(!f.view.tableViewAtLevel(0)->isVisible());
        QCOMPARE(f.text(2), QStringLiteral("a3"));
        QVERIFY(f.back()->isVisible());

        // Rows that come later replace what the level showed.
        f.tree.rows[1] = {"b1"};
        // Changing the source alone is not enough; reloadData makes the view ask again, and the
        // level goes from three rows to one.
        f.view.reloadData();
        QCOMPARE(f.shown()->numberOfRowsInSection(0), 1);
        QCOMPARE(f.text(0), QStringLiteral("b1"));

        f.tree.heard.clear();
        QTest::mouseClick(f.back(), Qt::LeftButton);
        // Going up reports no tap, just the change, again before the switch.
        QCOMPARE(f.tree.heard, QStringList({"level 1 -> 0 shown 1"}));
        QCOMPARE(f.view.currentLevel(), 0);
        QVERIFY(!f.view.tableViewAtLevel(1)->isVisible());
        QVERIFY(!f.back()->isVisible());
    }

    void theLastLevelOnlyReportsTaps() {
        TreeFixture f;
        // Row "b" leads to level 1 and row "a1" to level 2, the last one.
        f.tap(1);
        f.tap(0);
        QCOMPARE(f.view.currentLevel(), 2);
        f.tree.heard.clear();
        f.tap(0);
        QCOMPARE(f.tree.heard, QStringList({"tap 2/0 shown 2"}));
        QCOMPARE(f.view.currentLevel(), 2);
    }

    void topLevelHasNoWayUp() {
        TreeFixture f;
        // At level 0 this does nothing, and the delegate is not told of any change.
        f.view.popLevel();
        QCOMPARE(f.view.currentLevel(), 0);
        QVERIFY(f.tree.heard.isEmpty());
    }
};

NW_TEST(PushTreeViewTest)
#include "PushTreeViewTest.moc"
