/*
 * Serves the demo accounts' shopping carts over the mall API, with state held in two hashes keyed
 * by account id: flat mall lines, and service lines nested in groups per merchant and village. A
 * request enters at answer(), which picks a branch by path and either replies from the stored maps
 * or changes them and wraps the outcome in a success or refusal envelope. Stored mall lines hold
 * little more than ids and quantities, and mallLine() joins them with the current product data
 * whenever they are listed or checked against stock. Most edits go through the update() helper,
 * because elements are variant maps that have to be copied out, changed and written back.
 * Promotion prices and quotas apply only once setActivities() has supplied their source; until
 * then new lines use the catalogue price.
 */
#include "sim/mall/DemoMallCarts.h"

#include "sim/http/EnvelopeServerSim.h"
#include "sim/http/SimRequest.h"
#include "sim/mall/DemoMallActivities.h"
#include "sim/mall/DemoMallServices.h"

#include "net/MallProductFields.h"
#include "platform/foundation/Clock.h"

#include <QSet>
#include <functional>

namespace {
const QString kSelected = QStringLiteral("selected");
const QString kTime = QStringLiteral("time");
const QString kItems = QStringLiteral("items");

// A line is chosen unless its "selected" says 0.
int selectedOf(const QVariantMap& line) {
    // A line without the key counts as chosen, so new lines may omit it. Text that is no number
    // converts to 0 and so reads as not chosen.
    return line.contains(kSelected) ? line.value(kSelected).toInt() : 1;
}

// Compares the times as text, which matches time order for the fixed-width "yyyy-MM-dd HH:mm:ss"
// form written here: "2024-01-09 08:00:00" sorts before "2024-01-10 07:00:00". An empty list gives
// an empty string.
QString newest(const QVariantList& lines) {
    QString time;
    for (const QVariant& line : lines)
        time = qMax(time, line.toMap().value(kTime).toString());
    return time;
}

// Changes (or, when `change` says so, removes) every element of the lists for which `matches`
// holds; true when one did.
bool update(QVariantList& list, const std::function<bool(const QVariantMap&)>& matches,
            const std::function<bool(QVariantMap&)>& change) {
    bool found = false;
    // Walks from the end so that removeAt() shifts only elements already visited; going forwards,
    // a removal would make the loop skip the next element.
    for (qsizetype index = list.size() - 1; index >= 0; --index) {
        // This is a copy out of the variant. A change to it reaches the list only through the
        // assignment below, made when `change` returns true.
        QVariantMap element = list.at(index).toMap();
        if (!matches(element)) continue;
        found = true;
        if (change(element))
            list[index] = element;
        else
            list.removeAt(index);
    }
    return found;
}
} // namespace

// The carts are held by value, so edits stay in this object, while the mall itself is kept by
// reference and must outlive it. For the numbering, mid(1) drops the leading letter: "c12" gives
// 12, and an id whose rest is no number gives 0 and leaves the maximum alone. The scan covers all
// accounts, since answer() looks lines up by id without an account.
DemoMallCarts::DemoMallCarts(const DemoMall& mall)
    : m_mall(mall)
    , m_carts(mall.carts())
    , m_serviceCarts(mall.serviceCarts())
    , m_serviceMerchants(mall.serviceMerchants())
    , m_freight(mall.freight()) {
    // New lines are numbered after the data's own ("c1", "c2", ...).
    for (const QVariantList& lines : std::as_const(m_carts))
        for (const QVariant& line : lines)
            m_lastLineId = qMax(
                m_lastLineId, line.toMap().value(QStringLiteral("shoppingCartId")).toString().mid(1).toInt());
}

