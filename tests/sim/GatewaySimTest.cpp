#include "SimTestSupport.h"
#include "platform/foundation/Timer.h"
#include "sim/broker/MqttBrokerSim.h"
#include "sim/gateway/GatewayCommandSim.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

using namespace SimTest;

namespace {
const QByteArray kCommand = R"({"MT":"HDD","UI":"00000000000000012301","DI":"5","HN":"2"})";
constexpr double kRate = 10;

// What arrives on a socket, in the pieces it came in.
class Pieces {
public:
    explicit Pieces(QTcpSocket& socket) {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this, &socket] {
            m_pieces << socket.readAll();
            m_size += m_pieces.last().size();
        });
    }
    QList<QByteArray> list() const { return m_pieces; }
    QByteArray joined() const { return m_pieces.join(); }
    qint64 size() const { return m_size; }

private:
    QList<QByteArray> m_pieces;
    qint64 m_size = 0;
};

// Reads MQTT packets from a socket.
MqttPacket nextPacket(QTcpSocket& socket, QByteArray& buffer) {
    QSignalSpy arrived(&socket, &QTcpSocket::readyRead);
    for (int i = 0; i < 20; ++i) {
        buffer += socket.readAll();
        MqttPacket packet;
        qsizetype consumed = 0;
        if (MqttPacket::parse(buffer, packet, consumed) == MqttPacket::Parse::Complete) {
            buffer.remove(0, consumed);
            return packet;
        }
        arrived.wait(250);
    }
    return {};
}
} // namespace

