#pragma once

#include "sim/http/SimHttpServer.h"
#include "sim/mall/DemoMall.h"

#include <QString>
#include <QVariantMap>
#include <optional>

class EnvelopeServerSim;
struct SimRequest;

// The demo mall's life-service merchants ("serviceMerchants" in sim/demo-mall.json) on the mall
// API server:
//
// - "ci/merchant/servicemerchant/api/load/one" (form "merchantId"): the merchant's detail
//   {"detailImg" (paths joined by ","), "categorys", "notices" (joined by ","), "merchantName",
//   "averageComment", "phone", "serviceStartTime", "serviceEndTime", "introduction"}; an unknown
//   merchant gets code 300 kNoSuchMerchant;
// - "ci/standard/service/product/category/merchant" (JSON "merchantId", "categoryId" (empty: every
//   category), "pageNo", "pageSize"): that page of the merchant's service products as {"pageNo",
//   "totalPage" (1 at least), "result"}, each product with its "merchantId" and "merchantName";
//   an unknown merchant has none;
// - "ci/standard/service/product/load/one" (form "pid"): the service product's detail {"id",
//   "merchantId", "productName", "sales", "price", "marketPrice", "unit", "categoryName",
//   "detailImgs", "description", "remark"} ("serviceProductDetails"; without an entry there the
//   list picture and no description); an unknown product gets code 300 kNoSuchProduct;
// - "ci/standard/service/category/load/all" (no fields): every service category, as the list;
// - "ci/merchant/servicemerchant/api/list" (JSON "villageId", "categoryId"): the village's
//   merchants with a product of that category, each {"id", "merchantName", "listImg", "status"}.
//
// The merchants' carts are DemoMallCarts'; it finds the products it adds here (product()).
namespace DemoMallServices {

inline const QString kDetailPath = QStringLiteral("ci/merchant/servicemerchant/api/load/one");
inline const QString kProductsPath = QStringLiteral("ci/standard/service/product/category/merchant");
inline const QString kProductDetailPath = QStringLiteral("ci/standard/service/product/load/one");
inline const QString kCategoriesPath = QStringLiteral("ci/standard/service/category/load/all");
inline const QString kMerchantListPath = QStringLiteral("ci/merchant/servicemerchant/api/list");
inline const QString kNoSuchMerchant = QStringLiteral("商户不存在");
inline const QString kNoSuchProduct = QStringLiteral("服务不存在");
constexpr int kRefusedCode = 300;

// The answer to one of the paths above, or nothing for another path.
std::optional<SimResponse> answer(const QString& path, const SimRequest& request, const DemoMall& mall,
                                  const EnvelopeServerSim& server);
// A service product of the merchants (DemoMall::serviceMerchants()) by its id, with "merchantId"
// and "merchantName"; empty when none has that id.
QVariantMap product(const QVariantMap& merchants, const QString& productId);

} // namespace DemoMallServices
