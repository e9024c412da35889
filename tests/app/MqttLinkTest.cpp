#include "LaunchFixture.h"
#include "account/HudRecorder.h"
#include "account/LoginFixture.h"
#include "gateway/GatewayAnswerReader.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/PVSHSceneRoomDevListModel.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Window.h"
#include "shell/LogoutCleanUp.h"
#include "sim/Sandbox.h"
#include "sim/broker/MqttBrokerSim.h"
#include "sim/estate/BaseServerSim.h"
#include "smarthome/pages/SmartHomePageSupport.h"
#include "store/CurrentHouse.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/LogCapture.h"
#include "support/RoleSimFixture.h"
#include "support/TestCertificates.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace LaunchTest;

namespace {
const QString kClientId = QStringLiteral("demo@00000000000000012301");
const QByteArray kSwitchOff = R"({"MT":"HDD","UI":"00000000000000012301","DI":"5","HN":"1"})";

// The gateway's answers as the pages hear them: (notification name, user info), in order.
class Answers final : public QObject {
public:
    Answers() {
        for (const QString& name : {PVSHCommonMSg::kLocal, PVSHCommonMSg::kMQTT})
            NotificationCenter::defaultCenter()->addObserver(this, name, [this](const Notification& n) {
                names << n.name;
                messages << n.userInfo;
            });
    }
    QStringList names;
    QList<QVariantMap> messages;
};

// The lamp is switched as an act of the page in front (the launched app's), begun at a gate of
// its own.
void switchLamp(bool on) {
    if (ViewController* page = PageInFront::page()) {
        auto* gate = new ActGate(page, [](const ActGate::Settled& settled) { settled(true); });
        QVERIFY(gate->begin());
    }
    PVSHCommonMSg::share()->handleAllDevice(QStringLiteral("5"),
                                            on ? QStringLiteral("2") : QStringLiteral("1"));
}

QList<QByteArray> payloads(const MqttBrokerSim& broker) {
    QList<QByteArray> out;
    for (const MqttBrokerSim::Published& p : broker.published())
        out << p.payload;
    return out;
}
} // namespace

