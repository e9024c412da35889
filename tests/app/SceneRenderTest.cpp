#include "AppActivity.h"
#include "DemoScenes.h"
#include "LaunchFixture.h"
#include "app/SceneOpener.h"
#include "mall/order/Mall_cancleOrderAlert.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "shell/PVFirstViewController.h"
#include "support/ScreenChecks.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <algorithm>

using namespace LaunchTest;

namespace {
// A text drawn with less contrast than this against what lies beneath it can hardly be read.
constexpr double kMinimumContrast = 1.5;

// Texts and marks over pictures whose colours are given as they are, faint on purpose or out of
// sight: (scene, or "" for every scene, widget, why).
struct GivenLook {
    const char* scene;
    const char* widget; // the end of the finding's widget path
    const char* reason;
};
const QList<GivenLook> kGivenLooks = {
    {"MainStoryboard/PVLKSXViewController", "QPushButton#introductionBtn",
     "below the first screen of the card's detail: only its top edge shows until the page scrolls"},
    {"MainStoryboard/PVKaXiangViewController", "QPushButton#introductionBtn",
     "below the first screen of the card's detail: only its top edge shows until the page scrolls"},
    // Icons over pictures, which say nothing in words: the text beside each says it.
    {"Main/ChangeRootNavigationController", "QLabel#networkStateImgOutlet",
     "the link's icon, with the link's state in words beside it"},
    {"NewSmartHomeStoryboard/PVNewSmartHomeFirstPageVC", "QLabel#networkStateImgOutlet",
     "the link's icon, with the link's state in words beside it"},
    {"Main/ChangeRootNavigationController", "QLabel#tileImage",
     "a device's icon on its tile, named below it"},
    {"NewSmartHomeStoryboard/PVNewSmartHomeFirstPageVC", "QLabel#tileImage",
     "a device's icon on its tile, named below it"},
    {"Main/LA_ContactTubeViewController", "QLabel#phoneImgView", "the phone icon, beside the number"},
    // The home tab under the first-start guide, which covers it.
    {"Main/PVFirstViewController", "QLabel#imageView", "the home tab's entries, under the guide's pictures"},
    {"Main/PVFirstViewController", "QLabel#loadFailImageView",
     "a panel's load-failure picture on the home tab, under the guide's pictures"},
    {"Main/PVFirstViewController", "QLabel#saleOutImageView",
     "a group buy's sold-out stamp on the home tab, under the guide's pictures"},
    // The home tab under the door keys' pop-up, whose white panel covers it.
    {"Main/DoorListViewController", "QLabel#imageView", "the home tab's entries, under the door keys' panel"},
    {"Main/DoorListViewController", "QLabel#loadFailImageView",
     "a panel's load-failure picture on the home tab, under the door keys' panel"},
    {"Main/DoorListViewController", "QLabel#saleOutImageView",
     "a group buy's sold-out stamp on the home tab, under the door keys' panel"},
    // The home tab under the red packet, whose card covers its entries and the group-buy panel but
    // for their ends at the screen's edges.
    {"Main/PVNewOpenDoorRedVC", "QPushButton#haoTuanBtn",
     "the home tab's group-buy header, under the red packet's card"},
    {"Main/PVNewOpenDoorRedVC", "QPushButton#eightBtn",
     "the home tab's 8 pm sale header, under the red packet's card"},
    {"Main/PVNewOpenDoorRedVC", "QLabel#imageView", "the home tab's entries, under the red packet's card"},
    {"Main/PVNewOpenDoorRedVC", "QLabel#loadFailImageView",
     "a panel's load-failure picture on the home tab, under the red packet's card"},
    {"Main/PVNewOpenDoorRedVC", "QLabel#saleOutImageView",
     "a group buy's sold-out stamp on the home tab, under the red packet's card"},
    // The home tab under the refund reason panel, whose white panel covers the middle of it.
    {"MainStoryboard/Mall_cancleOrderAlert", "QPushButton#haoTuanBtn",
     "the home tab's group-buy header, under the refund reason panel"},
    {"MainStoryboard/Mall_cancleOrderAlert", "QPushButton#eightBtn",
     "the home tab's 8 pm sale header, under the refund reason panel"},
    {"MainStoryboard/Mall_chooseCardViewController", "QLabel#cardHeaderImageView",
     "the merchant's logo on the card, not a mark"},
    {"", "QPushButton#villageButton > QLabel#addressImageView",
     "the village button's pin, beside the village's name, on the bar's picture"},
    {"Main/LSViewController", "QLabel#imageView", "an entry's icon on its tile, named below it"},
    {"Main/TableBar", "QLabel#imageView", "an entry's icon on its tile, named below it"},
    {"MainStoryboard/PVSXiaoTableController", "QLabel#logoImgOutlet",
     "an expired card's merchant logo, faded with the whole card"},
    {"MainStoryboard/PVSXiaoTableController", "QLabel#headImage",
     "an expired card's merchant logo, faded with the whole card"},
};

bool isGivenLook(const QString& scene, const ScreenChecks::Finding& finding) {
    for (const GivenLook& look : kGivenLooks)
        if ((!*look.scene || scene == QLatin1String(look.scene)) &&
            finding.widget.endsWith(QLatin1String(look.widget)))
            return true;
    return false;
}

// Pictures of the scenes, in the build folder: <build>/scenes/<storyboard>_<identifier>.png, and
// beside them, for each test class, <class>.txt, which says what each of its pictures shows.
QString pictureFolder() {
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../scenes"));
}

// Scenes a resident meets only logged in, with a house's gateway at home: drawn against the demo
// world (see seenAsDemo()), with why.
struct SeenAsDemo {
    const char* scene;
    const char* reason;
};
const QList<SeenAsDemo> kSeenAsDemo{
    {"NewSmartHomeStoryboard/PVNewSmartHomeFirstPageVC",
     "a house's gateway at home: without one the smart-home tab shows 添加网关 in its place"},
    {"Main/ChangeRootNavigationController",
     "the smart-home tab, which shows the smart-home page of a house with its gateway at home"},
};

// What a resident has when meeting the scene. Past the first start a resident has chosen a village
// (the home tab sends whoever has none to the village picker): a scene is drawn with one, 青松小区,
// nobody logged in, its servers refusing at once. A scene that shows little without what its opener
// gives it (the scenes DemoScenes opens through their opener: a record, a product, a room), and the
// scenes of kSeenAsDemo, are drawn as demo sees them, against the demo world: logged in, in 101室
// of 栖木花园 with its gateway at home, opened the way a person gets there.
bool seenAsDemo(const QString& scene) {
    if (DemoScenes::openerOf(scene)) return true;
    return std::any_of(kSeenAsDemo.begin(), kSeenAsDemo.end(),
                       [&scene](const SeenAsDemo& seen) { return scene == QLatin1String(seen.scene); });
}

QString classOf(const QObject* object) {
    return QString::fromLatin1(object ? object->metaObject()->className() : "nothing");
}

// The page as the scenes of its class name it ("MainStoryboard/RepairVC (PVRepairVC)"), or its class
// alone for a page that no scene makes.
QString scenesOf(const ViewController* page) {
    static const QMultiHash<QString, QString> scenesByClass = [] {
        QMultiHash<QString, QString> scenes;
        for (const SceneName& scene : Storyboard::registeredScenes()) {
            const QString name = SceneOpener::name(scene.storyboard, scene.identifier);
            scenes.insert(DemoScenes::pageClassOf(name), name);
        }
        return scenes;
    }();
    const QString pageClass = classOf(page);
    QStringList names = scenesByClass.values(pageClass);
    names.sort();
    return names.isEmpty() ? pageClass
                           : QStringLiteral("%1 (%2)").arg(names.join(QStringLiteral(" or ")), pageClass);
}

// A container scene whose page is the one it puts over its root as it appears, by that page's
// scene: the smart-home tab shows the smart-home page of a house with its gateway at home.
const QList<std::pair<const char*, const char*>> kShownOverRoot{
    {"Main/ChangeRootNavigationController", "NewSmartHomeStoryboard/PVNewSmartHomeFirstPageVC"},
};

// The scene's own page: the page itself, or for a container (a navigation or tab bar controller)
// the root of the stack it shows, not what is pushed over that.
ViewController* ownPage(const QString& scene, ViewController* page) {
    for (const auto& [container, shown] : kShownOverRoot)
        if (scene == QLatin1String(container)) {
            ViewController* top = AppActivity::pageOnTop(page);
            return classOf(top) == DemoScenes::pageClassOf(QLatin1String(shown)) ? top : nullptr;
        }
    if (auto* tabs = qobject_cast<TabBarController*>(page))
        return ownPage(scene, tabs->selectedViewController());
    if (auto* navigation = qobject_cast<NavigationController*>(page))
        return ownPage(scene, navigation->viewControllers().value(0));
    return page;
}

// What the window shows over the scene's own page, or nothing: an alert over it, or another page
// on top.
QString coverOf(ViewController* root, const QString& scene, ViewController* scenePage) {
    for (ViewController* page = root; page; page = page->presentedViewController())
        if (auto* alert = qobject_cast<AlertController*>(page->presentedViewController()))
            return QStringLiteral("the alert \"%1\" \"%2\" is over it").arg(alert->title(), alert->message());
    ViewController* shown = AppActivity::pageOnTop(root);
    if (shown != ownPage(scene, scenePage)) return QStringLiteral("%1 is on top of it").arg(scenesOf(shown));
    return {};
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

// The app launched as `nestwick --open` finds it, the launch image gone and tab 0 showing, nobody
// logged in: after a first start (no village), or with a village chosen (青松小区).
AppDelegate* launchedApp(bool withVillage = false) {
    AppDelegate* delegate = launch({}, withVillage);
    QSignalSpy ended(delegate->launch(), &AppLaunch::launchImageEnded);
    if (!ended.wait()) return nullptr;
    return delegate;
}

// The rows of one of the test classes below: the scenes drawn against the demo world (the
// `part`th of `parts` shares of them), or the others.
void addSceneRows(bool demo, int part = 0, int parts = 1) {
    DemoScenes::addSceneRows(part, parts, [demo](const QString& scene) { return seenAsDemo(scene) == demo; });
}
} // namespace

// Every registered scene shown in the app's window as a resident meets it and drawn into a
// picture, which must show that scene (not the village picker over the home tab, not the login
// page over an account's page, nor an alert over it); its texts and the stamps over its pictures
// must be readable and no label may take a field's taps. The check, shared by the test classes
// below: one for the scenes that show on their own, one for those drawn against the demo world.
class SceneRenderCheck : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY(QDir().mkpath(pictureFolder()));
        QFile::remove(indexFile());
    }
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        pointServersAtClosedPort();
    }

    void everySceneRenders() {
        QFETCH(QString, scene);
        const SceneName name = DemoScenes::sceneOf(scene);
        if (seenAsDemo(scene))
            seeAsDemo(name.storyboard, name.identifier);
        else
            seeOnItsOwn(name.storyboard, name.identifier);
    }

