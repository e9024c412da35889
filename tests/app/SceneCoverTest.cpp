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

// The village the check changes to while a scene is covered: one of the estate's villages that
// the demo account has no house in.
const QVariantMap kOtherVillage{{QStringLiteral("vid"), QStringLiteral("102")},
                                {QStringLiteral("des"), QStringLiteral("竹溪苑")}};

// Where each server's request log stands, and the log of the requests asked from no page.
struct RequestMarks {
    QList<qsizetype> servers;
    qsizetype pageless = 0;
};

// The paths of the requests since `from` that name the village `villageId` ("vid" or "villageId",
// in the query or the body), but for those asked from no page (the contacts refresh, whose read
// may come while any page is in front).
QStringList askedForVillage(const LaunchedApp* launched, const RequestMarks& from, const QString& villageId) {
    QStringList paths;
    QStringList pageless = launched->pageless->since(from.pageless);
    for (qsizetype server = 0; server < launched->servers.size(); ++server) {
        const QList<SimRequest> requests = launched->servers.at(server)->requests();
        for (qsizetype index = from.servers.value(server); index < requests.size(); ++index) {
            const SimRequest& request = requests.at(index);
            if (pageless.removeOne(request.method + u' ' + request.path)) continue;
            for (const char* field : {"vid", "villageId"})
                if (request.queryItems.value(QLatin1String(field)).toString() == villageId ||
                    request.formOrJsonField(field) == villageId) {
                    paths << request.path;
                    break;
                }
        }
    }
    return paths;
}

// Where the request logs stand now.
RequestMarks requestMarks(const LaunchedApp* launched) {
    RequestMarks marks;
    for (const SimHttpServer* server : launched->servers)
        marks.servers << server->requests().size();
    marks.pageless = launched->pageless->mark();
    return marks;
}

} // namespace

// Every scene (registered, or a page made directly, through its opener) opened over the home tab as demo, the
// answers to its first requests held back; a page pushed over it shows a busy indicator of its own; then the
// answers come. The scene's replies change nothing on the covering page: no page pushed or presented over it,
// no alert, its indicator still up. Back on the scene, it has what it loaded. And once more with another
// village chosen while the scene is covered: shown again, a scene that asked for the village asks for the one
// chosen now. The test classes below share the scenes out so that each stays short.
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
        const auto done = qScopeGuard([launched] { reset(launched); });
        RequestMarks asked;
        ViewController* page = openHeld(launched, scene, &asked);
        if (!page) return;
        NavigationController* navigation = page->navigationController();

        // A page over it, with a wait of its own shown as pages show theirs: without an owner, so
        // that any page's dismiss could end it.
        QPointer<ViewController> cover = pushCover(launched, navigation);
        QVERIFY(cover);
        ProgressHUD::show(QString(), QStringLiteral("请稍后..."));
        const quint64 wait = ProgressHUD::showing();
        const qsizetype alerts = AlertController::visibleAlerts().size();

        // The answers come, and what they set off.
        letAnswersCome(launched);
        const QStringList changes = changesOver(navigation, cover, alerts, wait);
        QVERIFY2(changes.isEmpty(), qPrintable(QStringLiteral("while covered, its replies: ") +
                                               changes.join(QStringLiteral("; "))));

        // Back on the scene.
        ProgressHUD::dismiss(cover);
        navigation->popViewControllerAnimated(false);
        const QString unsettled = launched->settle();
        QVERIFY2(unsettled.isEmpty(),
                 qPrintable(QStringLiteral("the scene did not settle once shown again: ") + unsettled));
        QCOMPARE(pageInFront(launched->window()), page);
    }

    // The same scenes, the resident choosing another village while a page covers the scene and
    // its first answers are held: shown again, a scene that asked for the village asks for the
    // village chosen now (its replies for the old one are no answer for what it shows).
    void asksAgainForAnotherVillage() {
        QFETCH(QString, scene);
        LaunchedApp* launched = launchedOnce();
        const QVariantMap selected = UserInfoHelper::share()->getSelectVillageInfo();
        const auto done = qScopeGuard([launched, selected] {
            UserInfoHelper::share()->saveSelectVillageDic(selected);
            NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
            reset(launched);
        });
        const QString village = UserInfoHelper::share()->getSelectVillageId();
        RequestMarks asked;
        ViewController* page = openHeld(launched, scene, &asked);
        if (!page) return;
        const QStringList forTheVillage = askedForVillage(launched, asked, village);
        if (forTheVillage.isEmpty()) {
            qInfo("%s: asks nothing for the village as it opens", qPrintable(scene));
            return;
        }
        NavigationController* navigation = page->navigationController();
        QVERIFY(pushCover(launched, navigation));

        // Another village chosen, as the village picker chooses it; then the answers for the old
        // one come.
        const RequestMarks chosen = requestMarks(launched);
        UserInfoHelper::share()->saveSelectVillageDic(kOtherVillage);
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        letAnswersCome(launched);
        navigation->popViewControllerAnimated(false);
        const QString unsettled = launched->settle();
        QVERIFY2(unsettled.isEmpty(),
                 qPrintable(QStringLiteral("the scene did not settle once shown again: ") + unsettled));
        QCOMPARE(pageInFront(launched->window()), page);
        const QString other = kOtherVillage.value(QStringLiteral("vid")).toString();
        // Asked again: one of the paths it asked the old village for, now for the other (the home
        // tab under it asks for the village chosen too, on paths of its own).
        const QStringList again = askedForVillage(launched, chosen, other);
        const bool askedAgain = std::any_of(forTheVillage.begin(), forTheVillage.end(),
                                            [&again](const QString& path) { return again.contains(path); });
        QVERIFY2(askedAgain,
                 qPrintable(QStringLiteral("it asked for village %1 (%2) and, shown again in village "
                                           "%3, asked none of it for that one")
                                .arg(village, forTheVillage.join(QStringLiteral(", ")), other)));
    }

    void cleanupTestCase() { reset(launchedOnce()); }

