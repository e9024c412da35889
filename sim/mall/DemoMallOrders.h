#pragma once

#include "sim/mall/DemoMallOrderBook.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

class MallApiServerSim;

// Each demo account's own orders ("orders" in sim/demo-mall.json, by account id), on the mall API
// server; they change in memory only, for the life of the server:
//
// - "productOrders" (JSON "buyerUserId", "villageId", "isHistory", "start", "count"): the account's
//   product orders of the village — "isHistory" "false" those in "appStatus" W, A or P, "true" the
//   rest, anything else all — as the window from "start" of "count" orders in "data";
// - "ci/order/standard/app/list" ("userId", "listType", "pageNo", "pageSize"): standard service
//   orders — "listType" 1 in progress, 2 finished (status -1, 5, 10, 12, 13), else all — as
//   {"result": the page, "totalPage"};
// - "service/custom/order/app" ("userId", "type", ...): custom service orders — "type" 1 status 1
//   and 2, 2 status 3 and 4, else all — in the same form;
// - the row calls, each with "orderId": "orders/cancel" (W becomes F), "orders/id" (deletes a
//   product order in C, F, S, SD or CD), "orders/confirm" (A or P becomes S),
//   "ci/order/standard/cancel" (0 becomes -1), "ci/order/standard/confirm" (11 becomes 12),
//   "ci/order/standard/delete" (deletes at -1, 12 or 13), "ci/order/cancel" (a custom order at 1
//   becomes 4, closed now), "ci/order/delete" (deletes a custom order at 3 or 4). An order in
//   another state, or none with that id, gets code 300 with a "msg".
//
// The reviews (DemoMallAppraisals) and refunds (DemoMallRefunds) of these orders are served with
// them.
//
// An account without orders (guest) gets empty lists.
namespace DemoMallOrders {

// The account's product orders of the village as "productOrders" lists them (newest first):
// `history` "false" those in progress (W, A, P), "true" the rest, anything else all.
QVariantList productOrders(const QVariantMap& orders, const QString& userId, const QString& villageId,
                           const QString& history);

// Told of an unpaid product order that "orders/cancel" cancelled (its account id and the order as
// it was), so that what it took goes back.
using Cancelled = std::function<void(const QString& account, const QVariantMap& order)>;

// Answers the paths above on the server from the orders in the file (the compiled-in demo mall by
// default) and returns the orders it serves; nothing when the file cannot be read.
Book serveBook(MallApiServerSim* mallApi, const QString& path = QString(), Cancelled cancelled = {});
inline bool serve(MallApiServerSim* mallApi, const QString& path = QString()) {
    return serveBook(mallApi, path) != nullptr;
}

} // namespace DemoMallOrders
