/*
 * Records the ids a request depends on when it is sent and compares them with the live ones when
 * current() is asked. m_for decides which of the stored ids count; the others stay empty and are
 * not compared.
 */
#include "AskedFor.h"

#include "store/CurrentHouse.h"
#include "store/UserInfoHelper.h"

AskedFor AskedFor::now(RequestTable::AnswerFor answerFor) {
    switch (answerFor) {
    case For::None:
    // Both are stored as None, so current() holds for them whatever the resident changes.
    case For::AccountSent: { // for the account it names itself, whoever is logged in
        AskedFor asked;
        asked.m_for = For::None;
        return asked;
    }
    case For::Account:
    // Stored as Account: changing the village or house does not drop the reply, changing the
    // account does.
    case For::Named: {
        AskedFor asked;
        asked.m_for = For::Account;
        asked.m_account = UserInfoHelper::share()->getUserId();
        return asked;
    }
    case For::Village:
        return village();
    case For::House:
        return house();
    case For::VillageOnly: {
        AskedFor asked;
        asked.m_for = For::VillageOnly;
        asked.m_village = UserInfoHelper::share()->getSelectVillageId();
        return asked;
    }
    }
    // A value that no case handles is tied to account and village.
    return village();
}

AskedFor AskedFor::village() {
    UserInfoHelper* user = UserInfoHelper::share();
    return accountAndVillage(user->getUserId(), user->getSelectVillageId());
}

AskedFor AskedFor::house() {
    AskedFor asked;
    asked.m_for = For::House;
    asked.m_account = UserInfoHelper::share()->getUserId();
    // Taken from CurrentHouse, not from the selected village; current() compares with the same
    // source.
    asked.m_village = CurrentHouse::villageId();
    asked.m_house = CurrentHouse::houseId();
    return asked;
}

AskedFor AskedFor::accountAndVillage(const QString& userId, const QString& villageId) {
    AskedFor asked;
    asked.m_for = For::Village;
    asked.m_account = userId;
    asked.m_village = villageId;
    return asked;
}

bool AskedFor::current() const {
    if (m_for == For::None) return true;
    UserInfoHelper* user = UserInfoHelper::share();
    // Must come before the account check: m_account is empty here and would not match a logged-in
    // account.
    if (m_for == For::VillageOnly) return user->getSelectVillageId() == m_village;
    if (user->getUserId() != m_account) return false;
    switch (m_for) {
    // None and VillageOnly have returned above, and now() never stores AccountSent or Named; they
    // are listed to cover the enum.
    case For::None:
    case For::AccountSent:
    case For::VillageOnly:
    case For::Account:
    case For::Named:
        return true;
    case For::Village:
        return user->getSelectVillageId() == m_village;
    case For::House:
        return CurrentHouse::villageId() == m_village && CurrentHouse::houseId() == m_house;
    }
    return true;
}
