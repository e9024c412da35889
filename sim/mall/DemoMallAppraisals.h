#pragma once

#include <QVariantMap>
#include <memory>

class MallApiServerSim;

// The reviews of the demo accounts' orders, on the mall API server, over the orders that
// DemoMallOrders keeps (by account id: {"product", "standard", "custom"}):
//
// - the file's "reviewOrders" (by account id, product orders in the shape of "orders") join the
//   account's product orders; every product order item gets what the review pages read when the
//   data leaves it out: "orderItemId" ("<orderId>-<n>"), "productId" (by the product's name),
//   "buyNumber" (its "productNum"), "unit" ("件") and "amount" (the kind's unit price, as the
//   orders made on the server keep it); an order without "orderType" is a goods order ("01");
// - "appraisal/user/page" (form "userId", "pageNo", "pageSize"): the account's product orders in
//   S, SD or C as {"resultList": the page};
// - "service/servicemerchant/user/comments" (the same fields): the account's standard service
//   orders in status 12 (as "orderStatus" 5, waiting) or 13 (as 6, commented), each with its
//   "orderId" and every item's "rawTime" and "amount" (priced as the order's detail prices it), as {"result",
//   "totalPage"};
// - "appraisal/add" (JSON "orderItemId", "appraisalStatus" GOOD, MIDDLE or BAD, "description",
//   "productId", "userId"): the account's item is reviewed ("productAppraisalStatus" "Y"), the
//   review joins its product's reviews ("appraisal/product/page", when the server is a
//   DemoMallServer), and the order's last review turns it from S to C ("appraisalStatus" "Y");
//   an unknown or reviewed item, or another grade, gets code 300 with a "msg";
// - "ci/order/standard/comment" (JSON "orderId", "commentStar", "commentMsg"): a standard order
//   in status 12 is commented (13, its stars and text kept); another state or id gets code 300.
namespace DemoMallAppraisals {

inline const QString kNoSuchItem = QStringLiteral("商品不存在");
inline const QString kReviewedAlready = QStringLiteral("该商品已评价");
inline const QString kBadGrade = QStringLiteral("请选择评价等级");

void serve(MallApiServerSim* mallApi, const std::shared_ptr<QVariantMap>& orders, const QVariantMap& root);

} // namespace DemoMallAppraisals