// The match is exact, so the caller has to pass the path without the "/api" prefix or a leading
// slash. The set is built on the first call and then shared. A path added here also needs its
// branch in answer(), whose last branch takes whatever the earlier ones did not match.
bool DemoMallCarts::isCartPath(const QString& path) {
    static const QSet<QString> paths{QStringLiteral("shoppingCarts"),
                                     QStringLiteral("merchant/freight/view"),
                                     QStringLiteral("shoppingCart/updateSelected"),
                                     QStringLiteral("shoppingCarts/total"),
                                     QStringLiteral("shoppingCarts/increment"),
                                     QStringLiteral("shoppingCart/delShoppingCart"),
                                     QStringLiteral("ci/shopcart/cart/standard/update/selected"),
                                     QStringLiteral("ci/shopcart/cart/standard/add"),
                                     QStringLiteral("ci/shopcart/cart/standard/delete"),
                                     QStringLiteral("ci/shopcart/cart/standard/clear/merchant"),
                                     QStringLiteral("ci/shopcart/cart/standard/list/merchant")};
    return paths.contains(path);
}

// False for the paths that pick lines by id alone, such as "shoppingCart/updateSelected": answer()
// looks for those ids in the carts of all accounts.
bool DemoMallCarts::namesUser(const QString& path) {
    return path == QLatin1String("shoppingCarts") || path == QLatin1String("shoppingCarts/total") ||
           path == QLatin1String("shoppingCarts/increment") ||
           path == QLatin1String("ci/shopcart/cart/standard/add") ||
           path == QLatin1String("ci/shopcart/cart/standard/clear/merchant");
}

qint64 DemoMallCarts::cartCount(qint64 uid, const QString& vid) const {
    // Adds up pieces, not lines, whether chosen or not: lines of 2 and 3 pieces in the village
    // give 5.
    qint64 count = 0;
    // value() gives an empty list for an unknown account and, unlike operator[], adds no entry to
    // the hash, which is why it also works in a const method.
    for (const QVariant& line : m_carts.value(uid))
        if (line.toMap().value(QStringLiteral("villageId")).toString() == vid)
            count += line.toMap().value(QStringLiteral("productQuantity")).toLongLong();
    return count;
}

// The village and the choice are tested on the stored line, because the map mallLine() returns no
// longer has "villageId". The stored order is kept.
QVariantList DemoMallCarts::selectedLines(qint64 uid, const QString& vid) const {
    QVariantList chosen;
    for (const QVariant& line : m_carts.value(uid))
        if (line.toMap().value(QStringLiteral("villageId")).toString() == vid &&
            selectedOf(line.toMap()) == 1)
            chosen << mallLine(line.toMap());
    return chosen;
}

void DemoMallCarts::removeLines(qint64 uid, const QStringList& cartIds) {
    // The result is ignored on purpose of the signature: ids that are no longer in the cart are
    // simply passed over. The match looks only at the id, not at the village.
    update(
        m_carts[uid],
        [&](const QVariantMap& line) {
            return cartIds.contains(line.value(QStringLiteral("shoppingCartId")).toString());
        },
        [](QVariantMap&) { return false; });
}

