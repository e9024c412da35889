/*
 * Drives a page-turning banner inside a real window, by its timer, by direct calls and by mouse,
 * and compares the page index, the dots and the recorded taps. A helper builds the banner, fills
 * it and shows it, so that a test begins at page 0. The timer rate is raised before each test, and
 * several tests pass an interval of 0, so that pages change by hand alone.
 */
#include "platform/ui/lists/BannerCarousel.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/PageControl.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTest>

namespace {
// The window owns the banner as its child, and the tap action writes into this object, so a Banner
// has to stay where it was built.
struct Banner {
    QWidget window;
    BannerCarousel* banner;
    QList<int> taps;
    explicit Banner(int pages, int dots, double interval = 5) {
        window.resize(320, 200);
        banner = new BannerCarousel(&window);
        banner->setGeometry(0, 0, 320, 153);
        banner->setInterval(interval);
        banner->setNumberOfDots(dots);
        banner->setTapAction([this](int index) { taps << index; });
        banner->setPages(pages, [](int index) { return new QLabel(QString::number(index)); });
        window.show();
    }
    // No move events are sent: the banner has the press and release points alone to go by. In the
    // rows below, 60 points turn a page and 3 still count as a tap.
    void swipe(int dx) {
        const QPoint start(160, 70);
        QTest::mousePress(banner, Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseRelease(banner, Qt::LeftButton, Qt::NoModifier, start + QPoint(dx, 0));
    }
};
} // namespace

// The auto-turning banner: turning and wrapping, the dots, taps, the default-image mode and the
// pausable timer.
class BannerCarouselTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50); // 5 s in 100 ms
    }

    void turnsAndWraps() {
        Banner b(3, 3);
        QCOMPARE(b.banner->currentPageIndex(), 0);
        QTRY_COMPARE(b.banner->currentPageIndex(), 1);
        QTRY_COMPARE(b.banner->currentPageIndex(), 2);
        QTRY_COMPARE(b.banner->currentPageIndex(), 0);
        // The old page may still be visible when the index has changed, so this waits as well.
        QTRY_VERIFY(b.banner->pageView(0)->isVisible() && !b.banner->pageView(2)->isVisible());
        QCOMPARE(b.banner->pageView(0)->geometry(), b.banner->rect());
    }

    void onePageStaysStill() {
        Banner b(1, 1);
        QVERIFY(!b.banner->timer());
        b.banner->turnToNextPage();
        b.swipe(-100);
        QCOMPARE(b.banner->currentPageIndex(), 0);
        QVERIFY(!b.banner->pageControl()->isVisible()); // no dots for one page
    }

    // Four pages with two dots (A, B, A, B): the dot is the page modulo the dots.
    void dotsCountTheirOwn() {
        Banner b(4, 2, 0);
        QVERIFY(b.banner->pageControl()->isVisible());
        b.banner->turnToNextPage();
        b.banner->turnToNextPage();
        b.banner->turnToNextPage();
        QCOMPARE(b.banner->currentPageIndex(), 3);
        // Page 3 with two dots gives 3 % 2 = 1, the second dot.
        QCOMPARE(b.banner->pageControl()->currentPage(), 1);
    }

    void swipesAndTaps_data() {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<int>>("taps");
        QTest::newRow("left: next") << -60 << 1 << QList<int>{};
        // From page 0 a step back lands on the last of three pages, index 2.
        QTest::newRow("right: wraps back") << 60 << 2 << QList<int>{};
        QTest::newRow("tap") << 3 << 0 << QList<int>{0};
    }
    void swipesAndTaps() {
        QFETCH(int, dx);
        QFETCH(int, page);
        QFETCH(QList<int>, taps);
        Banner b(3, 3, 0);
        b.swipe(dx);
        QCOMPARE(b.banner->currentPageIndex(), page);
        QCOMPARE(b.taps, taps);
    }

    void defaultImageModeTakesNoTaps() {
        Banner b(1, 1, 0);
        b.banner->setDefaultImageMode(true);
        // Press and release at the same point make a plain tap.
        b.swipe(0);
        QVERIFY(b.taps.isEmpty());
    }

    void timerPausesResumesAndStops() {
        Banner b(2, 2);
        QTimer* timer = b.banner->timer();
        QVERIFY(timer);
        Timer::pauseTimer(timer);
        QVERIFY(timer->remainingTime() > 24 * 3600 * 1000); // its next turn is days away
        QCOMPARE(b.banner->currentPageIndex(), 0);
        // At rate 50 these 5 seconds pass in 100 ms, well within what QTRY_COMPARE waits.
        Timer::resumeTimerAfterTimeInterval(timer, 5);
        QTRY_COMPARE(b.banner->currentPageIndex(), 1);
        b.banner->stopTimer();
        QVERIFY(!b.banner->timer());
        // New pages start afresh, with a new timer.
        b.banner->setPages(3, [](int) { return new QLabel; });
        QCOMPARE(b.banner->currentPageIndex(), 0);
        QVERIFY(b.banner->timer());
    }
};

NW_TEST(BannerCarouselTest)
#include "BannerCarouselTest.moc"
