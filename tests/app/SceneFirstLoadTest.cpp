#include "SceneWalk.h"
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
#include "support/TestSupport.h"
#include "ui/LSNoNetWorkView.h"
#include "ui/LoadFailView.h"
#include "ui/SharedScenes.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QLabel>
#include <QNetworkReply>
#include <QTest>

// The check's own names stand in a namespace of their own: the unity build compiles this file
// with the other scene checks.
namespace SceneFirstLoad {

using namespace LaunchTest;
using namespace SceneWalk;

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
    {"Main/DoorListViewController",
     "the door keys' pop-up reads the village's doors quietly under the stored keys; the read ends "
     "with the pop-up"},
    {"Main/LSSearchNoResultController",
     "it tells at once that the word found nothing; the recommendations below load quietly"},
    {"Main/PVNewOpenDoorRedVC",
     "the red packet shows at once what the door's answer won; only the merchant's logo loads, quietly, "
     "as pictures do"},
    {"MainStoryboard/PVFeedbackViewController",
     "the form is there at once; it reads quietly what the feedback list holds, for telling a send in "
     "doubt by the record it made"},
    {"MainStoryboard/Mall_SubmitCommentViewController",
     "the form is there at once; it reads quietly the order it comments, for telling a comment in doubt "
     "by the order's status"},
};

// Scenes that tell a first load that got no reply otherwise than by a message or a failure view:
// in a label of the page (its object name and text), or through the page that holds it (no label).
struct ToldOtherwise {
    const char* scene;
    const char* label;
    const char* text;
    const char* how;
};
const QList<ToldOtherwise> kToldOtherwise{
    {"MainStoryboard/PVAddRepairVC", "villageLabel", "请选择房间", "the house row asks for a house"},
    {"MainStoryboard/PVAddCompaintViewController", "villageNameLabel", "请选择小区",
     "the village row asks for a village"},
    {"MainStoryboard/PVSJXiangViewController", "tipLabel", "亲，还没有你要的数据哦",
     "the card pages' fail panel with its reload button (its text says no data for a failure too: a "
     "fault of the page's text, not mended here)"},
    {"CommunityService/CS_storeDetailViewController", nullptr, nullptr,
     "an embedded page: the merchant page that holds it hears of it and asks again when its merchant tab "
     "opens"},
};

// From start() on, the time-out of every request the app starts stands still (held as soon as its
// deadline is set: the timer of the reply's BoundedReply); release() lets each run its whole time
// from then. However slowly the machine opens a page, the page's requests do not time out before
// the check has seen how it waits for them, as a 15 s time-out never comes before a page is in
// place.
class DeadlineHold final : public QObject {
public:
    ~DeadlineHold() override { release(); }

