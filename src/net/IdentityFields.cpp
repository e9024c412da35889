/*
 * Adds the ids of an account, a village or a house to a request's field map, under the key the
 * receiving server expects. The map is passed by value and moved from function to function, so the
 * additions chain without changing the caller's own variable. The ...Now variants fetch the ids
 * from the shared UserInfoHelper and then take the same path as the variants given explicit ids.
 * No id is checked here, so an empty one is still added.
 */
#include "IdentityFields.h"

#include "store/UserInfoHelper.h"

namespace {
// Insert replaces a value already under the key: {"uid": "7"} with id "9" becomes {"uid": "9"}.
QVariantMap with(QVariantMap fields, const QString& key, const QString& id) {
    fields.insert(key, id);
    return fields;
}
} // namespace

QVariantMap IdentityFields::mallUser(const QString& userId, QVariantMap fields) {
    return with(std::move(fields), kMallUser, userId);
}

QVariantMap IdentityFields::mallVillage(const QString& villageId, QVariantMap fields) {
    return with(std::move(fields), kMallVillage, villageId);
}

QVariantMap IdentityFields::mallUserAndVillage(const QString& userId, const QString& villageId,
                                               QVariantMap fields) {
    // The village goes in first and the account is added to that result; as the two keys differ,
    // the order does not affect the outcome.
    return mallUser(userId, mallVillage(villageId, std::move(fields)));
}

QVariantMap IdentityFields::mallUserNow(QVariantMap fields) {
    return mallUser(UserInfoHelper::share()->account().userId(), std::move(fields));
}

QVariantMap IdentityFields::mallVillageNow(QVariantMap fields) {
    return mallVillage(UserInfoHelper::share()->village().id(), std::move(fields));
}

QVariantMap IdentityFields::mallUserAndVillageNow(QVariantMap fields) {
    UserInfoHelper* user = UserInfoHelper::share();
    return mallUserAndVillage(user->account().userId(), user->village().id(), std::move(fields));
}

QVariantMap IdentityFields::merchantsVillage(const QString& villageId, QVariantMap fields) {
    return with(std::move(fields), kBaseVillage, villageId);
}

QVariantMap IdentityFields::productOrdersBuyer(const QString& userId, QVariantMap fields) {
    return with(std::move(fields), kMallBuyer, userId);
}

QVariantMap IdentityFields::baseUser(const QString& userId, QVariantMap fields) {
    return with(std::move(fields), kBaseUser, userId);
}

QVariantMap IdentityFields::baseVillage(const QString& villageId, QVariantMap fields) {
    return with(std::move(fields), kBaseVillage, villageId);
}

QVariantMap IdentityFields::baseHouse(const QString& houseId, QVariantMap fields) {
    return with(std::move(fields), kBaseHouse, houseId);
}

QVariantMap IdentityFields::ownerApplication(const QString& userId, const QString& villageId,
                                             const QVariant& houseId, QVariantMap fields) {
    // Inserted directly because baseHouse() takes text: a number given as the house keeps its type
    // here, and an invalid value stays invalid instead of turning into an empty text.
    fields.insert(kBaseHouse, houseId);
    return baseUser(userId, mallVillage(villageId, std::move(fields)));
}

QVariantMap IdentityFields::baseUserNow(QVariantMap fields) {
    return baseUser(UserInfoHelper::share()->account().userId(), std::move(fields));
}

const QStringList& IdentityFields::accountKeys() {
    // Built on the first call and shared afterwards, so the returned reference stays valid for
    // later callers.
    static const QStringList keys{kMallUser, kBaseUser, kMallBuyer};
    return keys;
}

// The mall's adverts name their village "contentVillage".
const QStringList& IdentityFields::villageKeys() {
    static const QStringList keys{kMallVillage, kBaseVillage, QStringLiteral("contentVillage")};
    return keys;
}

// The base server names the house being bound (and a repair's house) "hid", the smart-home cloud
// the current one "house_id".
const QStringList& IdentityFields::houseKeys() {
    static const QStringList keys{kBaseHouse, QStringLiteral("hid"), QStringLiteral("house_id")};
    return keys;
}
