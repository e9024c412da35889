/*
 * Checks the order lists, the calls that move an order from one state to the next, and the refund,
 * review and comment records that go with them. A test builds an Orders fixture, which starts a
 * mall API server and attaches the seeded orders, so changes made in one test or data row do not
 * reach another. Expected values come from that seed data, and adding or reordering seeded orders
 * changes the counts and sequences here. Within a test the order of calls matters: state is read,
 * changed by a call, then fetched again, since replies are copies that do not follow the server.
 */
#include "sim/mall/DemoMallOrders.h"
#include "DemoMallClient.h"
#include "net/EndpointTable.h"
#include "sim/mall/DemoMallAppraisals.h"
#include "sim/mall/DemoMallRefunds.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSet>
#include <QTest>
#include <QUrlQuery>

namespace {
// demo's orders on a mall API server of their own.
struct Orders {
    // Must stay declared before "served": members are initialized in declaration order, and
    // serve() needs the running server.
    RoleSimFixture<MallApiServerSim> mall{EndpointTable::Server::MallApi};
    QNetworkAccessManager network;
    // Attaches the orders while the fixture is being built, so a test can post at once.
    bool served = DemoMallOrders::serve(&mall.server());

    // The flag has to match what the path expects: the product list, reviews and service comments
    // are sent as JSON here, the other calls as a form.
    QVariantMap post(const QString& path, const QVariantMap& fields, bool json = false) {
        return DemoMallClient::post(network, mall.server(), path, fields, {}, json);
    }
    // "history" is text with three uses: "true", "false", or empty for both kinds. "start" is an
    // offset in orders and not a page number, and the default count of 50 is more than the seed
    // holds, so a plain call returns the whole list.
    QVariantList products(const QString& user, const QString& history, int start = 0, int count = 50) {
        return post("productOrders",
                    {{"buyerUserId", user},
                     {"villageId", "101"},
                     {"isHistory", history},
                     {"start", start},
                     {"count", count}},
                    true)
            .value("data")
            .toList();
    }
    // The name of the filter field is a parameter because the two service lists differ: "listType"
    // for standard orders, "type" for custom ones. Pages count from 1 and hold ten orders.
    QVariantMap servicePage(const QString& path, const QString& field, int filter, int pageNo = 1) {
        return post(path, {{"userId", "10001"}, {field, filter}, {"pageNo", pageNo}, {"pageSize", 10}})
            .value("data")
            .toMap();
    }
    // Turns each status into text, so letter codes such as "AR" and numbers such as -1 or 12 can
    // be compared in the same way. List order and duplicates are kept.
    QStringList statuses(const QVariantList& orders, const char* key) {
        QStringList shown;
        for (const QVariant& order : orders)
            shown << order.toMap().value(QLatin1String(key)).toString();
        return shown;
    }
};

// The demo orders: each list's filters and pages, and the row calls that change an order only in a
// state that allows them.
class DemoMallOrdersTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void listsByFilter() {
        Orders o;
        QVERIFY(o.served);
        const QStringList inProgress = o.statuses(o.products("10001", "false"), "appStatus");
        QCOMPARE(inProgress.size(), 11);
        // Compared as a set because the eleven orders share three statuses; only which ones appear
        // matters here.
        QCOMPARE(QSet<QString>(inProgress.cbegin(), inProgress.cend()), (QSet<QString>{"W", "A", "P"}));
        const QStringList history = o.statuses(o.products("10001", "true"), "appStatus");
        QCOMPARE(QSet<QString>(history.cbegin(), history.cend()),
                 (QSet<QString>{"C", "F", "S", "AR", "AW", "AC", "CD", "SD"}));
        // Eleven in progress and eight in history make 19, so the eight history statuses above
        // occur once each.
        QCOMPARE(o.products("10001", "").size(), 19);
        // Offset 10 into eleven orders leaves one, although ten were asked for.
        QCOMPARE(o.products("10001", "false", 10, 10).size(), 1);
        QVERIFY(o.products("10002", "").isEmpty());