    void start() {
        if (m_holding) return;
        m_holding = true;
        qApp->installEventFilter(this);
    }
    void release() {
        if (!m_holding) return;
        m_holding = false;
        qApp->removeEventFilter(this);
        for (const auto& [timer, interval] : std::as_const(m_held))
            if (timer) Timer::resumeTimerAfterTimeInterval(timer, interval * Timer::rate() / 1000.0);
        m_held.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A reply's BoundedReply makes its deadline timer (BoundedReply has no meta-object of its
        // own to tell it by).
        if (event->type() != QEvent::ChildAdded || !qobject_cast<QNetworkReply*>(watched->parent()))
            return false;
        // Told as it is made (not yet a timer): held once made and started, before the loop can
        // fire it (queued calls run before due timers).
        QMetaObject::invokeMethod(
            this,
            [this, made = QPointer<QObject>(static_cast<QChildEvent*>(event)->child())] {
                auto* deadline = qobject_cast<QTimer*>(made.data());
                if (!m_holding || !deadline || !deadline->isActive()) return;
                m_held.append({deadline, deadline->interval()});
                Timer::pauseTimer(deadline);
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    bool m_holding = false;
    QList<QPair<QPointer<QTimer>, int>> m_held; // with its interval (ms)
};

// The requests to the silent servers running now (not the pictures the home tab's banner asks
// for, from the picture server that answers), but for those asked from no page (the contacts
// refresh, which no page waits for).
QList<QPointer<HttpTask>> runningRequests(const LaunchedApp& app) {
    QList<QPointer<HttpTask>> requests;
    for (const QPointer<HttpClient>& client : app.clients->waiting())
        if (client)
            for (HttpTask* task : client->tasks())
                if (app.clients->isOfServers(task->url()) && !app.pageless->contains(task)) requests << task;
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

QString urlsOf(const QList<QPointer<HttpTask>>& requests) {
    QStringList addresses;
    for (const QPointer<HttpTask>& request : requests)
        if (request) addresses << request->url().toString(QUrl::RemoveQuery);
    return addresses.join(QStringLiteral(", "));
}

// The failure views a page shows in place of what it could not load, shown on the window with
// their "重新加载" button: "class \"tip\"" of each.
QStringList failureViewsOn(QWidget* window) {
    static const QString kReload = QStringLiteral("重新加载");
    QStringList views;
    const auto shown = [window](const QWidget* view) {
        return view && view->isVisible() &&
               !QRect(view->mapTo(window, QPoint()), view->size()).intersected(window->rect()).isEmpty();
    };
    const auto reloads = [&shown](const QWidget* view) {
        const auto* button = view->findChild<QAbstractButton*>(QStringLiteral("reloadBtn"));
        return shown(button) && button->text() == kReload;
    };
    for (const LoadFailView* view : window->findChildren<LoadFailView*>())
        if (shown(view) && reloads(view))
            views << QStringLiteral("LoadFailView \"%1\"").arg(view->loadFailTipLabel()->text());
    for (const LSNoNetWorkView* view : window->findChildren<LSNoNetWorkView*>())
        if (shown(view) && reloads(view)) views << QStringLiteral("LSNoNetWorkView");
    return views;
}

// Whether the indicator shows a message now (an error, a notice or a status message with a text):
// no busy wait, no success.
bool showsMessage() {
    const ProgressHUD::Kind kind = ProgressHUD::kind();
    return (kind == ProgressHUD::Kind::Error || kind == ProgressHUD::Kind::Info ||
            kind == ProgressHUD::Kind::Image) &&
           !ProgressHUD::status().isEmpty();
}

// The app launched as demo in 101室, every server but the picture and web servers silent once it
// has settled: for the whole test class, whose rows open their scenes one after the other.
struct SilentApp : LaunchedApp {
    bool launch() {
        if (!LaunchedApp::launch()) return false;
        setSilent(true);
        Timer::setAnswerRate(kAnswerRate);
        return true;
    }
    void setSilent(bool silent) {
        for (SimHttpServer* server : servers)
            server->setSilent(silent);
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

// Every scene (registered, or a page made directly, through its opener) opened over the home
// tab as the app opens it, logged in as demo, with every server silent: a scene that sends a
// request as it opens shows its busy indicator within a second of coming in, and the indicator
// stays until the request's time-out, after which the page tells it (a message, or its failure
// view with its reload button) and waits no more. The test classes below share the scenes out so
// that each stays short; each launches the app once and opens its scenes one after the other.
class SceneFirstLoadCheck : public QObject {
    Q_OBJECT
protected:
    // Its share of the scenes.
    static void addSceneRows(int part, int parts) { DemoScenes::addSceneRows(part, parts); }

private Q_SLOTS:
    void initTestCase() {
        TestSupport::freshState();
        Timer::setRate(50);
        QVERIFY(app()->delegate);
    }

    void firstLoadShowsItsWait() {
        QFETCH(QString, scene);
        SilentApp* silent = app();
        QVERIFY(silent->delegate);
        silent->backToHome();
        if (const QString busy = silent->settle(); !busy.isEmpty())
            QFAIL(qPrintable(QStringLiteral("before the scene: ") + busy + QStringLiteral(" did not end")));
        // A message the scene before left in its time would hold this scene's wait behind it.
        ProgressHUD::dismiss();

        // What the indicator does from now on, and the messages it shows once a request has ended.
        QList<ProgressHUD::Kind> kinds;
        bool wentBeforeTimeOut = false;
        QStringList told;
        QList<QPointer<HttpTask>> waiting;
        QMetaObject::Connection watch = connect(ProgressHUD::shared(), &ProgressHUD::changed, this, [&] {
            kinds << ProgressHUD::kind();
            if (waiting.isEmpty()) return;
            if (ProgressHUD::kind() != ProgressHUD::Kind::Busy && !anyEnded(waiting))
                wentBeforeTimeOut = true;
            if (anyEnded(waiting) && showsMessage()) told << ProgressHUD::status();
        });
        const auto done = qScopeGuard([watch] { disconnect(watch); });

        DeadlineHold hold;
        QVERIFY2(open(scene, hold), qPrintable(scene + QStringLiteral(" did not open")));
        QVERIFY2(runUntil([] { return pagesInPlace(app()->window()); }, kSettleMs),
                 "the scene did not come in");
        // A page reached through its opener is the one in front, not the opener.
        if (const DemoScenes::OpenedThrough* through = DemoScenes::openerOf(scene);
            through && through->page) {
            const ViewController* front = pageInFront(silent->window());
            const QString shown = QString::fromLatin1(front ? front->metaObject()->className() : "nothing");
            QVERIFY2(shown == QLatin1String(through->page),
                     qPrintable(QStringLiteral("the opener showed %1, not %2").arg(shown, scene)));
        }
        // What it sends as it opens: the requests it started by a second of the app's time after
        // coming in (none has timed out), with its indicator up by then.
        bool late = false;
        QObject deadline;
        Timer::after(kIndicatorSeconds, &deadline, [&late] { late = true; });
        runUntil([&late] { return late; }, kSettleMs);
        runQueuedWork();
        waiting = runningRequests(*silent);
        if (waiting.isEmpty()) return; // it sends nothing as it opens
        const QString waitedFor = urlsOf(waiting);
        for (const LeftOut& left : kLeftOut)
            if (scene == QString::fromUtf8(left.scene)) {
                qInfo("%s: left out: %s", qPrintable(scene), left.reason);
                return;
            }
        QVERIFY2(ProgressHUD::kind() == ProgressHUD::Kind::Busy,
                 qPrintable(QStringLiteral("no busy indicator while it waits for %1").arg(waitedFor)));
        // Up until a request has timed out; then the page tells it.
        hold.release();
        QVERIFY2(runUntil([&waiting] { return allEnded(waiting); }, kSettleMs), "the requests never ended");
        QVERIFY2(!wentBeforeTimeOut,
                 qPrintable(QStringLiteral("the busy indicator went while it waited for %1").arg(waitedFor)));
        const QString busy = silent->settle();
        QVERIFY2(busy.isEmpty(), qPrintable(busy + QStringLiteral(" went on after the time-out")));
        QVERIFY2(!kinds.isEmpty() && kinds.last() != ProgressHUD::Kind::Busy, "the indicator stayed");
        // The indicator went, and the page tells why: a message, or its failure view.
        QStringList shown = told + failureViewsOn(silent->window());
        for (const ToldOtherwise& otherwise : kToldOtherwise) {
            if (scene != QLatin1String(otherwise.scene)) continue;
            if (!otherwise.label) {
                qInfo("%s: told otherwise: %s", qPrintable(scene), otherwise.how);
                return;
            }
            const auto* label = silent->window()->findChild<QLabel*>(QLatin1String(otherwise.label));
            if (label && label->isVisible() && label->text() == QString::fromUtf8(otherwise.text))
                shown << QStringLiteral("QLabel#%1 \"%2\"").arg(label->objectName(), label->text());
        }
        QVERIFY2(
            !shown.isEmpty(),
            qPrintable(
                QStringLiteral("the indicator went with nothing shown after %1 timed out").arg(waitedFor)));
        qInfo("%s: after the time-out: %s", qPrintable(scene), qPrintable(shown.join(QStringLiteral(", "))));
    }

    void cleanupTestCase() { Timer::setAnswerRate(1); }

private:
    // Opens the scene over the home tab, as --open does, or a page made directly through its
    // opener, answered in time (its rows come from the servers), with every server silent from
    // the scene's page's opening on. The time-outs are held from the first step on: at this
    // check's answer rate a slow machine would otherwise time the opener's own reads out (a buy
    // page whose coupons timed out asks for them again at the tap that opens its card chooser).
    bool open(const QString& scene, DeadlineHold& hold) {
        SilentApp* silent = app();
        silent->setSilent(false);
        hold.start();
        return silent->open(scene, [silent] { silent->setSilent(true); });
    }
};

// The scenes in three shares.
class SceneFirstLoadFirstTest : public SceneFirstLoadCheck {
    Q_OBJECT
private Q_SLOTS:
    void firstLoadShowsItsWait_data() { addSceneRows(0, 3); }
};

class SceneFirstLoadSecondTest : public SceneFirstLoadCheck {
    Q_OBJECT
private Q_SLOTS:
    void firstLoadShowsItsWait_data() { addSceneRows(1, 3); }
};

class SceneFirstLoadThirdTest : public SceneFirstLoadCheck {
    Q_OBJECT
private Q_SLOTS:
    void firstLoadShowsItsWait_data() { addSceneRows(2, 3); }
};

NW_TEST(SceneFirstLoadFirstTest)
NW_TEST(SceneFirstLoadSecondTest)
NW_TEST(SceneFirstLoadThirdTest)

} // namespace SceneFirstLoad
#include "SceneFirstLoadTest.moc"
