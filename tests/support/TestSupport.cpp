/*
 * Gives tests a known process state, made-up input, waits on the event loop and a person's
 * touches. freshState() resets what the app shares and swaps the temporary folder that dataRoot()
 * reports, so it comes before the rest of a test. The waits poll a condition while events run, and
 * several end with runQueued() so that follow-up work has happened too. The gestures send events
 * stamped with times that carry on from QTest's own counter, which they move forward when done.
 * The guard objects change a global setting for as long as they live.
 */
#include "TestSupport.h"

#include "net/EndpointTable.h"
#include "net/RequestRule.h"
#include "platform/foundation/ActObserver.h"
#include "platform/foundation/ActRule.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DataRoot.h"
#include "platform/foundation/Machine.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/services/PaymentService.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Screen.h"
#include "sim/LoopbackEndpoints.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestmouse.h>
#include <algorithm>
#include <ctime>

namespace TestSupport {

namespace {
// Null until the first freshState(). Replacing the QTemporaryDir deletes the old folder with all
// it holds.
std::unique_ptr<QTemporaryDir>& currentRoot() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

void freshState() {
    // The singletons are reset while the old data root still exists; the assignment to
    // currentRoot() below removes that folder.
    SingletonRegistry::resetAll();
    ActivationGuard::reset();
    currentRoot() = std::make_unique<QTemporaryDir>();
    DataRoot::setPath(currentRoot()->path());
    EndpointTable::reset();
    // Nothing a test does may leave the machine, and tests running side by side never share a
    // port: every entry on 127.0.0.1 at a free port (tests start their own servers and move the
    // entries to them); the app's own listeners take the port the system picks when they bind.
    LoopbackEndpoints::apply(LoopbackEndpoints::OwnPorts::PickedAtBind);
    Timer::setRate(1.0);
    Timer::setAnswerRate(1.0);
    Clock::reset();
    Screen::reset();
    Machine::reset();
    // A known network: on Wi-Fi, with a name and base-station id; tests change it as they need.
    Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, QStringLiteral("nestwick-test"),
                                      QStringLiteral("02:00:00:00:00:01"));
    // No payment service: the payment apps answer what a test chose, unless it names one.
    qunsetenv(PaymentService::EnvironmentVariable);
    // An act that a page sends without beginning it at its gate fails the test that made it.
    QTest::failOnWarning(
        QRegularExpression(u'^' + QRegularExpression::escape(QString::fromLatin1(ActRule::kUngatedAct))));
    // So does a request whose fields name another choice than its row of the request table says.
    QTest::failOnWarning(QRegularExpression(
        u'^' + QRegularExpression::escape(QString::fromLatin1(RequestRule::kScopeMismatch))));
}

// Format_RGB32 has no alpha, so a translucent colour comes out opaque. An empty size makes a null
// image and gives no bytes.
QByteArray png(const QColor& colour, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

namespace {
// PNG stores its numbers with the highest byte first: 1920 (0x780) becomes 00 00 07 80, by shifts
// of 24, 16, 8 and 0.
QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

// A chunk is length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, so an IEND chunk has length 0 and still a checksum over its four letters.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    const QByteArray typed = type + data;
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : typed) {
        crc ^= quint8(byte);
        // One step for each bit: 0u - (crc & 1u) is all ones when the lowest bit is set and zero
        // otherwise, so the polynomial is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return bigEndian(quint32(data.size())) + typed + bigEndian(~crc);
}
} // namespace

// Expects a size of at least 1 by 1, as PNG has no empty picture. For 4 by 3 pixels a row is 1 +
// 12 = 13 bytes and all rows are 39: the first holds the colour four times, the other two a filter
// byte and twelve zeros.
QByteArray plainPng(const QColor& colour, const QSize& size) {
    // 8-bit RGB rows, each led by its filter byte: the first as it is, the others "Up" (all zero).
    const qsizetype rowBytes = 1 + 3 * qsizetype(size.width());
    QByteArray rows;
    rows.reserve(rowBytes * size.height());
    rows.append('\0');
    for (int x = 0; x < size.width(); ++x)
        rows.append(char(colour.red())).append(char(colour.green())).append(char(colour.blue()));
    QByteArray same(rowBytes, '\0');
    // The "Up" filter stores the difference from the row above, so zeros repeat that row, and long
    // runs of zeros compress very well.
    same[0] = '\x02';
    for (int y = 1; y < size.height(); ++y)
        rows.append(same);
    // The five bytes after the sizes need their length spelled out: read as a C string they would
    // end at the first zero byte, after two.
    const QByteArray header = bigEndian(quint32(size.width())) + bigEndian(quint32(size.height())) +
                              QByteArray("\x08\x02\x00\x00\x00", 5);
    // qCompress gives the zlib stream after four bytes of its own (the length).
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", qCompress(rows, 9).mid(4)) + pngChunk("IEND", {});
}

// The window may be destroyed while events run, hence the QPointer. No widget, or a window that
// has gone, counts as still and gives true.
bool waitUntilStill(const QWidget* widget, int timeoutMs) {
    const QPointer<const QWidget> window = widget ? widget->window() : nullptr;
    return QTest::qWaitFor([&window] { return !window || ActivationGuard::takesTouches(window); }, timeoutMs);
}

bool runQueued() {
    QObject marker;
    bool ran = false;
    // The marker is the timer's context object: after a time-out it dies with this function, and
    // the lambda can no longer write to `ran`.
    QTimer::singleShot(0, &marker, [&ran] { ran = true; });
    const bool done = QTest::qWaitFor([&ran] { return ran; }, 30000);
    // Processing events in a local loop can leave deferred deletes waiting for an outer event
    // loop, so they are sent here explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return done;
}

namespace {
// Kept outside StartedRequests because the observer lambda captures nothing. Each QPointer turns
// null when its object is destroyed, and that is how a request is seen to have ended.
QList<QPointer<QObject>>& startedRequests() {
    static QList<QPointer<QObject>> started;
    return started;
}
ActObserver::Observer& observerBefore() {
    static ActObserver::Observer before = nullptr;
    return before;
}
} // namespace

// Only one may live at a time: the list and the saved observer are single slots, so a second
// object would empty the first one's list and overwrite the observer it has to put back.
StartedRequests::StartedRequests() {
    startedRequests().clear();
    observerBefore() = ActObserver::current();
    ActObserver::set([](QObject* waitingUntil) {
        // An act reported with a null object has nothing to wait for and is not counted.
        if (waitingUntil) startedRequests() << waitingUntil;
    });
}

StartedRequests::~StartedRequests() {
    ActObserver::set(observerBefore());
    startedRequests().clear();
}

// Ended requests stay in the list as null pointers, so this counts all that were started: after
// three starts and two ends it is still 3.
int StartedRequests::count() const {
    return int(startedRequests().size());
}

// The list is read anew at each poll, so requests started during the wait are waited for as well.
// With none noted it goes straight to runQueued(), which has a time limit of its own beyond
// `timeoutMs`.
bool StartedRequests::waitUntilEnded(int timeoutMs) const {
    const bool ended = QTest::qWaitFor(
        [] {
            return std::all_of(startedRequests().cbegin(), startedRequests().cend(),
                               [](const QPointer<QObject>& request) { return request.isNull(); });
        },
        timeoutMs);
    return ended && runQueued();
}

// The pointers must be non-null and the clients must outlive the wait, as events run between
// polls. An empty list is settled at once.
bool requestsSettled(std::initializer_list<const HttpClient*> clients, int timeoutMs) {
    return QTest::qWaitFor(
        [&clients] {
            return std::all_of(clients.begin(), clients.end(),
                               [](const HttpClient* client) { return client->isSettled(); });
        },
        timeoutMs);
}

namespace {
// One finger event through the window system, at `timestamp` (ms).
void finger(QWindow* window, QPoint at, QEvent::Type type, int timestamp) {
    // Qt expects the buttons as they are after the event: left is in the set for a press and out
    // of it for a release. The set is QTest's own, so the moves sent between the two see the
    // button held.
    const bool down = type == QEvent::MouseButtonPress;
    QTestPrivate::qtestMouseButtons.setFlag(Qt::LeftButton, down);
    qt_handleMouseEvent(window, at, window->mapToGlobal(at), QTestPrivate::qtestMouseButtons, Qt::LeftButton,
                        type, Qt::NoModifier, timestamp);
}
} // namespace

// The target's window must already have a native window, since windowHandle() is null before that.
// The point is mapped to window coordinates before any tap, so the second tap stays on the spot
// even if the target moves.
void doubleTap(QWidget* target, const std::function<void()>& betweenTaps, std::optional<QPoint> at) {
    QWidget* window = target->window();
    doubleTapInWindow(window->windowHandle(), target->mapTo(window, at.value_or(target->rect().center())),
                      betweenTaps);
}

// With a first press at 1000 and a gap of 40, the stamps are press 1000, release 1010, press 1040,
// release 1050. The gap should exceed kDownMs, or a press would be stamped no later than the
// release before it.
void quickTaps(QWindow* window, const QList<QPoint>& points, int gapMs,
               const std::function<void()>& between) {
    constexpr int kDownMs = 10;
    // Clear of QTest's own clicks before and after, which it keeps apart by the same margin.
    int time = QTest::lastMouseTimestamp + QTest::mouseDoubleClickInterval;
    // A tap or `between` may close the window, so this is checked before each event that follows.
    const QPointer<QWindow> alive(window);
    for (int i = 0; i < points.size() && alive; ++i) {
        if (i > 0) {
            if (between)
                between();
            else
                QCoreApplication::processEvents();
            time += gapMs;
            if (!alive) break;
        }
        finger(window, points.at(i), QEvent::MouseButtonPress, time);
        if (alive) finger(window, points.at(i), QEvent::MouseButtonRelease, time + kDownMs);
    }
    // Leaves a full double-click interval after the last release, so that a later QTest click is
    // not paired with this tap.
    QTest::lastMouseTimestamp = time + kDownMs + QTest::mouseDoubleClickInterval;
}

void doubleTapInWindow(QWindow* window, QPoint at, const std::function<void()>& betweenTaps) {
    quickTaps(window, {at, at}, kDoubleTapPressesApartMs, betweenTaps);
}

// The moves go out without waiting; frames and rest exist only in the timestamps. fingerPull() is
// the one that lets time pass.
void fingerDrag(QWindow* window, QPoint from, QPoint to, int steps) {
    constexpr int kFrameMs = 16;
    constexpr int kRestMs = 200;
    int time = QTest::lastMouseTimestamp + QTest::mouseDoubleClickInterval;
    const QPointer<QWindow> alive(window);
    finger(window, from, QEvent::MouseButtonPress, time);
    for (int i = 1; i <= steps && alive; ++i) {
        time += kFrameMs;
        // Multiplying before dividing makes the last move land exactly on `to`: from 0 to 100 in 6
        // steps gives 17, 33, 50, 67, 83, 100.
        const QPoint at = from + (to - from) * i / steps;
        qt_handleMouseEvent(window, at, window->mapToGlobal(at), QTestPrivate::qtestMouseButtons,
                            Qt::NoButton, QEvent::MouseMove, Qt::NoModifier, time);
    }
    time += kRestMs;
    if (alive) finger(window, to, QEvent::MouseButtonRelease, time);
    QTest::lastMouseTimestamp = time + QTest::mouseDoubleClickInterval;
}

void fingerPull(QWindow* window, QPoint from, QPoint to, double seconds) {
    constexpr int kFrameMs = 16;
    // Half a second gives int(500 / 16) = 31 moves; anything shorter than two frames gives one.
    const int steps = qMax(1, int(seconds * 1000 / kFrameMs));
    int time = QTest::lastMouseTimestamp + QTest::mouseDoubleClickInterval;
    const QPointer<QWindow> alive(window);
    finger(window, from, QEvent::MouseButtonPress, time);
    for (int i = 1; i <= steps && alive; ++i) {
        // A frame of the app's time passes under the finger: what runs by the clock runs.
        bool framePassed = false;
        // Declared after framePassed and so destroyed before it. If the window closes in the
        // middle of a frame, the timer goes with its owner and cannot write to a flag that is
        // gone.
        QObject frame;
        Timer::after(kFrameMs / 1000.0, &frame, [&framePassed] { framePassed = true; });
        while (!framePassed && alive)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // The stamp grows by one frame whatever the timer rate, so the finger's speed as Qt sees
        // it does not depend on how fast the test runs.
        time += kFrameMs;
        const QPoint at = from + (to - from) * i / steps;
        if (alive)
            qt_handleMouseEvent(window, at, window->mapToGlobal(at), QTestPrivate::qtestMouseButtons,
                                Qt::NoButton, QEvent::MouseMove, Qt::NoModifier, time);
    }
    time += kFrameMs;
    if (alive) finger(window, to, QEvent::MouseButtonRelease, time);
    QTest::lastMouseTimestamp = time + QTest::mouseDoubleClickInterval;
}

IndicatorAsInTheApp::IndicatorAsInTheApp() {
    ProgressHUD::setPresentationStyle(ProgressHUD::PresentationStyle::Fade);
}

// Sets the plain style rather than the one found at construction, so after a nested object ends
// the outer one no longer has the fade.
IndicatorAsInTheApp::~IndicatorAsInTheApp() {
    ProgressHUD::setPresentationStyle(ProgressHUD::PresentationStyle::Plain);
}

namespace {
// Whether one of the owner's timers that `counts` runs; a gone owner runs none.
bool timerRuns(const QObject* owner, const std::function<bool(const QTimer*)>& counts) {
    if (!owner) return false;
    // The search is recursive: timers held by the owner's children at any depth count too.
    const QList<QTimer*> timers = owner->findChildren<QTimer*>();
    return std::any_of(timers.begin(), timers.end(),
                       [&counts](const QTimer* timer) { return timer->isActive() && counts(timer); });
}
} // namespace

// An owner that is null or gets destroyed counts as done. A repeating timer that nobody stops uses
// up the time and gives false.
bool waitForTimers(const QObject* owner, int timeoutMs) {
    const QPointer<QObject> watched(const_cast<QObject*>(owner));
    const auto all = [](const QTimer*) { return true; };
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        // One deadline spans all rounds. Once it has passed, remainingTime() is 0 and qWaitFor()
        // still tests the condition once.
        if (!QTest::qWaitFor([&] { return !timerRuns(watched, all); }, int(deadline.remainingTime())))
            return false;
        if (!runQueued()) return false;
        // Queued work may have started another timer; only a round that leaves none running ends
        // the loop.
        if (!timerRuns(watched, all)) return true;
    }
}