        // Three pages of ten mean between 21 and 30 standard orders in all.
        QCOMPARE(o.servicePage("ci/order/standard/app/list", "listType", 0).value("totalPage").toInt(), 3);
        // A full first page and four on the second make 14 orders under this filter.
        QCOMPARE(
            o.servicePage("ci/order/standard/app/list", "listType", 1, 2).value("result").toList().size(), 4);
        // An exact list and not a set, so this also fixes the sequence in which the server returns
        // the orders.
        QCOMPARE(
            o.statuses(o.servicePage("ci/order/standard/app/list", "listType", 2).value("result").toList(),
                       "status"),
            (QStringList{"-1", "5", "12", "12", "12", "10", "12", "13"}));
        // The two filters split the custom orders by status: 1 and 2 under the first, 3 and 4
        // under the second.
        QCOMPARE(o.statuses(o.servicePage("service/custom/order/app", "type", 1).value("result").toList(),
                            "orderStatus"),
                 (QStringList{"1", "2", "2"}));
        QCOMPARE(o.statuses(o.servicePage("service/custom/order/app", "type", 2).value("result").toList(),
                            "orderStatus"),
                 (QStringList{"3", "4"}));
    }

    // Each call: refused (300 with a text) in a state it does not allow, done in one it does.
    void rowCalls_data() {
        // An id may be allowed in one row and refused in another. Order 2026112001000 can be
        // cancelled but neither confirmed nor refunded, and 6002 can be cancelled but not deleted.
        // This works because rowCalls() builds a new server for each row.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("refusedId");
        QTest::addColumn<QString>("allowedId");
        QTest::newRow("orders/cancel") << "orders/cancel"
                                       << "2026112081008"
                                       << "2026112001000";
        QTest::newRow("orders/id") << "orders/id"
                                   << "2026112001000"
                                   << "2026112111011";
        QTest::newRow("orders/confirm") << "orders/confirm"
                                        << "2026112001000"
                                        << "2026112041004";
        QTest::newRow("standard cancel") << "ci/order/standard/cancel"
                                         << "6001"
                                         << "6002";
        QTest::newRow("standard delete") << "ci/order/standard/delete"
                                         << "6002"
                                         << "6014";
        QTest::newRow("custom delete") << "ci/order/delete"
                                       << "7001"
                                       << "7005";
        QTest::newRow("custom cancel") << "ci/order/cancel"
                                       << "7002"
                                       << "7001";
        QTest::newRow("standard confirm") << "ci/order/standard/confirm"
                                          << "6012"
                                          << "6013";
        // The refund takes the same order that "orders/confirm" accepts, and refuses the one that
        // can still be cancelled.
        QTest::newRow("product refund") << "common/order/o2o/refund"
                                        << "2026112001000"
                                        << "2026112041004";
        // The same split for service orders: 6002, which can be cancelled, gets no refund, while
        // 6003 does.
        QTest::newRow("service refund") << "ci/service/refund/apply"
                                        << "6002"
                                        << "6003";
    }

