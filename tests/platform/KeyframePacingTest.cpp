/*
 * Stops a flight halfway through its time, reads how far the view has come, then lets it run out.
 * The path is straight and 300 long, so the view's x shows directly what the easing curve made of
 * half the time.
 */
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/animation/KeyframeAnimation.h"
#include "support/TestSupport.h"

#include <QAbstractAnimation>
#include <QTest>

// The pacing of a flight along a path: linear goes evenly, ease-out is ahead halfway through;
// both end at the path's end.
class KeyframePacingTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10);
    }

    void pacing_data() {
        QTest::addColumn<QEasingCurve>("pacing");
        QTest::addColumn<int>("halfwayX");
        // At half the time, linear gives 0.5 × 300 = 150, while ease-out gives (1 - 0.5²) × 300 =
        // 225.
        QTest::newRow("linear") << QEasingCurve(QEasingCurve::Linear) << 150;
        QTest::newRow("ease-out") << QEasingCurve(QEasingCurve::OutQuad) << 225;
    }
    void pacing() {
        QFETCH(QEasingCurve, pacing);
        QFETCH(int, halfwayX);
        QWidget parent;
        parent.resize(375, 667);
        auto* view = new QWidget(&parent);
        view->setGeometry(0, 0, 10, 10);
        QPainterPath line(QPointF(0, 100));
        // With the control point exactly midway, x grows evenly along the curve, so any unevenness
        // comes from the pacing.
        line.quadTo(QPointF(150, 100), QPointF(300, 100)); // a straight quadratic curve
        QList<bool> ends;
        QAbstractAnimation* flight = KeyframeAnimation::animateAlongPath(
            view, line, 1, KeyframeAnimation::RotationMode::None, [&](bool finished) { ends << finished; },
            pacing);
        QVERIFY(flight);
        // Paused first, so that the clock cannot move the view between setting the time and
        // reading its place.
        flight->pause();
        flight->setCurrentTime(flight->duration() / 2);
        // Two pixels of slack allow for rounding to whole pixels.
        QVERIFY2(qAbs(Animation::currentCenter(view).x() - halfwayX) <= 2,
                 qPrintable(QString::number(Animation::currentCenter(view).x())));
        // The flight goes on from the middle and must still report its end once; the raw pointer
        // is not used after that.
        flight->resume();
        QTRY_COMPARE(ends, QList<bool>{true});
        QCOMPARE(Animation::currentCenter(view), QPoint(300, 100));
    }
};

NW_TEST(KeyframePacingTest)
#include "KeyframePacingTest.moc"
