#include "RequestRule.h"

#include "AskedFor.h"
#include "IdentityFields.h"
#include "ReplyEnvelope.h"
#include "platform/foundation/ActRule.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ReplyAsker.h"
#include "platform/foundation/ResidentCancel.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpError.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <algorithm>

namespace RequestRule {

namespace {

using RequestTable::Kind;
using RequestTable::Row;

// The newest request of each path from each page (a page reloading for a new choice asks again;
// another page asking the same path leaves this page's request its own).
QHash<QPair<const QObject*, QString>, quint64>& newestOfPath() {
    static QHash<QPair<const QObject*, QString>, quint64> tickets;
    return tickets;
}

const HttpError& cancellation() {
    static const HttpError error(HttpError::Kind::Cancelled, HttpError::kCancelledCode,
                                 QStringLiteral("cancelled"));
    return error;
}

// The account a request for the account it names (AnswerFor::AccountSent) is sent for: the login's
// "account" (a phone number or a user name), else the registration's "phone".
QString accountSent(const QVariant& parameters) {
    QString phone;
    for (const auto& [key, value] : HttpClient::fieldPairs(parameters)) {
        if (key == QLatin1String("account")) return value;
        if (key == QLatin1String("phone")) phone = value;
    }
    return phone;
}

// Whether a reply may be kept for `account`: a success whose "result" is a dictionary with a
// "user" names it there; any other reply (a refusal, a result of another kind, one that names no
// user) is the caller's to read.
bool namesAccount(const QVariant& reply, const QString& account) {
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return true;
    const QVariant result = reply.toMap().value(ReplyEnvelope::Result);
    if (result.typeId() != QMetaType::QVariantMap || !result.toMap().contains(QStringLiteral("user")))
        return true;
    const QVariantMap user = Values::map(result.toMap(), "user");
    return !account.isEmpty() &&
           (Values::text(user, "phone") == account || Values::text(user, "username") == account);
}

} // namespace

Completion sending(const QString& method, const QUrl& url, const QVariant& parameters,
                   Completion completion) {
    checkScope(method, url, parameters);
    const Row* row = RequestTable::forUrl(method, url);
    if (!row || row->answerFor != RequestTable::AnswerFor::AccountSent || !completion) return completion;
    const QString account = accountSent(parameters);
    const QString what = RequestTable::roleName(row->role) + u' ' + row->path;
    return [account, what, completion = std::move(completion)](const QVariant& reply,
                                                               const HttpError& error) {
        if (error || namesAccount(reply, account)) {
            completion(reply, error);
            return;
        }
        const QVariantMap user = Values::map(Values::map(reply.toMap(), ReplyEnvelope::Result), "user");
        Log::write(Log::http(), QStringLiteral("%1 %2 sent for \"%3\", answered for \"%4\" (id %5): refused")
                                    .arg(QString::fromLatin1(kOtherAccount), what, account,
                                         Values::text(user, "username"), Values::text(user, "id")));
        completion(QVariant(), HttpError(HttpError::Kind::BadReply, HttpError::kBadServerResponseCode,
                                         QStringLiteral("the answer is for another account")));
    };
}

void checkScope(const QString& method, const QUrl& url, const QVariant& parameters) {
    const Row* row = RequestTable::forUrl(method, url);
    if (!row) return;
    QSet<QString> keys;
    for (const auto& pair : HttpClient::fieldPairs(parameters))
        keys.insert(pair.first);
    const auto names = [&keys](const QStringList& identity) {
        return std::any_of(identity.cbegin(), identity.cend(),
                           [&keys](const QString& key) { return keys.contains(key); });
    };
    const bool account = names(IdentityFields::accountKeys());
    const bool village = names(IdentityFields::villageKeys());
    const bool house = names(IdentityFields::houseKeys());
    using A = RequestTable::AnswerFor;
    const A scope = row->answerFor;
    QString wrong;
    if (house && scope != A::House && scope != A::Named) {
        wrong = QStringLiteral("names a house");
    } else if (village && !house && scope != A::Village && scope != A::VillageOnly && scope != A::Named) {
        wrong = QStringLiteral("names a village");
    } else if (!village && !house && (scope == A::Village || scope == A::VillageOnly || scope == A::House)) {
        wrong = QStringLiteral("names no village or house");
    } else if (account && (scope == A::None || scope == A::VillageOnly)) {
        wrong = QStringLiteral("names the account");
    }
    if (wrong.isEmpty()) return;
    qCWarning(Log::areaOf(__FILE__), "%s %s %s: it %s", kScopeMismatch, qPrintable(method),
              qPrintable(RequestTable::roleName(row->role) + u' ' + row->path), qPrintable(wrong));
}

void checkAct(const Row* row, const QString& what) {
    if (!row || row->kind != Kind::Act) return;
    ActRule::check(ReplyAsker::now(), what);
}

Completion outgoing(const QString& method, const QUrl& url, Completion completion) {
    const Row* row = RequestTable::forUrl(method, url);
    checkAct(row, method + u' ' + url.path());
    const AskedFor asked = AskedFor::now(row ? row->answerFor : RequestTable::AnswerFor::None);
    const bool act = RequestTable::changes(row);
    const QPair<const QObject*, QString> path{
        ReplyAsker::now(), row ? RequestTable::roleName(row->role) + u' ' + row->path : url.path()};
    const quint64 pathTicket = ++newestOfPath()[path];
    return [asked, act, path, pathTicket,
            completion = std::move(completion)](const QVariant& reply, const HttpError& error) {
        if (!completion) return;
        if (asked.current()) {
            completion(reply, error);
            return;
        }
        // Asked for a choice the resident has left. A read its page asked again since (the page
        // reloads for the new choice) is dropped, and the newer one's answer tells what it waits for: ending
        // it here would end that wait too, or empty what the newer answer shows. Otherwise its wait ends as a
        // cancel does; an act's always does, so that its page reads again.
        if (!act && newestOfPath().value(path) != pathTicket) return;
        const ResidentCancel::Delivery quietly;
        completion(QVariant(), cancellation());
    };
}

} // namespace RequestRule
