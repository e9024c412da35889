#include "door/PVFirstPageHelper.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/TcpClient.h"
#include "sim/door/DoorModuleSim.h"
#include "store/ObjectStore.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/StoreModel.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QTest>

using Behaviour = DoorModuleSim::Behaviour;

namespace {
// The replies a helper handed over: "door <hex>" and "result <hex>".
class Receiver final : public QObject, public PVFirstPageHelperDelegate {
public:
    QStringList replies;
    void didWiFiRequestReturnWith(const QByteArray& reply) override {
        replies << QStringLiteral("door ") + QString::fromLatin1(reply.toHex(' '));
    }
    void didWiFiReturnWith(const QByteArray& reply) override {
        replies << QStringLiteral("result ") + QString::fromLatin1(reply.toHex(' '));
    }
};

void storeUserId(const QString& id) {
    UserInfoHelper::share()->saveUserInfoWith({{"user", QVariantMap{{"id", id}}}, {"bind", QVariantList()}});
}
} // namespace

Q_DECLARE_METATYPE(DoorModuleSim::Behaviour)

namespace {
// The door module client against the module simulator on loopback: the frames that reach it, the
// replies handed over or dropped, the time-outs, and one request replacing another.
class PVFirstPageHelperTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DoorModuleSim> m_module;
    std::unique_ptr<Receiver> m_receiver;
    std::unique_ptr<PVFirstPageHelper> m_helper;

    // The connection of the last request has ended: its reply was handed over or dropped, or it
    // failed; nothing more comes of it.
    bool requestEnded() const {
        const TcpClient* socket = m_helper->asyncSocket();
        return !socket || socket->isDisconnected();
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_module = std::make_unique<DoorModuleSim>();
        QVERIFY(m_module->listen());
        m_module->setDoorId(258);
        EndpointTable::setPort(EndpointTable::Port::DoorModule, m_module->port());
        m_receiver = std::make_unique<Receiver>();
        m_helper = std::make_unique<PVFirstPageHelper>();
        m_helper->setDelegate(m_receiver.get());
        storeUserId(QStringLiteral("123456"));
    }
    void cleanup() {
        m_helper.reset();
        m_module.reset();
    }

    // Each request on a connection of its own; the probe carries its tag, the open request the
    // user id as tag; what the module answers is handed over whole.
    void probeAndOpen() {
        m_helper->wifiOpenRequse(1);
        QTRY_COMPARE(m_receiver->replies, (QStringList{"door 00 0a 71 d1 40 e2 01 00 00 00 01 02"}));
        m_helper->openTheDoor(258);
        QTRY_COMPARE(m_receiver->replies.size(), 2);
        QCOMPARE(m_receiver->replies.last(), QStringLiteral("result 00 07 67 c5 40 e2 01 00 01"));
        const QList<DoorModuleSim::Frame> frames = m_module->frames();
        QCOMPARE(frames.size(), 2);
        QCOMPARE(frames.at(0).bytes, QByteArray::fromHex("00 07 62 C1 40 E2 01 00 00"));
        QCOMPARE(frames.at(1).command, quint8(0xC5));
        QCOMPARE(frames.at(1).doorId, std::optional<quint32>(258));
        QCOMPARE(frames.at(1).userId, 123456u);
        QVERIFY(frames.at(1).checkByteRight);
        QCOMPARE(m_module->connectionsAccepted(), 2);
        QTRY_COMPARE(m_module->openConnections(), 0); // closed after the reply
    }

    // No stored user: the probe goes out for user 0.
    void probeWithoutUser() {
        UserInfoHelper::share()->saveUserInfoWith({});
        m_helper->wifiOpenRequse(0);
        QVERIFY(m_module->waitForFrames(1));
        QCOMPARE(m_module->frames().first().bytes, QByteArray::fromHex("00 07 C1 C1 00 00 00 00 00"));
        QTRY_COMPARE(m_receiver->replies.size(), 1);
    }

    // How the module answers and what reaches the delegate ("" nothing).
    void moduleAnswers_data() {
        QTest::addColumn<Behaviour>("behaviour");
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("handed");
        QTest::newRow("silence") << Behaviour::Silent << false << "";
        QTest::newRow("closed unanswered") << Behaviour::CloseUnanswered << false << "";
        QTest::newRow("wrong check byte in the reply") << Behaviour::WrongCheckByte << false << "door";
        QTest::newRow("another user's id") << Behaviour::OtherUser << false << "";
        QTest::newRow("wrong length byte") << Behaviour::WrongLength << false << "";
        QTest::newRow("under 8 bytes") << Behaviour::Short << false << "";
        QTest::newRow("not opened") << Behaviour::NotOpened << true << "";
        QTest::newRow("9-byte door reply ending in 01") << Behaviour::NineByteDoorReply << false << "result";
    }
    void moduleAnswers() {
        QFETCH(Behaviour, behaviour);
        QFETCH(bool, open);
        QFETCH(QString, handed);
        if (handed.isEmpty()) Timer::setAnswerRate(50); // the 5 s read time-out in 0.1 s
        m_module->setBehaviour(behaviour);
        if (open)
            m_helper->openTheDoor(258);
        else
            m_helper->wifiOpenRequse(0);
        QVERIFY(m_module->waitForFrames(1));
        if (handed.isEmpty()) {
            // The request ended (its reply dropped, or its 5 s read time-out): nothing more can
            // come of it.
            QTRY_VERIFY(requestEnded());
            QCOMPARE(m_receiver->replies, QStringList());
        } else {
            QTRY_COMPARE(m_receiver->replies.size(), 1);
            QVERIFY(m_receiver->replies.first().startsWith(handed + u' '));
        }
    }

