#include "platform/foundation/Timer.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QTest>

// A finger held on a button: the long press begins once it has stayed 0.8 s and ends as it lifts,
// and the button then does not fire; lifted sooner or moved away, the touch is the button's tap.
class LongPressGestureRecognizerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void press_data() {
        QTest::addColumn<double>("held");   // seconds before the finger lifts
        QTest::addColumn<QPoint>("moveTo"); // where it moves while down (null: stays)
        QTest::addColumn<bool>("longPress");
        QTest::newRow("held long enough") << 1.2 << QPoint() << true;
        QTest::newRow("lifted too soon") << 0.3 << QPoint() << false;
        QTest::newRow("moved away first") << 1.2 << QPoint(10, 80) << false;
        QTest::newRow("a small move") << 1.2 << QPoint(16, 24) << true;
    }
    void press() {
        QFETCH(double, held);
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
        else
            QTest::qWait(Timer::milliseconds(held));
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
        // Nothing is left running: a later wait changes nothing.
        QTest::qWait(Timer::milliseconds(1));
        QCOMPARE(states.size(), longPress ? 2 : 0);
    }
};

NW_TEST(LongPressGestureRecognizerTest)
#include "LongPressGestureRecognizerTest.moc"
