#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

// The rules of a coupon card record (won by opening doors, kept by the advert and wallet server)
// that every card page shares: its kind by "code", the kind's texts, the discount, threshold and
// validity texts, and the expiry tag of a valid card. Shown fields are "%@" of their value.
namespace CardRecord {

enum class Kind { Gift, Reduction, Discount, Cash };

inline const QString kGiftCode = QStringLiteral("_card_pres");
inline const QString kReductionCode = QStringLiteral("_card_redu");
inline const QString kDiscountCode = QStringLiteral("_card_disc");
inline const QString kNoThreshold = QStringLiteral("无使用限制");
inline const QString kToday = QStringLiteral("(今天过期)");
inline const QString kTodayFullWidth = QStringLiteral("（今天过期）");

// By exact "code": anything but the three known codes is a cash voucher.
Kind kindOf(const QVariantMap& card);
// "礼品券", "满减券", "打折券", "代金券".
QString badgeText(Kind kind);
// The detail pages' kind text: "%@%@%@ 礼品券", "%@元满减券", "%@折打折券", "%@元代金券".
QString kindText(const QVariantMap& card);
// "discount" as written below 2 characters, else "%.1f" of its value (8 → 8, 85 → 85.0).
QString discountText(const QVariantMap& card);
// "prerequisite" "0" → `none`, anything else "满%@可用".
QString thresholdText(const QVariantMap& card, const QString& none = kNoThreshold);
// "%@至%@" of "startDate" and "lastDate".
QString validityText(const QVariantMap& card);
// The expiry day count: for 1 ≤ d < 7 days from `now` to `last` ("yyyy-MM-dd", an unreadable
// text counting as 1970), the whole days of d plus 1; otherwise the empty text.
QString intervalSinceNow(const QString& last, const QString& now);
// The expiry tag of a valid card: `today` when "nowTime" equals "lastDate", "(%@天后过期)" of the
// day count, or a null text when there is none.
QString expiryTag(const QVariantMap& card, const QString& today = kToday);

} // namespace CardRecord
