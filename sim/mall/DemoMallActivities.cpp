/*
 * Answers what the demo mall's timed activities offer: group buys and evening sales by village,
 * and a flat list of platform promotions. The constructor splits the data into those three groups
 * and the per-account quotas; activity times are minutes from the start moment given there, so an
 * activity's state depends on the `now` a caller passes. Listings, detail pages and order checks
 * read the same entries, with product facts looked up in DemoMall. An order flows through
 * promotion(), then refusal(), and recordPurchase() writes the pieces back, so that later
 * listings, stock figures and quota answers reflect it.
 */
#include "sim/mall/DemoMallActivities.h"

namespace {
const QString kFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Minutes are read as a double, so fractions count: 1.5 becomes 90000 ms. Negative values lie
// before the start, and a missing value reads as 0, the start itself.
QDateTime at(const QDateTime& start, const QVariant& minutes) {
    return start.addMSecs(qint64(minutes.toDouble() * 60 * 1000));
}
} // namespace

// Only the address of `mall` is kept, so the mall must outlive this object; product facts are
// looked up there at each call rather than copied here. The activity data is copied out of `root`,
// and recordPurchase() changes those copies alone. A missing section becomes an empty container
// and simply yields no activities.
DemoMallActivities::DemoMallActivities(const QVariantMap& root, const DemoMall& mall, const QDateTime& start)
    : m_start(start)
    , m_mall(&mall) {
    const QVariantMap activities = root.value(kKey).toMap();
    m_groupBuys = activities.value(QStringLiteral("goodGroup")).toMap();
    m_eightPM = activities.value(QStringLiteral("eightPM")).toMap();
    m_platform = activities.value(QStringLiteral("platform")).toList();
    m_quotas = root.value(QStringLiteral("activityQuotas")).toMap();
}

// Turns a minute offset into wall-clock text in the machine's local time zone, the same zone and
// format as the "serviceTime" fields, so the two can be compared.
QString DemoMallActivities::timeText(const QVariant& minutes) const {
    return at(m_start, minutes).toLocalTime().toString(kFormat);
}

// The start belongs to the activity and the end does not. With offsets 0 and 60, the start moment
// itself is already "has_begun", and exactly 60 minutes later it is "has_ended".
QString DemoMallActivities::stateAt(const QVariant& startMinutes, const QVariant& endMinutes,
                                    const QDateTime& now) const {
    if (now < at(m_start, startMinutes)) return QStringLiteral("not_start");
    if (now < at(m_start, endMinutes)) return QStringLiteral("has_begun");
    return QStringLiteral("has_ended");
}

// A product of an activity: the catalogue's record named by "productId" with what the activity
// gives (price, numbers, buyers, cart flag).
QVariantMap DemoMallActivities::product(const QVariantMap& given, const QVariant& activitiesId,
                                        const QDateTime& now) const {
    // An id the catalogue does not know gives an empty map, and a product without "skus" an empty
    // first kind. The record is still built then, with its name and kind fields empty and the
    // market price 0.
    const QVariantMap known =
        m_mall ? m_mall->product(given.value(QStringLiteral("productId")).toString()) : QVariantMap();
    const QVariantMap firstKind = known.value(QStringLiteral("skus")).toList().value(0).toMap();
    const QString picture = DemoMall::firstPicture(known.value(QStringLiteral("listImg")));
    QVariantMap record{
        {QStringLiteral("productId"), given.value(QStringLiteral("productId"))},
        {QStringLiteral("skuCode"), firstKind.value(QStringLiteral("skuCode"))},
        {QStringLiteral("groupName"), firstKind.value(QStringLiteral("name"))},
        {QStringLiteral("activitiesId"), activitiesId},
        {QStringLiteral("activitiesProductName"), known.value(QStringLiteral("productName"))},
        {QStringLiteral("activitiesMarketPrice"), known.value(QStringLiteral("marketPrice"), 0)},
        {QStringLiteral("listImg"), picture},
        {QStringLiteral("headImg"), picture},
        {QStringLiteral("serviceTime"), now.toLocalTime().toString(kFormat)}};
    // These keys are copied only when the entry has them, so an absent one stays absent in the
    // answer instead of turning into a null or zero. Here "ifAddShoppingCart" comes from the
    // product's own entry; eightPM() also puts the sale's flag on the activity record.
    for (const char* key : {"activitiesProductPrice", "activitiesAllNumber", "activitiesBuyNumber",
                            "monthlySales", "ifAddShoppingCart"})
        if (given.contains(QLatin1String(key)))
            record.insert(QLatin1String(key), given.value(QLatin1String(key)));
    return record;
}

