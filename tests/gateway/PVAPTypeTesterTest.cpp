#include "gateway/PVAPTypeTester.h"
#include "AddGatewayFixture.h"
#include "gateway/PVSHAPHelper.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/MQTTClient.h"
#include "shell/PVAppDelegate.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "smarthome/pages/SmartHomePageFixture.h"
#include "store/UserDefaultsKeys.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

namespace {
using AddGatewayTest::apExists;
using SmartHomePageTest::kHouseKey;

// Slow enough that a loaded machine answers on loopback well within the probe's wait.

using Discovery = GatewayUdpSim::Discovery;

// A free port of 127.0.0.1 that nothing holds.
quint16 freeUdpPort() {
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0, QUdpSocket::DontShareAddress);
    return probe.localPort();
}

// An MQTT client whose link is up, as the MQTT link leaves it after a connect: it records the
// disconnect and reports it as done, as the real client does once the connection is closed.
class LinkedClient final : public MQTTClient {
public:
    LinkedClient()
        : MQTTClient(QStringLiteral("demo@") + kHouseKey) {
        setConnected(true);
    }
    void disconnectWithCompletionHandler(DisconnectionHandler completion) override {
        ++disconnects;
        setConnected(false);
        QMetaObject::invokeMethod(
            this, [completion] { completion(0); }, Qt::QueuedConnection);
    }
    int disconnects = 0;
};
} // namespace

