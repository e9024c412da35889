#include "CurrentHouse.h"

#include "NotificationNames.h"
#include "UserDefaultsKeys.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"

namespace {
UserDefaults* defaults() {
    return UserDefaults::standardUserDefaults();
}
} // namespace

QString CurrentHouse::villageId() {
    return defaults()->stringForKey(UserDefaultsKeys::ChooseRoomVID);
}

QString CurrentHouse::houseId() {
    return defaults()->stringForKey(UserDefaultsKeys::ChooseRoomID);
}

QString CurrentHouse::storeKey() {
    return villageId() + QLatin1Char('_') + houseId();
}

void CurrentHouse::choose(const QVariantMap& house) {
    defaults()->setObject(Values::textOrEmpty(house, "hid"), UserDefaultsKeys::ChooseRoomID);
    defaults()->setObject(Values::textOrEmpty(house, "vid"), UserDefaultsKeys::ChooseRoomVID);
    setAPExists(QStringLiteral("0"));
}

bool CurrentHouse::isCurrent(const QVariantMap& house) {
    const QString current = houseId();
    return !current.isEmpty() && Values::textOrEmpty(house, "hid") == current;
}

bool CurrentHouse::keepAmong(const QVariantList& binds) {
    for (const QVariant& bind : binds)
        if (isCurrent(bind.toMap())) return false;
    if (houseId().isEmpty() && binds.isEmpty()) return false;
    choose(binds.isEmpty() ? QVariantMap() : binds.first().toMap());
    NotificationCenter::defaultCenter()->post(NotificationNames::MQTTReLogin);
    return true;
}

QString CurrentHouse::apExists() {
    return defaults()->stringForKey(UserDefaultsKeys::IsAPExist);
}

void CurrentHouse::setAPExists(const QString& value) {
    const bool changed = apExists() != value;
    defaults()->setObject(value, UserDefaultsKeys::IsAPExist);
    defaults()->synchronize();
    if (changed) NotificationCenter::defaultCenter()->post(NotificationNames::APExistChanged);
}
