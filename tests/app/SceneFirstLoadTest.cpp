#include "AppActivity.h"
#include "LaunchFixture.h"
#include "ProbeHold.h"
#include "app/SceneOpener.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTask.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Window.h"
#include "shell/LSTabBarViewController.h"
#include "sim/Sandbox.h"
#include "sim/http/SimHttpServer.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/TestSupport.h"
#include "ui/SharedScenes.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QTest>

using namespace LaunchTest;
using namespace AppActivity;

namespace {

// The answer rate of this check: a request's 15 s time-out passes in 0.3 s.
constexpr double kAnswerRate = 50;
// The app's time a page has to put its busy indicator up once it is in place.
constexpr double kIndicatorSeconds = 1.0;

// Scenes that send a request as they open and rightly show no busy indicator while it runs.
struct LeftOut {
    const char* scene;
    const char* reason;
};
const QList<LeftOut> kLeftOut{
    {"Main/TableBar", "opens on the home tab, whose panels load quietly"},
    {"Main/LSViewController", "the home tab's panels load quietly under what they showed"},
    {"Main/LSShopGoodsViewController", "the mall tab's panels load quietly under what they showed"},
    {"Main/LSLivingViewController", "the life-services panels load quietly under what they showed"},
    {"MainStoryboard/PVMyMessageViewController", "the unread counts load quietly into the badges"},
};

// Pages made directly (no scene), opened the way a person gets there: the scene of their opener,
// then a tap on its control of that object name.
struct MadeDirectly {
    const char* name;
    const char* opener;
    const char* control;
};
const QList<MadeDirectly> kMadeDirectly{
    {"LA_ContactTubeViewController", "Main/LSLivingViewController", "kuaiDiShortcut"},
};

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* client = event->type() == QEvent::ChildAdded ? qobject_cast<HttpClient*>(watched) : nullptr;
        if (!client || m_clients.contains(client)) return false;
        for (const QString& origin : m_origins)
            if (client->baseAddress().startsWith(origin)) m_clients << client;
        return false;
    }

private:
    QStringList m_origins;
    QList<QPointer<HttpClient>> m_clients;
};

// The requests those clients are running now.
QList<QPointer<HttpTask>> runningRequests(const QList<QPointer<HttpClient>>& clients) {
    QList<QPointer<HttpTask>> requests;
    for (const QPointer<HttpClient>& client : clients)
        if (client)
            for (HttpTask* task : client->tasks())
                requests << task;
    return requests;
}

bool ended(const QPointer<HttpTask>& request) {
    return !request || !request->isRunning();
}

bool allEnded(const QList<QPointer<HttpTask>>& requests) {
    return std::all_of(requests.begin(), requests.end(), ended);
}

bool anyEnded(const QList<QPointer<HttpTask>>& requests) {
    return std::any_of(requests.begin(), requests.end(), ended);
}

QString addressesOf(const QList<QPointer<HttpClient>>& clients) {
    QStringList addresses;
    for (const QPointer<HttpClient>& client : clients)
        if (client) addresses << client->baseAddress();
    return addresses.join(QStringLiteral(", "));
}

QString addressesOf(const QList<QPointer<HttpTask>>& requests) {
    QStringList addresses;
    for (const QPointer<HttpTask>& request : requests)
        if (request) addresses << request->url().toString(QUrl::RemoveQuery);
    return addresses.join(QStringLiteral(", "));
}

// No page of the window on its way in or out.
bool pagesInPlace(Window* window) {
    ViewController* root = window->rootViewController();
    for (ViewController* page : root ? allPages(root) : QList<ViewController*>())
        if (page->appearanceState() == ViewController::AppearanceState::Appearing ||
            page->appearanceState() == ViewController::AppearanceState::Disappearing)
            return false;
    return true;
}

// The app launched as demo in 101室, every server but the picture and web servers silent once it
// has settled: for the whole test class, whose rows open their scenes one after the other.
struct SilentApp {
    Sandbox sandbox;
    AppDelegate* delegate = nullptr;
    std::unique_ptr<ServerClients> clients;