// A mall line as the cart lists it: name, picture, price and stock of its product and kind.
QVariantMap DemoMallCarts::mallLine(const QVariantMap& line) const {
    const QString productId = line.value(QStringLiteral("productId")).toString();
    const QString skuCode = line.value(QStringLiteral("skuCode")).toString();
    QVariantMap product;
    QVariantMap sku;
    // Read afresh at each call, so a listed line shows the price and stock the product has now,
    // not those at the time it was added.
    const QVariantList products = m_mall.products();
    // The loop runs to the end, so if a product id or kind code occurred twice the last match
    // would win. With no match both maps stay empty and the fields built from them come out empty.
    for (const QVariant& each : products) {
        if (each.toMap().value(QStringLiteral("productId")).toString() != productId) continue;
        product = each.toMap();
        for (const QVariant& kind : product.value(QStringLiteral("skus")).toList())
            if (kind.toMap().value(QStringLiteral("skuCode")).toString() == skuCode) sku = kind.toMap();
    }
    const QString activity = line.value(QStringLiteral("activitiesId")).toString();
    const QString kindName = sku.value(QStringLiteral("name")).toString();
    QString name = product.value(QStringLiteral("productName")).toString();
    // The kind's name is appended after a space: product "Tea" with kind "Large" is listed as "Tea
    // Large", and a kind without a name leaves "Tea".
    if (!kindName.isEmpty()) name += QLatin1Char(' ') + kindName;
    // Fallbacks decide some of these fields. The price is the kind's, or the product's if the kind
    // has none; a stock stored on the line itself goes before the kind's; a line without an
    // activity price reports 0. "isActivities" depends only on whether the line has an activity
    // id, not on whether that activity is running.
    return {
        {QStringLiteral("productId"), productId},
        {QStringLiteral("productImg"), DemoMall::firstPicture(product.value(QStringLiteral("listImg")))},
        {QStringLiteral("productName"), name},
        {QStringLiteral("productPrice"),
         sku.value(QStringLiteral("price"), product.value(QStringLiteral("productPrice")))},
        {QStringLiteral("activitiesPrice"), line.value(QStringLiteral("activitiesPrice"), 0)},
        {QStringLiteral("isActivities"), activity.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y")},
        {QStringLiteral("activitiesId"), activity},
        {QStringLiteral("stock"), line.value(QStringLiteral("stock"), sku.value(QStringLiteral("stock")))},
        {kSelected, selectedOf(line)},
        {QStringLiteral("productQuantity"), line.value(QStringLiteral("productQuantity"))},
        {QStringLiteral("shoppingCartId"), line.value(QStringLiteral("shoppingCartId"))},
        {MallProductFields::kEntryCode, skuCode},
        {QStringLiteral("merchantId"), kMallMerchantId}};
}

QVariantMap DemoMallCarts::cart(qint64 uid, const QString& vid) const {
    QVariantList mall;
    // The stored lines are kept beside the listed ones because mallLine() leaves out the time,
    // which newest() needs for "newTime".
    QVariantList raw;
    for (const QVariant& line : m_carts.value(uid)) {
        if (line.toMap().value(QStringLiteral("villageId")).toString() != vid) continue;
        raw << line;
        mall << mallLine(line.toMap());
    }
    QVariantList service;
    for (const QVariant& group : m_serviceCarts.value(uid)) {
        // A copy of the group: the filled-in "selected" and "newTime" go into the reply only and
        // leave the stored cart as it was.
        QVariantMap merchant = group.toMap();
        if (merchant.value(QStringLiteral("villageId")).toString() != vid) continue;
        QVariantList items;
        for (const QVariant& item : merchant.value(kItems).toList()) {
            QVariantMap line = item.toMap();
            // Writes the default out, so that the client finds an explicit value even on a line
            // that never stored one.
            line.insert(kSelected, selectedOf(line));
            items << line;
        }
        merchant.insert(QStringLiteral("newTime"), newest(items));
        merchant.insert(kItems, items);
        service << merchant;
    }
    return {{QStringLiteral("service"), service},
            {QStringLiteral("ebusiness"),
             QVariantMap{{QStringLiteral("newTime"), newest(raw)}, {QStringLiteral("cartlist"), mall}}}};
}

// Paths with work of their own return early; the remaining ones change lines in place and share
// `found`, which decides between success and kNoSuchLine at the end. Callers should filter with
// isCartPath() first, since an unknown path would be treated as a change of the service lines'
// choice.
SimResponse DemoMallCarts::answer(const QString& path, const SimRequest& request,
                                  const EnvelopeServerSim& server) {
    const auto ok = [&server](const QVariant& data = {}) {
        return SimResponse::json(server.successEnvelope(data));
    };
    const auto refused = [&server](const QString& message) {
        return SimResponse::json(server.messageEnvelope(kRefusedCode, message));
    };
    // A missing or non-numeric "userId" becomes 0, which then reads as an account with that id.
    const qint64 uid = request.formOrJsonField("userId").toLongLong();
    const QString vid = request.formOrJsonField("villageId");
    if (path == QLatin1String("shoppingCarts")) return ok(cart(uid, vid));
    // A village without a rule yields an invalid variant, which is passed on as the envelope's
    // data.
    if (path == QLatin1String("merchant/freight/view")) return ok(m_freight.value(vid));
    if (path == QLatin1String("shoppingCarts/total")) return changeQuantity(request, server);
    if (path == QLatin1String("ci/shopcart/cart/standard/add")) return addService(request, server);
    if (path == QLatin1String("ci/shopcart/cart/standard/list/merchant"))
        return ok(merchantLines(uid, vid, request.formOrJsonField("merchantId")));
    if (path == QLatin1String("shoppingCarts/increment")) return increment(request, server);

    bool found = false;
    if (path == QLatin1String("shoppingCart/updateSelected")) {
        const QString id = request.formOrJsonField("shoppingCartId");
        const int selected = request.formOrJsonField("selected").toInt();
        // Line ids are numbered across all accounts, so the search needs no user id. The |=
        // matters: it runs update() for each account, where a short-circuiting || would stop
        // calling it after the first hit.
        for (QVariantList& lines : m_carts)
            found |= update(
                lines,
                [&](const QVariantMap& line) {
                    return line.value(QStringLiteral("shoppingCartId")).toString() == id;
                },
                [&](QVariantMap& line) {
                    line.insert(kSelected, selected);
                    return true;
                });
    } else if (path == QLatin1String("shoppingCart/delShoppingCart")) {
        // Empty parts are dropped, so "c1,,c3" means c1 and c3. One id found is enough for
        // success, even if others are not in any cart.
        const QStringList ids =
            request.formOrJsonField("shoppingCartId").split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QVariantList& lines : m_carts)
            found |= update(
                lines,
                [&](const QVariantMap& line) {
                    return ids.contains(line.value(QStringLiteral("shoppingCartId")).toString());
                },
                [](QVariantMap&) { return false; });
    } else {
        // The service lines: by their id, or a merchant's group as a whole.
        const QString cartId = request.formOrJsonField("cartId");
        const QString merchantId = request.formOrJsonField("merchantId");
        // With neither flag set the request is a change of the choice. Clearing works on whole
        // groups of one account, while the other two look for a single line by "cartId" in all
        // accounts.
        const bool clear = path == QLatin1String("ci/shopcart/cart/standard/clear/merchant");
        const bool remove = path == QLatin1String("ci/shopcart/cart/standard/delete");
        const int selected = request.formOrJsonField("selected").toInt();
        // Iterators are used here instead of a range loop because clearing needs the account id,
        // which is the hash key, along with a list it can modify.
        for (auto account = m_serviceCarts.begin(); account != m_serviceCarts.end(); ++account) {
            if (clear) {
                if (account.key() != uid) continue;
                found |= update(
                    account.value(),
                    [&](const QVariantMap& group) {
                        return group.value(QStringLiteral("merchantId")).toString() == merchantId &&
                               group.value(QStringLiteral("villageId")).toString() == vid;
                    },
                    [](QVariantMap&) { return false; });
                continue;
            }
            // The outer call visits all groups and the inner one the lines in each. `found` is
            // taken from the inner call alone, since the outer one reports true as soon as the
            // account has a group at all.
            update(
                account.value(), [](const QVariantMap&) { return true; },
                [&](QVariantMap& group) {
                    QVariantList items = group.value(kItems).toList();
                    found |= update(
                        items,
                        [&](const QVariantMap& item) {
                            return item.value(QStringLiteral("id")).toString() == cartId;
                        },
                        [&](QVariantMap& item) {
                            // One lambda serves both requests: for a deletion the new value goes
                            // into a copy that is then dropped, because returning false removes
                            // the line.
                            item.insert(kSelected, selected);
                            return !remove;
                        });
                    // The items were copied out of the group, so they have to be put back or the
                    // change would be lost.
                    group.insert(kItems, items);
                    // A group left without lines is removed, so the cart lists no empty merchant.
                    return !items.isEmpty();
                });
        }
    }
    return found ? ok() : refused(kNoSuchLine);
}

