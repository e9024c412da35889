/*
 * Calls LSOrderNetHelper against two simulated servers, one for the REST base and one for the API
 * base, and checks both ends of each exchange: the request as the server got it and the callback
 * as the caller got it. The table-driven tests pick a method by its name; call() makes the real
 * call and gathers what the callbacks deliver in an Outcome. The simulator's reply has to be set
 * before the call, and results come in later through the event loop, so a test waits for a count
 * to change before it reads the rest. The cancel and cart count tests call the helper themselves,
 * as they need the returned task or an empty callback.
 */
#include "OrderFixture.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/LSOrderNetHelper.h"
#include "net/AppHTTPClient.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpClient.h"
#include "sim/mall/MallApiServerSim.h"
#include "sim/mall/MallRestServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QJsonObject>

using namespace OrderTest;

// The product orders' helper over real sockets: each method's request, what its callbacks get,
// and the cart count it writes.
class OrderNetHelperTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallRestServerSim>> m_rest;
    // Only getProductOrderWithId is served here; the other methods called in this class go to
    // m_rest. The "rest" column of the tables picks between the two.
    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_api;

    // What the callbacks of one call left behind. Both failure forms raise the same counter, but
    // each fills its own field: "failed" for a FailedRequest, "error" for a bare HttpError.
    // Counters rather than flags let a test notice a callback that ran twice.
    struct Outcome {
        int successes = 0;
        int failures = 0;
        QVariant reply;
        FailedRequest failed;
        HttpError error;
    };

    // Calls the method by name with the id "o 7" or the fields {"orderId": "o7", "n": 2}.
    QPointer<HttpClient> call(const QString& name, Outcome& out) {
        // The callbacks hold "out" by reference, so the Outcome must live until the request has
        // ended. The tests keep it as a local and wait for a callback before they return.
        auto ok = [&out](const QVariant& reply) {
            ++out.successes;
            out.reply = reply;
        };
        auto failed = [&out](const FailedRequest& request) {
            ++out.failures;
            out.failed = request;
        };
        auto erred = [&out](const HttpError& error) {
            ++out.failures;
            out.error = error;
        };
        // "n" is a number here on purpose: a form body carries it as the text "2", a JSON body as
        // the number 2, and requests() expects exactly that difference.
        const QVariantMap fields{{"orderId", "o7"}, {"n", 2}};
        // The ampersand in the id checks the escaping: the expected query is merchantId=m%261.
        // Sent as it stands, "m&1" would end the value at "m" and begin a second parameter.
        if (name == "getDistributionRange") return LSOrderNetHelper::getDistributionRange("m&1", ok, failed);
        if (name == "getConfirmOrderInfo") return LSOrderNetHelper::getConfirmOrderInfo("o7", ok, failed);
        if (name == "addCommoditiesOrderWithParam")
            return LSOrderNetHelper::addCommoditiesOrderWithParam(fields, ok, failed);
        if (name == "getProductOrderWithId") {
            // The request goes on the shared form client, which carries it.
            HttpTask* request = LSOrderNetHelper::getProductOrderWithId("o7", ok, failed);
            // This method returns a task, not a client, so the client is handed back only if it
            // really holds that task. Otherwise the result is null, and requests() stops at its
            // carrier check.
            return request && AppHTTPClient::sharePravo()->tasks().contains(request)
                       ? AppHTTPClient::sharePravo()
                       : nullptr;
        }
        if (name == "updateOrderInfo") return LSOrderNetHelper::updateOrderInfo(fields, ok, failed);
        if (name == "getUserReceiptSuccess") return LSOrderNetHelper::getUserReceiptSuccess(ok, failed);
        if (name == "getOrderOnSaleStatus") return LSOrderNetHelper::getOrderOnSaleStatus("o7", ok, failed);
        if (name == "onceMoreAdd") return LSOrderNetHelper::onceMoreAdd("o7", ok, erred);
        if (name == "cancelOrders") return LSOrderNetHelper::cancelOrders("o7", ok, erred);
        // A name that matches no method gives null, so a misspelt row in requests() fails at once.
        // failures() ignores the result, and there it would show as a wait for a failure that
        // never comes.
        return nullptr;
    }