// Each group-buy entry is an activity of its own, with its own id and times, so state and times go
// on every product record. An unknown village gets the same key with an empty list.
QVariantMap DemoMallActivities::goodGroup(const QString& vid, const QDateTime& now) const {
    QVariantList products;
    for (const QVariant& each : m_groupBuys.value(vid).toList()) {
        const QVariantMap given = each.toMap();
        QVariantMap record = product(given, given.value(QStringLiteral("activitiesId")), now);
        const QVariant start = given.value(QStringLiteral("startMinutes"));
        const QVariant end = given.value(QStringLiteral("endMinutes"));
        record.insert(QStringLiteral("activitiesProductState"), stateAt(start, end, now));
        record.insert(QStringLiteral("productStartTime"), timeText(start));
        record.insert(QStringLiteral("productEndTime"), timeText(end));
        products << record;
    }
    return {{QStringLiteral("activitiesCommodityResultList"), products}};
}

// A village has at most one evening sale, whose id and times hold for all its products; they are
// therefore written once on the activity record and not per product. Another `type`, or a village
// without a sale, gets an empty list under the same key.
QVariantMap DemoMallActivities::eightPM(const QString& vid, const QString& type, const QDateTime& now) const {
    const QVariantMap sale = m_eightPM.value(vid).toMap();
    if (sale.isEmpty() || type != kEightType)
        return {{QStringLiteral("productAcitvitiesInfoList"), QVariantList()}};
    const QVariant id = sale.value(QStringLiteral("activitiesId"));
    const QVariant start = sale.value(QStringLiteral("startMinutes"));
    const QVariant end = sale.value(QStringLiteral("endMinutes"));
    const QVariantMap activity{
        {QStringLiteral("activitiesId"), id},
        {QStringLiteral("activitiesType"), kEightType},
        {QStringLiteral("activitiesState"), stateAt(start, end, now)},
        {QStringLiteral("serviceTime"), now.toLocalTime().toString(kFormat)},
        {QStringLiteral("activitiesStartTime"), timeText(start)},
        {QStringLiteral("activitiesEndTime"), timeText(end)},
        {QStringLiteral("ifAddShoppingCart"), sale.value(QStringLiteral("ifAddShoppingCart"))}};
    QVariantList products;
    for (const QVariant& each : sale.value(QStringLiteral("products")).toList())
        products << product(each.toMap(), id, now);
    const QVariantMap info{{QStringLiteral("productActivities"), activity},
                           {QStringLiteral("productActivitiesCommodityList"), products}};
    return {{QStringLiteral("productAcitvitiesInfoList"), QVariantList{info}}};
}

// Searches group buys, then evening sales, then platform promotions, over all villages, and
// returns the first match. No clock is involved: the price is found whether or not the activity is
// running. `skuCode` matters only for platform promotions. Nothing is returned when no entry
// matches, while a matching entry without a price gives 0.
std::optional<qint64> DemoMallActivities::price(const QString& activitiesId, const QString& productId,
                                                const QString& skuCode) const {
    // One search serves both data shapes. Evening sale products take the id of their sale, passed
    // as `saleId`; with an empty `saleId` each entry's own "activitiesId" is compared.
    const auto find = [&](const QVariantList& products, const QString& saleId) -> std::optional<qint64> {
        for (const QVariant& each : products) {
            const QVariantMap given = each.toMap();
            const QString id =
                saleId.isEmpty() ? given.value(QStringLiteral("activitiesId")).toString() : saleId;
            if (id == activitiesId && given.value(QStringLiteral("productId")).toString() == productId)
                return given.value(QStringLiteral("activitiesProductPrice")).toLongLong();
        }
        return std::nullopt;
    };
    for (const QVariant& village : m_groupBuys)
        if (const auto found = find(village.toList(), QString())) return found;
    for (const QVariant& sale : m_eightPM) {
        const QVariantMap given = sale.toMap();
        if (const auto found = find(given.value(QStringLiteral("products")).toList(),
                                    given.value(QStringLiteral("activitiesId")).toString()))
            return found;
    }
    // A platform promotion is bound to one kind of a product, so the list is narrowed to `skuCode`
    // before activity and product are compared.
    QVariantList ofKind;
    for (const QVariant& each : m_platform)
        if (each.toMap().value(QStringLiteral("skuCode")).toString() == skuCode) ofKind << each;
    return find(ofKind, QString());
}

