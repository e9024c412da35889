// The order confirmation's amounts (Money) and its line refresh.

#include "LSCurrentBuyViewController.h"

#include "OrderFields.h"
#include "platform/foundation/Decimal.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {
// A coupon's raw amount in fen to whole fen by its decimal digits: an exact half goes toward zero
// (99.5 -> 99), anything else to the nearest, ties to even (99.95 -> 100, 1234.49 -> 1234);
// stopped at the limits of Money.
Money wholeFen(double raw) {
    // NaN would make the digit test and the conversion below meaningless, so it counts as no
    // amount.
    if (std::isnan(raw)) return Money();
    const Decimal decimal = Decimal::fromDouble(raw);
    const QString text = decimal.plainText();
    // The fraction is what follows the point. Without a point the whole text stands in for it,
    // which does no harm: a plain "5" takes the truncating branch and is still 5.
    const qsizetype last = text.lastIndexOf(QLatin1Char('.'));
    QString fraction = last < 0 ? text : text.mid(last + 1);
    while (fraction.size() > 1 && fraction.startsWith(QLatin1Char('0')))
        fraction.remove(0, 1);
    // The half is recognised from the decimal digits, because plain rounding would send 99.5 to
    // the even 100. Truncating drops it toward zero, and the clamp keeps huge values inside the
    // 64-bit range.
    if (fraction == QLatin1String("5")) return Money::fen(Numbers::clampToInt64(std::trunc(raw)));
    return Money::fen(Numbers::clampToInt64(decimal.rounded().toDouble()));
}

const QString kSkuCode = QStringLiteral("skuCode");
const QString kSpecificationsCode = QStringLiteral("productSpecificationsCode");
} // namespace

// The fee of a rule for a subtotal. The payable amount, the discount base and the coupon request's
// total all go through here, so they agree on the fee.
Money LSCurrentBuyViewController::feeFor(const QVariantMap& rule, Money subtotal) {
    // An empty rule yields zero, the same result as free delivery. Callers that show amounts have
    // to check m_feeKnown to tell the two apart.
    if (rule.isEmpty()) return Money();
    const Money freight = Money::fromFen(rule.value(QStringLiteral("freight")));
    const Money threshold = Money::fromFen(rule.value(QStringLiteral("freightAmount")));
    // A village without a threshold charges no fee at all.
    if (freight.isZero() || threshold.isZero()) return Money();
    // Reaching the threshold is enough for free delivery: with a fee of 600 fen and a threshold of
    // 5000, a subtotal of 4999 pays 600 and one of 5000 pays nothing.
    return threshold > subtotal ? freight : Money();
}

// What the coupon takes off, kept between zero and the goods subtotal. No coupon takes off
// nothing.
Money LSCurrentBuyViewController::couponAmount(const std::optional<CheckoutCoupon>& coupon,
                                               const QVariantMap& rule, Money subtotal) {
    if (!coupon) return Money();
    const QVariantMap record = coupon->record();
    Money amount;
    if (coupon->typeId() == CheckoutCoupon::Discount) {
        // The discount applies to the goods and the fee together, in exactly this order.
        const double discount = Numbers::realValue(record.value(QStringLiteral("discount")));
        const Money base = subtotal + feeFor(rule, subtotal);
        // The discount counts tenths still to be paid, so 10 minus it is the part taken off. With
        // goods of 9000 fen, a fee of 1000 and a discount of 8.5, the base is 10000 and 1.5 *
        // 10000 / 10 = 1500 fen come off.
        amount = wholeFen(((10 - discount) * double(base.inFen())) / 10);
    } else {
        // Other coupons carry a fixed amount in yuan, whereas the fee rule's values are in fen.
        amount = Money::fromYuan(record.value(QStringLiteral("lessPrice")));
    }
    // Never more than the goods (the fee is never covered), and a coupon never adds to the price
    // (a "discount" above 10 or a negative value counts as nothing).
    amount = std::min(amount, subtotal);
    return amount > Money() ? amount : Money();
}

Money LSCurrentBuyViewController::payableFor(const QVariantMap& rule, Money subtotal,
                                             const std::optional<CheckoutCoupon>& coupon) {
    // The fee is judged on the subtotal before the coupon, so applying a coupon can't push an
    // order back under the free delivery threshold. Goods of 9000 fen, a fee of 1000 and 1500 off
    // give 8500.
    const Money payable = subtotal + feeFor(rule, subtotal) - couponAmount(coupon, rule, subtotal);
    return payable > Money() ? payable : Money();
}

// Sums the quantities of the lines. Both the reading and the adding saturate, so extreme
// quantities stop at the integer limits instead of wrapping round.
qint64 LSCurrentBuyViewController::orderedUnits(const QVariantList& lines) {
    qint64 units = 0;
    for (const QVariant& line : lines)
        units = Numbers::saturatedAdd(
            units, Numbers::saturatedInteger(line.toMap().value(OrderFields::kProductQuantity)));
    return units;
}

Money LSCurrentBuyViewController::calculateFreight(Money subtotal) const {
    return feeFor(m_freightDic, subtotal);
}

std::optional<CheckoutCoupon> LSCurrentBuyViewController::appliedCoupon() const {
    // The row is checked against the current list as well as kNoCouponRow, since at() must not be
    // given an index outside the list. A row that no longer fits counts as no coupon.
    if (m_selectCardRow == kNoCouponRow || m_selectCardRow < 0 || m_selectCardRow >= m_stampsList.size())
        return std::nullopt;
    return m_stampsList.at(m_selectCardRow);
}

Money LSCurrentBuyViewController::getCardLessPrice() const {
    return couponAmount(appliedCoupon(), m_freightDic, m_orderPrice);
}

