#include "LaunchFixture.h"
#include "ProbeHold.h"
#include "SmartHomeTabRun.h"
#include "account/PVNewLoginVC.h"
#include "account/PVUnbindVillageVC.h"
#include "account/SmsCountdown.h"
#include "gateway/PVMainAddAPVC.h"
#include "platform/foundation/Timer.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Tag.h"
#include "sim/DemoEstateClient.h"
#include "sim/Sandbox.h"
#include "sim/broker/MqttBrokerSim.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "smarthome/pages/PVChooseRoomVC.h"
#include "smarthome/pages/PVNewSmartHomeFirstPageVC.h"
#include "store/CurrentHouse.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <optional>

using namespace LaunchTest;

namespace {
constexpr int kWait = 15000;
// The demo estate's houses: 101室 of 栖木花园 with its gateway, 竹溪苑's 201室 without one.
const QString kHomeHouse = QStringLiteral("6001");
const QString kHomeKey = QStringLiteral("00000000000001016001");
const QString kHome = QStringLiteral("栖木花园");
const QString kOther = QStringLiteral("竹溪苑");
const QString kOtherHouse = QStringLiteral("6031");

// The roads to the smart-home tab: each starts with demo logged in on the login page.
enum class Road {
    LogIn,            // demo alone
    SameHouseAccount, // 切换账号 to family, of demo's house, with the tab on screen
    OtherHouseAccount, // demo with both houses on 竹溪苑 (the chooser), 切换账号 to family, of 栖木花园
    AccountWithoutHouse, // 切换账号 to guest, who holds no house, and back to demo
    Chooser,             // demo with both houses: the chooser to 竹溪苑 and back to 栖木花园
    UnbindCurrent,       // demo with both houses unbinds 栖木花园 (小区管理)
    UnbindAfterChooser,  // demo picks 竹溪苑 in the chooser, then unbinds it (小区管理)
    LostRefresh,         // as UnbindCurrent, with the bind list that follows lost
    LogOut,              // demo logs out
};

template <class Page> Page* topPage(AppDelegate* delegate) {
    NavigationController* nav = selectedNav(delegate);
    return qobject_cast<Page*>(nav ? nav->topViewController() : nullptr);
}

// The "UI" of the last CNT that reached the gateway on the link: over TCP at home, through the
// broker away from it; "" when none did.
QString lastFirstPageCommand(const Sandbox& sandbox, bool atHome) {
    QList<QByteArray> commands;
    if (atHome) {
        commands = sandbox.gatewayCommands()->commands();
    } else {
        for (const MqttBrokerSim::Published& published : sandbox.mqttBroker()->published())
            commands << published.payload;
    }
    for (auto it = commands.crbegin(); it != commands.crend(); ++it) {
        const QVariantMap command = QJsonDocument::fromJson(*it).toVariant().toMap();
        if (command.value("MT").toString() == QLatin1String("CNT")) return command.value("UI").toString();
    }
    return {};
}

// Demo binds 竹溪苑's 201室 (waiting for demo) with the SMS code, before the app logs in.
void bindTheOtherHouse() {
    QCOMPARE(DemoEstateClient::logIn(DemoEstateClient::kDemoPhone, DemoEstateClient::kDemoPassword).code(),
             200);
    QCOMPARE(DemoEstateClient::bindWithCode(kOtherHouse, DemoEstateClient::kDemoPhone,
                                            DemoEstateClient::kDemoSmsCode)
                 .code(),
             200);
    // The app starts logged out: its login page logs demo in.
    UserDefaults::standardUserDefaults()->removeObjectForKey(UserDefaultsKeys::UserInfo);
}

QVariantMap boundHouse(const QString& hid) {
    for (const QVariant& bind : UserInfoHelper::share()->getBindInfo())
        if (bind.toMap().value("hid").toString() == hid) return bind.toMap();
    return {};
}

class RoadRun {
public:
    RoadRun(Sandbox& sandbox, AppDelegate* delegate, bool atHome)
        : m_sandbox(sandbox)
        , m_delegate(delegate)
        , m_atHome(atHome)
        , m_run{delegate} {}

    const AccountRun& run() const { return m_run; }

