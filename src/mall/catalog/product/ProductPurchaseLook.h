#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QVariantMap>

#include <optional>

// What the product page shows of a product's purchase state, worked out from the product record
// (with its "remainTime"), the page's shop type and whether the resident's quota is used up: the
// bottom bar's offer and buttons (or a status text in their place) and the activity strip over the
// pictures (badge, discount, time strip, countdown, activity-over overlay). It shows nothing
// itself: the page applies it to its bar (ProductBuyBar) and strip (ProductActivityStrip). A part
// left unset stays as the page last showed it.
struct ProductPurchaseLook {
    // Shop types: a normal product, the 8 pm sale, group buy.
    static constexpr int kNormalProduct = 0;
    static constexpr int kEightPm = 1;
    static constexpr int kGroupBuy = 2;

    // What the buy button offers: buying, or similar goods (sold out; off the shelf, with the cart
    // button pale and off).
    enum class Offer { Buy, SameType, SameTypeOffShelf };
    // Which of the bar's controls show: as they are, all of them, or the status text alone.
    enum class Buttons { AsTheyAre, All, Status };

    Offer offer = Offer::Buy;
    Buttons buttons = Buttons::AsTheyAre;
    QString status;
    QColor statusColour;
    // The hourglass before the status text.
    bool statusIcon = false;

    // The badge's picture; none: no badge.
    QByteArray badge;
    std::optional<QString> discount;
    std::optional<bool> timeStripShown;
    std::optional<bool> countdownShown;
    // The time icon's picture; none: as it is.
    QByteArray timeIcon;
    // The activity-over overlay's picture; an empty one: no overlay.
    std::optional<QByteArray> over;
    // The seconds the countdown starts from (0: it shows none and runs out to nothing).
    std::optional<qint64> countdown;

    static ProductPurchaseLook of(int shopType, const QVariantMap& record, bool quotaUsedUp);
    // Whether "limitCount" means the quota is used up (a missing one counts as used up).
    static bool quotaUsedUp(const QVariant& limitCount);
};
