#pragma once

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

// Finger-like mouse gestures for the scroll and list tests. Events go to one widget that stays put
// (the scroll view itself), so that positions do not move with the content under the finger.
namespace Gestures {

// Presses at `from` and moves to `to` in `steps` moves, keeping the button down.
inline void pressAndMove(QWidget* widget, QPoint from, QPoint to, int steps = 4) {
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(widget, from + (to - from) * i / steps);
}

// Lifts the finger at `at`: after a rest (no speed, the content stops where it is) or at once,
// carrying the speed of the last moves (a fling).
inline void release(QWidget* widget, QPoint at, bool fling = false) {
    QTest::mouseRelease(widget, Qt::LeftButton, {}, at, fling ? -1 : 200);
}

inline void drag(QWidget* widget, QPoint from, QPoint to, bool fling = false, int steps = 4) {
    pressAndMove(widget, from, to, steps);
    release(widget, to, fling);
}

// Turns the mouse wheel by `notches` (positive: towards the user, scrolling the content up).
inline bool wheel(QWidget* widget, int notches, QPoint at = QPoint(10, 10)) {
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

} // namespace Gestures
