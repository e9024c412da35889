/*
 * Checks the waterfall layout by running it inside a real collection view and comparing exact
 * frames, content sizes and scroll offsets. Each test builds a Grid, which wires a fixed-count
 * data source and the layout into a 375-wide view and loads it, so the layout can be queried
 * straight away. The expected numbers all follow from one arrangement: item n goes to column n %
 * 2, and each column stacks downwards on its own.
 */
#include "ui/waterFlowLayout.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewDelegateFlowLayout.h"
#include "support/TestSupport.h"

#include <QTest>
#include <memory>
#include <optional>

namespace {
struct Items : CollectionViewDataSource {
    int sections = 1;
    int count = 0;
    int numberOfSections(CollectionView*) override { return sections; }
    int numberOfItemsInSection(CollectionView*, int) override { return count; }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override {
        // The identifier must match the one Grid registers its cell factory under.
        return view->dequeueReusableCellWithReuseIdentifier(QStringLiteral("goods"), indexPath);
    }
};

struct Grid {
    Items items;
    waterFlowLayout* layout = new waterFlowLayout;
    // Built from layout, so it has to be declared after it. Being last, it is also destroyed
    // first, while items, its data source, still exists.
    CollectionView view{layout};
    Grid(int count, int height, int sections = 1) {
        items.count = count;
        items.sections = sections;
        view.registerCellFactory(QStringLiteral("goods"), [] { return new CollectionViewCell; });
        view.resize(375, height);
        view.setDataSource(&items);
        view.show();
        // Runs last, once the factory, size and data source that loading depends on are in place.
        view.reloadData();
    }
};
// A flow-layout delegate that would ask for other sizes, and counts whether it was asked.
class Sizes final : public QObject, public CollectionViewDelegateFlowLayout {
public:
    int asked = 0;
    std::optional<QSizeF> sizeForItemAtIndexPath(CollectionView*, CollectionViewLayout*,
                                                 const IndexPath&) override {
        ++asked;
        return QSizeF(10, 10);
    }
};
} // namespace

class waterFlowLayoutTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row.
    void init() { TestSupport::freshState(); }

    void fiveItemsInTwoStaggeredColumns() {
        Grid grid(5, 400);
        QCOMPARE(grid.layout->cellCount(), 5);
        // Only the first item is 50 high, with a gap of 10 below it, so the left column runs 0-50,
        // 60-272, 272-484. The right column has no gaps: 0-212, 212-424.
        const QList<QRectF> expected{
            {0, 0, 148, 50}, {150, 0, 148, 212}, {0, 60, 148, 212}, {150, 212, 148, 212}, {0, 272, 148, 212}};
        for (int item = 0; item < 5; ++item)
            QCOMPARE(grid.view.layoutAttributesForItemAtIndexPath(IndexPath::forItem(item, 0)).frame,
                     expected.at(item));
        // Every item, whatever part of the content is asked for.
        QCOMPARE(grid.layout->layoutAttributesForElementsInRect(QRectF(0, 0, 1, 1)).size(), 5);
    }

    // The owner's flow-layout delegate is kept for it, not owned and never asked.
    void flowLayoutDelegateIsKeptNotAsked() {
        auto sizes = std::make_unique<Sizes>();
        Grid grid(5, 400);
        QVERIFY(!grid.layout->flowlayDelegate());
        grid.layout->setFlowlayDelegate(sizes.get());
        QCOMPARE(grid.layout->flowlayDelegate(), sizes.get());
        // Reloads with the delegate set, giving the layout an occasion to ask it for sizes.
        grid.view.reloadData();
        QCOMPARE(grid.view.layoutAttributesForItemAtIndexPath(IndexPath::forItem(1, 0)).frame,
                 QRectF(150, 0, 148, 212));
        QCOMPARE(sizes->asked, 0);
        // Destroys the delegate while the grid is still alive; the layout's getter must then
        // return null instead of a dangling pointer.
        sizes.reset();
        QVERIFY(!grid.layout->flowlayDelegate());
    }

    // The content reaches the lowest cell, so it can be scrolled into view.
    void contentSize_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("sections");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("5 items, lower than the view's frame") << 5 << 400 << 1 << QSizeF(375, 484);
        // The sixth item starts at 424 on the right and ends at 424 + 212 = 636, below the left
        // column's 484.
        QTest::newRow("6 items: the right column is lowest") << 6 << 400 << 1 << QSizeF(375, 636);
        // The cells end at 484, so the frame height of 667 sets the lower limit.
        QTest::newRow("5 items within the frame") << 5 << 667 << 1 << QSizeF(375, 667);
        QTest::newRow("empty section") << 0 << 400 << 1 << QSizeF(375, 400);
        QTest::newRow("no section") << 0 << 400 << 0 << QSizeF(375, 400);
    }
    void contentSize() {
        QFETCH(int, count);
        QFETCH(int, height);
        QFETCH(int, sections);
        QFETCH(QSizeF, size);
        Grid grid(count, height, sections);
        QCOMPARE(grid.layout->collectionViewContentSize(), size);
        QCOMPARE(grid.view.contentSize(), size);
        if (count == 0) {
            QVERIFY(grid.layout->layoutAttributesForElementsInRect(QRectF(0, 0, 375, 400)).isEmpty());
            QVERIFY(grid.view.visibleCells().isEmpty());
        }
    }

    void theLowestCellCanBeScrolledTo() {
        Grid grid(5, 400);
        grid.view.scrollToItemAtIndexPath(IndexPath::forItem(4, 0), CollectionView::ScrollPosition::Bottom,
                                          false);
        // Content height 484 minus view height 400.
        QCOMPARE(grid.view.contentOffset().y(), 84.0);
        QVERIFY(grid.view.cellForItemAtIndexPath(IndexPath::forItem(4, 0)));
    }
};

NW_TEST(waterFlowLayoutTest)
#include "waterFlowLayoutTest.moc"
