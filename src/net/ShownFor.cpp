/*
 * Notices a change of choice by a notification, by the owner appearing or by check(), and then
 * takes the new snapshot, empties and asks, in that order. A covered owner only sets
 * m_askWhenShown, which appearing() later redeems.
 */
#include "ShownFor.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PageAppearance.h"
#include "platform/foundation/ReplyAsker.h"
#include "store/NotificationNames.h"

#include <utility>

ShownFor::ShownFor(QObject* owner, Scope scope, std::function<void()> empty, std::function<void()> ask)
    : QObject(owner)
    , m_owner(owner)
    , m_scope(scope)
    , m_empty(std::move(empty))
    , m_ask(std::move(ask))
    , m_shown(AskedFor::now(scope)) {
    NotificationCenter* center = NotificationCenter::defaultCenter();
    for (const QString& name : {NotificationNames::LoginOk, NotificationNames::LoginOut,
                                NotificationNames::ChangeCommunity, NotificationNames::CurrentHouseChanged})
        center->addObserver(this, name, [this, name](const Notification&) {
            // check() comes first: when it finds a change it has asked already, so the second test
            // cannot ask twice.
            if (!check() && m_askAgainOn.contains(name)) askNowOrWhenShown();
        });
    PageAppearance::onAppearing(owner, this, [this] { appearing(); });
}

bool ShownFor::check() {
    if (m_shown.current()) return false;
    // Renewed before the callbacks run, so that a check() from inside them finds nothing changed.
    m_shown = AskedFor::now(m_scope);
    if (m_empty) m_empty();
    askNowOrWhenShown();
    return true;
}

void ShownFor::askNowOrWhenShown() {
    // Covered, the page asks as it shows again: its wait and its replies are its own then.
    m_askWhenShown = ReplyAsker::covered(m_owner);
    if (m_ask && !m_askWhenShown) m_ask();
}

void ShownFor::appearing() {
    if (!m_shown.current()) {
        m_shown = AskedFor::now(m_scope);
        if (m_empty) m_empty();
        m_askWhenShown = true;
    }
    if (std::exchange(m_askWhenShown, false) && m_ask) m_ask();
}
