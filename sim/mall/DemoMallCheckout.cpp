/*
 * Answers the mall's order confirmation requests and turns what an account buys into orders in the
 * shared book. answer() picks the branch by path and hands the two submit paths to submit() and
 * submitCustom(). submit() builds its lines with lineOf() and applyPromotion(), checks and prices
 * them, and changes coupons, stock, promotions, book and cart only after the last check that can
 * turn the request down. orderCancelled() reverses those changes to stock, promotions and coupon
 * from the fields stored in the order. attach() has to come first, because without the two books
 * no order is accepted.
 */
#include "sim/mall/DemoMallCheckout.h"

#include "net/EndpointTable.h"
#include "platform/foundation/Clock.h"
#include "sim/http/EnvelopeServerSim.h"
#include "sim/http/SimRequest.h"
#include "sim/mall/DemoMallActivities.h"
#include "sim/mall/DemoMallCarts.h"

#include <QDateTime>
#include <QSet>
#include <cmath>

namespace {
// An amount to whole fen the server's way: an exact half goes toward zero, the rest to the nearest.
qint64 wholeFen(double raw) {
    // Written as a negated test so that NaN also ends here and never reaches std::llround(); zero
    // and negative amounts give 0 too.
    if (!(raw > 0)) return 0;
    const double down = std::floor(raw);
    // 61.5 gives 61 and 61.6 gives 62. std::llround() alone would turn 61.5 into 62, so the exact
    // half is caught first.
    return raw - down == 0.5 ? qint64(down) : std::llround(raw);
}
// A refusal in the server's envelope: code 300 and the message.
SimResponse refusal(const EnvelopeServerSim& server, const QString& message) {
    return SimResponse::json(server.messageEnvelope(DemoMallCheckout::kRefusedCode, message));
}
} // namespace

// The mall and the activities are held by reference and have to outlive this object. The day is
// fixed here for coupon validity and order numbers, while order times and promotion checks read
// Clock::now().
DemoMallCheckout::DemoMallCheckout(DemoMall& mall, DemoMallActivities& activities, const QDate& today)
    : m_mall(mall)
    , m_activities(activities)
    , m_today(today) {}

// The order book is a shared pointer, so an order added here is seen at once by every other holder
// of the same book.
void DemoMallCheckout::attach(DemoMallOrders::Book orders, DemoMallAddresses::Book addresses) {
    m_orders = std::move(orders);
    m_addresses = std::move(addresses);
}

bool DemoMallCheckout::isCheckoutPath(const QString& path) {
    // The set has to agree with the branches of answer(): a path added here without a branch there
    // would be handled as "orders/submit".
    static const QSet<QString> paths{QStringLiteral("common/order/stamp/and/wallet"),
                                     QStringLiteral("merchant/agent"), QStringLiteral("orders/submit"),
                                     QStringLiteral("ci/custom/order/submit")};
    return paths.contains(path);
}

// Leaves out the coupons this object has marked as used and those whose condition is above the
// total. Both the coupon list of the wallet path and the coupon check in submit() come from here,
// so a coupon used up by one order disappears from both.
QVariantList DemoMallCheckout::usableCoupons(qint64 uid, double totalYuan) const {
    QVariantList usable;
    const QVariantList coupons =
        m_mall.checkoutCoupons(uid, m_today, EndpointTable::origin(EndpointTable::Server::Image));
    for (const QVariant& coupon : coupons) {
        const QVariantMap record = coupon.toMap();
        // value() gives an empty list for an account that has used nothing, without adding an
        // entry for it.
        if (m_usedCoupons.value(uid).contains(record.value(QStringLiteral("id")).toString())) continue;
        // Both sides are in yuan, and an equal total is enough: a condition of 100 holds for a
        // total of 100.
        if (record.value(QStringLiteral("condition")).toDouble() > totalYuan) continue;
        usable << record;
    }
    return usable;
}

