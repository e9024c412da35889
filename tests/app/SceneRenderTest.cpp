#include "AppActivity.h"
#include "LaunchFixture.h"
#include "app/SceneOpener.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "shell/PVFirstViewController.h"
#include "support/ScreenChecks.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace LaunchTest;

namespace {
// A text drawn with less contrast than this against what lies beneath it can hardly be read.
constexpr double kMinimumContrast = 1.5;

// Texts whose colours are given as they are, faint on purpose: (scene, widget, why).
struct GivenLook {
    const char* scene;
    const char* widget; // the end of the finding's widget path
    const char* reason;
};
const QList<GivenLook> kGivenLooks = {};

bool isGivenLook(const QString& scene, const ScreenChecks::Finding& finding) {
    for (const GivenLook& look : kGivenLooks)
        if (scene == QLatin1String(look.scene) && finding.widget.endsWith(QLatin1String(look.widget)))
            return true;
    return false;
}

// Pictures of the scenes, in the build folder: <build>/tests/scenes/<storyboard>_<identifier>.png.
QString pictureFolder() {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../scenes"));
}

// Every server role on a loopback port nothing listens on, so a page's requests are refused at
// once instead of waiting for a reply.
void pointServersAtClosedPort() {
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    for (EndpointTable::Server role : EndpointTable::allServers())
        EndpointTable::setServer(role, QStringLiteral("127.0.0.1"), port);
}

// The app after a first start: launched with nobody logged in and no village, the launch image
// gone and tab 0 showing, as `nestwick --open` finds it.
AppDelegate* launchedApp() {
    AppDelegate* delegate = launch({}, false);
    QSignalSpy ended(delegate, &AppDelegate::launchImageEnded);
    if (!ended.wait()) return nullptr;
    return delegate;
}
} // namespace