    // 切换账号 to `name`, with the tab on screen. At home the gateway there is found only once the
    // home page's first CNT has gone to the broker, and the broker's answer has not come by then
    // (a cloud slower than the home network): the link choice then closes the broker's link under
    // that command. What reached the gateways before is forgotten.
    void switchTo(const QString& name, const QString& apExists) const {
        m_run.switchAccount();
        m_sandbox.gatewayCommands()->clearCommands();
        m_sandbox.mqttBroker()->clearRecords();
        QObject hold;
        if (m_atHome) {
            GatewayUdpSim* discovery = m_sandbox.gatewayUdp();
            MqttBrokerSim* broker = m_sandbox.mqttBroker();
            discovery->setHolding(true);
            broker->setAnswering(false);
            QObject::connect(broker, &MqttBrokerSim::changed, &hold, [discovery, broker] {
                const QList<MqttBrokerSim::Published> published = broker->published();
                const bool cntWent = std::any_of(published.cbegin(), published.cend(), [](const auto& p) {
                    return QJsonDocument::fromJson(p.payload).object().value("MT").toString() ==
                           QLatin1String("CNT");
                });
                if (!cntWent) return;
                broker->setAnswering(true);
                discovery->setHolding(false);
            });
        }
        m_run.logIn(name, apExists);
        // An account without a house sends no CNT: nothing is held any more.
        m_sandbox.mqttBroker()->setAnswering(true);
        m_sandbox.gatewayUdp()->setHolding(false);
    }

    // The tab shows 栖木花园's home page, filled from the answer of its gateway to a CNT of the
    // page's (the link's text, not "离线"), which reached that gateway on the link.
    void expectHome() const {
        const QString linkText =
            m_atHome ? PVNewSmartHomeFirstPageVC::kLanOnline : PVNewSmartHomeFirstPageVC::kInternetOnline;
        // The page on top now: the tab may still be on its way to it.
        const auto shown = [this, &linkText] {
            auto* page = topPage<PVNewSmartHomeFirstPageVC>(m_delegate);
            return page && page->networkStateLblOutlet()->text() == linkText &&
                   page->roomArrMsg().size() == 5;
        };
        QVERIFY2(QTest::qWaitFor(shown, kWait), qPrintable(describe()));
        auto* page = topPage<PVNewSmartHomeFirstPageVC>(m_delegate);
        QCOMPARE(page->customTitleView()->titleLabel()->text(), kHome);
        QCOMPARE(lastFirstPageCommand(m_sandbox, m_atHome), kHomeKey);
        QCOMPARE(CurrentHouse::houseId(), kHomeHouse);
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), kWait);
    }
    // The tab shows the add-gateway page with that house title.
    void expectAddGateway(const QString& title) const {
        const auto shown = [this, &title] {
            auto* page = topPage<PVMainAddAPVC>(m_delegate);
            return page && page->customTitleView() && page->customTitleView()->titleLabel()->text() == title;
        };
        QVERIFY2(QTest::qWaitFor(shown, kWait), qPrintable(describe()));
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), kWait);
        // The tab's stack has settled on it.
        QTRY_VERIFY_WITH_TIMEOUT(!selectedNav(m_delegate)->isTransitioning(), kWait);
    }
    // What the tab shows, for a failure's message.
    QString describe() const {
        QStringList pages;
        for (ViewController* page : selectedNav(m_delegate)->viewControllers())
            pages << QString::fromLatin1(page->metaObject()->className());
        auto* home = topPage<PVNewSmartHomeFirstPageVC>(m_delegate);
        return pages.join(" > ") + (home ? QStringLiteral(" (%1, %2 rooms)")
                                               .arg(home->networkStateLblOutlet()->text())
                                               .arg(home->roomArrMsg().size())
                                         : QString());
    }

    // The house title of the page on top opens the chooser; it lists the bound houses, the
    // current one checked; a tap on `house` takes it.
    void choose(const QString& house, const QString& checked) const {
        NavigationController* nav = selectedNav(m_delegate);
        QWidget* title = nullptr;
        if (auto* home = topPage<PVNewSmartHomeFirstPageVC>(m_delegate))
            title = home->customTitleView()->titleViewOutlet();
        else if (auto* add = topPage<PVMainAddAPVC>(m_delegate))
            title = add->customTitleView()->titleViewOutlet();
        QVERIFY(title);
        ShellTest::tapInWindow(title);
        PVChooseRoomVC* chooser = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((chooser = topPage<PVChooseRoomVC>(m_delegate)), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(chooser->appearanceState() == ViewController::AppearanceState::Appeared,
                                 kWait);
        const QVariantList houses = UserInfoHelper::share()->getBindInfo();
        QCOMPARE(chooser->bindingInfo(), houses);
        int row = 0;
        for (int i = 0; i < houses.size(); ++i) {
            const QVariantMap entry = houses.at(i).toMap();
            TableViewCell* cell = chooser->tableView()->cellForRowAtIndexPath({0, i + 1});
            QVERIFY(cell);
            QCOMPARE(Tag::find(cell->contentView(), 1000)->isVisible(),
                     entry.value("des").toString() == checked);
            if (entry.value("des").toString() == house) row = i + 1;
        }
        QVERIFY2(row > 0, qPrintable(house));
        ShellTest::tapInWindow(chooser->tableView()->cellForRowAtIndexPath({0, row})->contentView());
        QTRY_VERIFY_WITH_TIMEOUT(nav->topViewController() != chooser, kWait);
    }

    // 小区管理's unbind page for the bound house: the SMS code, then 解除绑定; the page goes.
    void unbind(const QString& hid) const {
        auto* page = new PVUnbindVillageVC;
        page->setVcId(PVUnbindVillageVC::kVillageManage);
        page->setUnBindInfo(boundHouse(hid));
        QVERIFY(!page->unBindInfo().isEmpty());
        const QPointer<PVUnbindVillageVC> shown(page);
        selectedNav(m_delegate)->pushViewController(page, false);
        QTRY_VERIFY(page->isViewLoaded());
        ShellTest::tapInWindow(page->view()->findChild<QPushButton*>("sendMsgBtn"));
        QTRY_VERIFY_WITH_TIMEOUT(page->countdown()->isRunning(), kWait);
        page->view()->findChild<QLineEdit*>("verifyTextField")->setText(DemoEstateClient::kDemoSmsCode);
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), kWait); // "验证码已发送成功！" has gone
        ShellTest::tapInWindow(page->view()->findChild<QPushButton*>("unbindBtn"));
        QTRY_VERIFY_WITH_TIMEOUT(!shown || !selectedNav(m_delegate)->viewControllers().contains(shown),
                                 kWait);
    }

