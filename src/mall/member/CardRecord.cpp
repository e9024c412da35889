#include "CardRecord.h"

#include "platform/foundation/Foundation.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace CardRecord {

QString text(const QVariantMap& card, const char* key) {
    const QString value = Foundation::textOf(card.value(QLatin1String(key)));
    return value.isNull() ? QString(QLatin1String("")) : value;
}

Kind kindOf(const QVariantMap& card) {
    const QString code = text(card, "code");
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
    case Kind::Cash:
        break;
    }
    return QStringLiteral("代金券");
}

QString kindText(const QVariantMap& card) {
    switch (kindOf(card)) {
    case Kind::Gift:
        return QStringLiteral("%1%2%3 礼品券")
            .arg(text(card, "gifName"), text(card, "giftNum"), text(card, "giftUnit"));
    case Kind::Reduction:
        return QStringLiteral("%1元满减券").arg(text(card, "lessPrice"));
    case Kind::Discount:
        return discountText(card) + QStringLiteral("折打折券");
    case Kind::Cash:
        break;
    }
    return QStringLiteral("%1元代金券").arg(text(card, "lessPrice"));
}

QString discountText(const QVariantMap& card) {
    const QString discount = text(card, "discount");
    if (discount.size() < 2) return discount;
    return QString::asprintf("%.1f", double(discount.toFloat()));
}

QString thresholdText(const QVariantMap& card, const QString& none) {
    const QString prerequisite = text(card, "prerequisite");
    return prerequisite == QLatin1String("0") ? none : QStringLiteral("满%1可用").arg(prerequisite);
}

QString validityText(const QVariantMap& card) {
    return QStringLiteral("%1至%2").arg(text(card, "startDate"), text(card, "lastDate"));
}

namespace {
// Seconds since 1970 of a "yyyy-MM-dd" day in the device's time zone; 0 when it does not parse.
qint64 secondsOf(const QString& day) {
    const QDateTime moment =
        QLocale(QLocale::English, QLocale::UnitedStates).toDateTime(day, QStringLiteral("yyyy-MM-dd"));
    return moment.isValid() ? moment.toSecsSinceEpoch() : 0;
}
} // namespace

QString intervalSinceNow(const QString& last, const QString& now) {
    const float days = float(secondsOf(last) - secondsOf(now)) / 86400.0f;
    if (!(days >= 1 && days < 7)) return QString(QLatin1String(""));
    // "%f" with its point and six decimals cut off: the whole days, then one more.
    QString written = QString::asprintf("%f", double(days));
    written.chop(7);
    return QString::number(written.toLongLong() + 1);
}

QString expiryTag(const QVariantMap& card, const QString& today) {
    const QString last = text(card, "lastDate");
    if (text(card, "nowTime") == last) return today;
    const QString count = intervalSinceNow(last, text(card, "nowTime"));
    return count.isEmpty() ? QString() : QStringLiteral("(%1天后过期)").arg(count);
}

} // namespace CardRecord
