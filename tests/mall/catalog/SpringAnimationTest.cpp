/*
 * Checks the flight of a row's picture to the cart by driving LSSpringAnimation against real list
 * pages. NibListPage builds a table or grid fed by NibRows and puts it on a navigation stack; the
 * tests send a touch through it, find the touched cell and its picture themselves, and compare the
 * animator's rectangle, path, snapshot and scale with that. Calls records how the completion block
 * was run. The animations run on the event loop, so the tests start a flight, inspect its opening
 * state at once, and then wait for the block before the Calls object goes out of scope.
 */
#include "CatalogFixture.h"
#include "mall/catalog/parts/LSShopCell.h"
#include "mall/catalog/promotions/LSHaoTuanCell.h"
#include "mall/catalog/promotions/LSHeRecommendsTableViewCell.h"
#include "mall/catalog/promotions/LSProdcutCollectionCell.h"
#include "mall/catalog/promotions/LSSpringAnimation.h"
#include "mall/catalog/promotions/LSWanEightCell.h"
#include "mall/catalog/promotions/LSWeakCollectionViewCell.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/NumberAnimation.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/ScreenScale.h"
#include "support/TestSupport.h"

#include <QAbstractAnimation>
#include <memory>

using namespace CatalogTest;

namespace {
// Twelve rows of 150 make a table's content 1800 high, which the scroll offsets and the touch
// below the last row rely on.
constexpr int kRows = 12;
constexpr int kRowHeight = 150;
// With the list 64 below the top of the page, a point in the list and the same point in the
// container have different coordinates, so a missed conversion shows up in the expected
// rectangles.
constexpr int kListTop = 64;

// Rows (or grid items) of one kind, loaded from their nibs.
class NibRows final : public TableViewDataSource, public TableViewDelegate, public CollectionViewDataSource {
public:
    // The kind is both the nib to load and the reuse identifier, so the two can't drift apart.
    explicit NibRows(QString kind)
        : m_kind(std::move(kind)) {}

    int numberOfRowsInSection(TableView*, int) override { return kRows; }
    std::optional<qreal> heightForRowAtIndexPath(TableView*, const IndexPath&) override { return kRowHeight; }
    // Reuses a cell when the table has one to spare and otherwise loads a new one from the nib.
    // The index path plays no part, so rows of a kind are filled alike and differ only in
    // position. The cast gives null if the nib's root isn't a TableViewCell.
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override {
        TableViewCell* cell = table->dequeueReusableCellWithIdentifier(m_kind);
        if (!cell) cell = qobject_cast<TableViewCell*>(Nib::load(m_kind));
        (void)indexPath;
        return cell;
    }
    int numberOfItemsInSection(CollectionView*, int) override { return kRows; }
    CollectionViewCell* cellForItemAtIndexPath(CollectionView* grid, const IndexPath& indexPath) override {
        // There is no fallback to the nib here, unlike in the table: the grid makes its cells
        // through the factory NibListPage registers, which must therefore use the same identifier.
        return grid->dequeueReusableCellWithReuseIdentifier(m_kind, indexPath);
    }

private:
    QString m_kind;
};

// A page with a list of rows of one kind under the navigation bar, on a navigation stack.
struct NibListPage {
    // Members are destroyed in reverse order of declaration, so being declared first makes this
    // one go last. Keep it above the stack.
    std::unique_ptr<NibRows> rows; // outlives the list that asks it
    Stack stack;
    ViewController* page = new ViewController;
    ScrollView* list = nullptr;

    // Builds the list inside the page's view, pushes the page, and only then sizes and shows the
    // list. Both branches hand out raw pointers to rows, which this struct keeps alive.
    NibListPage(const QString& kind, bool grid)
        : rows(std::make_unique<NibRows>(kind)) {
        QWidget* view = page->view();
        if (grid) {
            auto* layout = new CollectionViewFlowLayout;
            layout->setItemSize(QSizeF(180, 240));
            auto* collection = new CollectionView(layout, view);
            // The lambda copies the kind, because the grid can ask for a cell after the
            // constructor's reference parameter is gone.
            collection->registerCellFactory(
                kind, [kind] { return qobject_cast<CollectionViewCell*>(Nib::load(kind)); });
            collection->setDataSource(rows.get());
            list = collection;
        } else {
            auto* table = new TableView(view);
            table->setDataSource(rows.get());
            table->setDelegate(rows.get());
            list = table;
        }
        stack.push(page);
        list->setGeometry(0, kListTop, Screen::width(), Screen::height() - kListTop);
        list->show();
        // Runs the events pending after the layout change, so that a test starts from a list that
        // has had the chance to build its cells.
        QCoreApplication::processEvents();
    }

