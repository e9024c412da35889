/*
 * Drives the app against simulators of the broker, the base server and the cloud server, and
 * checks the state that is tied to the current house. Before each row the simulators start, a user
 * with two bound houses is stored and the gateway flag is set. The unbinding case then launches
 * the app, taps through its pages and compares what the broker sees with what CurrentHouse
 * reports. The flag case needs no launch: it calls the two clearing paths directly and counts the
 * notifications.
 */
#include "store/CurrentHouse.h"
#include "LaunchFixture.h"
#include "account/PVNewLoginVC.h"
#include "account/PVUnbindVillageVC.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Tag.h"
#include "shell/LogoutCleanUp.h"
#include "sim/broker/MqttBrokerSim.h"
#include "sim/estate/BaseServerSim.h"
#include "sim/estate/CloudServerSim.h"
#include "smarthome/pages/PVNewSmartHomeFirstPageVC.h"
#include "store/NotificationNames.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace LaunchTest;

namespace {
// `hid` and `vid` are the ids the checks expect back from CurrentHouse: a switch to the second
// house must read 402 for the house and 14 for the village.
const QVariantMap kHouseA{{"hid", "301"}, {"vid", "12"}, {"des", "青松小区"}, {"det", "3栋301"}, {"bid", 1}};
const QVariantMap kHouseB{{"hid", "402"}, {"vid", "14"}, {"des", "竹溪苑"}, {"det", "1幢201"}, {"bid", 2}};
// A client id is the user, an @ and the house key. The key ends in the village id and the house
// id: 12 and 301 here, 14 and 402 in the key below.
const QString kClientA = QStringLiteral("demo@00000000000000012301");
const QString kKeyB = QStringLiteral("00000000000000014402");
} // namespace

