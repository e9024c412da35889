#pragma once

#include "AppActivity.h"
#include "DemoScenes.h"
#include "LaunchFixture.h"
#include "app/SceneOpener.h"
#include "platform/foundation/ActObserver.h"
#include "platform/foundation/ReplyAsker.h"
#include "platform/net/HttpClient.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpTask.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Window.h"
#include "shell/LSTabBarViewController.h"
#include "sim/Sandbox.h"
#include "sim/http/SimHttpServer.h"
#include "ui/LoadFailView.h"

#include <QChildEvent>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

// What the checks that walk every registered scene of the launched app share: the app launched
// as demo against the sandbox, the HTTP clients that talk to its servers as they start requests,
// and the pages as they come to rest.
namespace SceneWalk {

using namespace AppActivity;

// The app's HTTP clients that talk to the given servers, seen as they start their first request.
class ServerClients final : public QObject {
public:
    explicit ServerClients(QStringList origins)
        : m_origins(std::move(origins)) {
        qApp->installEventFilter(this);
    }
    ~ServerClients() override { qApp->removeEventFilter(this); }

    // The clients with a request that has not ended.
    QList<QPointer<HttpClient>> waiting() const {
        QList<QPointer<HttpClient>> clients;
        for (const QPointer<HttpClient>& client : m_clients)
            if (client && !client->isSettled()) clients << client;
        return clients;
    }

    // Whether the address is on one of the servers (a client without a base address, which asks
    // for full addresses, may ask others too: the picture server's).
    bool isOfServers(const QUrl& url) const {
        const QString address = url.toString();
        return std::any_of(m_origins.cbegin(), m_origins.cend(),
                           [&address](const QString& origin) { return address.startsWith(origin); });
    }

    // Every request they are running, cancelled (its completion runs as a person's cancel).
    void cancelAll() const {
        for (const QPointer<HttpClient>& client : waiting())
            if (client) client->cancelAll();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* client = event->type() == QEvent::ChildAdded ? qobject_cast<HttpClient*>(watched) : nullptr;
        if (!client || m_clients.contains(client)) return false;
        for (const QString& origin : m_origins)
            if (client->baseAddress().startsWith(origin) || client->baseAddress().isEmpty())
                m_clients << client;
        return false;
    }

private:
    QStringList m_origins;
    QList<QPointer<HttpClient>> m_clients;
};

// The requests started asked from no page (ReplyAsker::NoPage: the app's own work, the contacts
// refresh), none of a scene's own, in order. Seen beside the observer of acts set before (the
// application's), which goes on being told.
class PagelessRequests final {
public:
    PagelessRequests() {
        s_record = this;
        m_before = ActObserver::current();
        ActObserver::set(&PagelessRequests::acted);
    }
    ~PagelessRequests() {
        ActObserver::set(m_before);
        s_record = nullptr;
    }
    PagelessRequests(const PagelessRequests&) = delete;
    PagelessRequests& operator=(const PagelessRequests&) = delete;

    // Where the record stands for a check starting now: at the first request that has not ended
    // (it may reach its server only after the check's start), else at its end.
    qsizetype mark() const {
        for (qsizetype index = 0; index < m_started.size(); ++index)
            if (m_started.at(index).task) return index;
        return m_started.size();
    }
    // Those from the mark on, "METHOD /path" each.
    QStringList since(qsizetype mark) const {
        QStringList requests;
        for (const Started& started : m_started.mid(mark))
            requests << started.request;
        return requests;
    }
    // Whether the request was asked from no page.
    bool contains(const HttpTask* task) const {
        return std::any_of(m_started.cbegin(), m_started.cend(),
                           [task](const Started& started) { return started.task == task; });
    }

private:
    struct Started {
        QString request;
        QPointer<HttpTask> task; // null once it has ended
    };

    static void acted(QObject* waitingUntil) {
        if (auto* task = qobject_cast<HttpTask*>(waitingUntil); task && s_record && !ReplyAsker::now())
            s_record->m_started.append({task->method() + u' ' + task->url().path(), task});
        if (s_record && s_record->m_before) s_record->m_before(waitingUntil);
    }

