#include "RequestRule.h"

#include "AskedFor.h"
#include "IdentityFields.h"
#include "platform/foundation/ActRule.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ReplyAsker.h"
#include "platform/foundation/ResidentCancel.h"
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

} // namespace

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
