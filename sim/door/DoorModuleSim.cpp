/*
 * Plays a door module that answers probes and open requests over TCP. readFrom() cuts frames off
 * the stream by their length byte, parse() reads their fields, and each frame is recorded and
 * signalled before answer() deals with it. replyTo() only builds bytes, choosing them by the door
 * id and the behaviour set; answer() sends them after the delay, closes the connection or does
 * nothing.
 */
#include "sim/door/DoorModuleSim.h"

#include "platform/foundation/Log.h"
#include "sim/SimWait.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {
constexpr quint8 kProbe = 0xC1;
constexpr quint8 kOpen = 0xC5;
constexpr quint8 kDoorReply = 0xD1;
constexpr int kHeader = 8; // up to and with the user id field
constexpr int kSplitPauseMs = 200;

// Needs four bytes from `at` on; callers check the size first. Used for the user id: 2A 01 00 00
// is 298.
quint32 littleEndian(const QByteArray& bytes, int at) {
    quint32 value = 0;
    for (int b = 0; b < 4; ++b)
        value |= quint32(quint8(bytes.at(at + b))) << (8 * b);
    return value;
}

// Used for the door id, which has the opposite byte order to the user id: 00 00 01 2A is 298.
quint32 bigEndian(const QByteArray& bytes, int at) {
    quint32 value = 0;
    for (int b = 0; b < 4; ++b)
        value = (value << 8) | quint8(bytes.at(at + b));
    return value;
}

QByteArray userField(quint32 userId) {
    QByteArray field;
    for (int b = 0; b < 4; ++b)
        field.append(char((userId >> (8 * b)) & 0xFF));
    return field;
}

// 00, length, check byte, kind, then the rest; the check byte is the XOR from the kind on.
QByteArray reply(quint8 kind, const QByteArray& rest) {
    QByteArray out;
    out.append(char(0x00));
    // Counts the check byte, the kind and the rest, but not the first two bytes: 8 bytes of rest
    // give 0x0A in a reply of 12. The rest can be 253 bytes at most for this to fit.
    out.append(char(quint8(2 + rest.size())));
    quint8 check = kind;
    for (char byte : rest)
        check ^= quint8(byte);
    out.append(char(check));
    out.append(char(kind));
    out.append(rest);
    return out;
}

QString hex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ')).toUpper();
}
} // namespace

DoorModuleSim::DoorModuleSim(QObject* parent)
    : QObject(parent) {}

DoorModuleSim::~DoorModuleSim() {
    for (QTcpSocket* socket : std::as_const(m_connections)) {
        // Without this, abort() would run the disconnected handler, which removes the socket from
        // the list being walked.
        QObject::disconnect(socket, nullptr, this, nullptr);
        socket->abort();
    }
}

bool DoorModuleSim::listen(quint16 port) {
    return m_server.listen(port);
}

bool DoorModuleSim::setNeverAccepting() {
    return m_server.listenWithoutAccepting();
}

bool DoorModuleSim::setRefusing(bool refusing) {
    return m_server.setRefusing(refusing);
}

bool DoorModuleSim::waitForFrames(int count, int timeoutMs) {
    return SimWait::until(
        this, &DoorModuleSim::frameReceived, [this, count] { return m_frames.size() >= count; }, timeoutMs);
}

void DoorModuleSim::accept(QTcpSocket* socket) {
    ++m_accepted;
    m_connections.append(socket);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        m_connections.removeOne(socket);
        socket->deleteLater();
    });
    // Bytes that came before readyRead was connected would bring no signal of their own, so they
    // are read now.
    readFrom(socket);
}

void DoorModuleSim::readFrom(QTcpSocket* socket) {
    // Byte 1 says how many bytes follow it after the check byte: the frame is byte 1 plus 2 long.
    while (socket->bytesAvailable() >= 2) {
        // Only peeked at, so that an unfinished frame stays whole in the socket and is measured
        // again when more arrives.
        const QByteArray head = socket->peek(2);
        const qint64 length = qint64(quint8(head.at(1))) + 2;
        if (socket->bytesAvailable() < length) return;
        const Frame frame = parse(socket->read(length));
        m_frames.append(frame);
        // Comes before the answer, so a slot called directly from here can still change the
        // behaviour for this very frame.
        Q_EMIT frameReceived(frame);
        answer(socket, frame);
    }
}

const QHash<QString, bool>& DoorModuleSim::commands() {
    static const QHash<QString, bool> kinds{{QStringLiteral("C1"), false}, {QStringLiteral("C5"), true}};
    return kinds;
}

