#pragma once

#include <QString>
#include <functional>

class QObject;

// The rule that an act (a request or command that changes what the other side keeps) goes out
// through its page's gate: the page has begun it there, so that a cancelled, lost, refused or
// failed act has the page read the other side again before its next act. The user interface says
// how a page's gate is found (ActGate); the request layer checks each act as it goes out.
namespace ActRule {

// The start of the warning an act sent from a page without a begun act at its gate logs; tests
// fail on it.
inline constexpr char kUngatedAct[] = "An act went out with no act begun at its page's gate:";

// How the user interface tells whether a page has an act begun at its gate. Set once.
void setGateLookup(std::function<bool(const QObject* page)> actBegun);

// Whether `page` has an act begun at its gate (false without a lookup).
bool actBegun(const QObject* page);

// Logs kUngatedAct with the page's class and `what` unless `page` has an act begun at its gate.
// An act sent from no page is checked against nothing.
void check(const QObject* page, const QString& what);

} // namespace ActRule
