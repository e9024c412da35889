#include "sim/door/DoorModuleSim.h"
#include "SimTestSupport.h"
#include "sim/Sandbox.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

using namespace SimTest;

namespace {
const QByteArray kProbe = QByteArray::fromHex("00 07 62 C1 40 E2 01 00 00"); // user 123456
const QByteArray kOpen258 = QByteArray::fromHex("00 0E C6 C5 40 E2 01 00 00 00 01 02 40 E2 01 00");

// What the module has sent on the socket, read until `size` bytes came or the module closed the
// connection (the module runs on this thread: the wait runs the event loop; 5 s at most). Bytes
// beyond a whole answer that came with it show in what it gives.
QByteArray answerOf(QTcpSocket& socket, qsizetype size) {
    QByteArray all = socket.readAll();
    [[maybe_unused]] const bool done = QTest::qWaitFor(
        [&] {
            all += socket.readAll();
            return all.size() >= size || socket.state() != QAbstractSocket::ConnectedState;
        },
        5000);
    return all + socket.readAll();
}
} // namespace

// The door module simulator over real sockets: how it reads and records frames on several
// connections at once, its replies, and the sandbox's module.
class DoorModuleSimTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // Two connections at once, one frame arriving in pieces; a wrong check byte is recorded and
    // left unanswered.
    void framesOnConnectionsAtOnce() {
        DoorModuleSim module;
        QVERIFY(module.listen());
        module.setDoorId(258);
        auto probe = connectTo(module.port());
        auto open = connectTo(module.port());
        auto wrong = connectTo(module.port());
        QVERIFY(probe && open && wrong);
        open->write(kOpen258.left(5));
        open->flush();
        probe->write(kProbe);
        QByteArray bad = kProbe;
        bad[2] = char(0x00);
        wrong->write(bad);
        QVERIFY(module.waitForFrames(2));
        open->write(kOpen258.mid(5));
        QVERIFY(module.waitForFrames(3));

        QCOMPARE(answerOf(*probe, 12), QByteArray::fromHex("00 0A 71 D1 40 E2 01 00 00 00 01 02"));
        QCOMPARE(answerOf(*open, 9), QByteArray::fromHex("00 07 67 C5 40 E2 01 00 01"));
        // The wrong frame came before the open request's last bytes, so an answer to it would
        // have come before the open request's.
        QCOMPARE(answerOf(*wrong, 0), QByteArray());
        QCOMPARE(wrong->state(), QAbstractSocket::ConnectedState);
        int checked = 0;
        for (const DoorModuleSim::Frame& frame : module.frames()) {
            QCOMPARE(frame.userId, 123456u);
            checked += frame.checkByteRight ? 1 : 0;
            if (frame.command == 0xC5) QCOMPARE(frame.doorId, std::optional<quint32>(258));
        }
        QCOMPARE(checked, 2);
        QCOMPARE(module.connectionsAccepted(), 3);
    }

    // The sandbox's module serves the door it was given and logs each frame; without one, it
    // closes every connection unanswered. Its address is in the endpoint file.
    void sandboxModule_data() {
        QTest::addColumn<bool>("serving");
        QTest::newRow("door 9001") << true;
        QTest::newRow("no module in reach") << false;
    }
    void sandboxModule() {
        QFETCH(bool, serving);
        Sandbox sandbox;
        if (serving) sandbox.setDoorModule(9001);
        QVERIFY(sandbox.start());
        const QString file = TestSupport::dataRoot() + QStringLiteral("/endpoints.json");
        QVERIFY(sandbox.writeEndpoints(file));
        EndpointTable::reset();
        QVERIFY(EndpointTable::load(file));
        QCOMPARE(EndpointTable::doorModuleHost(), QStringLiteral("127.0.0.1"));
        QCOMPARE(EndpointTable::port(EndpointTable::Port::DoorModule), sandbox.doorModule()->port());

        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("^door module: probe from user 123456 ")));
        auto socket = connectTo(EndpointTable::port(EndpointTable::Port::DoorModule));
        QVERIFY(socket);
        socket->write(kProbe);
        // Serving: the whole answer; else nothing until the module closes the connection.
        const QByteArray answer = answerOf(*socket, 12);
        QCOMPARE(answer, serving ? QByteArray::fromHex("00 0A 78 D1 40 E2 01 00 00 00 23 29") : QByteArray());
        if (!serving) QCOMPARE(socket->state(), QAbstractSocket::UnconnectedState);
    }
};

NW_TEST(DoorModuleSimTest)
#include "DoorModuleSimTest.moc"
