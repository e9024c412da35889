#include "LaunchFixture.h"
#include "ProbeHold.h"
#include "gateway/PVAPTypeTester.h"
#include "gateway/PVSHAPHelper.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "sim/broker/MqttBrokerSim.h"
#include "sim/estate/CloudServerSim.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "smarthome/pages/SmartHomePageFixture.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>
#include <optional>

using namespace LaunchTest;

namespace {
using SmartHomePageTest::kHouseKey;

using Discovery = GatewayUdpSim::Discovery;

enum Network { WiFi, LocalWiFi, Mobile, None };

void setNetwork(int network) {
    switch (network) {
    case WiFi:
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, "estate", "b1");
        break;
    case LocalWiFi:
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, "gateway", "b2", false);
        break;
    case Mobile:
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
        break;
    case None:
        Reachability::setSimulatedNetwork(Reachability::NotReachable);
        break;
    }
}

} // namespace

// The smart-home link choice that MQTTLogin runs for the current house ("MQTTReLogin"), and the
// network handler of the app.
class LinkChoiceTest : public QObject {
    Q_OBJECT
    static inline const QByteArray kDiscovery = R"({"MT":"SCN","UI":"00000000000000012301"})";
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_gateway = std::make_unique<GatewayUdpSim>();
        QVERIFY(m_gateway->listen());
        EndpointTable::setPort(EndpointTable::Port::GatewayDiscovery, m_gateway->port());
    }
    void cleanup() { m_gateway.reset(); }

    // The link choice for each network, what the house is known to have, the cloud's answer and
    // the gateway's answer to the probe (which runs on Wi-Fi): the mode it ends in and what it
    // leaves stored.
    void linkChoice_data() {
        const int silent = int(Discovery::Silent);
        QTest::addColumn<int>("network");
        QTest::addColumn<QString>("apExists");
        QTest::addColumn<int>("cloud"); // the cloud's answer: 0 "200", 1 "300", 2 a dropped connection
        QTest::addColumn<int>("gateway");
        QTest::addColumn<QString>("atOnce"); // the mode as the choice returns ("" not checked)
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("apExistsAfter");
        QTest::addColumn<bool>("noNetWork");
        QTest::addColumn<int>("queries");
        QTest::addColumn<QString>("host");
        const int home = int(Discovery::LoggedIn);
        QTest::newRow("local Wi-Fi, no gateway answers") << int(LocalWiFi) << "0" << 0 << silent << "wifi"
                                                         << "wifi"
                                                         << "0" << false << 0 << "";
        QTest::newRow("local Wi-Fi, gateway known, none answers")
            << int(LocalWiFi) << "1" << 0 << silent << "wifi"
            << "server"
            << "1" << false << 0 << "";
        QTest::newRow("local Wi-Fi, gateway without first login")
            << int(LocalWiFi) << "1" << 0 << int(Discovery::NullId) << "wifi"
            << "nullAP"
            << "0" << false << 0 << "127.0.0.1";
        QTest::newRow("no network") << int(None) << "1" << 0 << home << "before"
                                    << "before"
                                    << "1" << true << 0 << "";
        QTest::newRow("mobile, gateway known") << int(Mobile) << "1" << 0 << home << "server"
                                               << "server"
                                               << "1" << false << 0 << "";
        QTest::newRow("Wi-Fi, gateway known, none answers") << int(WiFi) << "1" << 0 << silent << "server"
                                                            << "server"
                                                            << "1" << false << 0 << "";
        QTest::newRow("Wi-Fi, gateway known and at home") << int(WiFi) << "1" << 0 << home << "server"
                                                          << "wifi"
                                                          << "1" << false << 0 << "127.0.0.1";
        QTest::newRow("mobile, cloud knows one") << int(Mobile) << "0" << 0 << home << ""
                                                 << "server"
                                                 << "1" << false << 1 << "";
        // Nothing stored yet (the first launch after an update): not known either.
        QTest::newRow("mobile, flag not stored, cloud knows one")
            << int(Mobile) << QString() << 0 << home << ""
            << "server"
            << "1" << false << 1 << "";
        QTest::newRow("mobile, cloud knows none") << int(Mobile) << "0" << 1 << home << ""
                                                  << "noNetWork"
                                                  << "0" << false << 1 << "";
        QTest::newRow("Wi-Fi, cloud knows one, gateway at home") << int(WiFi) << "0" << 0 << home << ""
                                                                 << "wifi"
                                                                 << "1" << false << 1 << "127.0.0.1";
        QTest::newRow("Wi-Fi, cloud unreachable, none answers") << int(WiFi) << "0" << 2 << silent << ""
                                                                << "noNetWork"
                                                                << "0" << false << 1 << "";
    }
    void linkChoice() {
        QFETCH(int, network);
        QFETCH(QString, apExists);
        QFETCH(int, cloud);
        QFETCH(int, gateway);
        QFETCH(QString, atOnce);
        QFETCH(QString, mode);
        QFETCH(QString, apExistsAfter);
        QFETCH(bool, noNetWork);
        QFETCH(int, queries);
        QFETCH(QString, host);
        const int silent = int(Discovery::Silent);
        RoleSimFixture<CloudServerSim> cloudServer(EndpointTable::Server::Cloud);
        if (cloud == 0) cloudServer->addGatewayHouse(kHouseKey);
        if (cloud == 2) cloudServer->setReply(CloudServerSim::kQueryPath, SimResponse::drop());
        storeUser();
        // The gateway known at launch: the launch's own choice asks the cloud nothing.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("1"), UserDefaultsKeys::IsAPExist);
        AppDelegate* delegate = launch();
        // The launch's own probe, on the tests' Wi-Fi, ends here as unanswered.
        QVERIFY(m_gateway->waitForDiscoveries(1));
        PVAPTypeTester::sharedInstance()->didFindApWithMacAddress({});
        m_gateway->clearDiscoveries();
        QSignalSpy probeEnded(PVAPTypeTester::sharedInstance(), &PVAPTypeTester::probeEnded);
        m_gateway->setDiscovery(kHouseKey, Discovery(gateway), QStringLiteral("5CCF7F0A0001"),
                                QStringLiteral("88"));
        delegate->setServerOrWifi("before");
        delegate->setBConnected(true);
        PVSHAPHelper::saveHost(QString());
        if (apExists.isNull())
            UserDefaults::standardUserDefaults()->removeObjectForKey(UserDefaultsKeys::IsAPExist);
        else
            UserDefaults::standardUserDefaults()->setObject(apExists, UserDefaultsKeys::IsAPExist);
        setNetwork(network);
        PostedNames posted({"APNETWORKCHANG"});

        std::optional<ProbeHold> hold;
        if (gateway != silent) hold.emplace();
        NotificationCenter::defaultCenter()->post("MQTTReLogin");
        if (!atOnce.isEmpty()) QCOMPARE(delegate->serverOrWifi(), atOnce);
        if (queries > 0) QVERIFY(cloudServer->waitForRequests(queries));
        const bool probes = network == WiFi || network == LocalWiFi;
        if (probes) QVERIFY(probeEnded.wait(5000));
        QTRY_COMPARE(delegate->serverOrWifi(), mode);
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist),
                 apExistsAfter);
        QCOMPARE(delegate->noNetWork(), noNetWork);
        QCOMPARE(PVSHAPHelper::getHost(), host);
        QVERIFY(!delegate->bConnected()); // no broker listens: the link never connects
        QCOMPARE(posted.count("APNETWORKCHANG"), noNetWork ? 1 : 0);
        if (noNetWork) QCOMPARE(posted.objects.first().toString(), QStringLiteral("noNetwork"));
        // The network change runs the choice too: each probe replaces the one before.
        QCOMPARE(m_gateway->discoveries().isEmpty(), !probes);
        for (const GatewayUdpSim::Received& discovery : m_gateway->discoveries())
            QCOMPARE(discovery.datagram, kDiscovery);
        if (queries == 0) {
            QVERIFY(cloudServer->requests().isEmpty());
            return;
        }
        const QVariantMap body =
            QJsonDocument::fromJson(cloudServer->requests().first().body).toVariant().toMap();
        QCOMPARE(body, (QVariantMap{{"method", "query_ap"}, {"house_id", kHouseKey}}));
    }

    // A user without a bound house has no link: nothing changes.
    void noHouseNoLink() {
        RoleSimFixture<CloudServerSim> cloudServer(EndpointTable::Server::Cloud);
        storeUser(true, false);
        AppDelegate* delegate = launch();
        QCOMPARE(delegate->serverOrWifi(), QString());
        delegate->setBConnected(true);
        delegate->setNoNetWork(true);
        Reachability::setSimulatedNetwork(Reachability::NotReachable);
        PostedNames posted({"APNETWORKCHANG"});
        delegate->linkChoice()->MQTTLogin();
        QCOMPARE(delegate->serverOrWifi(), QString());
        QVERIFY(delegate->bConnected());
        QVERIFY(!delegate->noNetWork()); // cleared before the choice
        QVERIFY(posted.posted.isEmpty());
        QVERIFY(cloudServer->requests().isEmpty());
    }

    // A network change while logged in: the link is chosen again, the Wi-Fi network is kept (or
    // forgotten off Wi-Fi), "changeNetWork" and "kWifiOpenDoorNotification" are posted. Logged
    // out, only the latter.
    void networkChange_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("network");
        QTest::addColumn<QVariantMap>("wifiDic");
        QTest::newRow("to another Wi-Fi")
            << true << int(WiFi) << QVariantMap{{"SSID", "estate"}, {"BSSID", "b1"}};
        QTest::newRow("to mobile data") << true << int(Mobile) << QVariantMap();
        QTest::newRow("logged out") << false << int(WiFi) << QVariantMap();
    }
    void networkChange() {
        QFETCH(bool, loggedIn);
        QFETCH(int, network);
        QFETCH(QVariantMap, wifiDic);
        if (loggedIn) storeUser();
        UserDefaults::standardUserDefaults()->setObject("1", UserDefaultsKeys::IsAPExist);
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, "home", "b0");
        AppDelegate* delegate = launch();
        delegate->setWifiDic({{"SSID", "home"}, {"BSSID", "b0"}});
        delegate->setWifiAndWifi(true);
        delegate->setServerOrWifi("before");
        m_gateway->setDiscovery(kHouseKey, Discovery::LoggedIn, QStringLiteral("5CCF7F0A0001"),
                                QStringLiteral("88"));
        m_gateway->clearDiscoveries();
        PostedNames posted(
            {"changeNetWork", "kWifiOpenDoorNotification", "APNETWORKCHANG", "MQTTReLogin", "MQTT", "Local"});

        setNetwork(network);
        QVERIFY(posted.count("kWifiOpenDoorNotification") >= 1);
        QCOMPARE(posted.count("changeNetWork"), loggedIn ? posted.count("kWifiOpenDoorNotification") : 0);
        if (!loggedIn) {
            // Nothing but the door notification: no link choice, no probe (a probe would have
            // gone before the test's own datagram, which marks the moment).
            QUdpSocket marker;
            marker.writeDatagram("marker", QHostAddress::LocalHost, m_gateway->port());
            QVERIFY(m_gateway->waitForDiscoveries(1));
            QCOMPARE(m_gateway->discoveries().first().datagram, QByteArray("marker"));
            QCOMPARE(posted.count("kWifiOpenDoorNotification"), posted.posted.size());
            QCOMPARE(delegate->serverOrWifi(), QStringLiteral("before"));
            return;
        }
        QCOMPARE(delegate->wifiDic(), wifiDic);
        QVERIFY(!delegate->wifiAndWifi());
        QCOMPARE(delegate->serverOrWifi(), QStringLiteral("server"));
    }

    // The gateway broadcast listener of the launch listens where the endpoint table says and reads
    // what arrives there; when its port is taken, the bind failure is logged and it is not bound.
    void broadcastListener_data() {
        QTest::addColumn<bool>("taken");
        QTest::newRow("free port") << false;
        QTest::newRow("port taken") << true;
    }
    void broadcastListener() {
        QFETCH(bool, taken);
        QUdpSocket holder; // holds the port, unshared, so that the listener's bind fails
        if (taken) {
            QVERIFY(
                holder.bind(QHostAddress(EndpointTable::listenAddress()), 0, QUdpSocket::DontShareAddress));
            EndpointTable::setPort(EndpointTable::Port::GatewayBroadcast, holder.localPort());
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^Binding to port : ."));
        }
        AppDelegate* delegate = launch();
        QVERIFY(delegate->broadcastListener()->udpSocket());
        QCOMPARE(broadcastListenerBound(delegate), !taken);
        if (taken) return;

        QUdpSocket* listener = delegate->broadcastListener()->udpSocket();
        QCOMPARE(listener->localAddress(), QHostAddress(QHostAddress::LocalHost));
        QVERIFY(listener->localPort() != 0);
        PostedNames posted({"MQTT"});
        m_gateway->setBroadcastPort(listener->localPort());
        QVERIFY(
            m_gateway->broadcast(GatewayUdpSim::message("DSC", "200", {}, {{"UI", "00000000000000000000"}})));
        QTRY_COMPARE(posted.count("MQTT"), 1); // nobody is logged in: the house key of no house
    }

    // A gateway at home closes the MQTT link that the link choice connected away from home.
    void gatewayAtHomeClosesTheMqttLink() {
        MqttBrokerSim broker;
        QVERIFY(broker.listen());
        broker.script().setDefaultAnswer(GatewayAnswer::silent());
        EndpointTable::setServer(EndpointTable::Server::Mqtt, QStringLiteral("127.0.0.1"), broker.port());
        storeUser();
        UserDefaults::standardUserDefaults()->setObject("1", UserDefaultsKeys::IsAPExist);
        setNetwork(Mobile);
        AppDelegate* delegate = launchBeforeRoot();
        MQTTClient* client = delegate->client();
        QVERIFY(client);
        QSignalSpy started(client, &MQTTClient::connectStarted);
        QSignalSpy stopped(client, &MQTTClient::stopped);
        QVERIFY(waitForRoot(delegate));
        QVERIFY(broker.waitForConnectedClients(1));
        QTRY_VERIFY(delegate->bConnected());
        delegate->setSendData(QStringLiteral("{\"MT\":\"HDD\"}"));
        m_gateway->setDiscovery(kHouseKey, Discovery::LoggedIn, QStringLiteral("5CCF7F0A0001"),
                                QStringLiteral("88"));
        QTest::ignoreMessage(QtInfoMsg, "本地连接，断开远程mqtt disconneted!");

        ProbeHold hold;
        PVAPTypeTester::sharedInstance()->testApConnectLocal();
        QTRY_VERIFY(broker.connectedClients().isEmpty());
        QTRY_COMPARE(delegate->sendData(), QString());
        QCOMPARE(delegate->serverOrWifi(), QStringLiteral("wifi"));
        // The app closed it: the link does not come back by itself. The client says it stopped,
        // after its one connect.
        QTRY_COMPARE(stopped.count(), 1);
        QCOMPARE(started.count(), 1);
        QCOMPARE(delegate->client(), client);
        QVERIFY(broker.connectedClients().isEmpty());
        QCOMPARE(broker.connects().size(), 1);
        SingletonRegistry::resetAll(); // the app's client goes before the broker
    }

    // On Wi-Fi at home the link choice connects the MQTT link and probes at once: when the gateway
    // answers the probe before the broker has accepted the connect, the link closes as soon as
    // it is accepted (DISCONNECT sent), and commands go over the home network.
    void gatewayAtHomeClosesAConnectUnderWay() {
        MqttBrokerSim broker;
        QVERIFY(broker.listen());
        broker.script().setDefaultAnswer(GatewayAnswer::silent());
        // The broker accepts late: the gateway at home answers first.
        broker.setConnackDelay(30);
        EndpointTable::setServer(EndpointTable::Server::Mqtt, QStringLiteral("127.0.0.1"), broker.port());
        m_gateway->setDiscovery(kHouseKey, Discovery::LoggedIn, QStringLiteral("5CCF7F0A0001"),
                                QStringLiteral("88"));
        storeUser();
        UserDefaults::standardUserDefaults()->setObject("1", UserDefaultsKeys::IsAPExist);
        setNetwork(WiFi);
        ProbeHold hold;
        AppDelegate* delegate = launchBeforeRoot();
        QVERIFY(waitForRoot(delegate));
        QVERIFY(broker.waitForConnects(1));
        QTRY_COMPARE(delegate->serverOrWifi(), QStringLiteral("wifi"));
        QVERIFY(broker.connectedClients().isEmpty()); // not accepted yet

        // Accepted at last: the app ends the session at once.
        QVERIFY(broker.waitForEndings(1, 15000));
        QCOMPARE(broker.endings().first().disconnected, true);
        QVERIFY(broker.connectedClients().isEmpty());
        QCOMPARE(broker.connects().size(), 1);
        QCOMPARE(delegate->serverOrWifi(), QStringLiteral("wifi"));
        SingletonRegistry::resetAll(); // the app's client goes before the broker
    }

private:
    std::unique_ptr<GatewayUdpSim> m_gateway;
};

NW_TEST(LinkChoiceTest)
#include "LinkChoiceTest.moc"
