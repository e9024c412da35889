/*
 * Tests a table data source that works on a list owned by the page. ListPage builds the window,
 * table, list and helper together, and its swipeAway imitates a user's swipe and press on the
 * delete button. Each deletion is then checked in three places: the list itself, the table's row
 * count and the texts of the visible cells. A simulated lost network covers the case where the
 * deletion is refused with an alert.
 */
#include "components/LSCellsHelper.h"
#include "platform/Gestures.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Window.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QTest>

namespace {
// A list page: a table over the page's own list, its rows the table's "defaultCells".
struct ListPage {
    Window window;
    ViewController* page = new ViewController;
    TableView* table = new TableView(page->view());
    // The helper is given the address of this list and the delete callback captures the struct, so
    // a ListPage must stay where it was built while the helper is in use.
    QVariantList entries;
    QStringList told; // what the delete callback heard, with the list's size at that moment
    LSCellsHelper* helper = nullptr;

    ListPage(const QStringList& texts, bool withDeleteCallback) {
        for (const QString& text : texts)
            entries << text;
        table->registerCellFactory(QStringLiteral("defaultCells"), [] { return new TableViewCell; });
        // Left default-constructed when no callback is wanted; the helper must then still remove
        // the row.
        LSCellsHelper::DeleteBlock onDelete;
        if (withDeleteCallback)
            onDelete = [this](const QVariant& entry) {
                // The size is read while the callback runs. Deleting B from A, B, C records "B of
                // 3", which proves the entry was still in the list; "B of 2" would mean it had
                // already gone.
                told << QStringLiteral("%1 of %2").arg(entry.toString()).arg(entries.size());
            };
        helper = new LSCellsHelper(
            &entries,
            [](TableViewCell* cell, const QVariant& entry) { cell->textLabel()->setText(entry.toString()); },
            onDelete, page);
        table->setDataSource(helper);
        window.setRootViewController(page);
        window.show();
        table->setGeometry(page->view()->rect());
        // Loads the rows after the table has its data source, cell factory and final size, since
        // the tests read the visible cells straight away.
        table->reloadData();
    }

    // Reads only the cells on screen, so it equals the whole list only while all the rows fit in
    // the table.
    QStringList rows() const {
        QStringList texts;
        for (TableViewCell* cell : table->visibleCells())
            texts << cell->textLabel()->text();
        return texts;
    }

    // Swipes the row aside and presses its delete button.
    void swipeAway(int row) {
        const QRectF frame = table->rectForRowAtIndexPath(IndexPath::forRow(row, 0));
        // The row's frame is in content coordinates; subtracting the scroll offset gives a point
        // in the table. The drag starts 100 to the right of the centre and ends 50 to the left: in
        // a row 320 wide, from x 260 to x 110.
        const QPoint start = (frame.center() - table->contentOffset()).toPoint() + QPoint(100, 0);
        Gestures::drag(table, start, start - QPoint(150, 0));
        TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath::forRow(row, 0));
        // This check and the one on the button leave the method before a null pointer could be
        // used.
        QVERIFY(cell);
        auto* button = cell->findChild<QPushButton*>(QStringLiteral("TableViewCellDeleteButton"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
};
} // namespace

class LSCellsHelperTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void rowsAreTheListsEntries() {
        ListPage list({QStringLiteral("牛奶"), QStringLiteral("面包")}, true);
        QCOMPARE(list.table->numberOfRowsInSection(0), 2);
        QCOMPARE(list.rows(), (QStringList{"牛奶", "面包"}));
    }

    void swipingARowAway_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("callback");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("a middle row")
            << QStringList{"A", "B", "C"} << 1 << true << QStringList{"A", "C"} << QStringList{"B of 3"};
        QTest::newRow("the last row")
            << QStringList{"A"} << 0 << true << QStringList{} << QStringList{"A of 1"};
        QTest::newRow("no delete callback")
            << QStringList{"A", "B"} << 0 << false << QStringList{"B"} << QStringList{};
    }
    void swipingARowAway() {
        QFETCH(QStringList, entries);
        QFETCH(int, row);
        QFETCH(bool, callback);
        QFETCH(QStringList, left);
        QFETCH(QStringList, told);
        ListPage list(entries, callback);
        list.swipeAway(row);
        QCOMPARE(list.told, told); // heard before the entry left the list
        QVariantList expected;
        for (const QString& text : left)
            expected << text;
        // The page's own list must have changed, not just the table, because the helper edits it
        // through the pointer it was given.
        QCOMPARE(list.entries, expected);
        QCOMPARE(list.table->numberOfRowsInSection(0), left.size());
        QCOMPARE(list.rows(), left);
        QVERIFY(AlertController::visibleAlerts().isEmpty());
    }

    void offlineTheRowStays() {
        Reachability::setSimulatedNetwork(Reachability::NotReachable);
        ListPage list({QStringLiteral("A"), QStringLiteral("B")}, true);
        list.swipeAway(1);
        // Compared without waiting, so the alert must already be up when the press on the delete
        // button returns.
        QCOMPARE(AlertController::visibleAlerts().size(), 1);
        AlertController* alert = AlertController::visibleAlerts().constFirst();
        QCOMPARE(alert->title(), QStringLiteral("提示"));
        QCOMPARE(alert->message(), QStringLiteral("您的手机暂时无网络"));
        QCOMPARE(alert->buttonTitles(), QStringList{QStringLiteral("确定")});
        // The refusal comes before the delete callback, so a page is not told of a deletion that
        // does not take place.
        QVERIFY(list.told.isEmpty());
        QCOMPARE(list.entries, (QVariantList{"A", "B"}));
        QCOMPARE(list.rows(), (QStringList{"A", "B"}));
    }
};

NW_TEST(LSCellsHelperTest)
#include "LSCellsHelperTest.moc"
