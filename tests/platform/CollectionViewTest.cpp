/*
 * Lays out, scrolls and taps a collection view and compares the frames, visible items and
 * selection with numbers worked out by hand. One helper object is both data source and delegate:
 * the view asks it for counts, sizes, cells and headers, and it counts the cells made and reused
 * and logs the selection calls. A test builds the layout, view and helper, sets the counts, shows
 * the view and then reloads, since the frames follow from the counts at that time. Flow layouts in
 * both directions and a layout with fixed frames are covered.
 */
#include "platform/ui/lists/CollectionView.h"
#include "Gestures.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/CollectionViewDelegateFlowLayout.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTest>

namespace {
// The counter belongs to Items and is written through a pointer, so it must be alive whenever a
// cell is reused. Cells made by the factory share it, which gives one total for the view.
class ReuseCountingCell final : public CollectionViewCell {
public:
    explicit ReuseCountingCell(int* reuses)
        : m_reuses(reuses)
        , label(new QLabel(contentView())) {}
    void prepareForReuse() override {
        ++*m_reuses;
        CollectionViewCell::prepareForReuse();
    }

private:
    int* m_reuses;

public:
    QLabel* label;
};

class HeaderView final : public CollectionReusableView {
public:
    HeaderView()
        : label(new QLabel(this)) {}
    QLabel* label;
};

// Items with names in sections; headers show the section's title.
class Items final : public CollectionViewDataSource, public CollectionViewDelegateFlowLayout {
public:
    QList<int> counts;
    int cellsMade = 0;
    int reuses = 0;
    QStringList events;
    std::function<std::optional<QSizeF>(const IndexPath&)> itemSize;

    // The factories capture this object, so it has to stay in place while the view can still make
    // cells. cellsMade counts real creations, not showings, because a reused cell does not pass
    // through the factory.
    explicit Items(CollectionView* view) {
        view->registerCellFactory(QStringLiteral("item"), [this] {
            ++cellsMade;
            return new ReuseCountingCell(&reuses);
        });
        view->registerSupplementaryViewFactory(CollectionView::elementKindSectionHeader(),
                                               QStringLiteral("header"), [] { return new HeaderView; });
        view->setDataSource(this);
        view->setDelegate(this);
    }

    int numberOfSections(CollectionView*) override { return int(counts.size()); }
    int numberOfItemsInSection(CollectionView*, int section) override { return counts[section]; }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* view, const IndexPath& indexPath) override {
        // The cast holds because the factory registered under this name makes this type alone. The
        // text is set on each call, as a reused cell still carries that of its former item.
        auto* cell = static_cast<ReuseCountingCell*>(
            view->dequeueReusableCellWithReuseIdentifier(QStringLiteral("item"), indexPath));
        cell->label->setText(QStringLiteral("%1-%2").arg(indexPath.section).arg(indexPath.item()));
        return cell;
    }
    CollectionReusableView* viewForSupplementaryElementOfKind(CollectionView* view, const QString& kind,
                                                              const IndexPath& indexPath) override {
        auto* header = static_cast<HeaderView*>(
            view->dequeueReusableSupplementaryViewOfKind(kind, QStringLiteral("header"), indexPath));
        header->label->setText(QStringLiteral("第%1组").arg(indexPath.section));
        return header;
    }
    std::optional<QSizeF> sizeForItemAtIndexPath(CollectionView*, CollectionViewLayout*,
                                                 const IndexPath& indexPath) override {
        return itemSize ? itemSize(indexPath) : std::nullopt;
    }
    void didSelectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) override {
        events << QStringLiteral("select ") + indexPath.toString();
    }
    void didDeselectItemAtIndexPath(CollectionView*, const IndexPath& indexPath) override {
        events << QStringLiteral("deselect ") + indexPath.toString();
    }
};

// The product grid of the mall pages: two columns of (width - 14) / 2 x 193, 5 points between
// lines, 3 between items, insets 0, 5, 50, 5.
CollectionViewFlowLayout* twoColumns(qreal width) {
    auto* layout = new CollectionViewFlowLayout;
    layout->setItemSize(QSizeF((width - 14) / 2, 193));
    layout->setMinimumLineSpacing(5);
    layout->setMinimumInteritemSpacing(3);
    // QMarginsF takes left, top, right, bottom, so the 50 is below the items.
    layout->setSectionInset(QMarginsF(5, 0, 5, 50));
    return layout;
}

