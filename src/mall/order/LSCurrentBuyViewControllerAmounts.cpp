// The order confirmation's amounts (all in fen, held in doubles) and its line refresh.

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
// An amount to whole fen by its decimal digits: an exact half goes toward zero (99.5 -> 99),
// anything else to the nearest, ties to even (99.95 -> 100, 1234.49 -> 1234).
double wholeFen(double raw) {
    if (std::isnan(raw)) return 0;
    if (std::isinf(raw)) return raw;
    const Decimal decimal = Decimal::fromDouble(raw);
    const QString text = decimal.plainText();
    const qsizetype last = text.lastIndexOf(QLatin1Char('.'));
    QString fraction = last < 0 ? text : text.mid(last + 1);
    while (fraction.size() > 1 && fraction.startsWith(QLatin1Char('0')))
        fraction.remove(0, 1);
    if (fraction == QLatin1String("5")) return text.left(text.indexOf(QLatin1Char('.'))).toDouble();
    return decimal.rounded().toDouble();
}

const QString kSkuCode = QStringLiteral("skuCode");
const QString kSpecificationsCode = QStringLiteral("productSpecificationsCode");
} // namespace

qint64 LSCurrentBuyViewController::feeFor(const QVariantMap& rule, double subtotal) {
    if (rule.isEmpty()) return 0;
    const qint64 freight = Numbers::saturatedInteger(rule.value(QStringLiteral("freight")));
    const qint64 threshold = Numbers::saturatedInteger(rule.value(QStringLiteral("freightAmount")));
    // A village without a threshold charges no fee at all.
    if (freight == 0 || threshold == 0) return 0;
    return double(threshold) > subtotal ? freight : 0;
}

double LSCurrentBuyViewController::couponAmount(const std::optional<CheckoutCoupon>& coupon,
                                                const QVariantMap& rule, double subtotal) {
    if (!coupon) return 0;
    const QVariantMap record = coupon->record();
    double raw = 0;
    if (coupon->typeId() == CheckoutCoupon::Discount) {
        // The discount applies to the goods and the fee together, in exactly this order.
        const double discount = Numbers::realValue(record.value(QStringLiteral("discount")));
        const double freight = double(feeFor(rule, subtotal));
        raw = ((10 - discount) * (subtotal + freight)) / 10;
    } else {
        raw = Numbers::realValue(record.value(QStringLiteral("lessPrice"))) * 100;
    }
    // Never more than the goods (the fee is never covered), and a coupon never adds to the price
    // (a "discount" above 10 or a negative value counts as nothing).
    const double amount = std::min(wholeFen(raw), subtotal);
    return amount > 0 ? amount : 0;
}

double LSCurrentBuyViewController::payableFor(const QVariantMap& rule, double subtotal,
                                              const std::optional<CheckoutCoupon>& coupon) {
    const double payable = subtotal + double(feeFor(rule, subtotal)) - couponAmount(coupon, rule, subtotal);
    return payable > 0 ? payable : 0;
}

qint64 LSCurrentBuyViewController::orderedUnits(const QVariantList& lines) {
    qint64 units = 0;
    for (const QVariant& line : lines)
        units = Numbers::saturatedAdd(
            units, Numbers::saturatedInteger(line.toMap().value(OrderFields::kProductQuantity)));
    return units;
}

qint64 LSCurrentBuyViewController::calculateFreight(double subtotal) const {
    return feeFor(m_freightDic, subtotal);
}

std::optional<CheckoutCoupon> LSCurrentBuyViewController::appliedCoupon() const {
    if (m_selectCardRow == kNoCouponRow || m_selectCardRow < 0 || m_selectCardRow >= m_stampsList.size())
        return std::nullopt;
    return m_stampsList.at(m_selectCardRow);
}

double LSCurrentBuyViewController::getCardLessPrice() const {
    return couponAmount(appliedCoupon(), m_freightDic, m_orderPrice);
}

double LSCurrentBuyViewController::getShiFuPrice() {
    const double payable = payableFor(m_freightDic, m_orderPrice, appliedCoupon());
    if (m_shiFuLable)
        m_shiFuLable->setText(m_feeKnown ? QString::number(payable / 100, 'f', 2) + QStringLiteral("元")
                                         : kUnknownAmount);
    return payable;
}

double LSCurrentBuyViewController::couponTotalPrice() const {
    return (m_orderPrice + double(calculateFreight(m_orderPrice))) / 100;
}

void LSCurrentBuyViewController::refreshDatas(const QVariant& records) {
    if (records.typeId() != QMetaType::QVariantList) return;
    for (const QVariant& value : records.toList()) {
        const QVariantMap record = value.toMap();
        const QVariantMap activity = record.value(QStringLiteral("activities")).toMap();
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
    for (QVariant& value : m_products) {
        QVariantMap line = value.toMap();
        if (Foundation::describe(line.value(OrderFields::kProductId)) !=
                Foundation::describe(record.value(OrderFields::kProductId)) ||
            Foundation::describe(line.value(kSpecificationsCode)) !=
                Foundation::describe(record.value(kSkuCode)))
            continue;
        if (activity) {
            copy(line, QStringLiteral("productPrice"), QStringLiteral("activitiesPrice"));
            if (has("activitiesStatus") &&
                Foundation::describe(record.value(QStringLiteral("activitiesStatus"))) !=
                    QLatin1String("has_begun"))
                line.insert(QStringLiteral("productStatus"), QStringLiteral("down"));
            copy(line, kSpecificationsCode, kSkuCode);
            copy(line, QStringLiteral("productSpecificationsGroupName"), QStringLiteral("groupName"));
            const bool unlimited =
                Foundation::describe(record.value(QStringLiteral("activitiesPreferentialNumber"))) ==
                QLatin1String("-1");
            if (unlimited && has("activitiesAllNumber") && has("activitiesBuyNumber"))
                line.insert(QStringLiteral("stock"), QString::number(Numbers::saturatedSubtract(
                                                         Values::integer(record, "activitiesAllNumber"),
                                                         Values::integer(record, "activitiesBuyNumber"))));
            else if (!unlimited)
                copy(line, QStringLiteral("stock"), QStringLiteral("stock"));
            if (Values::integer(record, "activitiesPreferentialNumber") == -1)
                line.insert(QStringLiteral("limitCount"), QStringLiteral("-1"));
            else if (has("activitiesPreferentialNumber") && has("activitiesRecordUserNum"))
                line.insert(
                    QStringLiteral("limitCount"),
                    Numbers::saturatedSubtract(Values::integer(record, "activitiesPreferentialNumber"),
                                               Values::integer(record, "activitiesRecordUserNum")));
            if (has("activitiesType")) {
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
            line.insert(QStringLiteral("isZXActivitie"), QStringLiteral("N"));
            copy(line, kSpecificationsCode, kSkuCode);
            copy(line, QStringLiteral("productSpecificationsGroupName"), QStringLiteral("skuCodeName"));
            copy(line, QStringLiteral("stock"), QStringLiteral("stock"));
            line.insert(QStringLiteral("limitCount"), -1);
        }
        value = line;
    }
}