    bool launch() {
        if (!sandbox.start()) return false;
        QString error;
        if (!sandbox.seedLoggedInUser(QStringLiteral("13800000001"), QStringLiteral("123456"), &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        {
            ProbeHold hold;
            delegate = LaunchTest::launch();
            if (!delegate) return false;
            UserDefaults* defaults = UserDefaults::standardUserDefaults();
            if (!QTest::qWaitFor([&] { return !delegate->launchImaView(); }, 10000) ||
                !QTest::qWaitFor([&] { return defaults->boolForKey(UserDefaultsKeys::HasAutoLogin302); },
                                 10000) ||
                !QTest::qWaitFor(
                    [&] { return defaults->stringForKey(UserDefaultsKeys::IsAPExist) == QLatin1String("1"); },
                    10000))
                return false;
        }
        // The gateway's demo alarm follows its first discovery answer.
        if (!QTest::qWaitFor([] { return PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10).size() == 1; },
                             15000))
            return false;
        // Its status message covers the window for a while: the scenes open once it has gone.
        if (!QTest::qWaitFor([] { return !ProgressHUD::isVisible(); }, 15000)) return false;
        QStringList origins;
        for (EndpointTable::Server role : EndpointTable::allServers()) {
            if (role == EndpointTable::Server::Image || role == EndpointTable::Server::Web) continue;
            if (SimHttpServer* server = sandbox.server(role)) {
                server->setSilent(true);
                origins << server->origin();
            }
        }
        clients = std::make_unique<ServerClients>(origins);
        Timer::setAnswerRate(kAnswerRate);
        return true;
    }

    Window* window() const { return delegate->window(); }

    // Until no request to the silent servers waits and the busy indicator is down; what still went
    // on otherwise.
    QString settle() const {
        const bool done = runUntil(
            [this] {
                return clients->waiting().isEmpty() && ProgressHUD::kind() != ProgressHUD::Kind::Busy &&
                       pagesInPlace(window());
            },
            kSettleMs);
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
};

SilentApp* app() {
    static SilentApp* launched = nullptr;
    if (!launched) {
        launched = new SilentApp;
        if (!launched->launch()) qWarning("the app did not launch against the sandbox");
    }
    return launched;
}

} // namespace

// Every registered scene (and the pages made directly that its table names) opened over the home
// tab as the app opens it, logged in as demo, with every server silent: a scene that sends a
// request as it opens shows its busy indicator within a second of coming in, and the indicator
// stays until the request's time-out, after which the page tells it and waits no more. The test
// classes below share the scenes out so that each stays short; each launches the app once and
// opens its scenes one after the other.
class SceneFirstLoadCheck : public QObject {
    Q_OBJECT
protected:
    // The registered scenes of `storyboards` as rows: the `part`th of `parts` equal shares of
    // them, in the registry's order; with `madeDirectly` also the pages of kMadeDirectly.
    static void addSceneRows(const QStringList& storyboards, int part = 0, int parts = 1,
                             bool madeDirectly = false) {
        QTest::addColumn<QString>("scene");
        for (const SceneName& scene : registeredScenesOf(storyboards, part, parts)) {
            const QString name = SceneOpener::name(scene.storyboard, scene.identifier);
            QTest::newRow(qPrintable(name)) << name;
        }
        if (madeDirectly)
            for (const MadeDirectly& page : kMadeDirectly)
                QTest::newRow(page.name) << QString::fromLatin1(page.name);
    }

private Q_SLOTS:
    void initTestCase() {
        TestSupport::freshState();
        Timer::setRate(50);
        setAppVersion(QStringLiteral("3.0.2"));
        QVERIFY(app()->delegate);
    }