// The probe for the gateway at home against the gateway's discovery responder on loopback: what
// it sends and from where, how each kind of answer (or none) sets the link mode, the gateway's
// known state and its stored address, and the MQTT link a gateway at home closes.
class PVAPTypeTesterTest : public QObject {
    Q_OBJECT
    static constexpr double kRate = 2;
    static inline const QByteArray kDiscovery = R"({"MT":"SCN","UI":"00000000000000012301"})";
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(kRate);
        Timer::setAnswerRate(kRate); // the probe's wait is what these tests time
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(QStringLiteral("301"), UserDefaultsKeys::ChooseRoomID);
        defaults->setObject(QStringLiteral("12"), UserDefaultsKeys::ChooseRoomVID);
        m_gateway = std::make_unique<GatewayUdpSim>();
        QVERIFY(m_gateway->listen());
        EndpointTable::setPort(EndpointTable::Port::GatewayDiscovery, m_gateway->port());
    }
    void cleanup() { m_gateway.reset(); }

    // Each kind of answer, with the house known to have a gateway and no network flagged before:
    // an answer ends the probe at once; an answer that is no JSON ends it as no answer does;
    // a datagram without "MC" is skipped and the probe ends at its time-out. No Qt warning comes
    // of reading the socket an answer closed.
    void answers_data() {
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("apExistsAfter");
        QTest::addColumn<bool>("noNetWork");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("logged"); // how an answer that is no answer ends the probe
        QTest::newRow("first login done") << int(Discovery::LoggedIn) << "wifi"
                                          << "1" << false << "127.0.0.1" << true << "";
        QTest::newRow("ID NULL") << int(Discovery::NullId) << "nullAP"
                                 << "0" << true << "127.0.0.1" << true << "";
        QTest::newRow("ID empty") << int(Discovery::EmptyId) << "nullAP"
                                  << "0" << true << "127.0.0.1" << true << "";
        QTest::newRow("no JSON") << int(Discovery::NotJson) << "server"
                                 << "1" << true << "" << false
                                 << "gateway probe: the answer is no JSON object";
        QTest::newRow("no MC") << int(Discovery::WithoutMac) << "server"
                               << "1" << true << "" << false << "";
        QTest::newRow("silent") << int(Discovery::Silent) << "server"
                                << "1" << true << "" << false << "";
    }
    void answers() {
        QFETCH(int, how);
        QFETCH(QString, mode);
        QFETCH(QString, apExistsAfter);
        QFETCH(bool, noNetWork);
        QFETCH(QString, host);
        QFETCH(bool, answered);
        QFETCH(QString, logged);
        m_gateway->setDiscovery(kHouseKey, Discovery(how), QStringLiteral("5CCF7F0A0001"),
                                QStringLiteral("88"));
        const quint16 localPort = freeUdpPort();
        EndpointTable::setPort(EndpointTable::Port::GatewayProbeLocal, localPort);
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("1"), UserDefaultsKeys::IsAPExist);
        PVAppDelegate* app = PVAppDelegate::shared();
        app->setServerOrWifi(QStringLiteral("before"));
        app->setNoNetWork(true);
        PVAPTypeTester* tester = PVAPTypeTester::sharedInstance();
        QSignalSpy ended(tester, &PVAPTypeTester::probeEnded);
        LogCapture log;

        tester->testApConnectLocal();
        QVERIFY(tester->socket());
        QVERIFY(ended.wait(5000));
        if (!logged.isEmpty()) QVERIFY(log.lines().contains(logged));
        // The socket the answer closed is read no further.
        QVERIFY2(!log.text().contains(QLatin1String("not in BoundState")), qPrintable(log.text()));
        QCOMPARE(ended.first().first().toBool(), answered);
        QCOMPARE(m_gateway->discoveries().size(), 1);
        QCOMPARE(m_gateway->discoveries().first().datagram, kDiscovery);
        QCOMPARE(m_gateway->discoveries().first().senderPort, localPort);
        QCOMPARE(app->serverOrWifi(), mode);
        QCOMPARE(apExists(), apExistsAfter);
        QCOMPARE(app->noNetWork(), noNetWork);
        QCOMPARE(PVSHAPHelper::getHost(), host);
        // The probe is over: its socket is closed and nothing more ends it.
        QVERIFY(!tester->socket());
        QVERIFY(TestSupport::waitForTimers(tester));
        QCOMPARE(ended.size(), 1);
    }

    // No gateway answers while the house is not known to have one: the mode stays.
    void timeoutWithoutKnownGateway() {
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("0"), UserDefaultsKeys::IsAPExist);
        PVAppDelegate::shared()->setServerOrWifi(QStringLiteral("wifi"));
        QSignalSpy ended(PVAPTypeTester::sharedInstance(), &PVAPTypeTester::probeEnded);
        PVAPTypeTester::sharedInstance()->testApConnectLocal();
        QVERIFY(ended.wait(5000));
        QCOMPARE(PVAppDelegate::shared()->serverOrWifi(), QStringLiteral("wifi"));
        QCOMPARE(apExists(), QStringLiteral("0"));
    }

    // The probe's port is held by a socket that shares it with nobody: the bind fails, and the
    // probe still sends from a port the system picks and hears the answer there.
    void portTakenStillProbes() {
        QUdpSocket holder;
        QVERIFY(holder.bind(QHostAddress(QHostAddress::LocalHost), 0, QUdpSocket::DontShareAddress));
        EndpointTable::setPort(EndpointTable::Port::GatewayProbeLocal, holder.localPort());
        m_gateway->setDiscovery(kHouseKey, Discovery::LoggedIn, QStringLiteral("5CCF7F0A0001"),
                                QStringLiteral("88"));
        QSignalSpy ended(PVAPTypeTester::sharedInstance(), &PVAPTypeTester::probeEnded);
        PVAPTypeTester::sharedInstance()->testApConnectLocal();
        QVERIFY(ended.wait(5000));
        QCOMPARE(ended.first().first().toBool(), true);
        QVERIFY(m_gateway->discoveries().first().senderPort != holder.localPort());
        QCOMPARE(PVAppDelegate::shared()->serverOrWifi(), QStringLiteral("wifi"));
        QVERIFY(!holder.hasPendingDatagrams());
    }

    // A new probe ends the one under way unheard: one end, for the second probe.
    void newProbeReplacesTheOneUnderWay() {
        QSignalSpy ended(PVAPTypeTester::sharedInstance(), &PVAPTypeTester::probeEnded);
        PVAPTypeTester::sharedInstance()->testApConnectLocal();
        QVERIFY(m_gateway->waitForDiscoveries(1));
        QUdpSocket* first = PVAPTypeTester::sharedInstance()->socket();
        m_gateway->setDiscovery(kHouseKey, Discovery::LoggedIn, QStringLiteral("5CCF7F0A0001"),
                                QStringLiteral("88"));
        PVAPTypeTester::sharedInstance()->testApConnectLocal();
        QVERIFY(PVAPTypeTester::sharedInstance()->socket() != first);
        QVERIFY(ended.wait(5000));
        // The first probe's time-out went with it.
        QVERIFY(TestSupport::waitForTimers(PVAPTypeTester::sharedInstance()));
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().toBool(), true);
    }

    // A gateway at home closes a connected MQTT link: the pending command is dropped and the link
    // flag stays as it was (the disconnect was the app's own).
    void answerClosesTheMqttLink() {
        auto* client = new LinkedClient;
        PVAppDelegate* app = PVAppDelegate::shared();
        app->setClient(client);
        app->setBConnected(true);
        app->setSendData(QStringLiteral("{\"MT\":\"HDD\"}"));
        m_gateway->setDiscovery(kHouseKey, Discovery::LoggedIn, QStringLiteral("5CCF7F0A0001"),
                                QStringLiteral("88"));
        QTest::ignoreMessage(QtInfoMsg, "本地连接，断开远程mqtt disconneted!");
        QSignalSpy ended(PVAPTypeTester::sharedInstance(), &PVAPTypeTester::probeEnded);
        PVAPTypeTester::sharedInstance()->testApConnectLocal();
        QVERIFY(ended.wait(5000));
        QCOMPARE(client->disconnects, 1);
        QTRY_COMPARE(app->sendData(), QString());
        QVERIFY(app->bConnected());
        QCOMPARE(app->serverOrWifi(), QStringLiteral("wifi"));
    }

private:
    std::unique_ptr<GatewayUdpSim> m_gateway;
};

NW_TEST(PVAPTypeTesterTest)
#include "PVAPTypeTesterTest.moc"
