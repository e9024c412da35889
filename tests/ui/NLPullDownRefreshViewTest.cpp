/*
 * Tests the view that sits above a scroll view's content and starts loading when the content is
 * pulled down far enough and let go. A test sets up a delegate and a ProductScroll, then plays the
 * page's part by forwarding the begin, scroll and end calls of a drag in that order. Results are
 * read from the view's dragging and loading state, from its label, arrow and spinner, and from how
 * often the delegate was asked. Once loading has begun it lasts until stopLoading is called.
 */
#include "ui/NLPullDownRefreshView.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/ui/views/Font.h"
#include "support/TestSupport.h"

#include <QAbstractAnimation>
#include <QLabel>
#include <QTest>
#include <QtMath>

namespace {
struct Page : NLPullDownRefreshViewDelegate {
    int asked = 0;
    void pullDownRefreshDidFinish() override { ++asked; }
};
// A delegate that does not answer.
struct QuietPage : NLPullDownRefreshViewDelegate {};

// A product page's scroll view with the view above its content, as the page places it.
struct ProductScroll {
    ScrollView scroll;
    // The frame is in content coordinates: its lower edge is at -60 + 40 = -20, which leaves 20
    // points between it and the content's top.
    NLPullDownRefreshView* pull = new NLPullDownRefreshView(QRect(0, -60, 320, 40));
    explicit ProductScroll(NLPullDownRefreshViewDelegate* delegate) {
        scroll.resize(320, 480);
        scroll.setContentSize(QSizeF(320, 1000));
        pull->setupWithOwner(&scroll, delegate);
        // A child widget counts as visible only while its ancestors are shown, so the isVisible()
        // checks below need the scroll view on screen.
        scroll.show();
    }
    // The page forwards the owner's drag events; the content is pulled down to `y`.
    void pullTo(qreal y) {
        // The order follows a real drag: it begins, the content moves, and the scroll is reported
        // last, so that the view finds the new offset.
        pull->scrollViewWillBeginDragging(&scroll);
        scroll.setContentOffset(QPointF(0, y));
        pull->scrollViewDidScroll(&scroll);
    }
    void release() { pull->scrollViewDidEndDragging(&scroll, false); }
    qreal arrowTurn() const { return Animation::currentRotation(pull->refreshArrow()); }
};

// An absolute tolerance, because QCOMPARE's fuzzy comparison of floating-point values is relative
// and of no use when the expected turn is 0.
bool near(qreal a, qreal b) {
    return qAbs(a - b) < 1e-6;
}
} // namespace

class NLPullDownRefreshViewTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // Shortens the timed arrow turns. They still take some time, which is why their end is
        // awaited with the QTRY macros.
        Timer::setRate(10);
    }

    void looksAndPlace() {
        // The delegate is declared before the scroll view in these tests, so it is destroyed after
        // the view that was given it.
        Page page;
        ProductScroll owner(&page);
        NLPullDownRefreshView* pull = owner.pull;
        // Above the content, out of sight until the content is pulled down.
        QCOMPARE(pull->contentFrame(), QRect(0, -60, 320, 40));
        QCOMPARE(pull->geometry(), QRect(0, -60, 320, 40));
        owner.scroll.setContentOffset(QPointF(0, -70));
        // The place on screen is the content position minus the offset: -60 + 70 = 10.
        QCOMPARE(pull->geometry(), QRect(0, 10, 320, 40));
        QVERIFY(pull->isVisible());
        QVERIFY(owner.scroll.rect().contains(pull->geometry()));
        QLabel* label = pull->refreshLabel();
        QCOMPARE(label->text(), QStringLiteral("拉动返回"));
        QCOMPARE(label->geometry(), QRect(0, 0, 320, 40));
        QVERIFY(label->font().bold());
        QCOMPARE(Font::pointSize(label->font()), 14.0);
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(153, 153, 153));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        QCOMPARE(pull->refreshArrow()->geometry(), QRect(100, 11, 18, 18));
        QVERIFY(!pull->refreshArrow()->pixmap().isNull());
        QCOMPARE(pull->refreshSpinner()->geometry(), QRect(150, 10, 20, 20));
        QCOMPARE(pull->refreshSpinner()->activityIndicatorViewStyle(), ActivityIndicatorView::Style::Gray);
        QVERIFY(!pull->refreshSpinner()->isVisible());
    }

    void pullAndRelease_data() {
        QTest::addColumn<qreal>("y");
        QTest::addColumn<bool>("turned");
        // The limit is inclusive. At 39 points the arrow stays and the release does nothing; at
        // exactly 40 the arrow turns and the release starts loading.
        QTest::newRow("39 points: not far enough") << -39.0 << false;
        QTest::newRow("40 points") << -40.0 << true;
        QTest::newRow("further") << -75.0 << true;
    }
    void pullAndRelease() {
        QFETCH(qreal, y);
        QFETCH(bool, turned);
        Page page;
        ProductScroll owner(&page);
        owner.pullTo(y);
        QVERIFY(owner.pull->isDragging());
        // A turned arrow stands at half a circle. In the row below the limit the angle is 0 from
        // the start, so this passes at once and the checks after the release carry that row.
        QTRY_VERIFY(near(owner.arrowTurn(), turned ? M_PI : 0));
        owner.release();
        QVERIFY(!owner.pull->isDragging());
        QCOMPARE(owner.pull->isLoading(), turned);
        QCOMPARE(page.asked, turned ? 1 : 0);
        // While loading, the label is emptied and the spinner takes its place.
        QCOMPARE(owner.pull->refreshLabel()->text(), turned ? QString() : QStringLiteral("拉动返回"));
        QCOMPARE(owner.pull->refreshSpinner()->isVisible(), turned);
    }

    void arrowTurnsBackWhenPushedUpAgain() {
        Page page;
        ProductScroll owner(&page);
        owner.pullTo(-50);
        QTRY_VERIFY(near(owner.arrowTurn(), M_PI));
        owner.scroll.setContentOffset(QPointF(0, -20));
        // Reported directly, since pullTo would begin a second drag. At 20 points the pull is back
        // under the limit of 40 while the finger is still down.
        owner.pull->scrollViewDidScroll(&owner.scroll);
        QTRY_VERIFY(near(owner.arrowTurn(), 0));
    }

    void stopLoadingPutsTheViewBackAboveTheContent() {
        Page page;
        ProductScroll owner(&page);
        owner.pullTo(-60);
        QTRY_VERIFY(near(owner.arrowTurn(), M_PI));
        owner.release();
        QVERIFY(owner.pull->isLoading());
        owner.pull->stopLoading();
        QVERIFY(!owner.pull->isLoading());
        // The view does not return to its first frame at -60. It now spans -40 to 0, so its lower
        // edge touches the content's top.
        QTRY_COMPARE(owner.pull->contentFrame(), QRect(0, -40, 320, 40));
        QCOMPARE(owner.pull->geometry(), QRect(0, 20, 320, 40)); // the content is still pulled 60 down
        QCOMPARE(owner.pull->refreshLabel()->text(), QStringLiteral("拉动返回"));
        QVERIFY(owner.pull->refreshArrow()->isVisible());
        QVERIFY(near(owner.arrowTurn(), 0));
        QVERIFY(!owner.pull->refreshSpinner()->isAnimating());
        QVERIFY(!owner.pull->refreshSpinner()->isVisible());
        QCOMPARE(page.asked, 1);
    }

    void busyUntilStoppedWithAQuietDelegate() {
        // QuietPage overrides nothing, so this compiles only as long as the delegate's method has
        // a default body.
        QuietPage page;
        ProductScroll owner(&page);
        owner.pullTo(-40);
        // Released without waiting for the arrow, so loading must follow from the pull of 40
        // points and not from a finished turn.
        owner.release();
        QVERIFY(owner.pull->isLoading());
        QVERIFY(TestSupport::runQueued()); // nothing queued ends it
        QVERIFY(owner.pull->isLoading());
        QVERIFY(owner.pull->refreshSpinner()->isAnimating());
        owner.pull->stopLoading();
        QTRY_COMPARE(owner.pull->refreshLabel()->text(), QStringLiteral("拉动返回"));
    }

    void startLoadingTwiceAsksOnceAndDragsWhileBusyAreIgnored() {
        Page page;
        ProductScroll owner(&page);
        owner.pull->startLoading();
        owner.pull->startLoading();
        QCOMPARE(page.asked, 1);
        // 80 points is twice the limit, so this pull would count if the view were not already
        // loading.
        owner.pullTo(-80);
        QVERIFY(!owner.pull->isDragging());
        owner.release();
        // No turn of the arrow began, nor anything queued.
        QVERIFY(owner.pull->refreshArrow()->findChildren<QAbstractAnimation*>().isEmpty());
        QVERIFY(TestSupport::runQueued());
        QVERIFY(near(owner.arrowTurn(), 0));
        QCOMPARE(page.asked, 1);
    }
};

NW_TEST(NLPullDownRefreshViewTest)
#include "NLPullDownRefreshViewTest.moc"