    // The refund records: those of the file, and the first step of a refund asked for meanwhile,
    // which moves its order on.
    void refundRecords() {
        Orders o;
        // Product refunds come as a list of records, the service refund further down as a single
        // map.
        const auto productRecords = [&o](const QString& id) {
            return o.post("common/order/view/refund", {{"orderId", id}}).value("data").toList();
        };
        QCOMPARE(productRecords("2026112171017").first().toMap().value("status").toString(),
                 QStringLiteral("REFUNDCANCEL"));
        QVERIFY(!productRecords("2026112171017").first().toMap().value("operRemark").toString().isEmpty());
        // Without a refund, a product order gives an empty list, whereas the service call answers
        // with a message. Both are checked before the refunds are asked for, since those create
        // the records.
        QVERIFY(productRecords("2026112041004").isEmpty());
        QCOMPARE(o.post("ci/service/refund/view", {{"orderId", "6003"}}).value("msg").toString(),
                 DemoMallRefunds::kNoRecord);

        QCOMPARE(o.post("common/order/o2o/refund", {{"orderId", "2026112041004"}, {"remark", "买多了"}})
                     .value("code")
                     .toInt(),
                 200);
        const QVariantMap product = productRecords("2026112041004").first().toMap();
        // A new refund starts at this status, unlike the seeded record above, which has already
        // ended as cancelled. The amount is in fen, so 1990 is 19.90 yuan.
        QCOMPARE(product.value("status").toString(), QStringLiteral("YGTAPWATER"));
        QCOMPARE(product.value("actualAmount").toInt(), 1990);
        // Nineteen characters is the length of "yyyy-MM-dd HH:mm:ss". The value depends on when
        // the test runs, so only its length can be compared.
        QCOMPARE(product.value("beginTime").toString().size(), 19);
        QVERIFY(o.statuses(o.products("10001", "false"), "appStatus").count("A") == 3);
        // The refund moved the order into history as "AR". The seed has one such order there, as
        // the eight different statuses in listsByFilter() show, so there are now two.
        QVERIFY(o.statuses(o.products("10001", "true"), "appStatus").count("AR") == 2);

        // An empty buyer message is accepted; the reason is optional.
        QCOMPARE(
            o.post("ci/service/refund/apply", {{"orderId", "6003"}, {"buyerMsg", ""}}).value("code").toInt(),
            200);
        const QVariantMap service =
            o.post("ci/service/refund/view", {{"orderId", "6003"}}).value("data").toMap();
        QCOMPARE(service.value("refundStatus").toInt(), 0);
        QCOMPARE(service.value("refundAmount").toInt(), 21000);
        // Fetched again after the refund, because the order's own status has to change as well as
        // the refund record: 6003 now stands at 7.
        const QVariantList standard =
            o.servicePage("ci/order/standard/app/list", "listType", 0).value("result").toList();
        for (const QVariant& order : standard)
            if (order.toMap().value("id").toInt() == 6003) QCOMPARE(order.toMap().value("status").toInt(), 7);
    }
    void rowCalls() {
        QFETCH(QString, path);
        QFETCH(QString, refusedId);
        QFETCH(QString, allowedId);
        // One server serves all the calls below, so the second try on the allowed order meets the
        // state that the first one left.
        Orders o;
        QVariantMap refused = o.post(path, {{"orderId", refusedId}});
        QCOMPARE(refused.value("code").toInt(), 300);
        // A wrong state and an unknown id both give code 300, so the text is what tells them
        // apart.
        QCOMPARE(refused.value("msg").toString(), DemoMallOrders::kNotNow);
        QCOMPARE(o.post(path, {{"orderId", allowedId}}).value("code").toInt(), 200);
        // Done once: the order has left the state the call needs.
        QCOMPARE(o.post(path, {{"orderId", allowedId}}).value("code").toInt(), 300);
        QCOMPARE(o.post(path, {{"orderId", "nope"}}).value("msg").toString(), DemoMallOrders::kNoSuchOrder);
    }

