/*
 * Prepares the accounts' orders for reviewing and then answers the review and comment requests
 * over them. At start serve() joins the extra review orders to the shared map and fills in missing
 * item fields; this has to come first, because addReview finds an item by its "orderItemId". The
 * two list handlers filter the shared orders and page the result without changing them. The two
 * writing handlers change a copy of an order and put it back through storeList, so the lists show
 * the new state on the next request.
 */
#include "sim/mall/DemoMallAppraisals.h"

#include "platform/foundation/Clock.h"
#include "sim/mall/DemoMallOrderBook.h"
#include "sim/mall/DemoMallServer.h"
#include "sim/mall/DemoMallServiceOrders.h"
#include "sim/mall/MallApiServerSim.h"

#include <QSet>

namespace DemoMallAppraisals {

namespace {
const QString kItems = QStringLiteral("arrAPPProductOrderItem");
const QString kReviewed = QStringLiteral("productAppraisalStatus");
const QString kYes = QStringLiteral("Y");
// States of a standard service order; the one step taken here is from 12 to 13, in comment().
constexpr int kWaitingStatus = 12;
constexpr int kCommentedStatus = 13;

QString text(const QVariantMap& record, const char* key) {
    return record.value(QLatin1String(key)).toString();
}

// The products by name, to fill in an item's id and price.
QHash<QString, QVariantMap> productsByName(const QVariantList& products) {
    // Of two products with the same name the later one is kept, since insert replaces the value of
    // an existing key.
    QHash<QString, QVariantMap> byName;
    for (const QVariant& value : products) {
        const QVariantMap product = value.toMap();
        byName.insert(text(product, "productName"), product);
    }
    return byName;
}

// The price of the item's kind (by its name), else the product's.
qint64 unitPrice(const QVariantMap& product, const QString& kind) {
    // An empty product, as for an unknown name, has neither kinds nor a price and gives 0.
    for (const QVariant& sku : product.value(QStringLiteral("skus")).toList())
        if (text(sku.toMap(), "name") == kind) return sku.toMap().value(QStringLiteral("price")).toLongLong();
    return product.value(QStringLiteral("productPrice")).toLongLong();
}

// Takes the order by value and returns the completed copy. Keys already present are kept, so
// completing an order twice gives the same result as completing it once.
QVariantMap completedOrder(QVariantMap order, const QHash<QString, QVariantMap>& products) {
    if (!order.contains(QStringLiteral("orderType")))
        order.insert(QStringLiteral("orderType"), QStringLiteral("01"));
    QVariantList items = order.value(kItems).toList();
    for (int i = 0; i < items.size(); ++i) {
        QVariantMap item = items.at(i).toMap();
        const QVariantMap product = products.value(text(item, "productName"));
        // An item without "productNum" counts as one piece.
        const qint64 count = item.value(QStringLiteral("productNum"), 1).toLongLong();
        // Inserts only a missing key with a valid value. For an item whose product is not in the
        // catalogue, "productId" therefore stays absent, while "amount" becomes 0 because a number
        // is always valid.
        const auto fill = [&item](const char* key, const QVariant& value) {
            if (!item.contains(QLatin1String(key)) && value.isValid()) item.insert(QLatin1String(key), value);
        };
        // Numbered from 1 by position: the second item of order "A7" becomes "A7-2".
        fill("orderItemId", QStringLiteral("%1-%2").arg(text(order, "orderId")).arg(i + 1));
        fill("productId", product.value(QStringLiteral("productId")));
        fill("buyNumber", count);
        fill("unit", QStringLiteral("件"));
        fill("amount", unitPrice(product, text(item, "skuCodeName")));
        items[i] = item;
    }
    order.insert(kItems, items);
    return order;
}

// A standard order as the comments list gives it.
QVariantMap commentRecord(QVariantMap order, const QVariantMap& merchants) {
    // Works on a copy, so the reshaped fields reach the answer but not the stored order. Anything
    // other than 12 is shown as 6, which relies on the caller passing only orders in 12 or 13.
    const int status = order.value(QStringLiteral("status")).toInt();
    order.insert(QStringLiteral("orderId"), order.value(QStringLiteral("id")));
    order.insert(QStringLiteral("orderStatus"), status == kWaitingStatus ? 5 : 6);
    QVariantList items = order.value(QStringLiteral("items")).toList();
    for (QVariant& value : items) {
        // Priced as the order's detail prices it.
        QVariantMap item = DemoMallServiceOrders::pricedItem(merchants, order, value.toMap());
        // An item with a "rawTime" of its own keeps it; the others take the order's.
        if (!item.contains(QStringLiteral("rawTime")))
            item.insert(QStringLiteral("rawTime"), order.value(QStringLiteral("rawTime")));
        value = item;
    }
    order.insert(QStringLiteral("items"), items);
    return order;
}

// An unknown account or kind gives an empty list, so callers need no check of their own.
QVariantList listOf(const QVariantMap& orders, const QString& userId, const QString& kind) {
    return orders.value(userId).toMap().value(kind).toList();
}

// The nested maps come out of their QVariants as copies, so a changed list has to be written back
// through the account into the map. The account's other kinds are kept, and a missing account is
// created.
void storeList(QVariantMap& orders, const QString& userId, const QString& kind, const QVariantList& list) {
    QVariantMap account = orders.value(userId).toMap();
    account.insert(kind, list);
    orders.insert(userId, account);
}

// The reviewer as the review lists show buyers: the first character of the name and "**".
QString reviewerName(const QString& userName) {
    // For example "Anna" is shown as "A**".
    return userName.isEmpty() ? QStringLiteral("匿名用户") : userName.left(1) + QStringLiteral("**");
}

// Checks the grade first, then looks for the item among the product orders of the account in the
// request, so an item of another account counts as unknown. Every refusal returns before anything
// is stored. On success the order is stored first and the review is then handed to the product's
// reviews.
SimResponse addReview(MallApiServerSim* server, QVariantMap& orders, const SimRequest& request) {
    const QString userId = request.formOrJsonField("userId");
    const QString itemId = request.formOrJsonField("orderItemId");
    const QString grade = request.formOrJsonField("appraisalStatus");
    // The comparison is exact, so "good" in lower case or a missing grade is refused.
    if (!QSet<QString>{"GOOD", "MIDDLE", "BAD"}.contains(grade))
        return SimResponse::json(server->messageEnvelope(DemoMallOrders::kRefusedCode, kBadGrade));
    QVariantList list = listOf(orders, userId, DemoMallOrders::kProductOrders);
    for (int o = 0; o < list.size(); ++o) {
        QVariantMap order = list.at(o).toMap();
        QVariantList items = order.value(kItems).toList();
        for (int i = 0; i < items.size(); ++i) {
            QVariantMap item = items.at(i).toMap();
            if (text(item, "orderItemId") != itemId) continue;
            // This check allows one review per item; without it a repeated request would add a
            // second review to the product.
            if (text(item, "productAppraisalStatus") == kYes)
                return SimResponse::json(
                    server->messageEnvelope(DemoMallOrders::kRefusedCode, kReviewedAlready));
            item.insert(kReviewed, kYes);
            items[i] = item;
            order.insert(kItems, items);
            // `items` already holds the mark just set, so the last open item completes the order.
            // With two items, the first review leaves the order in S and the second turns it to C.
            bool all = true;
            for (const QVariant& each : items)
                all = all && text(each.toMap(), "productAppraisalStatus") == kYes;
            if (all) {
                order.insert(QStringLiteral("appraisalStatus"), kYes);
                // Only an order in S moves on to C. One in SD gets the order's "appraisalStatus"
                // but keeps its state.
                if (text(order, "appStatus") == QLatin1String("S")) {
                    order.insert(QStringLiteral("appStatus"), QStringLiteral("C"));
                    order.insert(QStringLiteral("status"), QStringLiteral("C"));
                }
            }
            list[o] = order;
            storeList(orders, userId, DemoMallOrders::kProductOrders, list);
            // The cast gives null for a server that is not a DemoMallServer; the item is then
            // still marked as reviewed, but no review is added to a product.
            if (auto* demo = qobject_cast<DemoMallServer*>(server)) {
                const QString productId = request.formOrJsonField("productId");
                // A product id in the request takes precedence; the item's own, filled in at start
                // when the data left it out, is used when the request has none.
                demo->addReview(productId.isEmpty() ? text(item, "productId") : productId,
                                {{QStringLiteral("appraisalStatus"), grade},
                                 {QStringLiteral("userName"), reviewerName(demo->userName(userId))},
                                 {QStringLiteral("headImg"), QStringLiteral("/mall/head-reviewer-a.png")},
                                 {QStringLiteral("appraisalTime"),
                                  Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                                 {QStringLiteral("description"), request.formOrJsonField("description")},
                                 {QStringLiteral("skuName"), item.value(QStringLiteral("skuCodeName"))},
                                 {QStringLiteral("rowAddTime"), order.value(QStringLiteral("rowAddTime"))},
                                 {QStringLiteral("isReply"), QStringLiteral("N")},
                                 {QStringLiteral("comment"), QString()}});
            }
            return SimResponse::json(server->successEnvelope(QVariant()));
        }
    }
    // Reached when no order of the account holds the item, which includes an account without
    // product orders.
    return SimResponse::json(server->messageEnvelope(DemoMallOrders::kRefusedCode, kNoSuchItem));
}

// The order is looked up by its id across all accounts, since no user id is read from the request.
// The first match decides: it is either commented or refused.
SimResponse comment(MallApiServerSim* server, QVariantMap& orders, const SimRequest& request) {
    const QString orderId = request.formOrJsonField("orderId");
    for (auto account = orders.begin(); account != orders.end(); ++account) {
        QVariantList list = account.value().toMap().value(DemoMallOrders::kStandardOrders).toList();
        for (int i = 0; i < list.size(); ++i) {
            QVariantMap order = list.at(i).toMap();
            if (order.value(QStringLiteral("id")).toString() != orderId) continue;
            // A commented order is in 13, so a second comment is refused here and the first one's
            // stars and text remain.
            if (order.value(QStringLiteral("status")).toInt() != kWaitingStatus)
                return SimResponse::json(
                    server->messageEnvelope(DemoMallOrders::kRefusedCode, DemoMallOrders::kNotNow));
            order.insert(QStringLiteral("status"), kCommentedStatus);
            // Stars and text are taken from the JSON body as they are, without conversion to text,
            // so a number stays a number.
            const QVariantMap body = request.json.toMap();
            order.insert(QStringLiteral("commentStar"), body.value(QStringLiteral("commentStar")));
            order.insert(QStringLiteral("commentMsg"), body.value(QStringLiteral("commentMsg")));
            list[i] = order;
            // The handler returns right after storing, so the iterator is not used again once
            // storeList has written to the map being walked.
            storeList(orders, account.key(), DemoMallOrders::kStandardOrders, list);
            return SimResponse::json(server->successEnvelope(QVariant()));
        }
    }
    return SimResponse::json(
        server->messageEnvelope(DemoMallOrders::kRefusedCode, DemoMallOrders::kNoSuchOrder));
}

} // namespace

// Changes the shared orders in place, so everyone holding the pointer sees the joined and
// completed orders. Each call appends the review orders again, so it is meant to run once for an
// orders map.
void serve(MallApiServerSim* mallApi, const std::shared_ptr<QVariantMap>& orders, const QVariantMap& root) {
    const QHash<QString, QVariantMap> products =
        productsByName(root.value(QStringLiteral("products")).toList());
    const QVariantMap extra = root.value(QStringLiteral("reviewOrders")).toMap();
    // Review orders go after the account's existing product orders; an account that had none gets
    // its entry here. This has to precede the next loop so that the joined orders are completed
    // too.
    for (auto account = extra.cbegin(); account != extra.cend(); ++account)
        storeList(*orders, account.key(), DemoMallOrders::kProductOrders,
                  listOf(*orders, account.key(), DemoMallOrders::kProductOrders) + account.value().toList());
    for (auto account = orders->begin(); account != orders->end(); ++account) {
        QVariantList list = listOf(*orders, account.key(), DemoMallOrders::kProductOrders);
        for (QVariant& order : list)
            order = completedOrder(order.toMap(), products);
        QVariantMap kinds = account.value().toMap();
        // Keeps an account without product orders from gaining an empty list of them.
        if (kinds.contains(DemoMallOrders::kProductOrders))
            kinds.insert(DemoMallOrders::kProductOrders, list);
        account.value() = kinds;
    }

    const QString post = QStringLiteral("POST");
    mallApi->route(post, mallApi->fullPath(QStringLiteral("appraisal/user/page")),
                   [orders, mallApi](const SimRequest& r) {
                       QVariantList shown;
                       // Filtered before paging, so page numbers and sizes count only the orders
                       // shown.
                       for (const QVariant& value :
                            listOf(*orders, r.formOrJsonField("userId"), DemoMallOrders::kProductOrders))
                           if (QStringList{"S", "SD", "C"}.contains(text(value.toMap(), "appStatus")))
                               shown << value;
                       // servicePage gives its rows as "result"; this path answers with those rows
                       // alone, under "resultList".
                       const QVariantMap page =
                           DemoMallOrders::servicePage(shown, DemoMallOrders::number(r, "pageNo", 1),
                                                       DemoMallOrders::number(r, "pageSize", 10));
                       return SimResponse::json(mallApi->successEnvelope(QVariantMap{
                           {QStringLiteral("resultList"), page.value(QStringLiteral("result"))}}));
                   });
    mallApi->route(
        post, mallApi->fullPath(QStringLiteral("service/servicemerchant/user/comments")),
        [orders, mallApi,
         merchants = root.value(QStringLiteral("serviceMerchants")).toMap()](const SimRequest& r) {
            // Records are built anew for each request, so a comment just made shows as 6 the next
            // time. Here the page goes out as servicePage builds it.
            QVariantList shown;
            for (const QVariant& value :
                 listOf(*orders, r.formOrJsonField("userId"), DemoMallOrders::kStandardOrders)) {
                const int status = value.toMap().value(QStringLiteral("status")).toInt();
                if (status == kWaitingStatus || status == kCommentedStatus)
                    shown << commentRecord(value.toMap(), merchants);
            }
            return SimResponse::json(mallApi->successEnvelope(DemoMallOrders::servicePage(
                shown, DemoMallOrders::number(r, "pageNo", 1), DemoMallOrders::number(r, "pageSize", 10))));
        });
    mallApi->route(
        post, mallApi->fullPath(QStringLiteral("appraisal/add")),
        [orders, mallApi](const SimRequest& r) { return addReview(mallApi, *orders, r); },
        SimRoute::Effect::Changes);
    mallApi->route(
        post, mallApi->fullPath(QStringLiteral("ci/order/standard/comment")),
        [orders, mallApi](const SimRequest& r) { return comment(mallApi, *orders, r); },
        SimRoute::Effect::Changes);
}

} // namespace DemoMallAppraisals
