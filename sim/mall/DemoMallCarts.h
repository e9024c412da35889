#pragma once

#include "sim/http/SimHttpServer.h"
#include "sim/mall/DemoMall.h"

#include <QHash>
#include <QString>
#include <QVariantList>
#include <optional>

class DemoMallActivities;
class EnvelopeServerSim;
struct SimRequest;

// The demo accounts' carts on the mall API server, changing in memory for the life of the server:
// the e-business lines ("carts" in sim/demo-mall.json) and the life-service merchants' lines
// ("serviceCarts"), with the villages' delivery fee rules ("freight"). Paths (below "/api"):
//
// - "shoppingCarts" (JSON "userId", "villageId"): {"service": the merchant groups {"merchantId",
//   "merchantName", "villageName", "newTime", "items"}, "ebusiness": {"newTime", "cartlist"}}, a
//   group as new as its newest line; a mall line's name, picture, price and stock come from its
//   product and kind;
// - "merchant/freight/view" ("villageId"): the rule {"freight", "freightAmount"}, or no "data";
// - "shoppingCart/updateSelected" ("shoppingCartId", "selected"), "shoppingCarts/total" (JSON
//   "shoppingCartId", "productQuantity": the new quantity, refused with code 300 "库存不足" above
//   the stock; the line is chosen again), "shoppingCart/delShoppingCart" ("shoppingCartId": ids
//   joined with ",");
// - "shoppingCarts/increment" (JSON "userId", "villageId", "productId", "specificationsCode" (""
//   the product's first kind), "productQuantity": the change, as text or number): the account's
//   line of that product and kind in the village changes by it (a new line when there is none;
//   the line goes at 0 or below; with the "activitiesId" of a demo promotion that holds the product,
//   the line is the account's line of the product in that promotion, at its price, apart from the
//   line at the catalogue price; a line the data gave an activity of its own is found by that id),
//   {"result": {"shoppingCartId"}}; refused with code 300
//   "库存不足" when the line would pass the kind's stock, kNoSuchProduct for an unknown product
//   or kind, kBadQuantity for a change that is no whole number or 0, and a promotion line's
//   growth as the order of it would be (DemoMallActivities::refusal: not running, sold
//   out, the account's quota used up or passed);
// - "ci/shopcart/cart/standard/update/selected" ("cartId", "selected"),
//   "ci/shopcart/cart/standard/add" (JSON "userId", "villageId", "merchantId", "productId",
//   "buyNumber" 1 or -1; the last unit taken removes the line; a first unit of a service product
//   of the demo merchants (DemoMallServices) makes its line, and its merchant's group when there
//   is none), "ci/shopcart/cart/standard/delete"
//   ("cartId"), "ci/shopcart/cart/standard/clear/merchant" (JSON "merchantId", "userId",
//   "villageId"), "ci/shopcart/cart/standard/list/merchant" (JSON "villageId", "userId",
//   "merchantId"): {"items": the account's lines of that merchant in the village, each with its
//   "listImg" and "selected" 1 or 0}; an account without lines has none.
//
// A line that is not in the cart gets code 300 kNoSuchLine. cartCount() is the count the mall home
// asks for: the sum of the account's mall line quantities in the village.
class DemoMallCarts final {
public:
    static constexpr int kRefusedCode = 300;
    static inline const QString kOutOfStock = QStringLiteral("库存不足");
    static inline const QString kNoSuchLine = QStringLiteral("购物车中没有该商品");
    static inline const QString kBadQuantity = QStringLiteral("商品数量有误");
    static inline const QString kNoSuchProduct = QStringLiteral("商品不存在");
    // The merchant id of the mall's own goods.
    static inline const QString kMallMerchantId = QStringLiteral("mall");

    explicit DemoMallCarts(const DemoMall& mall);
    // The promotions whose prices the increments take (none: lines at the product's price).
    void setActivities(const DemoMallActivities* activities) { m_activities = activities; }

    // Whether the path is one of the above, and whether it names its account in "userId".
    static bool isCartPath(const QString& path);
    static bool namesUser(const QString& path);

    qint64 cartCount(qint64 uid, const QString& vid) const;
    // The account's chosen mall lines in the village, as the cart lists them (name, picture,
    // price, activity price, stock, quantity, cart line id, kind).
    QVariantList selectedLines(qint64 uid, const QString& vid) const;
    // Takes the account's lines with these cart line ids out of the cart (an order took them).
    void removeLines(qint64 uid, const QStringList& cartIds);
    // The account's chosen service lines of the merchant in the village, as the cart keeps them
    // ("id", "productId", "productName", "productPrice", "productUnit", "productImg",
    // "productCode", "buyNumber"), and taking them out of the cart (a service order took them;
    // a merchant left without lines goes).
    QVariantList selectedServiceLines(qint64 uid, const QString& vid, const QString& merchantId) const;
    void removeSelectedServiceLines(qint64 uid, const QString& vid, const QString& merchantId);
    // The village's delivery fee rule {"freight", "freightAmount"}; empty for one without.
    QVariantMap freightRule(const QString& vid) const { return m_freight.value(vid).toMap(); }
    // The answer to a cart path, in the server's envelopes.
    SimResponse answer(const QString& path, const SimRequest& request, const EnvelopeServerSim& server);

private:
    QVariantMap cart(qint64 uid, const QString& vid) const;
    QVariantMap mallLine(const QVariantMap& line) const;
    SimResponse changeQuantity(const SimRequest& request, const EnvelopeServerSim& server);
    // Why a line of the promotion `activity` may not grow from `from` to `to` pieces for this account
    // ("" when it may, when it shrinks, or when the activity is no promotion), at the add and at a
    // change of quantity alike.
    QString promotionRefusal(const QString& activity, const QString& productId, const QString& userId,
                             qint64 from, qint64 to) const;
    SimResponse addService(const SimRequest& request, const EnvelopeServerSim& server);
    QVariantMap merchantLines(qint64 uid, const QString& vid, const QString& merchantId) const;
    // A new line of one unit of a demo merchant's service product; false for an unknown product.
    bool addServiceLine(qint64 uid, const QString& vid, const QString& productId);
    SimResponse increment(const SimRequest& request, const EnvelopeServerSim& server);

    const DemoMall& m_mall; // the products as they stand (their stock changes with orders)
    QHash<qint64, QVariantList> m_carts;
    QHash<qint64, QVariantList> m_serviceCarts;
    QVariantMap m_serviceMerchants;
    QVariantMap m_freight;
    int m_lastLineId = 0;
    const DemoMallActivities* m_activities = nullptr;
};
