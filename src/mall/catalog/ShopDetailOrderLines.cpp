#include "ShopDetailOrderLines.h"

#include "net/MallProductFields.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"

#include <QVariantList>

namespace {
const QString kEntry = MallProductFields::kEntries;

QString text(const QVariantMap& map, const char* key) {
    return Foundation::textOf(map.value(QLatin1String(key)));
}

qint64 integer(const QVariantMap& map, const char* key) {
    return Numbers::saturatedInteger(map.value(QLatin1String(key)));
}

// The first stock-keeping entry; an empty map when the list is empty or missing.
QVariantMap firstEntry(const QVariantMap& product) {
    return product.value(kEntry).toList().value(0).toMap();
}
} // namespace

QString ShopDetailOrderLines::isZXActivitie(const QString& activitiesType) {
    return activitiesType == QLatin1String("zx") || activitiesType == QLatin1String("zxqc")
               ? QStringLiteral("Y")
               : QStringLiteral("N");
}

qint64 ShopDetailOrderLines::unitPrice(const QVariantMap& record, const QVariantMap& choice,
                                       const QString& isSingle) {
    const QVariantMap entry = choice.value(kEntry).toMap();
    const qint64 base = integer(record, "productPrice");
    if (!entry.isEmpty()) return Numbers::saturatedAdd(integer(entry, "sellingPrice"), base);
    if (isSingle == QLatin1String("Y")) return Numbers::saturatedAdd(integer(record, "sellingPrice"), base);
    return base;
}

double ShopDetailOrderLines::orderPrice(const QVariantMap& record, const QVariantMap& choice,
                                        const QString& isSingle) {
    if (isSingle == QLatin1String("Y"))
        return double(
            Numbers::saturatedAdd(integer(record, "productPrice"), integer(record, "sellingPrice")));
    return double(unitPrice(record, choice, isSingle)) * double(integer(choice, "productCount"));
}

QVariantMap ShopDetailOrderLines::normalLine(const QVariantMap& record, const QVariantMap& choice,
                                             const QString& isSingle) {
    const QVariantMap entry = choice.value(kEntry).toMap();
    const bool single = isSingle == QLatin1String("Y");
    return {{QStringLiteral("productName"), text(record, "productName")},
            {QStringLiteral("mobileUrl"), text(record, "listImg")},
            {QStringLiteral("productQuantity"), single ? QStringLiteral("1") : text(choice, "productCount")},
            {QStringLiteral("activitiesId"), text(record, "activitiesId")},
            {QStringLiteral("merchantId"), text(record, "merchantId")},
            {QStringLiteral("productSpecificationsGroupName"), text(entry, "groupName")},
            {QStringLiteral("productSpecificationsCode"), text(entry, "skuCode")},
            {QStringLiteral("productStatus"), text(record, "productStatus")},
            {QStringLiteral("productPrice"), unitPrice(record, choice, isSingle)},
            {QStringLiteral("stock"), single ? QString() : text(entry, "specificationsNumber")},
            {QStringLiteral("productId"), text(record, "productId")},
            {QStringLiteral("shoppingCartId"), QString()},
            {QStringLiteral("limitCount"), text(record, "limitCount")},
            {QStringLiteral("activitiesType"), text(record, "activitiesType")},
            {QStringLiteral("isZXActivitie"), isZXActivitie(text(record, "activitiesType"))},
            {QStringLiteral("shakeData"), QString()}};
}

QVariantMap ShopDetailOrderLines::activityLine(const QVariantMap& product, const QVariantMap& record) {
    const QVariantMap first = firstEntry(product);
    return {{QStringLiteral("activitiesId"), text(product, "activitiesId")},
            {QStringLiteral("limitCount"), -1},
            {QStringLiteral("isZXActivitie"), QStringLiteral("N")},
            {QStringLiteral("mobileUrl"), text(record, "listImg")},
            {QStringLiteral("productId"), text(product, "productId")},
            {QStringLiteral("productName"), text(product, "productName")},
            {QStringLiteral("productPrice"), integer(product, "productPrice")},
            {QStringLiteral("productQuantity"), 1},
            {QStringLiteral("productSpecificationsCode"), text(first, "skuCode")},
            {QStringLiteral("productSpecificationsGroupName"), text(first, "groupName")},
            {QStringLiteral("productStatus"), QStringLiteral("up")},
            {QStringLiteral("shoppingCartId"), QString()},
            {QStringLiteral("stock"), Numbers::saturatedSubtract(integer(record, "activitiesAllNumber"),
                                                                 integer(record, "activitiesBuyNumber"))},
            {QStringLiteral("shakeData"), QString()}};
}
