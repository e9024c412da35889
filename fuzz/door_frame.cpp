// The door module's replies as they arrive over its Wi-Fi link (DoorModuleFrame), and the user
// id text the app turns into the field every frame carries. The input is a user id text, a
// newline, then one reply. Whatever the bytes, nothing is read outside the reply, the field is
// always four bytes, a reply is accepted only as the acceptance test says, and a door id is a
// 16-bit number. Read as the connection's stream, the bytes are replies one after another, each
// as long as its length byte says: known from its first two bytes on, whatever follows them.
#include "FuzzSupport.h"
#include "door/DoorModuleFrame.h"

#include <algorithm>
#include <memory>

namespace {
const QByteArray kUserId = QByteArrayLiteral("10001");

QByteArray input(const QByteArray& userId, const QByteArray& reply) {
    return userId + '\n' + reply;
}

// A reply as the module sends it: 00, length, a check byte, the kind, the user id field, the rest.
QByteArray reply(quint8 kind, const QByteArray& field, const QByteArray& rest) {
    QByteArray out;
    out.append(char(0x00));
    out.append(char(quint8(4 + field.size() + rest.size() - 2)));
    out.append(char(0x00));
    out.append(char(kind));
    return out + field + rest;
}
} // namespace

NW_FUZZ_SEEDS {
    const QByteArray field = DoorModuleFrame::userIdField(QString::fromLatin1(kUserId));
    return {input(kUserId, reply(DoorModuleFrame::kDoorReply, field, QByteArray("\x00\x00\x01\x2c", 4))),
            input(kUserId, reply(0xD5, field, QByteArray(1, char(0x01)))),
            input(kUserId, DoorModuleFrame::probe(field)),
            input(kUserId, DoorModuleFrame::open(300, field)),
            input(" -4294967297xyz", reply(0xD5, QByteArray(4, char(0xFF)), QByteArray(1, char(0x01)))),
            input("99999999999999999999999", QByteArray(7, char(0x05)))};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray all = Fuzz::bytes(data, size);
    const qsizetype cut = all.indexOf('\n');
    const QByteArray userId = cut < 0 ? QByteArray() : all.left(cut);
    const QByteArray bytes = cut < 0 ? all : all.mid(cut + 1);

    const QByteArray field = DoorModuleFrame::userIdField(QString::fromUtf8(userId));
    FUZZ_CHECK(field.size() == 4);
    // A plain decimal id that fits 32 bits goes out as itself, least significant byte first.
    bool plain = false;
    const quint32 number = userId.toUInt(&plain);
    if (plain && !userId.isEmpty() && userId.at(0) >= '0' && userId.at(0) <= '9') {
        for (int b = 0; b < 4; ++b)
            FUZZ_CHECK(quint8(field.at(b)) == quint8(number >> (8 * b)));
    }

    // A copy of exactly the reply's size, so that the sanitizer sees any read past its end.
    const std::unique_ptr<char[]> exact(new char[size_t(qMax<qsizetype>(bytes.size(), 1))]);
    std::copy(bytes.cbegin(), bytes.cend(), exact.get());
    const QByteArrayView view(exact.get(), bytes.size());

    const DoorModuleFrame::Verdict verdict = DoorModuleFrame::evaluate(view, field);
    if (verdict != DoorModuleFrame::Verdict::Dropped) {
        FUZZ_CHECK(view.size() >= 8 && view.size() == quint8(view[1]) + 2);
        FUZZ_CHECK(view.sliced(4, 4) == QByteArrayView(field));
    }
    if (verdict == DoorModuleFrame::Verdict::DoorReply)
        FUZZ_CHECK(view.size() >= 10 && quint8(view[3]) == DoorModuleFrame::kDoorReply);
    if (verdict == DoorModuleFrame::Verdict::ResultReply) FUZZ_CHECK(view.back() == 1);

    for (qsizetype at = 0; at < view.size();) {
        const QByteArrayView rest = view.sliced(at);
        const qsizetype length = DoorModuleFrame::replyLength(rest.first(qMin<qsizetype>(rest.size(), 2)));
        if (rest.size() < 2) {
            FUZZ_CHECK(length == 0 && DoorModuleFrame::replyLength(rest) == 0);
            break;
        }
        FUZZ_CHECK(length >= 2 && length <= 257 && length == DoorModuleFrame::replyLength(rest));
        if (length > rest.size()) break;
        const DoorModuleFrame::Verdict one = DoorModuleFrame::evaluate(rest.first(length), field);
        if (one != DoorModuleFrame::Verdict::Dropped) FUZZ_CHECK(length >= 8);
        at += length;
    }

    const std::optional<int> door = DoorModuleFrame::replyDoorId(view);
    FUZZ_CHECK(door.has_value() == (view.size() >= 12));
    if (door) FUZZ_CHECK(*door >= 0 && *door <= 0xFFFF);

    // The frames the app sends carry their own length.
    for (const QByteArray& frame :
         {DoorModuleFrame::probe(field), DoorModuleFrame::open(qint64(number), field)})
        FUZZ_CHECK(quint8(frame.at(1)) + 2 == frame.size());
    return 0;
}
