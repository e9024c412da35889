#include "LaunchFixture.h"
#include "ProbeHold.h"
#include "SmartHomeTabRun.h"
#include "platform/foundation/Timer.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Tag.h"
#include "sim/DemoEstateClient.h"
#include "sim/Sandbox.h"
#include "sim/broker/MqttBrokerSim.h"
#include "smarthome/pages/FirstPageTileCell.h"
#include "smarthome/pages/PVNewSmartHomeFirstPageVC.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

using namespace LaunchTest;

namespace {
// The tile with that text, or nullptr.
CollectionViewCell* tile(CollectionView* grid, const QString& text) {
    for (int item = 0; item < grid->numberOfItemsInSection(0); ++item) {
        auto* cell =
            qobject_cast<FirstPageTileCell*>(grid->cellForItemAtIndexPath(IndexPath::forItem(item, 0)));
        if (cell && cell->label()->text() == text) return cell;
    }
    return nullptr;
}
QStringList texts(CollectionView* grid) {
    QStringList list;
    for (int item = 0; item < grid->numberOfItemsInSection(0); ++item)
        if (auto* cell =
                qobject_cast<FirstPageTileCell*>(grid->cellForItemAtIndexPath(IndexPath::forItem(item, 0))))
            list << cell->label()->text();
    return list;
}
// The busy indicator or message is gone from the screen, its fade-out included (a tap on a busy
// box that fades reaches nothing beneath).
bool hudGone() {
    for (const QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == QLatin1String("ProgressHUDBox") && widget->isVisible()) return false;
    return true;
}

QString shortcutState(const PVNewSmartHomeFirstPageVC* page, const QString& id) {
    for (const QVariant& entry : page->shortCutArr())
        if (entry.toMap().value("DI").toString() == id) return entry.toMap().value("DS").toString();
    return QStringLiteral("(none)");
}
// Taps 智能家居 and waits until the tab shows its home page with the five rooms of 101室: the page,
// or nullptr when it does not come (or the page as it is when the rooms do not).
PVNewSmartHomeFirstPageVC* openHomePage(PVAppDelegate* delegate) {
    if (!tapTab(delegate, LSTabBarViewController::kSmartHomeTag)) return nullptr;
    PVNewSmartHomeFirstPageVC* page = nullptr;
    // Told by what it returns: the caller checks the page and its rooms.
    static_cast<void>(QTest::qWaitFor(
        [&] {
            page = qobject_cast<PVNewSmartHomeFirstPageVC*>(
                selectedNav(delegate) ? selectedNav(delegate)->topViewController() : nullptr);
            return page && page->roomArrMsg().size() == 5;
        },
        15000));
    return page;
}

} // namespace

