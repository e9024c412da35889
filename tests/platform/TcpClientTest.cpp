#include "platform/net/TcpClient.h"
#include "platform/foundation/Timer.h"
#include "sim/SimServerPort.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {
// Nothing more can come from the client: the calls it queued have run and none of its timers
// (the read and write time-outs) is running.
bool settled(TcpClient& client) {
    QCoreApplication::sendPostedEvents();
    const QList<QTimer*> timers = client.findChildren<QTimer*>();
    return std::none_of(timers.begin(), timers.end(), [](QTimer* timer) { return timer->isActive(); });
}

// What a client told its delegate, in order: "connected", "wrote <tag>", "read <tag> <bytes>",
// "ended <code>". A callback made from inside one of the test's own calls is recorded too.
class Recorder final : public QObject, public TcpClientDelegate {
public:
    QStringList events;
    bool inCall = false;
    int callbacksInCalls = 0;
    std::function<void(TcpClient*)> onRead;

    void socketDidConnectToHost(TcpClient*, const QString&, quint16) override { note("connected"); }
    void socketDidWriteDataWithTag(TcpClient*, long tag) override {
        note(QStringLiteral("wrote %1").arg(tag));
    }
    void socketDidReadData(TcpClient* sock, const QByteArray& data, long tag) override {
        note(QStringLiteral("read %1 %2").arg(tag).arg(QString::fromLatin1(data)));
        if (onRead) onRead(sock);
    }
    void socketDidDisconnect(TcpClient*, const TcpError& error) override {
        note(QStringLiteral("ended %1").arg(error.code()));
    }

private:
    void note(const QString& event) {
        events << event;
        if (inCall) ++callbacksInCalls;
    }
};

// A loopback server whose connections answer through `onData` (every chunk received).
class Server final : public QObject {
public:
    std::function<void(QTcpSocket*, const QByteArray&)> onData;
    QByteArray received;
    QTcpServer server;

    Server() {
        QObject::connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                    const QByteArray chunk = socket->readAll();
                    received += chunk;
                    if (onData) onData(socket, chunk);
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return server.serverPort(); }
};
} // namespace

// The platform's TCP connection: callbacks in order with their tags, reads that end with what
// has arrived, the time-outs and codes, and silence once a client is dropped.
class TcpClientTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void writeAndReadWithTags() {
        Server server;
        server.onData = [](QTcpSocket* s, const QByteArray&) { s->write("pong"); };
        Recorder recorder;
        TcpClient client(&recorder);
        recorder.inCall = true;
        QVERIFY(client.connectToHost(QStringLiteral("127.0.0.1"), server.port()));
        client.writeData("ping", 5, 7);
        client.readData(5, 9);
        recorder.inCall = false;
        QTRY_COMPARE(recorder.events, (QStringList{"connected", "wrote 7", "read 9 pong"}));
        QCOMPARE(server.received, QByteArray("ping"));
        QVERIFY(client.isConnected());

