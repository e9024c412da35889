#include "platform/ui/controls/LongPressGestureRecognizer.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>

// A finger held on a button: the long press begins once it has stayed 0.8 s and ends as it lifts,
// and the button then does not fire; lifted sooner or moved away, the touch is the button's tap.
class LongPressGestureRecognizerTest : public QObject {
    Q_OBJECT
    // Whether the recognizer's wait for the 0.8 s runs.
    static bool holdRunning(const QObject* recognizer) {
        const QList<QTimer*> timers = recognizer->findChildren<QTimer*>();
        return std::any_of(timers.begin(), timers.end(), [](QTimer* timer) { return timer->isActive(); });
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    // The finger lifts once the long press has begun, or (no long press) at once: still within
    // the 0.8 s when it stayed, and after a move away that ended the wait.
    void press_data() {
        QTest::addColumn<QPoint>("moveTo"); // where it moves while down (null: stays)
        QTest::addColumn<bool>("longPress");
        QTest::newRow("held long enough") << QPoint() << true;
        QTest::newRow("lifted too soon") << QPoint() << false;
        QTest::newRow("moved away first") << QPoint(10, 80) << false;
        QTest::newRow("a small move") << QPoint(16, 24) << true;
    }
    void press() {
        QFETCH(QPoint, moveTo);
        QFETCH(bool, longPress);
        QWidget root;
        root.resize(200, 200);
        auto* button = new QPushButton(QStringLiteral("键"), &root);
        button->setGeometry(20, 20, 100, 44);
        root.show();
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicks; });
        QList<GestureRecognizer::State> states;
        auto* recognizer =
            new LongPressGestureRecognizer(button, [&](GestureRecognizer* g) { states << g->state(); });
        recognizer->setMinimumPressDuration(0.8);
        const QPoint down(10, 20);
        QTest::mousePress(button, Qt::LeftButton, {}, down);
        if (!moveTo.isNull()) {
            QMouseEvent move(QEvent::MouseMove, moveTo, button->mapToGlobal(moveTo), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(button, &move);
        }
        if (longPress)
            QTRY_COMPARE(states, QList<GestureRecognizer::State>{GestureRecognizer::Began});
        else // the 0.8 s still run while the finger stays; a move away ended them
            QCOMPARE(holdRunning(recognizer), moveTo.isNull());
        QTest::mouseRelease(button, Qt::LeftButton, {}, moveTo.isNull() ? down : moveTo);
        if (longPress) {
            QCOMPARE(states,
                     (QList<GestureRecognizer::State>{GestureRecognizer::Began, GestureRecognizer::Ended}));
            QCOMPARE(clicks, 0);
        } else {
            QVERIFY(states.isEmpty());
            QCOMPARE(clicks, moveTo.isNull() ? 1 : 0);
        }
        QVERIFY(!button->isDown());
        // Nothing is left running that could change it later.
        QVERIFY(!holdRunning(recognizer));
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(states.size(), longPress ? 2 : 0);
    }
};

NW_TEST(LongPressGestureRecognizerTest)
#include "LongPressGestureRecognizerTest.moc"
