#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The one place each server's requests spell the account, the village and the house they are
// for. Each function returns `fields` with the identity fields added under that server's own keys
// (a field of `fields` under the same key gives way). An id is sent as the text given (the current
// account's and village's are "" when there are none).
//
// - The mall servers (form and JSON bodies): "userId" and "villageId"; the recommended merchants
//   ("ci/merchant/merchant/has/recommend") name the village "vid", the product orders
//   ("productOrders") the account "buyerUserId".
// - The base server (estate, door, account and advert operations): "uid" and "vid"; its owner
//   application names the village "villageId", and it and the smart-home records name the house
//   "houseId".
//
// The ...Now functions read the logged-in account and the selected village at the call.
class IdentityFields final {
public:
    static QVariantMap mallUser(const QString& userId, QVariantMap fields = {});
    static QVariantMap mallVillage(const QString& villageId, QVariantMap fields = {});
    static QVariantMap mallUserAndVillage(const QString& userId, const QString& villageId,
                                          QVariantMap fields = {});
    static QVariantMap mallUserNow(QVariantMap fields = {});
    static QVariantMap mallVillageNow(QVariantMap fields = {});
    static QVariantMap mallUserAndVillageNow(QVariantMap fields = {});
    static QVariantMap merchantsVillage(const QString& villageId, QVariantMap fields = {});
    static QVariantMap productOrdersBuyer(const QString& userId, QVariantMap fields = {});

    static QVariantMap baseUser(const QString& userId, QVariantMap fields = {});
    static QVariantMap baseVillage(const QString& villageId, QVariantMap fields = {});
    static QVariantMap baseHouse(const QString& houseId, QVariantMap fields = {});
    static QVariantMap baseUserNow(QVariantMap fields = {});
    // The owner application: "uid", "villageId", "houseId" (the house as given: an invalid one
    // leaves its field out, as the base server's operations do).
    static QVariantMap ownerApplication(const QString& userId, const QString& villageId,
                                        const QVariant& houseId, QVariantMap fields = {});

    // The keys, for the few places that name a field without building a request's fields (the
    // request table's rows, a reply's members of the same meaning).
    static inline const QString kMallUser = QStringLiteral("userId");
    static inline const QString kMallBuyer = QStringLiteral("buyerUserId");
    static inline const QString kMallVillage = QStringLiteral("villageId");
    static inline const QString kBaseUser = QStringLiteral("uid");
    static inline const QString kBaseVillage = QStringLiteral("vid");
    static inline const QString kBaseHouse = QStringLiteral("houseId");

    // Every key a server's request names the account, a village or a house by (the request layer
    // holds each request's row to what its fields name, RequestRule::checkScope).
    static const QStringList& accountKeys();
    static const QStringList& villageKeys();
    static const QStringList& houseKeys();
};