private:
    // Made and shown on its own in the app's window, with a village chosen, nobody logged in.
    void seeOnItsOwn(const QString& storyboard, const QString& identifier) {
        const QString name = SceneOpener::name(storyboard, identifier);
        AppDelegate* delegate = launchedApp(true);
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
        QVERIFY2(page, qPrintable(name + QStringLiteral(": the page was gone before it was drawn")));
        QVERIFY2(page->navigationController() == delegate->selectedNavigationController() ||
                     page->presentingViewController(),
                 qPrintable(name + QStringLiteral(": neither pushed nor presented")));
        look(delegate, name, page, QStringLiteral("nobody logged in, 青松小区 chosen"));
    }

    // Opened as demo gets there in the demo world: through its opener where DemoScenes lists one
    // (which checks that the opener showed the scene's page), else as on its own.
    void seeAsDemo(const QString& storyboard, const QString& identifier) {
        const QString name = SceneOpener::name(storyboard, identifier);
        Sandbox sandbox;
        QString error;
        AppDelegate* delegate = DemoScenes::launchAsDemo(sandbox, &error);
        QVERIFY2(delegate, qPrintable(error));
        AppActivity::Activity activity;
        DemoScenes::SceneOpening opening(delegate, activity);
        QString resident = QStringLiteral("demo logged in, 101室 of 栖木花园 with its gateway at home");
        QPointer<ViewController> page;
        if (const DemoScenes::OpenedThrough* through = DemoScenes::openerOf(name)) {
            const QString problem = opening.open(name);
            QVERIFY2(problem.isEmpty(), qPrintable(name + QStringLiteral(": ") + problem));
            page = AppActivity::pageOnTop(delegate->window()->rootViewController());
            resident += QStringLiteral(", opened through ") + QLatin1String(through->opener);
        } else {
            activity.startRecording();
            page = SceneOpener::open(storyboard, identifier);
            QVERIFY2(page, qPrintable(name + QStringLiteral(": the storyboard cannot make this scene")));
            const QString busy = opening.settle(true);
            activity.stopRecording();
            QVERIFY2(busy.isEmpty(),
                     qPrintable(name + QStringLiteral(": ") + busy + QStringLiteral(" did not end")));
        }
        QVERIFY2(page, qPrintable(name + QStringLiteral(": the page was gone before it was drawn")));
        look(delegate, name, page, resident);
    }

    // Draws the window into the scene's picture, says what it shows, and checks it.
    void look(AppDelegate* delegate, const QString& name, ViewController* page, const QString& resident) {
        // A busy indicator that the page showed late is looked at once it has faded in or out.
        if (const QWidget* hud = delegate->window()->findChild<QWidget*>(QStringLiteral("ProgressHUD")))
            QTRY_VERIFY(Animation::currentAlpha(hud) == 0 || Animation::currentAlpha(hud) == 1);
        const QImage picture = delegate->window()->grab().toImage();
        QVERIFY2(!picture.isNull(), qPrintable(name + QStringLiteral(": the window drew nothing")));
        QCOMPARE(picture.size(), QSize(375, 667));
        const QString fileName = QString(name).replace(u'/', u'_') + QStringLiteral(".png");
        const QString file = QDir(pictureFolder()).absoluteFilePath(fileName);
        QVERIFY2(picture.save(file, "PNG"), qPrintable(name + QStringLiteral(": cannot write ") + file));

        // The picture shows the scene, and says so.
        const QString cover = coverOf(delegate->window()->rootViewController(), name, page);
        const QString shows =
            cover.isEmpty() ? QStringLiteral("%1, %2").arg(scenesOf(AppActivity::pageOnTop(page)), resident)
                            : QStringLiteral("not %1: %2").arg(name, cover);
        QFile index(indexFile());
        QVERIFY(index.open(QIODevice::Append | QIODevice::Text));
        index.write((fileName + QStringLiteral(": ") + shows + u'\n').toUtf8());
        index.close();
        qInfo("%s shows %s", qPrintable(fileName), qPrintable(shows));
        QVERIFY2(cover.isEmpty(),
                 qPrintable(name + QStringLiteral(": the picture shows another page: ") + cover));

        QStringList unreadable;
        for (const ScreenChecks::Finding& finding :
             ScreenChecks::unreadableTexts(delegate->window(), kMinimumContrast))
            if (!isGivenLook(name, finding)) unreadable.append(ScreenChecks::describe(finding));
        QVERIFY2(unreadable.isEmpty(), qPrintable(name + QStringLiteral(": text that cannot be read:\n  ") +
                                                  unreadable.join(QStringLiteral("\n  "))));
        QStringList faint;
        for (const ScreenChecks::Finding& finding : ScreenChecks::faintStamps(delegate->window()))
            if (!isGivenLook(name, finding)) faint.append(ScreenChecks::describe(finding));
        QVERIFY2(faint.isEmpty(),
                 qPrintable(name + QStringLiteral(": a stamp over a picture that cannot be read:\n  ") +
                            faint.join(QStringLiteral("\n  "))));
        const QStringList covering = ScreenChecks::labelsOverInputs(delegate->window());
        QVERIFY2(covering.isEmpty(),
                 qPrintable(name + QStringLiteral(": ") + covering.join(QStringLiteral("\n  "))));
    }

    QString indexFile() const {
        return QDir(pictureFolder())
            .absoluteFilePath(QLatin1String(metaObject()->className()) + QStringLiteral(".txt"));
    }
};