// Overlays a group buy or evening sale on a product detail record that already holds "productId"
// and the list price. It returns false and leaves `entity` untouched when the id is empty or
// neither group has this product under it; platform promotions are not looked at.
bool DemoMallActivities::applyToDetail(QVariantMap* entity, const QString& activitiesId,
                                       const QDateTime& now) const {
    const QString productId = entity->value(QStringLiteral("productId")).toString();
    if (activitiesId.isEmpty()) return false;
    QVariantMap given;
    QString type;
    QVariant start;
    QVariant end;
    QVariant cartFlag;
    // The loops do not stop at a match, so a later village's entry replaces an earlier one, and an
    // evening sale found below replaces a group buy.
    for (const QVariant& village : m_groupBuys)
        for (const QVariant& each : village.toList()) {
            const QVariantMap product = each.toMap();
            if (product.value(QStringLiteral("activitiesId")).toString() != activitiesId ||
                product.value(QStringLiteral("productId")).toString() != productId)
                continue;
            given = product;
            type = QStringLiteral("ht");
            start = product.value(QStringLiteral("startMinutes"));
            end = product.value(QStringLiteral("endMinutes"));
            cartFlag = product.value(QStringLiteral("ifAddShoppingCart"));
        }
    for (const QVariant& each : m_eightPM) {
        const QVariantMap sale = each.toMap();
        if (sale.value(QStringLiteral("activitiesId")).toString() != activitiesId) continue;
        for (const QVariant& product : sale.value(QStringLiteral("products")).toList())
            if (product.toMap().value(QStringLiteral("productId")).toString() == productId) {
                given = product.toMap();
                type = kEightType;
                // Times and cart flag come from the sale, since its products share them; price and
                // numbers come from the product entry in `given`.
                start = sale.value(QStringLiteral("startMinutes"));
                end = sale.value(QStringLiteral("endMinutes"));
                cartFlag = sale.value(QStringLiteral("ifAddShoppingCart"));
            }
    }
    if (given.isEmpty()) return false;
    const qint64 price = given.value(QStringLiteral("activitiesProductPrice")).toLongLong();
    const qint64 all = given.value(QStringLiteral("activitiesAllNumber")).toLongLong();
    const qint64 bought = given.value(QStringLiteral("activitiesBuyNumber")).toLongLong();
    // The list price must be read before "productPrice" is overwritten with the activity price
    // below, or the discount would compare the activity price with itself.
    const qint64 listPrice = entity->value(QStringLiteral("productPrice")).toLongLong();
    QString discount;
    // The discount is the price in tenths of the list price, to one decimal, with a trailing ".0"
    // dropped: 750 of 1000 gives "7.5", 800 of 1000 gives "8". Evening sales and products without
    // a positive list price keep an empty text; the price test also prevents a division by zero.
    if (type == QLatin1String("ht") && listPrice > 0) {
        discount = QString::number(double(price) * 10 / double(listPrice), 'f', 1);
        if (discount.endsWith(QLatin1String(".0"))) discount.chop(2);
    }
    entity->insert(QStringLiteral("activitiesType"), type);
    entity->insert(QStringLiteral("activitiesId"), activitiesId);
    entity->insert(QStringLiteral("activitiesState"), stateAt(start, end, now));
    entity->insert(QStringLiteral("activitiesStartTime"), timeText(start));
    entity->insert(QStringLiteral("activitiesEndTime"), timeText(end));
    entity->insert(QStringLiteral("ifPlatformActivities"), QStringLiteral("Y"));
    entity->insert(QStringLiteral("productPrice"), price);
    entity->insert(QStringLiteral("sellingPrice"), 0);
    entity->insert(QStringLiteral("activitiesAllNumber"), all);
    entity->insert(QStringLiteral("activitiesBuyNumber"), bought);
    // The product's own stock is replaced by what the activity has left, never below zero: 100
    // offered and 30 bought leaves 70, 100 offered and 120 bought shows 0.
    entity->insert(QStringLiteral("stock"), qMax<qint64>(0, all - bought));
    entity->insert(QStringLiteral("productDiscount"), discount);
    // Without a flag in the activity data, whatever `entity` already holds stays as it is.
    if (cartFlag.isValid()) entity->insert(QStringLiteral("ifAddShoppingCart"), cartFlag);
    return true;
}

