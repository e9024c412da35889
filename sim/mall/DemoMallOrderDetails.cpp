/*
 * Answers requests about one product order out of a book that its handlers share, looking the
 * order up anew for each request. The usual path is find for the order's Place, orderAt for a
 * copy, a check of its state letter, then storeAt to put a changed copy back; without that last
 * step a change is lost. detailOf merges the order with the file's extras, the account's addresses
 * and the catalogue, and what the order itself holds comes first. The REST handlers also reach the
 * catalogue, carts and cancel hook through the mall API server, so that server must live as long
 * as they can be called.
 */
#include "sim/mall/DemoMallOrderDetails.h"

#include "platform/foundation/Clock.h"
#include "sim/mall/DemoMall.h"
#include "sim/mall/DemoMallServer.h"
#include "sim/mall/MallRestServerSim.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <optional>

namespace DemoMallOrderDetails {

namespace {
// The key of an order's item list, read both for the detail's goods lines and for the "occupy"
// check.
const QString kItems = QStringLiteral("arrAPPProductOrderItem");
// Used to parse times as well as to write them, so a stored time in another form counts as no time
// in orLater.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// A missing key gives an empty string, so callers that compare two fields must rule out empty ones
// where two missing values should not match.
QString text(const QVariantMap& record, const char* key) {
    return record.value(QLatin1String(key)).toString();
}

QString letter(const QVariantMap& order) {
    return text(order, "appStatus");
}

// Where a product order lies in the book: account id and index.
struct Place {
    // The key in the book's outer map, which also selects the address list and is handed to the
    // cancel hook.
    QString account;
    int index = -1;
};

// Searches all accounts, because these requests name an order but not its owner. Accounts are
// taken in key order and the first match wins, so order ids have to be unique across the book. The
// index holds only until an order is added to or removed from that account's list, hence no Place
// is kept between requests.
std::optional<Place> find(const QVariantMap& orders, const QString& orderId) {
    for (auto account = orders.cbegin(); account != orders.cend(); ++account) {
        const QVariantList list = account.value().toMap().value(DemoMallOrders::kProductOrders).toList();
        for (int i = 0; i < list.size(); ++i)
            if (text(list.at(i).toMap(), "orderId") == orderId) return Place{account.key(), i};
    }
    return std::nullopt;
}

// Gives a copy: changing it leaves the book as it was until storeAt is called. A place that no
// longer exists gives an empty map, since QVariantList::value returns an invalid value out of
// range.
QVariantMap orderAt(const QVariantMap& orders, const Place& place) {
    return orders.value(place.account)
        .toMap()
        .value(DemoMallOrders::kProductOrders)
        .toList()
        .value(place.index)
        .toMap();
}

// The nested maps and lists come out of QVariant as copies, so each level is changed and inserted
// again from the inside out. The place must come from find on this book with no removal since,
// because list[place.index] needs an index in range.
void storeAt(QVariantMap& orders, const Place& place, const QVariantMap& order) {
    QVariantMap kinds = orders.value(place.account).toMap();
    QVariantList list = kinds.value(DemoMallOrders::kProductOrders).toList();
    list[place.index] = order;
    kinds.insert(DemoMallOrders::kProductOrders, list);
    orders.insert(place.account, kinds);
}

// The receiver: the address the order names, else the village's default, else its first.
QVariantMap receiverOf(const QVariantList& addresses, const QVariantMap& order) {
    // For an order naming "7", address "7" is returned at once. If "7" is gone, the loop falls
    // back on the order's village: with addresses "3" and "5" there and "5" the default, "5" wins;
    // with no default it is "3", the earlier one.
    const QString named = text(order, "deliveryAddressId");
    const QString village = text(order, "villageId");
    QVariantMap first;
    QVariantMap byDefault;
    for (const QVariant& value : addresses) {
        const QVariantMap address = value.toMap();
        // Comes before the village check, so a named address counts even when it lies in another
        // village. The test for an empty name keeps an order without an address id from matching
        // an address without an id.
        if (!named.isEmpty() && text(address, "id") == named) return address;
        if (text(address, "villageId") != village) continue;
        if (first.isEmpty()) first = address;
        // The first default found is kept, should a village have several. The loop goes on after
        // it, because the named address may still follow.
        if (byDefault.isEmpty() && text(address, "isDefault") == QLatin1String("1")) byDefault = address;
    }
    return byDefault.isEmpty() ? first : byDefault;
}

// Names are compared exactly and the first product of that name wins. An empty map means the
// catalogue has none, which callers test with isEmpty.
QVariantMap productByName(const DemoMall& mall, const QString& name) {
    for (const QVariant& value : mall.products())
        if (text(value.toMap(), "productName") == name) return value.toMap();
    return {};
}

// A goods line of the detail: what the order's item kept of its product, kind and price (an order
// made while the server runs keeps them all), the rest from the catalogue by name.
QVariantMap goodsLine(const DemoMall& mall, const QVariantMap& item) {
    // The item is matched by name, not by id, as an item from the file may have no "productId". A
    // renamed or removed product leaves this empty, and the line then has what the item itself
    // holds.
    const QVariantMap product = productByName(mall, text(item, "productName"));
    const QString kind = text(item, "skuCodeName");
    QVariantMap sku;
    for (const QVariant& value : product.value(QStringLiteral("skus")).toList())
        if (text(value.toMap(), "name") == kind) sku = value.toMap();
    // An item without "productNum" counts as one piece.
    QVariantMap line{{QStringLiteral("productName"), item.value(QStringLiteral("productName"))},
                     {QStringLiteral("productImg"), item.value(QStringLiteral("productImg"))},
                     {QStringLiteral("skuCodeName"), kind},
                     {QStringLiteral("quantity"), item.value(QStringLiteral("productNum"), 1)}};
    if (!product.isEmpty())
        line.insert(QStringLiteral("productId"), product.value(QStringLiteral("productId")));
    if (!sku.isEmpty()) line.insert(QStringLiteral("skuCode"), sku.value(QStringLiteral("skuCode")));
    // The kind's price goes before the product's, and the product's is used when no kind has the
    // item's name. With neither, the amount is 0.
    const QVariant price =
        sku.isEmpty() ? product.value(QStringLiteral("productPrice")) : sku.value(QStringLiteral("price"));
    line.insert(QStringLiteral("amount"), price.isValid() ? price.toLongLong() : 0);
    // Runs last so that the item's own values replace the catalogue's: an item that kept an
    // "amount" of 1200 still shows 1200 after the catalogue price rises to 1500.
    for (const char* key : {"productId", "skuCode", "amount", "activitiesId"})
        if (item.contains(QLatin1String(key)))
            line.insert(QLatin1String(key), item.value(QLatin1String(key)));
    return line;
}

// Derives a time the book does not hold: "2026-01-05 10:00:00" and 600 seconds give "2026-01-05
// 10:10:00". An empty or unreadable time gives null, so nothing is counted from a missing start.
QVariant orLater(const QString& time, int seconds) {
    const QDateTime at = QDateTime::fromString(time, kTimeFormat);
    if (!at.isValid()) return QVariant::fromValue(nullptr);
    return at.addSecs(seconds).toString(kTimeFormat);
}

// Pure reading: it works on copies and leaves the book alone. `extra` may be empty, and so may
// `addresses`; the fields that depend on them then take their default or stay out.
QVariantMap detailOf(const QVariantMap& order, const QVariantMap& extra, const QVariantList& addresses,
                     const DemoMall& mall) {
    const QVariant null = QVariant::fromValue(nullptr);
    const QString status = letter(order);
    const QString added = text(order, "rowAddTime");
    QVariantMap detail{{QStringLiteral("orderId"), order.value(QStringLiteral("orderId"))},
                       {QStringLiteral("appStatus"), status},
                       {QStringLiteral("status"), order.value(QStringLiteral("status"))},
                       {QStringLiteral("rowAddTime"), order.value(QStringLiteral("rowAddTime"), null)},
                       {QStringLiteral("payAmount"), order.value(QStringLiteral("payAmount"))},
                       {QStringLiteral("freight"),
                        order.value(QStringLiteral("freight"), extra.value(QStringLiteral("freight"), 0))}};
    const bool unpaid = status == QLatin1String("W") || status == QLatin1String("F");
    // A stored "payTime" wins in any state. Without one, an order in W or F has null, and an order
    // in another state is taken as paid ten minutes after "rowAddTime".
    detail.insert(QStringLiteral("payTime"), order.contains(QStringLiteral("payTime"))
                                                 ? order.value(QStringLiteral("payTime"))
                                             : unpaid ? null
                                                      : orLater(added, 10 * 60));
    const bool received = QStringList{"S", "SD", "C", "CD"}.contains(status);
    // The same precedence as for "payTime": the stored time first, then for a received order
    // "rowAddTime" plus two days (2 * 24 * 3600 = 172800 seconds), else null.
    detail.insert(QStringLiteral("orderEndTime"), order.contains(QStringLiteral("orderEndTime"))
                                                      ? order.value(QStringLiteral("orderEndTime"))
                                                  : received ? orLater(added, 2 * 24 * 3600)
                                                             : null);
    // The order's value goes before the file's. When neither has the key it is left out of the
    // answer, not sent as null.
    for (const char* key : {"orderRebate", "businessPhone"}) {
        if (order.contains(QLatin1String(key)))
            detail.insert(QLatin1String(key), order.value(QLatin1String(key)));
        else if (extra.contains(QLatin1String(key)))
            detail.insert(QLatin1String(key), extra.value(QLatin1String(key)));
    }
    const QVariantMap receiver = receiverOf(addresses, order);
    if (!receiver.isEmpty()) {
        detail.insert(QStringLiteral("buyerUserName"), receiver.value(QStringLiteral("consignee")));
        detail.insert(QStringLiteral("phone"), receiver.value(QStringLiteral("phone")));
        detail.insert(QStringLiteral("deliveryAddress"), receiver.value(QStringLiteral("houseNumber")));
    }
    QVariantList lines;
    for (const QVariant& item : order.value(kItems).toList())
        lines << goodsLine(mall, item.toMap());
    detail.insert(QStringLiteral("productOrderItems"), lines);
    return detail;
}

// The refusal travels in the envelope's status code and message, and there is no "data" in it.
SimResponse restRefused(const QString& message) {
    return SimResponse::json(QJsonObject{{MallRestServerSim::kStatusCode, kRestRefused},
                                         {MallRestServerSim::kStatusMsg, message}});
}

SimResponse restSuccess(const QVariant& payload) {
    return SimResponse::json(MallRestServerSim::successEnvelope(payload));
}
} // namespace

// `orders` must not be null, because the handlers dereference it without a check; `addresses` may
// be. Both are shared, so changes made elsewhere show in the next answer.
void serve(DemoMallServer* mallApi, MallRestServerSim* rest, DemoMallOrders::Book orders,
           DemoMallAddresses::Book addresses) {
    // Read once, when the routes are set up, and copied into the detail handler. When the root
    // cannot be read the extras are empty and the details do without them.
    const QVariantMap extras = DemoMall::readRoot()
                                   .value_or(QVariantMap())
                                   .value(QStringLiteral("productOrderDetails"))
                                   .toMap()
                                   .value(QStringLiteral("orders"))
                                   .toMap();
    const QString post = QStringLiteral("POST");
    // The routes live on the servers, which the sandbox keeps together.
    DemoMallServer* api = mallApi;

    mallApi->route(post, mallApi->fullPath(QStringLiteral("productOrders/id")),
                   [api, orders, addresses, extras](const SimRequest& r) {
                       const QString orderId = r.formOrJsonField("orderId");
                       const std::optional<Place> place = find(*orders, orderId);
                       if (!place)
                           return SimResponse::json(api->messageEnvelope(DemoMallOrders::kRefusedCode,
                                                                         DemoMallOrders::kNoSuchOrder));
                       // The addresses are those of the account that owns the order, taken at
                       // request time, so an address edited since is already used.
                       const QVariantList own =
                           addresses ? addresses->value(place->account).toList() : QVariantList();
                       return SimResponse::json(api->successEnvelope(detailOf(
                           orderAt(*orders, *place), extras.value(orderId).toMap(), own, api->mall())));
                   });
    mallApi->route(
        post, mallApi->fullPath(QStringLiteral("common/order/o2o/comfirm")),
        [api, orders](const SimRequest& r) {
            const std::optional<Place> place = find(*orders, r.formOrJsonField("orderId"));
            if (!place)
                return SimResponse::json(
                    api->messageEnvelope(DemoMallOrders::kRefusedCode, DemoMallOrders::kNoSuchOrder));
            QVariantMap order = orderAt(*orders, *place);
            // The letters accepted here are P and AC, while "orders/confirm" in DemoMallOrders
            // takes A and P. A second receipt of the same order is refused, as it is in "S" by
            // then.
            if (letter(order) != QLatin1String("P") && letter(order) != QLatin1String("AC"))
                return SimResponse::json(
                    api->messageEnvelope(DemoMallOrders::kRefusedCode, DemoMallOrders::kNotNow));
            order.insert(QStringLiteral("appStatus"), QStringLiteral("S"));
            order.insert(QStringLiteral("status"), QStringLiteral("S"));
            // Once stored, this time is what detailOf shows as "orderEndTime" in place of the
            // derived one.
            order.insert(QStringLiteral("orderEndTime"), Clock::now().toLocalTime().toString(kTimeFormat));
            storeAt(*orders, *place, order);
            return SimResponse::json(api->successEnvelope(QVariant()));
        },
        SimRoute::Effect::Changes);

    // The REST resources: fixed paths by route, those with an order id in the path by the fallback.
    rest->route(QStringLiteral("GET"), MallRestServerSim::fullPath(QStringLiteral("distributionRange")),
                [api](const SimRequest&) {
                    QVariantList villages;
                    // Held in a variable so that cbegin and cend belong to the same map for the
                    // whole loop.
                    const QVariantMap freight = api->mall().freight();
                    for (auto it = freight.cbegin(); it != freight.cend(); ++it) {
                        QVariantMap village = it.value().toMap();
                        // The village id is the key of the freight map, so it has to be copied
                        // into the rule for the app to see it.
                        village.insert(QStringLiteral("villageId"), it.key());
                        villages << village;
                    }
                    return restSuccess(villages);
                });
    // An order made, changed or bought again on the operator's server; the demo keeps no more than
    // its answer.
    rest->route(
        post, MallRestServerSim::fullPath(QStringLiteral("productOrders")),
        [api](const SimRequest& r) {
            // A missing or non-numeric "userId" becomes 0 here, and the cart count is then asked
            // for account 0.
            const qint64 uid = r.formOrJsonField("userId").toLongLong();
            return restSuccess(QVariantMap{{QStringLiteral("shoppingCartProductNum"),
                                            api->carts().cartCount(uid, r.formOrJsonField("villageId"))}});
        },
        SimRoute::Effect::Changes);
    // Shared by the PATCH and the POST route below. It checks that the order exists and echoes its
    // id, and leaves the book unchanged.
    const auto knownOrder = [orders](const SimRequest& r) {
        const QString orderId = r.formOrJsonField("orderId");
        if (!find(*orders, orderId)) return restRefused(DemoMallOrders::kNoSuchOrder);
        return restSuccess(QVariantMap{{QStringLiteral("orderId"), orderId}});
    };
    rest->route(QStringLiteral("PATCH"), MallRestServerSim::fullPath(QStringLiteral("orders")), knownOrder,
                SimRoute::Effect::Changes);
    rest->route(post, MallRestServerSim::fullPath(QString()), knownOrder, SimRoute::Effect::Changes);
    rest->route(QStringLiteral("GET"), MallRestServerSim::fullPath(QStringLiteral("orders/userInvoices")),
                [](const SimRequest&) { return restSuccess(QVariantList()); });
    // These three patterns are answered by the fallback below, so a new action needs both a
    // declaration here and a place in the fallback's expression.
    rest->declare(QStringLiteral("GET"), MallRestServerSim::fullPath(QStringLiteral("orders/{}/confirm")),
                  SimRoute::Effect::Reads);
    rest->declare(QStringLiteral("GET"), MallRestServerSim::fullPath(QStringLiteral("orders/{}/occupy")),
                  SimRoute::Effect::Reads);
    rest->declare(post, MallRestServerSim::fullPath(QStringLiteral("orders/{}/cancel")),
                  SimRoute::Effect::Changes);
    // Checks path and method first, then the order, then the action, so an unfitting request gets
    // the default answer and not a refusal about an order.
    rest->setFallback([orders, api](const SimRequest& r) {
        // Anchored at both ends, with an id of one path segment: "/orders/77/cancel" gives id "77"
        // and action "cancel", while "/orders/77/cancel/x" does not match. Static, so it is built
        // once.
        static const QRegularExpression byId(QStringLiteral("^/orders/([^/]+)/(confirm|occupy|cancel)$"));
        const QRegularExpressionMatch match = byId.match(r.path);
        const QString action = match.captured(2);
        const bool fits =
            match.hasMatch() && (action == QLatin1String("cancel") ? r.method == QLatin1String("POST")
                                                                   : r.method == QLatin1String("GET"));
        if (!fits) return SimHttpServer::unscripted(r);
        const QString orderId = match.captured(1);
        const std::optional<Place> place = find(*orders, orderId);
        if (!place) return restRefused(DemoMallOrders::kNoSuchOrder);
        QVariantMap order = orderAt(*orders, *place);
        if (action == QLatin1String("confirm")) return restSuccess(order);
        // Reserves nothing. An item counts as off sale when its product is "down" or no longer in
        // the catalogue under that name, and a name held by two items is listed twice.
        if (action == QLatin1String("occupy")) {
            QStringList offSale;
            for (const QVariant& item : order.value(kItems).toList()) {
                const QVariantMap product = productByName(api->mall(), text(item.toMap(), "productName"));
                if (product.isEmpty() || text(product, "productStatus") == QLatin1String("down"))
                    offSale << text(item.toMap(), "productName");
            }
            return restSuccess(
                QVariantMap{{QStringLiteral("orderId"), orderId}, {QStringLiteral("offSale"), offSale}});
        }
        if (letter(order) != QLatin1String("W")) return restRefused(DemoMallOrders::kNotNow);
        // Called while the copy still has the letter "W", as the hook expects the order as it was.
        // The place found above is used again afterwards, so the hook must not add or remove
        // orders of the account.
        api->orderCancelled(place->account, order);
        // Both fields get the same letter, because the detail sends them separately; setting one
        // alone would show two states.
        order.insert(QStringLiteral("appStatus"), QStringLiteral("F"));
        order.insert(QStringLiteral("status"), QStringLiteral("F"));
        storeAt(*orders, *place, order);
        return restSuccess(QVariantMap{{QStringLiteral("orderId"), orderId}});
    });
}

} // namespace DemoMallOrderDetails
