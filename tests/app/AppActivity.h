#pragma once

#include "app/AppDelegate.h"
#include "app/GatewayBroadcastListener.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/QueueActivity.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TcpClient.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Window.h"

#include <QAbstractAnimation>
#include <QChildEvent>
#include <QCoreApplication>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QThreadPool>
#include <QTimer>
#include <QUdpSocket>
#include <algorithm>
#include <functional>

// What the launched app is busy with (requests, gateway commands, page transitions, animations,
// short timers), and waiting until it has settled: the checks that look at a scene once it has
// done what opening it set off, and that tap it once it has come to rest.
namespace AppActivity {

// Real milliseconds the app is given to settle after a tap before the check says it did not.
constexpr int kSettleMs = 20000;
// Single-shot timers a tap started that fire within this many real milliseconds are waited for
// (a status message's end, a page's delayed return); a longer one is a wait of its own.
constexpr int kShortTimerMs = 1000;

// The page and every page it holds (tabs, stacks, children).
inline QList<ViewController*> allPages(ViewController* root) {
    QList<ViewController*> pages{root};
    pages += root->findChildren<ViewController*>();
    return pages;
}

// The page a person sees: the top of the presentation chain (alerts aside), and in it the selected
// tab's and the navigation stack's top page. Of a container scene (a navigation or tab bar
// controller), the page it shows.
inline ViewController* pageOnTop(ViewController* root) {
    ViewController* page = root;
    while (page) {
        ViewController* presented = page->presentedViewController();
        if (!presented || qobject_cast<AlertController*>(presented)) break;
        page = presented;
    }
    while (page) {
        if (auto* navigation = qobject_cast<NavigationController*>(page))
            page = navigation->topViewController();
        else if (auto* tabs = qobject_cast<TabBarController*>(page))
            page = tabs->selectedViewController();
        else
            break;
    }
    return page;
}

inline QString describeOwner(const QObject* object) {
    const QObject* owner = object->parent() ? object->parent() : object;
    QString text = QString::fromLatin1(owner->metaObject()->className());
    if (!owner->objectName().isEmpty()) text += u'#' + owner->objectName();
    return text;
}

// ---- What is going on: requests, gateway commands, page transitions, animations, timers ----

// Watches the whole app through the application object: every HTTP client that starts a request
// and every TCP link that connects (a request or a connection makes a child of theirs), and, while
// recording, every object made (the timers and animations a tap starts).
class Activity final : public QObject {
public:
    Activity() { qApp->installEventFilter(this); }
    ~Activity() override { qApp->removeEventFilter(this); }

    // Starts recording afresh, or goes on when already recording.
    void startRecording() {
        if (m_recording) return;
        m_born.clear();
        m_recording = true;
    }
    void stopRecording() { m_recording = false; }

    // What still goes on: a request not answered and handled, a job of the app's queue running, a
    // gateway command waiting for its answer or its broadcast not read, the busy indicator up
    // (`withIndicator`), a link to the gateway or the door open, a page on its way in or out, a
    // short animation the recording saw start (a count-down runs for hours); empty when none.
    QString busy(Window* window, bool withIndicator) const {
        for (const QPointer<HttpClient>& client : m_clients)
            if (client && !client->isSettled()) return QStringLiteral("a request");
        // A job of the app's own queues (a picture read from the cache or decoded, the door
        // numbers written): its completion comes to the main thread once it is done.
        if (GlobalQueue::busy()) return QStringLiteral("a job of the app's queues");
        if (PVSHCommonMSg::share()->isWaiting()) return QStringLiteral("a gateway command");
        // The device-state messages a gateway sends at home after its answer.
        if (const QUdpSocket* broadcasts = AppDelegate::shared()->broadcastListener()->udpSocket();
            broadcasts && broadcasts->hasPendingDatagrams())
            return QStringLiteral("a gateway broadcast");
        // The app's own word that it waits.
        if (withIndicator && ProgressHUD::kind() == ProgressHUD::Kind::Busy)
            return QStringLiteral("the busy indicator \"%1\"").arg(ProgressHUD::status());
        for (const QPointer<TcpClient>& link : m_links)
            if (link && !link->isDisconnected())
                return QStringLiteral("a connection to the gateway or the door");
        if (ViewController* root = window->rootViewController())
            for (ViewController* page : allPages(root))
                if (page->appearanceState() == ViewController::AppearanceState::Appearing ||
                    page->appearanceState() == ViewController::AppearanceState::Disappearing)
                    return QStringLiteral("the transition of ") +
                           QString::fromLatin1(page->metaObject()->className());
        for (const QPointer<QObject>& object : m_born)
            if (auto* animation = qobject_cast<QAbstractAnimation*>(object.data()))
                if (animation->state() == QAbstractAnimation::Running && animation->totalDuration() >= 0 &&
                    animation->totalDuration() <= kShortTimerMs)
                    return QStringLiteral("an animation of ") + describeOwner(animation);
        return {};
    }
    // Until releaseTimers(), the app's own short waits that the recording saw start, and those
    // started meanwhile, stand still: the first tap's delayed effects (a message that follows an
    // answer, a page's delayed return) have not come by the time a quick person's second tap lands,
    // however long the machine takes to deliver the first tap's answers.
    void holdShortTimers() {
        m_holding = true;
        for (const QPointer<QObject>& object : m_born)
            hold(qobject_cast<QTimer*>(object.data()));
    }
    // The held timers go on, each with its whole interval from now.
    void releaseTimers() {
        m_holding = false;
        for (const auto& [timer, interval] : std::as_const(m_held))
            if (timer) Timer::resumeTimerAfterTimeInterval(timer, interval * Timer::rate() / 1000.0);
        m_held.clear();
    }

