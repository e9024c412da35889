/*
 * Keeps the demo accounts' orders in one shared map and answers the list and row calls on them.
 * serveBook loads the map, and its handlers, the reviews and the refunds all hold that same map,
 * so a change by one shows in the others. The lists filter an account's orders by state and cut
 * out a page. The row calls are a table of rules from rowCalls, and runRowCall carries out any of
 * them: find the order, test its state, then change or delete it.
 */
#include "sim/mall/DemoMallOrders.h"

#include "platform/foundation/Clock.h"
#include "sim/mall/DemoMall.h"
#include "sim/mall/DemoMallAppraisals.h"
#include "sim/mall/DemoMallRefunds.h"
#include "sim/mall/MallApiServerSim.h"

#include <QSet>
#include <functional>
#include <memory>
#include <optional>

namespace DemoMallOrders {

namespace {

// By account id: {"product", "standard", "custom"}, each a list of orders.
using Orders = QVariantMap;

// An unknown account or kind gives an empty list, which is how an account without orders gets
// empty pages. The list is a copy, so changes to it do not reach the book.
QVariantList ordersOf(const Orders& orders, const QString& userId, const QString& kind) {
    return orders.value(userId).toMap().value(kind).toList();
}

bool isFinishedService(int status) {
    return QSet<int>{-1, 5, 10, 12, 13}.contains(status);
}

// A row call on an order of one kind: the order with that id in any account, changed (or removed)
// when `allowed` says its state permits it.
struct RowCall {
    // Also tells runRowCall which call is the product cancel, so renaming that path there or in
    // the table means changing both.
    QString path;
    QString kind;
    // The order's own key for its id: "orderId" in product orders, "id" in service orders. The
    // request names it "orderId" for both.
    QString idKey;
    // Sees the stored order before any change; false refuses the call and leaves the book
    // untouched.
    std::function<bool(const QVariantMap& order)> allowed;
    std::function<std::optional<QVariantMap>(QVariantMap order)> change; // nothing: delete it
};

QString letter(const QVariantMap& order) {
    return order.value(QStringLiteral("appStatus")).toString();
}

// A missing or non-numeric status reads as 0, so a standard order without one counts as in
// progress and may be cancelled.
int statusOf(const QVariantMap& order, const char* key) {
    return order.value(QLatin1String(key)).toInt();
}

// Writes the letter to both fields, as readers use "appStatus" for the state while "status" is
// sent along with it. Takes the order by value, so the caller's copy stays as it was.
QVariantMap withLetter(QVariantMap order, const char* code) {
    order.insert(QStringLiteral("appStatus"), QLatin1String(code));
    order.insert(QStringLiteral("status"), QLatin1String(code));
    return order;
}

// A new row call needs just an entry here: serveBook registers a route for each. Product orders go
// by letters, standard orders by a numeric "status" and custom orders by "orderStatus", so the
// test and the change of an entry must use the field of its kind.
QList<RowCall> rowCalls() {
    const QStringList deletable{"C", "F", "S", "SD", "CD"};
    return {
        {QStringLiteral("orders/cancel"), kProductOrders, QStringLiteral("orderId"),
         [](const QVariantMap& o) { return letter(o) == QLatin1String("W"); },
         [](QVariantMap o) { return std::optional(withLetter(o, "F")); }},
        {QStringLiteral("orders/id"), kProductOrders, QStringLiteral("orderId"),
         [deletable](const QVariantMap& o) { return deletable.contains(letter(o)); },
         [](QVariantMap) { return std::optional<QVariantMap>(); }},
        {QStringLiteral("orders/confirm"), kProductOrders, QStringLiteral("orderId"),
         [](const QVariantMap& o) {
             return letter(o) == QLatin1String("A") || letter(o) == QLatin1String("P");
         },
         [](QVariantMap o) { return std::optional(withLetter(o, "S")); }},
        {QStringLiteral("ci/order/standard/cancel"), kStandardOrders, QStringLiteral("id"),
         [](const QVariantMap& o) { return statusOf(o, "status") == 0; },
         [](QVariantMap o) {
             o.insert(QStringLiteral("status"), -1);
             return std::optional(o);
         }},
        {QStringLiteral("ci/order/standard/confirm"), kStandardOrders, QStringLiteral("id"),
         [](const QVariantMap& o) { return statusOf(o, "status") == 11; },
         [](QVariantMap o) {
             o.insert(QStringLiteral("status"), 12);
             return std::optional(o);
         }},
        {QStringLiteral("ci/order/standard/delete"), kStandardOrders, QStringLiteral("id"),
         [](const QVariantMap& o) {
             const int status = statusOf(o, "status");
             return status == -1 || status == 12 || status == 13;
         },
         [](QVariantMap) { return std::optional<QVariantMap>(); }},
        {QStringLiteral("ci/order/cancel"), kCustomOrders, QStringLiteral("id"),
         [](const QVariantMap& o) { return statusOf(o, "orderStatus") == 1; },
         [](QVariantMap o) {
             // Status 4 is one that "ci/order/delete" accepts, so a custom order cancelled here
             // can be deleted next.
             o.insert(QStringLiteral("orderStatus"), 4);
             o.insert(QStringLiteral("closeTime"),
                      Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
             return std::optional(o);
         }},
        {QStringLiteral("ci/order/delete"), kCustomOrders, QStringLiteral("id"),
         [](const QVariantMap& o) {
             const int status = statusOf(o, "orderStatus");
             return status == 3 || status == 4;
         },
         [](QVariantMap) { return std::optional<QVariantMap>(); }},
    };
}

// Searches every account, since the request gives no owner, and the first order with the id
// decides: if its state forbids the call, the search ends with a refusal. The order's maps and
// list are copies, so they are put back level by level after the change.
SimResponse runRowCall(const RowCall& call, Orders& orders, const QString& orderId, MallApiServerSim* server,
                       const Cancelled& cancelled) {
    for (auto account = orders.begin(); account != orders.end(); ++account) {
        QVariantMap kinds = account.value().toMap();
        QVariantList list = kinds.value(call.kind).toList();
        for (int i = 0; i < list.size(); ++i) {
            const QVariantMap order = list.at(i).toMap();
            if (order.value(call.idKey).toString() != orderId) continue;
            if (!call.allowed(order))
                return SimResponse::json(server->messageEnvelope(kRefusedCode, kNotNow));
            // An empty result means delete. Removing inside the loop is sound because the function
            // returns before the index is used again.
            if (const std::optional<QVariantMap> changed = call.change(order))
                list[i] = *changed;
            else
                list.removeAt(i);
            kinds.insert(call.kind, list);
            account.value() = kinds;
            // Comes after the book is updated, so the callback finds the order already in "F"
            // there, while `order` is the earlier copy, still in "W". An empty callback is
            // skipped.
            if (cancelled && call.path == QLatin1String("orders/cancel")) cancelled(account.key(), order);
            return SimResponse::json(server->successEnvelope(QVariant()));
        }
    }
    return SimResponse::json(server->messageEnvelope(kRefusedCode, kNoSuchOrder));
}
} // namespace

QVariantList productOrders(const QVariantMap& orders, const QString& userId, const QString& villageId,
                           const QString& history) {
    QVariantList listed;
    for (const QVariant& value : ordersOf(orders, userId, kProductOrders)) {
        const QVariantMap order = value.toMap();
        if (order.value(QStringLiteral("villageId")).toString() != villageId) continue;
        // Letters outside these three count as history: an order in "AC" is listed for "true" and
        // left out for "false".
        const bool inProgress = QStringList{"W", "A", "P"}.contains(letter(order));
        if ((history == QLatin1String("false") && !inProgress) ||
            (history == QLatin1String("true") && inProgress))
            continue;
        listed << order;
    }
    return listed;
}

Book serveBook(MallApiServerSim* mallApi, const QString& path, Cancelled cancelled) {
    // An empty path stands for the compiled-in resource.
    const std::optional<QVariantMap> root =
        DemoMall::readRoot(path.isEmpty() ? DemoMall::kResourcePath : path);
    // Returns before any route is registered, so a file that cannot be read leaves the server
    // without these paths.
    if (!root) return nullptr;
    // The handlers hold the map through a shared pointer, so it lives as long as one of them or
    // the caller's copy does.
    auto orders = std::make_shared<Orders>(root->value(QStringLiteral("orders")).toMap());
    DemoMallAppraisals::serve(mallApi, orders, *root);
    DemoMallRefunds::serve(mallApi, orders, *root);
    const QString post = QStringLiteral("POST");

    mallApi->route(post, mallApi->fullPath(QStringLiteral("productOrders")),
                   [orders, mallApi](const SimRequest& r) {
                       const QVariantList shown =
                           productOrders(*orders, r.formOrJsonField("buyerUserId"),
                                         r.formOrJsonField("villageId"), r.formOrJsonField("isHistory"));
                       // Filtering comes before the window, so "start" counts the orders shown: of
                       // 25 matching orders, start 20 and count 10 give the last 5, and start 30
                       // gives none. Negative values are raised to 0; qMax guards "count" too, as
                       // mid would take -1 as all the rest.
                       return SimResponse::json(mallApi->successEnvelope(
                           shown.mid(qMax(0, number(r, "start", 0)), qMax(0, number(r, "count", 10)))));
                   });
    mallApi->route(post, mallApi->fullPath(QStringLiteral("ci/order/standard/app/list")),
                   [orders, mallApi](const SimRequest& r) {
                       const int listType = number(r, "listType", 0);
                       QVariantList shown;
                       for (const QVariant& value :
                            ordersOf(*orders, r.formOrJsonField("userId"), kStandardOrders)) {
                           const bool finished = isFinishedService(statusOf(value.toMap(), "status"));
                           // Type 1 drops the finished orders and type 2 those in progress; any
                           // other value, also the default 0, keeps both.
                           if ((listType == 1 && finished) || (listType == 2 && !finished)) continue;
                           shown << value;
                       }
                       return SimResponse::json(mallApi->successEnvelope(
                           servicePage(shown, number(r, "pageNo", 1), number(r, "pageSize", 10))));
                   });
    mallApi->route(post, mallApi->fullPath(QStringLiteral("service/custom/order/app")),
                   [orders, mallApi](const SimRequest& r) {
                       const int type = number(r, "type", 0);
                       QVariantList shown;
                       for (const QVariant& value :
                            ordersOf(*orders, r.formOrJsonField("userId"), kCustomOrders)) {
                           const int status = statusOf(value.toMap(), "orderStatus");
                           // The split lies between 2 and 3: status 2 is listed for type 1, status
                           // 3 for type 2.
                           if ((type == 1 && status > 2) || (type == 2 && status < 3)) continue;
                           shown << value;
                       }
                       return SimResponse::json(mallApi->successEnvelope(
                           servicePage(shown, number(r, "pageNo", 1), number(r, "pageSize", 10))));
                   });
    for (const RowCall& call : rowCalls()) {
        // The rule is captured by value, because the list from rowCalls is gone once the loop
        // ends.
        mallApi->route(
            post, mallApi->fullPath(call.path),
            [call, orders, mallApi, cancelled](const SimRequest& r) {
                return runRowCall(call, *orders, r.formOrJsonField("orderId"), mallApi, cancelled);
            },
            SimRoute::Effect::Changes);
    }
    return orders;
}

} // namespace DemoMallOrders
