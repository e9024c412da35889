#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// The prices that the recommended-goods row and the weekly grid cell show for a product record:
// shown when "productPrice" is present and not 0, or else when "activitiesProductPrice" is present
// at all; then the price is "productPrice" (replaced by "activitiesPrice" above 0 unless
// "activitiesId" is an empty text) and the supermarket price "marketPrice", struck through. With
// `addSellingPrice` and "isSingle" "Y", "sellingPrice" is added to both (the row only). Not shown:
// "--" in both, unless "marketPrice" is given, which then shows struck through. Missing or null
// amounts count 0.
struct RecommendPrices {
    QString price;
    QString market;
    bool marketStruck = false;

    static RecommendPrices of(const QVariantMap& record, bool addSellingPrice);
    // The activity price the row shows in place of its own, when it shows one.
    static std::optional<Money> activityPrice(const QVariantMap& record);
};
