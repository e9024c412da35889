/*
 * Drives a sliding panel with finger drags and taps and checks where its centre comes to rest. The
 * panel rests closed over the page, at centre x 187, or open to its right, at 407. Each test
 * builds its own screen, moves the panel, then polls the centre until the snap has ended.
 */
#include "ui/CustomView.h"
#include "Finger.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
// A page (the parent view, centre (187, 333)) with the panel over it, closed.
struct PanelScreen {
    // Declared first because the page's initialiser takes its address, and members are initialised
    // in this order.
    QWidget window;
    QWidget* page = new QWidget(&window);
    CustomView* panel;
    PanelScreen() {
        window.resize(375, 667);
        page->setGeometry(0, 0, 375, 667);
        auto* content = new QWidget;
        content->resize(375, 667);
        panel = new CustomView(content, page, &window);
        Animation::setCenter(panel, QPoint(187, 333));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    int centreX() const { return Animation::currentCenter(panel).x(); }
};
} // namespace

class CustomViewTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // One second of timer time passes in 100 ms.
        Timer::setRate(10);
    }

    void opensBeside() {
        PanelScreen s;
        // 220 right of the closed centre 187, which leaves 375 - 220 = 155 points of the panel on
        // screen.
        QCOMPARE(s.panel->openPointCenter(), QPointF(407, 333));
        QCOMPARE(s.panel->size(), QSize(375, 667));
        QCOMPARE(s.panel->contenView()->geometry(), QRect(0, 0, 375, 667));
    }

    void releasedItSnaps_data() {
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("released");
        QTest::addColumn<int>("settled");
        QTest::newRow("60 left of open: opens") << 160 << 347 << 407;
        // 187 + 140 = 327 is past the midpoint of 297 and still closes, so the limit is nearness
        // to the open place: 60 short opens, 80 short does not.
        QTest::newRow("80 left of open: closes") << 140 << 327 << 187;
        QTest::newRow("dragged left of closed") << -100 << 187 << 187;
    }
    void releasedItSnaps() {
        QFETCH(int, dx);
        QFETCH(int, released);
        QFETCH(int, settled);
        PanelScreen s;
        Finger::drag(s.panel, QPoint(100, 300), QPoint(dx, 0));
        QCOMPARE(s.centreX(), released); // where the finger left it, never left of closed
        QTRY_COMPARE(s.centreX(), settled);
        QCOMPARE(Animation::currentCenter(s.panel).y(), 333);
    }

    void aTapCloses() {
        PanelScreen s;
        // 187 + 200 = 387 is only 20 short of 407, so the panel snaps open.
        Finger::drag(s.panel, QPoint(100, 300), QPoint(200, 0));
        QTRY_COMPARE(s.centreX(), 407);
        Finger::tap(s.panel, QPoint(50, 300)); // on the part still on screen
        QTRY_COMPARE(s.centreX(), 187);
    }
};

NW_TEST(CustomViewTest)
#include "CustomViewTest.moc"