// End to end against the sandbox: demo logs in, opens the smart-home tab and sees the rooms and
// shortcuts of 101室 with the link state; a lamp switches and "全关" switches it off once the
// gateway's device-state message is in, at home (broadcasts) and through the cloud (MQTT pushes).
class SmartHomeTabDemoTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // At the real rate: the app waits for the gateway's answers to its commands as it does on
        // the phone (the probe of the link choice is held until answered, below).
        Timer::setRate(1);
    }

    void demoSwitchesALamp_data() {
        QTest::addColumn<bool>("atHome");
        QTest::addColumn<QString>("linkText");
        QTest::newRow("home Wi-Fi") << true << PVNewSmartHomeFirstPageVC::kLanOnline;
        QTest::newRow("mobile data") << false << PVNewSmartHomeFirstPageVC::kInternetOnline;
    }
    void demoSwitchesALamp() {
        QFETCH(bool, atHome);
        QFETCH(QString, linkText);
        if (!atHome) Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", "栖木花园"}});
        AppDelegate* delegate = launch();
        QTRY_VERIFY(!delegate->launchImaView());
        auto* login = qobject_cast<NavigationController*>(
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("LoginNavi")));
        QVERIFY(login);
        delegate->tabbarVC()->presentViewController(login, false);
        QWidget* form = login->topViewController()->view();
        form->findChild<QLineEdit*>("userNameTfd")->setText(QStringLiteral("demo"));
        form->findChild<QLineEdit*>("pwdTfd")->setText(QStringLiteral("123456"));
        // At home the gateway answers the link choice's probe, however slowly the machine runs.
        std::optional<ProbeHold> hold;
        if (atHome) hold.emplace();
        // Watched from before the tap: the login page may be gone by the time the link is chosen.
        const QPointer<NavigationController> loginPage(login);
        ShellTest::tapInWindow(form->findChild<QPushButton*>("loginBtn"));
        QTRY_COMPARE_WITH_TIMEOUT(
            UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist),
            QStringLiteral("1"), 10000);
        // The login page goes once the login is through.
        QTRY_VERIFY_WITH_TIMEOUT(!loginPage || !loginPage->presentingViewController(), 10000);
        // At home the gateway's demo alarm follows its first discovery answer; its status message
        // covers the window for a while.
        if (atHome)
            QTRY_COMPARE_WITH_TIMEOUT(PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10).size(), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(hudGone(), 5000);
        PVNewSmartHomeFirstPageVC* page = openHomePage(delegate);
        QVERIFY(page);
        QCOMPARE(page->roomArrMsg().size(), 5);
        QCOMPARE(page->networkStateLblOutlet()->text(), linkText);
        QCOMPARE(page->customTitleView()->titleLabel()->text(), QStringLiteral("栖木花园"));
        QCOMPARE(texts(page->roomCollectionViewOutlet()),
                 (QStringList{"书房", "客厅", "主卧", "次卧", "厨房", "添加"}));
        const QStringList shortcuts = texts(page->shortCutCollectionViewOutlet());
        for (const char* name : {"吸顶灯", "客厅空调", "客厅窗帘", "回家", "离家", "全关", "添加"})
            QVERIFY2(shortcuts.contains(QString::fromUtf8(name)), name);
        QTRY_VERIFY_WITH_TIMEOUT(hudGone(), 5000);

        // The ceiling lamp is on: a tap switches it off once the gateway says so.
        QCOMPARE(shortcutState(page, "11"), QStringLiteral("2"));
        // The answer's text covers the window for 1 s.
        QTRY_VERIFY_WITH_TIMEOUT(hudGone(), 5000);
        ShellTest::tapInWindow(tile(page->shortCutCollectionViewOutlet(), QStringLiteral("吸顶灯")));
        QTRY_COMPARE_WITH_TIMEOUT(shortcutState(page, "11"), QStringLiteral("1"), 5000);
        // The answer's text covers the window for 1 s.
        QTRY_VERIFY_WITH_TIMEOUT(hudGone(), 5000);
        ShellTest::tapInWindow(tile(page->shortCutCollectionViewOutlet(), QStringLiteral("吸顶灯")));
        QTRY_COMPARE_WITH_TIMEOUT(shortcutState(page, "11"), QStringLiteral("2"), 5000);
        // The answer's text covers the window for 1 s.
        QTRY_VERIFY_WITH_TIMEOUT(hudGone(), 5000);
        ShellTest::tapInWindow(tile(page->shortCutCollectionViewOutlet(), QStringLiteral("全关")));
        QTRY_COMPARE_WITH_TIMEOUT(shortcutState(page, "11"), QStringLiteral("1"), 5000);
        if (!atHome) QVERIFY(!sandbox.mqttBroker()->published().isEmpty());
    }

    // The first launch after an update on mobile data: demo was logged in on the earlier version,
    // which kept no "isAPExist". The link choice asks the cloud, which knows the gateway of 101室:
    // the flag is "1" and the smart-home tab shows the home page with the link through the cloud.
    void updateOnMobileDataKnowsTheGateway() {
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", "栖木花园"}});
        QCOMPARE(DemoEstateClient::logIn(QStringLiteral("demo"), QStringLiteral("123456")).code(), 200);
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        const QVariantMap house =
            UserInfoHelper::share()->getUserInfoAndBindInfo().value("bind").toList().value(0).toMap();
        defaults->setObject(house.value("hid").toString(), UserDefaultsKeys::ChooseRoomID);
        defaults->setObject(house.value("vid").toString(), UserDefaultsKeys::ChooseRoomVID);
        defaults->setBool(true, UserDefaultsKeys::IsLogin);
        defaults->setBool(true, UserDefaultsKeys::HasAutoLogin302); // no silent re-login
        defaults->removeObjectForKey(UserDefaultsKeys::IsAPExist);
        AppDelegate* delegate = launch();
        QTRY_COMPARE_WITH_TIMEOUT(defaults->stringForKey(UserDefaultsKeys::IsAPExist), QStringLiteral("1"),
                                  10000);
        QTRY_VERIFY_WITH_TIMEOUT(delegate->bConnected(), 10000);
        QTRY_VERIFY(!delegate->launchImaView());
        PVNewSmartHomeFirstPageVC* page = openHomePage(delegate);
        QVERIFY(page);
        QCOMPARE(page->roomArrMsg().size(), 5);
        QCOMPARE(page->networkStateLblOutlet()->text(), PVNewSmartHomeFirstPageVC::kInternetOnline);
    }

    // 切换账号 within one run, demo → guest → demo: the smart-home tab shows what a fresh load shows
    // for the account logged in (demo's home page, guest's add-gateway page, demo's home page),
    // never the tab root's placeholder.
    void accountSwitchesWithinOneRun() {
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", "栖木花园"}});
        AppDelegate* delegate = launch();
        QTRY_VERIFY(!delegate->launchImaView());
        const AccountRun run{delegate};
        run.logIn(QStringLiteral("demo"), QStringLiteral("1"));
        run.openTab();
        QTRY_COMPARE(run.shown(), QStringLiteral("PVNewSmartHomeFirstPageVC"));
        const int smartHomeTab = delegate->tabbarVC()->selectedIndex();
        // The stack goes back to the tab root; the next account's login shows what a fresh load
        // shows for it: guest has no gateway.
        run.switchAccount();
        run.logIn(QStringLiteral("guest"), QStringLiteral("0"));
        QTRY_COMPARE(run.shown(), QStringLiteral("PVMainAddAPVC"));
        // demo again: at its login the gateway is not known yet (the add-gateway page); once the
        // cloud has answered, the tab shows the home page, also after another tab was shown.
        run.switchAccount();
        run.logIn(QStringLiteral("demo"), QStringLiteral("1"));
        delegate->tabbarVC()->setSelectedIndex(0);
        delegate->tabbarVC()->setSelectedIndex(smartHomeTab);
        QTRY_COMPARE(run.shown(), QStringLiteral("PVNewSmartHomeFirstPageVC"));
        auto* page = qobject_cast<PVNewSmartHomeFirstPageVC*>(selectedNav(delegate)->topViewController());
        QTRY_COMPARE_WITH_TIMEOUT(page->roomArrMsg().size(), 5, 10000);
        QCOMPARE(page->customTitleView()->titleLabel()->text(), QStringLiteral("栖木花园"));
    }

    // 切换账号 to family, who lives in demo's house, on the home Wi-Fi, with the smart-home tab on
    // screen all along: at family's login the gateway is not known yet (the add-gateway page);
    // when the link choice knows it, the tab shows the house's home page, nothing touched.
    void anotherAccountOfTheHouseWhileTheTabShows() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", "栖木花园"}});
        AppDelegate* delegate = launch();
        QTRY_VERIFY(!delegate->launchImaView());
        // The gateway answers the link choice's probe, however slowly the machine runs.
        ProbeHold hold;
        const AccountRun run{delegate};
        run.logIn(QStringLiteral("demo"), QStringLiteral("1"));
        run.openTab();
        QTRY_COMPARE(run.shown(), QStringLiteral("PVNewSmartHomeFirstPageVC"));
        run.switchAccount();
        QCOMPARE(defaultsText(UserDefaultsKeys::IsAPExist), QStringLiteral("0"));
        run.logIn(QStringLiteral("family"), QStringLiteral("1"));
        QTRY_COMPARE(run.shown(), QStringLiteral("PVNewSmartHomeFirstPageVC"));
        auto* page = qobject_cast<PVNewSmartHomeFirstPageVC*>(selectedNav(delegate)->topViewController());
        QTRY_COMPARE_WITH_TIMEOUT(page->roomArrMsg().size(), 5, 10000);
        QCOMPARE(page->customTitleView()->titleLabel()->text(), QStringLiteral("栖木花园"));
    }
};

NW_TEST(SmartHomeTabDemoTest)
#include "SmartHomeTabDemoTest.moc"
