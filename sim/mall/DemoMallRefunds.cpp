/*
 * Runs refunds from a table with one row for each kind of order: its path, the test of the order's
 * state, the change to the order and the first refund record. serve registers a changing route for
 * each row, and these routes share apply, which finds the order, tests it, writes the changed
 * order back and files the record under the order's id. Two more routes look those records up
 * again. The orders map is shared with the caller, so a refund shows there at once, while the
 * records map is made in serve and held by the routes alone.
 */
#include "sim/mall/DemoMallRefunds.h"

#include "platform/foundation/Clock.h"
#include "sim/mall/DemoMallOrderBook.h"
#include "sim/mall/MallApiServerSim.h"

namespace DemoMallRefunds {

namespace {

QString now() {
    return Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The channel that paid the order, where its refund goes: none for an order that nothing paid
// (a coupon paid it all).
QString paidThrough(const QVariantMap& order) {
    // An order without this entry gives an invalid QVariant, whose text is empty, so the missing
    // case needs no test.
    return order.value(DemoMallOrders::kPayChannel).toString();
}

// One kind's refund request: the order with that id in any account, changed when its state
// permits it, and the first record of its refund.
struct Request {
    QString path;
    // Key of the order list within an account and also of the records map, so both must use the
    // same constant.
    QString kind;
    // Where the stored order keeps its id; the request itself names it "orderId" for both kinds.
    QString idKey;
    std::function<bool(const QVariantMap& order)> allowed;
    // Works on its own copy, so apply has to store what it returns.
    std::function<QVariantMap(QVariantMap order)> change;
    // Gets the order as it stood before the change.
    std::function<QVariantMap(const QVariantMap& order, const SimRequest& request)> record;
};

// serve copies each row into its route, so the list need not outlive the call. A further kind
// needs a row here and its own view route in serve.
QList<Request> requests() {
    return {
        {QStringLiteral("common/order/o2o/refund"), DemoMallOrders::kProductOrders, QStringLiteral("orderId"),
         [](const QVariantMap& o) {
             // The change below moves the order to "AR", so a second request for the same order
             // fails this test.
             return o.value(QStringLiteral("appStatus")).toString() == QLatin1String("A");
         },
         [](QVariantMap o) {
             // Only "appStatus" is tested above; "status" is set with it so that readers of either
             // field see the same state.
             o.insert(QStringLiteral("appStatus"), QStringLiteral("AR"));
             o.insert(QStringLiteral("status"), QStringLiteral("AR"));
             return o;
         },
         [](const QVariantMap& o, const SimRequest& r) {
             // The steps still to come are written as null instead of being left out, so the
             // record has its full set of keys from the start.
             return QVariantMap{{QStringLiteral("status"), QStringLiteral("YGTAPWATER")},
                                {QStringLiteral("actualAmount"), o.value(QStringLiteral("payAmount"))},
                                {DemoMallOrders::kPayChannel, paidThrough(o)},
                                {QStringLiteral("beginTime"), now()},
                                {QStringLiteral("acceptedTime"), QVariant::fromValue(nullptr)},
                                {QStringLiteral("endTime"), QVariant::fromValue(nullptr)},
                                {QStringLiteral("operRemark"), QVariant::fromValue(nullptr)},
                                {QStringLiteral("remark"), r.formOrJsonField("remark")}};
         }},
        {QStringLiteral("ci/service/refund/apply"), DemoMallOrders::kStandardOrders, QStringLiteral("id"),
         [](const QVariantMap& o) {
             // A missing or non-numeric status reads as 0 and is refused.
             const int status = o.value(QStringLiteral("status")).toInt();
             return status == 1 || status == 6;
         },
         [](QVariantMap o) {
             // 7 is outside the permitted 1 and 6, which stops a second application.
             o.insert(QStringLiteral("status"), 7);
             return o;
         },
         [](const QVariantMap& o, const SimRequest& r) {
             return QVariantMap{{QStringLiteral("refundStatus"), 0},
                                {QStringLiteral("refundAmount"), o.value(QStringLiteral("payAmount"))},
                                {DemoMallOrders::kPayChannel, paidThrough(o)},
                                {QStringLiteral("rawTime"), now()},
                                {QStringLiteral("auditTime"), QVariant::fromValue(nullptr)},
                                {QStringLiteral("endTime"), QVariant::fromValue(nullptr)},
                                {QStringLiteral("confirmMsg"), QVariant::fromValue(nullptr)},
                                {QStringLiteral("buyerMsg"), r.formOrJsonField("buyerMsg")}};
         }},
    };
}

SimResponse apply(const Request& call, QVariantMap& orders, QVariantMap& records, const SimRequest& request,
                  MallApiServerSim* server) {
    const QString orderId = request.formOrJsonField("orderId");
    for (auto account = orders.begin(); account != orders.end(); ++account) {
        // toMap and toList hand out copies, so a change has to be written back from the inside
        // out: order into list, list into kinds, kinds into the account.
        QVariantMap kinds = account.value().toMap();
        QVariantList list = kinds.value(call.kind).toList();
        for (int i = 0; i < list.size(); ++i) {
            const QVariantMap order = list.at(i).toMap();
            if (order.value(call.idKey).toString() != orderId) continue;
            // The search ends at the matching order even when its state forbids the refund, so the
            // caller gets kNotNow and not kNoSuchOrder; nothing has been changed by then.
            if (!call.allowed(order))
                return SimResponse::json(
                    server->messageEnvelope(DemoMallOrders::kRefusedCode, DemoMallOrders::kNotNow));
            list[i] = call.change(order);
            kinds.insert(call.kind, list);
            account.value() = kinds;
            QVariantMap byId = records.value(call.kind).toMap();
            // `order` was copied before the list was changed, so the record is made from the old
            // state. An earlier record with the same id is replaced.
            byId.insert(orderId, call.record(order, request));
            records.insert(call.kind, byId);
            return SimResponse::json(server->successEnvelope(QVariant()));
        }
    }
    return SimResponse::json(
        server->messageEnvelope(DemoMallOrders::kRefusedCode, DemoMallOrders::kNoSuchOrder));
}
} // namespace

void serve(MallApiServerSim* mallApi, const std::shared_ptr<QVariantMap>& orders, const QVariantMap& root) {
    // Without "refunds" this starts as an empty map. It is a copy: new records never reach `root`.
    auto records = std::make_shared<QVariantMap>(root.value(QStringLiteral("refunds")).toMap());
    const QString post = QStringLiteral("POST");
    for (const Request& call : requests()) {
        mallApi->route(
            post, mallApi->fullPath(call.path),
            [call, orders, records, mallApi](const SimRequest& r) {
                return apply(call, *orders, *records, r, mallApi);
            },
            SimRoute::Effect::Changes);
    }
    mallApi->route(
        post, mallApi->fullPath(QStringLiteral("common/order/view/refund")),
        [records, mallApi](const SimRequest& r) {
            // One record is kept for an order id, so the list answered here has one entry or none.
            const QVariant record =
                records->value(DemoMallOrders::kProductOrders).toMap().value(r.formOrJsonField("orderId"));
            return SimResponse::json(
                mallApi->successEnvelope(record.isValid() ? QVariantList{record} : QVariantList()));
        });
    mallApi->route(
        post, mallApi->fullPath(QStringLiteral("ci/service/refund/view")),
        [records, mallApi](const SimRequest& r) {
            const QVariant record =
                records->value(DemoMallOrders::kStandardOrders).toMap().value(r.formOrJsonField("orderId"));
            if (!record.isValid())
                return SimResponse::json(mallApi->messageEnvelope(DemoMallOrders::kRefusedCode, kNoRecord));
            return SimResponse::json(mallApi->successEnvelope(record));
        });
}

} // namespace DemoMallRefunds
