#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class HttpClient;
class QWidget;
class QWindow;

// Test executables hold several QtTest classes; each registers itself with NW_TEST(Class) at the
// end of its source file, and CTest runs every class as a test of its own (see Nestwick.cmake).
namespace TestSupport {

// How long a test waits for a web page, in milliseconds: the web engine starts its own process
// on the first page, which on a small loaded machine takes seconds.
inline constexpr int kWebPageWaitMs = 30000;

using Factory = std::function<std::unique_ptr<QObject>()>;
void registerClass(const char* name, Factory factory);

// A clean process state for one test: a fresh temporary data root, every singleton reset, every
// endpoint on a free port of 127.0.0.1 (the app's own listeners on ports picked when they bind),
// timers at test speed, the clock on the system's time; an act sent from a page without beginning
// it at the page's gate (ActRule) fails the test. Call it from init().
void freshState();

// The data root freshState() made last.
QString dataRoot();

// A picture of one colour as PNG bytes, as a server sends it.
QByteArray png(const QColor& colour, const QSize& size);
// The same made row by row, never a whole picture in memory, and small: every row after the first
// repeats the one above. For sizes beyond what Qt decodes at full size within its allocation limit,
// such as a phone's 36-megapixel photo.
QByteArray plainPng(const QColor& colour, const QSize& size);

// Runs what the code has queued for the event loop so far (queued calls, zero-time timers and
// deferred deletes): a marker queued the same way after them has run when this returns true. A
// check after it that nothing happened proves that the queued work did nothing.
bool runQueued();

// Waits until every request on the given clients has been answered and its reply handled: a
// request the code started is among its client's tasks until then, so the server's record holds
// it by then and a check that something was not sent follows this. False after `timeoutMs`.
bool requestsSettled(std::initializer_list<const HttpClient*> clients, int timeoutMs = 5000);

// While it lives, every request (and every other act of the platform's services that waits for an
// answer) started is noted, so that a test can wait until each of them has ended: its completion
// run, or its answer dropped by the request layer. The observer of acts set before (the application
// object's hold of the tapped control, ActivationGuard) is off meanwhile, and back after.
class StartedRequests final {
public:
    StartedRequests();
    ~StartedRequests();
    StartedRequests(const StartedRequests&) = delete;
    StartedRequests& operator=(const StartedRequests&) = delete;

