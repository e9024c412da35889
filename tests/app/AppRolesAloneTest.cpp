#include "LaunchFixture.h"
#include "gateway/PVSHCommonMSg.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "sim/broker/MqttBrokerSim.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "smarthome/pages/SmartHomePageFixture.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace LaunchTest;

namespace {
using SmartHomePageTest::kHouseKey;

// The "MQTT" and "SCROLLDISPLAY" notifications posted while it lives.
class Posted final : public QObject {
public:
    Posted() {
        NotificationCenter::defaultCenter()->addObserver(
            this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqtt << n.userInfo; });
        NotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("SCROLLDISPLAY"),
                                                         [this](const Notification&) { ++scrolls; });
    }
    QList<QVariantMap> mqtt;
    int scrolls = 0;
};
} // namespace

// The app's roles each on their own, with a plain delegate for the state they keep: no launch,
// no window, no other role. Each talks to its simulator over loopback.
class AppRolesAloneTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        storeUser();
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("1"), UserDefaultsKeys::IsAPExist);
    }

    // The broker session connects the client of the user and house it is given, publishes a
    // command on that id and hands the gateway's answer to the pages; going, it ends its client's
    // connection.
    void brokerSession() {
        MqttBrokerSim broker;
        QVERIFY(broker.listen());
        EndpointTable::setServer(EndpointTable::Server::Mqtt, QStringLiteral("127.0.0.1"), broker.port());
        const QByteArray command = R"({"MT":"HDD","UI":"00000000000000012301","DI":"5","HN":"2"})";
        broker.script().setAnswer("HDD", GatewayAnswer::reply("HDD", "200", "开灯成功"));
        const QString clientId = QStringLiteral("demo@") + kHouseKey;
        PVAppDelegate state;
        Posted posted;
        {
            BrokerSession session(&state);
            session.initWithHouseID(QStringLiteral("demo"), kHouseKey);
            QVERIFY(broker.waitForConnectedClients(1));
            QTRY_VERIFY(state.bConnected());
            QCOMPARE(state.clientID(), clientId);
            QCOMPARE(broker.connects().first().clientId, clientId);

            session.sendData(QString::fromUtf8(command), false);
            QVERIFY(broker.waitForPublished(1));
            QCOMPARE(broker.published().first().topic, clientId);
            QCOMPARE(broker.published().first().payload, command);
            QTRY_COMPARE(posted.mqtt.size(), 1);
            QCOMPARE(posted.mqtt.first().value("MT"), QVariant("HDD"));
            QCOMPARE(state.sendData(), QString());
        }
        QVERIFY(broker.waitForEndings(1));
        QVERIFY(broker.connectedClients().isEmpty());
    }

    // The broadcast listener binds where the endpoint table says and takes the current house's
    // listed alarm from the gateway: stored once, listed in the delegate's message list and counted
    // as unread; another house's alarm does nothing.
    void broadcastListener() {
        PVAppDelegate state;
        GatewayBroadcastListener listener(&state);
        QVERIFY(!listener.udpSocket());
        listener.startUpdServer();
        QUdpSocket* socket = listener.udpSocket();
        QVERIFY(socket && socket->state() == QAbstractSocket::BoundState);
        GatewayUdpSim gateway;
        gateway.setBroadcastPort(socket->localPort());
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("4"), UserDefaultsKeys::UnReadMsgNum);
        Posted posted;

        const QString smoke = QStringLiteral("a===b===17===Smoke===6===30");
        const QString text = QStringLiteral("厨房烟感报警");
        QVERIFY(gateway.broadcast(GatewayUdpSim::alarm("BCM", "00000000000000012302", "t0", smoke, text)));
        const QByteArray alarm = GatewayUdpSim::alarm("BCM", kHouseKey, "2024-06-01 08:30:00", smoke, text);
        QVERIFY(gateway.broadcast(alarm));
        QTRY_COMPARE(posted.scrolls, 1);
        QVERIFY(gateway.broadcast(alarm));
        // A device state of the house is posted at once: what went before it has been handled.
        QVERIFY(
            gateway.broadcast(GatewayUdpSim::message("DSC", "200", {}, {{"UI", kHouseKey}, {"DI", "99"}})));
        QTRY_COMPARE(posted.mqtt.size(), 1);

        QCOMPARE(posted.scrolls, 1);
        const QList<QVariantMap> rows = PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("alarmTime"), QVariant("2024-06-01 08:30:00"));
        QCOMPARE(rows.first().value("alarmRoom"), QVariant("3栋301"));
        QCOMPARE(state.getFirstPsgeNotificationMsg().value_or(QVariantList()),
                 (QVariantList{QVariantMap{{"msg", text}, {"type", "9"}}}));
        QCOMPARE(defaultsText(UserDefaultsKeys::UnReadMsgNum), QStringLiteral("5"));
    }
};

NW_TEST(AppRolesAloneTest)
#include "AppRolesAloneTest.moc"
