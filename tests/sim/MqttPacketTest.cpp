/*
 * Turns packets into bytes and back as plain values, with no socket. QTest runs each test once per
 * row of the data function named after it. Good packets pass through serialize and then parse; bad
 * ones are written as hex and go to parse alone, which must tell Incomplete from Malformed.
 */
#include "sim/broker/MqttPacket.h"
#include "support/TestSupport.h"

#include <QTest>

Q_DECLARE_METATYPE(MqttPacket)

namespace {
MqttPacket publishOf(qsizetype payloadSize, quint8 qos, bool retain) {
    MqttPacket packet = MqttPacket::publish(QStringLiteral("demo@00000000000000012301"),
                                            QByteArray(payloadSize, 'x'), qos, retain);
    // A packet id travels only above QoS 0. 513 is 02 01, so swapped bytes would read as another
    // number.
    if (qos > 0) packet.packetId = 513;
    return packet;
}

} // namespace

// The broker simulator's packets as values: exact bytes, a round trip through parse, packets that
// arrive in pieces, and bytes that are no packet.
class MqttPacketTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void bytes_data() {
        QTest::addColumn<MqttPacket>("packet");
        QTest::addColumn<QByteArray>("bytes");
        // The length 10 is 16 bytes: 8 for the prefixed protocol name, 4 for version, flags and
        // keep-alive, 4 for the prefixed id. Flag 02 is the clean session asked for by true.
        QTest::newRow("CONNECT 3.1") << MqttPacket::connect("ab", true, 60)
                                     << QByteArray::fromHex("10 10 0006 4D5149736470 03 02 003C 0002 6162");
        QTest::newRow("CONNECT 3.1.1") << MqttPacket::connect("ab", false, 10, true)
                                       << QByteArray::fromHex("10 0E 0004 4D515454 04 00 000A 0002 6162");
        QTest::newRow("CONNACK refused") << MqttPacket::connack(5) << QByteArray::fromHex("20 02 00 05");
        QTest::newRow("PUBLISH QoS 0")
            << MqttPacket::publish("t", "hi") << QByteArray::fromHex("30 05 0001 74 6869");
        // 33 is type 3, QoS 1 in bits 1 and 2, retain in bit 0. The two id bytes raise the length
        // from 5 to 7.
        QTest::newRow("PUBLISH QoS 1 retained")
            << MqttPacket::publish("t", "hi", 1, true) << QByteArray::fromHex("33 07 0001 74 0001 6869");
        QTest::newRow("SUBSCRIBE") << MqttPacket::subscribe(7, "t", 0)
                                   << QByteArray::fromHex("82 06 0007 0001 74 00");
        QTest::newRow("PINGREQ") << MqttPacket::of(MqttPacket::Type::Pingreq) << QByteArray::fromHex("C0 00");
        QTest::newRow("DISCONNECT") << MqttPacket::of(MqttPacket::Type::Disconnect)
                                    << QByteArray::fromHex("E0 00");
    }
    void bytes() {
        QFETCH(MqttPacket, packet);
        QFETCH(QByteArray, bytes);
        QCOMPARE(packet.serialize().toHex(' '), bytes.toHex(' '));
        MqttPacket read;
        qsizetype consumed = 0;
        // The extra 30 stands for the start of a next packet; parse must leave it out of consumed.
        QCOMPARE(MqttPacket::parse(bytes + "\x30", read, consumed), MqttPacket::Parse::Complete);
        QCOMPARE(consumed, bytes.size());
        QVERIFY(MqttPacket::sameFields(read, packet));
    }

    // Lengths of one to three bytes; every shorter prefix is incomplete.
    void lengthsAndPieces_data() {
        QTest::addColumn<MqttPacket>("packet");
        QTest::addColumn<int>("lengthBytes");
        // 27 is the topic's 25 bytes and their 2-byte length. One length byte holds up to 127; two
        // hold up to 16383, which the third row exceeds with 20000 + 27 + 2.
        QTest::newRow("127 bytes") << publishOf(127 - 27, 0, false) << 1;
        QTest::newRow("128 bytes") << publishOf(128 - 27, 0, false) << 2;
        QTest::newRow("20000 bytes, QoS 1") << publishOf(20000, 1, false) << 3;
        QTest::newRow("long client id") << MqttPacket::connect(QString(300, 'c'), true, 60) << 2;
    }
    void lengthsAndPieces() {
        QFETCH(MqttPacket, packet);
        QFETCH(int, lengthBytes);
        const QByteArray bytes = packet.serialize();
        for (int i = 1; i <= lengthBytes; ++i)
            QCOMPARE(bool(quint8(bytes.at(i)) & 0x80), i < lengthBytes);
        MqttPacket read;
        qsizetype consumed = 0;
        // Cuts lie a fiftieth of the packet apart, at 0, 400, 800 and so on for the 20033-byte
        // row; the minimum of 1 keeps the loop moving.
        for (qsizetype n = 0; n < bytes.size(); n += std::max<qsizetype>(1, bytes.size() / 50))
            QCOMPARE(MqttPacket::parse(bytes.left(n), read, consumed), MqttPacket::Parse::Incomplete);
        QCOMPARE(MqttPacket::parse(bytes, read, consumed), MqttPacket::Parse::Complete);
        QVERIFY(MqttPacket::sameFields(read, packet));
    }

    void malformed_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unknown type") << QByteArray::fromHex("F0 00");
        QTest::newRow("five length bytes") << QByteArray::fromHex("30 FF FF FF FF 01");
        // All 3 announced bytes are here, yet the string claims 5. More input cannot mend that, so
        // this is Malformed, not Incomplete.
        QTest::newRow("string past the end") << QByteArray::fromHex("30 03 0005 74");
        QTest::newRow("QoS 3") << QByteArray::fromHex("36 03 0001 74");
        QTest::newRow("CONNECT cut short") << QByteArray::fromHex("10 04 0006 4D51");
        QTest::newRow("PINGREQ with a body") << QByteArray::fromHex("C0 01 00");
    }
    void malformed() {
        QFETCH(QByteArray, bytes);
        MqttPacket read;
        qsizetype consumed = 0;
        QCOMPARE(MqttPacket::parse(bytes, read, consumed), MqttPacket::Parse::Malformed);
    }
};

NW_TEST(MqttPacketTest)
#include "MqttPacketTest.moc"