SimResponse DemoMallCarts::changeQuantity(const SimRequest& request, const EnvelopeServerSim& server) {
    const QString id = request.formOrJsonField("shoppingCartId");
    bool ok = false;
    // The new quantity is absolute here, not a change as in increment(). Text that is no whole
    // number, and values below 1, are refused, so a line cannot be removed this way.
    const int quantity = request.formOrJsonField("productQuantity").toInt(&ok);
    if (!ok || quantity < 1) return SimResponse::json(server.messageEnvelope(kRefusedCode, kBadQuantity));
    const QString userId = request.formOrJsonField("userId");
    QVariantList& lines = m_carts[userId.toLongLong()];
    // Starts as the refusal for a missing line. It keeps that value if update() finds no match,
    // and is overwritten as soon as the lambda runs; an empty string at the end means success.
    QString refusal = kNoSuchLine;
    update(
        lines,
        [&](const QVariantMap& line) {
            return line.value(QStringLiteral("shoppingCartId")).toString() == id;
        },
        [&](QVariantMap& line) {
            // Uses the same stock the cart shows. With a stock of 5, a request for 6 is refused
            // and one for 5 goes on to the promotion check.
            if (quantity > mallLine(line).value(QStringLiteral("stock")).toInt()) {
                refusal = kOutOfStock;
                // Returning true keeps the line, here unchanged. Returning false would remove it
                // from the cart because of a refused request.
                return true;
            }
            // A promotion's line grows only as far as the account's quota of it, as at the add.
            refusal = promotionRefusal(line.value(QStringLiteral("activitiesId")).toString(),
                                       line.value(QStringLiteral("productId")).toString(), userId,
                                       line.value(QStringLiteral("productQuantity")).toLongLong(), quantity);
            if (!refusal.isEmpty()) return true;
            line.insert(QStringLiteral("productQuantity"), quantity);
            line.insert(kSelected, 1);
            return true;
        });
    if (!refusal.isEmpty()) return SimResponse::json(server.messageEnvelope(kRefusedCode, refusal));
    return SimResponse::json(server.successEnvelope(QVariant()));
}

