/*
 * Runs property animations on plain widgets and reads the values back through Animation's
 * current... functions. Animation::animate() takes a duration, an optional delay, a list of
 * changes and a completion, and returns the running animation, or null when there is nothing to
 * run. The animation disposes of itself, so tests that look at it afterwards hold it in a
 * QPointer. Timer's rate is shared: init() sets it to 10, and a test that needs real time changes
 * it.
 */
#include "platform/ui/animation/Animation.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QGraphicsBlurEffect>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QSequentialAnimationGroup>
#include <QTest>
#include <QtMath>

class AnimationTest : public QObject {
    Q_OBJECT

    static QVariant valueOf(QWidget* widget, int property) {
        // The property travels as an int because that is what the data column holds. A value
        // outside the enumeration falls through to an invalid QVariant.
        switch (Animation::Property(property)) {
        case Animation::Property::Frame:
            return widget->geometry();
        case Animation::Property::Center:
            return Animation::currentCenter(widget);
        case Animation::Property::Alpha:
            return Animation::currentAlpha(widget);
        case Animation::Property::BackgroundColor:
            return Animation::currentBackgroundColor(widget);
        case Animation::Property::Rotation:
            return Animation::currentRotation(widget);
        }
        return {};
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10); // 0.25 s -> 25 ms
    }

    void endStatesAndCompletion_data() {
        QTest::addColumn<int>("property");
        QTest::addColumn<QVariant>("to");
        QTest::newRow("frame") << int(Animation::Property::Frame) << QVariant(QRect(-375, 597, 375, 70));
        QTest::newRow("centre") << int(Animation::Property::Center) << QVariant(QPoint(200, 300));
        QTest::newRow("alpha") << int(Animation::Property::Alpha) << QVariant(0.35);
        QTest::newRow("background colour")
            << int(Animation::Property::BackgroundColor) << QVariant(QColor(0, 0, 0, 89));
        QTest::newRow("rotation") << int(Animation::Property::Rotation) << QVariant(M_PI);
    }
    void endStatesAndCompletion() {
        QFETCH(int, property);
        QFETCH(QVariant, to);
        QWidget parent;
        parent.resize(375, 667);
        auto* widget = new QWidget(&parent);
        widget->setGeometry(0, 597, 375, 70);
        parent.show();
        // Read before the animation is made and compared right after, so a change written during
        // the call itself would be noticed.
        const QVariant start = valueOf(widget, property);
        int completions = 0;
        QVariant atCompletion;
        const QPointer<QAbstractAnimation> animation =
            Animation::animate(0.25, {Animation::Change{widget, Animation::Property(property), to}}, [&] {
                ++completions;
                // Sampled inside the completion, which shows that the end value is already in
                // place when the callback runs.
                atCompletion = valueOf(widget, property);
            });
        QCOMPARE(valueOf(widget, property), start); // nothing jumps
        QCOMPARE(completions, 0);
        QTRY_COMPARE(completions, 1);
        // Reals may differ in their last digits after interpolation. qFuzzyCompare() is relative
        // and useless around zero, but the targets here, 0.35 and π, are well away from it.
        if (property == int(Animation::Property::Alpha) || property == int(Animation::Property::Rotation))
            QVERIFY(qFuzzyCompare(atCompletion.toReal(), to.toReal()));
        else
            QCOMPARE(atCompletion, to);
        QTRY_VERIFY(!animation); // gone after its completion: it cannot complete again
        QCOMPARE(completions, 1);
    }

    void delayAndSeveralChanges() {
        QWidget a;
        QWidget b;
        a.setGeometry(0, 0, 10, 10);
        bool done = false;
        // The second number is the delay and the first the duration. With a delay the result is a
        // sequential group whose first part is the wait: 0.3 s, or 30 ms at rate 10.
        auto* animation = qobject_cast<QSequentialAnimationGroup*>(Animation::animate(
            0.2, 0.3, {Animation::frame(&a, QRect(50, 0, 10, 10)), Animation::alpha(&b, 0.0)},
            [&] { done = true; }));
        QVERIFY(animation);
        QCOMPARE(animation->animationAt(0)->duration(), Timer::milliseconds(0.3)); // the delay comes first
        // Nothing moves in the delay: at its end both are where they were.
        bool delayEnded = false;
        QRect frameAfterDelay;
        qreal alphaAfterDelay = -1;
        // Context for the connection below. Declared after the variables the lambda writes, it is
        // destroyed before them, which cuts the connection while they still exist.
        QObject watch;
        connect(animation, &QSequentialAnimationGroup::currentAnimationChanged, &watch, [&] {
            // Only the first change of part marks the end of the delay; a later one would
            // overwrite the samples with moved values. Sampling in the signal avoids depending on
            // when the test happens to look.
            if (delayEnded) return;
            delayEnded = true;
            frameAfterDelay = a.geometry();
            alphaAfterDelay = Animation::currentAlpha(&b);
        });
        QCOMPARE(a.geometry(), QRect(0, 0, 10, 10));
        QCOMPARE(Animation::currentAlpha(&b), 1.0);
        QTRY_VERIFY(done);
        QVERIFY(delayEnded);
        QCOMPARE(frameAfterDelay, QRect(0, 0, 10, 10));
        QCOMPARE(alphaAfterDelay, 1.0);
        QCOMPARE(a.geometry(), QRect(50, 0, 10, 10));
        QCOMPARE(Animation::currentAlpha(&b), 0.0);
    }

    void zeroDurationIsImmediate() {
        QWidget w;
        bool done = false;
        QAbstractAnimation* animation = Animation::animate(
            0, {Animation::center(&w, QPoint(40, 40)), Animation::backgroundColor(&w, Qt::red)},
            [&] { done = true; });
        // With no duration there is no animation object: the values are set and the completion is
        // called before animate() returns, so no wait is needed.
        QVERIFY(!animation);
        QVERIFY(done);
        QCOMPARE(Animation::currentCenter(&w), QPoint(40, 40));
        QCOMPARE(Animation::currentBackgroundColor(&w), QColor(Qt::red));
    }

    void newerAnimationTakesThePropertyOver() {
        QWidget w;
        w.setGeometry(0, 0, 10, 10);
        QStringList finished;
        // At rate 10 this one lasts 50 ms and the newer one 20 ms. If the older still wrote the
        // frame after losing it, the widget would end at (100, 0). It gives up the property but
        // still completes.
        Animation::animate(0.5, {Animation::frame(&w, QRect(100, 0, 10, 10))}, [&] { finished << "older"; });
        Animation::animate(0.2, {Animation::frame(&w, QRect(0, 100, 10, 10))}, [&] { finished << "newer"; });
        // Both complete (in one frame when the machine stalls past both ends, so in no fixed
        // order), and the newer end state stays.
        QTRY_COMPARE(finished.size(), 2);
        finished.sort();
        QCOMPARE(finished, (QStringList{"newer", "older"}));
        QCOMPARE(w.geometry(), QRect(0, 100, 10, 10));
    }

    void finishJumpsToTheEnd() {
        QWidget w;
        bool done = false;
        // At the normal rate the animation would take ten seconds, so the end state checked below
        // can only come from finish(), which also runs the completion before it returns.
        Timer::setRate(1);
        QPointer<QAbstractAnimation> animation =
            Animation::animate(10, {Animation::alpha(&w, 0.0)}, [&] { done = true; });
        Animation::finish(animation);
        QVERIFY(done);
        QCOMPARE(Animation::currentAlpha(&w), 0.0);
        // Back to alpha 1: the opacity effect goes again.
        Animation::setAlpha(&w, 1.0);
        QVERIFY(!w.graphicsEffect());
    }

    void droppedWithItsContext() {
        bool done = false;
        auto* w = new QWidget;
        const QPointer<QAbstractAnimation> animation =
            Animation::animate(0.2, {Animation::frame(w, QRect(5, 5, 5, 5))}, [&] { done = true; });
        QVERIFY(animation);
        delete w;
        QVERIFY(!animation); // gone with it: nothing is left to complete
        // Delivers anything already posted, so a completion queued before the widget was deleted
        // would show up in the check below.
        QCoreApplication::sendPostedEvents();
        QVERIFY(!done);
    }

    // Like the phone's rotation transform, a turn goes the short way round to the new angle.
    void rotationTurnsTheShortWay_data() {
        QTest::addColumn<qreal>("from");
        QTest::addColumn<qreal>("to");
        QTest::addColumn<qreal>("halfway");
        QTest::addColumn<qreal>("end");
        // Angles are read back within one turn, so 2π reads as 0. From π to 2π the turn passes
        // 1.5π and ends at 0, while from 0 to 2π there is no difference to turn through. A half
        // turn is equally short both ways and goes upwards.
        QTest::newRow("0 to π") << 0.0 << M_PI << M_PI / 2 << M_PI;
        QTest::newRow("π on to 2π, upright") << M_PI << 2 * M_PI << 1.5 * M_PI << 0.0;
        QTest::newRow("0 to 2π stays") << 0.0 << 2 * M_PI << 0.0 << 0.0;
        QTest::newRow("π/2 back to 0") << M_PI / 2 << 0.0 << M_PI / 4 << 0.0;
    }
    void rotationTurnsTheShortWay() {
        QFETCH(qreal, from);
        QFETCH(qreal, to);
        QFETCH(qreal, halfway);
        QFETCH(qreal, end);
        QWidget w;
        Animation::setRotation(&w, from);
        bool done = false;
        QPointer<QAbstractAnimation> animation =
            Animation::animate(10, {Animation::rotation(&w, to)}, [&] { done = true; });
        QVERIFY(animation);
        // Paused and then set to half its total time, so the middle is examined at an exact point
        // and not whenever the event loop gets there.
        animation->pause();
        animation->setCurrentTime(animation->totalDuration() / 2);
        QVERIFY2(qAbs(Animation::currentRotation(&w) - halfway) < 0.05,
                 qPrintable(QString::number(Animation::currentRotation(&w))));
        Animation::finish(animation);
        QVERIFY(done);
        QVERIFY(qAbs(Animation::currentRotation(&w) - end) < 1e-9);
    }

    // A widget holds one graphics effect, and setting another deletes the first. Alpha needs an
    // opacity effect, so on a widget that already has a blur setAlpha() changes nothing and the
    // alpha still reads 1.
    void otherEffectsAreLeftAlone() {
        QWidget w;
        auto* effect = new QGraphicsBlurEffect;
        w.setGraphicsEffect(effect);
        Animation::setAlpha(&w, 0.5);
        QCOMPARE(w.graphicsEffect(), effect);
        QCOMPARE(Animation::currentAlpha(&w), 1.0);
    }
};

NW_TEST(AnimationTest)
#include "AnimationTest.moc"
