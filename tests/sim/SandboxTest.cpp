#include "sim/Sandbox.h"
#include "DemoEstateClient.h"
#include "SimTestSupport.h"
#include "net/EndpointTable.h"
#include "net/OwnUdpPort.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpClient.h"
#include "sim/broker/MqttBrokerSim.h"
#include "sim/door/DoorModuleSim.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "sim/http/SimHttpServer.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QUdpSocket>

class SandboxTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void endpointFilePointsTheAppAtLoopback() {
        Sandbox sandbox;
        sandbox.setAppInAnotherProcess(true);
        QVERIFY(sandbox.start());
        const QString file = TestSupport::dataRoot() + QStringLiteral("/endpoints.json");
        QVERIFY(sandbox.writeEndpoints(file));

        // The app side: compiled-in defaults, then the file.
        EndpointTable::reset();
        QCOMPARE(EndpointTable::host(EndpointTable::Server::Base), QStringLiteral("base.nestwick.example"));
        const QList<EndpointTable::Port> ports{
            EndpointTable::Port::GatewayDiscovery,  EndpointTable::Port::GatewayCommand,
            EndpointTable::Port::GatewayBroadcast,  EndpointTable::Port::GatewayScanLocal,
            EndpointTable::Port::GatewayProbeLocal, EndpointTable::Port::DoorModule};
        QList<quint16> compiledIn;
        for (EndpointTable::Port port : ports)
            compiledIn << EndpointTable::port(port);
        QVERIFY(EndpointTable::load(file));
        for (auto role :
             {EndpointTable::Server::Base, EndpointTable::Server::Advert, EndpointTable::Server::Cloud,
              EndpointTable::Server::MallApi, EndpointTable::Server::MallRest, EndpointTable::Server::Image,
              EndpointTable::Server::Web}) {
            QCOMPARE(EndpointTable::host(role), QStringLiteral("127.0.0.1"));
            QCOMPARE(EndpointTable::port(role), sandbox.server(role)->port());
        }
        QCOMPARE(EndpointTable::host(EndpointTable::Server::Mqtt), QStringLiteral("127.0.0.1"));
        // The broker and the gateway's command port listen where the file says.
        QCOMPARE(EndpointTable::port(EndpointTable::Server::Mqtt), sandbox.mqttBroker()->port());
        QCOMPARE(EndpointTable::port(EndpointTable::Port::GatewayCommand), sandbox.gatewayCommands()->port());
        QCOMPARE(EndpointTable::discoveryBroadcastAddress(), QStringLiteral("127.0.0.1"));
        // The gateway's and the door module's ports, the app's own listeners among them, are free
        // ports of loopback in place of the fixed ones, and the app listens on loopback only.
        QCOMPARE(EndpointTable::listenAddress(), QStringLiteral("127.0.0.1"));
        for (int i = 0; i < ports.size(); ++i) {
            const quint16 port = EndpointTable::port(ports[i]);
            QVERIFY2(port != 0 && port != compiledIn[i], qPrintable(EndpointTable::key(ports[i])));
        }
        QUdpSocket listener;
        QVERIFY(listener.bind(QHostAddress(EndpointTable::listenAddress()),
                              EndpointTable::port(EndpointTable::Port::GatewayBroadcast)));

