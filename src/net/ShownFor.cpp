#include "ShownFor.h"

#include "platform/foundation/NotificationCenter.h"
#include "store/CurrentHouse.h"
#include "store/NotificationNames.h"
#include "store/UserInfoHelper.h"

ShownFor::ShownFor(QObject* owner, Scope scope, std::function<void()> leave)
    : QObject(owner)
    , m_scope(scope)
    , m_leave(std::move(leave))
    , m_shown(now()) {
    NotificationCenter* center = NotificationCenter::defaultCenter();
    for (const QString& name : {NotificationNames::LoginOk, NotificationNames::LoginOut,
                                NotificationNames::ChangeCommunity, NotificationNames::CurrentHouseChanged})
        center->addObserver(this, name, [this](const Notification&) { check(); });
}

ShownFor::Choice ShownFor::now() const {
    Choice choice{UserInfoHelper::share()->getUserId(), {}, {}};
    if (m_scope == Scope::Village) choice.village = UserInfoHelper::share()->getSelectVillageId();
    if (m_scope == Scope::House) {
        choice.village = CurrentHouse::villageId();
        choice.house = CurrentHouse::houseId();
    }
    return choice;
}

bool ShownFor::current() const {
    return now() == m_shown;
}

void ShownFor::check() {
    const Choice choice = now();
    if (choice == m_shown) return;
    m_shown = choice;
    if (m_leave) m_leave();
}