    static inline PagelessRequests* s_record = nullptr;
    ActObserver::Observer m_before = nullptr;
    QList<Started> m_started;
};

inline QString addressesOf(const QList<QPointer<HttpClient>>& clients) {
    QStringList addresses;
    for (const QPointer<HttpClient>& client : clients)
        if (client) addresses << client->baseAddress();
    return addresses.join(QStringLiteral(", "));
}

// No page of the window on its way in or out.
inline bool pagesInPlace(Window* window) {
    ViewController* root = window->rootViewController();
    for (ViewController* page : root ? allPages(root) : QList<ViewController*>())
        if (page->appearanceState() == ViewController::AppearanceState::Appearing ||
            page->appearanceState() == ViewController::AppearanceState::Disappearing)
            return false;
    return true;
}

// The page in front of the window: the top of what is presented, of tab bars and of stacks.
inline ViewController* pageInFront(Window* window) {
    ViewController* page = window->rootViewController();
    while (page) {
        if (ViewController* presented = page->presentedViewController())
            page = presented;
        else if (auto* navigation = qobject_cast<NavigationController*>(page);
                 navigation && navigation->topViewController())
            page = navigation->topViewController();
        else if (auto* tabs = qobject_cast<TabBarController*>(page); tabs && tabs->selectedViewController())
            page = tabs->selectedViewController();
        else
            break;
    }
    return page;
}

// The rows the page shows: of its lists on screen, none where its load-failure view covers them.
inline int rowsShown(ViewController* page) {
    QWidget* view = page ? page->view() : nullptr;
    if (!view) return 0;
    for (LoadFailView* failure : view->findChildren<LoadFailView*>())
        if (failure->isVisibleTo(view)) return 0;
    int rows = 0;
    for (TableView* list : view->findChildren<TableView*>())
        if (list->isVisibleTo(view))
            for (int section = 0; section < list->numberOfSections(); ++section)
                rows += list->numberOfRowsInSection(section);
    for (CollectionView* list : view->findChildren<CollectionView*>())
        if (list->isVisibleTo(view))
            for (int section = 0; section < list->numberOfSections(); ++section)
                rows += list->numberOfItemsInSection(section);
    return rows;
}

// The app launched as demo in 101室 against the sandbox, for a whole test class whose rows open
// their scenes one after the other. Its servers (all but the picture and web servers) can be made
// slow: each answers after it has done what was asked, too late for any wait of the app's.
struct LaunchedApp {
    Sandbox sandbox;
    AppDelegate* delegate = nullptr;
    std::unique_ptr<ServerClients> clients;
    std::unique_ptr<PagelessRequests> pageless;
    QList<SimHttpServer*> servers;

    // Launched as every check against the demo world launches it (DemoScenes::launchAsDemo): the
    // app's own UDP listeners, the gateway's demo alarm in and its message and banner gone.
    bool launch() {
        QString error;
        delegate = DemoScenes::launchAsDemo(sandbox, &error);
        if (!delegate) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        QStringList origins;
        for (EndpointTable::Server role : EndpointTable::allServers()) {
            if (role == EndpointTable::Server::Image || role == EndpointTable::Server::Web) continue;
            if (SimHttpServer* server = sandbox.server(role)) {
                servers << server;
                origins << server->origin();
            }
        }
        clients = std::make_unique<ServerClients>(origins);
        pageless = std::make_unique<PagelessRequests>();
        return true;
    }

    Window* window() const { return delegate->window(); }

    // Every answer from now on comes `ms` late (0: in time).
    void setAnswerDelay(int ms) {
        for (SimHttpServer* server : servers)
            server->setAnswerDelay(ms);
    }

    // While on, every answer of the servers is kept back until releaseHeld().
    void holdAnswers(bool holding) {
        for (SimHttpServer* server : servers)
            server->setHoldingAnswers(holding);
    }
    // Sends the answers kept back; how many there were.
    int releaseHeld() {
        int released = 0;
        for (SimHttpServer* server : servers)
            released += server->releaseHeld();
        return released;
    }

    // Every request the servers got so far.
    qsizetype requestCount() const {
        qsizetype count = 0;
        for (SimHttpServer* server : servers)
            count += server->requests().size();
        return count;
    }

    // Until no request to the servers waits, the busy indicator is down and the pages are in
    // place; what still went on otherwise.
    QString settle(int timeoutMs = kSettleMs) const {
        const bool done = runUntil(
            [this] {
                return clients->waiting().isEmpty() && ProgressHUD::kind() != ProgressHUD::Kind::Busy &&
                       pagesInPlace(window());
            },
            timeoutMs);
        runQueuedWork();
        if (done) return {};
        return QStringLiteral("requests to %1, the busy indicator \"%2\"")
            .arg(addressesOf(clients->waiting()), ProgressHUD::status());
    }

    // Everything over the pages goes, every tab's stack is at its root and the home tab shows.
    void backToHome() {
        ViewController* root = window()->rootViewController();
        if (root && root->presentedViewController()) root->dismissViewControllerAnimated(false);
        if (LSTabBarViewController* tabs = delegate->tabbarVC()) {
            for (ViewController* tab : tabs->viewControllers())
                if (auto* navigation = qobject_cast<NavigationController*>(tab))
                    navigation->popToRootViewControllerAnimated(false);
            if (tabs->selectedIndex() != 0) tabs->setSelectedIndex(0);
        }
        runQueuedWork();
    }