    // The reviewable orders: products received, refunded or reviewed in pages, with the fields the
    // writer sends; a review marks its item once and the order's last one turns S into C; a
    // service comment turns 12 into 13 once.
    void reviewsAndComments() {
        Orders o;
        // Serves both the review and the comment pages, whose requests take the same fields. It
        // returns the data map because the two name their lists differently, "resultList" and
        // "result".
        const auto page = [&o](const char* path, int pageNo) {
            return o.post(QLatin1String(path), {{"userId", "10001"}, {"pageNo", pageNo}, {"pageSize", 10}})
                .value("data")
                .toMap();
        };
        const QVariantList first = page("appraisal/user/page", 1).value("resultList").toList();
        QCOMPARE(first.size(), 10);
        // Ten on the first page and two on the second make twelve reviewable orders.
        QCOMPARE(page("appraisal/user/page", 2).value("resultList").toList().size(), 2);
        // Stays empty if the order is not on the first page, and the item count below then fails.
        QVariantMap twoItems;
        for (const QVariant& order : first) {
            QVERIFY(QStringList({"S", "SD", "C"}).contains(order.toMap().value("appStatus").toString()));
            if (order.toMap().value("orderId") == "2026111401201") twoItems = order.toMap();
        }
        const QVariantList items = twoItems.value("arrAPPProductOrderItem").toList();
        QCOMPARE(items.size(), 2);
        // Items are numbered from 1 within their order, so the second one, at index 1, has the id
        // ending in "-2".
        const QVariantMap milk = items.at(1).toMap();
        QCOMPARE(milk.value("orderItemId").toString(), QStringLiteral("2026111401201-2"));
        QCOMPARE(milk.value("productId").toString(), QStringLiteral("p1003"));
        QCOMPARE(milk.value("amount").toInt(), 1580); // the unit price, as every order item keeps it
        QCOMPARE(twoItems.value("orderType").toString(), QStringLiteral("01"));

        // The product is fixed to p1003, which is what item 2026111401201-2 holds; only the item
        // and the grade vary.
        const auto review = [&o](const QString& item, const QString& grade) {
            return o.post("appraisal/add",
                          {{"orderItemId", item},
                           {"appraisalStatus", grade},
                           {"description", "好"},
                           {"productId", "p1003"},
                           {"userId", "10001"}},
                          true);
        };
        // The two refused calls come first and must leave the item untouched, or the valid review
        // after them would be turned down as a repeat.
        QCOMPARE(review("2026111401201-2", "GREAT").value("msg").toString(), DemoMallAppraisals::kBadGrade);
        QCOMPARE(review("nope", "GOOD").value("msg").toString(), DemoMallAppraisals::kNoSuchItem);
        QCOMPARE(review("2026111401201-2", "GOOD").value("code").toInt(), 200);
        QCOMPARE(review("2026111401201-2", "GOOD").value("msg").toString(),
                 DemoMallAppraisals::kReviewedAlready);
        // Asks for the page again, since twoItems is a copy from before the review. This single
        // review completes the order, so its other item was not waiting for one.
        for (const QVariant& order : page("appraisal/user/page", 1).value("resultList").toList())
            if (order.toMap().value("orderId") == "2026111401201") {
                QCOMPARE(order.toMap().value("appStatus").toString(), QStringLiteral("C"));
                QCOMPARE(order.toMap().value("appraisalStatus").toString(), QStringLiteral("Y"));
            }

        QVariantMap comments = page("service/servicemerchant/user/comments", 1);
        QCOMPARE(comments.value("totalPage").toInt(), 1);
        // These pages show 5 for an order waiting for its comment and 6 for one that has it, while
        // the standard list uses 12 and 13 for the same step.
        QCOMPARE(o.statuses(comments.value("result").toList(), "orderStatus"),
                 (QStringList{"5", "5", "5", "5", "6"}));
        const QVariantMap waiting = comments.value("result").toList().first().toMap();
        QCOMPARE(waiting.value("orderId").toInt(), 6020);
        // The item repeats the order's own time, so a client can read it from either place.
        QCOMPARE(waiting.value("items").toList().first().toMap().value("rawTime").toString(),
                 waiting.value("rawTime").toString());
        // A rating without text is enough. The same body is sent twice: the first call uses up the
        // waiting state, so the second is refused.
        const QVariantMap comment{{"orderId", 6020}, {"commentStar", 4}, {"commentMsg", ""}};
        QCOMPARE(o.post("ci/order/standard/comment", comment, true).value("code").toInt(), 200);
        QCOMPARE(o.post("ci/order/standard/comment", comment, true).value("msg").toString(),
                 DemoMallOrders::kNotNow);
        comments = page("service/servicemerchant/user/comments", 1);
        // Only the first entry changed, from 5 to 6. A commented order keeps its place in the
        // list.
        QCOMPARE(o.statuses(comments.value("result").toList(), "orderStatus"),
                 (QStringList{"6", "5", "5", "5", "6"}));
    }
};
} // namespace

// The class has Q_OBJECT but lives in a .cpp file, so its moc output has to be included at the
// end, once the class is fully declared.
NW_TEST(DemoMallOrdersTest)
#include "DemoMallOrdersTest.moc"
