#pragma once

#include <QDateTime>

// The current time as the app reads it ("now" of records, time stamps and expiries). It follows
// the system clock; a test sets it to a moment of its choosing, where it stays (and moves only
// when the test advances it) until reset. Safe to read from any thread.
//
// Beside it runs a steady clock: the time that passes, untouched when the wall clock is set (by
// the resident, the network, a time zone). Waits, ages and countdowns that span time the resident
// does not watch (a covered page, the app in the background) are measured on it (Stopwatch).
class Clock final {
public:
    // Now, in local time.
    static QDateTime now();
    // Now as seconds since the phone's reference date, 2001-01-01 00:00:00 UTC.
    static double timeIntervalSinceReferenceDate();
    // The steady clock, in milliseconds from an arbitrary start: it never goes back.
    static qint64 steadyMilliseconds();

    // Tests: from now on the clock reads `moment` (an invalid one gives the system clock back):
    // the wall clock is set, no time passes; the steady clock stands still from now on.
    static void setNow(const QDateTime& moment);
    // Tests: time passes, `seconds` of it: both clocks move on (from the system's now when none is
    // set). A negative advance sets the wall clock back and leaves the steady clock.
    static void advance(double seconds);
    // Back to the system clock.
    static void reset();
    static bool isSet();
};

// The time since a moment on the steady clock: never negative, and the same whatever the wall
// clock was set to meanwhile. The one measure of every countdown and renewal.
class Stopwatch final {
public:
    // Counts from now.
    void start();
    void invalidate();
    bool isValid() const { return m_startMs >= 0; }
    // Seconds since start(); 0 when not started.
    double seconds() const;

private:
    qint64 m_startMs = -1;
};