private:
    static void reset(LaunchedApp* launched) { launched->reset(); }

    // The scene opened over the home tab after a reset, its first answers held, once its requests
    // reached the servers; `asked`: where the servers' request logs stood before it opened. Null
    // (said in the log) where the check does not apply: a scene left out, one on no navigation
    // stack, one that asks nothing as it opens; null too on a failure.
    static ViewController* openHeld(LaunchedApp* launched, const QString& scene, RequestMarks* asked) {
        if (!launched->delegate) {
            QTest::qFail("the app did not launch", __FILE__, __LINE__);
            return nullptr;
        }
        for (const LeftOut& left : kLeftOut)
            if (scene == QLatin1String(left.scene)) {
                qInfo("%s: left out: %s", qPrintable(scene), left.reason);
                return nullptr;
            }
        reset(launched);
        if (const QString busy = launched->settle(); !busy.isEmpty()) {
            QTest::qFail(
                qPrintable(QStringLiteral("before the scene: ") + busy + QStringLiteral(" did not end")),
                __FILE__, __LINE__);
            return nullptr;
        }

        // From the page's own opening (after its opener, for a page made directly).
        qsizetype before = 0;
        const bool opened = launched->open(scene, [launched, asked, &before] {
            *asked = requestMarks(launched);
            before = launched->requestCount();
            launched->holdAnswers(true);
        });
        if (!opened) {
            QTest::qFail(qPrintable(scene + QStringLiteral(" did not open")), __FILE__, __LINE__);
            return nullptr;
        }
        if (!runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs)) {
            QTest::qFail("the scene did not come in", __FILE__, __LINE__);
            return nullptr;
        }
        runQueuedWork();
        ViewController* page = pageInFront(launched->window());
        NavigationController* navigation = page ? page->navigationController() : nullptr;
        if (!navigation || navigation->topViewController() != page) {
            qInfo("%s: on no navigation stack: nothing is pushed over it", qPrintable(scene));
            return nullptr;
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
            return nullptr;
        }
        return page;
    }

    // A blank page pushed over the scene, once in place; null when it did not come in.
    static ViewController* pushCover(LaunchedApp* launched, NavigationController* navigation) {
        QPointer<ViewController> cover = new ViewController;
        navigation->pushViewController(cover, false);
        if (!runUntil([launched] { return pagesInPlace(launched->window()); }, kSettleMs)) return nullptr;
        return cover;
    }

    // The held answers sent, and those that come later too, until no request waits and what they
    // set off has run.
    static void letAnswersCome(LaunchedApp* launched) {
        launched->holdAnswers(false);
        launched->releaseHeld();
        runUntil([launched] { return launched->clients->waiting().isEmpty(); }, kSettleMs);
        for (int turn = 0; turn < 3; ++turn)
            runQueuedWork();
    }
};

// The scenes in three shares.
class SceneCoverFirstTest : public SceneCoverCheck {
    Q_OBJECT
private Q_SLOTS:
    void repliesLeaveTheCoverAlone_data() { DemoScenes::addSceneRows(0, 3); }
    void asksAgainForAnotherVillage_data() { DemoScenes::addSceneRows(0, 3); }
};

class SceneCoverSecondTest : public SceneCoverCheck {
    Q_OBJECT
private Q_SLOTS:
    void repliesLeaveTheCoverAlone_data() { DemoScenes::addSceneRows(1, 3); }
    void asksAgainForAnotherVillage_data() { DemoScenes::addSceneRows(1, 3); }
};

class SceneCoverThirdTest : public SceneCoverCheck {
    Q_OBJECT
private Q_SLOTS:
    void repliesLeaveTheCoverAlone_data() { DemoScenes::addSceneRows(2, 3); }
    void asksAgainForAnotherVillage_data() { DemoScenes::addSceneRows(2, 3); }
};

NW_TEST(SceneCoverFirstTest)
NW_TEST(SceneCoverSecondTest)
NW_TEST(SceneCoverThirdTest)

} // namespace SceneCover

#include "SceneCoverTest.moc"
