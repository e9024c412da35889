#include "LaunchFixture.h"
#include "account/AccountFixture.h"
#include "account/PVchangeResidentialViewController.h"
#include "net/AppHTTPClient.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/LocalNotificationCenter.h"
#include "platform/services/MapManager.h"
#include "platform/services/PushClient.h"
#include "platform/services/WeChatLink.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationBarAppearance.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "property/PVGongGaoViewController.h"
#include "store/NotificationNames.h"
#include "store/ObjectStore.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <exception>
#include <map>

using namespace LaunchTest;

namespace {
// The widgets that got a paint event of their own, in order.
class LaunchPaintRecorder final : public QObject {
public:
    QList<QPointer<QWidget>> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            painted.append(static_cast<QWidget*>(watched));
        return false;
    }
};

bool anyPaintedWithin(const LaunchPaintRecorder& recorder, const QWidget* area) {
    for (const QPointer<QWidget>& widget : recorder.painted)
        if (widget && (widget == area || area->isAncestorOf(widget))) return true;
    return false;
}
} // namespace

class PVAppDelegateLaunchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        setAppVersion(QStringLiteral("3.0.2"));
    }

    // Each numbered step of the launch leaves its mark on the service it starts. After step k the
    // marks of steps 1..k are there and those of the later steps are not yet.
    void launchStepsRunInOrder() {
        SimFixture base(EndpointTable::Server::Base);
        base->script("POST", "/ci/user/login", SimResponse::silent()); // the re-login stays in flight
        storeUser(); // logged in: the link choice (7) and the re-login (30) run
        UIApplication::shared()->setApplicationSupportsShakeToEdit(false);
        LocalNotification pending;
        pending.alertBody = QStringLiteral("pending");
        pending.fireDate = QDateTime::currentDateTime().addDays(1);
        LocalNotificationCenter::shared()->scheduleLocalNotification(pending);
        std::set_terminate(nullptr);
        const std::terminate_handler platformTerminate = std::get_terminate();
        bool scheduledAfter28 = false;
        QList<int> badgeSets;
        connect(UIApplication::shared(), &UIApplication::badgeNumberSet, this,
                [&](int number) { badgeSets.append(number); });

        ObjectStore::useStoreNamed(QStringLiteral("elsewhere.sqlite")); // step 2 names the app's file
        AppDelegate* delegate = AppDelegate::shared();
        NotificationCenter* center = NotificationCenter::defaultCenter();
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        const std::map<int, std::function<bool()>> marks = {
            {1,
             [] {
                 return !KeyboardManager::shared()->isEnabled() &&
                        !KeyboardManager::shared()->isAutoToolbarEnabled();
             }},
            {2, [] { return ObjectStore::defaultStore()->fileName() == ObjectStore::DefaultStoreName; }},
            {3, [&] { return center->observerCount("pushWeb") == 1; }},
            {4,
             [&] { return delegate->initMqttFlag() && delegate->loginFlag() && delegate->isWiFiOpenDoor(); }},
            {5, [] { return PushClient::shared()->setups().size() == 1; }},
            {6,
             [&] {
                 return badgeSets.mid(0, 2) == QList<int>{1, 0};
             }},
            // Whether the house has a gateway is not known yet (step 8 writes "0" after it): the
            // link choice asks the cloud.
            {7, [] { return !AppHTTPClient::shareSmartHomeBindAP()->isSettled(); }},
            {8, [&] { return defaults->stringForKey(UserDefaultsKeys::IsAPExist) == "0"; }},
            {9, [&] { return center->observerCount("MQTTReLogin") == 1; }},
            {10, [&] { return broadcastListenerBound(delegate); }},
            {11,
             [&] {
                 return delegate->doorHandlers()->openDoorRedVC() &&
                        center->observerCount("OpenOpenDoorRed") == 1;
             }},
            {12,
             [&] {
                 return delegate->doorHandlers()->firstPageHelper() &&
                        delegate->doorHandlers()->firstPageHelper()->delegate() == delegate->doorHandlers();
             }},
            {13, [&] { return center->observerCount(Reachability::kReachabilityChangedNotification) >= 1; }},
            {14, [&] { return delegate->launch()->reach() && delegate->launch()->wifiReach(); }},
            {15, [&] { return std::get_terminate() != platformTerminate; }},
            {17,
             [&] {
                 return delegate->doorHandlers()->doorListVC() && delegate->doorHandlers()->wifiOpenDoor();
             }},
            {18, [] { return WeChatLink::shared()->appId() == "wx5e21d7f04c8b3a9e"; }},
            {19,
             [&] {
                 // The map service's manager, started and kept by the launch.
                 return MapManager::shared()->isStarted() &&
                        delegate->launch()->mapManager() == MapManager::shared();
             }},
            {20, [] { return NetworkActivityIndicator::isEnabled(); }},
            {21, [] { return ProgressHUD::presentationStyle() == ProgressHUD::PresentationStyle::Fade; }},
            {22, [] { return UIApplication::shared()->applicationSupportsShakeToEdit(); }},
            {23, [] { return AnalyticsClient::shared()->isStarted(); }},
            {24, [&] { return delegate->launch()->hostReach() != nullptr; }},
            {25, [&] { return center->observerCount("pushDoorVC") == 1; }},
            {26, [&] { return defaults->objectForKey(UserDefaultsKeys::Number).isValid(); }},
            // The window shows; its root tab bar comes once the launch image has drawn (below).
            {27, [&] { return delegate->window() && delegate->window()->isVisible(); }},
            {28, [] { return NavigationBarAppearance::shared()->barTintColor().has_value(); }},
            // The home tab cancels local notifications too as it loads (step 27): one scheduled
            // after step 28 shows that step 29 cancels them again.
            {29,
             [&] {
                 return scheduledAfter28 &&
                        LocalNotificationCenter::shared()->scheduledLocalNotifications().isEmpty();
             }},
            {30, [] { return ProgressHUD::kind() == ProgressHUD::Kind::Busy; }},
            {31, [&] { return delegate->launchImaView() != nullptr; }},
        };
        QList<int> steps;
        QStringList wrong;
        delegate->launch()->setLaunchStepObserver([&](int step) {
            steps.append(step);
            if (step == 28) {
                LocalNotification later;
                later.fireDate = QDateTime::currentDateTime().addDays(1);
                later.alertBody = QStringLiteral("pending");
                LocalNotificationCenter::shared()->scheduleLocalNotification(later);
                scheduledAfter28 = true;
            }
            for (const auto& [mark, present] : marks)
                if (present() != (mark <= step))
                    wrong << QStringLiteral("after step %1 the mark of step %2 is %3")
                                 .arg(step)
                                 .arg(mark)
                                 .arg(mark <= step ? "missing" : "there already");
        });

        LaunchPaintRecorder recorder;
        qApp->installEventFilter(&recorder);
        QVERIFY(launchBeforeRoot() != nullptr);
        QList<int> all;
        for (int step = 1; step <= 31; ++step)
            all << step;
        QCOMPARE(steps, all);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        // The first frame is the launch image alone: the pages go in under it once it has drawn,
        // with tab 1 selected.
        QLabel* image = delegate->launchImaView();
        QVERIFY(image && !delegate->tabbarVC() && !delegate->window()->rootViewController());
        QSignalSpy ready(delegate->launch(), &AppLaunch::rootTabBarReady);
        QVERIFY(ready.wait());
        qApp->removeEventFilter(&recorder);
        QVERIFY(recorder.painted.contains(image));
        QCOMPARE(delegate->window()->rootViewController(), delegate->tabbarVC());
        QCOMPARE(delegate->tabbarVC()->selectedIndex(), 1);
        QCOMPARE(delegate->launchImaView(), image);
        QCOMPARE(delegate->window()->childAt(delegate->window()->rect().center()), image);
        // The re-login's request reached the base server while the launch image is up (beside the
        // home tab's own requests for the bound house's doors).
        QTRY_COMPARE(base->requests(QStringLiteral("/ci/user/login")).size(), 1);
    }

    // First launch after installing: no user, so "isLogin" is NO whatever it held, "isAPExist"
    // becomes "0" (told as a change, like every write of it), nothing is sent, and tab 0 shows
    // when the launch image goes after 2 s.
    void firstLaunch() {
        SimFixture base(EndpointTable::Server::Base);
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setBool(true, UserDefaultsKeys::IsLogin);
        defaults->setBool(false, UserDefaultsKeys::HasAutoLogin302);
        AccountTest::NotificationCounter apExistTold(NotificationNames::APExistChanged);
        QElapsedTimer clock;
        clock.start();
        AppDelegate* delegate = launch({}, false);

        QCOMPARE(defaults->boolForKey(UserDefaultsKeys::IsLogin), false);
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::IsAPExist), QStringLiteral("0"));
        QCOMPARE(apExistTold.count, 1);
        QCOMPARE(defaults->integerForKey(UserDefaultsKeys::Number), 0);
        QCOMPARE(delegate->serverOrWifi(), QString()); // no link choice without a user
        QCOMPARE(delegate->tabbarVC()->selectedIndex(), 1);
        QLabel* image = delegate->launchImaView();
        QVERIFY(image && image->isVisible());
        QCOMPARE(image->geometry(), delegate->window()->rect());
        // Nothing under the launch image reads rows: the store's file waits for its first use.
        QVERIFY(!QFile::exists(ObjectStore::defaultStore()->storePath()));

        QTRY_COMPARE(delegate->tabbarVC()->selectedIndex(), 0);
        QVERIFY(clock.elapsed() >= Timer::milliseconds(AppLaunch::kLaunchImageSeconds) - 10);
        QTRY_VERIFY(!delegate->launchImaView() && !delegate->window()->findChild<QLabel*>("launchImaView"));
        QCOMPARE(delegate->window()->rootViewController(), delegate->tabbarVC());
        // No village chosen yet: the home tab sends the user to the village picker, which asks
        // for the villages nearby; nobody is logged in again.
        MLNavigationController* home = selectedNav(delegate);
        QTRY_VERIFY(qobject_cast<PVchangeResidentialViewController*>(home->topViewController()));
        QCOMPARE(qobject_cast<PVchangeResidentialViewController*>(home->topViewController())->toVc(),
                 QStringLiteral("firstVC"));
        QTRY_VERIFY(!base->requests(QStringLiteral("/ci/village/nearby")).isEmpty());
        QVERIFY(base->requests(QStringLiteral("/ci/user/login")).isEmpty());
    }

    void apExistsIsKeptOnlyWhenKnown_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("after");
        QTest::newRow("missing") << QVariant() << "0";
        QTest::newRow("0") << QVariant("0") << "0";
        QTest::newRow("1") << QVariant("1") << "1";
        QTest::newRow("other text") << QVariant("yes") << "0";
        QTest::newRow("number 1") << QVariant(1) << "1";
    }
    void apExistsIsKeptOnlyWhenKnown() {
        QFETCH(QVariant, stored);
        QFETCH(QString, after);
        UserDefaults::standardUserDefaults()->setObject(stored, UserDefaultsKeys::IsAPExist);
        launch();
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist), after);
    }

    // The launch picture follows the screen's height; on any other height the image view has no
    // picture but still covers the window and takes every touch for 2 s.
    void launchImageByScreenHeight_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("picture");
        QTest::newRow("480") << Screen::kProfile320x480 << "Default";
        QTest::newRow("568") << Screen::kProfile320x568 << "Default-568h";
        QTest::newRow("667") << Screen::kProfile375x667 << "Default-667h";
        QTest::newRow("736") << Screen::kProfile414x736 << "Default-736h@3x";
        QTest::newRow("other") << QSize(360, 640) << "";
    }
    void launchImageByScreenHeight() {
        QFETCH(QSize, screen);
        QFETCH(QString, picture);
        Screen::setProfile(screen);
        Timer::setRate(1); // the image stays while the touch is tried
        AppDelegate* delegate = launch();
        QLabel* image = delegate->launchImaView();
        QVERIFY(image);
        QCOMPARE(image->geometry(), QRect(QPoint(0, 0), screen));
        QCOMPARE(delegate->window()->size(), screen);
        if (picture.isEmpty()) {
            QVERIFY(image->pixmap().isNull());
        } else {
            // Drawn for the window as it is: nothing is scaled when the label paints it.
            QVERIFY(Image::exists(picture));
            const qreal ratio = delegate->window()->devicePixelRatioF();
            QCOMPARE(image->pixmap().deviceIndependentSize().toSize(), screen);
            QCOMPARE(image->pixmap().devicePixelRatio(), ratio);
            QCOMPARE(image->pixmap().toImage(), Image::drawnAt(picture, screen, ratio).toImage());
        }
        // A tap on the life-services tab under the image does not reach it.
        LSTabbarButton* life = delegate->tabbarVC()->tabbarView()->findChild<LSTabbarButton*>("tabButton2");
        QVERIFY(life);
        ShellTest::tapInWindow(life);
        QCOMPARE(delegate->tabbarVC()->selectedIndex(), 1);
    }

    // While the launch image is up the window's frames draw the image alone: the pages under it
    // get their first paint when it goes.
    void launchImageFramesPaintNothingUnderIt() {
        Timer::setRate(1); // the image stays for its 2 s
        LaunchPaintRecorder recorder;
        qApp->installEventFilter(&recorder);
        AppDelegate* delegate = launch();
        QPointer<QLabel> image = delegate->launchImaView();
        QVERIFY(image);
        QTRY_VERIFY(recorder.painted.contains(image));
        QVERIFY(image); // still up: the frame was drawn while it covered the window
        QVERIFY(!anyPaintedWithin(recorder, delegate->tabbarVC()->view()));
        QTRY_VERIFY(!delegate->launchImaView());
        QTRY_VERIFY(anyPaintedWithin(recorder, delegate->tabbarVC()->view()));
        qApp->removeEventFilter(&recorder);
    }

    // An app launched by tapping a device alarm shows the launch image for 2 s, then tab 0, then
    // the alarm list 0.2 s + 0.15 s later.
    void launchByTappingAMessage() {
        Timer::setRate(10);
        const QVariantMap payload{{"type", "9"}, {"aps", QVariantMap{{"alert", "烟雾报警"}}}};
        QVERIFY(PushClient::shared()->deliver(payload, PushClient::Delivery::Launch));
        QElapsedTimer clock;
        clock.start();
        AppDelegate* delegate = launch(UIApplication::shared()->launchOptions());
        UIApplication::shared()->transitionTo(UIApplication::State::Active);
        MLNavigationController* home =
            qobject_cast<MLNavigationController*>(delegate->tabbarVC()->viewControllers().at(0));
        QCOMPARE(home->viewControllers().size(), 1);

        QTRY_COMPARE(home->viewControllers().size(), 2);
        const qint64 expected = Timer::milliseconds(2.0 + 0.2 + 0.15);
        QVERIFY2(clock.elapsed() >= expected - 10, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(delegate->tabbarVC()->selectedIndex(), 0);
        auto* list = qobject_cast<PVGongGaoViewController*>(home->topViewController());
        QVERIFY(list);
        QCOMPARE(list->typeNum(), QStringLiteral("2"));
        QVERIFY(list->hidesBottomBarWhenPushed());
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        QVERIFY(!defaults->objectForKey(UserDefaultsKeys::IsPushFromActive).isValid());
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::IsPushFromBackground), QStringLiteral("1"));
        // Opened, not counted: the message is not added to the list in front.
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum), QString());
        QCOMPARE(PushClient::shared()->handledRemoteNotifications(), QList<QVariantMap>{payload});
    }
};

NW_TEST(PVAppDelegateLaunchTest)
#include "PVAppDelegateLaunchTest.moc"
