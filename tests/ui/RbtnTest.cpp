/*
 * Presses, releases and lays out a tile button that dims while touched and runs a target's action
 * on a chosen control event. The touch slots follow one path: addTarget() stores target, action
 * and event, a press lowers alpha to 0.6, and a release or an interruption brings it back to 1.
 * They also cover targets and tiles that are deleted along the way. The remaining slots check
 * frames derived from the screen width, and the images and layer colours used for touch feedback.
 * The screen profile is shared state, so it is reset around each slot.
 */
#include "ui/Rbtn.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QTest>

class RbtnTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Screen::reset();
    }
    // Resetting after the slot as well keeps the width set by layout() from reaching whatever runs
    // next.
    void cleanup() { Screen::reset(); }

    void touches_data() {
        QTest::addColumn<int>("event");
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<int>("firedOnPress");
        // Counts are totals for one round, not additions: a touch down row has 1 after the press
        // and still 1 after the release.
        QTest::addColumn<int>("firedOnRelease");
        // The tile is 100 wide, so x = 150 is beyond its right edge.
        const QPoint inside(50, 50), outside(150, 50);
        QTest::newRow("up inside, released inside") << 64 << inside << 0 << 1;
        QTest::newRow("up inside, released outside") << 64 << outside << 0 << 0;
        QTest::newRow("touch down, released inside") << 1 << inside << 1 << 1;
        QTest::newRow("touch down, released outside") << 1 << outside << 1 << 1;
        // The tile stores and reports this event, but neither press nor release runs its action.
        QTest::newRow("another event") << 2 << inside << 0 << 0;
    }
    void touches() {
        QFETCH(int, event);
        QFETCH(QPoint, releaseAt);
        QFETCH(int, firedOnPress);
        QFETCH(int, firedOnRelease);
        QObject target;
        Rbtn tile(QRect(0, 0, 100, 100));
        QList<Rbtn*> senders;
        tile.addTarget(
            &target, [&](Rbtn* sender) { senders.append(sender); }, event);
        QCOMPARE(tile.delegate(), &target);
        QCOMPARE(tile.controlEvent(), event);

        // The second round shows that a finished touch leaves nothing behind that blocks or
        // doubles the next one.
        for (int round = 1; round <= 2; ++round) {
            QTest::mousePress(&tile, Qt::LeftButton, {}, QPoint(50, 50));
            QCOMPARE(tile.alpha(), 0.6);
            // Earlier rounds count in full, plus what this press adds. In round 2, touch down
            // expects 1 × 1 + 1 = 2, and up inside 1 × 1 + 0 = 1 until the release.
            QCOMPARE(senders.size(), (round - 1) * firedOnRelease + firedOnPress);
            QTest::mouseRelease(&tile, Qt::LeftButton, {}, releaseAt);
            QCOMPARE(tile.alpha(), 1.0);
            QCOMPARE(senders.size(), round * firedOnRelease);
        }
        for (Rbtn* sender : senders)
            QCOMPARE(sender, &tile);
    }

    void cutOffTouchOnlyRestoresAlpha_data() {
        QTest::addColumn<bool>("hide");
        QTest::newRow("hidden while pressed") << true;
        QTest::newRow("disabled while pressed") << false;
    }
    void cutOffTouchOnlyRestoresAlpha() {
        QFETCH(bool, hide);
        QWidget page;
        auto* tile = new Rbtn(QRect(0, 0, 100, 100), &page);
        int fired = 0;
        tile->addTarget(
            &page, [&](Rbtn*) { ++fired; }, Rbtn::kControlEventTouchUpInside);
        // Qt sends a hide event only to a widget that was visible, so the page must be shown for
        // the hide case to reach the tile.
        page.show();
        QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(tile->alpha(), 0.6);
        if (hide)
            tile->hide();
        else
            tile->setEnabled(false);
        // Alpha must recover at the interruption itself, before any release arrives.
        QCOMPARE(tile->alpha(), 1.0);
        // The release lies inside the tile and would normally fire, but the touch it belongs to
        // has already ended.
        QTest::mouseRelease(tile, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(fired, 0);
    }

    void actionOfAGoneTargetDoesNotRun() {
        Rbtn tile(QRect(0, 0, 100, 100));
        int fired = 0;
        auto* target = new QObject;
        tile.addTarget(
            target, [&](Rbtn*) { ++fired; }, Rbtn::kControlEventTouchUpInside);
        // The tile outlives its target here. The click must skip the action and still complete the
        // dimming and restoring.
        delete target;
        QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(fired, 0);
        QCOMPARE(tile.alpha(), 1.0);
    }

    void actionMayDeleteTheTile() {
        QObject target;
        auto* tile = new Rbtn(QRect(0, 0, 100, 100));
        QPointer<Rbtn> guard(tile);
        // The tile is deleted while its own press handler is running, so the handler must not
        // touch any member after the action returns.
        tile->addTarget(
            &target, [](Rbtn* sender) { delete sender; }, Rbtn::kControlEventTouchDown);
        QTest::mousePress(tile, Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(guard.isNull());
    }

    void layout_data() {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<qreal>("side");
        QTest::addColumn<QRect>("imageFrame");
        QTest::addColumn<QRect>("resizedFrame"); // in a tile of 200 × 150
        QTest::newRow("375") << 375 << 40.0 << QRect(30, 20, 40, 40) << QRect(80, 40, 40, 40);
        QTest::newRow("320") << 320 << 40.0 << QRect(30, 20, 40, 40) << QRect(80, 40, 40, 40);
        // The side grows with the screen, 40 × 414 / 375 = 44.16, but stays 40 at width 320.
        // Centred at (50, 40) in the 100 × 100 tile, the left edge is 50 - 22.08 = 27.92, rounded
        // to 28.
        QTest::newRow("414") << 414 << 44.16 << QRect(28, 18, 44, 44) << QRect(78, 38, 44, 44);
    }
    void layout() {
        QFETCH(int, screenWidth);
        QFETCH(qreal, side);
        QFETCH(QRect, imageFrame);
        QFETCH(QRect, resizedFrame);
        // Set before the tile is built, so that its image side comes from this width.
        Screen::setProfile(QSize(screenWidth, 700));
        Rbtn tile(QRect(10, 10, 100, 100));
        QCOMPARE(tile.imageViewWidth(), side);
        // Even an empty picture must give the image view its frame, which is checked below.
        tile.setImage(QPixmap(), 0);
        tile.setTitle(QStringLiteral("物业缴费"), 0);
        tile.setcustTitle(QStringLiteral("在线缴费"), 0);

        QCOMPARE(tile.imageView()->geometry(), imageFrame);
        QCOMPARE(tile.imageView()->objectName(), QStringLiteral("imageView"));
        QLabel* title = tile.titleLable();
        QCOMPARE(title->geometry(), QRect(0, 72, 100, 15));
        QCOMPARE(title->text(), QStringLiteral("物业缴费"));
        QCOMPARE(title->palette().color(QPalette::WindowText), QColor(102, 102, 102));
        QCOMPARE(Font::pointSize(title->font()), 12.0);
        QCOMPARE(title->alignment(), Qt::AlignCenter);
        QLabel* second = tile.custLable();
        // The labels stack without a gap: the title ends at 72 + 15 = 87, where this one starts,
        // and 87 + 13 = 100 is the bottom of the tile.
        QCOMPARE(second->geometry(), QRect(0, 87, 100, 13));
        QCOMPARE(second->text(), QStringLiteral("在线缴费"));
        // QColor compares 16-bit channels, so the expected value is built from the same fraction;
        // QColor(115, 115, 115) would be close but not equal.
        QCOMPARE(second->palette().color(QPalette::WindowText), QColor::fromRgbF(0.451f, 0.451f, 0.451f));
        QCOMPARE(Font::pointSize(second->font()), 11.0);

        // The picture stays centred at 0.4 of the height when the tile changes size.
        tile.resize(200, 150);
        // Qt holds back the resize event of a hidden widget until it is shown, so the new frame
        // can only be checked after this.
        tile.show();
        QCOMPARE(tile.imageView()->geometry(), resizedFrame);
    }

    void pictureFitsItsSquare() {
        Rbtn tile(QRect(0, 0, 100, 100));
        QPixmap wide(80, 40);
        wide.fill(Qt::red);
        tile.setImage(wide, 0);
        const QPixmap shown = tile.imageView()->pixmap();
        // Twice as wide as high, the picture is limited by its width: 80 shrinks to 40, and 40 to
        // 20 with it.
        QCOMPARE(shown.deviceIndependentSize(), QSizeF(40, 20));
    }

    void touchImages() {
        Rbtn tile(QRect(0, 0, 100, 100));
        tile.setTouchUpInsideImage(); // nothing to clear yet
        // Clearing must not create a layer when none exists.
        QVERIFY(!Layer::existing(tile.imageView()));
        tile.setTouchDownImage();
        // Black at 102 / 255 = 0.4 opacity. Clearing afterwards keeps the layer and only makes its
        // colour transparent.
        QCOMPARE(Layer::existing(tile.imageView())->backgroundColor(), QColor(0, 0, 0, 102));
        tile.setTouchUpInsideImage();
        QCOMPARE(Layer::existing(tile.imageView())->backgroundColor().alpha(), 0);
    }

    void chouuserDarkensAtSixTenths() {
        Rbtn tile(QRect(0, 0, 100, 100));
        QPixmap red(10, 6);
        red.fill(Qt::red);
        const QPixmap result = tile.chouuser(red, 0.2); // the alpha argument is not used
        QCOMPARE(result.deviceIndependentSize(), QSizeF(10, 6));
        const QColor pixel = result.toImage().pixelColor(5, 3);
        // 0.6 × 255 = 153, where the passed 0.2 would give 51. The tolerance of 1 allows for
        // rounding in the drawing.
        QVERIFY(qAbs(pixel.alpha() - 153) <= 1);
        QCOMPARE(pixel.red(), 255);
        QVERIFY(tile.chouuser(QPixmap(), 0.6).isNull());
    }
};

NW_TEST(RbtnTest)

#include "RbtnTest.moc"
