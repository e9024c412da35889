#include "platform/net/MQTTClient.h"
#include "platform/foundation/Timer.h"
#include "sim/broker/LongPublishBroker.h"
#include "sim/broker/MqttBrokerSim.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <mutex>

namespace {
const QString kClientId = QStringLiteral("demo@00000000000000012301"); // longer than 23 characters
constexpr double kRate = 10;

// What a client's handlers heard, on whichever thread they ran.
class Heard final {
public:
    void note(const QString& event) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_events << event;
        if (QThread::currentThread() == QCoreApplication::instance()->thread()) m_onMainThread = true;
    }
    QStringList events() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    int count(const QString& event) const { return int(events().count(event)); }
    bool onMainThread() const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_onMainThread;
    }

private:
    mutable std::mutex m_mutex;
    QStringList m_events;
    bool m_onMainThread = false;
};

std::unique_ptr<MQTTClient> makeClient(quint16 port, Heard& heard, int keepAliveSeconds = 60,
                                       qsizetype maxPayloadBytes = 0) {
    auto client = std::make_unique<MQTTClient>(kClientId);
    client->setMaxPayloadBytes(maxPayloadBytes);
    client->setPort(port);
    client->setKeepAlive(keepAliveSeconds);
    client->setCleanSession(true);
    client->setProtocolVersion(MQTTClient::ProtocolVersion::V31);
    client->setReconnectDelay(1, 1, false);
    client->setDisconnectionHandler([&heard](int code) { heard.note(code == 0 ? "closed" : "lost"); });
    client->setMessageHandler([&heard](const MQTTMessage& message) {
        heard.note(
            QStringLiteral("message %1 %2 %3").arg(message.topic, message.payloadString()).arg(message.qos));
    });
    client->connectToHost(QStringLiteral("127.0.0.1"),
                          [&heard](int code) { heard.note(QStringLiteral("connect %1").arg(code)); });
    return client;
}

