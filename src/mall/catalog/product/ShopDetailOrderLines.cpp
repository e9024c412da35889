/*
 * Builds the checkout line and the prices for a direct purchase from plain maps, keeping nothing
 * between calls. For a normal product both normalLine and orderPrice go through unitPrice, and the
 * base price and the activity id come from SpecificationChoice, so the two follow one rule. An
 * activity product takes a shorter path: activityLine uses the price the reply gives and fixes the
 * quantity at one.
 */
#include "ShopDetailOrderLines.h"
#include "SpecificationChoice.h"

#include "mall/catalog/parts/LSShopCell.h"
#include "mall/member/MallPageSupport.h"
#include "net/MallProductFields.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"

#include <QVariantList>

namespace {
// The same key has two shapes: in a product record it holds the list of entries, in the stored
// choice the one matched entry as a map. Reading one as the other gives an empty result, not an
// error.
const QString kEntry = MallProductFields::kEntries;
} // namespace

QVariantMap ShopDetailOrderLines::firstEntry(const QVariantMap& product) {
    // Past the end of the list value(0) gives an invalid variant, which toMap turns into an empty
    // map, so no length check is needed.
    return Values::list(product, kEntry).value(0).toMap();
}

QString ShopDetailOrderLines::isZXActivitie(const QString& activitiesType) {
    return activitiesType == QLatin1String("zx") || activitiesType == QLatin1String("zxqc")
               ? QStringLiteral("Y")
               : QStringLiteral("N");
}

// A chosen entry wins over isSingle. With a base price of 1000 fen and an entry whose
// "sellingPrice" is 200, the result is 1200; without an entry, "Y" adds the record's own
// "sellingPrice" instead, and any other value leaves 1000.
Money ShopDetailOrderLines::unitPrice(const QVariantMap& record, const QVariantMap& choice,
                                      const QString& isSingle) {
    const QVariantMap entry = choice.value(kEntry).toMap();
    const Money base = SpecificationChoice::basePrice(record);
    if (!entry.isEmpty()) return SpecificationChoice::unitPrice(record, entry);
    if (isSingle == QLatin1String("Y")) return Money::fromFen(record, "sellingPrice") + base;
    return base;
}

Money ShopDetailOrderLines::orderPrice(const QVariantMap& record, const QVariantMap& choice,
                                       const QString& isSingle) {
    // The empty choice makes unitPrice use the record's own "sellingPrice", and the stored
    // quantity is not applied: one kind is priced as one piece.
    if (isSingle == QLatin1String("Y")) return unitPrice(record, {}, isSingle);
    // At a unit price of 1200 fen and a "productCount" of 3 this gives 3600.
    return unitPrice(record, choice, isSingle) * Values::integer(choice, "productCount");
}

QVariantMap ShopDetailOrderLines::normalLine(const QVariantMap& record, const QVariantMap& choice,
                                             const QString& isSingle) {
    const QVariantMap entry = choice.value(kEntry).toMap();
    const bool single = isSingle == QLatin1String("Y");
    // The line carries the price of one piece, with the quantity beside it. The activity id is
    // empty whenever the record lacks the activity's price, just as unitPrice then starts from
    // "productPrice", so the line never names an activity it is not priced in.
    return {{QStringLiteral("productName"), Values::text(record, "productName")},
            {QStringLiteral("mobileUrl"), LSShopCell::firstPicture(Values::text(record, "listImg"))},
            {QStringLiteral("productQuantity"),
             single ? QStringLiteral("1") : Values::text(choice, "productCount")},
            {QStringLiteral("activitiesId"), SpecificationChoice::saleActivity(record)},
            {QStringLiteral("merchantId"), Values::text(record, "merchantId")},
            {QStringLiteral("productSpecificationsGroupName"), Values::text(entry, "groupName")},
            {QStringLiteral("productSpecificationsCode"), Values::text(entry, "skuCode")},
            {QStringLiteral("productStatus"), Values::text(record, "productStatus")},
            {QStringLiteral("productPrice"), unitPrice(record, choice, isSingle).inFen()},
            {QStringLiteral("stock"), single ? QString() : Values::text(entry, "specificationsNumber")},
            {QStringLiteral("productId"), Values::text(record, "productId")},
            {QStringLiteral("shoppingCartId"), QString()},
            {QStringLiteral("limitCount"), Values::text(record, "limitCount")},
            {QStringLiteral("activitiesType"), Values::text(record, "activitiesType")},
            {QStringLiteral("isZXActivitie"), isZXActivitie(Values::text(record, "activitiesType"))},
            {QStringLiteral("shakeData"), QString()}};
}

QVariantMap ShopDetailOrderLines::activityLine(const QVariantMap& product, const QVariantMap& record) {
    // No choice is read here: the code and name of the kind are those of the first entry, and stay
    // empty when the product has none.
    const QVariantMap first = firstEntry(product);
    // Two sources are mixed: ids, name and price come from the product, the picture and the piece
    // counts from the record. The stock is what the activity has left, so 100 pieces in all with
    // 30 bought gives 70.
    return {
        {QStringLiteral("activitiesId"), Values::text(product, "activitiesId")},
        {QStringLiteral("limitCount"), -1},
        {QStringLiteral("isZXActivitie"), QStringLiteral("N")},
        {QStringLiteral("mobileUrl"), LSShopCell::firstPicture(Values::text(record, "listImg"))},
        {QStringLiteral("productId"), Values::text(product, "productId")},
        {QStringLiteral("productName"), Values::text(product, "productName")},
        {QStringLiteral("productPrice"), Values::integer(product, "productPrice")},
        {QStringLiteral("productQuantity"), 1},
        {QStringLiteral("productSpecificationsCode"), Values::text(first, "skuCode")},
        {QStringLiteral("productSpecificationsGroupName"), Values::text(first, "groupName")},
        {QStringLiteral("productStatus"), QStringLiteral("up")},
        {QStringLiteral("shoppingCartId"), QString()},
        {QStringLiteral("stock"), Numbers::saturatedSubtract(Values::integer(record, "activitiesAllNumber"),
                                                             Values::integer(record, "activitiesBuyNumber"))},
        {QStringLiteral("shakeData"), QString()}};
}