// Expects a path that isCheckoutPath() accepts, since whatever matches no branch falls through to
// submit(). A missing or non-numeric "userId" becomes account 0.
std::optional<SimResponse> DemoMallCheckout::answer(const QString& path, const SimRequest& request,
                                                    const EnvelopeServerSim& server, DemoMallCarts& carts) {
    const QVariantMap fields = request.bodyFields();
    const qint64 uid = fields.value(QStringLiteral("userId")).toLongLong();
    const QString vid = fields.value(QStringLiteral("villageId")).toString();
    if (path == QLatin1String("common/order/stamp/and/wallet")) {
        const QVariantList records = m_mall.walletRecords(uid);
        QVariantMap wallet;
        // The first record supplies the balance, so this depends on walletRecords() putting the
        // newest one first. Without records the map stays empty and is sent as {}.
        if (!records.isEmpty())
            wallet = {{QStringLiteral("userId"), QString::number(uid)},
                      {QStringLiteral("balance"), records.first().toMap().value(QStringLiteral("balance"))}};
        return SimResponse::json(server.successEnvelope(
            QVariantMap{{QStringLiteral("stampsList"),
                         usableCoupons(uid, fields.value(QStringLiteral("totalPrice")).toDouble())},
                        {QStringLiteral("wallet"), wallet}}));
    }
    if (path == QLatin1String("merchant/agent")) {
        const QString orderType = fields.value(QStringLiteral("orderType")).toString();
        QVariantMap hours;
        if (orderType == QLatin1String("2")) {
            hours = m_mall.merchantHours(fields.value(QStringLiteral("merchantId")).toString());
        } else if (orderType == QLatin1String("1")) {
            hours = m_mall.mallHours(vid);
            // Only the mall's hours get this default; an empty result for a merchant is sent as it
            // is.
            if (hours.isEmpty()) hours = {{QStringLiteral("isBusiness"), QStringLiteral("CLOSURE")}};
        } else {
            return std::nullopt;
        }
        return SimResponse::json(server.successEnvelope(QVariantMap{{QStringLiteral("result"), hours}}));
    }
    if (path == QLatin1String("ci/custom/order/submit")) return submitCustom(request, server);
    return submit(request, server, carts);
}

// The id and the village have to match within one record, so an address of the account in another
// village does not count. With no address book attached the list is empty and the answer is false.
bool DemoMallCheckout::addressOf(qint64 uid, const QString& vid, const QString& addressId) const {
    bool found = false;
    for (const QVariant& address :
         m_addresses ? m_addresses->value(QString::number(uid)).toList() : QVariantList())
        found |= address.toMap().value(QStringLiteral("id")).toString() == addressId &&
                 address.toMap().value(QStringLiteral("villageId")).toString() == vid;
    return found;
}

