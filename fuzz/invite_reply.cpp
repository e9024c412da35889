// The invite-code reply ("invite/code": "result" with "code" and "sec") as the invite page reads it
// (PVInviteVC::inviteCodeOf, codeBoxes, countdownTitle) and counts its validity down
// (SecondsCountdown). The whole input is the body. Whatever the body, nothing crashes, and:
// - a code is shown only when the reply sent one, and then the four boxes read the start of it in
//   order, a code of at most four units whole; no box holds half of a character the reply sent
//   whole (a surrogate pair);
// - the validity is never below 0, is the reply's whole number of seconds when it sent one that
//   fits, the button shows it with "s", and one tick takes one second off, ending the count once
//   none is left.
#include "ServerReply.h"
#include "account/PVInviteVC.h"
#include "account/SecondsCountdown.h"

#include <cmath>

namespace {

QByteArray body(const QVariant& code, const QVariant& seconds) {
    return Fuzz::successBody(QVariantMap{{QStringLiteral("code"), code}, {QStringLiteral("sec"), seconds}});
}

// The reply's "sec" when it is a whole number of seconds, at least 0, that a double holds exactly.
std::optional<qint64> wholeSeconds(const QVariant& sec) {
    if (sec.typeId() != QMetaType::Double && sec.typeId() != QMetaType::LongLong) return std::nullopt;
    const double value = sec.toDouble();
    if (value < 0 || value > 9007199254740992.0 || std::trunc(value) != value) return std::nullopt;
    return qint64(value);
}

void checkBoxes(const QString& code) {
    const std::array<QString, 4> boxes = PVInviteVC::codeBoxes(code);
    QString shown;
    bool emptied = false;
    for (const QString& box : boxes) {
        // The boxes fill from the first: none after an empty one.
        FUZZ_CHECK(!(emptied && !box.isEmpty()));
        emptied = emptied || box.isEmpty();
        if (code.isValidUtf16()) FUZZ_CHECK(box.isValidUtf16());
        shown += box;
    }
    FUZZ_CHECK(!shown.isEmpty());
    FUZZ_CHECK(code.startsWith(shown));
    if (code.size() <= 4) FUZZ_CHECK(shown == code);
}

// One countdown for the process, as the page keeps one; stopped after each input, and its timer
// deleted before the next.
void checkCountdown(qint64 seconds) {
    static int ended = 0;
    static SecondsCountdown* const countdown = [] {
        auto* made = new SecondsCountdown;
        QObject::connect(made, &SecondsCountdown::ended, [] { ++ended; });
        return made;
    }();
    FUZZ_CHECK(PVInviteVC::countdownTitle(seconds) == QString::number(seconds) + QLatin1Char('s'));
    ended = 0;
    countdown->start(seconds);
    FUZZ_CHECK(countdown->secondsLeft() == seconds);
    FUZZ_CHECK(countdown->isRunning());
    countdown->tick();
    FUZZ_CHECK(countdown->secondsLeft() == seconds - 1);
    FUZZ_CHECK(ended == (seconds <= 1 ? 1 : 0));
    FUZZ_CHECK(countdown->isRunning() == (seconds > 1));
    countdown->stop();
    Fuzz::drainEvents();
}

} // namespace

NW_FUZZ_SEEDS {
    return {body(QStringLiteral("AB3D"), 300),
            body(QStringLiteral("7K"), QStringLiteral("45")),
            body(4821, 0),
            body(QStringLiteral("A😀B\u0301CDE"), -5),
            body(QStringLiteral("🏠🔑🚪🛗🔔"), 1.5e300),
            body(QVariant::fromValue(nullptr), 300),
            body(QVariantList{QStringLiteral("AB3D")}, 300),
            body(QString(), QVariantMap{})};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::optional<QVariantMap> envelope = Fuzz::successReply(Fuzz::bytes(data, size));
    if (!envelope) return 0;
    const std::optional<PVInviteVC::InviteCode> received = PVInviteVC::inviteCodeOf(*envelope);
    const QVariant result = envelope->value(ReplyEnvelope::Result);
    const QVariantMap fields = result.typeId() == QMetaType::QVariantMap ? result.toMap() : QVariantMap();
    const QVariant sent = fields.value(QStringLiteral("code"));
    const bool sentCode = (sent.typeId() == QMetaType::QString && !sent.toString().isEmpty()) ||
                          sent.typeId() == QMetaType::Double || sent.typeId() == QMetaType::LongLong;
    FUZZ_CHECK(received.has_value() == sentCode);
    if (!received) return 0;
    if (sent.typeId() == QMetaType::QString) FUZZ_CHECK(received->code == sent.toString());
    checkBoxes(received->code);

    FUZZ_CHECK(received->seconds >= 0);
    if (const std::optional<qint64> seconds = wholeSeconds(fields.value(QStringLiteral("sec"))))
        FUZZ_CHECK(received->seconds == *seconds);
    checkCountdown(received->seconds);
    return 0;
}
