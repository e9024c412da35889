#pragma once

#include "sim/mall/DemoMall.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The demo mall's promotions ("activities" at the end of sim/demo-mall.json): each village's group
// buy and 8 pm flash sale, their products named by id in the catalogue, at activity prices. Their
// times are minutes from the moment the server started (the sandbox's start), so that a person
// sees a product begin, one end and the 8 pm sale open within minutes; every answer is read at the
// server's clock (Clock), which it also gives as "serviceTime". The states follow from the times:
// "not_start" before the start, "has_begun" until the end, "has_ended" after it.
//
// The one place that knows the activities: the product page of an activity product may read them
// here too, and every order of a promotion is priced and checked by them (promotion()); their
// pieces bought and the accounts' purchases change with the orders, in memory only.
class DemoMallActivities final {
public:
    static inline const QString kKey = QStringLiteral("activities");
    static inline const QString kEightType = QStringLiteral("wbd");

    DemoMallActivities() = default;
    // The "activities" of the data file's root (none when it has none), with the catalogue that
    // names the products and the moment the times count from.
    DemoMallActivities(const QVariantMap& root, const DemoMall& mall, const QDateTime& start);

    // "activities/goodGroup" for a village: {"activitiesCommodityResultList": its group-buy
    // products, each the catalogue's picture, name, first kind and market price with the group
    // buy's price, numbers, state, window and "serviceTime"}; an empty list for a village without.
    QVariantMap goodGroup(const QString& vid, const QDateTime& now) const;
    // "activities/eightPM" for a village and activity type: {"productAcitvitiesInfoList": [
    // {"productActivities": the sale's record, "productActivitiesCommodityList": its products}]},
    // the list empty for a village without a sale of that type.
    QVariantMap eightPM(const QString& vid, const QString& type, const QDateTime& now) const;

    // The activity price of a product in a group buy or 8 pm sale by the activity's id, or of the
    // one kind a platform promotion sells (`skuCode`); nothing for a product or kind the activity
    // does not hold.
    std::optional<qint64> price(const QString& activitiesId, const QString& productId,
                                const QString& skuCode) const;

    // A promotion of one product as an order is priced and checked by it (group buy, 8 pm sale or
    // platform promotion).
    struct Promotion {
        qint64 price = 0;
        QString skuCode;   // the kind it sells
        QString state;     // "not_start", "has_begun" or "has_ended" at the time asked
        qint64 left = 0;   // pieces still offered
        qint64 quota = -1; // pieces per account (−1: no limit)
        qint64 bought = 0; // what the account has bought in it
    };
    static inline const QString kNotStarted = QStringLiteral("活动尚未开始");
    static inline const QString kEnded = QStringLiteral("活动已结束");
    static inline const QString kSoldOut = QStringLiteral("活动商品已售罄");
    static inline const QString kQuotaUsed = QStringLiteral("您已达到本活动的限购数量");
    // "每人限购%1件，您还可购买%2件"
    static QString quotaLeft(qint64 quota, qint64 left);
    // Why a promotion refuses `pieces` more for the account (an order, or a cart line's growth), as
    // the messages above: not started, ended, sold out, the account's quota used up or passed; ""
    // when it takes them.
    static QString refusal(const Promotion& promotion, qint64 pieces);
    // The promotion `activitiesId` of the product for the account at `now`; nothing when no
    // promotion of that id holds the product. A group buy's or 8 pm sale's kind is the product's
    // first.
    std::optional<Promotion> promotion(const QString& activitiesId, const QString& productId,
                                       const QString& userId, const QDateTime& now) const;
    // The account bought `pieces` in the promotion (a negative number: an unpaid order of them was
    // cancelled): its pieces bought and the account's purchases follow.
    void recordPurchase(const QString& activitiesId, const QString& productId, const QString& userId,
                        qint64 pieces);

    // What "products/productId" gives of the activity `activitiesId` when it holds the product: its
    // type ("ht" group buy, "wbd" 8 pm sale), id, state and window at `now`, "ifPlatformActivities"
    // "Y", the activity price as "productPrice" (no "sellingPrice"), the pieces offered and bought
    // with what is left as "stock", the cart flag and the group buy's discount ("%.1f" of tenths
    // of the catalogue price, "7.7"). Written into `entity`; false (nothing written) when the
    // activity does not hold the product.
    bool applyToDetail(QVariantMap* entity, const QString& activitiesId, const QDateTime& now) const;
    // "activities/quota" for an account: per stock-keeping code asked, {"activitiesPreferentialNumber":
    // the activity's quota per account (−1 none), "userBuyNumber": what the account bought,
    // "ifPlatformActivities": "Y" for an activity of the data, else "N"} ("activityQuotas").
    QVariantList quota(const QString& userId, const QString& activitiesId,
                       const QVariantList& skuCodes) const;

    // A time of the data ("...Minutes" from the start) as the server writes it.
    QString timeText(const QVariant& minutes) const;
    // "not_start", "has_begun" or "has_ended" at `now` for a window in minutes from the start.
    QString stateAt(const QVariant& startMinutes, const QVariant& endMinutes, const QDateTime& now) const;

private:
    QVariantMap product(const QVariantMap& given, const QVariant& activitiesId, const QDateTime& now) const;

    QVariantMap m_groupBuys; // village id → list of products
    QVariantMap m_eightPM;   // village id → the sale
    QVariantList m_platform; // the platform promotions
    QVariantMap m_quotas;    // "activityQuotas"
    QDateTime m_start;
    const DemoMall* m_mall = nullptr;
};
