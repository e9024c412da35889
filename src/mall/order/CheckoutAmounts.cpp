#include "CheckoutAmounts.h"

#include "platform/foundation/Decimal.h"
#include "platform/foundation/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {
// A coupon's raw amount in fen to whole fen by its decimal digits: an exact half goes toward zero
// (99.5 -> 99), anything else to the nearest, ties to even (99.95 -> 100, 1234.49 -> 1234);
// stopped at the limits of Money.
Money wholeFen(double raw) {
    if (std::isnan(raw)) return Money();
    const Decimal decimal = Decimal::fromDouble(raw);
    const QString text = decimal.plainText();
    const qsizetype last = text.lastIndexOf(QLatin1Char('.'));
    QString fraction = last < 0 ? text : text.mid(last + 1);
    while (fraction.size() > 1 && fraction.startsWith(QLatin1Char('0')))
        fraction.remove(0, 1);
    if (fraction == QLatin1String("5")) return Money::fen(Numbers::clampToInt64(std::trunc(raw)));
    return Money::fen(Numbers::clampToInt64(decimal.rounded().toDouble()));
}
} // namespace

namespace CheckoutAmounts {

Money feeFor(const QVariantMap& rule, Money subtotal) {
    if (rule.isEmpty()) return Money();
    const Money freight = Money::fromFen(rule.value(QStringLiteral("freight")));
    const Money threshold = Money::fromFen(rule.value(QStringLiteral("freightAmount")));
    // A village without a threshold charges no fee at all.
    if (freight.isZero() || threshold.isZero()) return Money();
    return threshold > subtotal ? freight : Money();
}

Money couponAmount(const std::optional<CheckoutCoupon>& coupon, const QVariantMap& rule, Money subtotal) {
    if (!coupon) return Money();
    const QVariantMap record = coupon->record();
    Money amount;
    if (coupon->typeId() == CheckoutCoupon::Discount) {
        // The discount applies to the goods and the fee together, in exactly this order.
        const double discount = Numbers::realValue(record.value(QStringLiteral("discount")));
        const Money base = subtotal + feeFor(rule, subtotal);
        amount = wholeFen(((10 - discount) * double(base.inFen())) / 10);
    } else {
        amount = Money::fromYuan(record.value(QStringLiteral("lessPrice")));
    }
    // Never more than the goods (the fee is never covered), and a coupon never adds to the price
    // (a "discount" above 10 or a negative value counts as nothing).
    amount = std::min(amount, subtotal);
    return amount > Money() ? amount : Money();
}

Money payableFor(const QVariantMap& rule, Money subtotal, const std::optional<CheckoutCoupon>& coupon) {
    const Money payable = subtotal + feeFor(rule, subtotal) - couponAmount(coupon, rule, subtotal);
    return payable > Money() ? payable : Money();
}

} // namespace CheckoutAmounts
