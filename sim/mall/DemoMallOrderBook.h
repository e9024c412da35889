#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <memory>

struct SimRequest;

// What the paths over the demo accounts' orders share: the book they keep the orders in, its kinds
// of orders, the refusals and the paging of the service lists. The order paths themselves
// (DemoMallOrders::serveBook) serve the book; reviews, refunds, checkout, payment and the order
// details work on it.
namespace DemoMallOrders {

inline constexpr int kRefusedCode = 300;
inline const QString kNoSuchOrder = QStringLiteral("订单不存在");
inline const QString kNotNow = QStringLiteral("订单当前状态不能进行此操作");

// The orders by account id ({"product", "standard", "custom"}, each a list, newest first), as the
// paths serve them; the order confirmation adds the product orders it accepts.
using Book = std::shared_ptr<QVariantMap>;
// The kinds of orders of an account in the book.
inline const QString kProductOrders = QStringLiteral("product");
inline const QString kStandardOrders = QStringLiteral("standard");
inline const QString kCustomOrders = QStringLiteral("custom");
// The channel that paid an order ("alipay", "wechat"; none while nothing paid it).
inline const QString kPayChannel = QStringLiteral("payChannel");

// A field of a form or JSON body (SimRequest::formOrJsonField) as a whole number, or `fallback`
// when it is none.
int number(const SimRequest& request, const char* name, int fallback);
// The page of a service list with its page count: {"result", "totalPage"}.
QVariantMap servicePage(const QVariantList& orders, int pageNo, int pageSize);

} // namespace DemoMallOrders
