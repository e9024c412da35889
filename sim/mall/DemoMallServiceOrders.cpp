/*
 * Turns an account's chosen cart lines into a standard service order and finds such orders again
 * by id. answer() hands a request to add() or view(); both use the order and address books that
 * attach() supplies, and refuse until it has been called. add() checks the address and the lines
 * first, then stores the order and takes the lines out of the cart. view() passes the stored
 * record through whole(), which fills in receiver, item prices and total where they are lacking;
 * orders made by add() already carry them.
 */
#include "sim/mall/DemoMallServiceOrders.h"

#include "platform/foundation/Clock.h"
#include "sim/http/EnvelopeServerSim.h"
#include "sim/http/SimRequest.h"
#include "sim/mall/DemoMallCarts.h"

#include <QDateTime>

namespace {
// The items of a standard order.
const QString kOrderItems = QStringLiteral("items");
} // namespace

DemoMallServiceOrders::DemoMallServiceOrders(const DemoMall& mall)
    : m_mall(mall) {}

void DemoMallServiceOrders::attach(DemoMallOrders::Book orders, DemoMallAddresses::Book addresses) {
    m_orders = std::move(orders);
    m_addresses = std::move(addresses);
}

// Has to accept a path before answer() gets it, since answer() takes whatever does not end in
// "/add" for a detail request.
bool DemoMallServiceOrders::isServiceOrderPath(const QString& path) {
    return path == QLatin1String("ci/order/standard/add") || path == QLatin1String("ci/order/standard/view");
}

SimResponse DemoMallServiceOrders::answer(const QString& path, const SimRequest& request,
                                          const EnvelopeServerSim& server, DemoMallCarts& carts) {
    return path.endsWith(QLatin1String("/add")) ? add(request, server, carts) : view(request, server);
}

// With an id, only that very address in the village will do and there is no fallback. With an
// empty id, the first address marked default wins, else the first one of the village. No address
// book or no address there gives an empty result.
std::optional<QVariantMap> DemoMallServiceOrders::addressOf(const QString& uid, const QString& vid,
                                                            const QString& id) const {
    std::optional<QVariantMap> found;
    for (const QVariant& entry : m_addresses ? m_addresses->value(uid).toList() : QVariantList()) {
        const QVariantMap address = entry.toMap();
        if (address.value(QStringLiteral("villageId")).toString() != vid) continue;
        if (!id.isEmpty()) {
            if (address.value(QStringLiteral("id")).toString() == id) return address;
            continue;
        }
        if (address.value(QStringLiteral("isDefault")).toInt() == 1) return address;
        if (!found) found = address;
    }
    return found;
}

