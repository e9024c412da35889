/*
 * Turns product data into the order lines and prices of a direct purchase. A normal line combines
 * the product record with the resident's choice of specification and count, while an activity line
 * takes the product's first entry and a quantity of one. unitPrice() supplies the price of a
 * normal line and, outside single purchases, the factor that orderPrice() multiplies by the count.
 * The functions keep no state, and price sums saturate instead of wrapping around.
 */
#include "ShopDetailOrderLines.h"

#include "mall/member/MallPageSupport.h"
#include "net/MallProductFields.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"

#include <QVariantList>

namespace {
// The same key is read in two shapes: in a product it holds a list of entries, in a choice the one
// chosen entry as a map.
const QString kEntry = MallProductFields::kEntries;
} // namespace

// A missing key, a value that is no list and an empty list all end in an empty map, so callers
// need no check before reading fields.
QVariantMap ShopDetailOrderLines::firstEntry(const QVariantMap& product) {
    return product.value(kEntry).toList().value(0).toMap();
}

// The match is exact and case-sensitive: "zx" and "zxqc" give "Y", and an empty or other type
// gives "N".
QString ShopDetailOrderLines::isZXActivitie(const QString& activitiesType) {
    return activitiesType == QLatin1String("zx") || activitiesType == QLatin1String("zxqc")
               ? QStringLiteral("Y")
               : QStringLiteral("N");
}

// The record's productPrice is the base and a sellingPrice is added to it. With a base of 1000, a
// chosen entry at 250 gives 1250; without an entry, a single purchase with a record sellingPrice
// of 300 gives 1300, and any other purchase 1000.
qint64 ShopDetailOrderLines::unitPrice(const QVariantMap& record, const QVariantMap& choice,
                                       const QString& isSingle) {
    const QVariantMap entry = choice.value(kEntry).toMap();
    const qint64 base = MallPageSupport::integerField(record, "productPrice");
    // The chosen entry is tested first, so it decides the price even when isSingle is "Y".
    if (!entry.isEmpty())
        return Numbers::saturatedAdd(MallPageSupport::integerField(entry, "sellingPrice"), base);
    if (isSingle == QLatin1String("Y"))
        return Numbers::saturatedAdd(MallPageSupport::integerField(record, "sellingPrice"), base);
    return base;
}

double ShopDetailOrderLines::orderPrice(const QVariantMap& record, const QVariantMap& choice,
                                        const QString& isSingle) {
    // A single purchase is priced from the record alone; neither the chosen entry nor the count is
    // read.
    if (isSingle == QLatin1String("Y"))
        return double(Numbers::saturatedAdd(MallPageSupport::integerField(record, "productPrice"),
                                            MallPageSupport::integerField(record, "sellingPrice")));
    // Both factors become doubles before the multiplication, so a large product cannot overflow
    // qint64. A unit price of 1250 and a count of 3 give 3750.
    return double(unitPrice(record, choice, isSingle)) *
           double(MallPageSupport::integerField(choice, "productCount"));
}

QVariantMap ShopDetailOrderLines::normalLine(const QVariantMap& record, const QVariantMap& choice,
                                             const QString& isSingle) {
    const QVariantMap entry = choice.value(kEntry).toMap();
    const bool single = isSingle == QLatin1String("Y");
    // productPrice is the price of one piece as a number, not multiplied by the quantity, which is
    // text here. A single purchase fixes the quantity at "1" and leaves the stock blank. The cart
    // id and shakeData are blank too, but their keys are present.
    return {
        {QStringLiteral("productName"), MallPageSupport::textField(record, "productName")},
        {QStringLiteral("mobileUrl"), MallPageSupport::textField(record, "listImg")},
        {QStringLiteral("productQuantity"),
         single ? QStringLiteral("1") : MallPageSupport::textField(choice, "productCount")},
        {QStringLiteral("activitiesId"), MallPageSupport::textField(record, "activitiesId")},
        {QStringLiteral("merchantId"), MallPageSupport::textField(record, "merchantId")},
        {QStringLiteral("productSpecificationsGroupName"), MallPageSupport::textField(entry, "groupName")},
        {QStringLiteral("productSpecificationsCode"), MallPageSupport::textField(entry, "skuCode")},
        {QStringLiteral("productStatus"), MallPageSupport::textField(record, "productStatus")},
        {QStringLiteral("productPrice"), unitPrice(record, choice, isSingle)},
        {QStringLiteral("stock"),
         single ? QString() : MallPageSupport::textField(entry, "specificationsNumber")},
        {QStringLiteral("productId"), MallPageSupport::textField(record, "productId")},
        {QStringLiteral("shoppingCartId"), QString()},
        {QStringLiteral("limitCount"), MallPageSupport::textField(record, "limitCount")},
        {QStringLiteral("activitiesType"), MallPageSupport::textField(record, "activitiesType")},
        {QStringLiteral("isZXActivitie"),
         isZXActivitie(MallPageSupport::textField(record, "activitiesType"))},
        {QStringLiteral("shakeData"), QString()}};
}

// The price is the product's own productPrice with nothing added, and the quantity and limit are
// numbers. The stock is what the activity has left: 100 pieces with 37 bought give 63. Unlike a
// normal line, this one has no merchantId or activitiesType key.
QVariantMap ShopDetailOrderLines::activityLine(const QVariantMap& product, const QVariantMap& record) {
    const QVariantMap first = firstEntry(product);
    return {
        {QStringLiteral("activitiesId"), MallPageSupport::textField(product, "activitiesId")},
        {QStringLiteral("limitCount"), -1},
        {QStringLiteral("isZXActivitie"), QStringLiteral("N")},
        {QStringLiteral("mobileUrl"), MallPageSupport::textField(record, "listImg")},
        {QStringLiteral("productId"), MallPageSupport::textField(product, "productId")},
        {QStringLiteral("productName"), MallPageSupport::textField(product, "productName")},
        {QStringLiteral("productPrice"), MallPageSupport::integerField(product, "productPrice")},
        {QStringLiteral("productQuantity"), 1},
        {QStringLiteral("productSpecificationsCode"), MallPageSupport::textField(first, "skuCode")},
        {QStringLiteral("productSpecificationsGroupName"), MallPageSupport::textField(first, "groupName")},
        {QStringLiteral("productStatus"), QStringLiteral("up")},
        {QStringLiteral("shoppingCartId"), QString()},
        {QStringLiteral("stock"),
         Numbers::saturatedSubtract(MallPageSupport::integerField(record, "activitiesAllNumber"),
                                    MallPageSupport::integerField(record, "activitiesBuyNumber"))},
        {QStringLiteral("shakeData"), QString()}};
}
