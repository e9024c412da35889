/*
 * Runs the complete sandbox and talks to it over local sockets: TCP for gateway commands, UDP for
 * discovery and HTTP for the cloud and base servers. Each helper sends one request, processes
 * events until the answer or a timeout, and gives back an empty value when nothing came, so a
 * silent server fails a comparison instead of hanging the test. Commands change what the sandbox
 * answers later, so the steps inside a test depend on their order. Each test starts a sandbox of
 * its own.
 */
#include "SimTestSupport.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpClient.h"
#include "sim/Sandbox.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>

namespace {
const QString kWaitingKey = QStringLiteral("00000000000001016002"); // 102室, village 101, house 6002

// One command to the sandbox's gateway command port and its answer (empty when none came).
QVariantMap sendCommand(const QVariantMap& message) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost),
                         EndpointTable::port(EndpointTable::Port::GatewayCommand));
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 5000)) return {};
    socket.write(QJsonDocument::fromVariant(message).toJson(QJsonDocument::Compact));
    QVariantMap answer;
    (void)QTest::qWaitFor(
        [&] {
            // peek leaves the bytes in the buffer. If the answer comes in pieces, a partial text
            // parses to an empty map and the next round parses again from the start; reading would
            // lose the first piece.
            answer = QJsonDocument::fromJson(socket.peek(socket.bytesAvailable())).toVariant().toMap();
            return !answer.isEmpty();
        },
        5000);
    return answer;
}

// The CNT with every field filled in; only the password varies. The "ID" sent here is the one
// discovery must report once the login is accepted.
QVariantMap firstLogin(const QString& password) {
    return sendCommand({{"MT", "CNT"},
                        {"UI", kWaitingKey},
                        {"MC", "127.0.0.1"},
                        {"PW", password},
                        {"UA", "guest"},
                        {"ID", "10002"},
                        {"UF", "0"},
                        {"HI", "6002"}});
}

// The discovery answer for a house key ("" when none came).
QByteArray discover(const QString& houseKey) {
    QUdpSocket probe;
    // Port 0 lets the system pick a free port, to which the answer comes back.
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    // The key goes into the JSON text unescaped, so it must contain no quotes or backslashes.
    probe.writeDatagram(QStringLiteral(R"({"MT":"SCN","UI":"%1"})").arg(houseKey).toUtf8(),
                        QHostAddress(QHostAddress::LocalHost),
                        EndpointTable::port(EndpointTable::Port::GatewayDiscovery));
    if (!QTest::qWaitFor([&] { return probe.hasPendingDatagrams(); }, 2000)) return {};
    // The buffer takes its size from the waiting datagram and readDatagram fills it, so it needs
    // no initial value.
    QByteArray answer(int(probe.pendingDatagramSize()), Qt::Uninitialized);
    probe.readDatagram(answer.data(), answer.size());
    return answer;
}

QString cloudRet(const QString& houseKey) {
    HttpClient cloud(EndpointTable::origin(EndpointTable::Server::Cloud));
    cloud.setRequestFormat(HttpClient::RequestFormat::Json);
    // Doubles as the sign that the reply is there. A reply without "ret" leaves it invalid, so the
    // wait runs its full five seconds and the result is an empty string.
    QVariant ret;
    cloud.POST(QStringLiteral("/query"), QVariantMap{{"method", "query_ap"}, {"house_id", houseKey}},
               [&ret](const QVariant& reply, const HttpError&) { ret = reply.toMap().value("ret"); });
    (void)QTest::qWaitFor([&] { return ret.isValid(); }, 5000);
    return ret.toString();
}

// One page of "record/load" from the sandbox's base server.
QVariantMap records(const QString& houseId, int pageNo) {
    HttpClient base(EndpointTable::origin(EndpointTable::Server::Base));
    QVariant reply;
    // Kept apart from `reply`, so that a callback with an empty reply ends the wait too.
    bool done = false;
    base.POST(QStringLiteral("/sh/ci/record/load"),
              QVariantMap{{"houseId", houseId}, {"pageNo", QString::number(pageNo)}, {"pageSize", "10"}},
              [&](const QVariant& answer, const HttpError&) {
                  reply = answer;
                  done = true;
              });
    (void)QTest::qWaitFor([&] { return done; }, 5000);
    return reply.toMap();
}
} // namespace