    QWidget* container() const { return stack.nav->view(); }
    // Turns a point in the visible list into a point in its content by adding the scroll offset,
    // then asks for the cell there. With a touch at y 100 and an offset of 380, the content y is
    // 480, which lies in row 3 (450 to 600).
    QWidget* cellAt(const QPointF& inList) const {
        const QPointF content = inList + list->contentOffset();
        if (auto* table = qobject_cast<TableView*>(list))
            return table->cellForRowAtIndexPath(table->indexPathForRowAtPoint(content));
        auto* grid = qobject_cast<CollectionView*>(list);
        return grid->cellForItemAtIndexPath(grid->indexPathForItemAtPoint(content));
    }
};

// Each cell class names its picture differently, so the kinds are tried in turn. A kind added to
// the flight table needs a branch here too; otherwise this returns null and the test stops at its
// check of the picture.
QWidget* pictureOf(QWidget* cell) {
    if (auto* row = qobject_cast<LSShopCell*>(cell)) return row->viewImageViewBack();
    if (auto* row = qobject_cast<LSHeRecommendsTableViewCell*>(cell)) return row->imageViewShop();
    if (auto* row = qobject_cast<LSHaoTuanCell*>(cell)) return row->goodImage();
    if (auto* row = qobject_cast<LSWanEightCell*>(cell)) return row->productImageView();
    if (auto* item = qobject_cast<LSWeakCollectionViewCell*>(cell)) return item->imageView();
    if (auto* item = qobject_cast<LSProdcutCollectionCell*>(cell)) return item->imgView();
    return nullptr;
}

// The three flags start true and are and-ed with each call, so one deviating call leaves a flag
// false for good. They also read true when no call came, so check the count before them.
struct Calls {
    int count = 0;
    bool noAnimation = true, finished = true, noView = true;
    // The block holds a pointer to this object, which must stay where it is and outlive the
    // flight.
    LSSpringAnimation::Block block() {
        return [this](QAbstractAnimation* animation, bool done, QWidget* view) {
            ++count;
            noAnimation = noAnimation && !animation;
            finished = finished && done;
            noView = noView && !view;
        };
    }
};
} // namespace

