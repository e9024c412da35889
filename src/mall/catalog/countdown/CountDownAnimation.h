#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

// The self-running countdown views' "count": a number that the animation engine takes from N to 0
// in N seconds, linearly, handing every frame's value to the view. At most one count runs on a
// view, under the key "timmm"; a new start ends the running one (its completion hears finished
// false). N at or below 0 writes 0 once and completes at once.
namespace CountDownAnimation {

inline const QString kKey = QStringLiteral("timmm");

using Completion = std::function<void(bool finished)>;

// `changeNumber` receives each value while `view` exists.
void start(QWidget* view, qint64 seconds, std::function<void(double)> changeNumber, Completion completion);

// The whole seconds a written value shows: the value to the nearest whole number ("%.0f") read
// back as an integer.
qint64 shownSeconds(double value);

// "%02ld" of a number of hours, minutes or seconds.
QString twoDigits(qint64 value);

} // namespace CountDownAnimation
