#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/net/MQTTClient.h"
#include "sim/broker/MqttBrokerSim.h"
#include "support/LogCapture.h"
#include "support/TestCertificates.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>

// The broker's entry of the endpoint file as the MQTT link reads it (port, TLS and CA file from the
// table, the host to connect to): its scheme asks for MQTT over TLS in any case; a value that is no
// scheme of the broker leaves it without an address, and the client does not connect at all, not
// in plain to the same port.
class BrokerSchemeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10);
    }

    void schemeAsWritten_data() {
        QTest::addColumn<QByteArray>("scheme"); // as JSON
        QTest::addColumn<bool>("tls");          // over TLS; else nothing reaches the broker
        QTest::newRow("MQTTS") << QByteArray(R"("MQTTS")") << true;
        QTest::newRow("mQtTs") << QByteArray(R"("mQtTs")") << true;
        QTest::newRow("blank before") << QByteArray(R"(" mqtts")") << false;
        QTest::newRow("tls") << QByteArray(R"("tls")") << false;
        QTest::newRow("a server's") << QByteArray(R"("https")") << false;
    }
    void schemeAsWritten() {
        QFETCH(QByteArray, scheme);
        QFETCH(bool, tls);
        MqttBrokerSim broker;
        // Where TLS is not used the broker listens plain: a CONNECT sent in clear would arrive.
        if (tls) broker.setTls(TestCertificates::server());
        QVERIFY(broker.listen());
        const QString authority = TestCertificates::writeAuthorityFile();
        const QString file = TestSupport::dataRoot() + QStringLiteral("/endpoints.json");
        QVERIFY(TestSupport::writeFile(
            file,
            QStringLiteral(R"({"mqtt": {"host": "127.0.0.1", "port": %1, "scheme": %2, "caFile": "%3"}})")
                .arg(broker.port())
                .arg(QString::fromUtf8(scheme), authority)
                .toUtf8()));
        LogCapture log;
        QVERIFY(EndpointTable::load(file));

        MQTTClient client(QStringLiteral("demo@00000000000000012301"));
        client.setPort(EndpointTable::port(EndpointTable::Server::Mqtt));
        client.setTls(EndpointTable::usesTls(EndpointTable::Server::Mqtt), EndpointTable::brokerCaFile());
        QSignalSpy started(&client, &MQTTClient::connectStarted);
        std::atomic<int> accepted{-1};
        client.connectToHost(EndpointTable::host(EndpointTable::Server::Mqtt),
                             [&accepted](int code) { accepted.store(code); });
        if (tls) {
            QTRY_COMPARE(accepted.load(), 0);
            QCOMPARE(broker.connects().size(), 1);
            return;
        }
        QVERIFY2(log.text().contains(
                     QStringLiteral("of mqtt is neither mqtt nor mqtts; mqtt is left unconnected")),
                 qPrintable(log.text()));
        QVERIFY2(log.text().contains(QStringLiteral("has no broker address: it does not connect")),
                 qPrintable(log.text()));
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(started.count(), 0);
        QVERIFY(broker.connects().isEmpty());
        QCOMPARE(accepted.load(), -1);
    }
};

NW_TEST(BrokerSchemeTest)
#include "BrokerSchemeTest.moc"