// Every registered scene, made and shown on its own in the app's window and drawn into a picture.
class SceneRenderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY(QDir().mkpath(pictureFolder())); }
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        pointServersAtClosedPort();
    }

    // One row per registered scene, read from the registry: a scene registered later gets its row.
    void everySceneRenders_data() {
        QTest::addColumn<QString>("storyboard");
        QTest::addColumn<QString>("identifier");
        ShellTest::registerScenes();
        for (const SceneName& scene : Storyboard::registeredScenes())
            QTest::newRow(qPrintable(SceneOpener::name(scene.storyboard, scene.identifier)))
                << scene.storyboard << scene.identifier;
    }
    void everySceneRenders() {
        QFETCH(QString, storyboard);
        QFETCH(QString, identifier);
        const QString name = SceneOpener::name(storyboard, identifier);
        AppDelegate* delegate = launchedApp();
        QVERIFY2(delegate, "the launch image did not end");

        // The scene is looked at once what opening it set off has ended: its push or presentation,
        // the requests it sends on appearing (which fail at once on a closed loopback port), its
        // animations and the short waits they start.
        AppActivity::Activity activity;
        activity.startRecording();
        const QPointer<ViewController> page = SceneOpener::open(storyboard, identifier);
        QVERIFY2(page, qPrintable(name + QStringLiteral(": the storyboard cannot make this scene")));
        const QString busy = AppActivity::settle(activity, delegate->window(), true);
        activity.stopRecording();
        QVERIFY2(busy.isEmpty(),
                 qPrintable(name + QStringLiteral(": ") + busy + QStringLiteral(" did not end")));
        // A busy indicator that the page showed late is looked at once it has faded in or out.
        if (const QWidget* hud = delegate->window()->findChild<QWidget*>(QStringLiteral("ProgressHUD")))
            QTRY_VERIFY(Animation::currentAlpha(hud) == 0 || Animation::currentAlpha(hud) == 1);

        QVERIFY2(page, qPrintable(name + QStringLiteral(": the page was gone before it was drawn")));
        QVERIFY2(page->navigationController() == delegate->selectedNavigationController() ||
                     page->presentingViewController(),
                 qPrintable(name + QStringLiteral(": neither pushed nor presented")));
        const QImage picture = delegate->window()->grab().toImage();
        QVERIFY2(!picture.isNull(), qPrintable(name + QStringLiteral(": the window drew nothing")));
        QCOMPARE(picture.size(), QSize(375, 667));
        const QString file = QDir(pictureFolder()).absoluteFilePath(storyboard + '_' + identifier + ".png");
        QVERIFY2(picture.save(file, "PNG"), qPrintable(name + QStringLiteral(": cannot write ") + file));

        QStringList unreadable;
        for (const ScreenChecks::Finding& finding :
             ScreenChecks::unreadableTexts(delegate->window(), kMinimumContrast))
            if (!isGivenLook(name, finding)) unreadable.append(ScreenChecks::describe(finding));
        QVERIFY2(unreadable.isEmpty(), qPrintable(name + QStringLiteral(": text that cannot be read:\n  ") +
                                                  unreadable.join(QStringLiteral("\n  "))));
        const QStringList covering = ScreenChecks::labelsOverInputs(delegate->window());
        QVERIFY2(covering.isEmpty(),
                 qPrintable(name + QStringLiteral(": ") + covering.join(QStringLiteral("\n  "))));
    }

    // A page goes onto the selected tab's stack; a navigation controller, which cannot be pushed,
    // is presented; a scene that does not exist opens nothing.
    void openPushesPagesAndPresentsContainers() {
        AppDelegate* delegate = launchedApp();
        QVERIFY(delegate);
        NavigationController* tab0 = delegate->selectedNavigationController();
        QVERIFY(tab0);
        QCOMPARE(delegate->tabbarVC()->selectedIndex(), 0);

        ViewController* bind =
            SceneOpener::open(QStringLiteral("MainStoryboard"), QStringLiteral("BindingHouseVC"));
        QVERIFY(bind);
        QCOMPARE(tab0->topViewController(), bind);
        QCOMPARE(bind->presentingViewController(), nullptr);

        ViewController* login =
            SceneOpener::open(QStringLiteral("MainStoryboard"), QStringLiteral("LoginNavi"));
        QVERIFY(qobject_cast<NavigationController*>(login));
        QCOMPARE(delegate->tabbarVC()->presentedViewController(), login);
        QVERIFY(!tab0->viewControllers().contains(login));

        // Over a presented page, a page is presented too: pushed under it, nobody would see it.
        ViewController* invite =
            SceneOpener::open(QStringLiteral("MainStoryboard"), QStringLiteral("InviteVC"));
        QVERIFY(invite);
        QVERIFY(invite->presentingViewController());
        QCOMPARE(tab0->topViewController(), bind);

        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("no scene \"NoSuchScene\"")));
        QCOMPARE(SceneOpener::open(QStringLiteral("MainStoryboard"), QStringLiteral("NoSuchScene")), nullptr);
    }

    // On the first start of a version the guide shows over the home tab: a page opened then
    // goes onto the tab's stack as at any other time, with its navigation bar over it and the
    // bottom bar away, and the guide is closed.
    void openOnAFirstStartClosesTheGuide() {
        setAppVersion(QStringLiteral("3.1.0"));
        AppDelegate* delegate = launch({}, false, false);
        QVERIFY(delegate);
        QSignalSpy ended(delegate, &AppDelegate::launchImageEnded);
        QVERIFY(ended.wait());
        QTRY_VERIFY(qobject_cast<PVFirstViewController*>(delegate->tabbarVC()->presentedViewController()));
        NavigationController* tab0 = delegate->selectedNavigationController();

        ViewController* help =
            SceneOpener::open(QStringLiteral("MainStoryboard"), QStringLiteral("PVHelpIndexViewController"));
        QVERIFY(help);
        QCOMPARE(tab0->viewControllers().size(), 2);
        QCOMPARE(tab0->topViewController(), help);
        QCOMPARE(help->presentingViewController(), nullptr);
        QCOMPARE(delegate->tabbarVC()->presentedViewController(), nullptr);
        QVERIFY(!tab0->isNavigationBarHidden());
        QTRY_VERIFY(help->view()->isVisible());
        QTRY_VERIFY(bottomBarAway(delegate));
        // The page reaches the window's foot.
        QWidget* window = delegate->window();
        QCOMPARE(help->view()->mapTo(window, QPoint(0, help->view()->height())).y(), window->height());
    }
};

NW_TEST(SceneRenderTest)
#include "SceneRenderTest.moc"
