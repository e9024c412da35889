/*
 * Runs a whole-second count on a repeating timer. Both the timer's ticks and the catching up after
 * a pause go through countDown(), which tells the new count and ends it at 0. pause() keeps the
 * unfinished part of a second and resume() takes it up again, so a count is either ticking or
 * paused, not both.
 */
#include "SecondsCountdown.h"

#include "platform/foundation/Timer.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

SecondsCountdown::SecondsCountdown(QObject* parent)
    : QObject(parent) {}

SecondsCountdown::~SecondsCountdown() {
    stopTimer();
}

void SecondsCountdown::start(qint64 seconds) {
    stop();
    m_left = seconds;
    startTimer(kTickSeconds);
}

void SecondsCountdown::tick() {
    countDown(1);
}

void SecondsCountdown::pause() {
    if (!isRunning()) return;
    const int tickMs = Timer::milliseconds(kTickSeconds);
    const int remainingMs = m_timer->remainingTime();
    // The share of the interval still to run, as seconds: 400 ms left of 1000 gives 0.4.
    m_untilTick = tickMs > 0 ? std::clamp(double(remainingMs) / tickMs, 0.0, 1.0) * kTickSeconds : 0.0;
    stopTimer();
    m_paused.start();
}

void SecondsCountdown::resume() {
    if (!isPaused()) return;
    const double elapsed = m_paused.seconds();
    m_paused.invalidate();
    if (elapsed < m_untilTick) {
        startTimer(m_untilTick - elapsed);
        return;
    }
    // The tick that was due, and one for each whole second after it; a count never goes further
    // than one tick past 0, as the timer's own ticks end it.
    const double past = elapsed - m_untilTick;
    const double whole = std::floor(past / kTickSeconds);
    // With 10 left, a tick 0.4 s away and 2.7 s passed, past is 2.3 and whole is 2: three ticks
    // are due, 7 remain and the next comes in 0.7 s. The cap lets a long pause end at exactly 0.
    const qint64 ticks = 1 + qint64(std::min(whole, double(std::max<qint64>(m_left - 1, 0))));
    countDown(ticks);
    if (m_left > 0) startTimer(kTickSeconds - (past - whole * kTickSeconds));
}

void SecondsCountdown::stop() {
    stopTimer();
    m_paused.invalidate();
}

bool SecondsCountdown::isRunning() const {
    return m_timer && m_timer->isActive();
}

void SecondsCountdown::startTimer(double firstTick) {
    stopTimer();
    m_timer = Timer::scheduledTimer(kTickSeconds, true, this, [this] { tick(); });
    if (firstTick < kTickSeconds) Timer::resumeTimerAfterTimeInterval(m_timer, firstTick);
}

void SecondsCountdown::stopTimer() {
    if (!m_timer) return;
    m_timer->stop();
    // Not deleted at once, because the last tick gets here from inside the timer's own callback.
    m_timer->deleteLater();
    m_timer = nullptr;
}

void SecondsCountdown::countDown(qint64 ticks) {
    m_left -= ticks;
    Q_EMIT ticked(m_left);
    if (m_left > 0) return;
    stopTimer();
    Q_EMIT ended();
}