// Adds a custom order for a merchant found in the mall's service merchants. Both refusals come
// before the photo is shelved and the serial is taken, so a refused request leaves nothing behind.
SimResponse DemoMallCheckout::submitCustom(const SimRequest& request, const EnvelopeServerSim& server) {
    const QVariantMap body = request.bodyFields();
    const qint64 uid = body.value(QStringLiteral("userId")).toLongLong();
    const QString vid = body.value(QStringLiteral("villageId")).toString();
    const QString addressId = body.value(QStringLiteral("deliveryAddressId")).toString();
    if (!m_orders || !addressOf(uid, vid, addressId)) return refusal(server, kNoSuchAddress);
    const QString merchantId = body.value(QStringLiteral("merchantId")).toString();
    const QVariantMap merchant = m_mall.serviceMerchants().value(merchantId).toMap();
    if (merchant.isEmpty()) return refusal(server, kNoSuchMerchant);
    const QVariantMap detail = merchant.value(QStringLiteral("detail")).toMap();

    QString picture;
    for (const SimPart& part : request.parts) {
        // The loop stops at the first picture file, so later photos are not put on the shelf. With
        // no shelf set, the order falls back to the merchant's picture.
        if (part.isFile() && part.name == QLatin1String("extraImg") && m_pictureShelf) {
            picture = m_pictureShelf(part.data);
            break;
        }
    }
    // This also covers a shelf that answered with an empty path. "detailImg" is a comma-separated
    // list, of which "a.jpg,b.jpg" yields "a.jpg".
    if (picture.isEmpty())
        picture = detail.value(QStringLiteral("detailImg")).toString().section(QLatin1Char(','), 0, 0);

    // The serial only shapes the order code: the first order has serial 1 and its code ends in
    // 901.
    const int serial = m_nextCustomOrder++;
    // An id after every custom order in the book, so that a new one never takes an old one's.
    qint64 lastId = 7100;
    // The scan covers every account, because ids are unique across the whole book and not just
    // within one account. With no id above 7100 the new order gets 7101; with 7105 in the book it
    // gets 7106.
    for (const QVariant& account : std::as_const(*m_orders))
        for (const QVariant& other : account.toMap().value(DemoMallOrders::kCustomOrders).toList())
            lastId = qMax(lastId, other.toMap().value(QStringLiteral("id")).toLongLong());
    // Keeps the six service fields in the order as keys with a null value instead of leaving them
    // out.
    const QVariant none = QVariant::fromValue(nullptr);
    const QVariantMap order{
        {QStringLiteral("id"), lastId + 1},
        {QStringLiteral("orderCode"),
         QStringLiteral("DZ%1%2").arg(m_today.toString(QStringLiteral("yyyyMMdd"))).arg(900 + serial)},
        {QStringLiteral("merchantId"), merchantId},
        {QStringLiteral("merchantName"), merchant.value(QStringLiteral("merchantName"))},
        {QStringLiteral("merchantPhone"), detail.value(QStringLiteral("phone"))},
        {QStringLiteral("listImg"), picture},
        {QStringLiteral("extraMsg"), body.value(QStringLiteral("extraMsg"))},
        {QStringLiteral("villageId"), vid},
        {QStringLiteral("deliveryAddressId"), addressId},
        {QStringLiteral("orderStatus"), 1},
        {QStringLiteral("rawTime"),
         Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {QStringLiteral("serviceWorker"), none},
        {QStringLiteral("servicePhone"), none},
        {QStringLiteral("serviceTime"), none},
        {QStringLiteral("updateTime"), none},
        {QStringLiteral("handleEndTime"), none},
        {QStringLiteral("closeTime"), none}};
    // value() returns a copy, so the account's map is changed and then stored again; its other
    // kinds of orders go back unchanged. Putting the new order in front keeps the list newest
    // first.
    QVariantMap kinds = m_orders->value(QString::number(uid)).toMap();
    kinds.insert(DemoMallOrders::kCustomOrders,
                 QVariantList{order} + kinds.value(DemoMallOrders::kCustomOrders).toList());
    m_orders->insert(QString::number(uid), kinds);
    return SimResponse::json(
        server.successEnvelope(QVariantMap{{QStringLiteral("id"), order.value(QStringLiteral("id"))}}));
}

// Finds the product and, within it, the kind with the given code. A matching kind replaces the
// product's price and stock; with no match the product's own values stay and sku is empty, which
// applyPromotion() reads as "no kind chosen". Only an unknown product gives nothing. The quantity
// stays 0 for the caller to fill in.
std::optional<DemoMallCheckout::Line> DemoMallCheckout::lineOf(const QString& productId,
                                                               const QString& skuCode) const {
    for (const QVariant& entry : m_mall.products()) {
        const QVariantMap product = entry.toMap();
        if (product.value(QStringLiteral("productId")).toString() != productId) continue;
        Line line;
        line.product = product;
        line.price = product.value(QStringLiteral("productPrice")).toLongLong();
        line.stock = product.value(QStringLiteral("stock")).toLongLong();
        for (const QVariant& kind : product.value(QStringLiteral("skus")).toList()) {
            if (kind.toMap().value(QStringLiteral("skuCode")).toString() != skuCode) continue;
            line.sku = kind.toMap();
            line.price = line.sku.value(QStringLiteral("price")).toLongLong();
            line.stock = line.sku.value(QStringLiteral("stock")).toLongLong();
        }
        return line;
    }
    return std::nullopt;
}

// The caller sets the line's quantity first, because the promotion's limits are checked against
// it. On a refusal the line is left as it was.
QString DemoMallCheckout::applyPromotion(Line* line, const QString& activitiesId, qint64 uid) const {
    const QString productId = line->product.value(QStringLiteral("productId")).toString();
    const std::optional<DemoMallActivities::Promotion> promotion =
        m_activities.promotion(activitiesId, productId, QString::number(uid), Clock::now());
    const QString skuCode = line->sku.value(QStringLiteral("skuCode")).toString();
    // A line that names a kind has to name the promotion's own; a line without one passes and is
    // given that kind below.
    if (!promotion || (!skuCode.isEmpty() && skuCode != promotion->skuCode)) return kNoSuchPromotion;
    if (const QString refused = DemoMallActivities::refusal(*promotion, line->quantity); !refused.isEmpty())
        return refused;
    // Filling in the promotion's kind makes the order item and the stock change name it, although
    // the request did not.
    if (skuCode.isEmpty()) {
        if (const std::optional<Line> kind = lineOf(productId, promotion->skuCode)) line->sku = kind->sku;
    }
    line->price = promotion->price;
    // The smaller limit wins, so one comparison in submit() covers both: a stock of 20 with 5
    // promotion pieces left allows 5.
    line->stock = qMin(line->stock, promotion->left);
    // Marks the line so that submit() records its pieces with the promotion; an empty id means
    // there is nothing to record.
    line->activitiesId = activitiesId;
    return QString();
}

// Works from the order's own items, so it depends on the keys that submit() writes. It keeps no
// note of orders already handled, so the caller has to call it once per cancelled order.
void DemoMallCheckout::orderCancelled(qint64 uid, const QVariantMap& order) {
    for (const QVariant& value : order.value(QStringLiteral("arrAPPProductOrderItem")).toList()) {
        const QVariantMap item = value.toMap();
        const QString productId = item.value(QStringLiteral("productId")).toString();
        if (productId.isEmpty()) continue; // an order of the data file took nothing
        const qint64 pieces = item.value(QStringLiteral("productNum")).toLongLong();
        m_mall.changeStock(productId, item.value(QStringLiteral("skuCode")).toString(), pieces);
        const QString activitiesId = item.value(QStringLiteral("activitiesId")).toString();
        // The purchase is taken back with a negative count: 3 pieces bought are recorded as -3.
        if (!activitiesId.isEmpty())
            m_activities.recordPurchase(activitiesId, productId, QString::number(uid), -pieces);
    }
    // An order without a coupon has an empty "cardId", which removes nothing because submit()
    // never stores an empty id.
    m_usedCoupons[uid].removeAll(order.value(QStringLiteral("cardId")).toString());
}

// Runs in fixed stages: gather the lines, check stock, add up goods and freight, apply the coupon,
// then write. Each refusal returns before the first write, so a request that fails needs no
// undoing.
SimResponse DemoMallCheckout::submit(const SimRequest& request, const EnvelopeServerSim& server,
                                     DemoMallCarts& carts) {
    const QVariantMap body = request.bodyFields();
    const qint64 uid = body.value(QStringLiteral("userId")).toLongLong();
    const QString vid = body.value(QStringLiteral("villageId")).toString();
    const QString addressId = body.value(QStringLiteral("deliveryAddressId")).toString();
    // The book is tested here because it is dereferenced near the end, after stock and coupon have
    // already changed.
    if (!addressOf(uid, vid, addressId) || !m_orders) return refusal(server, kNoSuchAddress);

    // The lines: those sent for a direct purchase, else the chosen cart lines; priced from the
    // mall's own data.
    QList<Line> lines;
    // The presence of the key decides, not its content: an empty "products" list is still a direct
    // purchase and is refused as nothing to order, without falling back to the cart.
    const bool direct = body.contains(QStringLiteral("products"));
    if (direct) {
        for (const QVariant& sent : body.value(QStringLiteral("products")).toList()) {
            const QVariantMap item = sent.toMap();
            std::optional<Line> line =
                lineOf(item.value(QStringLiteral("productId")).toString(),
                       item.value(QStringLiteral("productSpecificationsCode")).toString());
            if (!line) return refusal(server, kNoSuchProduct);
            bool ok = false;
            // Going through a string accepts both 2 and "2", while "2.5" or a missing value clears
            // ok and is refused. The quantity has to be set before applyPromotion() looks at it.
            line->quantity = item.value(QStringLiteral("quantity")).toString().toLongLong(&ok);
            if (!ok || line->quantity < 1) return refusal(server, kBadQuantity);
            const QString activitiesId = item.value(QStringLiteral("activitiesId")).toString();
            if (!activitiesId.isEmpty()) {
                const QString refused = applyPromotion(&*line, activitiesId, uid);
                if (!refused.isEmpty()) return refusal(server, refused);
            }
            lines << *line;
        }
    } else {
        for (const QVariant& chosen : carts.selectedLines(uid, vid)) {
            const QVariantMap cartLine = chosen.toMap();
            std::optional<Line> line =
                lineOf(cartLine.value(QStringLiteral("productId")).toString(),
                       cartLine.value(QStringLiteral("specificationsCode")).toString());
            if (!line) return refusal(server, kNoSuchProduct);
            line->quantity = cartLine.value(QStringLiteral("productQuantity")).toLongLong();
            // Remembered so that exactly the ordered lines can be taken out of the cart at the
            // end.
            line->cartId = cartLine.value(QStringLiteral("shoppingCartId")).toString();
            const QString activitiesId = cartLine.value(QStringLiteral("activitiesId")).toString();
            // The cart line's id can name either a promotion or an activity of the cart's own, and
            // this lookup tells them apart. A promotion that is found but refuses the line ends
            // the whole order.
            if (m_activities.promotion(activitiesId,
                                       line->product.value(QStringLiteral("productId")).toString(),
                                       QString::number(uid), Clock::now())) {
                const QString refused = applyPromotion(&*line, activitiesId, uid);
                if (!refused.isEmpty()) return refusal(server, refused);
            } else if (!activitiesId.isEmpty()) {
                // An activity of the cart's own: its line's price and stock.
                line->price = cartLine.value(QStringLiteral("activitiesPrice")).toLongLong();
                // The line's activitiesId stays empty in this case, so no promotion purchase is
                // recorded, now or on cancelling.
                line->stock = cartLine.value(QStringLiteral("stock")).toLongLong();
            }
            lines << *line;
        }
    }
    // Also guarantees the first line that the order's "skuCodeName" is read from.
    if (lines.isEmpty()) return refusal(server, kNothingToOrder);
    for (const Line& line : std::as_const(lines)) {
        // A quantity equal to the stock passes. The first line that is short ends the request with
        // a success envelope, so a client has to look for "checkMsg" and not for an error code.
        if (line.quantity <= line.stock) continue;
        return SimResponse::json(server.successEnvelope(
            QVariantMap{{QStringLiteral("checkMsg"),
                         QStringLiteral("%1库存不足，仅剩%2件")
                             .arg(line.product.value(QStringLiteral("productName")).toString())
                             .arg(line.stock)}}));
    }

    // Sums are whole fen: two pieces at 1250 add 2500.
    qint64 goods = 0;
    qint64 count = 0;
    for (const Line& line : std::as_const(lines)) {
        goods += line.price * line.quantity;
        count += line.quantity;
    }
    const QVariantMap rule = carts.freightRule(vid);
    const qint64 fee = rule.value(QStringLiteral("freight")).toLongLong();
    const qint64 threshold = rule.value(QStringLiteral("freightAmount")).toLongLong();
    // With a fee of 600 and a threshold of 5000, goods of 4999 pay 600 and goods of 5000 pay
    // nothing. A fee or threshold of 0 means no freight at all.
    const qint64 freight = fee != 0 && threshold != 0 && threshold > goods ? fee : 0;

    qint64 coupon = 0;
    QVariantMap rebate;
    const QString cardId = body.value(QStringLiteral("cardId")).toString();
    if (!cardId.isEmpty()) {
        std::optional<QVariantMap> held;
        // The huge total lets every unused coupon through, so that a missed condition gets its own
        // message below and is not reported as an unknown coupon.
        for (const QVariant& each : usableCoupons(uid, 1e18))
            if (each.toMap().value(QStringLiteral("id")).toString() == cardId) held = each.toMap();
        if (!held) return refusal(server, kNoSuchCoupon);
        // The condition is in yuan and the sums are in fen, hence the factor 100. Freight counts
        // towards it: a condition of 50 is met by goods of 4600 plus freight of 600.
        if (held->value(QStringLiteral("condition")).toDouble() * 100 > double(goods + freight))
            return refusal(server, kConditionMissed);
        const int type = held->value(QStringLiteral("typeId")).toInt();
        // For type 1 the discount is the tenths still to pay: 8.5 on 10000 fen takes off 1.5
        // tenths, or 1500. Other types take off their value, so 20 yuan becomes 2000 fen.
        const double raw =
            type == 1
                ? ((10 - held->value(QStringLiteral("discount")).toDouble()) * double(goods + freight)) / 10
                : held->value(QStringLiteral("lessPrice")).toDouble() * 100;
        // Capped at the goods, so the coupon never pays the freight: goods 800, freight 600 and a
        // coupon of 1000 leave 600 to pay.
        coupon = qMin(wholeFen(raw), goods);
        // Marked only now that no refusal can follow; earlier, a refused order would use up the
        // coupon.
        m_usedCoupons[uid] << cardId;
        // arg() writes a double without trailing zeros, so 100 stays "100" and 8.5 stays "8.5" in
        // the name.
        const QString name =
            type == 1 ? QStringLiteral("%1折").arg(held->value(QStringLiteral("discount")).toDouble())
            : type == 2
                ? QStringLiteral("满%1减%2")
                      .arg(held->value(QStringLiteral("condition")).toDouble())
                      .arg(held->value(QStringLiteral("lessPrice")).toDouble())
                : QStringLiteral("%1元代金券").arg(held->value(QStringLiteral("lessPrice")).toDouble());
        rebate = {{QStringLiteral("cardName"), name}, {QStringLiteral("cardAmount"), double(coupon) / 100}};
    }
    const qint64 payAmount = qMax<qint64>(0, goods + freight - coupon);

    // The counter moves only for accepted orders; the first one gets the date followed by 90001.
    const QString orderId =
        m_today.toString(QStringLiteral("yyyyMMdd")) + QString::number(90000 + m_nextOrder++);
    QVariantList items;
    QStringList taken;
    // Builds the items and, line by line, takes the pieces out of stock and records promotion
    // purchases.
    for (const Line& line : std::as_const(lines)) {
        const QString productId = line.product.value(QStringLiteral("productId")).toString();
        const QString skuCode = line.sku.value(QStringLiteral("skuCode")).toString();
        // orderCancelled() reads "productId", "skuCode", "activitiesId" and "productNum" back from
        // here, so these keys have to change in both places.
        items << QVariantMap{
            {QStringLiteral("productId"), productId},
            {QStringLiteral("productName"), line.product.value(QStringLiteral("productName"))},
            {QStringLiteral("skuCode"), skuCode},
            {QStringLiteral("skuCodeName"), line.sku.value(QStringLiteral("name"))},
            {QStringLiteral("productImg"),
             DemoMall::firstPicture(line.product.value(QStringLiteral("listImg")))},
            {QStringLiteral("activitiesId"), line.activitiesId},
            {QStringLiteral("amount"), line.price},
            {QStringLiteral("productNum"), line.quantity},
            {QStringLiteral("productAppraisalStatus"), QStringLiteral("N")}};
        if (!line.cartId.isEmpty()) taken << line.cartId;
        m_mall.changeStock(productId, skuCode, -line.quantity);
        if (!line.activitiesId.isEmpty())
            m_activities.recordPurchase(line.activitiesId, productId, QString::number(uid), line.quantity);
    }
    // An order is settled at once when, for example, goods of 800 meet a coupon of 800 and there
    // is no freight.
    const QString status = payAmount > 0 ? QStringLiteral("W") : QStringLiteral("A");
    QVariantMap order{{QStringLiteral("orderId"), orderId},
                      {QStringLiteral("villageId"), vid},
                      {QStringLiteral("status"), status},
                      {QStringLiteral("appStatus"), status},
                      {QStringLiteral("rowAddTime"),
                       Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                      {QStringLiteral("sumNumber"), count},
                      {QStringLiteral("payAmount"), payAmount},
                      {QStringLiteral("freight"), freight},
                      {QStringLiteral("cardId"), cardId},
                      {QStringLiteral("skuCodeName"), lines.first().sku.value(QStringLiteral("name"))},
                      {QStringLiteral("appraisalStatus"), QStringLiteral("N")},
                      {QStringLiteral("remark"), body.value(QStringLiteral("remark"))},
                      {QStringLiteral("deliveryAddressId"), addressId},
                      {QStringLiteral("arrAPPProductOrderItem"), items}};
    if (!rebate.isEmpty()) order.insert(QStringLiteral("orderRebate"), rebate);
    // Nothing left to pay: paid now.
    if (payAmount == 0) order.insert(QStringLiteral("payTime"), order.value(QStringLiteral("rowAddTime")));
    // Copied, extended in front and stored again, as in submitCustom(), here for the product
    // orders.
    QVariantMap kinds = m_orders->value(QString::number(uid)).toMap();
    kinds.insert(QStringLiteral("product"),
                 QVariantList{order} + kinds.value(QStringLiteral("product")).toList());
    m_orders->insert(QString::number(uid), kinds);
    // A direct purchase leaves the cart alone, even if the same product lies in it.
    if (!direct) carts.removeLines(uid, taken);
    return SimResponse::json(server.successEnvelope(
        QVariantMap{{QStringLiteral("orderId"), orderId}, {QStringLiteral("payAmount"), payAmount}}));
}