    int count() const;
    // Waits until every request noted so far has ended, then runs what they queued; false when
    // one still runs after `timeoutMs`.
    bool waitUntilEnded(int timeoutMs = 5000) const;
};

// Waits until no timer that `owner` holds (its QTimer children: the platform's Timer makes them
// so) runs any more, each fired (its handler done) or stopped, then runs what they queued. False
// when one still runs after `timeoutMs`.
bool waitForTimers(const QObject* owner, int timeoutMs = 30000);

// The same for the timers an owner gains after a moment, for an owner that keeps timers of its
// own running (an app delegate): made before an action, it waits for the timers the action
// started, and for those their handlers start in turn.
class NewTimers final {
public:
    explicit NewTimers(const QObject* owner);
    bool waitUntilDone(int timeoutMs = 30000) const;

private:
    QPointer<QObject> m_owner;
    QList<QPointer<QTimer>> m_before;
};

// Waits until no page or sheet moves in the widget's window (a window takes no touch while one
// does), as a person taps what has come to rest; false when one still moves after `timeoutMs`.
bool waitUntilStill(const QWidget* widget, int timeoutMs = 5000);

// A person's quick taps: a tap at each point of the window (in its coordinates), each finger 10 ms
// down, their presses `gapMs` apart by the events' timestamps however much real time passes
// between them. They go in where the window system puts a finger's events, so Qt itself makes a
// second press on the spot a double click, and the application object and every event filter see
// each event. `between` runs after each tap but the last (the test lets what the tap set off
// happen there; by default the event loop runs what is queued); the next tap then lands on
// whatever is there by then. The first tap follows a pause after any tap before.
void quickTaps(QWindow* window, const QList<QPoint>& points, int gapMs = 40,
               const std::function<void()>& between = {});
// A person's double tap: two quick taps on one spot, 40 ms apart: on `target`'s centre, or on `at`
// in its coordinates; or on `at` in the window's coordinates.
inline constexpr int kDoubleTapPressesApartMs = 40;
void doubleTap(QWidget* target, const std::function<void()>& betweenTaps = {},
               std::optional<QPoint> at = std::nullopt);
void doubleTapInWindow(QWindow* window, QPoint at, const std::function<void()>& betweenTaps = {});
// A person's drag through the window system (window coordinates): the finger lands at `from`,
// moves to `to` in `steps` moves a screen frame apart, rests there and lifts, so that what it
// dragged stops where it is (no glide). A row's sideways swipe, a list scrolled by a finger.
void fingerDrag(QWindow* window, QPoint from, QPoint to, int steps = 6);
// A person's drag that takes its time, through the window system: the finger lands at `from`,
// moves to `to` a screen frame at a time over `seconds` of the app's time (the platform's timer
// rate: what runs by the clock meanwhile, a banner turning its page, runs under the finger) and
// lifts there at once, with its speed (a pull-down).
void fingerPull(QWindow* window, QPoint from, QPoint to, double seconds);

// While it lives, the busy indicator fades in and out as in the app (it covers the window from
// the moment it shows); plain again after, as the tests have it.
struct IndicatorAsInTheApp {
    IndicatorAsInTheApp();
    ~IndicatorAsInTheApp();
    IndicatorAsInTheApp(const IndicatorAsInTheApp&) = delete;
    IndicatorAsInTheApp& operator=(const IndicatorAsInTheApp&) = delete;
};

// While it lives, the device is in the time zone `id` (an IANA name, as TZ takes it): local
// times, Clock::now() and the system time zone follow it. The zone before comes back after.
class TimeZone final {
public:
    explicit TimeZone(const QByteArray& id);
    ~TimeZone();
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    bool m_had;
    QByteArray m_before;
};

// Writes the bytes to a new or emptied file; false when that fails.
bool writeFile(const QString& path, const QByteArray& content);

// A JSON text as a decoded reply holds it (JSON null as Foundation::null()); a text that is not
// JSON stops the test run.
QVariant json(const char* text);

// Work that a test runs in a child process of its own (a crash, a kill in the middle of a write):
// NW_TEST_CHILD(name) { ... } defines it; runChild() starts this test executable again to run it
// with the given data root and gives back its standard error and exit status.
using ChildBody = void (*)();
void registerChild(const char* name, ChildBody body);
struct ChildResult {
    bool started = false;
    bool finished = false; // false: still running at the time-out (then killed)
    bool crashed = false;  // ended by a signal
    int exitCode = 0;
    QByteArray output; // standard output and error
};
ChildResult runChild(const char* name, const QString& dataRoot, int timeoutMs = 20000);

// Emoji people type, each a row name and the text: faces and hearts old and new, ones shown as
// text without U+FE0F, skin tones, ZWJ families, flags, keycaps and a tag flag. The pages that
// refuse emoji take each of them.
QList<QPair<QString, QString>> commonEmoji();

} // namespace TestSupport

#define NW_TEST_CHILD(name)                                                                                  \
    static void nw_child_##name();                                                                           \
    namespace {                                                                                              \
    const bool nw_child_registered_##name = (TestSupport::registerChild(#name, nw_child_##name), true);      \
    }                                                                                                        \
    static void nw_child_##name()

#define NW_TEST(Class)                                                                                       \
    namespace {                                                                                              \
    const bool nw_registered_##Class =                                                                       \
        (TestSupport::registerClass(#Class, [] { return std::unique_ptr<QObject>(new Class); }), true);      \
    }