// The scenes that show on their own, and how --open opens scenes.
class SceneRenderTest : public SceneRenderCheck {
    Q_OBJECT
private Q_SLOTS:
    void everySceneRenders_data() { addSceneRows(false); }

    // A page goes onto the selected tab's stack; a navigation controller, which cannot be pushed,
    // and a panel are presented; a scene that does not exist opens nothing.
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

        // A panel drawn over the page under it is presented, as a page shows it.
        ViewController* panel =
            SceneOpener::open(QStringLiteral("MainStoryboard"), QStringLiteral("Mall_cancleOrderAlert"));
        QVERIFY(qobject_cast<Mall_cancleOrderAlert*>(panel));
        QCOMPARE(delegate->tabbarVC()->presentedViewController(), panel);
        QCOMPARE(tab0->topViewController(), bind);
        panel->dismissViewControllerAnimated(false);
        QTRY_COMPARE(delegate->tabbarVC()->presentedViewController(), nullptr);

        // The first-start guide is presented over the tab bar, as the home tab shows it; the next
        // scene closes it.
        ViewController* guide =
            SceneOpener::open(QStringLiteral("Main"), QStringLiteral("PVFirstViewController"));
        QVERIFY(qobject_cast<PVFirstViewController*>(guide));
        QCOMPARE(delegate->tabbarVC()->presentedViewController(), guide);
        QCOMPARE(tab0->topViewController(), bind);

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
        QSignalSpy ended(delegate->launch(), &AppLaunch::launchImageEnded);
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

// The scenes drawn as demo sees them, against the demo world, in three shares.
class SceneRenderDemoTest : public SceneRenderCheck {
    Q_OBJECT
private Q_SLOTS:
    void everySceneRenders_data() { addSceneRows(true, 0, 3); }
};

class SceneRenderDemoSecondTest : public SceneRenderCheck {
    Q_OBJECT
private Q_SLOTS:
    void everySceneRenders_data() { addSceneRows(true, 1, 3); }
};

class SceneRenderDemoThirdTest : public SceneRenderCheck {
    Q_OBJECT
private Q_SLOTS:
    void everySceneRenders_data() { addSceneRows(true, 2, 3); }
};

NW_TEST(SceneRenderTest)
NW_TEST(SceneRenderDemoTest)
NW_TEST(SceneRenderDemoSecondTest)
NW_TEST(SceneRenderDemoThirdTest)
#include "SceneRenderTest.moc"
