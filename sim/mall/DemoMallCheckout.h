#pragma once

#include "sim/http/SimHttpServer.h"
#include "sim/mall/DemoMall.h"
#include "sim/mall/DemoMallActivities.h"
#include "sim/mall/DemoMallAddresses.h"
#include "sim/mall/DemoMallOrderBook.h"

#include <QDate>
#include <QHash>
#include <functional>
#include <optional>

class DemoMallCarts;
class EnvelopeServerSim;
struct SimRequest;

// The product order confirmation on the demo mall API server (paths below "/api"):
//
// - "common/order/stamp/and/wallet" ("userId", "villageId", "totalPrice" in yuan): {"stampsList":
//   the account's coupons whose "condition" is not above the total ("checkoutCoupons" in
//   sim/demo-mall.json), "wallet": {"userId", "balance": the newest cash record's balance}, or {}
//   for an account without a wallet};
// - "merchant/agent" with "orderType" "1" ("villageId"): {"result": the village's mall hours
//   ("mallHours"); a village without any is closed}; with "orderType" "2" ("merchantId"): {"result":
//   the life-service merchant's hours ("merchantHours"); a merchant without any is open};
// - "orders/submit" (JSON "userId", "villageId", "deliveryAddressId", "cardId", "remark",
//   "isWallet", and for a direct purchase "products" [{"productId", "activitiesId",
//   "productSpecificationsCode", "quantity"}]): an order of the lines bought, or else of the
//   account's chosen cart lines in the village (taken out of the cart). The server works out the
//   amount from its own data, never from the request: the goods at their prices (a line of a
//   promotion, DemoMallActivities::promotion(), at the promotion's; a cart line of another activity
//   at the cart's activity price), the village's delivery fee below its threshold, less the coupon
//   (a discount on goods and fee, or the value; an exact half fen goes toward zero; never more than
//   the goods), and the coupon is used up. The order goes first in the account's product orders,
//   "W" with "payAmount", or "A" with "payAmount" 0 when nothing is left to pay, with what it was
//   made of: each item's "productId", "skuCode", "activitiesId" and "amount" (the unit price
//   charged), the "freight" and the coupon ("cardId", "orderRebate" {"cardName", "cardAmount" in
//   yuan}); its pieces leave the stock (DemoMall::changeStock) and its promotions (their pieces and
//   the account's purchases). The reply is {"orderId", "payAmount"}. A line above its stock (or a
//   promotion's pieces left) makes no order: the reply is {"checkMsg": what is short}. An address
//   that is not the account's in the village, a coupon it does not hold (or whose condition the
//   order misses), an unknown product or a bad quantity, a promotion that does not hold the line's
//   product and kind, has not started, has ended or is sold out, an account's quota used up, and
//   nothing to order are refused with code 300 and a "msg".
// - "ci/custom/order/submit" (multipart "userId", "villageId", "merchantId", "deliveryAddressId",
//   "extraMsg", file parts "extraImg"): a custom service order of the life-service merchant, first
//   in the account's custom orders, waiting (status 1), {"id"} in the reply. Its "listImg" is the
//   first photo, put on the picture shelf (the image server) when there is one, else the
//   merchant's first picture. An address that is not the account's in the village and an unknown
//   merchant are refused with code 300 and a "msg".
class DemoMallCheckout final {
public:
    static constexpr int kRefusedCode = 300;
    static inline const QString kNoSuchAddress = QStringLiteral("收货地址不存在");
    static inline const QString kNoSuchCoupon = QStringLiteral("优惠券不可用");
    static inline const QString kConditionMissed = QStringLiteral("未达到优惠券使用条件");
    static inline const QString kNoSuchProduct = QStringLiteral("商品不存在");
    static inline const QString kBadQuantity = QStringLiteral("商品数量有误");
    static inline const QString kNothingToOrder = QStringLiteral("请选择要购买的商品");
    static inline const QString kNoSuchMerchant = QStringLiteral("商家不存在");
    static inline const QString kNoSuchPromotion = QStringLiteral("活动不存在");
    // Keeps a submitted photo (JPEG bytes) where pictures are served and answers its path.
    using PictureShelf = std::function<QString(const QByteArray& jpeg)>;

    // The stock the orders take is the mall's, the promotions' pieces and purchases the activities'.
    DemoMallCheckout(DemoMall& mall, DemoMallActivities& activities, const QDate& today);

    // The orders the new ones join and the addresses an order may name (the sandbox's); without
    // them every address is unknown.
    void attach(DemoMallOrders::Book orders, DemoMallAddresses::Book addresses);
    void setPictureShelf(PictureShelf shelf) { m_pictureShelf = std::move(shelf); }

    static bool isCheckoutPath(const QString& path);
    // An unpaid product order of the account was cancelled: its pieces go back to the stock and
    // its promotions, and its coupon is free again.
    void orderCancelled(qint64 uid, const QVariantMap& order);
    // The answer to a path above; nothing for a "merchant/agent" of another order type.
    std::optional<SimResponse> answer(const QString& path, const SimRequest& request,
                                      const EnvelopeServerSim& server, DemoMallCarts& carts);

private:
    struct Line {
        QVariantMap product;
        QVariantMap sku;
        qint64 price = 0;
        qint64 stock = 0;
        qint64 quantity = 0;
        QString cartId;
        QString activitiesId; // a promotion the line was priced by (its pieces are recorded)
    };
    // Prices the line by the promotion it names and checks it; the refusal's message, or "".
    QString applyPromotion(Line* line, const QString& activitiesId, qint64 uid) const;
    QVariantList usableCoupons(qint64 uid, double totalYuan) const;
    std::optional<Line> lineOf(const QString& productId, const QString& skuCode) const;
    SimResponse submit(const SimRequest& request, const EnvelopeServerSim& server, DemoMallCarts& carts);
    SimResponse submitCustom(const SimRequest& request, const EnvelopeServerSim& server);
    bool addressOf(qint64 uid, const QString& vid, const QString& addressId) const;

    DemoMall& m_mall;
    DemoMallActivities& m_activities;
    QDate m_today;
    QHash<qint64, QStringList> m_usedCoupons;
    DemoMallOrders::Book m_orders;
    DemoMallAddresses::Book m_addresses;
    int m_nextOrder = 1;
    int m_nextCustomOrder = 1;
    PictureShelf m_pictureShelf;
};
