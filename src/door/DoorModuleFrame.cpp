/*
 * Builds the byte frames sent to a door module and sorts the replies that come back. Both requests
 * go through one helper that writes a four-byte header, the user id field and an optional body. A
 * reply is first measured by its length byte, then matched against the same user id field, and
 * only then read for a door number.
 */
#include "DoorModuleFrame.h"

#include "store/UserInfoHelper.h"

namespace DoorModuleFrame {

namespace {
constexpr int kUserIdOffset = 4;
constexpr int kFieldSize = 4;

QByteArray frame(quint8 command, const QByteArray& userIdField, const QByteArray& checkedBody,
                 const QByteArray& trailer = {}) {
    QByteArray out;
    // The length byte counts what follows it, hence total - 2: a probe has 9 bytes and carries 7,
    // an open frame has 16 and carries 14.
    const int total = 4 + int(userIdField.size() + checkedBody.size() + trailer.size());
    out.append(char(0x00));
    out.append(char(quint8(total - 2)));
    // The check byte does not cover the trailer.
    out.append(char(UserInfoHelper::getVerify(command, userIdField, checkedBody)));
    out.append(char(command));
    out.append(userIdField);
    out.append(checkedBody);
    out.append(trailer);
    return out;
}
} // namespace

QByteArray userIdField(const QString& userId) {
    qsizetype i = 0;
    while (i < userId.size() && userId.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < userId.size() && (userId.at(i) == u'-' || userId.at(i) == u'+'))
        negative = userId.at(i++) == u'-';
    // Only the low 32 bits are sent, so the number is kept modulo 2^32 as it is read.
    quint32 value = 0;
    for (; i < userId.size() && userId.at(i) >= u'0' && userId.at(i) <= u'9'; ++i)
        value = value * 10u + quint32(userId.at(i).unicode() - u'0');
    if (negative) value = 0u - value;
    QByteArray field(kFieldSize, Qt::Uninitialized);
    // Low byte first, the reverse of doorIdField: 258 becomes 02 01 00 00 here and 00 00 01 02
    // there. Text without leading digits gives four zero bytes.
    for (int b = 0; b < kFieldSize; ++b)
        field[b] = char((value >> (8 * b)) & 0xFF);
    return field;
}

QByteArray doorIdField(qint64 doorId) {
    const quint32 value = quint32(quint64(doorId) & 0xFFFFFFFFu);
    QByteArray field(kFieldSize, Qt::Uninitialized);
    for (int b = 0; b < kFieldSize; ++b)
        field[b] = char((value >> (8 * (kFieldSize - 1 - b))) & 0xFF);
    return field;
}

QByteArray probe(const QByteArray& userIdField) {
    return frame(kProbe, userIdField, {}, QByteArray(1, char(0x00)));
}

QByteArray open(qint64 doorId, const QByteArray& userIdField) {
    return frame(kOpen, userIdField, doorIdField(doorId) + userIdField);
}

qsizetype replyLength(QByteArrayView head) {
    // Zero means the length byte has not arrived yet.
    if (head.size() < 2) return 0;
    return qsizetype(quint8(head[1])) + 2;
}

Verdict evaluate(QByteArrayView reply, const QByteArray& userIdField) {
    const qsizetype length = reply.size();
    if (length < kUserIdOffset + kFieldSize) return Verdict::Dropped;
    if (length != qsizetype(quint8(reply[1])) + 2) return Verdict::Dropped;
    if (reply.sliced(kUserIdOffset, kFieldSize) != QByteArrayView(userIdField)) return Verdict::Dropped;
    // Tested before the last byte, so a door reply that happens to end in 1 is not taken for a
    // result.
    if (quint8(reply[3]) == kDoorReply && length >= 10) return Verdict::DoorReply;
    if (quint8(reply[length - 1]) == 1) return Verdict::ResultReply;
    return Verdict::Dropped;
}

std::optional<int> replyDoorId(QByteArrayView reply) {
    if (reply.size() < 12) return std::nullopt;
    // High byte first: 1 and 2 give 258.
    return int(quint8(reply[10])) * 256 + int(quint8(reply[11]));
}

} // namespace DoorModuleFrame
