#include "Clock.h"

#include <QElapsedTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {
// Milliseconds since the epoch of the set moment; kSystem while the system clock counts.
constexpr qint64 kSystem = std::numeric_limits<qint64>::min();
// 2001-01-01 00:00:00 UTC in milliseconds since the epoch.
constexpr qint64 kReferenceDateMs = 978307200000LL;
std::atomic<qint64> g_setMs{kSystem};
// The steady clock's reading while a test holds it; kSystem while it runs.
std::atomic<qint64> g_steadySetMs{kSystem};

// The system's monotonic clock, from the first reading on.
qint64 systemSteadyMs() {
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

void holdSteadyClock() {
    qint64 running = kSystem;
    g_steadySetMs.compare_exchange_strong(running, systemSteadyMs());
}
} // namespace

QDateTime Clock::now() {
    const qint64 ms = g_setMs.load();
    if (ms == kSystem) return QDateTime::currentDateTime();
    return QDateTime::fromMSecsSinceEpoch(ms);
}

double Clock::timeIntervalSinceReferenceDate() {
    return double(now().toMSecsSinceEpoch() - kReferenceDateMs) / 1000.0;
}

qint64 Clock::steadyMilliseconds() {
    const qint64 held = g_steadySetMs.load();
    return held == kSystem ? systemSteadyMs() : held;
}

void Clock::setNow(const QDateTime& moment) {
    if (!moment.isValid()) {
        reset();
        return;
    }
    holdSteadyClock();
    g_setMs.store(moment.toMSecsSinceEpoch());
}

void Clock::advance(double seconds) {
    const qint64 ms = std::llround(seconds * 1000.0);
    setNow(now().addMSecs(ms));
    if (ms > 0) g_steadySetMs.fetch_add(ms);
}

void Clock::reset() {
    g_setMs.store(kSystem);
    g_steadySetMs.store(kSystem);
}

bool Clock::isSet() {
    return g_setMs.load() != kSystem;
}

void Stopwatch::start() {
    m_startMs = Clock::steadyMilliseconds();
}

void Stopwatch::invalidate() {
    m_startMs = -1;
}

double Stopwatch::seconds() const {
    if (!isValid()) return 0;
    // A test that gives the system clock back may leave the steady clock behind a start.
    return double(std::max<qint64>(0, Clock::steadyMilliseconds() - m_startMs)) / 1000.0;
}