// Looks the promotion up at the current time and asks it about the whole new quantity, not the
// difference: going from 2 to 3 pieces asks about 3. An empty result means the change may go
// ahead. increment() passes an empty activity when no promotion price applies, which skips the
// check.
QString DemoMallCarts::promotionRefusal(const QString& activity, const QString& productId,
                                        const QString& userId, qint64 from, qint64 to) const {
    // A line that shrinks or stays the same is let through before the promotion is looked at, so
    // pieces can still be taken out whatever state the promotion is in.
    if (!m_activities || activity.isEmpty() || to <= from) return QString();
    const std::optional<DemoMallActivities::Promotion> promotion =
        m_activities->promotion(activity, productId, userId, Clock::now());
    return promotion ? DemoMallActivities::refusal(*promotion, to) : QString();
}

SimResponse DemoMallCarts::addService(const SimRequest& request, const EnvelopeServerSim& server) {
    const QString merchantId = request.formOrJsonField("merchantId");
    const QString productId = request.formOrJsonField("productId");
    const QString vid = request.formOrJsonField("villageId");
    // Only the sign of "buyNumber" counts: "-5" takes one unit away, "3" adds one, and a missing
    // or unreadable value also adds one.
    const int change = request.formOrJsonField("buyNumber").toInt() < 0 ? -1 : 1;
    bool found = false;
    update(
        m_serviceCarts[request.formOrJsonField("userId").toLongLong()],
        [&](const QVariantMap& group) {
            return group.value(QStringLiteral("merchantId")).toString() == merchantId &&
                   group.value(QStringLiteral("villageId")).toString() == vid;
        },
        [&](QVariantMap& group) {
            QVariantList items = group.value(kItems).toList();
            // Records whether the product already had a line, which the outer result cannot tell,
            // as it only says that the merchant's group exists.
            found |= update(
                items,
                [&](const QVariantMap& item) {
                    return item.value(QStringLiteral("productId")).toString() == productId;
                },
                [&](QVariantMap& item) {
                    // At a count of 1, taking one away gives 0, so the lambda returns false and
                    // the line goes; if it was the last one, its group goes as well.
                    const int count = item.value(QStringLiteral("buyNumber")).toInt() + change;
                    item.insert(QStringLiteral("buyNumber"), count);
                    item.insert(kSelected, 1);
                    return count > 0;
                });
            group.insert(kItems, items);
            return !items.isEmpty();
        });
    // Order matters here: a decrease of an absent line is refused before addServiceLine() is
    // called, and that method runs only when no line was found, as it always appends a new one
    // without looking for an existing line.
    if (!found &&
        (change < 0 || !addServiceLine(request.formOrJsonField("userId").toLongLong(), vid, productId)))
        return SimResponse::json(server.messageEnvelope(kRefusedCode, kNoSuchLine));
    return SimResponse::json(server.successEnvelope(QVariant()));
}

