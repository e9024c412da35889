#pragma once

#include "platform/foundation/Clock.h"

#include <QObject>
#include <QPointer>

class QTimer;

// Whole seconds counted down, one each tick of a repeating 1 s timer (Timer, so tests run it
// fast). A page that stops its countdown while another page covers it pauses it and resumes it
// when it shows again: the time that passed meanwhile (a Stopwatch: the wall clock set either way
// changes nothing) is taken off, so the count goes on with the time left, its next tick where it
// would have come, or it ends at once when no time is left. A count that passes 0 ends: ticked() tells each
// new count, ended() the end.
class SecondsCountdown final : public QObject {
    Q_OBJECT
public:
    static constexpr double kTickSeconds = 1.0;

    explicit SecondsCountdown(QObject* parent = nullptr);
    ~SecondsCountdown() override;

    // (Re)starts at `seconds`, the first tick a second from now; nothing is told yet.
    void start(qint64 seconds);
    // One second less (the timer's tick); the end once the count has reached 0 or less.
    void tick();
    // Stops the ticks and keeps the time of the stop: nothing while not running.
    void pause();
    // After a pause: the seconds that passed since are taken off, and the count goes on (ticked)
    // or, none left, ends. Nothing without a pause.
    void resume();
    // Stops for good (also a paused count); nothing is told.
    void stop();

    // Ticking (not paused, not stopped, not ended).
    bool isRunning() const;
    bool isPaused() const { return m_paused.isValid(); }
    qint64 secondsLeft() const { return m_left; }

Q_SIGNALS:
    void ticked(qint64 secondsLeft);
    void ended();

private:
    // Ticks every second, the first `firstTick` seconds from now.
    void startTimer(double firstTick);
    void stopTimer();
    // The count after `ticks` ticks at once: told, and ended when none is left.
    void countDown(qint64 ticks);

    QPointer<QTimer> m_timer;
    qint64 m_left = 0;
    Stopwatch m_paused;     // invalid unless paused
    double m_untilTick = 0; // at the pause: the seconds its next tick was still away
};