// Gives one answer per requested kind, in the order asked. The limit and the bought count are kept
// per activity, not per kind, so every answer carries the same numbers. An activity without an
// entry in "perAccount" answers -1 and "N"; an account with no purchases answers 0.
QVariantList DemoMallActivities::quota(const QString& userId, const QString& activitiesId,
                                       const QVariantList& skuCodes) const {
    const QVariantMap limits = m_quotas.value(QStringLiteral("perAccount")).toMap();
    const QVariantMap bought = m_quotas.value(QStringLiteral("bought")).toMap().value(userId).toMap();
    const bool known = limits.contains(activitiesId);
    QVariantList answers;
    for (const QVariant& sku : skuCodes)
        answers << QVariantMap{
            {QStringLiteral("skuCode"), sku},
            {QStringLiteral("activitiesPreferentialNumber"),
             known ? limits.value(activitiesId).toLongLong() : -1},
            {QStringLiteral("userBuyNumber"), bought.value(activitiesId, 0).toLongLong()},
            {QStringLiteral("ifPlatformActivities"), known ? QStringLiteral("Y") : QStringLiteral("N")}};
    return answers;
}

// Gathers what refusal() needs to judge an order: price, kind, state at `now`, pieces left, and
// the account's limit and purchases. The groups are searched in the same order as in price() and
// the first match wins, but a platform promotion is matched by product alone, and its kind is
// reported back in `skuCode`.
std::optional<DemoMallActivities::Promotion> DemoMallActivities::promotion(const QString& activitiesId,
                                                                           const QString& productId,
                                                                           const QString& userId,
                                                                           const QDateTime& now) const {
    if (activitiesId.isEmpty()) return std::nullopt;
    // Group buy and evening sale entries are not tied to a kind here, so they report the product's
    // first kind, as product() does in the listings. An unknown product gives an empty code.
    const auto firstKind = [this](const QString& id) {
        const QVariantMap known = m_mall ? m_mall->product(id) : QVariantMap();
        return known.value(QStringLiteral("skus"))
            .toList()
            .value(0)
            .toMap()
            .value(QStringLiteral("skuCode"))
            .toString();
    };
    const auto make = [&](const QVariantMap& given, const QVariant& start, const QVariant& end,
                          const QString& skuCode, qint64 quota, qint64 bought) {
        Promotion found;
        found.price = given.value(QStringLiteral("activitiesProductPrice")).toLongLong();
        found.skuCode = skuCode;
        found.state = stateAt(start, end, now);
        found.left = qMax<qint64>(0, given.value(QStringLiteral("activitiesAllNumber")).toLongLong() -
                                         given.value(QStringLiteral("activitiesBuyNumber")).toLongLong());
        found.quota = quota;
        found.bought = bought;
        return found;
    };
    const QVariantMap limits = m_quotas.value(QStringLiteral("perAccount")).toMap();
    // -1 stands for no limit and must stay distinct from 0, which refusal() treats as a limit
    // already used up.
    const qint64 quota = limits.contains(activitiesId) ? limits.value(activitiesId).toLongLong() : -1;
    const qint64 bought = m_quotas.value(QStringLiteral("bought"))
                              .toMap()
                              .value(userId)
                              .toMap()
                              .value(activitiesId, 0)
                              .toLongLong();
    for (const QVariant& village : m_groupBuys)
        for (const QVariant& each : village.toList()) {
            const QVariantMap given = each.toMap();
            if (given.value(QStringLiteral("activitiesId")).toString() == activitiesId &&
                given.value(QStringLiteral("productId")).toString() == productId)
                return make(given, given.value(QStringLiteral("startMinutes")),
                            given.value(QStringLiteral("endMinutes")), firstKind(productId), quota, bought);
        }
    for (const QVariant& each : m_eightPM) {
        const QVariantMap sale = each.toMap();
        if (sale.value(QStringLiteral("activitiesId")).toString() != activitiesId) continue;
        for (const QVariant& product : sale.value(QStringLiteral("products")).toList())
            if (product.toMap().value(QStringLiteral("productId")).toString() == productId)
                return make(product.toMap(), sale.value(QStringLiteral("startMinutes")),
                            sale.value(QStringLiteral("endMinutes")), firstKind(productId), quota, bought);
    }
    for (const QVariant& each : m_platform) {
        const QVariantMap given = each.toMap();
        if (given.value(QStringLiteral("activitiesId")).toString() != activitiesId ||
            given.value(QStringLiteral("productId")).toString() != productId)
            continue;
        // Platform promotions carry their own limit and per-account purchases inside the entry, so
        // the `quota` and `bought` worked out above are not used for them.
        return make(given, given.value(QStringLiteral("startMinutes")),
                    given.value(QStringLiteral("endMinutes")),
                    given.value(QStringLiteral("skuCode")).toString(),
                    given.value(QStringLiteral("perAccount"), -1).toLongLong(),
                    given.value(QStringLiteral("bought")).toMap().value(userId, 0).toLongLong());
    }
    return std::nullopt;
}