bool DemoMallCarts::addServiceLine(qint64 uid, const QString& vid, const QString& productId) {
    const QVariantMap product = DemoMallServices::product(m_serviceMerchants, productId);
    if (product.isEmpty()) return false;
    // The group is chosen by the merchant recorded with the product, not by the one the request
    // names.
    const QString merchantId = product.value(QStringLiteral("merchantId")).toString();
    // The next number is worked out from the lines present in all carts: with "s2" and "s7" the
    // new line is "s8", and with none it is "s1". The scan spans accounts because answer() finds
    // service lines by id alone.
    int lastId = 0;
    for (const QVariantList& groups : std::as_const(m_serviceCarts))
        for (const QVariant& group : groups)
            for (const QVariant& item : group.toMap().value(kItems).toList())
                lastId = qMax(lastId, item.toMap().value(QStringLiteral("id")).toString().mid(1).toInt());
    const QVariantMap line{
        {QStringLiteral("id"), QStringLiteral("s%1").arg(lastId + 1)},
        {QStringLiteral("productId"), product.value(QStringLiteral("id"))},
        {QStringLiteral("productName"), product.value(QStringLiteral("productName"))},
        {QStringLiteral("productPrice"), product.value(QStringLiteral("price"))},
        {QStringLiteral("productUnit"), product.value(QStringLiteral("unit"))},
        {QStringLiteral("productImg"), product.value(QStringLiteral("listImg"))},
        {QStringLiteral("description"), product.value(QStringLiteral("description"))},
        {QStringLiteral("productCode"), product.value(QStringLiteral("productCode"))},
        {QStringLiteral("buyNumber"), 1},
        {kSelected, 1},
        {kTime, Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}};
    // Creates the account's list if it has none. The reference is used until the end of the
    // method, so nothing may be inserted into this hash in between; the loop over it further down
    // goes through std::as_const and only reads.
    QVariantList& groups = m_serviceCarts[uid];
    for (QVariant& entry : groups) {
        QVariantMap group = entry.toMap();
        if (group.value(QStringLiteral("merchantId")).toString() != merchantId ||
            group.value(QStringLiteral("villageId")).toString() != vid)
            continue;
        QVariantList items = group.value(kItems).toList();
        items << line;
        group.insert(kItems, items);
        // Both the items and the group are copies, so each level is written back in turn, ending
        // with the entry in the account's list.
        entry = group;
        return true;
    }
    // The village's name as the other groups of that village give it.
    QString villageName;
    // Searches the groups of all accounts, as this one may have none in the village yet. The last
    // match wins, and the name stays empty if no cart has a group there.
    for (const QVariantList& accountGroups : std::as_const(m_serviceCarts))
        for (const QVariant& group : accountGroups)
            if (group.toMap().value(QStringLiteral("villageId")).toString() == vid)
                villageName = group.toMap().value(QStringLiteral("villageName")).toString();
    groups << QVariantMap{{QStringLiteral("villageId"), vid},
                          {QStringLiteral("villageName"), villageName},
                          {QStringLiteral("merchantId"), merchantId},
                          {QStringLiteral("merchantName"), product.value(QStringLiteral("merchantName"))},
                          {kItems, QVariantList{line}}};
    return true;
}

