/*
 * Touches a five-star bar and compares the number it stores, the stars it draws and the calls its
 * delegate receives. Numbers count from 0, so number 2 shows three stars, but a fresh bar also
 * reads 0 while showing none. Touches tell the delegate even when the number stays the same,
 * whereas setStarNumber() tells it nothing. Filled stars are counted in a rendered image, so the
 * drawing is tested independently of the stored number.
 */
#include "ui/RatingBar.h"
#include "RenderToImage.h"
#include "platform/Gestures.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Tag.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
// Bars of 210 × 30: slots of 30 points, stars of 24 centred in the first five.
constexpr int kTag = 7;

struct Rater : ratingViewDelegate {
    // Pairs of tag and number in order of arrival, so slots can check both how often the delegate
    // was called and with what.
    QList<QPair<qint64, qint64>> calls;
    void ratingViewTag(qint64 tag, qint64 number) override { calls << qMakePair(tag, number); }
};

struct Bar {
    // Must be declared before bar, whose initialiser takes its address; members are initialised in
    // declaration order. As the parent it also deletes the bar.
    QWidget screen;
    RatingBar* bar = new RatingBar(QRect(10, 10, 210, 30), &screen);
    Rater rater;
    Bar() {
        screen.resize(375, 100);
        Tag::set(bar, kTag);
        bar->setDelegate(&rater);
        screen.show();
    }
    // The stars a person sees filled: orange in the middle of the star.
    int filledStars() const {
        const QImage image = renderToImage(bar);
        int filled = 0;
        for (int k = 0; k < 5; ++k) {
            // Samples the centre of each slot: for k = 2 that is x = 75, the middle of a star that
            // starts at 63 and is 24 wide. The image has ratio 1, so points equal pixels.
            const QColor c = image.pixelColor(30 * k + 15, 16);
            if (c.red() > 230 && c.green() > 130 && c.green() < 180 && c.blue() < 40) ++filled;
        }
        return filled;
    }
};
} // namespace

class RatingBarTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void startsEmpty() {
        Bar b;
        // This is the width of a slot, not of the 24-point star; seven slots fill the 210 points.
        QCOMPARE(b.bar->starWidth(), 30.0);
        QCOMPARE(b.bar->starNumber(), 0);
        QCOMPARE(b.filledStars(), 0);
        QCOMPARE(Layer::of(b.bar)->backgroundColor(), QColor(Qt::white));
        const auto stars = b.bar->bottomView()->findChildren<QLabel*>();
        QCOMPARE(stars.size(), 5);
        // The third slot starts at 2 × 30 = 60, and centring 24 in 30 leaves a margin of 3 on each
        // side.
        QCOMPARE(stars.at(2)->geometry(), QRect(63, 3, 24, 24));
        QVERIFY(!stars.at(2)->pixmap().isNull());
    }

    void tapsOnStars_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("filled");
        // The number stays 0 as on a fresh bar, yet the tap must still fill the first star and
        // reach the delegate.
        QTest::newRow("first star") << 15 << 0 << 1;
        QTest::newRow("fifth star") << 135 << 4 << 5;
        QTest::newRow("right of the fifth, slot 6") << 165 << 5 << 5;
        // 205 / 30 falls in slot index 6, but the number stops at 5, and only five stars exist to
        // be filled.
        QTest::newRow("right of the fifth, slot 7") << 205 << 5 << 5;
    }
    void tapsOnStars() {
        QFETCH(int, x);
        QFETCH(int, number);
        QFETCH(int, filled);
        Bar b;
        QTest::mouseClick(b.bar, Qt::LeftButton, Qt::NoModifier, QPoint(x, 15));
        QCOMPARE(b.bar->starNumber(), number);
        QCOMPARE(b.filledStars(), filled);
        // Exactly one call is expected, so press and release of one click must not both report.
        QCOMPARE(b.rater.calls, (QList<QPair<qint64, qint64>>{{kTag, number}}));
    }

    void dragSetsTheStarUnderTheFinger() {
        Bar b;
        Gestures::drag(b.bar, QPoint(15, 15), QPoint(100, 15)); // ends on the fourth star
        QCOMPARE(b.bar->starNumber(), 3);
        QCOMPARE(b.filledStars(), 4);
        QVERIFY(b.rater.calls.size() >= 2); // every event of the drag
        QCOMPARE(b.rater.calls.last(), qMakePair(qint64(kTag), qint64(3)));

        // Straight beyond the last slot, or left of the bar: nothing changes, but the delegate
        // still hears.
        b.rater.calls.clear();
        // The press at x = 100 hits the star already set (100 / 30 = 3), so a changed number could
        // only come from the move out of the bar.
        Gestures::drag(b.bar, QPoint(100, 15), QPoint(300, 15), false, 1);
        QCOMPARE(b.bar->starNumber(), 3);
        Gestures::drag(b.bar, QPoint(100, 15), QPoint(-80, 15), false, 1);
        QCOMPARE(b.bar->starNumber(), 3);
        QVERIFY(!b.rater.calls.isEmpty());
        for (const auto& call : b.rater.calls)
            QCOMPARE(call.second, 3);
    }

    void disabledBarIgnoresTouches() {
        Bar b;
        b.bar->setEnable(false);
        // On an enabled bar this click would give 4 and the drag 3, so a number of 0 shows that
        // both were ignored.
        QTest::mouseClick(b.bar, Qt::LeftButton, Qt::NoModifier, QPoint(135, 15));
        Gestures::drag(b.bar, QPoint(15, 15), QPoint(100, 15));
        QCOMPARE(b.bar->starNumber(), 0);
        QCOMPARE(b.filledStars(), 0);
        QVERIFY(b.rater.calls.isEmpty());
    }

    void setStarNumberShowsWithoutTellingTheDelegate() {
        Bar b;
        b.bar->setStarNumber(0); // the current value: nothing, not even the first star
        QCOMPARE(b.filledStars(), 0);
        b.bar->setStarNumber(2);
        QCOMPARE(b.bar->starNumber(), 2);
        QCOMPARE(b.filledStars(), 3);
        // The top view is as wide as the filled slots: (2 + 1) × 30 = 90.
        QCOMPARE(b.bar->topView()->width(), 90);
        QVERIFY(b.rater.calls.isEmpty());
    }

    void viewColorPaintsTheBarAndBothLayers() {
        Bar b;
        b.bar->setViewColor(Qt::yellow);
        // The cast gives the list's elements one common type, QWidget*, which the braces need for
        // deduction.
        for (QWidget* view : {static_cast<QWidget*>(b.bar), b.bar->topView(), b.bar->bottomView()})
            QCOMPARE(Layer::of(view)->backgroundColor(), QColor(Qt::yellow));
    }
};

NW_TEST(RatingBarTest)
#include "RatingBarTest.moc"
