/*
 * Drives the shop's catalogue, recommendation, cart and order helpers against two simulated
 * servers and checks both the request sent and what the callbacks receive. The table tests name an
 * operation in a data row, run() turns that name into a helper call, and a MallRestRecorder
 * collects the outcome while the event loop turns. The test then reads the request back from the
 * simulator that the row names. Both simulators are rebuilt around each row, so request counts
 * start from zero. Two further tests cover the tile mapping and the recommendation call that has
 * no fields.
 */
#include "MallRestRecorder.h"
#include "net/AppHTTPClient.h"
#include "net/EndpointTable.h"
#include "shell/LSClassIfication.h"
#include "shell/LSGetHotClass.h"
#include "shell/LSOrderHelper.h"
#include "shell/LSRequestObj.h"
#include "shell/LSShoppingCartNetHelper.h"
#include "sim/mall/MallApiServerSim.h"
#include "sim/mall/MallRestServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QTest>

using TestSupport::json;

namespace {
// Runs the named helper operation with the arguments a page would give it.
void run(const QString& op, MallRestRecorder& r) {
    // Shared by the four cart operations below. The quantity is text, so the form and JSON bodies
    // carry the same value, and the `cart` fields expected in operations_data() have to match this
    // map.
    const QVariantMap cartFields{{"productId", "p1"}, {"productQuantity", "2"}};
    // The names are matched exactly against the `op` column, so a new row needs a branch here as
    // well. QFAIL only returns from run(): the calling test goes on to recorder.wait(), which then
    // times out because no callback comes.
    if (op == "getCategory")
        LSClassIfication::getCategory("products", {{"villageId", "12"}, {"start", "0"}, {"count", "10"}},
                                      r.single());
    else if (op == "getAllActivityWithTypeId")
        LSClassIfication::getAllActivityWithTypeId("01", r.single());
    else if (op == "getAllActivity")
        LSClassIfication::getAllActivity("activities/list", r.single());
    else if (op == "getHomeNestwick")
        LSClassIfication::getHomeNestwick("homeList", r.single());
    else if (op == "getProductListByMonthlySales")
        LSClassIfication::getProductListByMonthlySales("products/sales", r.single());
    else if (op == "getProductListByProductPrice")
        LSClassIfication::getProductListByProductPrice("products/price", r.single());
    else if (op == "getSportsDescription")
        LSClassIfication::getSportsDescription(
            "products/productId", {{"productId", "p1"}, {"activitiesId", ""}, {"skuCode", "s1"}}, r.single());
    else if (op == "getJPHD")
        LSClassIfication::getJPHD("jphd", r.single());
    else if (op == "getReceiptType")
        LSClassIfication::getReceiptType("invoiceCategories", r.single());
    else if (op == "getOnSaleProductsCount")
        LSClassIfication::getOnSaleProductsCount(
            {{"skuCode", QVariantList{"s1"}}, {"userId", "7"}, {"activitiesId", "a1"}}, r.success(),
            r.failedRequest());
    else if (op == "getBuyedProdcuts")
        LSClassIfication::getBuyedProdcuts("orders/O1/products", r.success(), r.failedRequest());
    else if (op == "getSkuOptions")
        LSClassIfication::getSkuOptions("p1", QString(), "s1", r.success(), r.failedRequest());
    else if (op == "LSGetHotClass::getAllActivity")
        LSGetHotClass::getAllActivity(
            QVariantMap{{"villageId", "12"}, {"recommendType", "hot"}, {"productType", "01"}}, r.single());
    else if (op == "searchProductsInCarts")
        LSShoppingCartNetHelper::searchProductsInCarts("shoppingCarts/7", r.success(), r.failedRequest());
    else if (op == "deleteProdcutsInCats")
        LSShoppingCartNetHelper::deleteProdcutsInCats({{"ids", QVariantList{"1", "2"}}, {"userId", "7"}},
                                                      r.success(), r.failedRequest());
    else if (op == "addProdcutToCart")
        LSShoppingCartNetHelper::addProdcutToCart(cartFields, r.success(), r.failedRequest());
    else if (op == "editProdcutToCart")
        LSShoppingCartNetHelper::editProdcutToCart(cartFields, "shoppingCarts/5", r.success(),
                                                   r.failedRequest());
    else if (op == "addProdcutTotal")
        LSShoppingCartNetHelper::addProdcutTotal(cartFields, r.success(), r.failedRequest());
    else if (op == "addProdcutIncrement")
        LSShoppingCartNetHelper::addProdcutIncrement(cartFields, r.success(), r.failedRequest());
    else if (op == "deleteOrderId")
        LSOrderHelper::deleteOrderId("O1", r.success(), r.failedRequest());
    else if (op == "cancelOrder")
        LSOrderHelper::cancelOrder("O1", r.success(), r.failedWithError());
    else if (op == "getShopOrderInfo")
        LSOrderHelper::getShopOrderInfo("O1", r.success(), r.failedRequest());
    else if (op == "onceBuy")
        LSOrderHelper::onceBuy("O1", r.success(), r.failedWithError());
    else if (op == "updateOrder")
        LSOrderHelper::updateOrder({{"orderId", "O1"}, {"status", "2"}}, r.success(), r.failedWithError());
    else if (op == "updatePaymentOrder")
        LSOrderHelper::updatePaymentOrder({{"payId", "P9"}}, r.success(), r.failedWithError());
    else
        QFAIL("unknown operation");
}
} // namespace

