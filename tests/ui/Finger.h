#pragma once

#include "support/TestSupport.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <optional>

// A finger on the window, where a person would touch: events go through the window, so widgets
// that take no touches let them through, and a widget that moves under the finger keeps the touch.
namespace Finger {

inline QPoint inWindow(QWidget* target, QPoint at) {
    return target->mapTo(target->window(), at);
}

// At the middle of `target`, or at `at` in its coordinates.
inline void tap(QWidget* target, std::optional<QPoint> at = std::nullopt) {
    TestSupport::waitUntilStill(target);
    QTest::mouseClick(target->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      inWindow(target, at.value_or(target->rect().center())));
}

// From `from` by `by` in small steps (positions in `target`'s coordinates at the start), then up.
inline void drag(QWidget* target, QPoint from, QPoint by, int steps = 8) {
    QWindow* window = target->window()->windowHandle();
    const QPoint start = inWindow(target, from);
    TestSupport::waitUntilStill(target);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(window, start + by * i / steps);
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, start + by);
}

} // namespace Finger
