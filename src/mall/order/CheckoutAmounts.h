#pragma once

#include "mall/member/CheckoutCoupon.h"
#include "platform/foundation/Money.h"

#include <QVariantMap>
#include <optional>

// The amounts of a checkout of goods, from the village's delivery fee rule ("merchant/freight/view":
// {"freight", "freightAmount"} in fen; empty: none), the goods subtotal and the applied coupon: what
// the order confirmation shows and charges, and what the cart shows before it.
namespace CheckoutAmounts {

// The delivery fee for a subtotal: the rule's "freight" below its "freightAmount", else none; a
// rule without either charges none at all.
Money feeFor(const QVariantMap& rule, Money subtotal);
// What the coupon (or none) takes off: a discount coupon ("typeId" 1) its share of the goods and
// the fee together, to whole fen (an exact half toward zero); any other its "lessPrice" in yuan.
// Never more than the goods, and never below none.
Money couponAmount(const std::optional<CheckoutCoupon>& coupon, const QVariantMap& rule, Money subtotal);
// The goods plus the fee less the coupon, never below none.
Money payableFor(const QVariantMap& rule, Money subtotal, const std::optional<CheckoutCoupon>& coupon);

} // namespace CheckoutAmounts