// Every operation of the catalogue, recommendation, cart and order helpers: the server it reaches,
// its method, path and fields, and what its callbacks get.
class MallApiHelpersTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each data row as well as each plain test, which is what lets the
    // tests expect exactly one request on a server.
    void init() {
        TestSupport::freshState();
        m_restFixture = std::make_unique<RoleSimFixture<MallRestServerSim>>(EndpointTable::Server::MallRest);
        m_apiFixture = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        // These tests look at the requests the helpers send: every path answers an empty success
        // ({"statusCode":"000000","data":[]} and {"code":200,"data":{}}).
        m_restFixture->server().setDefaultPayload(QVariantList());
        // A map here and a list on the REST side keep the two default replies distinct, so a
        // result also shows which server answered.
        m_apiFixture->server().setDefaultPayload(QVariantMap());
    }
    // Releases the fixtures in reverse order of creation. Left to the next init(), the old ones
    // would still be alive during freshState() and while their replacements were being
    // constructed.
    void cleanup() {
        m_apiFixture.reset();
        m_restFixture.reset();
    }

    // One row per operation. The columns are filled by position, so their order here, the stream
    // order in `row` and the types fetched in operations() must change together.
    void operations_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("server"); // "rest" or "api"
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body"); // "none", "form" or "json"
        // Expected body fields as a variant map. It stays invalid for "none" rows, where
        // operations() checks for an empty body and does not read this column.
        QTest::addColumn<QVariant>("fields");
        QTest::addColumn<bool>("ruled"); // the reply rule's result, not the whole reply

        const QVariant none;
        const QVariant cart = json(R"({"productId":"p1","productQuantity":"2"})");
        // The operation name serves as both row tag and `op` value, so a failing row names its
        // helper. Tags should stay unique, which is why the second getAllActivity carries its
        // class name.
        auto row = [](const char* op, const char* server, const char* method, const char* path,
                      const char* body, const QVariant& fields, bool ruled = false) {
            QTest::newRow(op) << op << server << method << path << body << fields << ruled;
        };
        row("getCategory", "api", "POST", "/api/products", "json",
            json(R"({"villageId":"12","start":"0","count":"10"})"));
        // run() passes only "01". The path, both field names and the "asc" sort order are supplied
        // by the helper, so this row pins them down.
        row("getAllActivityWithTypeId", "api", "POST", "/api/product/categories", "form",
            json(R"({"productTypeParentsCode":"01","typeSort":"asc"})"));
        row("getAllActivity", "rest", "GET", "/activities/list", "none", none);
        // run() passes plain "homeList"; the version prefix is added on the way out. The two
        // product list rows below get it too, while "activities/list" above goes out without one.
        row("getHomeNestwick", "rest", "GET", "/V3.0.0/homeList", "none", none, true);
        row("getProductListByMonthlySales", "rest", "GET", "/V3.0.0/products/sales", "none", none, true);
        row("getProductListByProductPrice", "rest", "GET", "/V3.0.0/products/price", "none", none, true);
        // The empty activitiesId must still be sent as a field; a helper that dropped empty values
        // would fail this row.
        row("getSportsDescription", "api", "POST", "/api/products/productId", "form",
            json(R"({"productId":"p1","activitiesId":"","skuCode":"s1"})"));
        row("getJPHD", "rest", "GET", "/jphd", "none", none);
        row("getReceiptType", "rest", "GET", "/invoiceCategories", "none", none);
        // skuCode is a list and has to arrive as a JSON array, not as joined text.
        row("getOnSaleProductsCount", "api", "POST", "/api/activities/quota", "json",
            json(R"({"skuCode":["s1"],"userId":"7","activitiesId":"a1"})"));
        row("getBuyedProdcuts", "rest", "GET", "/orders/O1/products", "none", none);
        // A missing activity id goes as "".
        row("getSkuOptions", "api", "POST", "/api/products/id/specifications", "form",
            json(R"({"productId":"p1","activitiesId":"","skuCode":"s1"})"));
        row("LSGetHotClass::getAllActivity", "api", "POST", "/api/products/recommendation", "form",
            json(R"({"villageId":"12","recommendType":"hot","productType":"01"})"));
        row("searchProductsInCarts", "rest", "GET", "/shoppingCarts/7", "none", none);
        // This DELETE carries a JSON body with the ids, unlike deleteOrderId, which names its
        // order in the path and sends no body.
        row("deleteProdcutsInCats", "rest", "DELETE", "/shoppingCarts", "json",
            json(R"({"ids":["1","2"],"userId":"7"})"));
        row("addProdcutToCart", "rest", "POST", "/shoppingCarts", "form", cart);
        row("editProdcutToCart", "rest", "PATCH", "/shoppingCarts/5", "form", cart);
        row("addProdcutTotal", "rest", "POST", "/shoppingCarts/total", "form", cart);
        // Takes the same fields as the other cart writes, but goes to the mall API as JSON where
        // those go to the REST server as a form.
        row("addProdcutIncrement", "api", "POST", "/api/shoppingCarts/increment", "json", cart);
        row("deleteOrderId", "rest", "DELETE", "/orders/O1", "none", none, true);
        // The order id travels twice, in the path and as a form field. For onceBuy below it is in
        // the form only.
        row("cancelOrder", "rest", "POST", "/orders/O1/cancel", "form", json(R"({"orderId":"O1"})"), true);
        row("getShopOrderInfo", "rest", "GET", "/productOrders/O1", "none", none, true);
        row("onceBuy", "rest", "POST", "/shoppingCarts/orderProduct", "form", json(R"({"orderId":"O1"})"),
            true);
        row("updateOrder", "rest", "PATCH", "/orders", "form", json(R"({"orderId":"O1","status":"2"})"),
            true);
        row("updatePaymentOrder", "rest", "PATCH", "/paymentOrders", "form", json(R"({"payId":"P9"})"), true);
    }
    // Runs one row: a single call, a single request on the named server and a single success
    // callback.
    void operations() {
        QFETCH(QString, op);
        QFETCH(QString, server);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(QVariant, fields);
        QFETCH(bool, ruled);
        // Only the expected server is inspected. A helper that went to the other one would leave
        // this one with no requests and fail the size check.
        SimHttpServer& sim = serverFor(server);
        MallRestRecorder recorder;
        run(op, recorder);
        // False on a timeout and also when more than one callback ran, so this checks for exactly
        // one answer; the next line then checks that it was a success.
        QVERIFY(recorder.wait());
        QCOMPARE(recorder.successes, 1);

        QCOMPARE(sim.requests().size(), 1);
        const SimRequest request = sim.lastRequest();
        QCOMPARE(request.method, method);
        QCOMPARE(request.path, path);
        // No operation here may put fields in the query string; they belong in the path or the
        // body.
        QVERIFY(request.queryItems.isEmpty());
        if (body == QLatin1String("form")) {
            QCOMPARE(request.mediaType(), QByteArray("application/x-www-form-urlencoded"));
            QCOMPARE(QVariant(request.form), fields);
        } else if (body == QLatin1String("json")) {
            QCOMPARE(request.mediaType(), QByteArray("application/json"));
            QCOMPARE(request.json, fields);
        } else {
            QVERIFY(request.body.isEmpty());
        }

        // The REST simulator answers {"statusCode":"000000","data":[]}, the mall API one
        // {"code":200,"data":{}}: the rule hands over the list, the others the whole reply.
        const QVariant expected = ruled ? json("[]")
                                  : server == QLatin1String("rest")
                                      ? json(R"({"statusCode":"000000","data":[]})")
                                      : json(R"({"code":200,"data":{}})");
        // The `ruled` test comes first in the choice above, and the rows that set it are all REST
        // rows, hence the bare list. For example, getHomeNestwick expects [], while getReceiptType
        // expects the whole {"statusCode":"000000","data":[]}.
        QCOMPARE(recorder.result, expected);
    }

    // A REST refusal reaches the success side unchanged; no answer reaches the failure side with
    // the failed request.
    void outcomesOfTheRawOperations_data() {
        // The rows cover both callback shapes, both servers and the reply rule. An operation added
        // here must report failure through failedRequest() or single(): failedWithError() leaves
        // the recorder's `request` untouched, and the checks on the dropped call read it.
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::newRow("single callback, REST") << "getAllActivity"
                                               << "rest"
                                               << "GET"
                                               << "/activities/list";
        QTest::newRow("single callback, rule") << "getHomeNestwick"
                                               << "rest"
                                               << "GET"
                                               << "/V3.0.0/homeList";
        QTest::newRow("two callbacks, REST") << "addProdcutTotal"
                                             << "rest"
                                             << "POST"
                                             << "/shoppingCarts/total";
        QTest::newRow("two callbacks, mall API") << "getSkuOptions"
                                                 << "api"
                                                 << "POST"
                                                 << "/api/products/id/specifications";
    }
    // Makes the same call twice, first answered with a refusal and then with no answer at all.
    void outcomesOfTheRawOperations() {
        QFETCH(QString, op);
        QFETCH(QString, server);
        QFETCH(QString, method);
        QFETCH(QString, path);
        SimHttpServer& sim = serverFor(server);
        // One body serves both servers: it holds the REST style statusCode and statusMsg next to
        // the mall API's numeric code.
        const QVariant refusal = json(R"({"statusCode":"200001","statusMsg":"商品已下架","code":300})");
        sim.script(method, path, SimResponse::json(refusal));
        MallRestRecorder refused;
        run(op, refused);
        QVERIFY(refused.wait());
        QCOMPARE(refused.successes, 1);
        // Under the reply rule the success side gets just the message text. Callers of such a
        // helper therefore have to tell a refusal's string from the usual list.
        QCOMPARE(refused.result,
                 op == QLatin1String("getHomeNestwick") ? QVariant(QStringLiteral("商品已下架")) : refusal);

        sim.script(method, path, SimResponse::drop());
        // A new recorder is needed for the second call. The first already counts as answered, so
        // its wait() would not wait for this reply.
        MallRestRecorder dropped;
        run(op, dropped);
        QVERIFY(dropped.wait());
        QCOMPARE(dropped.failures, 1);
        // Still invalid because only the success callback assigns a result.
        QVERIFY(!dropped.result.isValid());
        QCOMPARE(dropped.request.method, method);
        QCOMPARE(dropped.request.url.path(), path);
        QVERIFY(dropped.request.error.isError());
    }

    // Expected list path, type code and type name for each home tile number.
    void getShopMoreMapsTilesToLists_data() {
        QTest::addColumn<int>("tile");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        const QString byClass = QStringLiteral("product/getProductListByProductClass");
        const QString activities = QStringLiteral("product/getjphdActivitiesProductList");
        QTest::newRow("1") << 1 << "0101"
                           << "蔬果" << byClass;
        QTest::newRow("2 is snacks") << 2 << "0103"
                                     << "零食" << byClass;
        // Tiles 2 and 3 cross over: tile 2 gives 0103 and tile 3 gives 0102, so the code cannot be
        // worked out from the tile number.
        QTest::newRow("3 is grain and oil") << 3 << "0102"
                                            << "粮油" << byClass;
        QTest::newRow("4") << 4 << "0104"
                           << "旅游" << byClass;
        // Tiles 0 and 5 share one outcome, the activities list with type 0000, instead of a
        // product class.
        QTest::newRow("0") << 0 << "0000"
                           << "精品活动商品" << activities;
        QTest::newRow("5") << 5 << "0000"
                           << "精品活动商品" << activities;
    }
    // getShopMore() returns the path and leaves the type and its name on the shared LSRequestObj,
    // so the call has to come before the two reads.
    void getShopMoreMapsTilesToLists() {
        QFETCH(int, tile);
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(LSClassIfication::getShopMore(tile, 3), path);
        QCOMPARE(LSRequestObj::defaultHelper()->productType(), type);
        QCOMPARE(LSRequestObj::defaultHelper()->productTypeName(), name);
    }

    // Without fields the helper returns null and sends nothing. The same recorder serves both
    // calls on purpose: a callback from the first would add to the count, and wait() accepts only
    // one in total.
    void recommendationWithoutFieldsSendsNothing() {
        MallRestRecorder recorder;
        QVERIFY(!LSGetHotClass::getAllActivity(std::nullopt, recorder.single()));
        // The request under way on the form client.
        HttpTask* sent =
            LSGetHotClass::getAllActivity(QVariantMap{{"recommendType", "new"}}, recorder.single());
        QVERIFY(sent);
        // Checked before wait() lets the event loop run, while the request is still pending. The
        // exact list also shows that the first call left no task behind.
        QCOMPARE(AppHTTPClient::sharePravo()->tasks(), QList<HttpTask*>{sent});
        QVERIFY(recorder.wait());
        QCOMPARE(m_apiFixture->server().requests().size(), 1);
    }

private:
    // Returns the common base type so that the tests treat both simulators alike. Any role other
    // than "rest" selects the mall API, and the reference holds only until cleanup().
    SimHttpServer& serverFor(const QString& role) const {
        if (role == QLatin1String("rest")) return m_restFixture->server();
        return m_apiFixture->server();
    }

    // Held by pointer so that init() can build a new pair for each row; both are null outside the
    // span from init() to cleanup().
    std::unique_ptr<RoleSimFixture<MallRestServerSim>> m_restFixture;
    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_apiFixture;
};

NW_TEST(MallApiHelpersTest)
#include "MallApiHelpersTest.moc"
