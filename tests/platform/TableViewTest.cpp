/*
 * Runs a TableView against a small in-memory data source and checks which cells it makes, where it
 * puts them and what it tells its delegate. Rows plays both data source and delegate: a test fills
 * its sections, calls reloadData() or one of the row and section updates, and compares the visible
 * texts, frames and recorded events. Changes to the data come before the call that tells the table
 * about them, since the table compares its row counts with the source. Gestures and mouse clicks
 * go through the widgets, so scrolling, tapping and swiping are tested along the path a user
 * takes.
 */
#include "platform/ui/lists/TableView.h"
#include "Gestures.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>

namespace {
// A cell that counts how often it is handed out again. The counter belongs to Rows and is reached
// through a plain pointer, so it has to be alive whenever a cell is reused.
class CountingCell final : public TableViewCell {
public:
    CountingCell(int* reuses, const QString& identifier)
        : TableViewCell(Style::Default, identifier)
        , m_reuses(reuses) {}
    void prepareForReuse() override {
        ++*m_reuses;
        // The base class still has to do its own preparation; the override adds only the count.
        TableViewCell::prepareForReuse();
    }

private:
    int* m_reuses;
};

// A table of text rows in sections, with everything the tests look at: the cells it made, the
// reuses, what the delegate heard.
class Rows final : public TableViewDataSource, public TableViewDelegate {
public:
    QList<QStringList> sections;
    QStringList headerTitles;
    // An empty function, or a nullopt result, leaves the row at the table's own row height.
    std::function<std::optional<qreal>(const IndexPath&)> rowHeight;
    std::optional<qreal> headerHeight;
    std::optional<qreal> footerHeight;
    std::function<bool(const IndexPath&)> editable = [](const IndexPath&) { return false; };
    QString deleteTitle;
    int cellsMade = 0;
    int reuses = 0;
    QStringList events;

    // The factory is registered before the data source is set, so a cell can be made as soon as
    // the table asks for one. At this point sections is empty and the table is told of no
    // sections; the tests fill it afterwards.
    explicit Rows(TableView* table) {
        table->registerCellFactory(QStringLiteral("row"), [this] {
            ++cellsMade;
            return new CountingCell(&reuses, QStringLiteral("row"));
        });
        table->setDataSource(this);
        table->setDelegate(this);
    }

    static QStringList texts(const QString& prefix, int count) {
        QStringList rows;
        for (int i = 0; i < count; ++i)
            rows << prefix + QString::number(i);
        return rows;
    }

    int numberOfSections(TableView*) override { return int(sections.size()); }
    int numberOfRowsInSection(TableView*, int section) override { return int(sections[section].size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"), indexPath);
        // A dequeued cell may still carry the text of the row it showed before, so the text is set
        // on each request, not just for new cells.
        cell->textLabel()->setText(sections[indexPath.section][indexPath.row]);
        return cell;
    }
    // value() returns a null string for a section beyond the list, so tests that set no titles
    // need no entries here.
    QString titleForHeaderInSection(TableView*, int section) override { return headerTitles.value(section); }
    bool canEditRowAtIndexPath(TableView*, const IndexPath& indexPath) override {
        return editable(indexPath);
    }
    void commitEditingStyle(TableView* table, TableViewCell::EditingStyle style,
                            const IndexPath& indexPath) override {
        // The style is written as its number, so deleting the second row of the first section is
        // recorded as "commit 1 {0, 1}".
        events << QStringLiteral("commit %1 %2").arg(int(style)).arg(indexPath.toString());
        if (style != TableViewCell::EditingStyle::Delete) return;
        // The row leaves the data first and the table is told second. In the other order the table
        // would find a row count that does not fit the deletion.
        sections[indexPath.section].removeAt(indexPath.row);
        table->deleteRowsAtIndexPaths({indexPath}, TableView::RowAnimation::Left);
    }

    std::optional<qreal> heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) override {
        // The check comes first because calling an empty std::function throws.
        return rowHeight ? rowHeight(indexPath) : std::nullopt;
    }
    std::optional<qreal> heightForHeaderInSection(TableView*, int) override { return headerHeight; }
    std::optional<qreal> heightForFooterInSection(TableView*, int) override { return footerHeight; }
    void didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) override {
        events << QStringLiteral("select ") + indexPath.toString();
    }
    void didDeselectRowAtIndexPath(TableView*, const IndexPath& indexPath) override {
        events << QStringLiteral("deselect ") + indexPath.toString();
    }
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView*, const IndexPath&) override {
        return deleteTitle;
    }
};

