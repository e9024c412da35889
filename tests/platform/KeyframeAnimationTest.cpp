/*
 * Flies a small widget along a curve and checks where it ends, how far it is turned and what its
 * completion callback is told. Animation reads back the centre and rotation, and a QPointer to the
 * flight shows when it has deleted itself. The rule throughout is one report for each flight: true
 * when it reaches the end, false when it is cut short.
 */
#include "platform/ui/animation/KeyframeAnimation.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Layer.h"
#include "support/TestSupport.h"

#include <QAbstractAnimation>
#include <QPointer>
#include <QTest>
#include <QtMath>
#include <cmath>

namespace {
// From (100, 300) bending up and left, then down to (325, 625): the last stretch comes from the
// second control point (−80, 100).
QPainterPath curve() {
    QPainterPath path(QPointF(100, 300));
    path.cubicTo(QPointF(100, 300), QPointF(-80, 100), QPointF(325, 625));
    return path;
}
} // namespace

class KeyframeAnimationTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10);
    }

    void flightEndsAtThePathsEnd_data() {
        QTest::addColumn<bool>("turns");
        QTest::newRow("turning with the path") << true;
        QTest::newRow("upright") << false;
    }
    void flightEndsAtThePathsEnd() {
        QFETCH(bool, turns);
        QWidget parent;
        parent.resize(375, 667);
        auto* view = new QWidget(&parent);
        view->setGeometry(0, 0, 20, 20);
        parent.show();
        QList<bool> results;
        // The callback fills a local list by reference, so the list has to outlive the flight.
        // Starting alone must report nothing.
        const QPointer<QAbstractAnimation> flight = KeyframeAnimation::animateAlongPath(
            view, curve(), 0.5,
            turns ? KeyframeAnimation::RotationMode::Auto : KeyframeAnimation::RotationMode::None,
            [&](bool finished) { results << finished; });
        QVERIFY(results.isEmpty());
        QTRY_COMPARE(results, QList<bool>{true});
        // It is the centre that follows the path, not the corner: the 20 by 20 view ends with its
        // centre on the path's last point.
        QCOMPARE(Animation::currentCenter(view), QPoint(325, 625));
        // Turned like the last stretch of the path, clockwise from the x axis.
        const qreal tangent = std::atan2(625.0 - 100, 325.0 + 80);
        QVERIFY2(qAbs(Animation::currentRotation(view) - (turns ? tangent : 0.0)) < 0.01,
                 qPrintable(QString::number(Animation::currentRotation(view))));
        QTRY_VERIFY(!flight); // gone after its end: it reports no more
        QCOMPARE(results.size(), 1);
    }

    void interruptedFlightsReportNotFinished_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("view destroyed") << QStringLiteral("destroy");
        QTest::newRow("view taken from its parent") << QStringLiteral("remove");
        QTest::newRow("a newer flight") << QStringLiteral("newer");
        QTest::newRow("stopped") << QStringLiteral("stop");
    }
    // Each way of interrupting must give the first flight a single false. The interruption follows
    // the start with no event loop turn in between, so the long flight cannot have finished by
    // itself.
    void interruptedFlightsReportNotFinished() {
        QFETCH(QString, how);
        QWidget parent;
        QPointer<QWidget> view = new QWidget(&parent);
        view->setGeometry(0, 0, 20, 20);
        QList<bool> first;
        QList<bool> second;
        QPointer<QAbstractAnimation> flight =
            KeyframeAnimation::animateAlongPath(view, curve(), 100, KeyframeAnimation::RotationMode::Auto,
                                                [&](bool finished) { first << finished; });
        QVERIFY(flight);
        if (how == QLatin1String("destroy")) {
            // The flight must notice that its view is gone and still report; the QPointer `view`
            // becomes null here.
            delete view;
        } else if (how == QLatin1String("remove")) {
            view->setParent(nullptr);
        } else if (how == QLatin1String("newer")) {
            // A view carries one flight at a time: starting this one ends the first, and then it
            // runs to its own end and reports true.
            KeyframeAnimation::animateAlongPath(view, curve(), 0.1, KeyframeAnimation::RotationMode::None,
                                                [&](bool finished) { second << finished; });
        } else {
            flight->stop();
        }
        // Compared without waiting: the false must have been reported before the interrupting call
        // returned.
        QCOMPARE(first, QList<bool>{false});
        if (how == QLatin1String("newer")) QTRY_COMPARE(second, QList<bool>{true});
        QTRY_VERIFY(!flight); // gone, and nothing more is reported
        QCOMPARE(first, QList<bool>{false});
        // A view taken from its parent belongs to the test and is deleted here. A destroyed one is
        // null by now, and in the other cases `parent` deletes it.
        if (view && !view->parent()) delete view;
    }
};

NW_TEST(KeyframeAnimationTest)
#include "KeyframeAnimationTest.moc"
