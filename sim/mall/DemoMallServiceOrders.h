#pragma once

#include "sim/http/SimHttpServer.h"
#include "sim/mall/DemoMall.h"
#include "sim/mall/DemoMallAddresses.h"
#include "sim/mall/DemoMallOrderBook.h"

#include <QString>
#include <optional>

class DemoMallCarts;
class EnvelopeServerSim;
struct SimRequest;

// The standard service orders' creation and detail on the demo mall API server (paths below
// "/api"); the list and the row calls (cancel, confirm, delete) are DemoMallOrders':
//
// - "ci/order/standard/add" (JSON "userId", "merchantId", "villageId", "extraMsg",
//   "deliveryAddressId"): an order of the account's chosen cart lines of that merchant in the
//   village, which leave the cart. It goes first in the account's standard orders with status 0
//   and "payAmount" the lines' total in fen (status 1 when that is 0), the address's receiver and
//   place, and the lines as its "items"; the reply is the order ({"id", "payAmount", ...}). An
//   address that is not the account's in the village and no chosen line are refused with code 300
//   and a "msg";
// - "ci/order/standard/view" ("orderId"): the standard order with that id, whole: an order of the
//   data file without receiver takes the account's default address of its village (else the first
//   there), its "rawAmount" is its items' total (else its "payAmount"), and each item matched by
//   name among its merchant's service products gets their "productId", "amount" and
//   "productCode". An unknown id gets code 300 DemoMallOrders::kNoSuchOrder.
class DemoMallServiceOrders final {
public:
    static constexpr int kRefusedCode = 300;
    static inline const QString kNoSuchAddress = QStringLiteral("服务地址不存在");
    static inline const QString kNothingChosen = QStringLiteral("请选择要购买的服务");

    explicit DemoMallServiceOrders(const DemoMall& mall);

    // The orders the new ones join and the addresses an order may name (the sandbox's); without
    // them every address is unknown and no order is found.
    void attach(DemoMallOrders::Book orders, DemoMallAddresses::Book addresses);

    static bool isServiceOrderPath(const QString& path);
    // An item of a standard order of the data file as the detail gives it: one without its own
    // "amount" (the unit price in fen), matched by name among its merchant's service products
    // (`merchants`: DemoMall::serviceMerchants), gets their "productId", "amount" and "productCode".
    static QVariantMap pricedItem(const QVariantMap& merchants, const QVariantMap& order, QVariantMap item);
    SimResponse answer(const QString& path, const SimRequest& request, const EnvelopeServerSim& server,
                       DemoMallCarts& carts);

private:
    SimResponse add(const SimRequest& request, const EnvelopeServerSim& server, DemoMallCarts& carts);
    SimResponse view(const SimRequest& request, const EnvelopeServerSim& server) const;
    // The address of the account named, or its default (else first) one in the village.
    std::optional<QVariantMap> addressOf(const QString& uid, const QString& vid, const QString& id) const;
    QVariantMap whole(const QString& uid, QVariantMap order) const;

    const DemoMall& m_mall;
    DemoMallOrders::Book m_orders;
    DemoMallAddresses::Book m_addresses;
    int m_nextOrder = 1;
};