// The gateway's command server and the cloud's MQTT broker over real sockets: what they record,
// how the script's answers go out, and the broker passing commands to the gateway.
class GatewaySimTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(kRate);
        Timer::setAnswerRate(kRate); // the gateway's answer delays
    }

    // A command that arrives in pieces is recorded once, byte for byte, on each of two
    // connections at once, and answered.
    void recordsCommandsByteForByte() {
        GatewayCommandSim gateway;
        QVERIFY(gateway.listen());
        gateway.script().setAnswer("HDD", GatewayAnswer::reply("HDD", "200"));
        gateway.script().setAnswer("DSD", GatewayAnswer::reply("DSD", "200"));
        auto first = connectTo(gateway.port());
        auto second = connectTo(gateway.port());
        QVERIFY(first && second);
        const Pieces firstAnswer(*first);
        const Pieces secondAnswer(*second);
        first->write(kCommand.left(10));
        first->flush();
        second->write(R"({"MT":"DSD","DI":"5" })");
        QVERIFY(gateway.waitForCommands(1));
        first->write(kCommand.mid(10));
        QVERIFY(gateway.waitForCommands(2));
        QCOMPARE(gateway.commands(), (QList<QByteArray>{R"({"MT":"DSD","DI":"5" })", kCommand}));
        QTRY_COMPARE(gateway.answersDone(), 2);
        QTRY_COMPARE(firstAnswer.size() + secondAnswer.size(), gateway.bytesAnswered());
        QCOMPARE(firstAnswer.joined(), QByteArray(R"({"MT":"HDD","RS":"200"})"));
        QCOMPARE(secondAnswer.joined(), QByteArray(R"({"MT":"DSD","RS":"200"})"));
    }

    // A command that nothing scripted gets no answer, as a gateway that does not know it gives
    // none; the connection stays open.
    void unscriptedCommandsAreUnanswered() {
        GatewayCommandSim gateway;
        QVERIFY(gateway.listen());
        auto socket = connectTo(gateway.port());
        QVERIFY(socket);
        const Pieces answer(*socket);
        socket->write(kCommand);
        QVERIFY(gateway.waitForCommands(1));
        QTRY_COMPARE(gateway.answersDone(), 1);
        QCOMPARE(gateway.bytesAnswered(), 0);
        QCOMPARE(answer.size(), 0);
        QCOMPARE(socket->state(), QAbstractSocket::ConnectedState);
    }

    void answers_data() {
        QTest::addColumn<GatewayAnswer>("answer");
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<double>("lateBy");
        QTest::newRow("TT and DA")
            << GatewayAnswer::reply("HDD", "300", "设备离线", QVariantMap{{"DI", "5"}})
            << QList<QByteArray>{R"({"MT":"HDD","RS":"300","TT":"设备离线","DA":{"DI":"5"}})"} << false
            << 0.0;
        QTest::newRow("late") << GatewayAnswer::reply("HDD", "200").late(2.5)
                              << QList<QByteArray>{R"({"MT":"HDD","RS":"200"})"} << false << 2.5;
        QTest::newRow("split") << GatewayAnswer::raw("abcdef").split(3, 1)
                               << QList<QByteArray>{"ab", "cd", "ef"} << false << 2.0;
        QTest::newRow("never valid") << GatewayAnswer::neverValid()
                                     << QList<QByteArray>{"{\"MT\":\"HDD\",\"RS\":\"2"} << false << 0.0;
        QTest::newRow("silent") << GatewayAnswer::silent() << QList<QByteArray>{} << false << 0.0;
        QTest::newRow("closed") << GatewayAnswer::closed() << QList<QByteArray>{} << true << 0.0;
    }
    void answers() {
        QFETCH(GatewayAnswer, answer);
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(bool, closed);
        QFETCH(double, lateBy);
        GatewayCommandSim gateway;
        QVERIFY(gateway.listen());
        gateway.script().setAnswer("HDD", answer);
        auto socket = connectTo(gateway.port());
        QVERIFY(socket);
        const Pieces received(*socket);
        QElapsedTimer clock;
        clock.start();
        socket->write(kCommand);
        // The answer is wholly out and has wholly come: nothing more of it follows.
        QTRY_COMPARE(gateway.answersDone(), 1);
        if (lateBy > 0) QVERIFY(clock.elapsed() >= Timer::answerMilliseconds(lateBy) - 5);
        QTRY_COMPARE(received.size(), gateway.bytesAnswered());
        QCOMPARE(received.list(), pieces);
        if (closed)
            QTRY_COMPARE(socket->state(), QAbstractSocket::UnconnectedState);
        else
            QCOMPARE(socket->state(), QAbstractSocket::ConnectedState);
    }

    // An endless answer: its start, then device after device, far beyond any real answer and
    // never a whole object, until the other end closes.
    void endlessAnswer() {
        GatewayCommandSim gateway;
        QVERIFY(gateway.listen());
        gateway.script().setAnswer("HDD", GatewayAnswer::endless("HDD"));
        auto socket = connectTo(gateway.port());
        QVERIFY(socket);
        socket->write(kCommand);
        constexpr qsizetype kFar = qsizetype(4) << 20;
        QByteArray received;
        QSignalSpy arrived(socket.get(), &QTcpSocket::readyRead);
        while (received.size() <= kFar && (socket->bytesAvailable() > 0 || arrived.wait(5000)))
            received += socket->readAll();
        QVERIFY(received.size() > kFar);
        QVERIFY(received.startsWith(R"({"MT":"HDD","RS":"200","DA":{"DL":[{"DI":"5","DN":"lamp",)"));
        QVERIFY(!GatewayAnswer::startsWithObject(received));
        QCOMPARE(socket->state(), QAbstractSocket::ConnectedState);
        QCOMPARE(gateway.openConnections(), 1);
        socket->close();
        QTRY_COMPARE(gateway.openConnections(), 0);
    }

    void refusesConnections() {
        GatewayCommandSim gateway;
        QVERIFY(gateway.listen());
        QVERIFY(gateway.setRefusing(true));
        QVERIFY(!connectTo(gateway.port()));
        QVERIFY(gateway.setRefusing(false));
        QVERIFY(connectTo(gateway.port()));
    }

    // The broker takes the long client id, hands a published command to the gateway script and
    // pushes its answer back on the client's id, to a client that subscribed to nothing.
    void brokerPassesCommandsToTheGateway() {
        MqttBrokerSim broker;
        QVERIFY(broker.listen());
        broker.script().setAnswer("HDD", GatewayAnswer::reply("HDD", "200", "开灯成功"));
        auto socket = connectTo(broker.port());
        QVERIFY(socket);
        const QString id = QStringLiteral("demo@00000000000000012301");
        socket->write(MqttPacket::connect(id, true, 60).serialize());
        QByteArray buffer;
        const MqttPacket connack = nextPacket(*socket, buffer);
        QCOMPARE(connack.type, MqttPacket::Type::Connack);
        QCOMPARE(connack.returnCode, quint8(0));
        QCOMPARE(broker.connectedClients(), QStringList{id});

        socket->write(MqttPacket::publish(id, kCommand).serialize());
        const MqttPacket answer = nextPacket(*socket, buffer);
        QCOMPARE(answer.type, MqttPacket::Type::Publish);
        QCOMPARE(answer.topic, id);
        QCOMPARE(answer.payload, QByteArray(R"({"MT":"HDD","RS":"200","TT":"开灯成功"})"));
        QCOMPARE(broker.published().size(), 1);
        QCOMPARE(broker.published().first().payload, kCommand);

        QVERIFY(broker.pushTo(id, R"({"MT":"DSC"})"));
        QCOMPARE(nextPacket(*socket, buffer).payload, QByteArray(R"({"MT":"DSC"})"));
        QVERIFY(!broker.pushTo(QStringLiteral("other@1"), "x"));

        broker.dropConnections();
        QTRY_VERIFY(socket->state() != QAbstractSocket::ConnectedState);
        QVERIFY(broker.connectedClients().isEmpty());
    }

    // Handed the command port's script, the broker answers from it, not from its own: one
    // gateway answers at home and through the cloud.
    void brokerAnswersFromTheCommandPortsScript() {
        MqttBrokerSim broker;
        QVERIFY(broker.listen());
        broker.script().setAnswer("HDD", GatewayAnswer::reply("HDD", "300"));
        GatewayCommandSim gateway;
        gateway.script().setAnswer("HDD", GatewayAnswer::reply("HDD", "200", "开灯成功"));
        broker.answerFrom(&gateway.script());
        auto socket = connectTo(broker.port());
        QVERIFY(socket);
        const QString id = QStringLiteral("demo@00000000000000012301");
        socket->write(MqttPacket::connect(id, true, 60).serialize());
        QByteArray buffer;
        QCOMPARE(nextPacket(*socket, buffer).type, MqttPacket::Type::Connack);
        socket->write(MqttPacket::publish(id, kCommand).serialize());
        QCOMPARE(nextPacket(*socket, buffer).payload,
                 QByteArray(R"({"MT":"HDD","RS":"200","TT":"开灯成功"})"));
        broker.answerFrom(nullptr);
        socket->write(MqttPacket::publish(id, kCommand).serialize());
        QCOMPARE(nextPacket(*socket, buffer).payload, QByteArray(R"({"MT":"HDD","RS":"300"})"));
    }

    // A refusal is sent (late when asked) and the connection closed.
    void brokerRefusesLate() {
        MqttBrokerSim broker;
        QVERIFY(broker.listen());
        broker.setConnackCode(2);
        broker.setConnackDelay(2);
        auto socket = connectTo(broker.port());
        QVERIFY(socket);
        QElapsedTimer clock;
        clock.start();
        socket->write(MqttPacket::connect(QStringLiteral("x"), true, 60).serialize());
        QByteArray buffer;
        QCOMPARE(nextPacket(*socket, buffer).returnCode, quint8(2));
        QVERIFY(clock.elapsed() >= Timer::milliseconds(2) - 5);
        QTRY_VERIFY(socket->state() != QAbstractSocket::ConnectedState);
        QVERIFY(broker.connectedClients().isEmpty());
    }
};

NW_TEST(GatewaySimTest)
#include "GatewaySimTest.moc"
