/*
 * Turns the raw fields of a card map into the texts shown for it, reading them as text and keeping
 * no state. kindOf decides the kind and kindText builds on it; expiryTag builds on
 * intervalSinceNow, which parses both days.
 */
#include "CardRecord.h"

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Values.h"

#include <QDateTime>
#include <QTimeZone>

namespace CardRecord {

Kind kindOf(const QVariantMap& card) {
    const QString code = Values::textOrEmpty(card, "code");
    if (code == kGiftCode) return Kind::Gift;
    if (code == kReductionCode) return Kind::Reduction;
    if (code == kDiscountCode) return Kind::Discount;
    return Kind::Cash;
}

QString badgeText(Kind kind) {
    switch (kind) {
    case Kind::Gift:
        return QStringLiteral("礼品券");
    case Kind::Reduction:
        return QStringLiteral("满减券");
    case Kind::Discount:
        return QStringLiteral("打折券");
    // Leaves the switch for the return below, which thus also serves a value outside the enum.
    case Kind::Cash:
        break;
    }
    return QStringLiteral("代金券");
}

QString kindText(const QVariantMap& card) {
    switch (kindOf(card)) {
    case Kind::Gift:
        return QStringLiteral("%1%2%3 礼品券")
            .arg(Values::textOrEmpty(card, "gifName"), Values::textOrEmpty(card, "giftNum"),
                 Values::textOrEmpty(card, "giftUnit"));
    case Kind::Reduction:
        return QStringLiteral("%1元满减券").arg(Values::textOrEmpty(card, "lessPrice"));
    case Kind::Discount:
        return discountText(card) + QStringLiteral("折打折券");
    case Kind::Cash:
        break;
    }
    return QStringLiteral("%1元代金券").arg(Values::textOrEmpty(card, "lessPrice"));
}

QString discountText(const QVariantMap& card) {
    const QString discount = Values::textOrEmpty(card, "discount");
    // Decided by length, not value: "8" stays "8", while "10" becomes "10.0". A longer text that
    // is no number gives "0.0".
    if (discount.size() < 2) return discount;
    return QString::asprintf("%.1f", double(discount.toFloat()));
}

QString thresholdText(const QVariantMap& card, const QString& none) {
    const QString prerequisite = Values::textOrEmpty(card, "prerequisite");
    // Only the exact text "0" means no threshold; "0.00" still gets the amount form.
    return prerequisite == QLatin1String("0") ? none : QStringLiteral("满%1可用").arg(prerequisite);
}

QString validityText(const QVariantMap& card) {
    return QStringLiteral("%1至%2").arg(Values::textOrEmpty(card, "startDate"),
                                        Values::textOrEmpty(card, "lastDate"));
}

namespace {
// Seconds since 1970 of a "yyyy-MM-dd" day in the device's time zone; 0 when it does not parse.
qint64 secondsOf(const QString& day) {
    const QDateTime moment = DateFormatter::parse(day, QStringLiteral("yyyy-MM-dd"));
    return moment.isValid() ? moment.toSecsSinceEpoch() : 0;
}
} // namespace

QString intervalSinceNow(const QString& last, const QString& now) {
    const float days = float(secondsOf(last) - secondsOf(now)) / 86400.0f;
    // Three days apart is 259200 / 86400 = 3, written "3.000000", cut to "3" and returned as "4".
    // Exactly 7 days already gives no count, so the results run from 2 to 7.
    if (!(days >= 1 && days < 7)) return QString(QLatin1String(""));
    // "%f" with its point and six decimals cut off: the whole days, then one more.
    QString written = QString::asprintf("%f", double(days));
    written.chop(7);
    return QString::number(written.toLongLong() + 1);
}

QString expiryTag(const QVariantMap& card, const QString& today) {
    const QString last = Values::textOrEmpty(card, "lastDate");
    // Compared first, since equal days are 0 apart and intervalSinceNow would give no count for
    // them.
    if (Values::textOrEmpty(card, "nowTime") == last) return today;
    const QString count = intervalSinceNow(last, Values::textOrEmpty(card, "nowTime"));
    return count.isEmpty() ? QString() : QStringLiteral("(%1天后过期)").arg(count);
}

} // namespace CardRecord