QVariantList DemoMallCarts::selectedServiceLines(qint64 uid, const QString& vid,
                                                 const QString& merchantId) const {
    QVariantList lines;
    // merchantLines() has already filled in a missing "selected" with 1, so the plain comparison
    // below also takes lines that never stored a choice.
    for (const QVariant& item : merchantLines(uid, vid, merchantId).value(kItems).toList())
        if (item.toMap().value(kSelected).toInt() == 1) lines << item;
    return lines;
}

// Meant to follow selectedServiceLines() with the same arguments. Both treat a line without
// "selected" as chosen, so the lines removed are the ones that were handed out, provided the cart
// has not changed in between.
void DemoMallCarts::removeSelectedServiceLines(qint64 uid, const QString& vid, const QString& merchantId) {
    update(
        m_serviceCarts[uid],
        [&](const QVariantMap& group) {
            return group.value(QStringLiteral("merchantId")).toString() == merchantId &&
                   group.value(QStringLiteral("villageId")).toString() == vid;
        },
        [](QVariantMap& group) {
            QVariantList items = group.value(kItems).toList();
            update(
                items, [](const QVariantMap& item) { return selectedOf(item) == 1; },
                [](QVariantMap&) { return false; });
            group.insert(kItems, items);
            // Lines that were not chosen keep the group alive; otherwise it is dropped with its
            // last line.
            return !items.isEmpty();
        });
}

// Gathers the lines of the matching groups into one list of copies, so the fields added for the
// reply do not enter the stored cart. The result has an "items" key even when the list is empty.
QVariantMap DemoMallCarts::merchantLines(qint64 uid, const QString& vid, const QString& merchantId) const {
    QVariantList items;
    for (const QVariant& group : m_serviceCarts.value(uid)) {
        const QVariantMap merchant = group.toMap();
        if (merchant.value(QStringLiteral("merchantId")).toString() != merchantId ||
            merchant.value(QStringLiteral("villageId")).toString() != vid)
            continue;
        for (const QVariant& item : merchant.value(kItems).toList()) {
            QVariantMap line = item.toMap();
            line.insert(kSelected, selectedOf(line));
            // The stored line keeps its picture under "productImg"; the reply gives it under
            // "listImg" as well.
            line.insert(QStringLiteral("listImg"), line.value(QStringLiteral("productImg")));
            items << line;
        }
    }
    return {{kItems, items}};
}

