#include "AskedFor.h"

#include "store/CurrentHouse.h"
#include "store/UserInfoHelper.h"

AskedFor AskedFor::village() {
    UserInfoHelper* user = UserInfoHelper::share();
    return accountAndVillage(user->getUserId(), user->getSelectVillageId());
}

AskedFor AskedFor::house() {
    AskedFor asked;
    asked.m_kind = Kind::House;
    asked.m_account = UserInfoHelper::share()->getUserId();
    asked.m_village = CurrentHouse::villageId();
    asked.m_house = CurrentHouse::houseId();
    return asked;
}

AskedFor AskedFor::accountAndVillage(const QString& userId, const QString& villageId) {
    AskedFor asked;
    asked.m_account = userId;
    asked.m_village = villageId;
    return asked;
}

bool AskedFor::current() const {
    UserInfoHelper* user = UserInfoHelper::share();
    if (user->getUserId() != m_account) return false;
    if (m_kind == Kind::House)
        return CurrentHouse::villageId() == m_village && CurrentHouse::houseId() == m_house;
    return user->getSelectVillageId() == m_village;
}