    // The single-shot timers the recording saw start that fire soon and still run.
    QList<QPointer<QTimer>> shortTimers() const {
        QList<QPointer<QTimer>> timers;
        for (const QPointer<QObject>& object : m_born)
            if (auto* timer = qobject_cast<QTimer*>(object.data()))
                if (timer->isActive() && timer->isSingleShot() && timer->remainingTime() <= kShortTimerMs)
                    timers << timer;
        return timers;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ChildAdded) return false;
        if (auto* client = qobject_cast<HttpClient*>(watched)) {
            if (!m_clients.contains(client)) m_clients << client;
        } else if (auto* link = qobject_cast<TcpClient*>(watched)) {
            if (!m_links.contains(link)) m_links << link;
        }
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (m_recording) m_born << child;
        // Told as it is made (not yet a timer): held once made and started, before the loop can
        // fire it (queued calls run before due timers).
        if (m_holding)
            QMetaObject::invokeMethod(
                this,
                [this, made = QPointer<QObject>(child)] {
                    if (m_holding) hold(qobject_cast<QTimer*>(made.data()));
                },
                Qt::QueuedConnection);
        return false;
    }

private:
    void hold(QTimer* timer) {
        if (!timer || !timer->isActive() || timer->interval() > kShortTimerMs) return;
        for (const auto& held : std::as_const(m_held))
            if (held.first == timer) return;
        m_held.append({timer, timer->interval()});
        Timer::pauseTimer(timer);
    }

    QList<QPointer<HttpClient>> m_clients;
    QList<QPointer<TcpClient>> m_links;
    QList<QPointer<QObject>> m_born;
    bool m_recording = false;
    bool m_holding = false;
    QList<QPair<QPointer<QTimer>, int>> m_held; // with its interval (ms)
};

// Runs the loop, woken by events, until `done` holds; false when `timeoutMs` passed first.
inline bool runUntil(const std::function<bool()>& done, int timeoutMs) {
    bool late = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&late] { late = true; });
    deadline.start(timeoutMs);
    while (!done()) {
        if (late) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Runs what was queued so far: zero-time timers (a page released by its container), queued calls
// and deferred deletes.
inline void runQueuedWork() {
    QObject marker;
    bool ran = false;
    QTimer::singleShot(0, &marker, [&ran] { ran = true; });
    runUntil([&ran] { return ran; }, kSettleMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Until the app has settled: requests answered and handled, pages in place, short animations
// done; with `all` also the busy indicator down and the short timers that `activity` saw start
// fired, and those their handlers started, a few rounds deep. Empty when settled, else what still
// went on.
inline QString settle(Activity& activity, Window* window, bool all) {
    constexpr int kTimerRounds = 3;
    QString busy;
    const auto quiet = [&] { return (busy = activity.busy(window, all)).isEmpty(); };
    // Quiet, and still quiet once what was queued meanwhile has run (an answer handed on to
    // its page by a queued call).
    const auto quietAfterQueued = [&] {
        do {
            if (!runUntil(quiet, kSettleMs)) return false;
            runQueuedWork();
        } while (!quiet());
        return true;
    };
    if (!quietAfterQueued()) return busy;
    for (int round = 0; all && round < kTimerRounds; ++round) {
        const QList<QPointer<QTimer>> timers = activity.shortTimers();
        if (timers.isEmpty()) break;
        // Each has fired once (a timer that starts itself again, for a banner's next turn, is
        // done then), or was stopped or deleted.
        QObject firings;
        QSet<const QTimer*> fired;
        for (const QPointer<QTimer>& timer : timers)
            QObject::connect(timer, &QTimer::timeout, &firings,
                             [&fired, t = timer.data()] { fired.insert(t); });
        const auto done = [&] {
            return std::all_of(timers.begin(), timers.end(), [&fired](const QPointer<QTimer>& timer) {
                return !timer || !timer->isActive() || fired.contains(timer.data());
            });
        };
        if (!runUntil(done, kSettleMs)) return QStringLiteral("a timer");
        if (!quietAfterQueued()) return busy;
    }
    return {};
}

} // namespace AppActivity
