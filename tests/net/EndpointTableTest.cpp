#include "net/EndpointTable.h"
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
};

NW_TEST(EndpointTableTest)
#include "EndpointTableTest.moc"
