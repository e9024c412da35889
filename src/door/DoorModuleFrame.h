#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// The frames of the door module's Wi-Fi protocol, as values: the two requests the app sends and
// the test a reply must pass. No sockets here (PVFirstPageHelper moves the bytes).
//
// Request: 00, length (total − 2), check byte, command, user id field (4 bytes), body.
// - probe: command C1, body one 00 byte (9 bytes);
// - open:  command C5, body the door id field then the user id field again (16 bytes).
// The check byte is the command XOR the user id field XOR the body (UserInfoHelper::getVerify;
// the probe's trailing 00 is left out, which changes nothing).
//
// Reply, as the app reads it: byte 1 the length (total − 2), which frames the reply in the
// connection's stream of bytes however they come in, byte 3 the kind (D1 a door reply,
// anything else a result reply), bytes 4-7 the user id field echoed; a door reply names its door
// in bytes 10-11 (big-endian), a result reply says "opened" with 1 in byte 8. Bytes 0, 2 and 9
// are not read.
namespace DoorModuleFrame {

inline constexpr quint8 kProbe = 0xC1;
inline constexpr quint8 kOpen = 0xC5;
inline constexpr quint8 kDoorReply = 0xD1;

// The user id text read as the decimal number at its start (after blanks, with an optional
// sign; 0 when there is none), its low 32 bits least significant byte first.
QByteArray userIdField(const QString& userId);
// The door id's low 32 bits, most significant byte first.
QByteArray doorIdField(qint64 doorId);

QByteArray probe(const QByteArray& userIdField);
QByteArray open(qint64 doorId, const QByteArray& userIdField);

enum class Verdict {
    Dropped,     // fails the acceptance test, or is neither kind
    DoorReply,   // for didWiFiRequestReturnWith
    ResultReply, // for didWiFiReturnWith
};
// The length of the reply whose first bytes are `head` (byte 1 plus 2); 0 while byte 1 has not
// come.
qsizetype replyLength(QByteArrayView head);

// One reply, as replyLength() framed it. Accepted only when its length is byte 1 + 2 (so at least 8 bytes)
// and bytes 4-7 are `userIdField`; then kind D1 with at least 10 bytes is a door reply, else a last byte of 1
// makes a result reply. Reads no byte outside `reply`.
Verdict evaluate(QByteArrayView reply, const QByteArray& userIdField);

// The door a door reply names (bytes 10-11, big-endian); none for a reply shorter than 12 bytes.
std::optional<int> replyDoorId(QByteArrayView reply);

} // namespace DoorModuleFrame
