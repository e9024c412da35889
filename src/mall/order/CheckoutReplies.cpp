/*
 * Turns the envelope of a mall API reply into a small value that the caller can switch on. Each
 * reader checks the envelope's code first and opens "data" only after a success, so the payload of
 * a refused reply is not interpreted. The readers keep no state and send nothing, and a refusal is
 * simply the result struct's default outcome.
 */
#include "CheckoutReplies.h"

#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"

namespace CheckoutReplies {

namespace {
QVariant dataOf(const QVariant& reply) {
    // A reply that is no map converts to an empty one, so the result is an invalid QVariant, which
    // then fails the callers' type checks.
    return reply.toMap().value(ReplyEnvelope::Data);
}
} // namespace

Addresses addressesIn(const QVariant& reply) {
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::LoginTakenOver) return {Addresses::Outcome::TakenOver, {}};
    if (code != ReplyEnvelope::Success) return {Addresses::Outcome::Refused, {}};
    const QVariant data = dataOf(reply);
    // An empty list passes this check and comes back as Listed with no entries, which keeps "no
    // addresses" apart from a missing or null "data".
    if (data.typeId() != QMetaType::QVariantList) return {Addresses::Outcome::NotListed, {}};
    return {Addresses::Outcome::Listed, data.toList()};
}

Hours hoursIn(const QVariant& reply) {
    Hours hours;
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        hours.message = ReplyEnvelope::message(reply);
        return hours;
    }
    const QVariant data = dataOf(reply);
    if (data.typeId() != QMetaType::QVariantMap) {
        hours.state = Hours::State::Unread;
        return hours;
    }
    // The key's presence decides, not its value: a null "result" passes here, becomes an empty map
    // and ends as Other.
    if (!data.toMap().contains(QStringLiteral("result"))) {
        hours.state = Hours::State::NoResult;
        return hours;
    }
    const QVariantMap result = data.toMap().value(QStringLiteral("result")).toMap();
    const QString business = Foundation::textOf(result.value(QStringLiteral("isBusiness")));
    // The comparison is exact and case-sensitive, so "ing" gives Other.
    hours.state = business == QLatin1String("ING")       ? Hours::State::Open
                  : business == QLatin1String("NO")      ? Hours::State::Resting
                  : business == QLatin1String("CLOSURE") ? Hours::State::Closure
                                                         : Hours::State::Other;
    hours.serviceTips = Foundation::textOf(result.value(QStringLiteral("serviceTips")));
    hours.unServiceTips = Foundation::textOf(result.value(QStringLiteral("unServiceTips")));
    return hours;
}

Submission submissionIn(const QVariant& reply) {
    Submission submission;
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::LoginTakenOver) {
        submission.outcome = Submission::Outcome::TakenOver;
        return submission;
    }
    if (code != ReplyEnvelope::Success) {
        submission.message = ReplyEnvelope::message(reply);
        return submission;
    }
    submission.outcome = Submission::Outcome::Accepted;
    const QVariant data = dataOf(reply);
    // Without a map the order stays empty, yet the outcome remains Accepted.
    if (data.typeId() == QMetaType::QVariantMap) submission.order = data.toMap();
    submission.checkMsg = Foundation::textOf(submission.order.value(QStringLiteral("checkMsg")));
    submission.toPay = Numbers::saturatedInteger(submission.order.value(QStringLiteral("payAmount"))) != 0;
    return submission;
}

} // namespace CheckoutReplies