private Q_SLOTS:
    // Runs before each row of a table as well as before each test, so both servers start with no
    // recorded requests. requests() depends on that when it expects exactly one.
    void init() {
        TestSupport::freshState();
        Timer::setRate(5);
        m_rest = std::make_unique<RoleSimFixture<MallRestServerSim>>(EndpointTable::Server::MallRest);
        m_api = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
    }
    void cleanup() {
        m_rest.reset();
        m_api.reset();
    }

    // Each method's request as the server gets it, and the reply as its success callback gets it.
    void requests_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rest");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target"); // path and query as sent
        QTest::addColumn<QString>("body");   // "form", "json" or "" for none
        QTest::addColumn<bool>("whole");     // the success callback gets the whole reply
        QTest::newRow("distribution range") << "getDistributionRange" << true << "GET"
                                            << "/distributionRange?merchantId=m%261"
                                            << "" << true;
        QTest::newRow("confirm info") << "getConfirmOrderInfo" << true << "GET"
                                      << "/orders/o7/confirm"
                                      << "" << true;
        QTest::newRow("add order") << "addCommoditiesOrderWithParam" << true << "POST"
                                   << "/productOrders"
                                   << "json" << true;
        QTest::newRow("product order") << "getProductOrderWithId" << false << "POST"
                                       << "/api/productOrders/id"
                                       << "form" << true;
        QTest::newRow("update order") << "updateOrderInfo" << true << "PATCH"
                                      << "/orders"
                                      << "form" << true;
        QTest::newRow("user invoices") << "getUserReceiptSuccess" << true << "GET"
                                       << "/orders/userInvoices"
                                       << "" << true;
        QTest::newRow("on sale") << "getOrderOnSaleStatus" << true << "GET"
                                 << "/orders/o7/occupy"
                                 << "" << true;
        // The order id travels in the form alone and the path is just "/". The last column is
        // false, so the callback is expected to get the inner data and not the envelope around it.
        QTest::newRow("once more, the bare base") << "onceMoreAdd" << true << "POST"
                                                  << "/"
                                                  << "form" << false;
        // The reverse of the row above: the id is in the path and the POST has an empty body.
        QTest::newRow("cancel") << "cancelOrders" << true << "POST"
                                << "/orders/o7/cancel"
                                << "" << false;
    }
    void requests() {
        QFETCH(QString, name);
        QFETCH(bool, rest);
        QFETCH(QString, method);
        QFETCH(QString, target);
        QFETCH(QString, body);
        QFETCH(bool, whole);
        const QVariantMap data{{"k", "v"}};
        // The fallback is not tied to a path, so a request to a wrong address is still answered
        // and then fails on the comparison of its target, which shows the address that was sent.
        m_rest->server().setFallback([data](const SimRequest&) {
            return SimResponse::json(MallRestServerSim::successEnvelope(data));
        });
        m_api->server().setFallback([this, data](const SimRequest&) {
            return SimResponse::json(m_api->server().successEnvelope(data));
        });
        Outcome out;
        // Checked before the event loop runs again, because a client may delete itself once its
        // request has ended and the pointer would then be null.
        const QPointer<HttpClient> carrier = call(name, out);
        QVERIFY(carrier);
        if (!rest) QCOMPARE(carrier.data(), static_cast<HttpClient*>(AppHTTPClient::sharePravo()));
        QTRY_COMPARE(out.successes, 1);
        QCOMPARE(out.failures, 0);
        // The cast gives both branches of the conditional a common type; the two simulators are
        // different classes that share only the SimHttpServer base.
        SimHttpServer& server = rest ? static_cast<SimHttpServer&>(m_rest->server()) : m_api->server();
        QCOMPARE(server.requests().size(), 1);
        const SimRequest request = server.lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        // The two methods that take a bare order id send it as their only field. The others were
        // given the fields from call(), with "n" read back from a form as text.
        const QVariantMap fields = name == "getProductOrderWithId" || name == "onceMoreAdd"
                                       ? QVariantMap{{"orderId", "o7"}}
                                       : QVariantMap{{"orderId", "o7"}, {"n", "2"}};
        if (body == "form") {
            QCOMPARE(request.form, fields);
        } else if (body == "json") {
            // Sixteen characters is the length of "application/json", so a charset that follows it
            // in the header does not fail the test.
            QCOMPARE(request.header("Content-Type").left(16), QByteArray("application/json"));
            QCOMPARE(request.json.toMap(), (QVariantMap{{"orderId", "o7"}, {"n", 2}}));
        } else {
            QVERIFY(request.body.isEmpty());
        }
        // The two servers name their status differently: the REST envelope has "statusCode" with
        // "000000", the API envelope "code" with 200. Finding it in the reply shows that the
        // envelope was not stripped.
        if (whole)
            QCOMPARE(out.reply.toMap().value(rest ? "statusCode" : "code").toString(),
                     rest ? QStringLiteral("000000") : QStringLiteral("200"));
        else
            QCOMPARE(out.reply.toMap(), data); // the payload the envelope rule selected
    }

    // A failed request goes to the failure callback: the failed request itself where the caller
    // can ask whether it was cancelled, the error for the two POST forms.
    void failures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rest");
        for (const char* name : {"getDistributionRange", "getConfirmOrderInfo",
                                 "addCommoditiesOrderWithParam", "updateOrderInfo", "getUserReceiptSuccess",
                                 "getOrderOnSaleStatus", "onceMoreAdd", "cancelOrders"})
            QTest::newRow(name) << QString(name) << true;
        QTest::newRow("getProductOrderWithId") << "getProductOrderWithId" << false;
    }
    void failures() {
        QFETCH(QString, name);
        QFETCH(bool, rest);
        const SimResponse drop = SimResponse::drop();
        if (rest)
            m_rest->server().setFallback([drop](const SimRequest&) { return drop; });
        else
            m_api->server().setFallback([drop](const SimRequest&) { return drop; });
        Outcome out;
        call(name, out);
        QTRY_COMPARE(out.failures, 1);
        QCOMPARE(out.successes, 0);
        // Reads the field that this method's kind of failure callback fills; the other one is
        // still as it was constructed. A lost connection has to count as an error but not as a
        // cancel, since callers tell the two apart.
        const bool errorForm = name == "onceMoreAdd" || name == "cancelOrders";
        const HttpError error = errorForm ? out.error : out.failed.error;
        QVERIFY(error.isError());
        QVERIFY(!error.isCancelled());
        if (!errorForm) QVERIFY(out.failed.url.isValid());
    }

    // The order detail's request cancelled through the request it was handed: the failure
    // callback's request says so.
    void cancelledProductOrder() {
        // The server takes the request and stays silent, so the request is still open when it is
        // cancelled and no reply can get in first.
        m_api->server().setFallback([](const SimRequest&) { return SimResponse::silent(); });
        Outcome out;
        HttpTask* request = LSOrderNetHelper::getProductOrderWithId(
            "o7", [&out](const QVariant&) { ++out.successes; },
            [&out](const FailedRequest& failed) {
                ++out.failures;
                out.failed = failed;
            });
        // Waits until the request has reached the server, so the cancel hits one under way and not
        // one that was never sent.
        QVERIFY(m_api->server().waitForRequests(1));
        request->cancel();
        QTRY_COMPARE(out.failures, 1);
        QVERIFY(out.failed.error.isCancelled());
        QCOMPARE(out.failed.method, QStringLiteral("POST"));
        QCOMPARE(out.failed.url.path(), QStringLiteral("/api/productOrders/id"));
        QCOMPARE(out.successes, 0);
    }

    // The new order's reply writes the cart count only for the text "000000", and only for a
    // caller that listens; the caller gets the whole reply either way.
    void cartCount_data() {
        QTest::addColumn<QVariant>("statusCode");
        QTest::addColumn<bool>("listens");
        // The stored count starts at 3 and the reply carries 7, so 7 means the reply was written
        // and 3 means it was left alone. "posts" is the number of "refuBadge" notifications that
        // go with it.
        QTest::addColumn<qlonglong>("count");
        QTest::addColumn<int>("posts");
        QTest::newRow("000000") << QVariant("000000") << true << 7LL << 1;
        QTest::newRow("numeric 0") << QVariant(0) << true << 3LL << 0;
        QTest::newRow("refused") << QVariant("100001") << true << 3LL << 0;
        QTest::newRow("000000, nobody listens") << QVariant("000000") << false << 3LL << 0;
    }
    void cartCount() {
        QFETCH(QVariant, statusCode);
        QFETCH(bool, listens);
        QFETCH(qlonglong, count);
        QFETCH(int, posts);
        LSCartCount::write(3);
        const QJsonObject reply{{"statusCode", QJsonValue::fromVariant(statusCode)},
                                {"data", QJsonObject{{"shoppingCartProductNum", 7}}},
                                {"statusMsg", "x"}};
        m_rest->server().setReply("POST", "productOrders", SimResponse::json(reply));
        // Created after the write of 3, so a notification from that write is not counted and
        // badge.count holds only what the reply caused.
        NotificationCounter badge(QStringLiteral("refuBadge"));
        int heard = 0;
        QVariant got;
        LSDefaultHTTPHelper::Response success;
        if (listens)
            success = [&](const QVariant& r) {
                ++heard;
                got = r;
            };
        // Where nobody listens no callback runs, so the tests cannot wait on one. The client's own
        // end, seen as this pointer turning null, is the signal that works for every row of the
        // table.
        const QPointer<HttpClient> manager =
            LSOrderNetHelper::addCommoditiesOrderWithParam({{"userId", "10001"}}, success, {});
        QVERIFY(m_rest->server().waitForRequests(1));
        // The manager goes once its request has ended.
        QTRY_VERIFY(!manager);
        QCOMPARE(heard, listens ? 1 : 0);
        if (listens) QCOMPARE(got.toMap().value("statusCode"), statusCode);
        QCOMPARE(LSCartCount::stored(), count);
        QCOMPARE(badge.count, posts);
    }
};

NW_TEST(OrderNetHelperTest)
#include "OrderNetHelperTest.moc"
