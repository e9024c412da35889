#pragma once

#include <QVariantMap>
#include <memory>

class MallApiServerSim;

// The refunds of the demo accounts' orders, on the mall API server, over the orders that
// DemoMallOrders keeps (by account id: {"product", "standard", "custom"}) and the refund records of
// the file's "refunds" ({"product": by "orderId", "standard": by "id"}):
//
// - "common/order/o2o/refund" ("orderId", "remark"): a paid product order ("A") moves to "AR" and
//   gets a record at its first step ("YGTAPWATER", its "payAmount" as "actualAmount");
//   every new record names the channel that paid the order as its "payChannel" (empty when
//   nothing paid it);
// - "ci/service/refund/apply" ("orderId", "buyerMsg"): a standard service order in status 1 or 6
//   moves to 7 and gets a record at its first step ("refundStatus" 0);
// - "common/order/view/refund" ("orderId"): the product order's records as a list (empty when it
//   has none);
// - "ci/service/refund/view" ("orderId"): the service order's record itself.
//
// A request for an order in another state, an unknown order, or the record of an order without one
// (service) gets code 300 with a "msg". New records carry the time of the clock (Clock).
namespace DemoMallRefunds {

inline const QString kNoRecord = QStringLiteral("暂无退款记录");

void serve(MallApiServerSim* mallApi, const std::shared_ptr<QVariantMap>& orders, const QVariantMap& root);

} // namespace DemoMallRefunds