// The add-to-cart flight: from the picture of the row under the touch, scrolled lists included,
// shrinking by row kind, along the curve to the cart; the page's block after 0.8 s in every case.
class SpringAnimationTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so a screen profile or state
    // set by one row isn't what the next starts from unless freshState leaves it so.
    void init() {
        TestSupport::freshState();
        registerScenes();
        Timer::setRate(10);
    }

    void endPointByScreen_data() {
        // The end point's x is 290 on all four profiles, even the 414 wide one; only the 480 high
        // screen has a higher y, 456 instead of 544.
        QTest::addColumn<QSize>("profile");
        QTest::addColumn<QPointF>("end");
        QTest::newRow("480 high") << Screen::kProfile320x480 << QPointF(290, 456);
        QTest::newRow("568 high") << Screen::kProfile320x568 << QPointF(290, 544);
        QTest::newRow("667 high") << Screen::kProfile375x667 << QPointF(290, 544);
        QTest::newRow("736 high, wider") << Screen::kProfile414x736 << QPointF(290, 544);
    }
    void endPointByScreen() {
        QFETCH(QSize, profile);
        QFETCH(QPointF, end);
        Screen::setProfile(profile);
        QCOMPARE(LSSpringAnimation::endPoint(), end);
        // A third of the way across, 400 above the middle height; leftwards from the right.
        QCOMPARE(LSSpringAnimation::controlPoint(QPointF(20, 300), end),
                 QPointF(20 + (290 - 20) / 3.0, 300 + (end.y() - 300) / 2 - 400));
        // The same third applies when the end lies to the left: 350 + (290 - 350) / 3 = 330.
        QCOMPARE(LSSpringAnimation::controlPoint(QPointF(350, 100), end).x(), 330.0);
    }

    void fliesTheRowsPicture_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("grid");
        // The scale is the end size relative to the picture's own size. Since 0.2 is also the
        // animator's starting value, the rows with 0.1 are the ones that prove it is chosen by
        // cell kind.
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("scrolled");
        QTest::newRow("catalogue row") << LSShopCell::kNibName << false << 0.2 << 0;
        QTest::newRow("recommended row, scrolled")
            << LSHeRecommendsTableViewCell::kNibName << false << 0.1 << 380;
        QTest::newRow("group-buy row, scrolled") << LSHaoTuanCell::kNibName << false << 0.1 << 500;
        QTest::newRow("8 pm row") << LSWanEightCell::kNibName << false << 0.1 << 0;
        QTest::newRow("weekly grid cell, scrolled")
            << LSWeakCollectionViewCell::kNibName << true << 0.2 << 300;
        QTest::newRow("catalogue grid cell") << LSProdcutCollectionCell::kNibName << true << 0.2 << 0;
    }
    void fliesTheRowsPicture() {
        QFETCH(QString, kind);
        QFETCH(bool, grid);
        QFETCH(double, scale);
        QFETCH(int, scrolled);
        NibListPage page(kind, grid);
        page.list->setContentOffset(QPointF(0, scrolled));
        QCoreApplication::processEvents();
        const QPointF touch(100, 100); // in the list's view
        QWidget* cell = page.cellAt(touch);
        QVERIFY(cell);
        QWidget* picture = pictureOf(cell);
        QVERIFY(picture);
        // Going through global coordinates takes in the scroll offset, the list's position and the
        // cell's own layout, independently of the way the animator computes its rectangle.
        const QRect expected(page.container()->mapFromGlobal(picture->mapToGlobal(QPoint(0, 0))),
                             picture->size());

        auto* animator = new LSSpringAnimation(page.page, page.list);
        QCOMPARE(animator->slate(), 0.2);
        // A QPointer turns null when its object is deleted, which is how the end of the test sees
        // that the animator has disposed of itself.
        QPointer<LSSpringAnimation> alive(animator);
        Calls calls;
        animator->startAnimationandButton(nullptr, TouchEvent(page.list, touch), calls.block());
        QCOMPARE(animator->slate(), scale);
        QVERIFY(animator->indexPath().isValid());
        QCOMPARE(animator->startRect(), expected);
        auto* snapshot = page.container()->findChild<QLabel*>(QStringLiteral("springSnapshot"));
        QVERIFY(snapshot);
        QCOMPARE(snapshot->size(), expected.size());
        // QRect centres are whole numbers and the snapshot is placed by a running animation, so
        // two pixels of difference are allowed.
        QVERIFY((snapshot->geometry().center() - expected.center()).manhattanLength() <= 2);
        // The label is measured in logical pixels but its pixmap in device pixels, hence the
        // screen scale.
        QCOMPARE(snapshot->pixmap().size(), expected.size() * ScreenScale::scale());
        const QPainterPath path = animator->path();
        // QRectF keeps the half pixel that QRect::center() drops: a width of 5 starting at 0 has
        // its centre at 2.5, not 2.
        const QPointF start = QRectF(expected).center();
        QCOMPARE(path.elementAt(0).x, start.x());
        QCOMPARE(path.elementAt(0).y, start.y());
        QCOMPARE(path.currentPosition(), QPointF(290, 544));

        // Near the end the picture is at its end scale.
        QAbstractAnimation* shrink = NumberAnimation::animationForKey(animator, LSSpringAnimation::kScaleKey);
        QVERIFY(shrink);
        QCOMPARE(shrink->duration(), Timer::milliseconds(0.8));
        // Paused first, so the clock can't move on between setting the time and measuring. One
        // millisecond before the end is as far as it can go, because reaching the full duration
        // would finish the animation and run the block, and the count must still be 0 here.
        shrink->pause();
        shrink->setCurrentTime(shrink->duration() - 1);
        QVERIFY2(qAbs(snapshot->width() - expected.width() * scale) <= 1.5,
                 qPrintable(QString::number(snapshot->width())));
        QCOMPARE(calls.count, 0);
        shrink->resume();
        QTRY_COMPARE(calls.count, 1);
        QVERIFY(calls.noAnimation && calls.finished && calls.noView);
        // The snapshot and the animator may go a little after the block runs, so both are waited
        // for instead of being checked at once.
        QTRY_VERIFY(!page.container()->findChild<QLabel*>(QStringLiteral("springSnapshot")));
        QTRY_VERIFY(alive.isNull());
    }

    // No row under the touch, or no list: nothing flies, and the block still runs after 0.8 s.
    void noRowStillCallsBack_data() {
        QTest::addColumn<QPointF>("touch");
        QTest::addColumn<bool>("withList");
        // The content ends at 1800, so a touch at 5000 misses the rows whatever the offset. In the
        // second case the touch would hit a row, but the animator has no list to look in.
        QTest::newRow("below the last row") << QPointF(100, 5000) << true;
        QTest::newRow("no list") << QPointF(100, 100) << false;
    }
    void noRowStillCallsBack() {
        QFETCH(QPointF, touch);
        QFETCH(bool, withList);
        NibListPage page(LSHaoTuanCell::kNibName, false);
        page.list->setContentOffset(QPointF(0, kRows * kRowHeight - page.list->height()));
        auto* animator = new LSSpringAnimation(page.page, withList ? page.list : nullptr);
        Calls calls;
        animator->startAnimationandButton(nullptr, TouchEvent(page.list, touch), calls.block());
        QVERIFY(!page.container()->findChild<QLabel*>(QStringLiteral("springSnapshot")));
        // A group-buy row would have set 0.1; the unchanged 0.2 shows that no cell kind was
        // applied.
        QCOMPARE(animator->slate(), 0.2);
        // The delay runs as an animation under the same key as the shrinking, so it can be found
        // and timed in the same way.
        QAbstractAnimation* wait = NumberAnimation::animationForKey(animator, LSSpringAnimation::kScaleKey);
        QVERIFY(wait);
        QCOMPARE(wait->duration(), Timer::milliseconds(0.8));
        QCOMPARE(calls.count, 0);
        QTRY_COMPARE(calls.count, 1);
        QVERIFY(calls.noAnimation && calls.finished && calls.noView);
    }

    // The process's animator: made once, bound to no page or list; it flies nothing, calls its
    // block after 0.8 s like any other and, unlike a page's, stays for the next flight.
    void sharedAnimatorOutlivesItsFlights() {
        LSSpringAnimation* shared = LSSpringAnimation::shareAnimation();
        QCOMPARE(LSSpringAnimation::shareAnimation(), shared);
        QVERIFY(!shared->vc() && !shared->scroller());
        QPointer<LSSpringAnimation> alive(shared);
        NibListPage page(LSHaoTuanCell::kNibName, false);
        // The second round shows that the first one left the animator usable, not merely alive.
        for (const int flights : {1, 2}) {
            Calls calls;
            shared->startAnimationandButton(nullptr, TouchEvent(page.list, QPointF(100, 100)), calls.block());
            QVERIFY(!page.container()->findChild<QLabel*>(QStringLiteral("springSnapshot")));
            QTRY_COMPARE(calls.count, 1);
            QVERIFY(calls.noAnimation && calls.finished && calls.noView);
            QTRY_VERIFY(!NumberAnimation::animationForKey(shared, LSSpringAnimation::kScaleKey));
            // Carries out any deletion scheduled with deleteLater, so an animator that had queued
            // its own removal would be gone before the next check.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY2(alive, qPrintable(QString::number(flights)));
            QCOMPARE(LSSpringAnimation::shareAnimation(), shared);
        }
    }

    // The short screen's end point is where the flight goes.
    void shortScreenEndsHigher() {
        // Set before the page is built, because the page takes its list's size from the screen.
        Screen::setProfile(Screen::kProfile320x480);
        NibListPage page(LSWanEightCell::kNibName, false);
        auto* animator = new LSSpringAnimation(page.page, page.list);
        Calls calls;
        animator->startAnimationandButton(nullptr, TouchEvent(page.list, QPointF(60, 60)), calls.block());
        QCOMPARE(animator->path().currentPosition(), QPointF(290, 456));
        auto* snapshot = page.container()->findChild<QLabel*>(QStringLiteral("springSnapshot"));
        QVERIFY(snapshot);
        // Waiting here also keeps the local Calls object alive until the block has used it.
        QTRY_COMPARE(calls.count, 1);
    }
};

NW_TEST(SpringAnimationTest)
#include "SpringAnimationTest.moc"
