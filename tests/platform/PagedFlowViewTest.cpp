/*
 * Checks a carousel that shows the current page at full size with scaled pages beside it. A Flow
 * builds the window, the view and its Host, which serves as both data source and delegate, and
 * loads the pages on construction. The tests then drag or click, and read the outcome from the
 * view's cells and page index and from the lists and counter the Host keeps.
 */
#include "platform/ui/lists/PagedFlowView.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
// A host of n pages, 200 by 100 each, counting the cells it had to make.
struct Host final : PagedFlowViewDataSource, PagedFlowViewDelegate {
    int pages = 0;
    int made = 0;
    QList<int> scrolledTo;
    QList<int> selected;
    int numberOfPagesInFlowView(PagedFlowView*) override { return pages; }
    PagedFlowViewCell* cellForPageAtIndex(PagedFlowView* flow, int index) override {
        PagedFlowViewCell* cell = flow->dequeueReusableCell();
        // No spare cell came back, so a new one is made and counted; a reused cell leaves the
        // counter alone, which is how reuse is measured.
        if (!cell) {
            cell = new PagedFlowViewCell;
            ++made;
        }
        cell->setObjectName(QString::number(index));
        return cell;
    }
    QSize sizeForPageInFlowView(PagedFlowView*) override { return QSize(200, 100); }
    void didScrollToPage(int index, PagedFlowView*) override { scrolledTo << index; }
    void didSelectCell(PagedFlowViewCell*, int index) override { selected << index; }
};

struct Flow {
    QWidget window;
    PagedFlowView* flow;
    Host host;
    explicit Flow(int pages) {
        host.pages = pages;
        window.resize(400, 120);
        flow = new PagedFlowView(&window);
        flow->setGeometry(0, 0, 400, 120);
        flow->setDataSource(&host);
        flow->setDelegate(&host);
        flow->setMinimumPageScale(0.75);
        flow->reloadData();
        window.show();
    }
    // Sends a press and a release with no move between. A negative dx goes left to the next page,
    // a positive one back to the previous.
    void drag(int dx) {
        QTest::mousePress(flow, Qt::LeftButton, Qt::NoModifier, QPoint(200, 60));
        QTest::mouseRelease(flow, Qt::LeftButton, Qt::NoModifier, QPoint(200 + dx, 60));
    }
};
} // namespace

// The paged carousel with scaled side pages: layout, wrap-around, reuse and taps.
class PagedFlowViewTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void middleFullSidesScaled() {
        Flow f(5);
        QCOMPARE(f.flow->cellForPage(0)->geometry(), QRect(100, 10, 200, 100));
        // Neighbours at three quarters, centred on their slots beside the middle page.
        QCOMPARE(f.flow->cellForPage(1)->geometry(), QRect(325, 23, 150, 75));
        // Of 5 pages, index 4 is the left neighbour of 0: its slot starts at -100 and the 150 wide
        // cell sits 25 in, at -75.
        QCOMPARE(f.flow->cellForPage(4)->geometry(), QRect(-75, 23, 150, 75));
        QCOMPARE(f.flow->visibleCells().size(), 3);
    }

    void pageCounts_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("cells");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        // The second page stands on one side only, so two cells and not three.
        QTest::newRow("two") << 2 << 2;
        QTest::newRow("six") << 6 << 3;
    }
    void pageCounts() {
        QFETCH(int, pages);
        QFETCH(int, cells);
        Flow f(pages);
        QCOMPARE(f.flow->visibleCells().size(), cells);
        f.drag(-80);
        QCOMPARE(f.flow->currentPageIndex(), pages > 1 ? 1 : 0);
    }

    // Swiping wraps at both ends, reports indices 0 ... n-1 and reuses cells.
    void wrapsAndReuses() {
        Flow f(4);
        f.drag(80);
        QCOMPARE(f.flow->currentPageIndex(), 3);
        for (int i = 0; i < 6; ++i)
            f.drag(-80);
        // One step back from 0 to 3, then six forward; the opening page 0 is not reported.
        QCOMPARE(f.host.scrolledTo, (QList<int>{3, 0, 1, 2, 3, 0, 1}));
        QCOMPARE(f.host.made, 3); // the three cells on screen serve every page
        QCOMPARE(f.flow->cellForPage(1)->geometry(), QRect(100, 10, 200, 100));
    }

    void tapsSelectTheTouchedPage() {
        Flow f(3);
        QTest::mouseClick(f.flow, Qt::LeftButton, Qt::NoModifier, QPoint(200, 60));
        QTest::mouseClick(f.flow, Qt::LeftButton, Qt::NoModifier, QPoint(360, 60));
        QCOMPARE(f.host.selected, (QList<int>{0, 1}));
    }
};

NW_TEST(PagedFlowViewTest)
#include "PagedFlowViewTest.moc"