Money LSCurrentBuyViewController::getShiFuPrice() {
    // The number is returned even while the fee is unknown; only the label then switches to
    // kUnknownAmount.
    const Money payable = payableFor(m_freightDic, m_orderPrice, appliedCoupon());
    if (m_shiFuLable)
        m_shiFuLable->setText(m_feeKnown ? payable.yuanText() + QStringLiteral("元") : kUnknownAmount);
    return payable;
}

QString LSCurrentBuyViewController::couponTotalPrice() const {
    // The coupon is left out here: the total describes the order before any reduction.
    return (m_orderPrice + calculateFreight(m_orderPrice)).yuanNumberText();
}

void LSCurrentBuyViewController::refreshDatas(const QVariant& records) {
    // A reply of another shape leaves the lines as they are.
    if (records.typeId() != QMetaType::QVariantList) return;
    for (const QVariant& value : records.toList()) {
        const QVariantMap record = value.toMap();
        const QVariantMap activity = record.value(QStringLiteral("activities")).toMap();
        // A non-empty promotion replaces its enclosing record entirely, so it must itself carry
        // the product id and SKU code that the matching needs.
        if (!activity.isEmpty())
            exchangeProductData(activity, true);
        else
            exchangeProductData(record, false);
    }
}

void LSCurrentBuyViewController::exchangeProductData(const QVariantMap& record, bool activity) {
    // A key the record lacks leaves the line's key as it was.
    const auto copy = [&record](QVariantMap& line, const QString& to, const QString& from) {
        if (record.contains(from)) line.insert(to, record.value(from));
    };
    const auto has = [&record](const char* key) { return record.contains(QLatin1String(key)); };
    // Every matching line is updated, not just the first, and a record that matches none changes
    // nothing.
    for (QVariant& value : m_products) {
        QVariantMap line = value.toMap();
        // Ids and codes are compared by their described text rather than as variants. If line and
        // record both lack a SKU code, the product id alone decides.
        if (Foundation::describe(line.value(OrderFields::kProductId)) !=
                Foundation::describe(record.value(OrderFields::kProductId)) ||
            Foundation::describe(line.value(kSpecificationsCode)) !=
                Foundation::describe(record.value(kSkuCode)))
            continue;
        if (activity) {
            copy(line, QStringLiteral("productPrice"), QStringLiteral("activitiesPrice"));
            // Any stated status other than "has_begun" takes the line down. A missing status, or
            // "has_begun" itself, leaves productStatus untouched.
            if (has("activitiesStatus") &&
                Foundation::describe(record.value(QStringLiteral("activitiesStatus"))) !=
                    QLatin1String("has_begun"))
                line.insert(QStringLiteral("productStatus"), QStringLiteral("down"));
            copy(line, kSpecificationsCode, kSkuCode);
            copy(line, QStringLiteral("productSpecificationsGroupName"), QStringLiteral("groupName"));
            const bool unlimited =
                Foundation::describe(record.value(QStringLiteral("activitiesPreferentialNumber"))) ==
                QLatin1String("-1");
            // For an unlimited promotion the stock is what remains of its total: 100 in all with
            // 30 bought gives "70", stored as text. If either count is missing, the line's stock
            // stays.
            if (unlimited && has("activitiesAllNumber") && has("activitiesBuyNumber"))
                line.insert(QStringLiteral("stock"), QString::number(Numbers::saturatedSubtract(
                                                         Values::integer(record, "activitiesAllNumber"),
                                                         Values::integer(record, "activitiesBuyNumber"))));
            else if (!unlimited)
                copy(line, QStringLiteral("stock"), QStringLiteral("stock"));
            // Otherwise the limit is what this record still allows: 5 permitted with 2 recorded
            // gives 3. Here -1 is stored as text but the difference as a number, so readers of
            // limitCount must accept both.
            if (Values::integer(record, "activitiesPreferentialNumber") == -1)
                line.insert(QStringLiteral("limitCount"), QStringLiteral("-1"));
            else if (has("activitiesPreferentialNumber") && has("activitiesRecordUserNum"))
                line.insert(
                    QStringLiteral("limitCount"),
                    Numbers::saturatedSubtract(Values::integer(record, "activitiesPreferentialNumber"),
                                               Values::integer(record, "activitiesRecordUserNum")));
            if (has("activitiesType")) {
                // Only the types "zx" and "zxqc" set the mark to "Y". Without a type, the line
                // keeps its earlier type and mark.
                const QString type = Foundation::describe(record.value(QStringLiteral("activitiesType")));
                line.insert(QStringLiteral("activitiesType"), record.value(QStringLiteral("activitiesType")));
                line.insert(QStringLiteral("isZXActivitie"),
                            type == QLatin1String("zx") || type == QLatin1String("zxqc")
                                ? QStringLiteral("Y")
                                : QStringLiteral("N"));
            }
        } else {
            copy(line, QStringLiteral("productPrice"), QStringLiteral("productAmount"));
            copy(line, QStringLiteral("productStatus"), QStringLiteral("productStatus"));
            // The mark and, below, the limit are set unconditionally, so a line that earlier took
            // promotion values loses them once a plain record arrives.
            line.insert(QStringLiteral("isZXActivitie"), QStringLiteral("N"));
            copy(line, kSpecificationsCode, kSkuCode);
            copy(line, QStringLiteral("productSpecificationsGroupName"), QStringLiteral("skuCodeName"));
            copy(line, QStringLiteral("stock"), QStringLiteral("stock"));
            line.insert(QStringLiteral("limitCount"), -1);
        }
        // The edits were made on a copy of the map; without this assignment they would be lost.
        value = line;
    }
}