// The MQTT link of the app against the broker simulator: the identity it connects with, commands
// published and answered as "MQTT", messages the broker pushes, a refused connect, a lost link
// with its pending command, a house change during a connect, and the logout's disconnect.
class MqttLinkTest : public QObject {
    Q_OBJECT
    static constexpr double kRate = 10;
    static inline const QVariantMap kNoAPReply{{"MT", "NoAPReply"}};
    static inline const QByteArray kSwitchOn =
        R"({"MT":"HDD","UI":"00000000000000012301","DI":"5","HN":"2"})";
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(kRate);
        m_broker = std::make_unique<MqttBrokerSim>();
        QVERIFY(m_broker->listen());
        EndpointTable::setServer(EndpointTable::Server::Mqtt, QStringLiteral("127.0.0.1"), m_broker->port());
        // Away from home, the house known to have a gateway: the link is the MQTT one.
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
        storeUser();
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("1"), UserDefaultsKeys::IsAPExist);
    }
    void cleanup() {
        // The app's client goes with the delegate before the broker does.
        SingletonRegistry::resetAll();
        m_broker.reset();
    }

    void connectsAsTheUserOfTheHouse() {
        AppDelegate* delegate = launch();
        QCOMPARE(delegate->serverOrWifi(), QStringLiteral("server"));
        QVERIFY(m_broker->waitForConnectedClients(1));
        QTRY_VERIFY(delegate->bConnected());
        QVERIFY(!delegate->initMqttFlag());
        QCOMPARE(delegate->clientID(), kClientId);
        const MqttPacket connect = m_broker->connects().first();
        QCOMPARE(connect.clientId, kClientId);
        QCOMPARE(connect.protocolName, QStringLiteral("MQIsdp"));
        QCOMPARE(connect.protocolLevel, quint8(3));
        QVERIFY(connect.cleanSession);
        QCOMPARE(connect.keepAlive, quint16(60));
        QVERIFY(!connect.hasUserName && !connect.hasPassword && !connect.hasWill);
        QVERIFY(m_broker->subscriptions().isEmpty());
        QCOMPARE(PVSHCommonMSg::share()->getServerTimeOut(), 5);
    }

    // A command is published on the client id (QoS 0, no retain); the gateway's answer comes back
    // as "MQTT" and ends the wait. So too over TLS, with a broker that the endpoint file names
    // "mqtts", its certificate checked against the file's CA certificates.
    void commandAndAnswer_data() {
        QTest::addColumn<bool>("tls");
        QTest::newRow("plain TCP") << false;
        QTest::newRow("TLS") << true;
    }
    void commandAndAnswer() {
        QFETCH(bool, tls);
        if (tls) {
            m_broker = std::make_unique<MqttBrokerSim>();
            m_broker->setTls(TestCertificates::server());
            QVERIFY(m_broker->listen());
            const QString file = TestSupport::dataRoot() + QStringLiteral("/endpoints.json");
            QVERIFY(TestSupport::writeFile(
                file, QStringLiteral(R"({"mqtt": {"host": "127.0.0.1", "port": %1, "scheme": "mqtts", )"
                                     R"("caFile": "%2"}})")
                          .arg(m_broker->port())
                          .arg(TestCertificates::writeAuthorityFile())
                          .toUtf8()));
            QVERIFY(EndpointTable::load(file));
        }
        m_broker->script().setAnswer("HDD", GatewayAnswer::reply("HDD", "200", "开灯成功"));
        AppDelegate* delegate = launch();
        QTRY_VERIFY(delegate->bConnected());
        Answers answers;
        switchLamp(true);
        QVERIFY(m_broker->waitForPublished(1));
        const MqttBrokerSim::Published published = m_broker->published().first();
        QCOMPARE(published.topic, kClientId);
        QCOMPARE(published.qos, quint8(0));
        QVERIFY(!published.retain);
        QCOMPARE(published.payload, kSwitchOn);
        QTRY_COMPARE(answers.names, QStringList{"MQTT"});
        QCOMPARE(answers.messages.first(), (QVariantMap{{"MT", "HDD"}, {"RS", "200"}, {"TT", "开灯成功"}}));
        // The answer ended the 5 s wait: its timer is gone, and nothing else of the sender runs.
        QVERIFY(!delegate->reSendMsgTimer());
        QVERIFY(TestSupport::waitForTimers(PVSHCommonMSg::share()));
        QCOMPARE(answers.names, QStringList{"MQTT"});
    }

    // Messages the gateway starts reach the pages only while the house is known to have a
    // gateway, and end the wait (NoAPReply does not follow); "ABS" and "NTC" show their text. A
    // payload that is no JSON object, or any message after the user cancelled the wait, is
    // dropped and the wait runs out.
    void pushedMessages_data() {
        QTest::addColumn<QString>("apExists");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("heard");
        QTest::addColumn<QString>("shown");
        const QStringList timedOut{"Local NoAPReply"};
        QTest::newRow("DSC") << "1" << false << QByteArray(R"({"MT":"DSC","DA":{"DI":"5","DS":"2"}})")
                             << QStringList{"MQTT DSC"} << "";
        QTest::newRow("no known gateway")
            << "0" << false << QByteArray(R"({"MT":"DSC"})") << QStringList{} << "";
        QTest::newRow("ABS") << "1" << false << QByteArray(R"({"MT":"ABS","TT":"网关已撤防"})")
                             << QStringList{} << "网关已撤防";
        QTest::newRow("NTC") << "1" << false << QByteArray(R"({"MT":"NTC","TT":"网关已布防"})")
                             << QStringList{"MQTT NTC"} << "网关已布防";
        QTest::newRow("no JSON object") << "1" << false << QByteArray(R"({"MT":)") << timedOut << "";
        QTest::newRow("cancelled wait") << "1" << true << QByteArray(R"({"MT":"DSC"})") << timedOut << "";
    }
    void pushedMessages() {
        QFETCH(QString, apExists);
        QFETCH(bool, cancelled);
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, heard);
        QFETCH(QString, shown);
        Window window;
        window.makeKeyAndVisible();
        m_broker->script().setDefaultAnswer(GatewayAnswer::silent());
        AppDelegate* delegate = launch();
        QTRY_VERIFY(delegate->bConnected());
        UserDefaults::standardUserDefaults()->setObject(apExists, UserDefaultsKeys::IsAPExist);
        Answers answers;
        switchLamp(true);
        QVERIFY(m_broker->waitForPublished(1));
        if (cancelled) PVSHCommonMSg::share()->setRequestTimeOut(true);
        HudRecorder hud; // the text shows for a while only: a busy machine may look too late
        QVERIFY(m_broker->pushTo(kClientId, payload));
        if (!shown.isEmpty()) QTRY_VERIFY2(hud.statuses.contains(shown), qPrintable(hud.statuses.join(u'|')));
        // The 5 s server wait has ended, by the message or run out (NoAPReply), and the notices
        // shown after a while are out.
        QTRY_VERIFY(!delegate->reSendMsgTimer());
        QVERIFY(TestSupport::waitForTimers(PVSHCommonMSg::share()));
        QStringList got;
        for (int i = 0; i < answers.names.size(); ++i)
            got << answers.names[i] + ' ' + answers.messages[i].value("MT").toString();
        QCOMPARE(got, heard);
    }

    // A message longer than any answer taken from the gateway (GatewayAnswerReader::kMaxBytes), here
    // a gateway's answer padded past it, is dropped as it comes, with one line in the log; the
    // message after it is heard, once.
    void aMessagePastTheLimitIsDropped() {
        m_broker->script().setDefaultAnswer(GatewayAnswer::silent());
        AppDelegate* delegate = launch();
        QTRY_VERIFY(delegate->bConnected());
        Answers answers;
        LogCapture log;
        switchLamp(true);
        QVERIFY(m_broker->waitForPublished(1));
        const QByteArray answer = R"({"MT":"DSC","DA":{"DI":"5","DS":"2"}})";
        QByteArray padded = answer;
        padded.insert(1, R"("PAD":")" + QByteArray(GatewayAnswerReader::kMaxBytes, ' ') + R"(",)");
        QVERIFY(m_broker->pushTo(kClientId, padded));
        QVERIFY(m_broker->pushTo(kClientId, answer));
        QTRY_COMPARE(answers.names, QStringList{PVSHCommonMSg::kMQTT});
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(answers.names, QStringList{PVSHCommonMSg::kMQTT});
        QCOMPARE(log.lines().count(QStringLiteral("MQTT message of %1 bytes dropped: longer than %2 bytes")
                                       .arg(padded.size())
                                       .arg(GatewayAnswerReader::kMaxBytes)),
                 1);
        QVERIFY(!log.text().contains(QStringLiteral("no JSON object")));
    }

    // A message the old house's client brings after the house has changed (read, or still
    // queued, before the client is replaced) is no answer for the new house: the pages do not
    // hear it.
    // The sandbox logs every message the app publishes to its broker: the gateway's passwords and
    // Wi-Fi key in the cloud link's administration commands (a first login's CNT, GAC, MSD) show
    // masked, in every line of its log.
    void sandboxLogMasksTheGatewaySecrets() {
        const QString secret = QStringLiteral("Qz7-gateway-secret");
        LogCapture log;
        m_broker.reset();
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        // The app's client goes before the sandbox's broker does.
        const auto appFirst = qScopeGuard([] { SingletonRegistry::resetAll(); });
        AppDelegate* delegate = launch();
        QTRY_VERIFY(delegate->bConnected());
        PVSHCommonMSg::share()->getSmartHomeFirstPageData(QStringLiteral("127.0.0.1"), secret);
        PVSHCommonMSg::share()->getSmartHomeUserMsg(QStringLiteral("admin"), secret);
        PVSHCommonMSg::share()->updateSmartHomeUserMsg(secret);
        QVERIFY(sandbox.mqttBroker()->waitForPublished(3));
        QStringList published;
        for (const MqttBrokerSim::Published& p : sandbox.mqttBroker()->published())
            published << QString::fromUtf8(p.payload);
        // What went over the broker held the secret; the log shows where it stood, masked.
        QCOMPARE(published.filter(secret).size(), 3);
        const QStringList lines = log.lines().filter(QStringLiteral("PUBLISH"));
        QCOMPARE(lines.filter(QStringLiteral(R"("PW":"***")")).size(), 3);
        QVERIFY2(!log.text().contains(secret), qPrintable(log.lines().filter(secret).join(u'\n')));
    }

    void messageForTheHouseBeforeIsDropped() {
        AppDelegate* delegate = launch();
        QTRY_VERIFY(delegate->bConnected());
        Answers answers;
        LogCapture log;
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("302"),
                                                        UserDefaultsKeys::ChooseRoomID);
        QVERIFY(m_broker->pushTo(kClientId, kSwitchOff));
        QTRY_VERIFY(log.text().contains(QStringLiteral("MQTT message for the house before dropped")) ||
                    !answers.names.isEmpty());
        QCOMPARE(answers.names, QStringList());
    }

    // A refused connect: the link is closed, the server wait becomes 0, so a command ends in
    // NoAPReply at once. The command goes with its wait: it connects the same client again, and
    // once that connect is accepted the command the pages were told had failed is not published.
    void refusedConnect() {
        // The gateway stays silent: its answer to the published command could otherwise land in
        // the same turn as NoAPReply.
        m_broker->script().setDefaultAnswer(GatewayAnswer::silent());
        m_broker->setConnackCode(5);
        AppDelegate* delegate = launchBeforeRoot();
        MQTTClient* client = delegate->client();
        QVERIFY(client);
        QSignalSpy started(client, &MQTTClient::connectStarted);
        QSignalSpy stopped(client, &MQTTClient::stopped);
        QVERIFY(waitForRoot(delegate));
        QVERIFY(m_broker->waitForConnects(1));
        QTRY_COMPARE(PVSHCommonMSg::share()->getServerTimeOut(), 0);
        QVERIFY(!delegate->bConnected());
        QTRY_VERIFY(!delegate->initMqttFlag());
        // The refused client stopped trying (a try again may have started before the app closed
        // it): the broker has every connect it started.
        QTRY_COMPARE(stopped.count(), 1);
        const qsizetype refused = started.count();
        QTRY_COMPARE(m_broker->connects().size(), refused);

        m_broker->setConnackCode(0);
        Answers answers;
        switchLamp(true);
        QCOMPARE(delegate->sendData(), QString::fromUtf8(kSwitchOn));
        QTRY_COMPARE(answers.messages, QList<QVariantMap>{kNoAPReply});
        QVERIFY(delegate->sendData().isEmpty());
        QVERIFY(m_broker->waitForConnects(refused + 1));
        QCOMPARE(delegate->client(), client);
        QTRY_VERIFY(delegate->bConnected());
        QTRY_COMPARE(PVSHCommonMSg::share()->getServerTimeOut(), 5);
        // The next command is the first published; once its answer is back, nothing went before.
        m_broker->script().setAnswer("HDD", GatewayAnswer::reply("HDD", "200"));
        switchLamp(false);
        QTRY_COMPARE(answers.names.size(), 2);
        QCOMPARE(payloads(*m_broker), QList<QByteArray>{kSwitchOff});
        // The command's wait started the one connect since the refusal.
        QCOMPARE(started.count(), refused + 1);
        QCOMPARE(m_broker->connects().size(), refused + 1);
        QCOMPARE(stopped.count(), 1);
    }

    // A wait the person cancelled covers that wait alone: the room-by-room loader that follows is
    // answered at once over the MQTT link and takes the gateway's fresh lists, not the stored
    // copies a loader deaf to the answers would fall back on.
    void cancelledWaitCoversItsOwnWaitOnly() {
        Window window;
        window.makeKeyAndVisible();
        m_broker->script().setDefaultAnswer(GatewayAnswer::silent());
        m_broker->script().setResponder([](const QVariantMap& command) -> std::optional<GatewayAnswer> {
            if (command.value("MT") != QLatin1String("LCD")) return std::nullopt;
            const QString room = command.value("RI").toString();
            const QVariantMap lamp{{"DI", QStringLiteral("1%1").arg(room)},
                                   {"DN", "灯"},
                                   {"CT", "3"},
                                   {"DT", "0"},
                                   {"DS", "1"},
                                   {"II", "0"},
                                   {"MC", "AB12"},
                                   {"O1", "0"},
                                   {"O2", "0"},
                                   {"O3", "0"}};
            return GatewayAnswer::reply("LCD", "200", {},
                                        QVariantMap{{"RI", room}, {"UF", "7"}, {"DL", QVariantList{lamp}}});
        });
        AppDelegate* delegate = launch();
        QTRY_VERIFY(delegate->bConnected());
        // The launch has shown its first page (the change of page takes the busy indicator down).
        QTRY_VERIFY(!delegate->launchImaView());
        PVDoorShortKeyAPI::share()->saveRoomEquipmentData(
            {QVariantMap{{"DI", "90"}, {"DN", "旧灯"}, {"CT", "3"}, {"MC", "AB12"}, {"O1", "0"}}}, "3");
        // A command waits under the busy indicator, and the person cancels the wait.
        SmartHomePageSupport::showCommandWait();
        switchLamp(true);
        QVERIFY(m_broker->waitForPublished(1));
        QVERIFY(ProgressHUD::pressCancel());
        QVERIFY(PVSHCommonMSg::share()->getRequestTimeOut());

        // A chooser loads its rooms, handing on the "LCD" messages as the pages do.
        PVSHSceneRoomDevListModel loader;
        loader.setIsAddShortCut(QStringLiteral("1"));
        loader.setIsWhoSceneAddDevice(QStringLiteral("0"));
        QObject page;
        NotificationCenter::defaultCenter()->addObserver(
            &page, PVSHCommonMSg::kMQTT, [&loader](const Notification& n) {
                if (n.userInfo.value("MT") == QLatin1String("LCD")) loader.handOnRoomAnswer(n.userInfo);
            });
        const auto room = [](const char* id) {
            return QVariantMap{{"RI", QString::fromLatin1(id)}, {"RN", "房间"}, {"RT", "0"}, {"II", "1"}};
        };
        loader.getAllRoomDevice({room("3"), room("4")}, false);
        QVERIFY(!PVSHCommonMSg::share()->getRequestTimeOut());
        QTRY_VERIFY(!loader.isLoading());
        QStringList devices;
        for (const PVSHRoom::Ptr& r : loader.shortCutListDataArr())
            for (const PVSHDevice::Ptr& d : r->roomDeviceList())
                devices << d->dev_id();
        QCOMPARE(devices, (QStringList{"13", "14"}));
        QCOMPARE(payloads(*m_broker).size(), 3);
    }

    // A broker that hangs up on every connection: the link tries again 1 s after each loss, every
    // time: no back-off. Counted in real time; a delay that grew would make a later gap 2 s or
    // more, so a busy machine has a whole delay of room.
    void reconnectsEverySecond() {
        QTcpServer hangingUp;
        QVERIFY(hangingUp.listen(QHostAddress::LocalHost));
        EndpointTable::setServer(EndpointTable::Server::Mqtt, QStringLiteral("127.0.0.1"),
                                 hangingUp.serverPort());
        // From each hang-up to the next connection.
        QList<qint64> gaps;
        QElapsedTimer clock;
        qint64 hungUpAt = -1;
        connect(&hangingUp, &QTcpServer::newConnection, &hangingUp, [&] {
            while (QTcpSocket* socket = hangingUp.nextPendingConnection()) {
                const qint64 now = clock.elapsed();
                if (hungUpAt >= 0) gaps << now - hungUpAt;
                hungUpAt = now;
                socket->abort();
                socket->deleteLater();
            }
        });
        Timer::setRate(1);
        clock.start();
        launch();
        constexpr int kGaps = 4;
        QTRY_VERIFY_WITH_TIMEOUT(gaps.size() >= kGaps, kGaps * 3000);
        for (const qint64 gap : gaps) {
            QVERIFY2(gap >= 1000, qPrintable(QString::number(gap)));
            QVERIFY2(gap < 2000, qPrintable(QString::number(gap)));
        }
    }

    // A lost link: a command meanwhile is kept and published once the link is back, once, even
    // when the link is lost and back again later.
    void lostLinkSendsThePendingCommandOnce() {
        m_broker->script().setDefaultAnswer(GatewayAnswer::silent());
        AppDelegate* delegate = launch();
        QTRY_VERIFY(delegate->bConnected());
        m_broker->dropConnections();
        QTRY_VERIFY(!delegate->bConnected());
        switchLamp(true);
        QVERIFY(m_broker->waitForPublished(1));
        QCOMPARE(payloads(*m_broker), QList<QByteArray>{kSwitchOn});
        QTRY_VERIFY(delegate->sendData().isEmpty());

        const int connects = int(m_broker->connects().size());
        m_broker->dropConnections();
        QVERIFY(m_broker->waitForConnects(connects + 1));
        QTRY_VERIFY(delegate->bConnected());
        // A later command on the same link marks the moment: the pending one went no second time.
        switchLamp(false);
        QVERIFY(m_broker->waitForPublished(2));
        QCOMPARE(payloads(*m_broker), (QList<QByteArray>{kSwitchOn, kSwitchOff}));
    }

    // Two commands while the broker cannot be reached: the second replaces the first and alone
    // is published when the link is back.
    void onlyTheLastPendingCommandGoes() {
        m_broker->script().setDefaultAnswer(GatewayAnswer::silent());
        AppDelegate* delegate = launch();
        QTRY_VERIFY(delegate->bConnected());
        QVERIFY(m_broker->setRefusing(true));
        m_broker->dropConnections();
        QTRY_VERIFY(!delegate->bConnected());
        switchLamp(true);
        switchLamp(false);
        QCOMPARE(delegate->sendData(), QString::fromUtf8(kSwitchOff));
        QVERIFY(m_broker->setRefusing(false));
        QVERIFY(m_broker->waitForPublished(1));
        QTRY_VERIFY(delegate->sendData().isEmpty());
        // A later command on the same link marks the moment: the replaced one never went.
        switchLamp(true);
        QVERIFY(m_broker->waitForPublished(2));
        QCOMPARE(payloads(*m_broker), (QList<QByteArray>{kSwitchOff, kSwitchOn}));
    }

    // A house change while the first house's connect waits for the broker starts nothing then;
    // once that connect has its answer (accepted, or refused), the client of the new house
    // replaces it, and the new house's commands go out under it and are answered.
    void houseChangeDuringAConnect_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("accepted") << false;
        QTest::newRow("refused") << true;
    }
    void houseChangeDuringAConnect() {
        QFETCH(bool, refused);
        const QString newClientId = QStringLiteral("demo@00000000000000012302");
        m_broker->script().setAnswer("HDD", GatewayAnswer::reply("HDD", "200", "开灯成功"));
        // The broker answers the connect 10 s after it came (1 s at the test's rate): the house
        // change, made as soon as the connect has come, is long before.
        m_broker->setConnackDelay(10);
        if (refused) m_broker->setConnackCode(5);
        AppDelegate* delegate = launchBeforeRoot();
        const QPointer<MQTTClient> client = delegate->client();
        QVERIFY(client);
        QSignalSpy started(client, &MQTTClient::connectStarted);
        QVERIFY(waitForRoot(delegate));
        QVERIFY(m_broker->waitForConnects(1));
        QVERIFY(delegate->initMqttFlag());
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("302"),
                                                        UserDefaultsKeys::ChooseRoomID);
        NotificationCenter::defaultCenter()->post(NotificationNames::MQTTReLogin);
        QCOMPARE(delegate->client(), client.data());
        QCOMPARE(started.count(), 1);
        // The next connect is answered at once, and accepted.
        m_broker->setConnackDelay(0);
        m_broker->setConnackCode(0);
        QTRY_COMPARE_WITH_TIMEOUT(m_broker->connectedClients(), QStringList{newClientId}, 30000);
        QTRY_VERIFY(delegate->client() != client.data() && delegate->bConnected());
        QTRY_VERIFY(!client);
        QCOMPARE(delegate->clientID(), newClientId);
        QCOMPARE(m_broker->connects().size(), 2);
        QCOMPARE(m_broker->connects().first().clientId, kClientId);
        QCOMPARE(m_broker->connects().last().clientId, newClientId);
        Answers answers;
        switchLamp(true);
        QTRY_COMPARE(answers.names, QStringList{"MQTT"});
        QCOMPARE(m_broker->published().last().clientId, newClientId);
        QCOMPARE(m_broker->published().last().topic, newClientId);
    }

    // A change of house once the link is up, or another account of the same house after 切换账号
    // (the logout closed the link): the old client goes and one of the new identity connects;
    // commands go out under it.
    void identityChangeReplacesTheClient_data() {
        QTest::addColumn<bool>("otherAccount");
        QTest::addColumn<QString>("clientId");
        QTest::newRow("another house") << false << "demo@00000000000000012302";
        QTest::newRow("another account of the house") << true << "family@00000000000000012301";
    }
    void identityChangeReplacesTheClient() {
        QFETCH(bool, otherAccount);
        QFETCH(QString, clientId);
        m_broker->script().setAnswer("HDD", GatewayAnswer::reply("HDD", "200", "开灯成功"));
        AppDelegate* delegate = launch();
        QTRY_VERIFY(delegate->bConnected());
        const QPointer<MQTTClient> old = delegate->client();
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        if (otherAccount) {
            LogoutCleanUp::clearLoggedInState();
            QTRY_VERIFY(m_broker->connectedClients().isEmpty());
            // family logs in; its house is demo's, with the gateway known.
            UserInfoHelper::share()->saveUserInfoWith(
                {{"user", QVariantMap{{"id", "89"}, {"username", "family"}}},
                 {"bind", QVariantList{QVariantMap{{"hid", "301"}, {"vid", "12"}}}}});
            defaults->setBool(true, UserDefaultsKeys::IsLogin);
            defaults->setObject(QStringLiteral("301"), UserDefaultsKeys::ChooseRoomID);
            defaults->setObject(QStringLiteral("12"), UserDefaultsKeys::ChooseRoomVID);
            defaults->setObject(QStringLiteral("1"), UserDefaultsKeys::IsAPExist);
        } else {
            defaults->setObject(QStringLiteral("302"), UserDefaultsKeys::ChooseRoomID);
        }
        NotificationCenter::defaultCenter()->post(NotificationNames::MQTTReLogin);
        QVERIFY(delegate->client() != old);
        QCOMPARE(delegate->clientID(), clientId);
        QTRY_COMPARE(m_broker->connectedClients(), QStringList{clientId});
        // The old client's close has been handled (its completion lets the client go, and with it
        // its thread): the new link is the one left, and up.
        QTRY_VERIFY(!old);
        QTRY_VERIFY(delegate->client()->connected() && delegate->bConnected());
        QCOMPARE(m_broker->connectedClients(), QStringList{clientId});
        Answers answers;
        switchLamp(true);
        QTRY_COMPARE(answers.names, QStringList{"MQTT"});
        const MqttBrokerSim::Published published = m_broker->published().last();
        QCOMPARE(published.clientId, clientId);
        QCOMPARE(published.topic, clientId);
        for (const MqttPacket& connect : m_broker->connects().mid(1))
            QCOMPARE(connect.clientId, clientId);
    }

    // A launch that logs the stored user in again silently (the version after the update): the
    // launch chooses the link, and the re-login's answer for the same house chooses it no second
    // time: one launch, one CONNECT.
    void silentReloginForTheSameHouseConnectsOnce() {
        RoleSimFixture<BaseServerSim> base(EndpointTable::Server::Base);
        base->setPayload(
            AccountTest::kLoginPath,
            QVariantMap{{"user", QVariantMap{{"id", "88"}, {"username", "demo"}, {"token", "t-1"}}},
                        {"bind", QVariantList{QVariantMap{{"hid", "301"}, {"vid", "12"}}}}});
        m_broker->script().setAnswer("HDD", GatewayAnswer::reply("HDD", "200", "开灯成功"));
        setAppVersion(QStringLiteral("3.0.2"));
        PostedNames posted({"MQTTReLogin", "LoginOk"});
        AppDelegate* delegate = launch();
        QTRY_VERIFY(UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::HasAutoLogin302));
        QCOMPARE(posted.posted, QStringList{"LoginOk"});
        QTRY_VERIFY(delegate->bConnected());
        // A command's round trip through the broker marks the moment: no second connect came.
        Answers answers;
        switchLamp(true);
        QTRY_COMPARE(answers.names, QStringList{"MQTT"});
        QCOMPARE(m_broker->connects().size(), 1);
        QCOMPARE(m_broker->connects().first().clientId, kClientId);
    }

    // A link belongs to its house: the house given up, by unbinding it (another house kept, whose
    // gateway the cloud does not know), by choosing another house (the same) or by logging out, its
    // client sends DISCONNECT and its socket closes; no client of the house given up stays.
    void aHouseGivenUpClosesItsLink_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("unbound, another kept") << "unbound";
        QTest::newRow("another chosen") << "chosen";
        QTest::newRow("logged out") << "logout";
    }
    void aHouseGivenUpClosesItsLink() {
        QFETCH(QString, how);
        const QVariantMap house{{"hid", "301"}, {"vid", "12"}, {"des", "青松小区"}, {"det", "3栋301"}};
        const QVariantMap other{{"hid", "302"}, {"vid", "12"}, {"des", "青松小区"}, {"det", "3栋302"}};
        UserInfoHelper::share()->saveUserInfoWith({{"user", QVariantMap{{"id", "88"}, {"username", "demo"}}},
                                                   {"bind", QVariantList{house, other}}});
        AppDelegate* delegate = launch();
        QTRY_VERIFY(delegate->bConnected());
        QCOMPARE(m_broker->connectedClients(), QStringList{kClientId});
        if (how == QLatin1String("unbound")) {
            // The unbinding's end: the bind list without the house, which moves the current one.
            UserInfoHelper::share()->changeUserInfoOrBindInfoWith(QVariantList{other},
                                                                  QStringLiteral("bind"));
        } else if (how == QLatin1String("chosen")) {
            // As the house chooser chooses: the gateway of the house is not known.
            CurrentHouse::choose(other);
            NotificationCenter::defaultCenter()->post(NotificationNames::MQTTReLogin);
        } else {
            NotificationCenter::defaultCenter()->post(NotificationNames::LoginOut);
        }
        QVERIFY(m_broker->waitForEndings(1));
        const MqttBrokerSim::Ending ending = m_broker->endings().first();
        QCOMPARE(ending.clientId, kClientId);
        QVERIFY(ending.disconnected);
        QVERIFY(m_broker->connectedClients().isEmpty());
        QTRY_VERIFY(!delegate->client()->connected());
        QCOMPARE(m_broker->connects().size(), 1);
    }

    // The logout and the app's termination close the link for good.
    void closedForGood_data() {
        QTest::addColumn<bool>("terminate");
        QTest::newRow("logout") << false;
        QTest::newRow("termination") << true;
    }
    void closedForGood() {
        QFETCH(bool, terminate);
        AppDelegate* delegate = launchBeforeRoot();
        MQTTClient* client = delegate->client();
        QVERIFY(client);
        QSignalSpy started(client, &MQTTClient::connectStarted);
        QSignalSpy stopped(client, &MQTTClient::stopped);
        QVERIFY(waitForRoot(delegate));
        QTRY_VERIFY(delegate->bConnected());
        if (terminate)
            delegate->applicationWillTerminate();
        else
            NotificationCenter::defaultCenter()->post(NotificationNames::LoginOut);
        QTRY_VERIFY(m_broker->connectedClients().isEmpty());
        QCOMPARE(delegate->client(), client);
        QVERIFY(!client->connected());
        // The client says it stopped, after its one connect.
        QTRY_COMPARE(stopped.count(), 1);
        QCOMPARE(started.count(), 1);
        QCOMPARE(m_broker->connects().size(), 1);
    }

private:
    std::unique_ptr<MqttBrokerSim> m_broker;
};

NW_TEST(MqttLinkTest)
#include "MqttLinkTest.moc"
