#pragma once

#include "net/MallProductFields.h"
#include "platform/foundation/Money.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The rules of a product's value groups and stock-keeping entries that the choice sheet
// (LSSelectTypeView) applies, free of any view: which groups take part, which entries match the
// chosen value codes, an entry's stock and price, the detail sheet's bottom bar, and the fields
// of the add-to-cart request and of the checkout line.
class SpecificationChoice final {
public:
    static inline const QString kGroups = MallProductFields::kGroups;
    static inline const QString kEntries = MallProductFields::kEntries;
    static inline const QString kAddToCart = QStringLiteral("加入购物车");
    static inline const QString kBuyNow = QStringLiteral("立即购买");
    static inline const QString kSameType = QStringLiteral("查看同类商品");
    static inline const QString kNotStarted = QStringLiteral("即将开始");
    static inline const QString kSoldOut = QStringLiteral("商品已售罄");
    static inline const QString kTakenPart = QStringLiteral("已参与");
    static inline const QString kEnded = QStringLiteral("活动已结束");

    // The value groups' list and the values ([code, name] pairs) of a group; a group whose values
    // are not a list has none and takes no part.
    static QVariantList groups(const QVariantMap& data);
    static bool takesPart(const QVariant& group);
    static QVariantList values(const QVariant& group);
    static QString valueCode(const QVariant& value);
    static QString valueName(const QVariant& value);

    // The entries whose "groupInfo" (codes joined by ",") holds every code, in entry order.
    static QVariantList matching(const QVariantList& entries, const QStringList& codes);

    // The stock add to cart checks: "stock" when the entry has it, else "specificationsNumber".
    static qint64 stockForCart(const QVariantMap& entry);
    // The price of a kind, one rule for what the sheet and the product page show and for what add
    // to cart and buy now send: a product sells in its activity ("activitiesId" not "") only
    // where the data gives the activity's price ("activitiesProductPrice"); else at
    // "productPrice", outside the activity, as a missing price is never taken for 0.
    static std::optional<Money> activityPrice(const QVariantMap& data);
    // The activity the product sells in: "activitiesId" with its price, else "".
    static QString saleActivity(const QVariantMap& data);
    // The base price: the activity's, else "productPrice".
    static Money basePrice(const QVariantMap& data);
    // The unit price (fen) of an entry: its "sellingPrice" added to the base price.
    static Money unitPrice(const QVariantMap& data, const QVariantMap& entry);
    // Whether the detail sheet's bottom bar handles the product as an activity product: any
    // "activitiesId" but the empty text (a missing one too).
    static bool barShowsActivity(const QVariantMap& data);

    // The detail sheet's bottom bar.
    enum class RightAction { Buy, SameType };
    enum class StatusLook { None, NotStarted, Black, Ended };
    struct BottomBar {
        bool leftShown = false; // "加入购物车"
        bool leftEnabled = true;
        bool rightShown = false;
        RightAction right = RightAction::Buy;
        StatusLook look = StatusLook::None;
        QString status;
    };
    static BottomBar bottomBar(const QVariantMap& data, bool isTimeLimit);

    // The add-to-cart request's fields ("shoppingCarts/increment"), in the sale's activity.
    static QVariantMap addCartFields(const QVariantMap& data, const QVariantMap& entry,
                                     const QString& quantity, const QString& cartId);
    // The checkout line of a direct purchase, at the entry's unit price in the sale's activity.
    static QVariantMap checkoutLine(const QVariantMap& data, const QVariantMap& entry,
                                    const QString& quantity);
};