SimResponse DemoMallCarts::increment(const SimRequest& request, const EnvelopeServerSim& server) {
    const auto refused = [&server](const QString& message) {
        return SimResponse::json(server.messageEnvelope(kRefusedCode, message));
    };
    bool ok = false;
    // A signed change, so "-1" takes one piece away. Text such as "1.5" fails to convert and is
    // refused like 0.
    const int change = request.formOrJsonField("productQuantity").toInt(&ok);
    if (!ok || change == 0) return refused(kBadQuantity);
    const QString productId = request.formOrJsonField("productId");
    const QString vid = request.formOrJsonField("villageId");
    QVariantMap sku;
    const QVariantList products = m_mall.products();
    for (const QVariant& product : products) {
        if (product.toMap().value(QStringLiteral("productId")).toString() != productId) continue;
        const QVariantList kinds = product.toMap().value(QStringLiteral("skus")).toList();
        // An empty code falls back to the first kind of the product, while a code that is given
        // but unknown leaves `sku` empty and is refused below together with an unknown product.
        QString code = request.formOrJsonField("specificationsCode");
        if (code.isEmpty() && !kinds.isEmpty())
            code = kinds.first().toMap().value(QStringLiteral("skuCode")).toString();
        for (const QVariant& kind : kinds)
            if (kind.toMap().value(QStringLiteral("skuCode")).toString() == code) sku = kind.toMap();
    }
    if (sku.isEmpty()) return refused(kNoSuchProduct);
    const QString skuCode = sku.value(QStringLiteral("skuCode")).toString();
    // A promotion that holds the product puts it in a line of its own, at its price; the product's
    // line at the catalogue price is another. A line of an activity of the cart's own (the data's)
    // is found by its id too.
    const QString asked = request.formOrJsonField("activitiesId");
    // Stays empty if no promotions are set, if the request names none, or if the named one has no
    // price for this product and kind.
    const std::optional<qint64> price =
        m_activities && !asked.isEmpty() ? m_activities->price(asked, productId, skuCode) : std::nullopt;
    const QString userId = request.formOrJsonField("userId");
    QVariantList& lines = m_carts[userId.toLongLong()];
    // Finds the line by village, product, kind and activity together, so the same kind may have
    // one line at the catalogue price and others per activity. Gives -1 when there is none.
    const auto lineOf = [&](const QString& activity) {
        qsizetype found = -1;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QVariantMap line = lines.at(i).toMap();
            if (line.value(QStringLiteral("villageId")).toString() == vid &&
                line.value(QStringLiteral("productId")).toString() == productId &&
                line.value(QStringLiteral("skuCode")).toString() == skuCode &&
                line.value(QStringLiteral("activitiesId")).toString() == activity)
                found = i;
        }
        return found;
    };
    // With "a1" asked, an existing "a1" line is used whether or not a price was found. Without
    // such a line, a price leads to a new "a1" line, and no price makes the activity empty, so
    // that the second search goes for the catalogue line.
    qsizetype index = asked.isEmpty() ? -1 : lineOf(asked);
    const QString activity = index >= 0 || price ? asked : QString();
    if (index < 0) index = lineOf(activity);
    QVariantMap line = index >= 0 ? lines.at(index).toMap() : QVariantMap();
    // An absent line reads as 0, so the sum is simply the change: a line of 3 with -1 gives 2, and
    // no line with 2 gives 2.
    const qint64 quantity = line.value(QStringLiteral("productQuantity")).toLongLong() + change;
    const qint64 stock = line.value(QStringLiteral("stock"), sku.value(QStringLiteral("stock"))).toLongLong();
    if (quantity > stock) return refused(kOutOfStock);
    // Taking pieces from a line that does not exist is refused, which also ensures that a new line
    // starts with at least one piece.
    if (index < 0 && quantity <= 0) return refused(kNoSuchLine);
    // More of a promotion than it still offers the account is refused here, as the order would be.
    if (const QString refusal =
            promotionRefusal(price ? activity : QString(), productId, userId, quantity - change, quantity);
        !refusal.isEmpty())
        return refused(refusal);
    // The id number is drawn only here, after the refusals, so a refused request uses none up.
    // "selected" is not stored, and selectedOf() therefore treats the new line as chosen.
    if (index < 0) {
        line = {{QStringLiteral("villageId"), vid},
                {QStringLiteral("productId"), productId},
                {QStringLiteral("skuCode"), skuCode},
                {QStringLiteral("shoppingCartId"), QStringLiteral("c%1").arg(++m_lastLineId)}};
        // The promotion price is fixed in the line when it is created; later increments change its
        // quantity and time but not this price.
        if (price) {
            line.insert(QStringLiteral("activitiesId"), activity);
            line.insert(QStringLiteral("activitiesPrice"), *price);
        }
    }
    // `line` is a copy, so the reply can still name the id when the line itself is removed below.
    const QString id = line.value(QStringLiteral("shoppingCartId")).toString();
    line.insert(QStringLiteral("productQuantity"), quantity);
    // Any change renews the time, which moves the "newTime" that cart() reports. The format has to
    // stay sortable as text for newest().
    line.insert(kTime, Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // With a line of 2 and a change of -3 the quantity is -1, and the line is removed rather than
    // stored with a negative count. Otherwise the copy replaces the old line in its place or is
    // appended as a new one.
    if (index >= 0 && quantity <= 0)
        lines.removeAt(index);
    else if (index >= 0)
        lines[index] = line;
    else
        lines << line;
    return SimResponse::json(server.successEnvelope(
        QVariantMap{{QStringLiteral("result"), QVariantMap{{QStringLiteral("shoppingCartId"), id}}}}));
}
