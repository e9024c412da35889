/*
 * Turns one promotion product record into two field maps, orderLine for buying at once and
 * cartFields for the cart request. Both read the same record but name some values differently:
 * "skuCode" becomes "productSpecificationsCode" in the first and "specificationsCode" in the
 * second. A change to a record key therefore has to be made in both.
 */
#include "PromotionProductLine.h"

#include "net/IdentityFields.h"
#include "net/MallRequest.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"

namespace {
const QString kActivitiesId = QStringLiteral("activitiesId");
} // namespace

QVariantMap PromotionProductLine::orderLine(const QVariantMap& product, const QVariant& activitiesId) {
    // What is left is the total less the pieces bought: 100 and 30 give 70. The saturating calls
    // stop at the ends of the integer range, where plain arithmetic would overflow.
    const qint64 stock = Numbers::saturatedSubtract(
        Numbers::saturatedInteger(product.value(QStringLiteral("activitiesAllNumber"))),
        Numbers::saturatedInteger(product.value(QStringLiteral("activitiesBuyNumber"))));
    return {{kActivitiesId, Values::textOrEmpty(activitiesId)},
            {QStringLiteral("limitCount"), -1},
            {QStringLiteral("isZXActivitie"), QStringLiteral("N")},
            {QStringLiteral("mobileUrl"), Values::textOrEmpty(product, "listImg")},
            {QStringLiteral("productId"), product.value(QStringLiteral("productId"))},
            {QStringLiteral("productName"), Values::textOrEmpty(product, "activitiesProductName")},
            {QStringLiteral("productPrice"), product.value(QStringLiteral("activitiesProductPrice"))},
            {QStringLiteral("productQuantity"), 1},
            {QStringLiteral("productSpecificationsCode"), Values::textOrEmpty(product, "skuCode")},
            {QStringLiteral("productSpecificationsGroupName"), Values::textOrEmpty(product, "groupName")},
            {QStringLiteral("productStatus"), QStringLiteral("up")},
            {QStringLiteral("shoppingCartId"), QString()},
            {QStringLiteral("stock"), stock},
            {QStringLiteral("shakeData"), QString()}};
}

// Carries no price or stock, unlike orderLine. The quantity is fixed, so each call describes one
// piece.
QVariantMap PromotionProductLine::cartFields(const QVariantMap& product, const QVariant& activitiesId) {
    return IdentityFields::mallUserAndVillageNow(
        {{QStringLiteral("productId"), Values::textOrEmpty(product, "productId")},
         {QStringLiteral("productName"), Values::textOrEmpty(product, "activitiesProductName")},
         {QStringLiteral("productQuantity"), 1},
         {QStringLiteral("specificationsCode"), Values::textOrEmpty(product, "skuCode")},
         {kActivitiesId, Values::textOrEmpty(activitiesId)},
         {QStringLiteral("shoppingCartId"), QString()}});
}