        // And the servers answer there.
        sandbox.server(EndpointTable::Server::Base)
            ->script(QStringLiteral("GET"), QStringLiteral("/ci/ping"),
                     SimResponse::text(QStringLiteral("pong")));
        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(QNetworkRequest(
            QUrl(EndpointTable::origin(EndpointTable::Server::Base) + QStringLiteral("/ci/ping"))));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(reply->readAll(), QByteArray("pong"));
        reply->deleteLater();
    }

    // The base server is the demo estate: the app logs in there, and the lines printed at start
    // name every demo account with its password, and the SMS code.
    void baseServerServesTheDemoEstate() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QVERIFY(sandbox.demoEstate());
        QCOMPARE(static_cast<SimHttpServer*>(sandbox.demoEstate()),
                 sandbox.server(EndpointTable::Server::Base));
        QCOMPARE(DemoEstateClient::logIn(QStringLiteral("demo"), QStringLiteral("123456")).code(), 200);

        const DemoEstate& estate = sandbox.demoEstate()->estate();
        const QStringList lines = sandbox.demoEstate()->welcomeLines();
        for (const DemoEstate::Account& account : estate.accounts()) {
            const QString line = QStringLiteral("demo estate: log in as %1 or \"%2\" with password %3")
                                     .arg(account.phone, account.username, account.demoPassword);
            QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                                 [&](const QString& l) { return l.startsWith(line); }),
                     qPrintable(line));
        }
        QVERIFY(lines.last().contains(QStringLiteral("SMS code is ") + estate.smsCode()));
    }

    // The sandbox can leave a demo account logged in in the app's data, as an older version of the
    // app left it, so that the app's next launch logs in again silently.
    void seedsALoggedInDemoUser() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QString error;
        QVERIFY2(sandbox.seedLoggedInUser(QStringLiteral("13800000001"), QStringLiteral("123456"), &error),
                 qPrintable(error));
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        QVERIFY(defaults->boolForKey(UserDefaultsKeys::IsLogin));
        QVERIFY(!defaults->boolForKey(UserDefaultsKeys::HasAutoLogin302));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UserName), QStringLiteral("13800000001"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UserPhone), QStringLiteral("13800000001"));
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UserImei).size(), 32);
        UserInfoHelper* user = UserInfoHelper::share();
        QCOMPARE(user->getUserName(), QStringLiteral("demo"));
        QCOMPARE(user->getPwd(), DemoEstateClient::md5(QStringLiteral("123456")));
        QVERIFY(!user->getUserId().isEmpty());
        const QVariantList binds = user->getBindInfo();
        QCOMPARE(binds.size(), 1);
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::ChooseRoomID),
                 binds.first().toMap().value(QStringLiteral("hid")).toString());
        QCOMPARE(user->getSelectVillageId(), binds.first().toMap().value(QStringLiteral("vid")).toString());
        // And it is on the file for the app to read.
        const QVariantMap onFile = PropertyList::readFile(defaults->filePath()).toMap();
        QVERIFY(onFile.contains(UserDefaultsKeys::UserInfo));
        // The stored name and hash log in.
        QCOMPARE(DemoEstateClient::ask([&](UserAPI::Block block) {
                     UserAPI::loginNewWithPhone(user->getUserName(), user->getPwd(), QStringLiteral("dev-2"),
                                                block);
                 }).code(),
                 200);
    }

    // The demo house's gateway: the cloud knows its house key; it answers the app's discovery,
    // by unicast to the probe's socket, as a gateway that had its first login from demo; a few
    // seconds after its first answer it broadcasts its smoke sensor's alarm, once, to the app's
    // listener port. Another house's discovery gets no answer.
    void demoGatewayAnswersAndAlarms() {
        Timer::setRate(20);
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        const QString key = QStringLiteral("00000000000001016001"); // village 101, house 6001
        QCOMPARE(sandbox.gatewayOfHouse(6001)->houseKey(), key);
        HttpClient cloud(EndpointTable::origin(EndpointTable::Server::Cloud));
        cloud.setRequestFormat(HttpClient::RequestFormat::Json);
        QVariant ret;
        cloud.POST(QStringLiteral("/query"), QVariantMap{{"method", "query_ap"}, {"house_id", key}},
                   [&ret](const QVariant& reply, const HttpError&) { ret = reply.toMap().value("ret"); });
        QTRY_COMPARE(ret, QVariant("200"));
        // The app's listener, in this process: on a port the system picks, which the gateways find.
        QUdpSocket listener;
        QVERIFY(OwnUdpPort::bind(&listener, EndpointTable::Port::GatewayBroadcast));
        QVERIFY(listener.localPort() != 0);
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
        auto discover = [&](const QString& houseKey) {
            probe.writeDatagram(QStringLiteral(R"({"MT":"SCN","UI":"%1"})").arg(houseKey).toUtf8(),
                                QHostAddress(QHostAddress::LocalHost),
                                EndpointTable::port(EndpointTable::Port::GatewayDiscovery));
        };

        discover(QStringLiteral("00000000000001016003")); // 102室 (6002) has a gateway too
        discover(key);
        QTRY_VERIFY(probe.hasPendingDatagrams());
        QByteArray answer(int(probe.pendingDatagramSize()), Qt::Uninitialized);
        probe.readDatagram(answer.data(), answer.size());
        QCOMPARE(
            QJsonDocument::fromJson(answer).toVariant(),
            QVariant(QVariantMap{{"MT", "SCN"},
                                 {"RS", "200"},
                                 {"DA", QVariantMap{{"UI", key}, {"MC", "5CCF7F0A6001"}, {"ID", "10001"}}}}));
        QCOMPARE(sandbox.gatewayUdp()->discoveries().size(), 2);
        QVERIFY(!listener.hasPendingDatagrams());

        QTRY_VERIFY_WITH_TIMEOUT(listener.hasPendingDatagrams(), 5000);
        QByteArray alarm(int(listener.pendingDatagramSize()), Qt::Uninitialized);
        listener.readDatagram(alarm.data(), alarm.size());
        QVariantMap broadcast = QJsonDocument::fromJson(alarm).toVariant().toMap();
        QVariantMap details = broadcast.value("DA").toMap();
        QVERIFY(!details.take("TM").toString().isEmpty());
        broadcast.remove("DA");
        QCOMPARE(broadcast, (QVariantMap{{"MT", "BCM"}, {"RS", "200"}, {"TT", "厨房烟感报警，请及时处理"}}));
        QCOMPARE(details, (QVariantMap{{"UI", key}, {"DT", "2===安防===42===厨房烟感===1===0"}}));

        // Answered again, but the alarm came once.
        discover(key);
        QTRY_VERIFY(probe.hasPendingDatagrams());
        // Whatever alarm the answer set off has gone out by now: none did.
        QVERIFY(TestSupport::waitForTimers(sandbox.gatewayUdp()));
        QVERIFY(!listener.hasPendingDatagrams());
    }

    // Nothing of the sandbox fakes a success: a request that no demo server serves, or one of a
    // path it serves by another method, gets 404 and the log names it.
    void unscriptedRequestsGet404_data() {
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        using S = EndpointTable::Server;
        QTest::newRow("base, below /ci") << int(S::Base) << "POST"
                                         << "/ci/no/such/path";
        QTest::newRow("base, below /sh/ci") << int(S::Base) << "GET"
                                            << "/sh/ci/no/such/path";
        QTest::newRow("base, outside") << int(S::Base) << "GET"
                                       << "/nothing";
        QTest::newRow("base, a reading by POST") << int(S::Base) << "POST"
                                                 << "/ci/user/req/binds";
        QTest::newRow("base, a change by GET") << int(S::Base) << "GET"
                                               << "/ci/user/login";
        QTest::newRow("base, the door by PUT") << int(S::Base) << "PUT"
                                               << "/ci/user/opendoor/sub";
        QTest::newRow("advert") << int(S::Advert) << "POST"
                                << "/ci/no/such/path";
        QTest::newRow("cloud") << int(S::Cloud) << "POST"
                               << "/no/such/path";
        QTest::newRow("mall api") << int(S::MallApi) << "POST"
                                  << "/api/no/such/path";
        QTest::newRow("mall api, the cart by GET") << int(S::MallApi) << "GET"
                                                   << "/api/shoppingCarts";
        QTest::newRow("mall api, adverts by PUT") << int(S::MallApi) << "PUT"
                                                  << "/api/advertisements";
        QTest::newRow("mall api, an order's detail by GET") << int(S::MallApi) << "GET"
                                                            << "/api/productOrders/id";
        QTest::newRow("mall rest") << int(S::MallRest) << "GET"
                                   << "/no/such/path";
        QTest::newRow("mall rest, an order's unknown action") << int(S::MallRest) << "GET"
                                                              << "/orders/7/ship";
        QTest::newRow("mall rest, cancel by GET") << int(S::MallRest) << "GET"
                                                  << "/orders/7/cancel";
        QTest::newRow("image") << int(S::Image) << "GET"
                               << "/no/such/picture.png";
        QTest::newRow("web") << int(S::Web) << "GET"
                             << "/no/such/page.html";
    }
    void unscriptedRequestsGet404() {
        QFETCH(int, role);
        QFETCH(QString, method);
        QFETCH(QString, path);
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        const auto server = EndpointTable::Server(role);
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(EndpointTable::origin(server) + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/x-www-form-urlencoded"));
        QTest::ignoreMessage(QtInfoMsg,
                             qPrintable(QStringLiteral("unscripted request: %1 %2").arg(method, path)));
        QNetworkReply* reply = manager.sendCustomRequest(request, method.toUtf8(), QByteArray("userId=1"));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        QVERIFY(!reply->readAll().contains("\"code\""));
        reply->deleteLater();
    }

    // A silent gateway answers neither the discovery nor a command; a silent door module reads
    // every frame and answers none.
    void silentGatewayAndDoorModule() {
        Sandbox sandbox;
        sandbox.setSilentGateway(true);
        sandbox.setDoorModule(9001);
        sandbox.setSilentDoorModule(true);
        QVERIFY(sandbox.start());
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
        probe.writeDatagram(QStringLiteral(R"({"MT":"SCN","UI":"%1"})").arg(SimTest::kDemoHouseKey).toUtf8(),
                            QHostAddress(QHostAddress::LocalHost),
                            EndpointTable::port(EndpointTable::Port::GatewayDiscovery));
        QTRY_COMPARE(sandbox.gatewayUdp()->discoveries().size(), 1);
        QVERIFY(!probe.hasPendingDatagrams()); // an answer is sent while the discovery is read
        // The command port reads the command and answers it from this script.
        const QByteArray state = QJsonDocument(QJsonObject::fromVariantMap(SimTest::command(
                                                   {{"MT", "LCD"}, {"DA", QVariantMap{{"RM", "1"}}}})))
                                     .toJson(QJsonDocument::Compact);
        QCOMPARE(sandbox.gatewayCommands()->script().answerTo(state).kind, GatewayAnswer::Kind::Silent);
        const QByteArray login = QJsonDocument(QJsonObject::fromVariantMap(SimTest::command(
                                                   {{"MT", "GRC"}, {"DA", QVariantMap{{"PW", "12345678"}}}})))
                                     .toJson(QJsonDocument::Compact);
        QCOMPARE(sandbox.gatewayCommands()->script().answerTo(login).kind, GatewayAnswer::Kind::Silent);

        std::unique_ptr<QTcpSocket> door = SimTest::connectTo(sandbox.doorModule()->port());
        QVERIFY(door);
        door->write(QByteArray::fromHex("00 07 62 C1 40 E2 01 00 00")); // a probe from user 123456
        QVERIFY(sandbox.doorModule()->waitForFrames(1));
        const DoorModuleSim::Frame frame = sandbox.doorModule()->frames().first();
        QVERIFY(frame.checkByteRight);
        QVERIFY(sandbox.doorModule()->replyTo(frame).isEmpty());
        QCOMPARE(door->state(), QAbstractSocket::ConnectedState); // in reach: the connection stays
    }

    // With the scan port taken the app's bind of it fails, as with another program holding it;
    // without, the port is free for the app.
    void scanPortTaken_data() {
        QTest::addColumn<bool>("taken");
        QTest::newRow("taken") << true;
        QTest::newRow("free") << false;
    }
    void scanPortTaken() {
        QFETCH(bool, taken);
        Sandbox sandbox;
        sandbox.setAppInAnotherProcess(true);
        sandbox.setScanPortTaken(taken);
        QVERIFY(sandbox.start());
        QUdpSocket app;
        QCOMPARE(app.bind(QHostAddress(EndpointTable::listenAddress()),
                          EndpointTable::port(EndpointTable::Port::GatewayScanLocal)),
                 !taken);
        if (taken) QCOMPARE(app.error(), QAbstractSocket::AddressInUseError);
    }

    // With the app in this process its own listening ports are left to its binds (0): none is
    // chosen and let go, where a test side by side could be handed it too.
    void appInThisProcessPicksItsOwnPorts() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        for (EndpointTable::Port port :
             {EndpointTable::Port::GatewayBroadcast, EndpointTable::Port::GatewayScanLocal,
              EndpointTable::Port::GatewayProbeLocal})
            QCOMPARE(EndpointTable::port(port), quint16(0));
        // Nothing listens yet: a broadcast goes nowhere.
        QVERIFY(!sandbox.gatewayUdp()->broadcast("{}"));
    }

    void seedingAWrongPasswordStoresNothing() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QString error;
        QVERIFY(!sandbox.seedLoggedInUser(QStringLiteral("13800000001"), QStringLiteral("654321"), &error));
        QVERIFY(error.startsWith(QStringLiteral("login refused")));
        QVERIFY(UserInfoHelper::share()->getUserId().isEmpty());
        QVERIFY(!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin));
    }
};

NW_TEST(SandboxTest)
#include "SandboxTest.moc"