// The MQTT client on libmosquitto against the broker simulator: MQTT 3.1 with a long client id,
// publishing and messages without a subscription, refusals, reconnecting after a lost connection
// and a disconnect that ends it; every handler on the client's own thread.
class MQTTClientTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(kRate);
    }

    void connectPublishAndReceive() {
        MqttBrokerSim broker;
        QVERIFY(broker.listen());
        Heard heard;
        auto client = makeClient(broker.port(), heard);
        QTRY_COMPARE(heard.events(), QStringList{"connect 0"});
        QVERIFY(client->connected());
        QVERIFY(!heard.onMainThread());
        const MqttPacket connect = broker.connects().value(0);
        QCOMPARE(connect.clientId, kClientId);
        QCOMPARE(connect.protocolName, QStringLiteral("MQIsdp"));
        QCOMPARE(connect.protocolLevel, quint8(3));
        QVERIFY(connect.cleanSession);
        QCOMPARE(connect.keepAlive, quint16(60));
        QVERIFY(!connect.hasUserName && !connect.hasPassword && !connect.hasWill);

        std::atomic<int> sent{0};
        QVERIFY(client->publishString(QStringLiteral("{\"MT\":\"HDD\",\"DN\":\"客厅\"}"), kClientId,
                                      MQTTClient::QualityOfService::AtMostOnce, false,
                                      [&sent](int) { ++sent; }));
        QVERIFY(broker.waitForPublished(1));
        const MqttBrokerSim::Published published = broker.published().first();
        QCOMPARE(published.clientId, kClientId);
        QCOMPARE(published.topic, kClientId);
        QCOMPARE(published.qos, quint8(0));
        QVERIFY(!published.retain);
        QCOMPARE(published.payload, QByteArray("{\"MT\":\"HDD\",\"DN\":\"客厅\"}"));
        QTRY_COMPARE(sent.load(), 1);

        // The broker pushes to a client that subscribed to nothing.
        QVERIFY(broker.pushTo(kClientId, "{\"MT\":\"DSC\"}"));
        QTRY_COMPARE(heard.count(QStringLiteral("message %1 {\"MT\":\"DSC\"} 0").arg(kClientId)), 1);
        QVERIFY(broker.subscriptions().isEmpty());
        QVERIFY(!heard.onMainThread());
    }

    // Every refusal reaches the connection handler, however late; the client is not connected.
    void refusals_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("delay");
        QTest::newRow("bad protocol") << 1 << 0.0;
        QTest::newRow("id rejected") << 2 << 0.0;
        QTest::newRow("unavailable, late") << 3 << 2.0;
        QTest::newRow("not authorised") << 5 << 0.0;
        QTest::newRow("accepted late") << 0 << 2.0;
    }
    void refusals() {
        QFETCH(int, code);
        QFETCH(double, delay);
        MqttBrokerSim broker;
        QVERIFY(broker.listen());
        broker.setConnackCode(quint8(code));
        broker.setConnackDelay(delay);
        Heard heard;
        auto client = makeClient(broker.port(), heard);
        QTRY_COMPARE(heard.events().value(0), QStringLiteral("connect %1").arg(code));
        QCOMPARE(client->connected(), code == 0);
        QCOMPARE(client->publishString("x", kClientId, MQTTClient::QualityOfService::AtMostOnce, false),
                 code == 0);
    }

    // A lost connection is heard, and the client connects again by itself after the delay.
    void reconnectsAfterALostConnection() {
        MqttBrokerSim broker;
        QVERIFY(broker.listen());
        Heard heard;
        auto client = makeClient(broker.port(), heard);
        QTRY_VERIFY(client->connected());
        QElapsedTimer clock;
        clock.start();
        broker.dropConnections();
        QTRY_COMPARE(heard.count("lost"), 1);
        QVERIFY(broker.waitForConnects(2));
        QVERIFY(clock.elapsed() >= Timer::milliseconds(1.0) - 5);
        QTRY_COMPARE(heard.events(), (QStringList{"connect 0", "lost", "connect 0"}));
        QVERIFY(client->connected());
    }

    // A broker that goes silent on an open connection (half-open), before or after its CONNACK:
    // the keep-alive (libmosquitto's, in real seconds; 5 is its shortest) ends the link as a lost
    // one, and the client connects again to the broker, which serves new connections.
    void keepAliveEndsAHalfOpenLink_data() {
        QTest::addColumn<bool>("afterConnack");
        QTest::addColumn<QStringList>("heardFirst");
        QTest::newRow("connected") << true << QStringList{"connect 0", "lost"};
        QTest::newRow("waiting for the CONNACK") << false << QStringList{"lost"};
    }
    void keepAliveEndsAHalfOpenLink() {
        QFETCH(bool, afterConnack);
        QFETCH(QStringList, heardFirst);
        constexpr int kShortKeepAlive = 5;
        MqttBrokerSim broker;
        QVERIFY(broker.listen());
        if (!afterConnack) broker.setConnackDelay(3600);
        Heard heard;
        auto client = makeClient(broker.port(), heard, kShortKeepAlive);
        if (afterConnack)
            QTRY_VERIFY(client->connected());
        else
            QVERIFY(broker.waitForConnects(1));
        QElapsedTimer clock;
        clock.start();
        broker.silenceConnections();
        broker.setConnackDelay(0);
        QTRY_VERIFY_WITH_TIMEOUT(heard.count("lost") == 1, 4 * kShortKeepAlive * 1000);
        QVERIFY(clock.elapsed() >= (kShortKeepAlive - 1) * 1000);
        QVERIFY(!client->connected());
        // Connected, the keep-alive's ping went out and found no answer.
        const QList<MqttPacket> ignored = broker.ignored();
        QCOMPARE(std::any_of(ignored.begin(), ignored.end(),
                             [](const MqttPacket& p) { return p.type == MqttPacket::Type::Pingreq; }),
                 afterConnack);
        QTRY_COMPARE(heard.events(), heardFirst + QStringList{"connect 0"});
        QVERIFY(client->connected());
        QCOMPARE(broker.connects().size(), 2);
    }

    // A disconnect closes the connection, completes on the main thread instead of the
    // disconnection handler, and ends the reconnecting; a new connect starts again.
    void disconnectEndsReconnecting() {
        MqttBrokerSim broker;
        QVERIFY(broker.listen());
        Heard heard;
        auto client = makeClient(broker.port(), heard);
        QSignalSpy started(client.get(), &MQTTClient::connectStarted);
        QSignalSpy stopped(client.get(), &MQTTClient::stopped);
        QTRY_VERIFY(client->connected());
        bool completedOnMain = false;
        int completions = 0;
        client->disconnectWithCompletionHandler([&](int code) {
            completedOnMain = QThread::currentThread() == thread() && code == 0;
            ++completions;
        });
        QVERIFY(!client->connected());
        QTRY_COMPARE(completions, 1);
        QVERIFY(completedOnMain);
        QTRY_VERIFY(broker.connectedClients().isEmpty());
        // The client says it stopped: no connect followed the first.
        QTRY_COMPARE(stopped.count(), 1);
        QCOMPARE(started.count(), 1);
        QCOMPARE(broker.connects().size(), 1);
        QCOMPARE(heard.count("closed") + heard.count("lost"), 0);

        client->connectToHost(QStringLiteral("127.0.0.1"),
                              [&heard](int code) { heard.note(QStringLiteral("again %1").arg(code)); });
        QTRY_COMPARE(heard.count("again 0"), 1);
        QCOMPARE(broker.connects().size(), 2);
        QCOMPARE(started.count(), 2);
        QCOMPARE(stopped.count(), 1);
    }

    // A broker that cannot be reached: every connect the client starts is signalled, on the main
    // thread, again after each reconnect delay; a disconnect ends the trying, and the client
    // says so once. Then the broker is back and a new connect reaches it.
    void triesAnUnreachableBrokerUntilStopped() {
        MqttBrokerSim broker;
        QVERIFY(broker.listen());
        QVERIFY(broker.setRefusing(true));
        Heard heard;
        auto client = std::make_unique<MQTTClient>(kClientId);
        client->setPort(broker.port());
        client->setReconnectDelay(1, 1, false);
        QSignalSpy stopped(client.get(), &MQTTClient::stopped);
        int started = 0;
        bool onMainThread = true;
        connect(
            client.get(), &MQTTClient::connectStarted, this,
            [&] {
                ++started;
                onMainThread = onMainThread && QThread::currentThread() == thread();
            },
            Qt::DirectConnection);
        client->connectToHost(QStringLiteral("127.0.0.1"),
                              [&heard](int code) { heard.note(QStringLiteral("connect %1").arg(code)); });
        QTRY_VERIFY(started >= 3);
        QVERIFY(onMainThread);
        QVERIFY(heard.events().isEmpty()); // no broker answered
        QVERIFY(!client->connected());

        int completions = 0;
        client->disconnectWithCompletionHandler([&](int) { ++completions; });
        QTRY_COMPARE(stopped.count(), 1);
        const int tries = started;
        QCOMPARE(completions, 1);
        QVERIFY(broker.connects().isEmpty());

        QVERIFY(broker.setRefusing(false));
        client->connectToHost(QStringLiteral("127.0.0.1"),
                              [&heard](int code) { heard.note(QStringLiteral("again %1").arg(code)); });
        QTRY_COMPARE(heard.events(), QStringList{"again 0"});
        QCOMPARE(started, tries + 1);
        QCOMPARE(broker.connects().size(), 1);
        QCOMPARE(stopped.count(), 1);
    }

    // A message past the client's limit (here 64 MiB for 1 MiB) is dropped as it comes, with one
    // line in the log, and never copied: the peak memory grows by what libmosquitto holds while it
    // reads the message (the payload twice: the packet read, and the message made of it), not by a
    // copy of ours too. The next message arrives.
    void aMessagePastTheLimitIsDroppedUncopied() {
        constexpr qsizetype kLimit = qsizetype(1) << 20;
        constexpr qint64 kLong = qint64(64) << 20;
        const QByteArray next = "{\"MT\":\"DSC\"}";
        LongPublishBroker broker(kClientId, kLong, next);
        QVERIFY(broker.port() != 0);
        LogCapture log("nestwick.broker");
        QVERIFY(ProcessMemory::resetPeak());
        const qint64 before = ProcessMemory::residentBytes("VmRSS:");
        Heard heard;
        auto client = makeClient(broker.port(), heard, 60, kLimit);
        const QString nextHeard = QStringLiteral("message %1 %2 0").arg(kClientId, QString::fromUtf8(next));
        QTRY_COMPARE_WITH_TIMEOUT(heard.count(nextHeard), 1, 20000);
        QCOMPARE(heard.events().size(), 2); // the connect and the short message
        QCOMPARE(log.lines().count(QStringLiteral("MQTT message of %1 bytes dropped: longer than %2 bytes")
                                       .arg(kLong)
                                       .arg(kLimit)),
                 1);
        const qint64 growth = ProcessMemory::residentBytes("VmHWM:") - before;
        QVERIFY2(growth < 2 * kLong + kLong / 2, qPrintable(QString::number(growth >> 20)));
    }

    // A client that never connected completes a disconnect at once (queued).
    void disconnectWithoutConnection() {
        MQTTClient client(kClientId);
        int completions = 0;
        client.disconnectWithCompletionHandler([&](int) { ++completions; });
        QCOMPARE(completions, 0);
        QTRY_COMPARE(completions, 1);
    }
};
} // namespace

NW_TEST(MQTTClientTest)
#include "MQTTClientTest.moc"
