#pragma once

#include "RequestTable.h"
#include "platform/net/HttpTask.h"

#include <QString>
#include <QUrl>

// The request layer's rule for every request to the operator's servers, by its row of the one table
// (RequestTable):
// - as it goes out, the account, the selected village and the current house are recorded (AskedFor)
//   as its row's AnswerFor asks; an answer that comes once one of those has changed is dropped
//   before any page code or store sees it. Its wait ends as a resident's cancel ends one (inside
//   a ResidentCancel::Delivery, with a cancellation: no failure text; an act so ended is
//   unsettled, and its page reads again), unless it is a read of a path asked again since (a page
//   reloading for the new choice): then nothing runs for it, and the newer one's answer ends
//   the wait (a cancel would end the newer wait too, or empty what the newer answer shows);
// - an act (Kind::Act) asked from a page goes out only once the page has begun it at its gate
//   (ActGate): otherwise ActRule's warning is logged, which fails a running test.
namespace RequestRule {

using Completion = HttpTask::Completion;

// The completion of an HTTP request going out now to `url`, wrapped by the rule.
Completion outgoing(const QString& method, const QUrl& url, Completion completion);

// Logged (as a warning, which fails a running test) for a request whose fields name another
// choice than its row's AnswerFor says its answer is for.
inline constexpr char kScopeMismatch[] = "A request names another choice than its row's answer is for:";

// Checks that the fields of a request going out to `url` name what its row's answer is for: a house
// (IdentityFields::houseKeys()) for House; a village (villageKeys()) and no house for Village and
// VillageOnly; for those three, never none of them; an account (accountKeys()) never for None or
// VillageOnly. A Named row may name a village or a house (its own) or none (the account's). An
// account row may name no account: the session names it. A request of no row is not checked.
void checkScope(const QString& method, const QUrl& url, const QVariant& parameters);

// Checks an act going out now, an HTTP request or a gateway command, by its row of the table (none
// or a read: nothing to check): asked from a page (ReplyAsker::now()) that has not begun an act at
// its gate, ActRule's warning is logged. `what` names the act in the warning.
void checkAct(const RequestTable::Row* row, const QString& what);

} // namespace RequestRule