// Adds `pieces` to the bought numbers; a negative count gives pieces back, and totals stop at
// zero, so 3 bought and -5 pieces ends at 0. Unlike promotion(), it updates every matching entry,
// so the same activity listed for several villages stays in step.
void DemoMallActivities::recordPurchase(const QString& activitiesId, const QString& productId,
                                        const QString& userId, qint64 pieces) {
    const auto add = [pieces](QVariantMap& given) {
        const qint64 bought = given.value(QStringLiteral("activitiesBuyNumber")).toLongLong() + pieces;
        given.insert(QStringLiteral("activitiesBuyNumber"), qMax<qint64>(0, bought));
    };
    const auto matches = [&](const QVariantMap& given) {
        return given.value(QStringLiteral("productId")).toString() == productId;
    };
    // Decides where the account's purchases are counted: in the shared quotas, unless a platform
    // entry matches. This has to agree with where promotion() reads them, or limits would be
    // checked against a count that never moves.
    bool accountQuota = true;
    for (QVariant& village : m_groupBuys) {
        QVariantList products = village.toList();
        for (QVariant& each : products) {
            QVariantMap given = each.toMap();
            if (given.value(QStringLiteral("activitiesId")).toString() != activitiesId || !matches(given))
                continue;
            add(given);
            // toMap() and toList() return copies, so each changed level has to be stored back,
            // first the entry in its list and then the list in the village. Leaving out either
            // assignment would lose the purchase.
            each = given;
        }
        village = products;
    }
    for (QVariant& each : m_eightPM) {
        QVariantMap sale = each.toMap();
        if (sale.value(QStringLiteral("activitiesId")).toString() != activitiesId) continue;
        QVariantList products = sale.value(QStringLiteral("products")).toList();
        for (QVariant& product : products) {
            QVariantMap given = product.toMap();
            if (!matches(given)) continue;
            add(given);
            product = given;
        }
        sale.insert(QStringLiteral("products"), products);
        each = sale;
    }
    for (QVariant& each : m_platform) {
        QVariantMap given = each.toMap();
        if (given.value(QStringLiteral("activitiesId")).toString() != activitiesId || !matches(given))
            continue;
        add(given);
        QVariantMap bought = given.value(QStringLiteral("bought")).toMap();
        // The count is kept per account inside the promotion, beside the overall
        // "activitiesBuyNumber" that add() has just changed.
        bought.insert(userId, qMax<qint64>(0, bought.value(userId, 0).toLongLong() + pieces));
        given.insert(QStringLiteral("bought"), bought);
        each = given;
        accountQuota = false; // a platform promotion keeps its own
    }
    if (!accountQuota) return;
    // The shared count is nested by account and then by activity, so the copies are put back from
    // the inside out. An account or activity seen for the first time starts at 0. This also runs
    // when no entry matched at all.
    QVariantMap allBought = m_quotas.value(QStringLiteral("bought")).toMap();
    QVariantMap account = allBought.value(userId).toMap();
    account.insert(activitiesId, qMax<qint64>(0, account.value(activitiesId, 0).toLongLong() + pieces));
    allBought.insert(userId, account);
    m_quotas.insert(QStringLiteral("bought"), allBought);
}

// Fills in the limit per person first and then how many more may be bought: a limit of 5 with 3
// already bought is called with 5 and 2.
QString DemoMallActivities::quotaLeft(qint64 quota, qint64 left) {
    return QStringLiteral("每人限购%1件，您还可购买%2件").arg(quota).arg(left);
}

// Returns the text that explains why an order cannot take the promotion, or an empty string when
// it can. The order of the checks sets which reason is shown if several apply: time first, then
// pieces left, then the account's limit.
QString DemoMallActivities::refusal(const Promotion& promotion, qint64 pieces) {
    if (promotion.state == QLatin1String("not_start")) return kNotStarted;
    if (promotion.state != QLatin1String("has_begun")) return kEnded;
    if (promotion.left <= 0) return kSoldOut;
    // A used-up limit is caught before the sum below, so the text with the remaining number always
    // names at least one piece. With a limit of 5 and 3 bought, ordering 3 makes 6 and is refused
    // with 2 left, while ordering 2 passes. A negative quota skips both checks.
    if (promotion.quota >= 0 && promotion.bought >= promotion.quota) return kQuotaUsed;
    if (promotion.quota >= 0 && promotion.bought + pieces > promotion.quota)
        return quotaLeft(promotion.quota, promotion.quota - promotion.bought);
    return QString();
}