    // TCP is a stream: the reply is read whole however it is cut into pieces on the way, and of
    // two replies that come in one piece the first is the reply.
    void replyInPieces_data() {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QList<int>>("cuts");
        QTest::addColumn<Behaviour>("behaviour");
        QTest::addColumn<QString>("handed");
        const QString door = QStringLiteral("door 00 0a 71 d1 40 e2 01 00 00 00 01 02");
        const QString result = QStringLiteral("result 00 07 67 c5 40 e2 01 00 01");
        QTest::newRow("door reply in halves") << false << QList<int>{6} << Behaviour::Answer << door;
        QTest::newRow("inside the header") << false << QList<int>{1} << Behaviour::Answer << door;
        QTest::newRow("after the length byte") << false << QList<int>{2} << Behaviour::Answer << door;
        QTest::newRow("before the last byte") << false << QList<int>{11} << Behaviour::Answer << door;
        QTest::newRow("door reply a byte at a time")
            << false << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << Behaviour::Answer << door;
        QTest::newRow("result a byte at a time")
            << true << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << Behaviour::Answer << result;
        QTest::newRow("result in three pieces") << true << QList<int>{3, 8} << Behaviour::Answer << result;
        QTest::newRow("two door replies in one read")
            << false << QList<int>{} << Behaviour::TwoReplies << door;
        QTest::newRow("two results in one read") << true << QList<int>{} << Behaviour::TwoReplies << result;
        QTest::newRow("two replies, cut inside the second")
            << false << QList<int>{14} << Behaviour::TwoReplies << door;
    }
    void replyInPieces() {
        QFETCH(bool, open);
        QFETCH(QList<int>, cuts);
        QFETCH(Behaviour, behaviour);
        QFETCH(QString, handed);
        m_module->setBehaviour(behaviour);
        m_module->setCuts(cuts);
        if (open)
            m_helper->openTheDoor(258);
        else
            m_helper->wifiOpenRequse(0);
        QTRY_COMPARE(m_receiver->replies, QStringList{handed});
        // The connection closes after the reply; nothing more is handed over.
        QTRY_VERIFY(requestEnded());
        QTRY_COMPARE(m_module->openConnections(), 0);
        QCOMPARE(m_receiver->replies, QStringList{handed});
    }

    // Nothing listens (no module in reach), or the connect never completes: the request ends, the
    // second within its 5 s from the send (the write's time-out), and the end is logged; nobody
    // else hears of it.
    void connectFails_data() {
        QTest::addColumn<bool>("refused"); // else it hangs
        QTest::addColumn<int>("code");
        QTest::newRow("refused") << true << TcpError::kRefusedCode;
        QTest::newRow("a connect that hangs") << false << TcpError::kWriteTimeoutCode;
    }
    void connectFails() {
        QFETCH(bool, refused);
        QFETCH(int, code);
        Timer::setAnswerRate(50); // the 5 s in 0.1 s
        QVERIFY(refused ? m_module->setRefusing(true) : m_module->setNeverAccepting());
        QTest::ignoreMessage(QtInfoMsg,
                             QRegularExpression(QStringLiteral("^error:.*\\(code %1\\)$").arg(code)));
        m_helper->wifiOpenRequse(0);
        QTRY_VERIFY(requestEnded());
        QCOMPARE(m_receiver->replies, QStringList());
        QCOMPARE(m_module->frames().size(), 0);
        QCOMPARE(m_module->connectionsAccepted(), 0);
    }

    // A second request while the first waits closes the first connection: only the second can
    // answer.
    void secondRequestReplacesTheFirst() {
        Timer::setRate(1);
        Timer::setAnswerRate(1); // the first waits its full 5 s
        m_module->setDelay(300);
        m_helper->wifiOpenRequse(0);
        QVERIFY(m_module->waitForFrames(1));
        const QPointer<TcpClient> first = m_helper->asyncSocket();
        m_module->setDelay(0);
        m_helper->openTheDoor(258);
        QVERIFY(!first || first->isDisconnected()); // closed at once: it can hand nothing over
        QVERIFY(m_module->waitForFrames(2));
        QTRY_COMPARE(m_receiver->replies.size(), 1);
        QVERIFY(m_receiver->replies.first().startsWith(QStringLiteral("result ")));
        QTRY_VERIFY(requestEnded());
        QCOMPARE(m_receiver->replies.size(), 1);
    }

    // The opened door's position among the selected village's rows, from 0; 0 when absent.
    void openedDoorRecord_data() {
        QTest::addColumn<QString>("doorId");
        QTest::addColumn<QString>("stored");
        QTest::newRow("first") << "10"
                               << "0";
        QTest::newRow("third") << "9"
                               << "2";
        QTest::newRow("of another village") << "5"
                                            << "0";
    }
    void openedDoorRecord() {
        QFETCH(QString, doorId);
        QFETCH(QString, stored);
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "12"}});
        PVDoorShortKeyAPI::share()->saveFirstPageClockMsg({QVariantMap{{"did", 9}, {"species", 0}},
                                                           QVariantMap{{"did", 10}, {"species", 0}},
                                                           QVariantMap{{"did", 2}, {"species", 0}}},
                                                          QStringLiteral("12"));
        PVDoorShortKeyAPI::share()->saveFirstPageClockMsg({QVariantMap{{"did", 5}}}, QStringLiteral("13"));
        m_helper->saveOpenRecord(doorId);
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::LocalDoorMsg), stored);
    }
};
} // namespace

NW_TEST(PVFirstPageHelperTest)
#include "PVFirstPageHelperTest.moc"