// The resident unbinds the current house: the current house becomes one the resident still
// holds, or none, and what goes with it follows: the gateway flag, the broker's client, the
// smart-home tab and the key its commands carry.
class CurrentHouseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MqttBrokerSim> m_broker;
    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    std::unique_ptr<RoleSimFixture<CloudServerSim>> m_cloud;

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // Timers run ten times as fast: a wait of 2 seconds in the app takes 200 real
        // milliseconds.
        Timer::setRate(10);
        m_broker = std::make_unique<MqttBrokerSim>();
        QVERIFY(m_broker->listen());
        // The port is read after listen(), and the table must hold it before the app launches and
        // connects.
        EndpointTable::setServer(EndpointTable::Server::Mqtt, QStringLiteral("127.0.0.1"), m_broker->port());
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        m_cloud = std::make_unique<RoleSimFixture<CloudServerSim>>(EndpointTable::Server::Cloud);
        // Only the second house is registered with the cloud; the flag for the first is written by
        // hand below.
        m_cloud->server().addGatewayHouse(kKeyB);
        // Away from home: the link is the MQTT one.
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
        storeUser();
        // Both rows start from two bindings. What is left after the unbinding is decided by the
        // server's scripted answer, not by this list.
        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(QVariantList{kHouseA, kHouseB},
                                                              QStringLiteral("bind"));
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(QStringLiteral("1"), UserDefaultsKeys::IsAPExist);
        defaults->setBool(true, UserDefaultsKeys::HasAutoLogin302); // no silent re-login
    }
    void cleanup() {
        // The singletons go first, while the simulators the app was pointed at still stand.
        SingletonRegistry::resetAll();
        m_broker.reset();
        m_cloud.reset();
        m_base.reset();
    }

    void unbindingTheCurrentHouse_data() {
        QTest::addColumn<bool>("otherHouseLeft");
        QTest::newRow("another house left") << true;
        QTest::newRow("none left") << false;
    }
    void unbindingTheCurrentHouse() {
        QFETCH(bool, otherHouseLeft);
        BaseServerSim& base = m_base->server();
        base.setPayload("user/bind/verify", QVariantMap{{"session_id", "sms-9"}});
        base.setPayload("user/unbind", QVariantMap());
        // The list as it stands after the unbinding: house 402 alone, or empty.
        base.setPayload("user/req/binds", otherHouseLeft ? QVariantList{kHouseB} : QVariantList());
        AppDelegate* delegate = launch();
        QVERIFY(delegate);
        QTRY_VERIFY(!delegate->launchImaView());
        // Waiting for the first house's client here makes the later checks see a change of link,
        // from this id to another or to none.
        QTRY_COMPARE(m_broker->connectedClients(), QStringList{kClientA});
        QCOMPARE(CurrentHouse::houseId(), QStringLiteral("301"));

        // Unbinding 3栋301 from the village management page's unbind page.
        auto* page = new PVUnbindVillageVC;
        page->setVcId(PVUnbindVillageVC::kVillageManage);
        page->setUnBindInfo(kHouseA);
        selectedNav(delegate)->pushViewController(page, false);
        // The button is looked up inside the page's view, so the view has to be loaded first.
        QTRY_VERIFY(page->isViewLoaded());
        ShellTest::tapInWindow(page->view()->findChild<QPushButton*>("sendMsgBtn"));
        QTRY_VERIFY(page->countdown()->isRunning());
        page->view()->findChild<QLineEdit*>("verifyTextField")->setText(QStringLiteral("123456"));
        QTRY_VERIFY(!ProgressHUD::isVisible()); // "验证码已发送成功！" has gone
        ShellTest::tapInWindow(page->view()->findChild<QPushButton*>("unbindBtn"));
        // The count falls from 2 to 1 or 0. The house and village ids below are compared without a
        // retry, so they must have changed by the time the list has.
        QTRY_COMPARE(UserInfoHelper::share()->getBindInfo().size(), otherHouseLeft ? 1 : 0);

        if (!otherHouseLeft) {
            QCOMPARE(CurrentHouse::houseId(), QString());
            QCOMPARE(CurrentHouse::villageId(), QString());
            QCOMPARE(CurrentHouse::apExists(), QStringLiteral("0"));
            // The broker learns of the disconnection over the network, hence the retry; the
            // delegate's own state must be down by then.
            QTRY_VERIFY(m_broker->connectedClients().isEmpty());
            QVERIFY(!delegate->bConnected());
            return;
        }
        QCOMPARE(CurrentHouse::houseId(), QStringLiteral("402"));
        QCOMPARE(CurrentHouse::villageId(), QStringLiteral("14"));
        // The cloud knows 1幢201's gateway: the flag and the link follow the house.
        QTRY_COMPARE(CurrentHouse::apExists(), QStringLiteral("1"));
        const QString clientB = QStringLiteral("demo@") + kKeyB;
        // The whole list is compared, so the first house's client must be gone, not merely joined
        // by the new one.
        QTRY_COMPARE(m_broker->connectedClients(), QStringList{clientB});
        QTRY_VERIFY(delegate->bConnected());

        // The smart-home tab shows the home page of 1幢201, whose first command carries its key.
        QTRY_COMPARE(selectedNav(delegate)->topViewController(),
                     selectedNav(delegate)->viewControllers().first());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(tapTab(delegate, LSTabBarViewController::kSmartHomeTag));
        PVNewSmartHomeFirstPageVC* home = nullptr;
        // The assignment runs again on each try, so `home` is not null past this check.
        QTRY_VERIFY(
            (home = qobject_cast<PVNewSmartHomeFirstPageVC*>(selectedNav(delegate)->topViewController())));
        QTRY_COMPARE(home->customTitleView()->titleLabel()->text(), QStringLiteral("竹溪苑"));
        QTRY_VERIFY(!m_broker->published().isEmpty());
        // The latest command counts: both its sender and the key in its body must belong to house
        // 402.
        const MqttBrokerSim::Published command = m_broker->published().last();
        QCOMPARE(command.clientId, clientB);
        const QVariantMap sent = QJsonDocument::fromJson(command.payload).toVariant().toMap();
        QCOMPARE(sent.value("MT").toString(), QStringLiteral("CNT"));
        QCOMPARE(sent.value("UI").toString(), kKeyB);
    }

    // The logout and the login page's skip clear the gateway flag as its one writer does: written
    // out, and the change told to those who follow the flag.
    void flagClearedByLogoutOrSkipIsTold_data() {
        QTest::addColumn<bool>("logout");
        QTest::newRow("logout") << true;
        QTest::newRow("login skipped") << false;
    }
    // init() has set the flag to "1", so both ways have something to clear.
    void flagClearedByLogoutOrSkipIsTold() {
        QFETCH(bool, logout);
        int told = 0;
        QObject observer;
        // Registered after init() has written the flag, so that only the clearing is counted.
        NotificationCenter::defaultCenter()->addObserver(&observer, NotificationNames::APExistChanged,
                                                         [&told](const Notification&) { ++told; });
        if (logout) {
            LogoutCleanUp::clearLoggedInState();
        } else {
            PVNewLoginVC login;
            login.notLoginAction(nullptr);
        }
        QCOMPARE(CurrentHouse::apExists(), QStringLiteral("0"));
        // No event loop runs in between, so the notification must arrive before the clearing call
        // returns, and just once: a second telling would make this 2.
        QCOMPARE(told, 1);
    }
};

NW_TEST(CurrentHouseTest)
#include "CurrentHouseTest.moc"