    // The servers in time, nothing held or waiting, no alert, back at the home tab.
    void reset() {
        holdAnswers(false);
        releaseHeld();
        setAnswerDelay(0);
        clients->cancelAll();
        runQueuedWork();
        if (ProgressHUD::kind() == ProgressHUD::Kind::Busy) ProgressHUD::dismiss();
        for (AlertController* alert : AlertController::visibleAlerts())
            alert->dismissViewControllerAnimated(false);
        backToHome();
        settle();
    }

    // Opens the scene over the home tab, as --open does; a page that no storyboard makes, through
    // its opener (DemoScenes::openedThrough(), the opener reached the same way where it is listed
    // too): each tap but the last made and settled. `beforeOpening` runs just before the scene's
    // page itself is made (before --open makes it, or before the last tap; for a page that comes
    // with the answer to the last step, as its opener takes it in), so that what the check
    // watches starts with the page.
    bool open(const QString& scene, const std::function<void()>& beforeOpening = {}) {
        const DemoScenes::OpenedThrough* through = DemoScenes::openerOf(scene);
        if (through && through->page) return reach(scene, beforeOpening);
        if (beforeOpening) beforeOpening();
        const SceneName name = DemoScenes::sceneOf(scene);
        return SceneOpener::open(name.storyboard, name.identifier);
    }

    // Opens the scene the way a person gets there: through its opener where DemoScenes lists one
    // (with what the opener gives it, say the house to bind or unbind), else as open() does.
    bool openAsReached(const QString& scene) { return reach(scene, {}); }

private:
    // Runs `coming` once, as a page of the class is given to the page that shows it.
    class PageWatch final : public QObject {
    public:
        PageWatch(QString className, std::function<void()> coming)
            : m_className(std::move(className))
            , m_coming(std::move(coming)) {
            qApp->installEventFilter(this);
        }
        ~PageWatch() override { qApp->removeEventFilter(this); }

    protected:
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() != QEvent::ChildAdded || !m_coming) return false;
            const QObject* child = static_cast<QChildEvent*>(event)->child();
            if (m_className == QLatin1String(child->metaObject()->className())) std::exchange(m_coming, {})();
            return false;
        }

    private:
        QString m_className;
        std::function<void()> m_coming;
    };
    std::unique_ptr<PageWatch> m_pageWatch;

    bool reach(const QString& scene, const std::function<void()>& beforeOpening) {
        const DemoScenes::OpenedThrough* through = DemoScenes::openerOf(scene);
        if (!through) return open(scene, beforeOpening);
        if (!reach(QString::fromUtf8(through->opener), {}) || !settle().isEmpty()) return false;
        for (qsizetype i = 0; i < through->taps.size(); ++i) {
            const bool last = i == through->taps.size() - 1;
            if (last && beforeOpening) {
                if (through->comesWithAnswer)
                    m_pageWatch = std::make_unique<PageWatch>(QLatin1String(through->page), beforeOpening);
                else
                    beforeOpening();
            }
            const QString missing = DemoScenes::takeStep(window(), QString::fromUtf8(through->taps.at(i)));
            if (!missing.isEmpty()) {
                qWarning("%s: %s", qPrintable(scene), qPrintable(missing));
                return false;
            }
            if (!last && !settle().isEmpty()) return false;
        }
        // A page that comes with the answer to the last step is in front before the check looks.
        if (through->comesWithAnswer && !runUntil(
                                            [this, through] {
                                                const ViewController* front = pageInFront(window());
                                                return front &&
                                                       QLatin1String(front->metaObject()->className()) ==
                                                           QLatin1String(through->page) &&
                                                       pagesInPlace(window());
                                            },
                                            kSettleMs)) {
            qWarning("%s: the opener did not show it", qPrintable(scene));
            return false;
        }
        return true;
    }
};

// Waits up to `seconds` of the app's time for a busy indicator with its 取消 button; whether one
// shows.
inline bool cancellableWait(double seconds) {
    const auto cancellable = [] {
        return ProgressHUD::kind() == ProgressHUD::Kind::Busy && ProgressHUD::hasCancel();
    };
    bool late = false;
    QObject deadline;
    Timer::after(seconds, &deadline, [&late] { late = true; });
    runUntil([&] { return late || cancellable(); }, kSettleMs);
    return cancellable();
}

// Texts as a check's message lists them: "a", "b".
inline QString listed(const QStringList& texts) {
    return QStringLiteral("\"") + texts.join(QStringLiteral("\", \"")) + QStringLiteral("\"");
}

// The app, launched once for the test program's rows (each program runs one check class).
inline LaunchedApp* launchedOnce() {
    static LaunchedApp* launched = nullptr;
    if (!launched) {
        launched = new LaunchedApp;
        if (!launched->launch()) qWarning("the app did not launch against the sandbox");
    }
    return launched;
}

} // namespace SceneWalk