private:
    Sandbox& m_sandbox;
    AppDelegate* m_delegate;
    bool m_atHome;
    AccountRun m_run;
};

// Every road on the link: the smart-home tab shows the current house's rooms, answered by its
// gateway within the reply time, or its add-gateway page.
void walk(Road road, bool atHome) {
    if (!atHome) Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
    Sandbox sandbox;
    QVERIFY(sandbox.start());
    const bool twoHouses = road == Road::OtherHouseAccount || road == Road::Chooser ||
                           road == Road::UnbindCurrent || road == Road::UnbindAfterChooser ||
                           road == Road::LostRefresh;
    if (twoHouses) bindTheOtherHouse();
    if (QTest::currentTestFailed()) return;
    UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", kHome}});
    AppDelegate* delegate = launch();
    QVERIFY(delegate);
    QTRY_VERIFY_WITH_TIMEOUT(!delegate->launchImaView(), kWait);
    // At home the gateway answers every probe, and on either link every command, however slowly
    // the machine runs: no answer comes later than its wait.
    std::optional<ProbeHold> hold;
    if (atHome) hold.emplace();
    const CommandWaitHold commandHold;
    const RoadRun walk(sandbox, delegate, atHome);
    const AccountRun& run = walk.run();
    run.logIn(QStringLiteral("demo"), QStringLiteral("1"));
    // At home the gateway's demo alarm follows its first discovery answer; its message covers the
    // window for a while.
    if (atHome)
        QTRY_VERIFY_WITH_TIMEOUT(PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10).size() == 1, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), kWait);
    run.openTab();
    walk.expectHome();

    switch (road) {
    case Road::LogIn:
        break;
    case Road::SameHouseAccount:
        // The tab stays on screen all along.
        walk.switchTo(QStringLiteral("family"), QStringLiteral("1"));
        walk.expectHome();
        break;
    case Road::OtherHouseAccount:
        walk.choose(kOther, kHome);
        walk.expectAddGateway(kOther);
        walk.switchTo(QStringLiteral("family"), QStringLiteral("1"));
        walk.expectHome();
        break;
    case Road::AccountWithoutHouse:
        walk.switchTo(QStringLiteral("guest"), QStringLiteral("0"));
        walk.expectAddGateway(QStringLiteral("请选择小区"));
        walk.switchTo(QStringLiteral("demo"), QStringLiteral("1"));
        walk.expectHome();
        break;
    case Road::Chooser:
        walk.choose(kOther, kHome);
        walk.expectAddGateway(kOther);
        walk.choose(kHome, kOther);
        walk.expectHome();
        break;
    case Road::UnbindCurrent:
    case Road::LostRefresh:
        if (road == Road::LostRefresh)
            sandbox.demoEstate()->setAfterHandling(
                sandbox.demoEstate()->fullPath(QStringLiteral("user/req/binds")), SimResponse::Mode::Drop);
        walk.unbind(kHomeHouse);
        // The stored list drops the house at once, and the current house moves to the one left.
        QCOMPARE(DemoEstateClient::houseIds(UserInfoHelper::share()->getBindInfo()),
                 QStringList{kOtherHouse});
        QCOMPARE(CurrentHouse::houseId(), kOtherHouse);
        walk.expectAddGateway(kOther);
        break;
    case Road::UnbindAfterChooser:
        walk.choose(kOther, kHome);
        walk.expectAddGateway(kOther);
        walk.unbind(kOtherHouse);
        walk.expectHome();
        // The chooser lists the one house left, checked.
        walk.choose(kHome, kHome);
        walk.expectHome();
        break;
    case Road::LogOut: {
        run.switchAccount();
        // The login page that 切换账号 shows is left with 暂不登录.
        auto* login = qobject_cast<NavigationController*>(delegate->tabbarVC()->presentedViewController());
        QVERIFY(login);
        auto* page = qobject_cast<PVNewLoginVC*>(login->topViewController());
        QVERIFY(page);
        page->notLoginAction(nullptr);
        walk.expectAddGateway(QStringLiteral("请选择小区"));
        QCOMPARE(CurrentHouse::houseId(), QString());
        break;
    }
    }
}