// The sandbox's gateway of 102室 before and after its first login, and the operation records the
// demo gateways keep.
class DemoGatewayFirstLoginTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test, so the timer rate is in place before a sandbox is created.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    // Discovery, cloud and command port must agree at each stage: all three show the gateway as
    // not set up before the login, and all three show it as ready afterwards.
    void firstLoginOf102() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QCOMPARE(QJsonDocument::fromJson(discover(kWaitingKey))
                     .toVariant()
                     .toMap()
                     .value("DA")
                     .toMap()
                     .value("ID"),
                 QVariant("NULL"));
        QCOMPARE(cloudRet(kWaitingKey), QStringLiteral("300"));
        // Before its first login the gateway refuses the home page's own CNT.
        QCOMPARE(sendCommand({{"MT", "CNT"}, {"UI", kWaitingKey}, {"MC", ""}, {"PW", ""}, {"UF", "0"}})
                     .value("RS"),
                 QVariant("300"));

        // The wrong password must change nothing: the same gateway still takes its first login
        // with the right one just below.
        const QVariantMap refused = firstLogin(QStringLiteral("000000"));
        QCOMPARE(refused.value("RS"), QVariant("300"));
        QCOMPARE(refused.value("TT"), QVariant(QStringLiteral("网关密码错误")));

        const QVariantMap accepted = firstLogin(QStringLiteral("666888"));
        QCOMPARE(accepted.value("RS"), QVariant("200"));
        QStringList rooms;
        for (const QVariant& room : accepted.value("DA").toMap().value("CR").toList())
            rooms << room.toMap().value("RN").toString();
        // Compares number and order of the rooms as well as their names.
        QCOMPARE(rooms, (QStringList{"场景", "安防", "客厅", "卧室"}));
        const QVariantMap da =
            QJsonDocument::fromJson(discover(kWaitingKey)).toVariant().toMap().value("DA").toMap();
        QCOMPARE(da.value("ID"), QVariant("10002"));
        QCOMPARE(cloudRet(kWaitingKey), QStringLiteral("200"));
        // Logged in, it runs commands like any demo gateway, and keeps a record of each.
        QCOMPARE(records("6002", 1).value("code"), QVariant(300));
        QCOMPARE(sendCommand({{"MT", "HDD"}, {"UI", kWaitingKey}, {"DI", "11"}, {"HN", "2"}}).value("RS"),
                 QVariant("200"));
        // Exactly one record is expected, though two login attempts and a refused CNT came before
        // the switch command: those leave no record.
        const QVariantMap page = records("6002", 1);
        QCOMPARE(page.value("code"), QVariant(200));
        const QVariantList list = page.value("result").toMap().value("result").toList();
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().toMap().value("deviceName"), QVariant(QStringLiteral("客厅灯")));
        QCOMPARE(list.first().toMap().value("handleType"), QVariant(15));
    }

    // demo's house starts with 23 records in pages of 10; a command adds one at the top.
    void recordsOfTheDemoHouse() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QList<int> sizes;
        // 23 records in pages of 10 make pages of 10, 10 and 3. "totalPage" must be the same
        // whichever page is asked for.
        for (int pageNo : {1, 2, 3}) {
            const QVariantMap result = records("6001", pageNo).value("result").toMap();
            QCOMPARE(result.value("totalPage"), QVariant(3));
            QCOMPARE(result.value("pageNo"), QVariant(pageNo));
            sizes << int(result.value("result").toList().size());
        }
        QCOMPARE(sizes, (QList<int>{10, 10, 3}));
        QCOMPARE(sendCommand({{"MT", "ALN"}, {"UI", SimTest::kDemoHouseKey}}).value("RS"), QVariant("200"));
        const QVariantMap first =
            records("6001", 1).value("result").toMap().value("result").toList().first().toMap();
        QCOMPARE(first.value("handleType"), QVariant(42));
        QCOMPARE(first.value("referencedId"), QVariant("258"));
        // The new record pushes the others down by one: 24 records leave 4 on the last page.
        QCOMPARE(records("6001", 3).value("result").toMap().value("result").toList().size(), 4);
        // A curtain stopped is no record of its own; a device deleted is one.
        QCOMPARE(sendCommand({{"MT", "HDD"}, {"UI", SimTest::kDemoHouseKey}, {"DI", "31"}, {"HN", "3"}})
                     .value("RS"),
                 QVariant("200"));
        QCOMPARE(sendCommand({{"MT", "DSD"}, {"UI", SimTest::kDemoHouseKey}, {"DI", "12"}}).value("RS"),
                 QVariant("200"));
        const QVariantList newest = records("6001", 1).value("result").toMap().value("result").toList();
        // The deletion is on top and the "all off" from before comes right after it, which shows
        // that the curtain command between them, though answered "200", was not recorded.
        QCOMPARE(newest.at(0).toMap().value("handleType"), QVariant(10));
        QCOMPARE(newest.at(0).toMap().value("deviceName"), QVariant(QStringLiteral("落地扇")));
        QCOMPARE(newest.at(1).toMap().value("handleType"), QVariant(42));
        // A house without records gets a message to show, not an empty page.
        QCOMPARE(records("7777", 1).value("msg"), QVariant(QStringLiteral("暂无操作记录")));
    }
};

NW_TEST(DemoGatewayFirstLoginTest)
#include "DemoGatewayFirstLoginTest.moc"
