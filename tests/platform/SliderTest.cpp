/*
 * Drives a slider with mouse events and checks its value, its tracking state and its signals. The
 * drag test presses on the thumb, moves and releases at the point its data row gives; the other
 * test sets the value in code and clicks beside the thumb. Both use the same widget size and
 * range, from which the positions and expected values follow.
 */
#include "platform/ui/controls/Slider.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

namespace {
// Sends a move with the left button held; the event is handled before this returns, so the result
// can be checked at once. The position is a QPointF because a row uses x = 36.5, which the
// whole-pixel QPoint of QTest::mouseMove could not carry.
void moveTo(QWidget* widget, QPointF to) {
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}
} // namespace

// The slider: a finger that takes the thumb drags it along a fractional range; the lift reports
// whether it ended inside; a press away from the thumb and setValue() send nothing.
class SliderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void drag_data() {
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<float>("value");
        QTest::addColumn<bool>("inside");
        // 228 wide, thumb 28: the thumb's centre runs from 14 to 214, 200 points for 17 to 25.
        QTest::newRow("to the middle") << QPointF(114, 20) << 21.0f << true;
        // x = 400 lies beyond 214, the last place of the thumb's centre, so the value stops at 25.
        // The point is also outside the 228 by 40 widget, so the lift counts as outside.
        QTest::newRow("past the end, below it") << QPointF(400, 90) << 25.0f << false;
        // 22.5 of 200 points over a range of 8 is 0.9, so the value is 17 + 0.9 = 17.9.
        QTest::newRow("a fraction") << QPointF(14 + 22.5, 20) << 17.9f << true;
    }
    void drag() {
        QFETCH(QPointF, to);
        QFETCH(float, value);
        QFETCH(bool, inside);
        Slider slider;
        slider.setGeometry(0, 0, 228, 40);
        slider.setMinimumValue(17);
        slider.setMaximumValue(25);
        slider.setValue(17);
        slider.show();
        QSignalSpy changed(&slider, &Slider::valueChanged);
        QSignalSpy upInside(&slider, &Slider::touchUpInside);
        QSignalSpy upOutside(&slider, &Slider::touchUpOutside);
        // At the minimum the thumb's centre is at x = 14, so this press takes the thumb and starts
        // the tracking.
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(14, 20));
        QVERIFY(slider.isTracking());
        moveTo(&slider, to);
        QVERIFY(!changed.isEmpty());
        // The lift repeats the position of the move, since where it happens decides between the
        // inside and outside signals.
        QMouseEvent release(QEvent::MouseButtonRelease, to, slider.mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&slider, &release);
        // One point of travel is worth 8 / 200 = 0.04, so this tolerance allows for float rounding
        // but not for a position rounded to a whole point.
        QVERIFY(qAbs(slider.value() - value) < 0.01f);
        QCOMPARE(upInside.size(), inside ? 1 : 0);
        QCOMPARE(upOutside.size(), inside ? 0 : 1);
        QVERIFY(!slider.isTracking());
    }

    void pressAwayFromTheThumbAndSetValueSendNothing() {
        Slider slider;
        slider.setGeometry(0, 0, 228, 40);
        slider.setMinimumValue(17);
        slider.setMaximumValue(25);
        slider.show();
        QSignalSpy changed(&slider, &Slider::valueChanged);
        QSignalSpy upInside(&slider, &Slider::touchUpInside);
        slider.setValue(30);
        QCOMPARE(slider.value(), 25.0f); // held at the maximum
        // The centre at 214 plus half of the 28 wide thumb gives 228, the right edge of the
        // widget.
        QCOMPARE(slider.thumbRect().right(), 228.0);
        // The thumb now covers x from 200 to 228, so x = 40 hits the bare track.
        QTest::mouseClick(&slider, Qt::LeftButton, {}, QPoint(40, 20));
        QVERIFY(changed.isEmpty());
        QVERIFY(upInside.isEmpty());
        QCOMPARE(slider.value(), 25.0f);
    }
};

NW_TEST(SliderTest)
#include "SliderTest.moc"
