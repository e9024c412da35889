/*
 * Checks views that run a callback when tapped, and the values of one fixed transition. The tile
 * tests build a window holding a tile with a button and a picture, then send taps to the children
 * and count which side reacts. The taps go in only after the window is exposed.
 */
#include "Finger.h"
#include "platform/ui/animation/Transition.h"
#include "support/TestSupport.h"
#include "ui/LSTapImageView.h"
#include "ui/LSTapView.h"
#include "ui/LSTransView.h"

#include <QPushButton>
#include <QTest>

namespace {
// A tile as a nib lays it out: a button and a picture, then awakeFromNib().
struct Tile {
    QWidget screen;
    // The screen owns the tile, and the tile owns its button and picture, so none of them is
    // deleted by hand.
    LSTapView* tile = new LSTapView(&screen);
    QPushButton* button = new QPushButton(QStringLiteral("抢购"), tile);
    LSTapImageView* picture = new LSTapImageView(tile);
    int clicks = 0;
    Tile() {
        screen.resize(375, 200);
        tile->setGeometry(10, 10, 200, 100);
        button->setGeometry(10, 10, 80, 30);
        picture->setGeometry(100, 10, 80, 80);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        // Called when the subviews already exist, as after loading a nib; the tests then expect
        // taps on them to reach the tile.
        tile->awakeFromNib();
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
    }
};
} // namespace

class TapViewsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void aTapAnywhereOnTheTileRunsItsCallback() {
        Tile t;
        int taps = 0;
        t.tile->setTapBlock([&] { ++taps; });
        Finger::tap(t.button);
        QCOMPARE(taps, 1);
        QCOMPARE(t.clicks, 0); // the tile's subviews take no touches
        // The picture is a tap view in its own right, yet inside a tile its tap counts for the
        // tile.
        Finger::tap(t.picture);
        QCOMPARE(taps, 2);
    }

    void withoutACallbackATapDoesNothing() {
        Tile t;
        Finger::tap(t.button);
        QCOMPARE(t.clicks, 0);
        int taps = 0;
        t.tile->setTapBlock([&] { ++taps; });
        // Adding 10 instead of 1 tells the cases apart: 10 means replaced, 1 means the earlier one
        // stayed, 11 means both ran.
        t.tile->setTapBlock([&] { taps += 10; }); // the later callback replaces the earlier
        Finger::tap(t.tile);
        QCOMPARE(taps, 10);
    }

    void tapImageViewRunsItsCallback() {
        QWidget screen;
        screen.resize(200, 200);
        auto* picture = new LSTapImageView(&screen);
        picture->setGeometry(20, 20, 80, 80);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        Finger::tap(picture); // no callback yet: nothing
        int taps = 0;
        picture->setTapBlock([&] { ++taps; });
        Finger::tap(picture);
        Finger::tap(picture);
        // Two, not three: the tap made before the callback was set is not delivered later.
        QCOMPARE(taps, 2);
    }

    void mallTransition() {
        const Transition transition = LSTransView::getTransaction();
        QCOMPARE(transition.duration, 0.25);
        QCOMPARE(transition.type, QStringLiteral("fromTop"));
        QCOMPARE(transition.subtype, QStringLiteral("fromLeft"));
    }
};

NW_TEST(TapViewsTest)
#include "TapViewsTest.moc"