// Each refusal comes before the first change, so a refused request leaves the cart, the order book
// and the order counter as they were.
SimResponse DemoMallServiceOrders::add(const SimRequest& request, const EnvelopeServerSim& server,
                                       DemoMallCarts& carts) {
    const auto refused = [&server](const QString& message) {
        return SimResponse::json(server.messageEnvelope(kRefusedCode, message));
    };
    const QString uid = request.bodyField(QStringLiteral("userId"));
    const QString vid = request.bodyField(QStringLiteral("villageId"));
    const QString merchantId = request.bodyField(QStringLiteral("merchantId"));
    const QString addressId = request.bodyField(QStringLiteral("deliveryAddressId"));
    // addressOf() would read an empty id as a wish for the default address, so the empty id is
    // caught here: an order must name its address.
    const std::optional<QVariantMap> address =
        addressId.isEmpty() ? std::nullopt : addressOf(uid, vid, addressId);
    if (!address || !m_orders) return refused(kNoSuchAddress);
    const QVariantList lines = carts.selectedServiceLines(uid.toLongLong(), vid, merchantId);
    if (lines.isEmpty()) return refused(kNothingChosen);

    qint64 total = 0;
    qint64 count = 0;
    QVariantList items;
    for (const QVariant& entry : lines) {
        const QVariantMap line = entry.toMap();
        const qint64 price = line.value(QStringLiteral("productPrice")).toLongLong();
        const qint64 number = line.value(QStringLiteral("buyNumber")).toLongLong();
        total += price * number;
        count += number;
        // The cart line's unit price is stored as the item's own "amount". pricedItem() leaves
        // such an item alone, so a later price change in the mall does not alter the order.
        items << QVariantMap{{QStringLiteral("productId"), line.value(QStringLiteral("productId"))},
                             {QStringLiteral("productImg"), line.value(QStringLiteral("productImg"))},
                             {QStringLiteral("productName"), line.value(QStringLiteral("productName"))},
                             {QStringLiteral("unit"), line.value(QStringLiteral("productUnit"))},
                             {QStringLiteral("amount"), price},
                             {QStringLiteral("buyNumber"), QString::number(number)},
                             {QStringLiteral("productCode"), line.value(QStringLiteral("productCode"))}};
    }
    QString merchantName;
    const QVariantMap merchant = m_mall.serviceMerchants().value(merchantId).toMap();
    merchantName = merchant.value(QStringLiteral("merchantName")).toString();

    // Ids after every order in the data, so that a new one never takes an old one's id.
    qint64 lastId = 0;
    // Covers all accounts, not just the buyer's, because view() looks an order up by its id alone.
    // With 57 as the highest id the new order gets 58; an empty book starts at 1.
    for (const QVariant& account : std::as_const(*m_orders))
        for (const QVariant& order : account.toMap().value(DemoMallOrders::kStandardOrders).toList())
            lastId = qMax(lastId, order.toMap().value(QStringLiteral("id")).toLongLong());
    // One reading of the clock serves both the order code and "rawTime", so the two agree on the
    // day even around midnight.
    const QDateTime now = Clock::now().toLocalTime();
    const QVariantMap order{{QStringLiteral("id"), lastId + 1},
                            {QStringLiteral("orderCode"),
                             QString(QStringLiteral("FW") + now.toString(QStringLiteral("yyyyMMdd")) +
                                     QString::number(1000 + m_nextOrder++))},
                            {QStringLiteral("status"), total > 0 ? 0 : 1},
                            {QStringLiteral("rawTime"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                            {QStringLiteral("productTotal"), count},
                            {QStringLiteral("rawAmount"), total},
                            {QStringLiteral("payAmount"), total},
                            {QStringLiteral("villageId"), vid},
                            {QStringLiteral("merchantId"), merchantId},
                            {QStringLiteral("merchantName"), merchantName},
                            {QStringLiteral("receiptName"), address->value(QStringLiteral("consignee"))},
                            {QStringLiteral("phone"), address->value(QStringLiteral("phone"))},
                            {QStringLiteral("village"), address->value(QStringLiteral("villageName"))},
                            {QStringLiteral("receiptPlace"), address->value(QStringLiteral("houseNumber"))},
                            {QStringLiteral("extraMsg"), request.bodyField(QStringLiteral("extraMsg"))},
                            {kOrderItems, items}};
    // value() returns a copy, so the extended map has to be inserted again below. The account's
    // other kinds of orders are carried along in it.
    QVariantMap kinds = m_orders->value(uid).toMap();
    kinds.insert(DemoMallOrders::kStandardOrders,
                 QVariantList{order} + kinds.value(DemoMallOrders::kStandardOrders).toList());
    m_orders->insert(uid, kinds);
    carts.removeSelectedServiceLines(uid.toLongLong(), vid, merchantId);
    return SimResponse::json(server.successEnvelope(order));
}

// The item's name need only be the beginning of the service's name, so a shortened name still
// finds its service; the first match in the merchant's list counts. Without a match the item comes
// back without "amount", which whole() takes as unpriced.
QVariantMap DemoMallServiceOrders::pricedItem(const QVariantMap& merchants, const QVariantMap& order,
                                              QVariantMap item) {
    if (item.contains(QStringLiteral("amount"))) return item;
    const QString name = item.value(QStringLiteral("productName")).toString();
    const QVariantList products = merchants.value(order.value(QStringLiteral("merchantId")).toString())
                                      .toMap()
                                      .value(QStringLiteral("products"))
                                      .toList();
    for (const QVariant& product : products) {
        const QVariantMap service = product.toMap();
        if (!service.value(QStringLiteral("productName")).toString().startsWith(name)) continue;
        item.insert(QStringLiteral("productId"), service.value(QStringLiteral("id")));
        item.insert(QStringLiteral("amount"), service.value(QStringLiteral("price")));
        item.insert(QStringLiteral("productCode"), service.value(QStringLiteral("productCode")));
        break;
    }
    return item;
}

QVariantMap DemoMallServiceOrders::whole(const QString& uid, QVariantMap order) const {
    const QString vid = order.value(QStringLiteral("villageId")).toString();
    // The missing "receiptName" stands for all four fields. If the account has no address in the
    // village they become empty strings, so the reply still contains them.
    if (!order.contains(QStringLiteral("receiptName"))) {
        const QVariantMap address = addressOf(uid, vid, QString()).value_or(QVariantMap());
        order.insert(QStringLiteral("receiptName"), address.value(QStringLiteral("consignee")).toString());
        order.insert(QStringLiteral("phone"), address.value(QStringLiteral("phone")).toString());
        order.insert(QStringLiteral("village"), address.value(QStringLiteral("villageName")).toString());
        order.insert(QStringLiteral("receiptPlace"), address.value(QStringLiteral("houseNumber")).toString());
    }
    QVariantList items;
    qint64 total = 0;
    bool priced = true;
    for (const QVariant& entry : order.value(kOrderItems).toList()) {
        const QVariantMap item = pricedItem(m_mall.serviceMerchants(), order, entry.toMap());
        priced &= item.contains(QStringLiteral("amount"));
        total += item.value(QStringLiteral("amount")).toLongLong() *
                 item.value(QStringLiteral("buyNumber")).toLongLong();
        items << item;
    }
    order.insert(kOrderItems, items);
    // Four items at 2500 give 10000. If a single item has no price the sum would be too low, so
    // "payAmount" is used instead, as it is when the sum is 0, for example with no items.
    if (!order.contains(QStringLiteral("rawAmount")))
        order.insert(QStringLiteral("rawAmount"),
                     priced && total > 0 ? QVariant(total) : order.value(QStringLiteral("payAmount")));
    return order;
}

SimResponse DemoMallServiceOrders::view(const SimRequest& request, const EnvelopeServerSim& server) const {
    const QString orderId = request.bodyField(QStringLiteral("orderId"));
    // An empty id is turned away first, since a stored order without an id also reads as an empty
    // string and would match it.
    if (m_orders && !orderId.isEmpty()) {
        // Only the order id is read from the request, so the owner is found by the search; whole()
        // needs that account's key to look up its address.
        for (auto account = m_orders->cbegin(); account != m_orders->cend(); ++account)
            for (const QVariant& order :
                 account.value().toMap().value(DemoMallOrders::kStandardOrders).toList())
                if (order.toMap().value(QStringLiteral("id")).toString() == orderId)
                    return SimResponse::json(server.successEnvelope(whole(account.key(), order.toMap())));
    }
    return SimResponse::json(server.messageEnvelope(kRefusedCode, DemoMallOrders::kNoSuchOrder));
}
