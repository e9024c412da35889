#pragma once

#include <QString>
#include <QVariantMap>

// A delivery address: the dictionary exactly as the mall API server sends it, every value text.
// Keys: "id" (the key of update and delete calls, an order's "deliveryAddressId"), "userId",
// "villageId", "villageName", "houseNumber", "consignee", "phone", "isDefault" ("1" the default
// address of its village, "-1" not). The list's sections (AddressGroup) are {"villageName", "data":
// the addresses, "vid"}.
namespace DeliveryAddress {

inline const QString Id = QStringLiteral("id");
inline const QString UserId = QStringLiteral("userId");
inline const QString VillageId = QStringLiteral("villageId");
inline const QString VillageName = QStringLiteral("villageName");
inline const QString HouseNumber = QStringLiteral("houseNumber");
inline const QString Consignee = QStringLiteral("consignee");
inline const QString Phone = QStringLiteral("phone");
inline const QString IsDefault = QStringLiteral("isDefault");
inline const QString Default = QStringLiteral("1");
inline const QString NotDefault = QStringLiteral("-1");

inline const QString GroupData = QStringLiteral("data");
inline const QString GroupVid = QStringLiteral("vid");

// The record's "id" as text, "" when it has none.
QString idOf(const QVariantMap& address);
// The integer value of "isDefault" is 1.
bool isDefault(const QVariantMap& address);
// The address an order page keeps after reading the addresses again: the one it had, as the list
// holds it now (by id), else the list's default, else its first; empty when the list is empty. An
// address deleted meanwhile is never kept, an edited one is kept as edited.
QVariantMap keptOrDefault(const QVariantList& addresses, const QVariantMap& current);

} // namespace DeliveryAddress
