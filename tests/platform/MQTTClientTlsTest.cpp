#include "platform/foundation/Timer.h"
#include "platform/net/MQTTClient.h"
#include "sim/broker/MqttBrokerSim.h"
#include "support/LogCapture.h"
#include "support/TestCertificates.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <atomic>

namespace {
const QString kTlsClientId = QStringLiteral("demo@00000000000000012301");

// The variable through which OpenSSL's default certificate store (the system's) takes another file.
constexpr char kSystemStoreFile[] = "SSL_CERT_FILE";
} // namespace

// The MQTT client over TLS against the broker simulator serving the test certificate: it connects
// and publishes when the certificate's authority is in its CA file, or in the system's store; it
// never gets as far as a CONNECT when the authority is unknown; and without its CA file it does not
// connect at all (never plain in place of TLS).
class MQTTClientTlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10);
        m_broker = std::make_unique<MqttBrokerSim>();
        m_broker->setTls(TestCertificates::server());
        QVERIFY(m_broker->listen());
    }
    void cleanup() {
        m_client.reset();
        m_broker.reset();
        qunsetenv(kSystemStoreFile);
    }

    void trustedBroker_data() {
        QTest::addColumn<bool>("inCaFile"); // else in the system's store
        QTest::newRow("the CA file's authority") << true;
        QTest::newRow("an authority of the system's store") << false;
    }
    void trustedBroker() {
        QFETCH(bool, inCaFile);
        const QString authority = TestCertificates::writeAuthorityFile();
        QVERIFY(!authority.isEmpty());
        if (!inCaFile) qputenv(kSystemStoreFile, QFile::encodeName(authority));
        std::atomic<int> accepted{-1};
        connectClient(inCaFile ? authority : QString(), accepted);
        QTRY_COMPARE(accepted.load(), 0);
        QVERIFY(m_client->connected());
        QCOMPARE(m_broker->connects().value(0).clientId, kTlsClientId);
        QVERIFY(m_client->publishString(QStringLiteral("{\"MT\":\"HDD\"}"), kTlsClientId,
                                        MQTTClient::QualityOfService::AtMostOnce, false));
        QVERIFY(m_broker->waitForPublished(1));
        QCOMPARE(m_broker->published().first().payload, QByteArray("{\"MT\":\"HDD\"}"));
    }

    void unknownAuthority() {
        std::atomic<int> accepted{-1};
        connectClient({}, accepted);
        QVERIFY(m_broker->waitForFailedHandshakes(1));
        QVERIFY(!m_client->connected());
        QVERIFY(m_broker->connects().isEmpty());
        QCOMPARE(accepted.load(), -1);
    }

    void missingCaFile() {
        LogCapture log;
        std::atomic<int> accepted{-1};
        QSignalSpy started(connectClient(TestSupport::dataRoot() + QStringLiteral("/none.pem"), accepted),
                           &MQTTClient::connectStarted);
        QVERIFY2(log.text().contains(QStringLiteral("MQTT TLS with ") + TestSupport::dataRoot() +
                                     QStringLiteral("/none.pem cannot be set up")),
                 qPrintable(log.text()));
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(started.count(), 0);
        QVERIFY(!m_client->publishString(QStringLiteral("x"), kTlsClientId,
                                         MQTTClient::QualityOfService::AtMostOnce, false));
    }

    // A program that quits with its client connected over TLS ends the connection in order first,
    // as over plain TCP: the broker gets its DISCONNECT, then its TLS close, before the connection
    // ends. (The program keeps its client to the end, as the app does.)
    void quitEndsTheConnectionInOrder() {
        const QString authority = TestCertificates::writeAuthorityFile();
        QVERIFY(!authority.isEmpty());
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(NESTWICK_MQTT_QUIT), {QString::number(m_broker->port()), authority});
        QVERIFY(m_broker->waitForEndings(1, 10000));
        QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, 10000);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(m_broker->connects().size(), 1);
        const MqttBrokerSim::Ending ending = m_broker->endings().first();
        QCOMPARE(ending.clientId, m_broker->connects().first().clientId);
        QVERIFY2(ending.disconnected, "no DISCONNECT");
        QVERIFY2(ending.tlsClosed, "no TLS close");
    }

private:
    MQTTClient* connectClient(const QString& caFile, std::atomic<int>& accepted) {
        m_client = std::make_unique<MQTTClient>(kTlsClientId);
        m_client->setPort(m_broker->port());
        m_client->setTls(true, caFile);
        m_client->connectToHost(QStringLiteral("127.0.0.1"), [&accepted](int code) { accepted.store(code); });
        return m_client.get();
    }

    std::unique_ptr<MqttBrokerSim> m_broker;
    std::unique_ptr<MQTTClient> m_client;
};

NW_TEST(MQTTClientTlsTest)
#include "MQTTClientTlsTest.moc"
