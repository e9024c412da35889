/*
 * Checks the "nothing here" view that tables and collections show while they have no rows or
 * items. The data sources hold a plain count that a test changes before reloading the list; the
 * helper call that follows adds a view or clears them away. Results are read from the LSSorryView
 * children of the list. Table and collection have separate helpers, and the tests pin where these
 * differ, such as the width of the view.
 */
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/views/Screen.h"
#include "support/TestSupport.h"
#include "ui/IsEmpty.h"
#include "ui/LSSorryView.h"
#include "ui/ShowEmpty.h"

#include <QLabel>
#include <QTest>

namespace {
struct TableRows : TableViewDataSource {
    int count = 0;
    int numberOfRowsInSection(TableView*, int) override { return count; }
    // Cells come from the factory registered under "cell"; a test whose count stays 0 is never
    // asked for one and registers none.
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath&) override {
        return table->dequeueReusableCellWithIdentifier(QStringLiteral("cell"));
    }
};

struct CollectionItems : CollectionViewDataSource {
    int count = 0;
    int numberOfItemsInSection(CollectionView*, int) override { return count; }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override {
        return view->dequeueReusableCellWithReuseIdentifier(QStringLiteral("cell"), indexPath);
    }
};

// Hidden views are found too, so an empty result means that the views have left the list, not
// merely that they are out of sight.
QList<LSSorryView*> emptyViews(QWidget* list) {
    return list->findChildren<LSSorryView*>(Qt::FindDirectChildrenOnly);
}
} // namespace

class EmptyStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void tableCarriesOneViewPerEmptyCallUntilRowsShow() {
        // Declared before the table, which is given its address, so that it is destroyed after it.
        TableRows rows;
        TableView table;
        table.resize(375, 600);
        table.registerCellFactory(QStringLiteral("cell"), [] {
            return new TableViewCell(TableViewCell::Style::Default, QStringLiteral("cell"));
        });
        table.setDataSource(&rows);
        table.show();
        // The views pile up: a further call on an empty list does not reuse or replace the one
        // already there, so three rounds give three.
        for (int i = 0; i < 3; ++i) {
            table.reloadData();
            IsEmpty::isEmpty(&table, QStringLiteral("暂无记录"));
        }
        QCOMPARE(emptyViews(&table).size(), 3);
        LSSorryView* view = emptyViews(&table).first();
        QCOMPARE(view->labelContent()->text(), QStringLiteral("暂无记录"));
        QCOMPARE(view->width(), Screen::width());
        QVERIFY(view->isVisible());

        rows.count = 2;
        table.reloadData();
        // With two rows present, this single call has to remove all three views and add none.
        IsEmpty::isEmpty(&table, QStringLiteral("暂无记录"));
        QVERIFY(emptyViews(&table).isEmpty());
    }

    void originYPlacesTheView_data() {
        QTest::addColumn<int>("screenWidth");
        QTest::newRow("375") << 375;
        QTest::newRow("414") << 414;
    }
    void originYPlacesTheView() {
        QFETCH(int, screenWidth);
        // Set before the lists are made, because the table's empty view takes its width from the
        // screen.
        Screen::setProfile(QSize(screenWidth, 736));
        TableRows rows;
        TableView table;
        table.resize(screenWidth, 600);
        table.setDataSource(&rows);
        table.show();
        IsEmpty::isEmpty(&table, QStringLiteral("空"), 64);
        QCOMPARE(emptyViews(&table).size(), 1);
        const QRect tableFrame = emptyViews(&table).first()->geometry();
        // The last argument, 64, becomes the view's y, while x stays 0.
        QCOMPARE(tableFrame.topLeft(), QPoint(0, 64));
        QCOMPARE(tableFrame.width(), screenWidth);

        CollectionItems items;
        auto* layout = new CollectionViewFlowLayout;
        layout->setItemSize(QSizeF(100, 100));
        CollectionView collection(layout);
        collection.resize(screenWidth, 600);
        collection.setDataSource(&items);
        collection.show();
        ShowEmpty::isEmpty(&collection, QStringLiteral("空"), 30);
        QCOMPARE(emptyViews(&collection).size(), 1);
        const QRect collectionFrame = emptyViews(&collection).first()->geometry();
        QCOMPARE(collectionFrame.topLeft(), QPoint(0, 30));
        QCOMPARE(collectionFrame.width(), 320); // whatever the screen
        // Only the widths differ; with the same text both helpers make a view of the same height.
        QCOMPARE(collectionFrame.height(), tableFrame.height());
    }

    void collectionEmptyStates() {
        CollectionItems items;
        auto* layout = new CollectionViewFlowLayout;
        layout->setItemSize(QSizeF(100, 100));
        CollectionView collection(layout);
        collection.registerCellFactory(QStringLiteral("cell"), [] { return new CollectionViewCell; });
        collection.resize(375, 600);
        collection.setDataSource(&items);
        collection.show();
        collection.reloadData();
        ShowEmpty::isEmpty(&collection, QStringLiteral("空"));
        // Adds a second view beside the one from isEmpty(), and removeEmptyView() below must take
        // away both.
        ShowEmpty::showEmpty(&collection, QStringLiteral("空"));
        QCOMPARE(emptyViews(&collection).size(), 2);
        ShowEmpty::removeEmptyView(&collection);
        QVERIFY(emptyViews(&collection).isEmpty());

        ShowEmpty::isEmpty(&collection, QStringLiteral("空"));
        items.count = 3;
        collection.reloadData();
        // One view is left over from the empty list, and this call must clear it now that three
        // items show.
        ShowEmpty::isEmpty(&collection, QStringLiteral("空"));
        QVERIFY(emptyViews(&collection).isEmpty());
        ShowEmpty::showEmpty(&collection, QStringLiteral("空")); // whatever the list shows
        QCOMPARE(emptyViews(&collection).size(), 1);
    }
};

// As Q_OBJECT is used in this .cpp file, the .moc include has to follow the class.
NW_TEST(EmptyStateTest)
#include "EmptyStateTest.moc"