    void firstLoadShowsItsWait() {
        QFETCH(QString, scene);
        SilentApp* silent = app();
        QVERIFY(silent->delegate);
        silent->backToHome();
        if (const QString busy = silent->settle(); !busy.isEmpty())
            QFAIL(qPrintable(QStringLiteral("before the scene: ") + busy + QStringLiteral(" did not end")));

        // What the indicator does from now on.
        QList<ProgressHUD::Kind> kinds;
        bool wentBeforeTimeOut = false;
        QList<QPointer<HttpTask>> waiting;
        QMetaObject::Connection watch = connect(ProgressHUD::shared(), &ProgressHUD::changed, this, [&] {
            kinds << ProgressHUD::kind();
            if (!waiting.isEmpty() && ProgressHUD::kind() != ProgressHUD::Kind::Busy && !anyEnded(waiting))
                wentBeforeTimeOut = true;
        });
        const auto done = qScopeGuard([watch] { disconnect(watch); });

        QVERIFY2(open(scene), qPrintable(scene + QStringLiteral(" did not open")));
        QVERIFY2(runUntil([] { return pagesInPlace(app()->window()); }, kSettleMs),
                 "the scene did not come in");
        runQueuedWork();
        waiting = runningRequests(silent->clients->waiting());
        if (waiting.isEmpty()) return; // it sends nothing as it opens
        for (const LeftOut& left : kLeftOut)
            if (scene == QLatin1String(left.scene)) {
                qInfo("%s: left out: %s", qPrintable(scene), left.reason);
                return;
            }

        // Up within a second of the app's time once the page is in place.
        bool late = false;
        QObject deadline;
        Timer::after(kIndicatorSeconds, &deadline, [&late] { late = true; });
        runUntil([&late] { return late || ProgressHUD::kind() == ProgressHUD::Kind::Busy; }, kSettleMs);
        QVERIFY2(
            ProgressHUD::kind() == ProgressHUD::Kind::Busy,
            qPrintable(QStringLiteral("no busy indicator while it waits for %1").arg(addressesOf(waiting))));
        // Up until a request has timed out; then the page tells it.
        QVERIFY2(runUntil([&waiting] { return allEnded(waiting); }, kSettleMs), "the requests never ended");
        QVERIFY2(
            !wentBeforeTimeOut,
            qPrintable(
                QStringLiteral("the busy indicator went while it waited for %1").arg(addressesOf(waiting))));
        const QString busy = silent->settle();
        QVERIFY2(busy.isEmpty(), qPrintable(busy + QStringLiteral(" went on after the time-out")));
        QVERIFY2(!kinds.isEmpty() && kinds.last() != ProgressHUD::Kind::Busy, "the indicator stayed");
    }

    void cleanupTestCase() { Timer::setAnswerRate(1); }

private:
    // Opens the scene over the home tab, as --open does, or a page made directly through its
    // opener.
    bool open(const QString& scene) {
        for (const MadeDirectly& page : kMadeDirectly)
            if (scene == QLatin1String(page.name)) {
                if (!open(QString::fromLatin1(page.opener))) return false;
                if (!runUntil([] { return pagesInPlace(app()->window()); }, kSettleMs)) return false;
                if (!app()->settle().isEmpty()) return false;
                auto* control = app()->window()->findChild<QAbstractButton*>(QLatin1String(page.control));
                if (!control || !control->isVisible()) return false;
                ShellTest::tapInWindow(control);
                return true;
            }
        const qsizetype slash = scene.indexOf(u'/');
        return SceneOpener::open(scene.left(slash), scene.mid(slash + 1));
    }
};

// The shell's tab bar and tab roots, the mall's catalogue and the community services, and the
// pages made directly.
class SceneFirstLoadShopTest : public SceneFirstLoadCheck {
    Q_OBJECT
private Q_SLOTS:
    void firstLoadShowsItsWait_data() {
        addSceneRows({SharedScenes::kMain, SharedScenes::kCommunityService}, 0, 1, true);
    }
};

// The scenes of "MainStoryboard": account, property, door, mall member and order pages.
class SceneFirstLoadMainTest : public SceneFirstLoadCheck {
    Q_OBJECT
private Q_SLOTS:
    void firstLoadShowsItsWait_data() { addSceneRows({SharedScenes::kMainStoryboard}); }
};

// The smart-home scenes.
class SceneFirstLoadSmartHomeTest : public SceneFirstLoadCheck {
    Q_OBJECT
private Q_SLOTS:
    void firstLoadShowsItsWait_data() { addSceneRows({SharedScenes::kSmartHomeStoryboard}); }
};

NW_TEST(SceneFirstLoadShopTest)
NW_TEST(SceneFirstLoadMainTest)
NW_TEST(SceneFirstLoadSmartHomeTest)
#include "SceneFirstLoadTest.moc"
