#pragma once

#include "sim/mall/DemoMallAddresses.h"
#include "sim/mall/DemoMallOrderBook.h"

#include <QVariantMap>

class DemoMallServer;
class MallRestServerSim;

// The product order detail of the demo accounts' orders and the mall REST server's order
// resources, over the orders that DemoMallOrders keeps (they change in memory only) and the file's
// "productOrderDetails" ({"orders": by "orderId", the fields an order has besides its list record:
// "freight", "orderRebate", "businessPhone", times}).
//
// Mall API server (form "orderId"):
// - "productOrders/id": the product order with the receiver of its delivery address (the one it
//   names, else its village's default, else the village's first; none: no receiver fields) as
//   "buyerUserName", "phone" and "deliveryAddress" (the house; the app puts the village before
//   it); "rowAddTime"; "payTime" (null while unpaid: W, F), "orderEndTime" (null until received:
//   only S, SD, C and CD have one, or the time the receipt was confirmed); "payAmount", "freight"
//   (0 unless the order or the file gives one), "orderRebate" and "businessPhone" where the order
//   or the file gives them; "productOrderItems", one per item: "productId", "productName",
//   "productImg", "skuCode", "activitiesId" and "amount" (the unit price in fen) as the order was
//   made (an order of the file: of the product's kind of that name), "skuCodeName", "quantity".
//   "payTime" is when the payment service confirmed the payment. An unknown order gets code 300.
// - "common/order/o2o/comfirm": the receipt of an order in "P" or "AC" (it becomes "S" and gets
//   its "orderEndTime"); another state or an unknown order gets code 300.
//
// Mall REST server, envelope {"statusCode", "data", "statusMsg"}, "000000" success, "300000" with
// a "statusMsg" for an unknown order:
// - GET "distributionRange?merchantId=": the villages the mall delivers to with their fee rule
//   [{"villageId", "freight", "freightAmount"}];
// - GET "orders/<id>/confirm": the order as the list gives it;
// - POST "productOrders" (JSON "userId", "villageId"): {"shoppingCartProductNum": the account's
//   cart count in the village};
// - PATCH "orders" (form "orderId"): {"orderId"} for a known order;
// - GET "orders/userInvoices": the account's invoice titles (the demo keeps none: []);
// - GET "orders/<id>/occupy": {"orderId", "offSale": the names of its goods no longer on sale};
// - POST "/" (form "orderId", buying an order again): {"orderId"} for a known order;
// - POST "orders/<id>/cancel": an unpaid order ("W") becomes "F", {"orderId"}; another state
//   gets "300000".
// Anything else keeps the REST server's default answer.
namespace DemoMallOrderDetails {

inline const QString kRestRefused = QStringLiteral("300000");

void serve(DemoMallServer* mallApi, MallRestServerSim* rest, DemoMallOrders::Book orders,
           DemoMallAddresses::Book addresses);

} // namespace DemoMallOrderDetails
