#include "platform/ui/lists/ScrollView.h"
#include "Gestures.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// A view of 300 x 400 over a tall column of content, filled by one label.
struct TallView {
    ScrollView view;
    QLabel* label;
    explicit TallView(QSizeF content = QSizeF(300, 2000)) {
        view.resize(300, 400);
        view.setContentSize(content);
        label = new QLabel(QStringLiteral("content"), view.contentView());
        label->setGeometry(0, 0, int(content.width()), int(content.height()));
        view.show();
    }
};

// A scroll view whose drags may start on controls too.
class PropagatingScrollView final : public ScrollView {
protected:
    bool touchesShouldCancelInContentView(QWidget* view) const override {
        (void)view;
        return true;
    }
};
} // namespace

class ScrollViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10); // settling takes 30 ms
    }

    void dragMovesContentLikeAFinger_data() {
        QTest::addColumn<bool>("onChild");
        QTest::newRow("on the view") << false;
        QTest::newRow("on a label of the content") << true;
    }
    void dragMovesContentLikeAFinger() {
        QFETCH(bool, onChild);
        TallView tall;
        QSignalSpy began(&tall.view, &ScrollView::willBeginDragging);
        QSignalSpy ended(&tall.view, &ScrollView::didEndDragging);
        QSignalSpy decelerated(&tall.view, &ScrollView::didEndDecelerating);
        if (onChild) {
            // The press lands on the label; the label moves with the content, so the moves are
            // sent to the view, as the window would after the press.
            QTest::mousePress(tall.label, Qt::LeftButton, {}, QPoint(150, 300));
            QTest::mouseMove(&tall.view, QPoint(150, 200));
            QTest::mouseMove(&tall.view, QPoint(150, 100));
            Gestures::release(&tall.view, QPoint(150, 100));
        } else {
            Gestures::drag(&tall.view, QPoint(150, 300), QPoint(150, 100));
        }
        QCOMPARE(tall.view.contentOffset(), QPointF(0, 200));
        QCOMPARE(tall.label->mapTo(&tall.view, QPoint(0, 0)), QPoint(0, -200));
        QCOMPARE(began.count(), 1);
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.first().first().toBool(), false); // rested: nothing to glide
        QCOMPARE(decelerated.count(), 0);
        QVERIFY(!tall.view.isDragging());
    }

    void pullPastAnEdgeStretchesAndSettles_data() {
        QTest::addColumn<bool>("bounces");
        QTest::addColumn<qreal>("whilePulled");
        QTest::newRow("bounces") << true << -60.0; // half the finger's 120 points
        QTest::newRow("no bounce") << false << 0.0;
    }
    void pullPastAnEdgeStretchesAndSettles() {
        QFETCH(bool, bounces);
        QFETCH(qreal, whilePulled);
        TallView tall;
        tall.view.setBounces(bounces);
        QSignalSpy decelerated(&tall.view, &ScrollView::didEndDecelerating);
        Gestures::pressAndMove(&tall.view, QPoint(150, 100), QPoint(150, 220));
        QCOMPARE(tall.view.contentOffset().y(), whilePulled);
        QVERIFY(tall.view.isDragging());
        Gestures::release(&tall.view, QPoint(150, 220));
        QTRY_COMPARE(tall.view.contentOffset().y(), 0.0);
        QTRY_VERIFY(!tall.view.isDecelerating());
        QCOMPARE(decelerated.count(), bounces ? 1 : 0);
    }

    void shortContentBouncesOnlyWhenAsked() {
        TallView tall(QSizeF(300, 100)); // fits
        Gestures::pressAndMove(&tall.view, QPoint(150, 100), QPoint(150, 200));
        QCOMPARE(tall.view.contentOffset().y(), 0.0);
        Gestures::release(&tall.view, QPoint(150, 200));
        tall.view.setAlwaysBounceVertical(true);
        Gestures::pressAndMove(&tall.view, QPoint(150, 100), QPoint(150, 200));
        QCOMPARE(tall.view.contentOffset().y(), -50.0);
        Gestures::release(&tall.view, QPoint(150, 200));
        QTRY_COMPARE(tall.view.contentOffset().y(), 0.0);
    }

    void flingGlidesOnAndStops() {
        TallView tall;
        QSignalSpy ended(&tall.view, &ScrollView::didEndDragging);
        QSignalSpy decelerated(&tall.view, &ScrollView::didEndDecelerating);
        Gestures::drag(&tall.view, QPoint(150, 350), QPoint(150, 250), true);
        QCOMPARE(ended.first().first().toBool(), true);
        QVERIFY(tall.view.isDecelerating());
        QTRY_COMPARE_WITH_TIMEOUT(decelerated.count(), 1, 10000);
        QVERIFY(tall.view.contentOffset().y() > 100);
        QVERIFY(tall.view.contentOffset().y() <= tall.view.maximumContentOffset().y());
    }

    void pagingSettlesOnPages_data() {
        QTest::addColumn<int>("distance");
        QTest::addColumn<bool>("fling");
        QTest::addColumn<qreal>("page");
        QTest::newRow("short drag goes back") << 100 << false << 0.0;
        QTest::newRow("drag past half turns") << 200 << false << 1.0;
        QTest::newRow("short fling turns") << 40 << true << 1.0;
    }
    void pagingSettlesOnPages() {
        QFETCH(int, distance);
        QFETCH(bool, fling);
        QFETCH(qreal, page);
        ScrollView pager;
        pager.resize(300, 200);
        pager.setContentSize(QSizeF(900, 200));
        pager.setPagingEnabled(true);
        pager.show();
        QSignalSpy decelerated(&pager, &ScrollView::didEndDecelerating);
        Gestures::drag(&pager, QPoint(250, 100), QPoint(250 - distance, 100), fling);
        QTRY_COMPARE(decelerated.count(), 1);
        QCOMPARE(pager.contentOffset(), QPointF(page * 300, 0));
    }

    // A tap while the content settles stops it; lifted, the content settles again where it was
    // going: back from a pull (a refresh strip must not stay pulled down after a tap during its
    // bounce), onto a page. A tap that stops a glide within the edges leaves it where it stopped.
    void tapDuringAMotionStopsItAndSettlesAgain_data() {
        QTest::addColumn<bool>("paging");
        QTest::addColumn<QPoint>("fingerMove"); // the drag before the tap
        QTest::addColumn<bool>("fling");
        QTest::addColumn<bool>("settlesAgain");
        QTest::addColumn<QPointF>("end"); // where the content ends when it settles again
        QTest::newRow("bounce back from a pull") << false << QPoint(0, 120) << false << true << QPointF(0, 0);
        QTest::newRow("onto the next page") << true << QPoint(-200, 0) << false << true << QPointF(300, 0);
        QTest::newRow("a glide within the edges") << false << QPoint(0, -100) << true << false << QPointF();
    }
    void tapDuringAMotionStopsItAndSettlesAgain() {
        QFETCH(bool, paging);
        QFETCH(QPoint, fingerMove);
        QFETCH(bool, fling);
        QFETCH(bool, settlesAgain);
        QFETCH(QPointF, end);
        TallView tall(paging ? QSizeF(900, 400) : QSizeF(300, 2000));
        tall.view.setPagingEnabled(paging);
        const QPoint from(250, 250);
        Gestures::drag(&tall.view, from, from + fingerMove, fling);
        QVERIFY(tall.view.isDecelerating());
        const QPointF released = tall.view.contentOffset();

        // No frame of the motion has run yet: the tap stops it where the release left it.
        QTest::mousePress(&tall.view, Qt::LeftButton, {}, QPoint(150, 150));
        QCOMPARE(tall.view.contentOffset(), released);
        QVERIFY(!tall.view.isDecelerating());
        QTest::mouseRelease(&tall.view, Qt::LeftButton, {}, QPoint(150, 150));
        QCOMPARE(tall.view.isDecelerating(), settlesAgain);
        if (settlesAgain) {
            QTRY_COMPARE(tall.view.contentOffset(), end);
            QTRY_VERIFY(!tall.view.isDecelerating());
        } else {
            QCOMPARE(tall.view.contentOffset(), released);
        }
    }

    // A page pushed or a tab chosen while the finger is still down hides the view, and the release
    // goes elsewhere: the press ends as one lifted, so the content does not stay pulled past its
    // edge when the view comes back.
    void hiddenWhilePressedEndsThePress_data() {
        QTest::addColumn<bool>("dragging"); // else: a press that stopped the bounce back of a pull
        QTest::newRow("pulling") << true;
        QTest::newRow("pressed during the bounce back") << false;
    }
    void hiddenWhilePressedEndsThePress() {
        QFETCH(bool, dragging);
        TallView tall;
        if (dragging) {
            Gestures::pressAndMove(&tall.view, QPoint(150, 100), QPoint(150, 220));
        } else {
            Gestures::drag(&tall.view, QPoint(150, 100), QPoint(150, 220));
            QTest::mousePress(&tall.view, Qt::LeftButton, {}, QPoint(150, 150));
        }
        QCOMPARE(tall.view.contentOffset().y(), -60.0);
        tall.view.hide();
        QVERIFY(!tall.view.isDragging());
        tall.view.show();
        QTRY_COMPARE(tall.view.contentOffset().y(), 0.0);
    }

    void wheelScrollsWithinTheEdges() {
        TallView tall;
        QVERIFY(Gestures::wheel(&tall.view, 1));
        QCOMPARE(tall.view.contentOffset().y(), 50.0);
        Gestures::wheel(&tall.view, 100);
        QCOMPARE(tall.view.contentOffset().y(), 1600.0); // 2000 - 400
        Gestures::wheel(&tall.view, -100);
        QCOMPARE(tall.view.contentOffset().y(), 0.0);
        QVERIFY(!Gestures::wheel(&tall.view, -1)); // at the edge: left to an enclosing view
        tall.view.setScrollEnabled(false);
        QVERIFY(!Gestures::wheel(&tall.view, 1));
        Gestures::drag(&tall.view, QPoint(150, 300), QPoint(150, 100));
        QCOMPARE(tall.view.contentOffset().y(), 0.0);
    }

    void controlsKeepTheirTouchesUnlessTheViewSaysOtherwise_data() {
        QTest::addColumn<bool>("propagating");
        QTest::newRow("phone default") << false;
        QTest::newRow("touches propagate") << true;
    }
    void controlsKeepTheirTouchesUnlessTheViewSaysOtherwise() {
        QFETCH(bool, propagating);
        std::unique_ptr<ScrollView> view(propagating ? new PropagatingScrollView : new ScrollView);
        view->resize(300, 400);
        view->setContentSize(QSizeF(300, 2000));
        auto* button = new QPushButton(QStringLiteral("按钮"), view->contentView());
        button->setGeometry(0, 250, 300, 100);
        view->show();
        int clicks = 0;
        connect(button, &QPushButton::clicked, this, [&] { ++clicks; });

        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicks, 1);

        // A drag from (150, 340) to (150, 260) of the view, all of it over the button. The button
        // moves when the content scrolls, so each position is mapped at the time of its event.
        const auto on = [&](int y) { return button->mapFrom(view.get(), QPoint(150, y)); };
        QTest::mousePress(button, Qt::LeftButton, {}, on(340));
        QTest::mouseMove(button, on(300));
        QTest::mouseMove(button, on(260));
        QCOMPARE(view->contentOffset().y(), propagating ? 80.0 : 0.0);
        QCOMPARE(button->isDown(), !propagating); // a drag that scrolls takes the press back
        QTest::mouseRelease(button, Qt::LeftButton, {}, on(260), 200);
        QCOMPARE(clicks, propagating ? 1 : 2); // the button's own touch ends in a click
    }

    void nestedViewsShareTheDirections() {
        ScrollView pager;
        pager.resize(300, 400);
        pager.setContentSize(QSizeF(600, 400));
        pager.setPagingEnabled(true);
        auto* page = new ScrollView(pager.contentView());
        page->setGeometry(0, 0, 300, 400);
        page->setContentSize(QSizeF(300, 1500));
        pager.show();

        Gestures::drag(page, QPoint(150, 300), QPoint(150, 100));
        QCOMPARE(page->contentOffset(), QPointF(0, 200));
        QCOMPARE(pager.contentOffset(), QPointF(0, 0));

        QSignalSpy paged(&pager, &ScrollView::didEndDecelerating);
        Gestures::drag(page, QPoint(250, 200), QPoint(50, 200));
        QTRY_COMPARE(paged.count(), 1);
        QCOMPARE(pager.contentOffset(), QPointF(300, 0));
        QCOMPARE(page->contentOffset(), QPointF(0, 200));
    }

    void animatedOffsetEndsWithItsSignal() {
        TallView tall;
        QSignalSpy scrolled(&tall.view, &ScrollView::didScroll);
        QSignalSpy finished(&tall.view, &ScrollView::didEndScrollingAnimation);
        tall.view.setContentOffset(QPointF(0, 500), true);
        QCOMPARE(tall.view.contentOffset().y(), 0.0);
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(tall.view.contentOffset().y(), 500.0);
        QVERIFY(scrolled.count() >= 1);
        tall.view.setContentOffset(QPointF(0, 10));
        QCOMPARE(tall.view.contentOffset().y(), 10.0);
        QCOMPARE(finished.count(), 1);
    }
};

NW_TEST(ScrollViewTest)
#include "ScrollViewTest.moc"