// Both members are read before the body overwrites TZ. tzset() makes the C library take up the new
// value.
TimeZone::TimeZone(const QByteArray& id)
    : m_had(qEnvironmentVariableIsSet("TZ"))
    , m_before(qgetenv("TZ")) {
    qputenv("TZ", id);
    tzset();
}

TimeZone::~TimeZone() {
    // An unset TZ and an empty one mean different things to the C library, so the flag decides
    // which of the two comes back.
    if (m_had)
        qputenv("TZ", m_before);
    else
        qunsetenv("TZ");
    tzset();
}

// The owner must not be null. Idle timers are noted as well, so an old timer that the action
// merely restarts does not count as new.
NewTimers::NewTimers(const QObject* owner)
    : m_owner(const_cast<QObject*>(owner)) {
    for (QTimer* timer : owner->findChildren<QTimer*>())
        m_before.append(timer);
}

bool NewTimers::waitUntilDone(int timeoutMs) const {
    const auto isNew = [this](const QTimer* timer) {
        // The null check matters: a noted timer may be deleted and a new one made at the same
        // address, and the cleared QPointer keeps the two apart.
        return std::none_of(m_before.begin(), m_before.end(),
                            [timer](const QPointer<QTimer>& old) { return old && old.data() == timer; });
    };
    // What the timers queued may start more timers, and their handlers too: until nothing runs.
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        if (!QTest::qWaitFor([&] { return !timerRuns(m_owner, isNew); }, int(deadline.remainingTime())))
            return false;
        if (!runQueued()) return false;
        if (!timerRuns(m_owner, isNew)) return true;
    }
}

bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    // The folder must exist, as open() creates only the file. A write of fewer bytes than given is
    // a failure too.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QVariant json(const char* text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    if (error.error != QJsonParseError::NoError) qFatal("bad test JSON: %s", text);
    return document.toVariant();
}

QString dataRoot() {
    // Empty before the first freshState().
    return currentRoot() ? currentRoot()->path() : QString();
}

// The child gets no arguments: main() recognises it by NW_TEST_CHILD alone and never reaches the
// test classes.
ChildResult runChild(const char* name, const QString& dataRoot, int timeoutMs) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NW_TEST_CHILD"), QString::fromLatin1(name));
    env.insert(QStringLiteral("NESTWICK_HOME"), dataRoot);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QCoreApplication::applicationFilePath(), {});
    ChildResult result;
    result.started = process.waitForStarted();
    // The exit code is still 0 here, so a caller has to look at `started` before it.
    if (!result.started) return result;
    result.finished = process.waitForFinished(timeoutMs);
    if (!result.finished) {
        process.kill();
        // The second wait lets the killed process end, so that its exit status and remaining
        // output can be read. A killed child is also reported as crashed, so check `finished`
        // first.
        process.waitForFinished();
    }
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.output = process.readAll();
    return result;
}

// One entry can be several UTF-16 units: the unicorn takes two, the family eight (three pairs and
// two joiners), and keycap 1 begins with an ordinary digit. A check of single units would miss
// some of them.
QList<QPair<QString, QString>> commonEmoji() {
    return {
        {QStringLiteral("grinning face"), QStringLiteral("\U0001F600")},
        {QStringLiteral("thinking face"), QStringLiteral("\U0001F914")},
        {QStringLiteral("smiling face with hearts"), QStringLiteral("\U0001F970")},
        {QStringLiteral("unicorn"), QStringLiteral("\U0001F984")},
        {QStringLiteral("red heart"), QStringLiteral("\u2764\uFE0F")},
        {QStringLiteral("heart as text"), QStringLiteral("\u2764")},
        {QStringLiteral("thumbs up, skin tone"), QStringLiteral("\U0001F44D\U0001F3FD")},
        {QStringLiteral("family (ZWJ)"), QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467")},
        {QStringLiteral("flag CN"), QStringLiteral("\U0001F1E8\U0001F1F3")},
        {QStringLiteral("keycap 1"), QStringLiteral("1\uFE0F\u20E3")},
        {QStringLiteral("keycap # bare"), QStringLiteral("#\u20E3")},
        {QStringLiteral("tag flag"),
         QStringLiteral("\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F")},
        {QStringLiteral("sun"), QStringLiteral("\u2600\uFE0F")},
        {QStringLiteral("shaking face"), QStringLiteral("\U0001FAE8")},
    };
}

} // namespace TestSupport
