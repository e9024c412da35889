/*
 * Turns MQTT packets into bytes and back. serialize() builds the body for the packet's type and
 * puts the type, flags and length in front of it. parse() checks that front part, waits until the
 * whole packet is there, and has parseBody() read the fields through a Reader that returns nullopt
 * instead of passing the end. The outputs of parse() are set only for a whole, valid packet, so a
 * caller can append bytes and simply try again.
 */
#include "sim/broker/MqttPacket.h"

#include <optional>

namespace {
// Each length byte carries 7 bits, so four of them reach 268435455.
constexpr int kMaxLengthBytes = 4;
constexpr quint8 kCleanSessionFlag = 0x02;
constexpr quint8 kWillFlag = 0x04;
constexpr quint8 kPasswordFlag = 0x40;
constexpr quint8 kUserNameFlag = 0x80;

// High byte first: 300 goes out as 01 2C.
void appendU16(QByteArray& out, quint16 value) {
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

// The prefix counts UTF-8 bytes, not characters. The text must be at most 65535 bytes for its
// length to fit.
void appendString(QByteArray& out, const QByteArray& utf8) {
    appendU16(out, quint16(utf8.size()));
    out.append(utf8);
}

// Reads the fields of a packet's body, never past its end.
class Reader final {
public:
    explicit Reader(const QByteArray& body)
        : m_body(body) {}

    std::optional<quint8> byte() {
        if (m_at + 1 > m_body.size()) return std::nullopt;
        return quint8(m_body.at(m_at++));
    }
    // The casts to quint8 keep bytes from 0x80 up from being sign-extended. On nullopt the
    // position has not moved.
    std::optional<quint16> u16() {
        if (m_at + 2 > m_body.size()) return std::nullopt;
        const quint16 value = quint16(quint8(m_body.at(m_at)) << 8 | quint8(m_body.at(m_at + 1)));
        m_at += 2;
        return value;
    }
    // When the text is cut short its length has already been consumed, so after nullopt the reader
    // is no good for another try; the callers give the packet up.
    std::optional<QByteArray> string() {
        const std::optional<quint16> length = u16();
        if (!length || m_at + *length > m_body.size()) return std::nullopt;
        const QByteArray value = m_body.mid(m_at, *length);
        m_at += *length;
        return value;
    }
    QByteArray rest() {
        const QByteArray value = m_body.mid(m_at);
        m_at = m_body.size();
        return value;
    }
    bool atEnd() const { return m_at == m_body.size(); }

private:
    // Only a reference: the body must outlive the reader, as parseBody()'s parameter does.
    const QByteArray& m_body;
    qsizetype m_at = 0;
};

// Reads the fields in wire order and checks them together, since one missing field spoils the
// packet whichever it is.
bool parseConnect(Reader& in, MqttPacket& packet) {
    const auto name = in.string();
    const auto level = in.byte();
    const auto flags = in.byte();
    const auto keepAlive = in.u16();
    const auto clientId = in.string();
    if (!name || !level || !flags || !keepAlive || !clientId) return false;
    packet.protocolName = QString::fromUtf8(*name);
    packet.protocolLevel = *level;
    packet.cleanSession = *flags & kCleanSessionFlag;
    packet.hasWill = *flags & kWillFlag;
    packet.hasUserName = *flags & kUserNameFlag;
    packet.hasPassword = *flags & kPasswordFlag;
    packet.keepAlive = *keepAlive;
    packet.clientId = QString::fromUtf8(*clientId);
    // The optional strings come in a fixed order: will topic, will message, user name, password.
    // They are stepped over, not kept. With flags 0xC2 (user name, password, clean session)
    // exactly two strings must follow the client id; a missing one or bytes left over make the
    // packet malformed.
    if (packet.hasWill && (!in.string() || !in.string())) return false;
    if (packet.hasUserName && !in.string()) return false;
    if (packet.hasPassword && !in.string()) return false;
    return in.atEnd();
}

// The flags, the low four bits of the first byte, are looked at for PUBLISH only.
bool parseBody(MqttPacket& packet, quint8 flags, const QByteArray& body) {
    Reader in(body);
    switch (packet.type) {
    case MqttPacket::Type::Connect:
        return parseConnect(in, packet);
    case MqttPacket::Type::Connack: {
        const auto reserved = in.byte();
        const auto code = in.byte();
        if (!reserved || !code) return false;
        packet.returnCode = *code;
        return in.atEnd();
    }
    case MqttPacket::Type::Publish: {
        packet.duplicate = flags & 0x08;
        packet.qos = (flags >> 1) & 0x03;
        packet.retain = flags & 0x01;
        // Two bits can also hold 3, which is no QoS: a first byte of 0x36 ends here.
        if (packet.qos > 2) return false;
        const auto topic = in.string();
        if (!topic) return false;
        packet.topic = QString::fromUtf8(*topic);
        // At QoS 0 there is no packet id, and reading one would eat the first two bytes of the
        // payload.
        if (packet.qos > 0) {
            const auto id = in.u16();
            if (!id) return false;
            packet.packetId = *id;
        }
        // The payload has no length of its own: it is whatever is left, and may be empty.
        packet.payload = in.rest();
        return true;
    }
    case MqttPacket::Type::Puback: {
        const auto id = in.u16();
        if (!id) return false;
        packet.packetId = *id;
        return in.atEnd();
    }
    case MqttPacket::Type::Subscribe: {
        const auto id = in.u16();
        const auto topic = in.string();
        const auto qos = in.byte();
        if (!id || !topic || !qos) return false;
        packet.packetId = *id;
        packet.topic = QString::fromUtf8(*topic);
        packet.qos = *qos;
        in.rest(); // further filters
        return true;
    }
    case MqttPacket::Type::Suback: {
        const auto id = in.u16();
        const auto qos = in.byte();
        if (!id || !qos) return false;
        packet.packetId = *id;
        // The first return code only; further ones are skipped below.
        packet.qos = *qos;
        in.rest();
        return true;
    }
    case MqttPacket::Type::Pingreq:
    case MqttPacket::Type::Pingresp:
    case MqttPacket::Type::Disconnect:
        // These have no body, so a length other than zero is malformed.
        return in.atEnd();
    case MqttPacket::Type::Invalid:
        break;
    }
    return false;
}

// A type added to the enum must be listed here and in parseBody(), or parse() takes it for
// malformed. Numbers without an enumerator, such as 5 or 10, fall through to false.
bool knownType(quint8 type) {
    switch (MqttPacket::Type(type)) {
    case MqttPacket::Type::Connect:
    case MqttPacket::Type::Connack:
    case MqttPacket::Type::Publish:
    case MqttPacket::Type::Puback:
    case MqttPacket::Type::Subscribe:
    case MqttPacket::Type::Suback:
    case MqttPacket::Type::Pingreq:
    case MqttPacket::Type::Pingresp:
    case MqttPacket::Type::Disconnect:
        return true;
    case MqttPacket::Type::Invalid:
        break;
    }
    return false;
}
} // namespace

MqttPacket MqttPacket::connect(const QString& clientId, bool cleanSession, quint16 keepAlive, bool v311) {
    MqttPacket packet;
    packet.type = Type::Connect;
    packet.protocolName = v311 ? QStringLiteral("MQTT") : QStringLiteral("MQIsdp");
    packet.protocolLevel = v311 ? 4 : 3;
    packet.cleanSession = cleanSession;
    packet.keepAlive = keepAlive;
    packet.clientId = clientId;
    return packet;
}

MqttPacket MqttPacket::connack(quint8 returnCode) {
    MqttPacket packet;
    packet.type = Type::Connack;
    packet.returnCode = returnCode;
    return packet;
}

MqttPacket MqttPacket::publish(const QString& topic, const QByteArray& payload, quint8 qos, bool retain) {
    MqttPacket packet;
    packet.type = Type::Publish;
    packet.topic = topic;
    packet.payload = payload;
    packet.qos = qos;
    packet.retain = retain;
    // MQTT wants a packet id other than zero above QoS 0. It is 1 each time, so a caller with
    // several such packets under way has to set packetId itself.
    if (qos > 0) packet.packetId = 1;
    return packet;
}

MqttPacket MqttPacket::subscribe(quint16 packetId, const QString& topic, quint8 qos) {
    MqttPacket packet;
    packet.type = Type::Subscribe;
    packet.packetId = packetId;
    packet.topic = topic;
    packet.qos = qos;
    return packet;
}

// Other fields keep their defaults; for a PUBACK or SUBACK the caller fills in the packet id
// afterwards.
MqttPacket MqttPacket::of(Type type) {
    MqttPacket packet;
    packet.type = type;
    return packet;
}

// Fields that the type does not use are compared too, so two PINGREQs with different topics set do
// not agree.
bool MqttPacket::sameFields(const MqttPacket& a, const MqttPacket& b) {
    return a.type == b.type && a.protocolName == b.protocolName && a.protocolLevel == b.protocolLevel &&
           a.cleanSession == b.cleanSession && a.keepAlive == b.keepAlive && a.clientId == b.clientId &&
           a.returnCode == b.returnCode && a.topic == b.topic && a.payload == b.payload && a.qos == b.qos &&
           a.retain == b.retain && a.packetId == b.packetId;
}

QByteArray MqttPacket::serialize() const {
    quint8 flags = 0;
    QByteArray body;
    switch (type) {
    case Type::Connect: {
        appendString(body, protocolName.toUtf8());
        body.append(char(protocolLevel));
        // Clean session is the only flag written: a set will, user name or password bit would
        // promise strings that the packet does not hold.
        body.append(char(cleanSession ? kCleanSessionFlag : 0));
        appendU16(body, keepAlive);
        appendString(body, clientId.toUtf8());
        break;
    }
    case Type::Connack:
        body.append(char(0));
        body.append(char(returnCode));
        break;
    case Type::Publish:
        // The reverse of the split in parseBody(): a duplicate at QoS 1 gives 0x0A, and with the
        // type a first byte of 0x3A.
        flags = quint8((duplicate ? 0x08 : 0) | (qos & 0x03) << 1 | (retain ? 0x01 : 0));
        appendString(body, topic.toUtf8());
        if (qos > 0) appendU16(body, packetId);
        body.append(payload);
        break;
    case Type::Puback:
        appendU16(body, packetId);
        break;
    case Type::Subscribe:
        // MQTT fixes these bits for SUBSCRIBE, which makes its first byte 0x82.
        flags = 0x02;
        appendU16(body, packetId);
        appendString(body, topic.toUtf8());
        body.append(char(qos));
        break;
    case Type::Suback:
        appendU16(body, packetId);
        body.append(char(qos));
        break;
    case Type::Pingreq:
    case Type::Pingresp:
    case Type::Disconnect:
    case Type::Invalid:
        break;
    }
    QByteArray out;
    out.append(char(quint8(type) << 4 | flags));
    qsizetype length = body.size();
    // Seven bits at a time, lowest first, with the top bit set while more follow: 321 is 2 * 128 +
    // 65 and goes out as C1 02. The loop runs at least once, so an empty body still gets its
    // length byte 00.
    do {
        quint8 digit = length % 128;
        length /= 128;
        if (length > 0) digit |= 0x80;
        out.append(char(digit));
    } while (length > 0);
    return out + body;
}

MqttPacket::Parse MqttPacket::parse(const QByteArray& bytes, MqttPacket& packet, qsizetype& consumed) {
    if (bytes.isEmpty()) return Parse::Incomplete;
    const quint8 first = quint8(bytes.at(0));
    // Checked before the length, so that bytes of no known type are refused at once instead of
    // waiting for more.
    if (!knownType(first >> 4)) return Parse::Malformed;
    qsizetype length = 0;
    qsizetype at = 1;
    for (int shift = 0;; shift += 7) {
        // Comes before the check for more bytes: four length bytes that all announce another are
        // malformed without waiting for a fifth.
        if (at - 1 == kMaxLengthBytes) return Parse::Malformed;
        if (at >= bytes.size()) return Parse::Incomplete;
        const quint8 digit = quint8(bytes.at(at++));
        // For C1 02 this adds 65, then 2 << 7 = 256, making 321; with three bytes in front,
        // consumed becomes 324.
        length |= qsizetype(digit & 0x7F) << shift;
        if (!(digit & 0x80)) break;
    }
    if (bytes.size() < at + length) return Parse::Incomplete;
    // Read into a local packet, so that a malformed body leaves the caller's packet and consumed
    // untouched.
    MqttPacket read;
    read.type = Type(first >> 4);
    if (!parseBody(read, first & 0x0F, bytes.mid(at, length))) return Parse::Malformed;
    packet = read;
    consumed = at + length;
    return Parse::Complete;
}
