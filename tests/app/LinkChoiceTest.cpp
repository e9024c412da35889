#include "LaunchFixture.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "sim/CloudServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

using namespace LaunchTest;

namespace {
const QString kHouseKey = QStringLiteral("00000000000000012301"); // village 12, house 301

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
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void linkChoice_data() {
        QTest::addColumn<int>("network");
        QTest::addColumn<QString>("apExists");
        QTest::addColumn<int>("cloud"); // the cloud's answer: 0 "200", 1 "300", 2 a dropped connection
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("apExistsAfter");
        QTest::addColumn<bool>("noNetWork");
        QTest::addColumn<int>("queries");
        QTest::newRow("local Wi-Fi") << int(LocalWiFi) << "0" << 0 << "wifi"
                                     << "0" << false << 0;
        QTest::newRow("no network") << int(None) << "1" << 0 << "before"
                                    << "1" << true << 0;
        QTest::newRow("mobile, gateway known") << int(Mobile) << "1" << 0 << "server"
                                               << "1" << false << 0;
        QTest::newRow("Wi-Fi, gateway known") << int(WiFi) << "1" << 0 << "server"
                                              << "1" << false << 0;
        QTest::newRow("mobile, cloud knows one") << int(Mobile) << "0" << 0 << "server"
                                                 << "1" << false << 1;
        QTest::newRow("mobile, cloud knows none") << int(Mobile) << "0" << 1 << "noNetWork"
                                                  << "0" << false << 1;
        QTest::newRow("Wi-Fi, cloud unreachable") << int(WiFi) << "0" << 2 << "noNetWork"
                                                  << "0" << false << 1;
    }
    void linkChoice() {
        QFETCH(int, network);
        QFETCH(QString, apExists);
        QFETCH(int, cloud);
        QFETCH(QString, mode);
        QFETCH(QString, apExistsAfter);
        QFETCH(bool, noNetWork);
        QFETCH(int, queries);
        RoleSimFixture<CloudServerSim> cloudServer(EndpointTable::Server::Cloud);
        if (cloud == 0) cloudServer->addGatewayHouse(kHouseKey);
        if (cloud == 2) cloudServer->setReply(CloudServerSim::kQueryPath, SimResponse::drop());
        storeUser();
        AppDelegate* delegate = launch();
        delegate->setServerOrWifi("before");
        delegate->setBConnected(true);
        UserDefaults::standardUserDefaults()->setObject(apExists, UserDefaultsKeys::IsAPExist);
        setNetwork(network);
        PostedNames posted({"APNETWORKCHANG"});

        NotificationCenter::defaultCenter()->post("MQTTReLogin");
        if (queries > 0) QVERIFY(cloudServer->waitForRequests(queries));
        QTRY_COMPARE(delegate->serverOrWifi(), mode);
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist),
                 apExistsAfter);
        QCOMPARE(delegate->noNetWork(), noNetWork);
        QVERIFY(!delegate->bConnected()); // no MQTT link in this build, and never a pretended one
        QCOMPARE(posted.count("APNETWORKCHANG"), noNetWork ? 1 : 0);
        if (noNetWork) QCOMPARE(posted.objects.first().toString(), QStringLiteral("noNetwork"));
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
        delegate->MQTTLogin();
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
        PostedNames posted({"changeNetWork", "kWifiOpenDoorNotification"});

        setNetwork(network);
        QVERIFY(posted.count("kWifiOpenDoorNotification") >= 1);
        QCOMPARE(posted.count("changeNetWork"), loggedIn ? posted.count("kWifiOpenDoorNotification") : 0);
        if (!loggedIn) {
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
        QVERIFY(delegate->udpSocket());
        QCOMPARE(broadcastListenerBound(delegate), !taken);
        if (taken) return;

        QUdpSocket* listener = delegate->udpSocket();
        QCOMPARE(listener->localAddress(), QHostAddress(QHostAddress::LocalHost));
        QVERIFY(listener->localPort() != 0);
        QTest::ignoreMessage(QtInfoMsg, "gateway broadcast from 127.0.0.1 (5 bytes) not read in this build");
        QSignalSpy arrived(listener, &QUdpSocket::readyRead);
        QUdpSocket gateway;
        QCOMPARE(gateway.writeDatagram("state", QHostAddress(EndpointTable::discoveryBroadcastAddress()),
                                       listener->localPort()),
                 qint64(5));
        QVERIFY(arrived.wait(5000));
        QVERIFY(!listener->hasPendingDatagrams()); // read
    }
};

NW_TEST(LinkChoiceTest)
#include "LinkChoiceTest.moc"
