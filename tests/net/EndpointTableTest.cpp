#include "net/EndpointTable.h"
#include "net/ServerAddress.h"
#include "platform/foundation/DataRoot.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

class EndpointTableTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // A port in the endpoint file is a whole number from 0 to 65535; any other value keeps the
    // entry's port (70000 would otherwise be read as 4464), and the host is taken all the same.
    void portsStayPorts_data() {
        QTest::addColumn<QByteArray>("port");
        QTest::addColumn<int>("expected"); // -1: the port of before
        QTest::newRow("a port") << QByteArray("8123") << 8123;
        QTest::newRow("the highest") << QByteArray("65535") << 65535;
        QTest::newRow("beyond 65535") << QByteArray("70000") << -1;
        QTest::newRow("negative") << QByteArray("-1") << -1;
        QTest::newRow("fraction") << QByteArray("80.5") << -1;
        QTest::newRow("1e300") << QByteArray("1e300") << -1;
        QTest::newRow("text") << QByteArray("\"8123\"") << -1;
        QTest::newRow("not a number") << QByteArray("true") << -1;
    }
    void portsStayPorts() {
        QFETCH(QByteArray, port);
        QFETCH(int, expected);
        const quint16 before = EndpointTable::port(EndpointTable::Server::Web);
        const quint16 doorBefore = EndpointTable::port(EndpointTable::Port::DoorModule);
        const QString path = DataRoot::filePath(QStringLiteral("endpoints.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"web": {"host": "127.0.0.2", "port": )" + port + R"(}, "doorModulePort": )" + port +
                   "}");
        file.close();
        if (expected < 0)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is no port")));
        if (expected < 0)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is no port")));
        QVERIFY(EndpointTable::load(path));
        QCOMPARE(EndpointTable::host(EndpointTable::Server::Web), QStringLiteral("127.0.0.2"));
        QCOMPARE(EndpointTable::port(EndpointTable::Server::Web), expected < 0 ? before : quint16(expected));
        QCOMPARE(EndpointTable::port(EndpointTable::Port::DoorModule),
                 expected < 0 ? doorBefore : quint16(expected));
    }

    // An entry may give its scheme: "https" for a server role, "mqtts" for the broker, in any case.
    // A file without one reads as before (every role plain); a value that is no scheme of the role
    // (the other's, blanks around it, no text) is refused with a warning and leaves the role without
    // an address, never plain. The port is left out of an origin where it is the scheme's own.
    void schemes_data() {
        QTest::addColumn<QByteArray>("serverScheme"); // JSON of the servers' "scheme"; empty: none
        QTest::addColumn<QByteArray>("brokerScheme");
        QTest::addColumn<int>("basePort");
        QTest::addColumn<int>("refused");    // schemes refused with a warning
        QTest::addColumn<QString>("base");   // ServerAddress::baseServer()
        QTest::addColumn<QString>("scheme"); // of the cloud and mall REST servers; empty: no address
        QTest::addColumn<int>("brokerTls");  // 1 TLS, 0 plain, -1 no address
        const QByteArray none;
        QTest::newRow("none, as before") << none << none << 80 << 0 << "http://127.0.0.2/ci"
                                         << "http" << 0;
        QTest::newRow("plain") << QByteArray(R"("http")") << QByteArray(R"("mqtt")") << 8080 << 0
                               << "http://127.0.0.2:8080/ci"
                               << "http" << 0;
        QTest::newRow("TLS") << QByteArray(R"("https")") << QByteArray(R"("mqtts")") << 443 << 0
                             << "https://127.0.0.2/ci"
                             << "https" << 1;
        QTest::newRow("TLS in capitals")
            << QByteArray(R"("HTTPS")") << QByteArray(R"("MQTTS")") << 443 << 0 << "https://127.0.0.2/ci"
            << "https" << 1;
        QTest::newRow("plain in capitals")
            << QByteArray(R"("HTTP")") << QByteArray(R"("Mqtt")") << 80 << 0 << "http://127.0.0.2/ci"
            << "http" << 0;
        QTest::newRow("TLS on port 80")
            << QByteArray(R"("https")") << none << 80 << 0 << "https://127.0.0.2:80/ci"
            << "https" << 0;
        QTest::newRow("plain on port 443") << none << none << 443 << 0 << "http://127.0.0.2:443/ci"
                                           << "http" << 0;
        QTest::newRow("the other's scheme")
            << QByteArray(R"("mqtts")") << QByteArray(R"("https")") << 80 << 4 << "/ci"
            << "" << -1;
        QTest::newRow("blanks around")
            << QByteArray(R"(" https")") << QByteArray(R"("mqtts ")") << 80 << 4 << "/ci"
            << "" << -1;
        QTest::newRow("tls") << QByteArray(R"("tls")") << QByteArray(R"("tls")") << 80 << 4 << "/ci"
                             << "" << -1;
        QTest::newRow("no text") << QByteArray("true") << QByteArray("1") << 80 << 4 << "/ci"
                                 << "" << -1;
    }
    void schemes() {
        QFETCH(QByteArray, serverScheme);
        QFETCH(QByteArray, brokerScheme);
        QFETCH(int, basePort);
        QFETCH(int, refused);
        QFETCH(QString, base);
        QFETCH(QString, scheme);
        QFETCH(int, brokerTls);
        auto entry = [](int port, const QByteArray& written) -> QByteArray {
            QByteArray json = R"({"host": "127.0.0.2", "port": )" + QByteArray::number(port);
            if (!written.isEmpty()) json += R"(, "scheme": )" + written;
            return json + '}';
        };
        const QString path = DataRoot::filePath(QStringLiteral("endpoints.json"));
        QVERIFY(TestSupport::writeFile(path, R"({"base": )" + entry(basePort, serverScheme) +
                                                 R"(, "cloud": )" + entry(3013, serverScheme) +
                                                 R"(, "mallRest": )" + entry(7020, serverScheme) +
                                                 R"(, "mqtt": )" + entry(3015, brokerScheme) + "}"));
        for (int i = 0; i < refused; ++i)
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral("the scheme .* of (base|cloud|mallRest|mqtt) "
                                                                "is neither .*; \\1 is left unconnected$")));
        QVERIFY(EndpointTable::load(path));
        QCOMPARE(ServerAddress::baseServer(), base);
        const bool addressed = !scheme.isEmpty();
        QCOMPARE(EndpointTable::hasAddress(EndpointTable::Server::Cloud), addressed);
        QCOMPARE(ServerAddress::cloudServer(),
                 addressed ? scheme + QStringLiteral("://127.0.0.2:3013/") : QStringLiteral("/"));
        QCOMPARE(ServerAddress::mallRestServer(),
                 addressed ? scheme + QStringLiteral("://127.0.0.2:7020") : QString());
        QCOMPARE(EndpointTable::hasAddress(EndpointTable::Server::Mqtt), brokerTls >= 0);
        QCOMPARE(EndpointTable::host(EndpointTable::Server::Mqtt),
                 brokerTls >= 0 ? QStringLiteral("127.0.0.2") : QString());
        if (brokerTls >= 0) QCOMPARE(EndpointTable::usesTls(EndpointTable::Server::Mqtt), brokerTls == 1);
        QCOMPARE(EndpointTable::port(EndpointTable::Server::Mqtt), quint16(3015));
        // The role keeps no address when the table is written and read back (the sandbox's way).
        const QString again = DataRoot::filePath(QStringLiteral("endpoints-again.json"));
        QVERIFY(EndpointTable::save(again));
        EndpointTable::reset();
        for (int i = 0; i < refused; ++i)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("is left unconnected$")));
        QVERIFY(EndpointTable::load(again));
        QCOMPARE(ServerAddress::baseServer(), base);
        QCOMPARE(EndpointTable::hasAddress(EndpointTable::Server::Mqtt), brokerTls >= 0);
    }

    // What the sandbox writes the app reads back: schemes and the broker's CA file.
    void schemesSavedAndRead() {
        EndpointTable::setTls(EndpointTable::Server::MallApi, true);
        EndpointTable::setTls(EndpointTable::Server::Mqtt, true);
        EndpointTable::setBrokerCaFile(QStringLiteral("/etc/nestwick/broker-ca.pem"));
        const QString mallApi = EndpointTable::origin(EndpointTable::Server::MallApi);
        QVERIFY(mallApi.startsWith(QLatin1String("https://127.0.0.1:")));
        const QString path = DataRoot::filePath(QStringLiteral("endpoints.json"));
        QVERIFY(EndpointTable::save(path));
        EndpointTable::reset();
        QVERIFY(!EndpointTable::usesTls(EndpointTable::Server::Mqtt));
        QVERIFY(EndpointTable::load(path));
        QCOMPARE(EndpointTable::origin(EndpointTable::Server::MallApi), mallApi);
        QVERIFY(!EndpointTable::usesTls(EndpointTable::Server::Base));
        QVERIFY(EndpointTable::usesTls(EndpointTable::Server::Mqtt));
        QCOMPARE(EndpointTable::brokerCaFile(), QStringLiteral("/etc/nestwick/broker-ca.pem"));
    }
};

NW_TEST(EndpointTableTest)
#include "EndpointTableTest.moc"
