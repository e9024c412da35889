#include "SceneWalk.h"
#include "platform/ui/controls/AlertController.h"
#include "support/TestSupport.h"
#include "ui/SharedScenes.h"

// The check's own names stand in a namespace of their own: the unity build compiles this file
// with the other scene checks.
namespace SceneCover {

using namespace SceneWalk;

namespace {

// The app's time a scene has to start its first requests once it is in.
constexpr double kAskSeconds = 1.0;

// Scenes this check cannot walk, with the reason.
struct LeftOut {
    const char* scene;
    const char* reason;
};
const QList<LeftOut> kLeftOut{
    {"Main/TableBar", "the tab bar itself: its tabs' roots are walked as scenes of their own"},
    {"MainStoryboard/LoginNavi", "the login pages, presented over the tab bar: nothing is pushed over them"},
    {"MainStoryboard/LSAdViewController",
     "a web page: it loads from the web server, which this check does not hold"},
};

QString classOf(const QObject* object) {
    return object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("nothing");
}

// What the covering page shows that it did not show when the replies came: a page over it, an
// alert, its busy indicator gone or replaced.
QStringList changesOver(NavigationController* navigation, const QPointer<ViewController>& cover,
                        qsizetype alerts, quint64 wait) {
    QStringList changes;
    if (!cover)
        changes << QStringLiteral("the covering page went");
    else if (navigation->topViewController() != cover)
        changes << QStringLiteral("%1 was pushed over the covering page")
                       .arg(classOf(navigation->topViewController()));
    if (ViewController* presented = cover ? cover->presentedViewController() : nullptr;
        presented && !qobject_cast<AlertController*>(presented))
        changes << QStringLiteral("%1 was presented over it").arg(classOf(presented));
    const QList<AlertController*> shown = AlertController::visibleAlerts();
    if (shown.size() > alerts)
        changes << QStringLiteral("an alert showed: \"%1\"")
                       .arg(shown.last()->title() + u' ' + shown.last()->message());
    if (ProgressHUD::showing() != wait)
        changes << QStringLiteral("its busy indicator was taken down or replaced (now: \"%1\")")
                       .arg(ProgressHUD::status());
    return changes;
}

} // namespace

// Every registered scene opened over the home tab as demo, the answers to its first requests held
// back; a page pushed over it shows a busy indicator of its own; then the answers come. The
// scene's replies change nothing on the covering page: no page pushed or presented over it, no
// alert, its indicator still up. Back on the scene, it has what it loaded. The test classes below
// share the scenes out so that each stays short.
class SceneCoverCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        TestSupport::freshState();
        Timer::setRate(50);
        LaunchTest::setAppVersion(QStringLiteral("3.0.2"));
        QVERIFY(launchedOnce()->delegate);
    }

    void repliesLeaveTheCoverAlone() {
        QFETCH(QString, scene);
        LaunchedApp* launched = launchedOnce();
        QVERIFY(launched->delegate);
        for (const LeftOut& left : kLeftOut)
            if (scene == QLatin1String(left.scene)) {
                qInfo("%s: left out: %s", qPrintable(scene), left.reason);
                return;
            }
        const auto done = qScopeGuard([launched] { reset(launched); });
        reset(launched);
        if (const QString busy = launched->settle(); !busy.isEmpty())
            QFAIL(qPrintable(QStringLiteral("before the scene: ") + busy + QStringLiteral(" did not end")));

        // The scene opens; its first answers are held.
        const qsizetype before = launched->requestCount();
        launched->holdAnswers(true);
        QVERIFY2(LaunchedApp::open(scene), qPrintable(scene + QStringLiteral(" did not open")));
        QVERIFY2(runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs),
                 "the scene did not come in");
        runQueuedWork();
        ViewController* page = pageInFront(launched->window());
        NavigationController* navigation = page ? page->navigationController() : nullptr;
        if (!navigation || navigation->topViewController() != page) {
            qInfo("%s: on no navigation stack: nothing is pushed over it", qPrintable(scene));
            return;
        }
        // Its requests reach the servers (those its clients have started), or none was started.
        bool late = false;
        QObject deadline;
        Timer::after(kAskSeconds, &deadline, [&late] { late = true; });
        runUntil(
            [&] {
                return launched->requestCount() > before || (late && launched->clients->waiting().isEmpty());
            },
            kSettleMs);
        if (launched->requestCount() == before) {
            qInfo("%s: asks the servers nothing as it opens", qPrintable(scene));
            return;
        }

        // A page over it, with a wait of its own shown as pages show theirs: without an owner, so
        // that any page's dismiss could end it.
        QPointer<ViewController> cover = new ViewController;
        navigation->pushViewController(cover, false);
        QVERIFY2(runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs),
                 "the covering page did not come in");
        ProgressHUD::show(QString(), QStringLiteral("请稍后..."));
        const quint64 wait = ProgressHUD::showing();
        const qsizetype alerts = AlertController::visibleAlerts().size();

        // The answers come, and what they set off.
        launched->holdAnswers(false);
        launched->releaseHeld();
        runUntil([launched] { return launched->clients->waiting().isEmpty(); }, kSettleMs);
        for (int turn = 0; turn < 3; ++turn)
            runQueuedWork();
        const QStringList changes = changesOver(navigation, cover, alerts, wait);
        QVERIFY2(changes.isEmpty(), qPrintable(QStringLiteral("while covered, its replies: ") +
                                               changes.join(QStringLiteral("; "))));

        // Back on the scene.
        ProgressHUD::dismiss(cover);
        navigation->popViewControllerAnimated(false);
        QVERIFY2(launched->settle().isEmpty(), "the scene did not settle once shown again");
        QCOMPARE(pageInFront(launched->window()), page);
    }

    void cleanupTestCase() { reset(launchedOnce()); }

private:
    static void reset(LaunchedApp* launched) { launched->reset(); }
};

// The shell's tab bar and tab roots, the mall's catalogue and the community services.
class SceneCoverShopTest : public SceneCoverCheck {
    Q_OBJECT
private Q_SLOTS:
    void repliesLeaveTheCoverAlone_data() {
        addSceneRows({SharedScenes::kMain, SharedScenes::kCommunityService});
    }
};

// The scenes of "MainStoryboard": account, property, door, mall member and order pages.
class SceneCoverMainTest : public SceneCoverCheck {
    Q_OBJECT
private Q_SLOTS:
    void repliesLeaveTheCoverAlone_data() { addSceneRows({SharedScenes::kMainStoryboard}); }
};

// The smart-home scenes.
class SceneCoverSmartHomeTest : public SceneCoverCheck {
    Q_OBJECT
private Q_SLOTS:
    void repliesLeaveTheCoverAlone_data() { addSceneRows({SharedScenes::kSmartHomeStoryboard}); }
};

NW_TEST(SceneCoverShopTest)
NW_TEST(SceneCoverMainTest)
NW_TEST(SceneCoverSmartHomeTest)

} // namespace SceneCover

#include "SceneCoverTest.moc"
