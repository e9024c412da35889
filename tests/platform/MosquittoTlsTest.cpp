#include "platform/foundation/Timer.h"
#include "platform/net/MQTTClient.h"
#include "support/TestCertificates.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <atomic>
#include <pwd.h>
#include <unistd.h>

namespace {
// The client id of the quitting program (tests/platform/quit).
const QString kQuitClientId = QStringLiteral("quit@00000000000000012301");
// The longest a start, a connection or its end may take on a loaded machine; each wait ends as
// soon as the broker's log shows what it waits for.
constexpr int kWaitMs = 10000;

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The broker's line for the end of a connection of `clientId`, however it ended.
QRegularExpression endOf(const QString& clientId) {
    return QRegularExpression(QStringLiteral("Client %1 (disconnected|closed its connection)")
                                  .arg(QRegularExpression::escape(clientId)));
}
} // namespace

// The MQTT client against a stock broker (Debian's mosquitto, which tools/setup.sh installs) with a
// TLS listener on loopback serving the test certificate, its log read line by line: the client
// connects as the app does (MQTT 3.1, clean session, keep-alive 60) when its CA file holds the
// authority and is refused when it does not; and a program that quits with its client connected
// over TLS sends DISCONNECT before the connection ends, so the broker sees a goodbye, not an
// unexpected end of the TLS stream.
class MosquittoTlsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10);
        const TestCertificates::ServerFiles server = TestCertificates::writeServerFiles();
        m_authority = TestCertificates::writeAuthorityFile();
        QVERIFY(!server.certificate.isEmpty() && !m_authority.isEmpty());
        m_port = freePort();
        QVERIFY(m_port != 0);
        const passwd* user = getpwuid(geteuid());
        QVERIFY(user);
        // Run as root, mosquitto would become a user of its own, who cannot read the test's files.
        const QString configuration = QStringLiteral("per_listener_settings false\n"
                                                     "allow_anonymous true\n"
                                                     "persistence false\n"
                                                     "user %1\n"
                                                     "log_dest stderr\n"
                                                     "log_type all\n"
                                                     "log_timestamp false\n"
                                                     "listener %2 127.0.0.1\n"
                                                     "cafile %3\n"
                                                     "certfile %4\n"
                                                     "keyfile %5\n")
                                          .arg(QString::fromLocal8Bit(user->pw_name))
                                          .arg(m_port)
                                          .arg(m_authority, server.certificate, server.key);
        const QString path = TestSupport::dataRoot() + QStringLiteral("/mosquitto.conf");
        QVERIFY(TestSupport::writeFile(path, configuration.toUtf8()));
        m_broker.setProcessChannelMode(QProcess::MergedChannels);
        connect(&m_broker, &QProcess::readyRead, this,
                [this] { m_log += QString::fromUtf8(m_broker.readAll()); });
        m_broker.start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), path});
        QVERIFY2(m_broker.waitForStarted(kWaitMs), "mosquitto is missing: tools/setup.sh installs it");
        QTRY_VERIFY2_WITH_TIMEOUT(m_log.contains(QStringLiteral(" running")), qPrintable(m_log), kWaitMs);
    }
    void cleanup() {
        m_client.reset();
        m_broker.terminate();
        if (!m_broker.waitForFinished(kWaitMs)) m_broker.kill();
        m_broker.waitForFinished();
        m_broker.disconnect(this);
        m_log.clear();
    }

    void quitSaysGoodbyeOverTls() {
        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(NESTWICK_MQTT_QUIT), {QString::number(m_port), m_authority});
        QTRY_VERIFY2_WITH_TIMEOUT(m_log.contains(endOf(kQuitClientId)), qPrintable(m_log), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, kWaitMs);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(m_log.contains(QStringLiteral("as %1 (p1, c1, k60).").arg(kQuitClientId)),
                 qPrintable(m_log));
        QVERIFY2(m_log.contains(QStringLiteral("Received DISCONNECT from ") + kQuitClientId),
                 qPrintable(m_log));
        QVERIFY2(m_log.contains(QStringLiteral("Client %1 disconnected.").arg(kQuitClientId)),
                 qPrintable(m_log));
        QVERIFY2(!m_log.contains(QStringLiteral("unexpected eof")), qPrintable(m_log));
    }

    // The system's store does not hold the test authority.
    void unknownAuthorityIsRefused() {
        std::atomic<int> accepted{-1};
        m_client = std::make_unique<MQTTClient>(QStringLiteral("demo@00000000000000012301"));
        m_client->setPort(m_port);
        m_client->setTls(true, QString());
        m_client->connectToHost(QStringLiteral("127.0.0.1"), [&accepted](int code) { accepted.store(code); });
        QTRY_VERIFY2_WITH_TIMEOUT(m_log.contains(QStringLiteral("Client <unknown> disconnected")),
                                  qPrintable(m_log), kWaitMs);
        QVERIFY2(m_log.contains(QStringLiteral("unknown ca")), qPrintable(m_log));
        QVERIFY(!m_log.contains(QStringLiteral("New client connected")));
        QVERIFY(!m_client->connected());
        QCOMPARE(accepted.load(), -1);
    }

private:
    QProcess m_broker;
    QString m_log;
    QString m_authority;
    quint16 m_port = 0;
    std::unique_ptr<MQTTClient> m_client;
};

NW_TEST(MosquittoTlsTest)
#include "MosquittoTlsTest.moc"