        recorder.inCall = true;
        client.disconnect();
        recorder.inCall = false;
        QTRY_COMPARE(recorder.events, (QStringList{"connected", "wrote 7", "read 9 pong", "ended 0"}));
        QCOMPARE(recorder.callbacksInCalls, 0);
        QVERIFY(client.isDisconnected());
    }

    // A read ends with what has arrived; what comes later waits for the next read.
    void readEndsWithWhatHasArrived() {
        Server server;
        server.onData = [](QTcpSocket* s, const QByteArray&) {
            s->write("ab");
            s->flush();
            QPointer<QTcpSocket> later(s);
            QTimer::singleShot(150, [later] {
                if (later) later->write("cd");
            });
        };
        Recorder recorder;
        TcpClient client(&recorder);
        QVERIFY(client.connectToHost(QStringLiteral("127.0.0.1"), server.port()));
        client.writeData("x", -1, 1);
        client.readData(-1, 2);
        QTRY_COMPARE(recorder.events, (QStringList{"connected", "wrote 1", "read 2 ab"}));
        client.readData(-1, 3);
        QTRY_COMPARE(recorder.events, (QStringList{"connected", "wrote 1", "read 2 ab", "read 3 cd"}));
    }

    // A framed read ends with one whole message however the bytes come: here a digit says how many
    // bytes follow it. Pieces that cut messages, or hold more than one, change nothing; a close
    // before a message is whole ends the connection without a read.
    void framedReads_data() {
        QTest::addColumn<QList<QByteArray>>("pieces"); // 40 ms apart
        QTest::addColumn<int>("reads");
        QTest::addColumn<QStringList>("events");
        const QStringList three{"connected", "wrote 1", "read 2 3abc", "read 3 2de", "read 4 0"};
        QTest::newRow("one piece") << QList<QByteArray>{"3abc2de0"} << 3 << three;
        QTest::newRow("cut inside") << QList<QByteArray>{"3a", "bc2", "de0"} << 3 << three;
        QTest::newRow("a byte at a time")
            << QList<QByteArray>{"3", "a", "b", "c", "2", "d", "e", "0"} << 3 << three;
        QTest::newRow("closed before the message is whole")
            << QList<QByteArray>{"3abc5de"} << 2
            << QStringList{"connected", "wrote 1", "read 2 3abc", "ended 7"};
    }
    void framedReads() {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(int, reads);
        QFETCH(QStringList, events);
        Server server;
        const bool closes = events.last() == QLatin1String("ended 7");
        server.onData = [pieces, closes](QTcpSocket* s, const QByteArray&) {
            QPointer<QTcpSocket> later(s);
            for (qsizetype i = 0; i < pieces.size(); ++i)
                QTimer::singleShot(int(40 * i),
                                   [later, piece = pieces.at(i), last = i + 1 == pieces.size(), closes] {
                                       if (!later) return;
                                       later->write(piece);
                                       later->flush();
                                       if (last && closes) later->disconnectFromHost();
                                   });
        };
        Recorder recorder;
        TcpClient client(&recorder);
        const TcpClient::FrameLength digitFramed = [](QByteArrayView head) -> qsizetype {
            return head.isEmpty() ? 0 : 1 + (head[0] - '0');
        };
        QVERIFY(client.connectToHost(QStringLiteral("127.0.0.1"), server.port()));
        client.writeData("x", -1, 1);
        for (int i = 0; i < reads; ++i)
            client.readFrame(-1, 2 + i, digitFramed);
        QTRY_COMPARE(recorder.events, events);
    }

    // Time-outs count on the platform's answer rate and end the connection with code 4 (read); the other
    // end closing ends it with 7 after what it sent was read; a refused connect gives 61.
    void endings_data() {
        QTest::addColumn<int>("serverDoes"); // 0 silent, 1 says "bye" and closes, 2 not listening
        QTest::addColumn<QStringList>("events");
        QTest::newRow("read time-out") << 0 << QStringList{"connected", "wrote 1", "ended 4"};
        QTest::newRow("closed by the other end")
            << 1 << QStringList{"connected", "wrote 1", "read 2 bye", "ended 7"};
        QTest::newRow("refused") << 2 << QStringList{"ended 61"};
    }
    void endings() {
        QFETCH(int, serverDoes);
        QFETCH(QStringList, events);
        Timer::setAnswerRate(100); // 5 s -> 50 ms
        Server server;
        const quint16 port = server.port();
        if (serverDoes == 1)
            server.onData = [](QTcpSocket* s, const QByteArray&) {
                s->write("bye");
                s->disconnectFromHost();
            };
        if (serverDoes == 2) server.server.close();
        Recorder recorder;
        TcpClient client(&recorder);
        recorder.inCall = true;
        QVERIFY(client.connectToHost(QStringLiteral("127.0.0.1"), port));
        client.writeData("hello", 5, 1);
        client.readData(serverDoes == 1 ? -1 : 5, 2);
        recorder.inCall = false;
        QTRY_COMPARE(recorder.events, events);
        QCOMPARE(recorder.callbacksInCalls, 0);
        // Nothing follows the end: no timer of the client runs and nothing it queued is left.
        QVERIFY(client.isDisconnected());
        QVERIFY(settled(client));
        QCOMPARE(recorder.events, events);
    }

    // A time-out counts from the call that asked for the write or read, the connect included: a
    // connect that hangs ends when the first time-out passes, with that write's or read's code.
    void aTimeOutCountsFromTheCall_data() {
        QTest::addColumn<double>("writeTimeout");
        QTest::addColumn<double>("readTimeout");
        QTest::addColumn<int>("code");
        QTest::newRow("the write's") << 5.0 << -1.0 << TcpError::kWriteTimeoutCode;
        QTest::newRow("the read's") << -1.0 << 5.0 << TcpError::kReadTimeoutCode;
    }
    void aTimeOutCountsFromTheCall() {
        QFETCH(double, writeTimeout);
        QFETCH(double, readTimeout);
        QFETCH(int, code);
        Timer::setAnswerRate(100); // 5 s -> 50 ms
        QObject owner;
        SimServerPort hanging(&owner, [](QTcpSocket*) {});
        QVERIFY(hanging.listenWithoutAccepting());
        Recorder recorder;
        TcpClient client(&recorder);
        QVERIFY(client.connectToHost(QStringLiteral("127.0.0.1"), hanging.port()));
        client.writeData("hello", writeTimeout, 1);
        client.readData(readTimeout, 2);
        QTRY_COMPARE(recorder.events, QStringList{QStringLiteral("ended %1").arg(code)});
        QVERIFY(client.isDisconnected());
        QVERIFY(settled(client));
    }

    void connectThatCannotStart_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<bool>("again");
        QTest::newRow("no host") << "" << 8899 << false;
        QTest::newRow("port 0") << "127.0.0.1" << 0 << false;
        QTest::newRow("second connect") << "127.0.0.1" << 1 << true;
    }
    void connectThatCannotStart() {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(bool, again);
        Recorder recorder;
        TcpClient client(&recorder);
        if (again) {
            QVERIFY(client.connectToHost(QStringLiteral("127.0.0.1"), 1));
            QTRY_COMPARE(recorder.events.size(), 1); // the first one's refusal
        }
        TcpError error;
        QVERIFY(!client.connectToHost(host, quint16(port), &error));
        QCOMPARE(error.kind(), TcpError::Kind::BadConfig);
        QCOMPARE(error.code(), 1);
        const int before = int(recorder.events.size());
        QVERIFY(settled(client));
        QCOMPARE(recorder.events.size(), before);
    }

    // A client that is dropped calls nothing back: not for an answer on its way, not for its own
    // disconnect, and not when it is deleted from inside one of its callbacks.
    void droppedClientCallsNothingBack() {
        Server server;
        int lateAnswers = 0; // late answers written, or found their connection gone
        QObject* serverSide = &server;
        server.onData = [serverSide, &lateAnswers](QTcpSocket* s, const QByteArray&) {
            QPointer<QTcpSocket> later(s);
            QTimer::singleShot(50, serverSide, [later, &lateAnswers] {
                if (later) {
                    later->write("late");
                    later->flush();
                }
                ++lateAnswers;
            });
        };
        Recorder recorder;
        auto* client = new TcpClient(&recorder);
        QVERIFY(client->connectToHost(QStringLiteral("127.0.0.1"), server.port()));
        client->writeData("x", 5, 1);
        client->readData(5, 2);
        QTRY_COMPARE(recorder.events, (QStringList{"connected", "wrote 1"}));
        delete client;
        // The answer goes out after the drop (or finds the connection gone); whatever the drop left
        // queued runs, and nothing reaches the delegate.
        QTRY_COMPARE(lateAnswers, 1);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(recorder.events, (QStringList{"connected", "wrote 1"}));

        client = new TcpClient(&recorder);
        QVERIFY(client->connectToHost(QStringLiteral("127.0.0.1"), server.port()));
        client->disconnect();
        delete client;
        QCoreApplication::sendPostedEvents();
        QCOMPARE(recorder.events.size(), 2);

        recorder.events.clear();
        client = new TcpClient(&recorder);
        recorder.onRead = [](TcpClient* sock) { delete sock; };
        QVERIFY(client->connectToHost(QStringLiteral("127.0.0.1"), server.port()));
        client->writeData("x", 5, 1);
        client->readData(5, 2);
        QTRY_COMPARE(recorder.events.size(), 3);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(recorder.events, (QStringList{"connected", "wrote 1", "read 2 late"}));
    }
};

NW_TEST(TcpClientTest)
#include "TcpClientTest.moc"
