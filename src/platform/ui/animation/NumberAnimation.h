#pragma once

#include <QEasingCurve>
#include <QString>
#include <functional>

class QAbstractAnimation;
class QObject;

// A number of an object animated from one value to another, as the phone's animation engine runs
// a custom animatable property: on every display frame the engine hands the current value to a
// write step, and a completion hears once whether the animation reached its end.
//
//     NumberAnimation::add(view, "timmm", 5, 0, 5, [view](double x) { view->show(x); },
//                          [](bool finished) { ... });
//
// - The duration is in seconds on the platform's timer rate (Timer::milliseconds), so tests run
//   the frames fast; the pacing is linear unless a curve is given.
// - One animation per key on an object: adding under a key in use ends the earlier one first (it
//   writes no more and its completion runs with finished false).
// - The animation belongs to the object: when the object is destroyed the frames stop and the
//   completion is dropped.
// - A duration that comes to 0 ms writes the end value once and runs the completion (finished)
//   before add() returns nullptr.
class NumberAnimation final {
public:
    using WriteStep = std::function<void(double value)>;
    using Completion = std::function<void(bool finished)>;

    static QAbstractAnimation* add(QObject* object, const QString& key, double from, double to,
                                   double duration, WriteStep write, Completion completion = {},
                                   const QEasingCurve& curve = QEasingCurve::Linear);
    // The animation running under `key` on `object`, or nullptr. Tests seek it (setCurrentTime) to
    // read what a given moment shows.
    static QAbstractAnimation* animationForKey(const QObject* object, const QString& key);
    // Ends the animation under `key` (finished false); nothing when there is none.
    static void removeAnimationForKey(const QObject* object, const QString& key);
};
