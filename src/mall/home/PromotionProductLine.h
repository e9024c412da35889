#pragma once

#include <QVariant>
#include <QVariantMap>

// What a group-buy or 8 pm row's product sends on: its order line for the order confirmation (buy
// now: one piece at the promotion price, stock what the promotion has left) and its fields for an
// add to the cart of the selected village's user.
class PromotionProductLine final {
public:
    static QVariantMap orderLine(const QVariantMap& product, const QVariant& activitiesId);
    static QVariantMap cartFields(const QVariantMap& product, const QVariant& activitiesId);
};