// The roads that change the account, and those that change the house.
void accountRoads() {
    QTest::addColumn<int>("road");
    QTest::newRow("login") << int(Road::LogIn);
    QTest::newRow("切换账号 to an account of the house") << int(Road::SameHouseAccount);
    QTest::newRow("切换账号 to an account of another house") << int(Road::OtherHouseAccount);
    QTest::newRow("切换账号 to an account without a house") << int(Road::AccountWithoutHouse);
    QTest::newRow("logout") << int(Road::LogOut);
}
void houseRoads() {
    QTest::addColumn<int>("road");
    QTest::newRow("the house chooser") << int(Road::Chooser);
    QTest::newRow("unbinding the current house") << int(Road::UnbindCurrent);
    QTest::newRow("unbinding the house picked in the chooser") << int(Road::UnbindAfterChooser);
    QTest::newRow("an unbinding whose bind list is lost") << int(Road::LostRefresh);
}
} // namespace

// End to end against the sandbox, every road that changes the account, the house or the link,
// on the home Wi-Fi (the link ends on the gateway at home) and on mobile data (through the cloud):
// the table of roads x links, in four classes so that each runs in its own time. At the real
// rate: the app waits for the gateway's answers as it does on the phone.
class SmartHomeRoadsTest : public QObject {
    Q_OBJECT
protected:
    SmartHomeRoadsTest(void (*rows)(), bool atHome)
        : m_rows(rows)
        , m_atHome(atHome) {}

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(1);
    }
    void roads_data() { m_rows(); }
    void roads() {
        QFETCH(int, road);
        walk(Road(road), m_atHome);
    }

private:
    void (*m_rows)();
    bool m_atHome;
};

class SmartHomeAccountRoadsWiFiTest final : public SmartHomeRoadsTest {
    Q_OBJECT
public:
    SmartHomeAccountRoadsWiFiTest()
        : SmartHomeRoadsTest(accountRoads, true) {}
};
class SmartHomeAccountRoadsMobileTest final : public SmartHomeRoadsTest {
    Q_OBJECT
public:
    SmartHomeAccountRoadsMobileTest()
        : SmartHomeRoadsTest(accountRoads, false) {}
};
class SmartHomeHouseRoadsWiFiTest final : public SmartHomeRoadsTest {
    Q_OBJECT
public:
    SmartHomeHouseRoadsWiFiTest()
        : SmartHomeRoadsTest(houseRoads, true) {}
};
class SmartHomeHouseRoadsMobileTest final : public SmartHomeRoadsTest {
    Q_OBJECT
public:
    SmartHomeHouseRoadsMobileTest()
        : SmartHomeRoadsTest(houseRoads, false) {}
};

NW_TEST(SmartHomeAccountRoadsWiFiTest)
NW_TEST(SmartHomeAccountRoadsMobileTest)
NW_TEST(SmartHomeHouseRoadsWiFiTest)
NW_TEST(SmartHomeHouseRoadsMobileTest)
#include "SmartHomeRoadsTest.moc"