// A data source that is an object of its own, to be destroyed before its table.
class ObjectRows final : public QObject, public TableViewDataSource {
public:
    int numberOfRowsInSection(TableView*, int) override { return 100; }
    TableViewCell* cellForRowAtIndexPath(TableView*, const IndexPath&) override { return new TableViewCell; }
};

// Texts are in the order of visibleCells(), which the tests expect to run from top to bottom
// across sections.
QStringList visibleTexts(const TableView& table) {
    QStringList texts;
    for (TableViewCell* cell : table.visibleCells())
        texts << cell->textLabel()->text();
    return texts;
}

// The middle of a row, in the table's own coordinates.
QPoint rowCenter(const TableView& table, const IndexPath& indexPath) {
    // The rectangle is in content coordinates, so the scroll offset is taken off to get a point
    // for mouse events. With rows of 44, row 2 has its centre at 110; scrolled by 100 it is
    // clicked at y 10. The row must be in view for the click to land on it.
    const QRectF row = table.rectForRowAtIndexPath(indexPath);
    return (row.center() - table.contentOffset()).toPoint();
}
} // namespace

class TableViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10);
    }

    void showsSectionsAndRows_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<qreal>("header");
        QTest::addColumn<qreal>("footer");
        // The heights are written as 28.0 and 0.0 because QTest wants the type of each value to
        // match its column, here qreal.
        QTest::newRow("plain") << int(TableView::Style::Plain) << 28.0 << 0.0;
        QTest::newRow("grouped") << int(TableView::Style::Grouped) << 38.0 << 18.0;
    }
    void showsSectionsAndRows() {
        QFETCH(int, style);
        QFETCH(qreal, header);
        QFETCH(qreal, footer);
        // The braces matter: with parentheses this line would declare a function that takes a
        // Style, not a table.
        TableView table{TableView::Style(style)};
        table.resize(375, 667);
        Rows rows(&table);
        rows.sections = {{"甲0", "甲1", "甲2"}, {"乙0", "乙1"}};
        rows.headerTitles = {"第一组", "第二组"};
        table.show();
        table.reloadData();

        QCOMPARE(table.numberOfSections(), 2);
        QCOMPARE(table.numberOfRowsInSection(1), 2);
        QCOMPARE(visibleTexts(table), (QStringList{"甲0", "甲1", "甲2", "乙0", "乙1"}));
        // The top of section 1 is the full height of section 0. Plain gives 28 + 132 + 0 = 160, so
        // row {1, 1} starts at 160 + 28 + 44 = 232. Grouped gives 38 + 132 + 18 = 188, and that
        // row starts at 270.
        const qreal section1 = header + 3 * 44 + footer;
        QCOMPARE(table.cellForRowAtIndexPath({0, 0})->geometry(), QRect(0, int(header), 375, 44));
        QCOMPARE(table.cellForRowAtIndexPath({1, 1})->geometry(),
                 QRect(0, int(section1 + header + 44), 375, 44));
        QCOMPARE(table.contentSize(), QSizeF(375, 2 * (header + footer) + 5 * 44));
        QWidget* title = table.headerViewForSection(1);
        QVERIFY(title && title->isVisible());
        QCOMPARE(title->geometry(), QRect(0, int(section1), 375, int(header)));
        QCOMPARE(title->findChild<QLabel*>(QStringLiteral("TableViewSectionHeaderTitle"))->text(),
                 QStringLiteral("第二组"));
        // 50 below the header's end is past the first row's 44, so the point is in row 1. The next
        // check uses y 1, which lies in the header and belongs to no row.
        QCOMPARE(table.indexPathForRowAtPoint(QPointF(10, header + 50)), (IndexPath{0, 1}));
        QVERIFY(!table.indexPathForRowAtPoint(QPointF(10, 1)).isValid());
    }

    void reusesAScreenfulOfCells() {
        TableView table;
        table.resize(375, 667);
        Rows rows(&table);
        rows.sections = {Rows::texts(QStringLiteral("行"), 1000)};
        table.show();
        table.reloadData();
        QCOMPARE(table.visibleCells().size(), 16); // 667 / 44 rounded up
        QCOMPARE(rows.cellsMade, 16);
        QCOMPARE(rows.reuses, 0);

        // Steps of 37 are shorter than a row, so at most one new row enters at a time and the cell
        // that left can serve it. The last offset is 29970, where the view reaches into row 696,
        // so about 680 rows are served by reused cells.
        for (int y = 0; y <= 30000; y += 37)
            table.setContentOffset(QPointF(0, y));
        // One cell more than the first screenful is allowed. When 6 or fewer pixels of the top row
        // are left, the 667 pixels of the view touch 17 rows instead of 16.
        QVERIFY2(rows.cellsMade <= 17, qPrintable(QString::number(rows.cellsMade)));
        QVERIFY(rows.reuses > 600);

        // 500 * 44 puts the top edge exactly on row 500, so no part of row 499 counts as visible
        // and the cell sits at the table's origin.
        table.setContentOffset(QPointF(0, 500 * 44));
        QCOMPARE(table.indexPathsForVisibleRows().first(), (IndexPath{0, 500}));
        QCOMPARE(table.indexPathsForVisibleRows().size(), 16);
        QVERIFY(!table.cellForRowAtIndexPath({0, 0}));
        TableViewCell* cell = table.cellForRowAtIndexPath({0, 500});
        QCOMPARE(cell->textLabel()->text(), QStringLiteral("行500"));
        QCOMPARE(cell->mapTo(&table, QPoint(0, 0)), QPoint(0, 0));
        // No cell sits in the content view without being one of the rows in view or a spare.
        int shown = 0;
        // Spare cells may remain children of the content view as long as they are hidden, so only
        // the children that are shown are counted.
        for (auto* child : table.contentView()->findChildren<TableViewCell*>(Qt::FindDirectChildrenOnly))
            shown += child->isVisibleTo(&table) ? 1 : 0;
        QCOMPARE(shown, 16);

        // A finger drag scrolls on from there, and the rows follow.
        Gestures::drag(&table, QPoint(100, 500), QPoint(100, 200));
        // The finger moves up by 300, which takes the offset from 22000 to 22300. 22300 / 44 is
        // 506.8, so row 506 is the first one partly in view.
        QCOMPARE(table.contentOffset().y(), 500 * 44 + 300.0);
        QCOMPARE(table.indexPathsForVisibleRows().first(), (IndexPath{0, 506}));
        QCOMPARE(visibleTexts(table).first(), QStringLiteral("行506"));
        QVERIFY(rows.cellsMade <= 17);

        const int made = rows.cellsMade;
        table.reloadData();
        // A reload of the same rows must take its cells from those already made.
        QCOMPARE(rows.cellsMade, made);
    }

    void tapSelectsARow_data() {
        QTest::addColumn<bool>("onLabel");
        QTest::newRow("tap on the row") << false;
        QTest::newRow("tap on the row's label") << true;
    }
    void tapSelectsARow() {
        QFETCH(bool, onLabel);
        TableView table;
        table.resize(375, 667);
        Rows rows(&table);
        rows.sections = {Rows::texts(QStringLiteral("r"), 30)};
        table.show();
        table.reloadData();
        // One variant clicks the table itself and the other the label inside the cell, so a click
        // on a child widget must select the row as well. The row has to be in view, as
        // cellForRowAtIndexPath() gives null for one that is not.
        const auto tap = [&](int row) {
            if (onLabel)
                QTest::mouseClick(table.cellForRowAtIndexPath({0, row})->textLabel(), Qt::LeftButton);
            else
                QTest::mouseClick(&table, Qt::LeftButton, {}, rowCenter(table, {0, row}));
        };
        tap(2);
        QCOMPARE(rows.events, QStringList{"select {0, 2}"});
        QCOMPARE(table.indexPathForSelectedRow(), (IndexPath{0, 2}));
        QVERIFY(table.cellForRowAtIndexPath({0, 2})->isSelected());
        tap(3);
        // The old row is deselected before the new one is selected, and the delegate hears it in
        // that order.
        QCOMPARE(rows.events, (QStringList{"select {0, 2}", "deselect {0, 2}", "select {0, 3}"}));
        QVERIFY(!table.cellForRowAtIndexPath({0, 2})->isSelected());

        // A drag is no tap; programmatic changes tell the delegate nothing.
        Gestures::drag(&table, rowCenter(table, {0, 6}), rowCenter(table, {0, 6}) - QPoint(0, 100));
        QCOMPARE(rows.events.size(), 3);
        QVERIFY(table.contentOffset().y() > 0);
        table.deselectRowAtIndexPath({0, 3}, true);
        QVERIFY(!table.indexPathForSelectedRow().isValid());
        table.selectRowAtIndexPath({0, 25}, false, TableView::ScrollPosition::Bottom);
        QCOMPARE(table.indexPathForSelectedRow(), (IndexPath{0, 25}));
        // Row 25 ends at 26 * 44 = 1144. With that edge at the bottom of the 667 high view the
        // offset is 477.
        QCOMPARE(table.contentOffset().y(), 26 * 44.0 - 667);
        QVERIFY(table.cellForRowAtIndexPath({0, 25})->isSelected());
        QCOMPARE(rows.events.size(), 3);
    }

    void heightsComeFromTheDelegate() {
        TableView table;
        table.resize(375, 667);
        Rows rows(&table);
        rows.sections = {Rows::texts(QStringLiteral("a"), 4), Rows::texts(QStringLiteral("b"), 2)};
        // Even rows 30 + 10 * row; odd rows take the table's row height.
        rows.rowHeight = [](const IndexPath& indexPath) -> std::optional<qreal> {
            if (indexPath.row % 2) return std::nullopt;
            return 30.0 + 10 * indexPath.row;
        };
        rows.headerHeight = 12;
        rows.footerHeight = 7;
        table.setRowHeight(50);
        auto* header = new QWidget;
        // The header view's own width is ignored and stretched to the table's 375, while its
        // height of 100 is kept and moves the first section down.
        header->resize(10, 100);
        table.setTableHeaderView(header);
        table.setTableFooterView(new QWidget); // takes no room
        table.show();
        table.reloadData();

        // Section 0 from 100: header 12, rows 30, 50, 50, 50, footer 7.
        QCOMPARE(table.rectForRowAtIndexPath({0, 0}), QRectF(0, 112, 375, 30));
        // 100 for the table header, 12 for the section header, 30 for row 0 and 50 for row 1 make
        // 192.
        QCOMPARE(table.rectForRowAtIndexPath({0, 2}), QRectF(0, 192, 375, 50));
        QCOMPARE(table.cellForRowAtIndexPath({0, 3})->geometry(), QRect(0, 242, 375, 50));
        QCOMPARE(table.rectForHeaderInSection(1), QRectF(0, 299, 375, 12));
        QCOMPARE(table.rectForRowAtIndexPath({1, 1}), QRectF(0, 341, 375, 50));
        // Section 0 takes 12 + 180 + 7 = 199 and ends at 299. Section 1 takes 12 + 30 + 50 + 7 =
        // 99, which gives 398, with nothing added for the empty footer view.
        QCOMPARE(table.contentSize().height(), 398.0);
        QCOMPARE(header->geometry(), QRect(0, 0, 375, 100));

        // Growing the table header moves the rows down.
        header->resize(375, 150);
        // QTRY_COMPARE runs the event loop until the value fits, so the new layout may follow the
        // resize a little later.
        QTRY_COMPARE(table.rectForRowAtIndexPath({0, 0}).top(), 162.0);
        QTRY_COMPARE(table.cellForRowAtIndexPath({0, 0})->geometry().top(), 162);
    }

    void plainHeadersStayPinnedWhileTheirSectionScrolls() {
        TableView table;
        table.resize(375, 400);
        Rows rows(&table);
        rows.sections = {Rows::texts(QStringLiteral("a"), 20), Rows::texts(QStringLiteral("b"), 20)};
        rows.headerTitles = {"A", "B"};
        table.show();
        table.reloadData();
        table.setContentOffset(QPointF(0, 300));
        // Header frames are in content coordinates, so a pinned header has the scroll offset as
        // its top.
        QCOMPARE(table.headerViewForSection(0)->geometry().top(), 300);
        // Near the end of section 0 (28 + 880) its header is pushed up by the section's end.
        table.setContentOffset(QPointF(0, 900));
        // Pinned at 900 the header would reach 928, past the section's end at 908, so it is held
        // at 880 and slides out above the next one.
        QCOMPARE(table.headerViewForSection(0)->geometry().top(), 908 - 28);
        QCOMPARE(table.headerViewForSection(1)->geometry().top(), 908);
        // Rows under a pinned header are not tapped through it.
        table.setContentOffset(QPointF(0, 1000));
        // Section 1's header is pinned over content 1000 to 1028, and the click falls on 1010. Row
        // {1, 1} lies beneath that point and must not be selected.
        QTest::mouseClick(&table, Qt::LeftButton, {}, QPoint(100, 10));
        QVERIFY(rows.events.isEmpty());
    }

    void rowsComeAndGo() {
        TableView table;
        table.resize(375, 667);
        Rows rows(&table);
        rows.sections = {{"A", "B", "C", "D", "E"}};
        table.show();
        table.reloadData();
        // The pointer is kept to prove later that C's cell moves with its row instead of being
        // replaced.
        TableViewCell* cellOfC = table.cellForRowAtIndexPath({0, 2});
        table.selectRowAtIndexPath({0, 3}, false);
        const int made = rows.cellsMade;

        rows.sections[0].removeAt(1);
        table.deleteRowsAtIndexPaths({{0, 1}});
        QCOMPARE(visibleTexts(table), (QStringList{"A", "C", "D", "E"}));
        QCOMPARE(table.cellForRowAtIndexPath({0, 1}), cellOfC); // moved up, not asked again
        QCOMPARE(cellOfC->geometry().top(), 44);
        // D was selected at index 3. With B gone above it, the selection follows the row to index
        // 2.
        QCOMPARE(table.indexPathForSelectedRow(), (IndexPath{0, 2}));

        rows.sections[0].insert(0, QStringLiteral("X"));
        rows.sections[0].insert(2, QStringLiteral("Y"));
        // The paths are positions in the finished list, not in the old one: X at 0 and Y at 2 turn
        // A, C, D, E into X, A, Y, C, D, E.
        table.insertRowsAtIndexPaths({{0, 0}, {0, 2}});
        QCOMPARE(visibleTexts(table), (QStringList{"X", "A", "Y", "C", "D", "E"}));
        QCOMPARE(table.cellForRowAtIndexPath({0, 3}), cellOfC);
        QCOMPARE(table.indexPathForSelectedRow(), (IndexPath{0, 4}));
        QVERIFY(table.cellForRowAtIndexPath({0, 4})->isSelected());
        QCOMPARE(rows.cellsMade, made + 1); // the row that was deleted gave its cell to one new row

        rows.sections[0][3] = QStringLiteral("C'");
        table.reloadRowsAtIndexPaths({{0, 3}});
        QCOMPARE(visibleTexts(table).at(3), QStringLiteral("C'"));

        // Counts that do not add up: reported, and the table shows the data as it is.
        rows.sections[0] = QStringList{"P", "Q"};
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("row counts do not match"));
        // The table knows six rows and one deletion should leave five, but the source now reports
        // two. After the warning the two rows are loaded, 88 high in all.
        table.deleteRowsAtIndexPaths({{0, 0}});
        QCOMPARE(visibleTexts(table), (QStringList{"P", "Q"}));
        QCOMPARE(table.contentSize().height(), 88.0);
    }

    // A reloaded section is asked again, its row count and header too; the other sections keep
    // their cells. A changed count elsewhere is reported and everything is loaded again.
    void sectionsAreReloaded() {
        TableView table;
        table.resize(375, 667);
        Rows rows(&table);
        rows.sections = {{"A", "B"}, {"C"}, {"D"}};
        rows.headerTitles = {"one", "two", "three"};
        table.show();
        table.reloadData();
        TableViewCell* cellOfC = table.cellForRowAtIndexPath({1, 0});
        QWidget* headerOfFirst = table.headerViewForSection(0);
        QVERIFY(headerOfFirst);

        rows.sections[0] = QStringList{"A'", "B'", "E"};
        rows.headerTitles[0] = QStringLiteral("uno");
        // The row count may change from two to three here because section 0 is the one named for
        // reloading.
        table.reloadSections({0}, TableView::RowAnimation::Fade);
        QCOMPARE(visibleTexts(table), (QStringList{"A'", "B'", "E", "C", "D"}));
        QCOMPARE(table.cellForRowAtIndexPath({1, 0}), cellOfC);
        // Section 0 now takes 28 + 3 * 44 = 160 and the next header 28, so C has moved down to 188
        // while keeping its cell.
        QCOMPARE(table.rectForRowAtIndexPath({1, 0}).top(), table.rectForHeaderInSection(1).bottom());
        QCOMPARE(table.headerViewForSection(0)->findChild<QLabel*>()->text(), QStringLiteral("uno"));

        rows.sections[0].clear();
        table.reloadSections({0});
        QCOMPARE(visibleTexts(table), (QStringList{"C", "D"}));

        // Section 2 gains a row, but the call below names section 1. The table notices the
        // difference, warns, and loads all of it, so F appears anyway.
        rows.sections[2] << QStringLiteral("F");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("sections changed beyond those reloaded"));
        table.reloadSections({1});
        QCOMPARE(visibleTexts(table), (QStringList{"C", "D", "F"}));
    }

    void swipeRevealsTheDeleteButton_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        // A null title from the delegate makes the table use its own default text.
        QTest::newRow("default title") << QString() << QStringLiteral("删除");
        QTest::newRow("delegate's title") << QStringLiteral("解除绑定") << QStringLiteral("解除绑定");
    }
    void swipeRevealsTheDeleteButton() {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        TableView table;
        table.resize(375, 667);
        Rows rows(&table);
        rows.sections = {{"A", "B", "C"}};
        rows.editable = [](const IndexPath&) { return true; };
        rows.deleteTitle = title;
        table.show();
        table.reloadData();

        // Starting 100 right of the centre leaves room for a drag of 150 to the left that stays
        // within the row.
        const QPoint start = rowCenter(table, {0, 1}) + QPoint(100, 0);
        Gestures::drag(&table, start, start - QPoint(150, 0));
        QCOMPARE(table.indexPathForDeleteConfirmation(), (IndexPath{0, 1}));
        TableViewCell* cell = table.cellForRowAtIndexPath({0, 1});
        QPushButton* button = cell->findChild<QPushButton*>(QStringLiteral("TableViewCellDeleteButton"));
        QVERIFY(button);
        // The button slides in, so the check is repeated until it settles. QRect::right() is x +
        // width - 1, so 374 means flush with the edge of a 375 wide table.
        QTRY_VERIFY(button->isVisible() && button->geometry().right() == 374 && button->width() >= 74);
        QCOMPARE(button->text(), shown);
        QVERIFY(cell->contentView()->geometry().left() < 0); // the row slid aside
        QVERIFY(rows.events.isEmpty());                      // a swipe selects nothing
        QCOMPARE(table.contentOffset().y(), 0.0);            // nor scrolls

        // The click goes to the delegate's commitEditingStyle(), which removes B from the data and
        // then deletes the row. The table does not drop the row by itself.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(rows.events, QStringList{"commit 1 {0, 1}"});
        QCOMPARE(visibleTexts(table), (QStringList{"A", "C"}));
        QVERIFY(!table.indexPathForDeleteConfirmation().isValid());
        // The cell that showed the button may be a spare or serve another row by now, so no
        // visible cell may still have one.
        for (TableViewCell* visible : table.visibleCells())
            QVERIFY(!visible->deleteConfirmationButton());
    }

    void swipeNeedsAnEditableRowAndFarEnough() {
        TableView table;
        table.resize(375, 667);
        Rows rows(&table);
        rows.sections = {{"A", "B", "C"}};
        rows.editable = [](const IndexPath& indexPath) { return indexPath.row != 0; };
        table.show();
        table.reloadData();

        const QPoint a = rowCenter(table, {0, 0}) + QPoint(100, 0);
        Gestures::drag(&table, a, a - QPoint(150, 0)); // row A may not be edited
        QVERIFY(!table.indexPathForDeleteConfirmation().isValid());
        QVERIFY(!table.cellForRowAtIndexPath({0, 0})->deleteConfirmationButton());

        const QPoint b = rowCenter(table, {0, 1}) + QPoint(100, 0);
        // The button is at least 74 wide, so half of it is 37 or more and a drag of 25 falls
        // short. The row closes again, and the button may take a moment to go.
        Gestures::drag(&table, b, b - QPoint(25, 0)); // less than half the button
        QVERIFY(!table.indexPathForDeleteConfirmation().isValid());
        QTRY_VERIFY(!table.cellForRowAtIndexPath({0, 1})->deleteConfirmationButton());

        // Open, then a tap elsewhere only closes it.
        Gestures::drag(&table, b, b - QPoint(150, 0));
        QCOMPARE(table.indexPathForDeleteConfirmation(), (IndexPath{0, 1}));
        // The tap on row C is used up by closing the open row, so no selection is recorded.
        QTest::mouseClick(&table, Qt::LeftButton, {}, rowCenter(table, {0, 2}));
        QVERIFY(!table.indexPathForDeleteConfirmation().isValid());
        QVERIFY(rows.events.isEmpty());
        QTRY_VERIFY(!table.cellForRowAtIndexPath({0, 1})->deleteConfirmationButton());
    }

    void editingModeOffersTheDeleteButton() {
        TableView table;
        table.resize(375, 667);
        Rows rows(&table);
        rows.sections = {{"A", "B", "C"}};
        rows.editable = [](const IndexPath& indexPath) { return indexPath.row != 1; };
        table.show();
        table.reloadData();
        table.setEditing(true);
        // Looks the control up afresh on each call, since a row's cell can change after a
        // deletion. The result is null when the cell has no such control.
        const auto control = [&](int row) {
            return table.cellForRowAtIndexPath({0, row})->findChild<QPushButton*>(
                QStringLiteral("TableViewCellEditingControl"));
        };
        QVERIFY(control(0) && control(0)->isVisible());
        QVERIFY(!control(1) || !control(1)->isVisible());
        QVERIFY(table.cellForRowAtIndexPath({0, 0})->contentView()->geometry().left() > 0);

        QTest::mouseClick(&table, Qt::LeftButton, {}, rowCenter(table, {0, 2}));
        QVERIFY(rows.events.isEmpty()); // no selection while editing

        // The editing control deletes nothing itself. It only opens the confirmation, and the row
        // goes when the delete button is clicked.
        QTest::mouseClick(control(2), Qt::LeftButton);
        QCOMPARE(table.indexPathForDeleteConfirmation(), (IndexPath{0, 2}));
        QTRY_VERIFY(table.cellForRowAtIndexPath({0, 2})->deleteConfirmationButton());
        QPushButton* button = table.cellForRowAtIndexPath({0, 2})->deleteConfirmationButton();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(rows.events, QStringList{"commit 1 {0, 2}"});
        QCOMPARE(visibleTexts(table), (QStringList{"A", "B"}));

        table.setEditing(false);
        QVERIFY(!control(0)->isVisible());
        QCOMPARE(table.cellForRowAtIndexPath({0, 0})->contentView()->geometry().left(), 0);
    }

    void aDestroyedDataSourceLeavesNoRows() {
        TableView table;
        table.resize(375, 667);
        auto* rows = new ObjectRows;
        table.setDataSource(rows);
        table.show();
        // No reloadData() is called here: setting the source and showing the table is enough to
        // load the 16 rows that fit.
        QCOMPARE(table.visibleCells().size(), 16);
        delete rows;
        QVERIFY(!table.dataSource());
        table.setContentOffset(QPointF(0, 100)); // no questions to the source that is gone
        QVERIFY(table.visibleCells().isEmpty());
        QCOMPARE(table.numberOfSections(), 0);
        QCOMPARE(table.contentSize().height(), 0.0);
    }

    void scrollsToRows_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("row");
        QTest::addColumn<qreal>("offset");
        QTest::newRow("top") << int(TableView::ScrollPosition::Top) << 20 << 20 * 44.0;
        // Row 20 has its centre at 880 + 22 = 902, and half of the 400 high view is taken off,
        // which gives 702.
        QTest::newRow("middle") << int(TableView::ScrollPosition::Middle) << 20 << 20 * 44.0 + 22 - 200;
        QTest::newRow("bottom") << int(TableView::ScrollPosition::Bottom) << 20 << 21 * 44.0 - 400;
        // Row 3 spans 132 to 176, inside the first 400, so nothing scrolls.
        QTest::newRow("none, already in view") << int(TableView::ScrollPosition::None) << 3 << 0.0;
        // Row 49 starts at 2156, but the content is 2200 high and the offset can go no further
        // than 2200 - 400 = 1800.
        QTest::newRow("top, clamped at the end")
            << int(TableView::ScrollPosition::Top) << 49 << 50 * 44.0 - 400;
    }
    void scrollsToRows() {
        QFETCH(int, position);
        QFETCH(int, row);
        QFETCH(qreal, offset);
        TableView table;
        table.resize(375, 400);
        Rows rows(&table);
        rows.sections = {Rows::texts(QStringLiteral("r"), 50)};
        table.show();
        table.scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition(position), false);
        QCOMPARE(table.contentOffset().y(), offset);
        // The target row must have its cell as soon as the unanimated scroll returns, with no
        // event loop run in between.
        QVERIFY(table.cellForRowAtIndexPath({0, row}));
    }
};

NW_TEST(TableViewTest)
#include "TableViewTest.moc"
