#pragma once

#include <QDateTime>

// The current time as the app reads it ("now" of records, time stamps and expiries). It follows
// the system clock; a test sets it to a moment of its choosing, where it stays (and moves only
// when the test advances it) until reset. Safe to read from any thread.
class Clock final {
public:
    // Now, in local time.
    static QDateTime now();

    // Tests: from now on the clock reads `moment` (an invalid one gives the system clock back).
    static void setNow(const QDateTime& moment);
    // Tests: moves a set clock on by `seconds` (from the system's now when none is set).
    static void advance(double seconds);
    // Back to the system clock.
    static void reset();
    static bool isSet();
};
