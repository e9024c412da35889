#include "sim/Sandbox.h"
#include "DemoEstateClient.h"
#include "net/EndpointTable.h"
#include "platform/foundation/PropertyList.h"
#include "sim/DemoEstateServer.h"
#include "sim/SimHttpServer.h"
#include "support/TestSupport.h"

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
        QVERIFY(sandbox.start());
        const QString file = TestSupport::dataRoot() + QStringLiteral("/endpoints.json");
        QVERIFY(sandbox.writeEndpoints(file));

        // The app side: compiled-in defaults, then the file.
        EndpointTable::reset();
        QCOMPARE(EndpointTable::host(EndpointTable::Server::Base), QStringLiteral("base.nestwick.example"));
        const QList<EndpointTable::Port> ports{
            EndpointTable::Port::GatewayDiscovery, EndpointTable::Port::GatewayCommand,
            EndpointTable::Port::GatewayBroadcast, EndpointTable::Port::GatewayScanLocal,
            EndpointTable::Port::DoorModule};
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
