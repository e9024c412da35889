/*
 * Keeps the user record and the selected village in user defaults and reads them back from there
 * on each call. The record is a single archive, so changing one member means decoding the whole
 * record, editing the copy and passing it to saveUserInfoWith(), which also tells CurrentHouse.
 * The getters of the record go through getUserInfoAndBindInfo(), some by way of an Account made
 * for that call; those of the village go through getSelectVillageInfo().
 */
#include "UserInfoHelper.h"

#include "CurrentHouse.h"
#include "UserDefaultsKeys.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"

namespace {
const QString kUser = QStringLiteral("user");
const QString kBind = QStringLiteral("bind");
} // namespace

UserInfoHelper* UserInfoHelper::share() {
    return Singleton<UserInfoHelper>::instance();
}

bool UserInfoHelper::saveUserInfoWith(const QVariantMap& record) {
    // Archived before user defaults are touched, so a failure can still leave the old record in
    // place.
    const QByteArray archive = KeyedArchiver::archivedDataWithRootObject(record);
    if (archive.isEmpty()) {
        // Storing nothing would log the user out; the record of before stays.
        Log::write(QStringLiteral("the user record cannot be archived; the stored record stays"));
        return false;
    }
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(archive, UserDefaultsKeys::UserInfo);
    defaults->synchronize();
    // Another account may have logged in.
    CurrentHouse::noteChange();
    return true;
}

QVariantMap UserInfoHelper::getUserInfoAndBindInfo() {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    const QVariant stored = defaults->objectForKey(UserDefaultsKeys::UserInfo);
    if (stored.isValid()) {
        const QVariant record = KeyedArchiver::unarchiveObjectWithData(stored.toByteArray());
        if (record.typeId() == QMetaType::QVariantMap) return record.toMap();
        // A damaged record is treated as no record at all: the user has to log in again, and
        // nothing reads garbage as a user.
        Log::write(QStringLiteral("the stored user record cannot be read; treating the user as logged out"));
    }
    // Reached both when nothing is stored and when the stored bytes do not decode to a map.
    // Getters such as getToken() come through here too, so a plain read can write user defaults.
    defaults->setBool(false, UserDefaultsKeys::IsLogin);
    defaults->synchronize();
    return {};
}

void UserInfoHelper::changeUserInfoWithObject(const QVariant& value, const QString& key) {
    QVariantMap record = getUserInfoAndBindInfo();
    // A record without "user" gives an empty map here, so the first member set creates it.
    QVariantMap user = record.value(kUser).toMap();
    if (Foundation::isNil(value))
        user.remove(key);
    else
        user.insert(key, value);
    record.insert(kUser, user);
    saveUserInfoWith(record);
}

void UserInfoHelper::changeUserInfoOrBindInfoWith(const QVariant& value, const QString& key) {
    QVariantMap record = getUserInfoAndBindInfo();
    // Only a missing value is refused; a null one is still stored, whereas
    // changeUserInfoWithObject() removes the member for it.
    if (value.isValid()) record.insert(key, value);
    // Must come before the check below: getBindInfo() reads the list back from the stored record,
    // not from the local copy.
    saveUserInfoWith(record);
    // A bind list that no longer holds the current house moves it to one the resident holds.
    if (key == kBind && value.isValid()) CurrentHouse::keepAmong(getBindInfo());
}

QVariantMap UserInfoHelper::getUserInfo() {
    // A "user" of another type than a map counts as no user, so callers get an empty map.
    const QVariant user = getUserInfoAndBindInfo().value(kUser);
    return user.typeId() == QMetaType::QVariantMap ? user.toMap() : QVariantMap();
}

QVariantList UserInfoHelper::getBindInfo() {
    return Values::list(getUserInfoAndBindInfo(), kBind);
}

Account UserInfoHelper::account() {
    // Decodes the archive anew each time; a caller that needs several fields of one moment should
    // keep the returned Account.
    return Account::fromStored(getUserInfoAndBindInfo());
}

Village UserInfoHelper::village() {
    return Village::fromStored(getSelectVillageInfo());
}

void UserInfoHelper::saveVillage(const Village& village) {
    saveSelectVillageDic(village.stored());
}

QString UserInfoHelper::getUserName() {
    return account().name();
}

QString UserInfoHelper::getPhoneNum() {
    return account().phone();
}

QString UserInfoHelper::getUserSex() {
    return Values::text(getUserInfo(), "sex");
}

QString UserInfoHelper::getUserId() {
    return account().userId();
}

QString UserInfoHelper::getPwd() {
    return Values::text(getUserInfoAndBindInfo(), "pwd");
}

QString UserInfoHelper::getToken() {
    return account().token();
}

QVariantMap UserInfoHelper::getSelectVillageInfo() {
    return UserDefaults::standardUserDefaults()->dictionaryForKey(UserDefaultsKeys::SelectVillage);
}

QString UserInfoHelper::getSelectVillageId() {
    return village().id();
}

QString UserInfoHelper::getLatitude() {
    return village().latitude();
}

QString UserInfoHelper::getLongitude() {
    return village().longitude();
}

void UserInfoHelper::saveSelectVillageDic(const QVariantMap& village) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(village, UserDefaultsKeys::SelectVillage);
    defaults->synchronize();
}

quint8 UserInfoHelper::getVerify(quint8 command, const QByteArray& tag, const QByteArray& data) {
    // The order of the bytes does not matter to the result. With command 0x01, tag bytes 0x02 and
    // 0x04 and data byte 0x10 the value goes 0x01, 0x03, 0x07, 0x17; without data it stays 0x07.
    quint8 check = command;
    for (char byte : tag)
        check ^= quint8(byte);
    for (char byte : data)
        check ^= quint8(byte);
    return check;
}
