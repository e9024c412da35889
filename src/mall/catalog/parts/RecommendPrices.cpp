/*
 * Turns the fen amounts of a product record into the two price texts and the strike-through flag.
 * Both public functions start from pricesShown(), so an activity price is never answered for a
 * record whose prices are hidden. of() settles the ordinary prices first and asks activityPrice()
 * last.
 */
#include "RecommendPrices.h"

#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"

namespace {
// Whether the prices are shown: "productPrice" given and not 0, or "activitiesProductPrice" given.
bool pricesShown(const QVariantMap& record) {
    const QVariant productPrice = record.value(QStringLiteral("productPrice"));
    return (!Foundation::isNil(productPrice) && Numbers::saturatedInteger(productPrice) != 0) ||
           record.contains(QStringLiteral("activitiesProductPrice"));
}
} // namespace

std::optional<Money> RecommendPrices::activityPrice(const QVariantMap& record) {
    if (!pricesShown(record)) return std::nullopt;
    // Only an activity id given as an empty text keeps the selling price; a missing one does not.
    const QVariant activitiesId = record.value(QStringLiteral("activitiesId"));
    // value() gives an invalid QVariant for a missing key, so isValid() keeps a missing id apart
    // from an empty one.
    const bool noActivity = activitiesId.isValid() && Foundation::describe(activitiesId).isEmpty();
    const Money price = Money::fromFen(record, "activitiesPrice");
    if (noActivity || price <= Money()) return std::nullopt;
    return price;
}

RecommendPrices RecommendPrices::of(const QVariantMap& record, bool addSellingPrice) {
    const bool shown = pricesShown(record);
    const QVariant market = record.value(QStringLiteral("marketPrice"));
    if (!shown) {
        if (market.isValid())
            return {QStringLiteral("--"), QStringLiteral("超市价:") + Money::fromFen(record, "marketPrice").text(),
                    true};
        return {QStringLiteral("--"), QStringLiteral("--"), false};
    }
    Money price = Money::fromFen(record, "productPrice");
    Money marketPrice = Money::fromFen(record, "marketPrice");
    // The addition comes before the activity price is looked up, so an activity price replaces the
    // sum and is not raised itself. With "productPrice" 1000, "sellingPrice" 200, "marketPrice"
    // 1500 and "activitiesPrice" 900, the price is 900 fen and the supermarket price 1700.
    if (addSellingPrice &&
        Foundation::textOf(record.value(QStringLiteral("isSingle"))) == QLatin1String("Y")) {
        price += Money::fromFen(record, "sellingPrice");
        marketPrice += Money::fromFen(record, "sellingPrice");
    }
    if (const std::optional<Money> activity = activityPrice(record)) price = *activity;
    return {price.text(), QStringLiteral("超市价:") + marketPrice.text(), true};
}
