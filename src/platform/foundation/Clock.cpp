#include "Clock.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace {
// Milliseconds since the epoch of the set moment; kSystem while the system clock counts.
constexpr qint64 kSystem = std::numeric_limits<qint64>::min();
std::atomic<qint64> g_setMs{kSystem};
} // namespace

QDateTime Clock::now() {
    const qint64 ms = g_setMs.load();
    if (ms == kSystem) return QDateTime::currentDateTime();
    return QDateTime::fromMSecsSinceEpoch(ms);
}

void Clock::setNow(const QDateTime& moment) {
    g_setMs.store(moment.isValid() ? moment.toMSecsSinceEpoch() : kSystem);
}

void Clock::advance(double seconds) {
    setNow(now().addMSecs(std::llround(seconds * 1000.0)));
}

void Clock::reset() {
    g_setMs.store(kSystem);
}

bool Clock::isSet() {
    return g_setMs.load() != kSystem;
}
