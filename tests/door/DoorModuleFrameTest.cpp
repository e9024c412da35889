/*
 * Checks the bytes of the frames sent to a door module and the verdict on what comes back.
 * requests() turns the user text into a field with userIdField and hands it to probe or open,
 * comparing whole frames. replies() judges each reply against the field of one fixed user with
 * evaluate, and separately asks replyDoorId which door it names. Both work on plain byte arrays,
 * so no connection is needed.
 */
#include "door/DoorModuleFrame.h"
#include "support/TestSupport.h"

#include <QTest>

using DoorModuleFrame::Verdict;

namespace {
// fromHex skips characters that are not hex digits, so the bytes can be spaced apart.
QByteArray bytes(const char* hexText) {
    return QByteArray::fromHex(hexText);
}
} // namespace

Q_DECLARE_METATYPE(DoorModuleFrame::Verdict)

// The door module's frames as values: the requests built byte for byte, and the acceptance test
// of a reply.
class DoorModuleFrameTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void requests_data() {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<qint64>("doorId"); // -1: the probe
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("probe, no user") << "" << qint64(-1) << bytes("00 07 C1 C1 00 00 00 00 00");
        QTest::newRow("probe, user 1") << "1" << qint64(-1) << bytes("00 07 C0 C1 01 00 00 00 00");
        // Byte 1 is the frame size minus 2 (9 - 2 = 07) and byte 2 is the XOR of the bytes after
        // it: C1 ^ 40 ^ E2 ^ 01 = 62. The user id goes low byte first.
        QTest::newRow("probe, user 123456") << "123456" << qint64(-1) << bytes("00 07 62 C1 40 E2 01 00 00");
        // The door id goes high byte first, between two copies of the user id. The copies cancel
        // in the XOR, so the check byte is C5 ^ 01 ^ 02 = C6 for either user.
        QTest::newRow("open 258, user 1")
            << "1" << qint64(258) << bytes("00 0E C6 C5 01 00 00 00 00 00 01 02 01 00 00 00");
        QTest::newRow("open 258, user 123456")
            << "123456" << qint64(258) << bytes("00 0E C6 C5 40 E2 01 00 00 00 01 02 40 E2 01 00");
        // Only the low 32 bits of a user id go out: 4294967297 is sent as 1.
        QTest::newRow("user above 32 bits")
            << "4294967297" << qint64(-1) << bytes("00 07 C0 C1 01 00 00 00 00");
        // 10^20 modulo 2^32 is 0x63100000, so reading the digits has to wrap; saturating at 64
        // bits would give other bytes.
        QTest::newRow("user far above 64 bits")
            << "100000000000000000000" << qint64(-1) << bytes("00 07 B2 C1 00 00 10 63 00");
        QTest::newRow("number at the start of the text")
            << " 12abc" << qint64(-1) << bytes("00 07 CD C1 0C 00 00 00 00");
        QTest::newRow("no number") << "abc" << qint64(-1) << bytes("00 07 C1 C1 00 00 00 00 00");
        QTest::newRow("door above 32 bits")
            << "1" << qint64(0x100000102LL) << bytes("00 0E C6 C5 01 00 00 00 00 00 01 02 01 00 00 00");
    }
    void requests() {
        QFETCH(QString, userId);
        QFETCH(qint64, doorId);
        QFETCH(QByteArray, frame);
        const QByteArray user = DoorModuleFrame::userIdField(userId);
        QCOMPARE(doorId < 0 ? DoorModuleFrame::probe(user) : DoorModuleFrame::open(doorId, user), frame);
    }

    void replies_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<Verdict>("verdict");
        QTest::addColumn<int>("doorId"); // -1: none named
        // The user is 123456 (40 E2 01 00).
        QTest::newRow("door reply for door 258")
            << bytes("00 0A 5A D1 40 E2 01 00 00 00 01 02") << Verdict::DoorReply << 258;
        QTest::newRow("check byte not read")
            << bytes("00 0A 00 D1 40 E2 01 00 00 00 01 02") << Verdict::DoorReply << 258;
        // replyDoorId does not depend on the verdict: a dropped reply can still name door 258.
        QTest::newRow("another user")
            << bytes("00 0A 5A D1 41 E2 01 00 00 00 01 02") << Verdict::Dropped << 258;
        QTest::newRow("length byte off")
            << bytes("00 0B 5A D1 40 E2 01 00 00 00 01 02") << Verdict::Dropped << 258;
        QTest::newRow("first of two segments") << bytes("00 0A 5A D1 40 E2") << Verdict::Dropped << -1;
        QTest::newRow("under 8 bytes, length right")
            << bytes("00 05 5A D1 40 E2 01") << Verdict::Dropped << -1;
        QTest::newRow("door reply of 10 bytes")
            << bytes("00 08 5A D1 40 E2 01 00 00 00") << Verdict::DoorReply << -1;
        // D1 makes a door reply only from 10 bytes on; at 9 bytes the last byte decides, as it
        // does for C5.
        QTest::newRow("9-byte D1 ending in 01 is a result")
            << bytes("00 07 00 D1 40 E2 01 00 01") << Verdict::ResultReply << -1;
        QTest::newRow("result: opened") << bytes("00 07 00 C5 40 E2 01 00 01") << Verdict::ResultReply << -1;
        QTest::newRow("result: not opened") << bytes("00 07 00 C5 40 E2 01 00 00") << Verdict::Dropped << -1;
        QTest::newRow("nothing") << QByteArray() << Verdict::Dropped << -1;
    }
    void replies() {
        QFETCH(QByteArray, reply);
        QFETCH(Verdict, verdict);
        QFETCH(int, doorId);
        QCOMPARE(DoorModuleFrame::evaluate(reply, DoorModuleFrame::userIdField(QStringLiteral("123456"))),
                 verdict);
        const std::optional<int> named = DoorModuleFrame::replyDoorId(reply);
        QCOMPARE(named.value_or(-1), doorId);
    }
};

NW_TEST(DoorModuleFrameTest)
#include "DoorModuleFrameTest.moc"
