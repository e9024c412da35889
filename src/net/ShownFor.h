#pragma once

#include "AskedFor.h"
#include "RequestTable.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <functional>

// What a page shows for the resident's choices: the rows and counts it read for the account, for
// the selected village or the current house, or for the selected village alone, belong to those.
// At a change of that choice (another account logged in or none, another village chosen, another
// house current) emptying and asking again are one step: `empty` runs at once, so that nothing read
// for the old choice shows, opens or sells under the new one, and `ask` asks for the new choice at
// once, or, while `owner` is a page covered by another, as it comes on screen again (its requests
// and its busy indicator are then its own, in front). A choice that comes back before the page did
// is asked for all the same: what was emptied is filled again. The one place pages follow a change
// of choice with what they show and ask: a page that reads its choice's data only as it opens
// needs nothing more.
//
// A change is seen on "LoginOk", "LoginOut", "ChangeCommunity" and "currentHouseChanged", as the
// owner page is about to appear, and whenever the page calls check(). A choice the scope does not
// hold changes nothing: a login that keeps the village leaves what is the village's alone.
class ShownFor final : public QObject {
public:
    using Scope = RequestTable::AnswerFor;

    // Follows the choice of `scope` from now on, for as long as `owner` lives. `owner` is the page
    // (or a part that lives with it) whose appearance a covered change waits for.
    ShownFor(QObject* owner, Scope scope, std::function<void()> empty, std::function<void()> ask = {});

    // Empties and asks when the choice changed since the last look; whether it had.
    bool check();
    // Whether the choice is still the one of the last look.
    bool current() const { return m_shown.current(); }
    // One of the notifications it follows that asks again also for the choice shown (the home
    // pages load their village again at "ChangeCommunity"), at once or as the page shows again.
    void askAgainOn(const QString& name) { m_askAgainOn.insert(name); }

private:
    void appearing();
    // Asks now, or as the owner page shows again while another covers it.
    void askNowOrWhenShown();

    QPointer<QObject> m_owner;
    Scope m_scope;
    std::function<void()> m_empty;
    std::function<void()> m_ask;
    AskedFor m_shown;
    bool m_askWhenShown = false;
    QSet<QString> m_askAgainOn;
};