// A layout of fixed frames, as a page's own subclass would give: item 0 short at the left, the
// right column starting higher.
class StaggeredLayout final : public CollectionViewLayout {
public:
    // Filled by prepareLayout and read when the elements are listed; before a layout pass it is 0
    // and that list is empty.
    int count = 0;
    void prepareLayout() override { count = collectionView()->numberOfItemsInSection(0); }
    QSizeF collectionViewContentSize() const override { return collectionView()->size(); }
    QList<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const QRectF&) const override {
        QList<CollectionViewLayoutAttributes> all;
        for (int i = 0; i < count; ++i)
            all << layoutAttributesForItemAtIndexPath(IndexPath{0, i});
        return all;
    }
    CollectionViewLayoutAttributes
    layoutAttributesForItemAtIndexPath(const IndexPath& indexPath) const override {
        // r / 2 is whole-number division and gives the row. Odd items stand at x 150: item 1 at y
        // 0, item 3 at 212. Item 0 is just 50 high, so later left items move up by 152: item 2
        // begins at 212 - 152 = 60 and item 4 at 424 - 152 = 272, where item 2 ends.
        const int r = indexPath.item();
        const QRectF frame = r % 2    ? QRectF(150, (r / 2) * 212, 148, 212)
                             : r == 0 ? QRectF(0, 0, 148, 50)
                                      : QRectF(0, (r / 2) * 212 - 152, 148, 212);
        return CollectionViewLayoutAttributes::forCell(indexPath, frame);
    }
};

// Widgets sit on whole pixels while frames may have halves, such as a width of 180.5, so an edge
// may be off by half a point. QRect::right() and bottom() give the last pixel inside, hence the +
// 1 to compare with the edges of a QRectF.
bool near(const QRect& geometry, const QRectF& frame) {
    return std::abs(geometry.left() - frame.left()) <= 0.5 && std::abs(geometry.top() - frame.top()) <= 0.5 &&
           std::abs(geometry.right() + 1 - frame.right()) <= 0.5 &&
           std::abs(geometry.bottom() + 1 - frame.bottom()) <= 0.5;
}
} // namespace

class CollectionViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10);
    }

    void twoColumnFlowLayout_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("375") << 375;
        QTest::newRow("320") << 320;
    }
    void twoColumnFlowLayout() {
        QFETCH(int, width);
        CollectionView view(twoColumns(width));
        view.resize(width, 667);
        Items items(&view);
        items.counts = {7};
        view.show();
        view.reloadData();

        // A full line shares its free point between the two items; the last line keeps that gap.
        const qreal itemWidth = (width - 14) / 2.0;
        // At width 375 an item is 361 / 2.0 = 180.5 wide and the gap 365 - 361 = 4: the minimum of
        // 3 and the free point. The widths cancel out, so the gap is 4 in both rows.
        const qreal gap = (width - 10) - 2 * itemWidth;
        for (int i = 0; i < 7; ++i) {
            const QRectF expected(i % 2 ? 5 + itemWidth + gap : 5, (i / 2) * (193 + 5), itemWidth, 193);
            QCOMPARE(view.layoutAttributesForItemAtIndexPath({0, i}).frame, expected);
        }
        QCOMPARE(gap, 4.0);
        // Seven items make four lines: 772 for the lines, 15 for the three spaces and 50 below
        // give 837.
        QCOMPARE(view.contentSize(), QSizeF(width, 4 * 193 + 3 * 5 + 50));
        QCOMPARE(view.indexPathForItemAtPoint(QPointF(width - 10, 200)), (IndexPath{0, 3}));
        QVERIFY(!view.indexPathForItemAtPoint(QPointF(width / 2.0, 100)).isValid()); // in the gap
    }

    void showsTheItemsInViewAndReusesCells() {
        CollectionView view(twoColumns(375));
        view.resize(375, 667);
        Items items(&view);
        items.counts = {200};
        view.show();
        view.reloadData();
        // Lines start every 198 points: lines 0 to 3 meet the first 667 points.
        QCOMPARE(view.indexPathsForVisibleItems().size(), 8);
        QCOMPARE(view.indexPathsForVisibleItems().last(), (IndexPath{0, 7}));
        for (CollectionViewCell* cell : view.visibleCells())
            QVERIFY(near(cell->geometry(),
                         view.layoutAttributesForItemAtIndexPath(view.indexPathForCell(cell)).frame));

        view.setContentOffset(QPointF(0, 400)); // lines 2 to 5
        QList<IndexPath> expected;
        for (int i = 4; i < 12; ++i)
            expected << IndexPath{0, i};
        QCOMPARE(view.indexPathsForVisibleItems(), expected);
        QVERIFY(!view.cellForItemAtIndexPath({0, 0}));
        QCOMPARE(static_cast<ReuseCountingCell*>(view.cellForItemAtIndexPath({0, 4}))->label->text(),
                 QStringLiteral("0-4"));

        // Steps of 50 are smaller than a line, so no line is jumped over on the way down. The
        // content is 19845 high, so the last offset, 18950, is still within the scroll range.
        for (int y = 400; y < 19000; y += 50)
            view.setContentOffset(QPointF(0, y));
        QVERIFY2(items.cellsMade <= 10, qPrintable(QString::number(items.cellsMade)));
        QVERIFY(items.reuses > 150);

        // A drag by the finger too.
        view.setContentOffset(QPointF(0, 0));
        Gestures::drag(&view, QPoint(100, 600), QPoint(100, 204));
        QCOMPARE(view.contentOffset().y(), 396.0);
        QCOMPARE(view.indexPathsForVisibleItems().first(), (IndexPath{0, 4}));
    }

    void tapSelectsAnItem() {
        CollectionView view(twoColumns(375));
        view.resize(375, 667);
        Items items(&view);
        items.counts = {10};
        view.show();
        view.reloadData();
        const auto center = [&](int item) {
            return (view.layoutAttributesForItemAtIndexPath({0, item}).frame.center() - view.contentOffset())
                .toPoint();
        };
        QTest::mouseClick(&view, Qt::LeftButton, {}, center(3));
        QCOMPARE(items.events, QStringList{"select {0, 3}"});
        QVERIFY(view.cellForItemAtIndexPath({0, 3})->isSelected());
        // This click lands on the label inside the cell and has to select the item all the same.
        // The former selection is dropped first, so its deselect call comes before the new select.
        QTest::mouseClick(static_cast<ReuseCountingCell*>(view.cellForItemAtIndexPath({0, 0}))->label,
                          Qt::LeftButton);
        QCOMPARE(items.events, (QStringList{"select {0, 3}", "deselect {0, 3}", "select {0, 0}"}));
        QCOMPARE(view.indexPathsForSelectedItems(), (QList<IndexPath>{IndexPath{0, 0}}));
        // 375 / 2 is 187, between the left item's end at 185.5 and the right one's start at 189.5.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(375 / 2, 100)); // between the columns
        QCOMPARE(items.events.size(), 3);
    }

    void sectionHeadersAndItemSizesFromTheDelegate() {
        auto* layout = new CollectionViewFlowLayout;
        // In this vertical layout the header takes the view's width, as the 300 x 40 geometry
        // below shows, not the 0 given here.
        layout->setHeaderReferenceSize(QSizeF(0, 40));
        layout->setMinimumLineSpacing(10);
        layout->setMinimumInteritemSpacing(10);
        CollectionView view(layout);
        view.resize(300, 600);
        Items items(&view);
        items.counts = {3, 2};
        // Section 1 has wide items, one to a line.
        items.itemSize = [](const IndexPath& indexPath) -> std::optional<QSizeF> {
            // Two of these would need 200 + 10 + 200 = 410 of the 300 points.
            if (indexPath.section == 1) return QSizeF(200, 60);
            return std::nullopt;
        };
        view.show();
        view.reloadData();

        // Section 0: header 0-40, one line of three 50 x 50 items; as the last line of its
        // section it is not spread out but keeps the minimum spacing.
        QCOMPARE(view.layoutAttributesForItemAtIndexPath({0, 2}).frame, QRectF(120, 40, 50, 50));
        // Section 1: header 90-130, then lines at 130 and 200.
        QCOMPARE(view.layoutAttributesForItemAtIndexPath({1, 0}).frame, QRectF(0, 130, 200, 60));
        QCOMPARE(view.layoutAttributesForItemAtIndexPath({1, 1}).frame, QRectF(0, 200, 200, 60));
        // 40 + 50 for section 0 and 40 + 60 + 10 + 60 for section 1 make 260, less than the view's
        // 600, so both headers are in view.
        QCOMPARE(view.contentSize(), QSizeF(300, 260));
        const QList<CollectionReusableView*> headers =
            view.visibleSupplementaryViewsOfKind(CollectionView::elementKindSectionHeader());
        QCOMPARE(headers.size(), 2);
        auto* second = static_cast<HeaderView*>(
            view.supplementaryViewForElementKind(CollectionView::elementKindSectionHeader(), {1, 0}));
        QVERIFY(second && second->isVisible());
        QCOMPARE(second->geometry(), QRect(0, 90, 300, 40));
        QCOMPARE(second->label->text(), QStringLiteral("第1组"));
    }

    void horizontalFlowFillsColumns() {
        auto* layout = new CollectionViewFlowLayout;
        layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::Horizontal);
        layout->setItemSize(QSizeF(80, 90));
        layout->setMinimumLineSpacing(10);
        layout->setMinimumInteritemSpacing(10);
        CollectionView view(layout);
        view.resize(300, 200);
        Items items(&view);
        items.counts = {7};
        view.show();
        view.reloadData();
        // Two items to a column (90 + 10 + 90 <= 200, free space 20 shared), columns 90 apart.
        QCOMPARE(view.layoutAttributesForItemAtIndexPath({0, 1}).frame, QRectF(0, 110, 80, 90));
        // A column is filled from the top before the next begins: item 2 heads the second column
        // and item 6 stands alone in the fourth, at 3 * 90 = 270. Four columns of 80 and three
        // spaces of 10 give the width of 350.
        QCOMPARE(view.layoutAttributesForItemAtIndexPath({0, 2}).frame, QRectF(90, 0, 80, 90));
        QCOMPARE(view.layoutAttributesForItemAtIndexPath({0, 6}).frame, QRectF(270, 0, 80, 90));
        QCOMPARE(view.contentSize(), QSizeF(350, 200));
        QCOMPARE(view.indexPathsForVisibleItems().size(), 7); // the last column shows its first 30 points
        // The content reaches just 350 - 300 = 50 points beyond the view, yet 100 is taken as set:
        // at 50 the first column, 0 to 80, would still show and item 0 would come first.
        view.setContentOffset(QPointF(100, 0));
        QCOMPARE(view.indexPathsForVisibleItems().first(), (IndexPath{0, 2}));
    }

    void customLayoutPlacesItsFrames() {
        auto* layout = new StaggeredLayout;
        CollectionView view(layout);
        view.resize(300, 400);
        Items items(&view);
        items.counts = {5};
        view.show();
        view.reloadData();
        QCOMPARE(layout->collectionView(), &view);
        QCOMPARE(layout->count, 5);
        // The size is what the layout reports, though item 4 reaches down to 484.
        QCOMPARE(view.contentSize(), QSizeF(300, 400));
        QCOMPARE(view.cellForItemAtIndexPath({0, 0})->geometry(), QRect(0, 0, 148, 50));
        QCOMPARE(view.cellForItemAtIndexPath({0, 2})->geometry(), QRect(0, 60, 148, 212));
        QCOMPARE(view.cellForItemAtIndexPath({0, 3})->geometry(), QRect(150, 212, 148, 212));
        QCOMPARE(view.cellForItemAtIndexPath({0, 4})->geometry(), QRect(0, 272, 148, 212));

        items.counts = {0};
        view.reloadData();
        QVERIFY(view.visibleCells().isEmpty());
        QCOMPARE(view.contentSize(), QSizeF(300, 400));
    }
};

NW_TEST(CollectionViewTest)
#include "CollectionViewTest.moc"
