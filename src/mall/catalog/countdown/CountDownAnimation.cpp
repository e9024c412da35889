/*
 * Turns an engine animation into a countdown whose frame values reach a view's callback, with
 * helpers that make whole seconds and digit texts of them.
 */
#include "CountDownAnimation.h"

#include "platform/ui/animation/NumberAnimation.h"

#include <QPointer>
#include <QWidget>

namespace CountDownAnimation {

void start(QWidget* view, qint64 seconds, std::function<void(double)> changeNumber, Completion completion) {
    // Start value and duration are the same number, so the value falls by one a second.
    const double n = seconds > 0 ? double(seconds) : 0.0;
    QPointer<QWidget> weak(view);
    NumberAnimation::add(
        view, kKey, n, 0.0, n,
        [weak, changeNumber = std::move(changeNumber)](double value) {
            if (weak && changeNumber) changeNumber(value);
        },
        [completion = std::move(completion)](bool finished) {
            if (completion) completion(finished);
        });
}

qint64 shownSeconds(double value) {
    // 2.6 gives 3 and 0.4 gives 0.
    return QString::asprintf("%.0f", value).toLongLong();
}

QString twoDigits(qint64 value) {
    return QString::asprintf("%02lld", static_cast<long long>(value));
}

} // namespace CountDownAnimation