// A frame too short for a field leaves that field at its default. The door id is read from open
// requests of at least 12 bytes only.
DoorModuleSim::Frame DoorModuleSim::parse(const QByteArray& bytes) {
    Frame frame;
    frame.bytes = bytes;
    if (bytes.size() < 4) return frame;
    frame.command = quint8(bytes.at(3));
    if (bytes.size() >= kHeader) frame.userId = littleEndian(bytes, 4);
    if (frame.command == kOpen && bytes.size() >= kHeader + 4) frame.doorId = bigEndian(bytes, kHeader);
    quint8 check = 0;
    for (qsizetype i = 3; i < bytes.size(); ++i)
        check ^= quint8(bytes.at(i));
    frame.checkByteRight = quint8(bytes.at(2)) == check;
    return frame;
}

// An empty result means no reply. Without a door id no module is in reach, and a frame under 8
// bytes has no whole user id to send back.
QByteArray DoorModuleSim::replyTo(const Frame& frame) const {
    if (!m_doorId || !frame.checkByteRight || frame.bytes.size() < kHeader) return {};
    if (frame.command != kProbe && frame.command != kOpen) return {};
    switch (m_behaviour) {
    case Behaviour::Silent:
    case Behaviour::CloseUnanswered:
        return {};
    case Behaviour::NineByteDoorReply:
        // 4 bytes of head, 4 of user id and 1 more make the nine; an open request gets this door
        // reply too.
        return reply(kDoorReply, userField(frame.userId) + QByteArray(1, char(0x01)));
    default:
        break;
    }
    const quint32 user = m_behaviour == Behaviour::OtherUser ? frame.userId + 1 : frame.userId;
    QByteArray out;
    if (frame.command == kProbe) {
        const quint32 door = *m_doorId;
        QByteArray rest = userField(user);
        rest.append(QByteArray(2, char(0x00)));
        // The low 16 bits of the door id, high byte first after two zero bytes: door 298 ends the
        // reply with 00 00 01 2A.
        rest.append(char((door >> 8) & 0xFF));
        rest.append(char(door & 0xFF));
        out = reply(kDoorReply, rest);
    } else {
        // The module's door id is set at this point, so a request that carried none compares
        // unequal and is answered as not opened.
        const bool opened = frame.doorId == m_doorId && m_behaviour != Behaviour::NotOpened;
        out = reply(kOpen, userField(user) + QByteArray(1, char(opened ? 0x01 : 0x00)));
    }
    // The faults are put in after the reply is complete, so each spoils one thing only. A length
    // raised by one leaves the check byte right, as that starts at the kind, but announces a byte
    // that never comes. Cutting to 7 bytes ends the reply inside the user id.
    if (m_behaviour == Behaviour::WrongCheckByte) out[2] = char(quint8(out.at(2)) ^ 0xFF);
    if (m_behaviour == Behaviour::WrongLength) out[1] = char(quint8(out.at(1)) + 1);
    if (m_behaviour == Behaviour::Short) out.truncate(7);
    return out;
}

void DoorModuleSim::answer(QTcpSocket* socket, const Frame& frame) {
    const QByteArray out = replyTo(frame);
    // Without a module even a frame with a wrong check byte closes the connection; CloseUnanswered
    // does so only when the check byte is right.
    const bool close = !m_doorId || (frame.checkByteRight && m_behaviour == Behaviour::CloseUnanswered);
    if (!m_doorId)
        log(frame, QStringLiteral("no module in reach: closed unanswered"));
    else if (!frame.checkByteRight)
        log(frame, QStringLiteral("wrong check byte: unanswered"));
    else
        log(frame, out.isEmpty()
                       ? (close ? QStringLiteral("closed unanswered") : QStringLiteral("unanswered"))
                       : QStringLiteral("answered ") + hex(out));
    if (out.isEmpty() && !close) return;
    const QPointer<QTcpSocket> target(socket);
    const bool split = m_behaviour == Behaviour::TwoWrites && out.size() > 1;
    // Reply, close and split are settled now, so a behaviour set during the delay does not alter
    // this answer. The socket may be gone by the time the timer fires.
    QTimer::singleShot(m_delayMs, this, [target, out, close, split, this] {
        if (!target) return;
        if (close) {
            target->disconnectFromHost();
            return;
        }
        if (!split) {
            target->write(out);
            return;
        }
        // A reply of 9 bytes goes out as 4 and then 5. The flush and the pause keep the halves
        // apart, so that the client has to join them.
        const qsizetype half = out.size() / 2;
        target->write(out.left(half));
        target->flush();
        QTimer::singleShot(kSplitPauseMs, this, [target, rest = out.mid(half)] {
            if (target) target->write(rest);
        });
    });
}

void DoorModuleSim::log(const Frame& frame, const QString& what) const {
    if (!m_logging) return;
    QString request =
        frame.command == kProbe ? QStringLiteral("probe")
        : frame.command == kOpen
            ? QStringLiteral("open request for door %1").arg(frame.doorId ? qint64(*frame.doorId) : -1)
            : QStringLiteral("frame");
    Log::write(QStringLiteral("door module: %1 from user %2 (%3): %4")
                   .arg(request)
                   .arg(frame.userId)
                   .arg(hex(frame.bytes), what));
}
