/*
 * Opens the recommended goods page on a window stack, works it by taps, pulls and callbacks, and
 * compares its rows, cart bar, stored count and sent requests with what a scripted server was told
 * to answer. Before each test, init builds a new server and stack, logs the resident in and
 * installs default routes. The route handlers read m_cart, m_products and m_cartData when a
 * request arrives, so assigning to those members changes the server's content without a new route.
 * Changing the kind of answer needs another call to serveCart or serveList. Amounts are in fen
 * throughout, and quantities in rows and in the stored count are text.
 */
#include "account/AccountFixture.h"
#include "account/HudRecorder.h"
#include "mall/MallRequestsSettled.h"
#include "mall/catalog/CatalogFixture.h"
#include "mall/catalog/product/LSActionView.h"
#include "mall/catalog/product/LSSelectTypeView.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/catalog/promotions/LSHeRecommendsTableViewCell.h"
#include "mall/home/LSHeRecommendsViewController.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"
#include "sim/mall/MallApiServerSim.h"
#include "store/NotificationNames.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"

#include <functional>

using namespace AccountTest;

namespace {
using CatalogTest::CartAnswer;
using CatalogTest::kCartDeletePath;
using CatalogTest::kCartIncrementPath;
using CatalogTest::kCartPath;
using CatalogTest::kFreightPath;
using CatalogTest::kRecommendationPath;
using CatalogTest::kSpecsPath;
using CatalogTest::productCartLine;

// The recommendations: p0 of one kind at 10 yuan plus a 3 yuan step ("sellingPrice"), p1 of one
// kind at 20 yuan, p2 of several kinds at 30 yuan.
QVariantList recommended() {
    // The single differences between the rows are deliberate: p1 carries an activity id, and p2 is
    // marked "N" for isSingle, which gives it the choose button instead of plus and minus.
    QVariantList rows;
    for (int i = 0; i < 3; ++i)
        rows << QVariantMap{{"productId", QStringLiteral("p%1").arg(i)},
                            {"productName", QStringLiteral("商品%1").arg(i)},
                            {"productPrice", 1000 * (i + 1)},
                            {"marketPrice", 1200 * (i + 1)},
                            {"listImg", QStringLiteral("/mall/p%1.png").arg(i)},
                            {"stock", 5},
                            {"isSingle", i == 2 ? "N" : "Y"},
                            {"activitiesId", i == 1 ? "a1" : ""},
                            {"skuCode", QStringLiteral("p%1-1").arg(i)},
                            {"recommendAccount", QStringLiteral("推荐%1").arg(i)}};
    // The list holds each map by value inside a QVariant, so the row is copied out, changed and
    // written back. With the step, one p0 costs 1000 + 300 = 1300 fen, the price its cart lines
    // use in these tests.
    QVariantMap first = rows[0].toMap();
    first.insert("sellingPrice", 300);
    rows[0] = first;
    return rows;
}
} // namespace

// The recommended goods page and its cart bar against a scripted mall API server: the load order
// for a guest and a resident, the cart replies, the fee line, plus, minus and removal, the sheet,
// the refresh hook and the list's own reloads and failures.
class RecommendedGoodsTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Declared after the server, so that even without cleanup the window would be destroyed first.
    std::unique_ptr<Stack> m_stack;
    // The server's product lines, each built from product id, quantity, unit price in fen and cart
    // line id. A change here reaches the page only with its next cart request.
    QVariantList m_cart;
    // The rows the next list request gets. openLoaded also waits for this many rows, so set it
    // before opening the page.
    QVariantList m_products;
    QVariantMap m_cartData; // when set, the cart's whole "data"

    // Valid only between init and cleanup, as the server is rebuilt for each test.
    MallApiServerSim& server() { return m_mall->server(); }

    // Turns a kind of outcome into a response. The payload is used for Ok alone; the other kinds
    // carry fixed messages or no answer, so callers may pass anything with them.
    SimResponse answer(CartAnswer kind, const QVariant& payload) {
        switch (kind) {
        case CartAnswer::Ok:
            return SimResponse::json(server().successEnvelope(payload));
        case CartAnswer::Refused300:
            return SimResponse::json(server().messageEnvelope(300, QStringLiteral("库存不足")));
        case CartAnswer::Relogin400:
            return SimResponse::json(server().messageEnvelope(400, QStringLiteral("登录失效")));
        case CartAnswer::Other500:
            return SimResponse::json(server().messageEnvelope(500, QStringLiteral("内部错误")));
        case CartAnswer::DataNotMap:
            // The envelope reports success, but its data is a string, so a page that looks only at
            // the code would take it for a good answer.
            return SimResponse::json(server().successEnvelope(QStringLiteral("x")));
        case CartAnswer::Dropped:
            return SimResponse::drop();
        }
        // Reached only by a value that has no case above; it then counts as a lost connection.
        return SimResponse::drop();
    }
    // Serving a path again replaces its earlier handler. Tests rely on this to let a request fail
    // first and succeed on the retry.
    void serve(const QString& path, std::function<SimResponse(const SimRequest&)> handler) {
        server().route("POST", server().fullPath(path), std::move(handler));
    }
    // The kind is fixed when the route is installed, while the data is put together for each
    // request from the members as they are then.
    void serveCart(CartAnswer kind) {
        serve(kCartPath, [this, kind](const SimRequest&) {
            // The default data also holds a service line of nine pieces at 900 fen. If the page
            // counted it, the default total of 3100 fen would grow by 8100, so the ordinary total
            // checks also prove that it is left out.
            const QVariantMap data =
                !m_cartData.isEmpty()
                    ? m_cartData
                    : QVariantMap{
                          {"ebusiness", QVariantMap{{"cartlist", m_cart}}},
                          {"service", QVariantList{QVariantMap{
                                          {"merchantId", "m1"},
                                          {"items", QVariantList{productCartLine("s1", 9, 900, "s9")}}}}}};
            return answer(kind, data);
        });
    }
    // Like serveCart, this fixes the outcome now and reads the rows at request time, so m_products
    // can change between two loads without another call.
    void serveList(CartAnswer kind) {
        serve(kRecommendationPath, [this, kind](const SimRequest&) {
            return answer(kind, QVariantMap{{"resultList", m_products}});
        });
    }
    // Returns at once, with the loads still running. Use it directly when the list is expected not
    // to arrive, since openLoaded would wait out its whole limit.
    LSHeRecommendsViewController* open() {
        auto* page = new LSHeRecommendsViewController;
        m_stack->push(page);
        return page;
    }
    // Waits up to 15 seconds until the row count matches m_products and the progress display is
    // gone, so that later taps and request counts start from a page at rest.
    LSHeRecommendsViewController* openLoaded() {
        LSHeRecommendsViewController* page = open();
        // The callers' checks fail on a list that did not load.
        [[maybe_unused]] const bool loaded = QTest::qWaitFor(
            [&] { return page->muArray().size() == m_products.size() && !ProgressHUD::isVisible(); }, 15000);
        return page;
    }
    // An index past the end gives an empty map, so a check on a missing row fails by comparison
    // and does not crash.
    static QVariantMap row(LSHeRecommendsViewController* page, int index) {
        return page->muArray().value(index).toMap();
    }
    // The row's cell, scrolled into view.
    static LSHeRecommendsTableViewCell* cell(LSHeRecommendsViewController* page, int index) {
        // The scroll is not animated, so the row is already on screen when its cell is fetched
        // below.
        page->tableview()->scrollToRowAtIndexPath({0, index}, TableView::ScrollPosition::Top, false);
        // A cell of another class comes back as null; callers that tap its buttons need a real
        // cell.
        return qobject_cast<LSHeRecommendsTableViewCell*>(
            page->tableview()->cellForRowAtIndexPath({0, index}));
    }
    // Read from the stored defaults and not from the page, so it shows what other users of the
    // count would see.
    static QString storedCount() {
        return UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ShoppingCartProductNum);
    }
    // A missing view and a hidden one both give an empty text, so a retrying comparison with a tip
    // waits until the view is really showing.
    static QString failureTip(LSBaseViewController* page) {
        LoadFailView* view = page->loadFaildView();
        return view && view->isVisible() ? view->loadFailTipLabel()->text() : QString();
    }
    // Gives the fields of each request to the path in arrival order, taking the JSON body when
    // there are no form fields.
    QList<QVariantMap> sent(const QString& path) {
        QList<QVariantMap> fields;
        for (const SimRequest& request : server().requestsTo(path))
            fields << (request.form.isEmpty() ? request.json.toMap() : request.form);
        return fields;
    }
    // The paths of the cart and list requests, in arrival order (the freight rule goes on a
    // connection of its own, so it may arrive at any point).
    QStringList order() {
        // Each request is matched against the full server path, but the short path is recorded, so
        // the result compares directly with the path constants. Requests to other paths leave no
        // entry.
        QStringList paths;
        for (const SimRequest& request : server().requests())
            for (const QString& path : {kRecommendationPath, kCartPath})
                if (request.path == server().fullPath(path)) paths << path;
        return paths;
    }
    // Builds the reply to a successful step. The page takes the line's id from
    // result.shoppingCartId and uses it to find or add the line in its cart.
    SimResponse cartIdReply(const char* cartId) {
        return answer(CartAnswer::Ok, QVariantMap{{"result", QVariantMap{{"shoppingCartId", cartId}}}});
    }

private Q_SLOTS:
    void init() {
        // State left by an earlier test must go before the login and village below are stored.
        TestSupport::freshState();
        // Timers run faster than real time here. A test that watches something short-lived, such
        // as a toast, sets the rate back to 1.
        Timer::setRate(50);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"));
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        // Restored for every test, because several tests reorder, shorten or replace the rows.
        m_products = recommended();
        // The default cart has three pieces costing 2 × 1300 + 500 = 3100 fen. p9 is not among the
        // recommendations, so it must show in the total and the count but in no row.
        m_cart = {productCartLine("p0", 2, 1300, "c1"), productCartLine("p9", 1, 500, "c9")};
        // Cleared so that the cart answer is built from m_cart again, after a test that replaced
        // the whole data.
        m_cartData.clear();
        serveList(CartAnswer::Ok);
        // The delivery fee is 500 fen and falls away from a total of 9900 fen.
        serve(kFreightPath, [this](const SimRequest&) {
            return answer(CartAnswer::Ok, QVariantMap{{"freight", 500}, {"freightAmount", 9900}});
        });
        serveCart(CartAnswer::Ok);
    }
    // The pages are destroyed while the server still exists, so no page outlives the server it
    // sends to. This object lives through all the tests, so its members have to be released by
    // hand here.
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
    }

    // A guest: the count becomes 0, the list comes at once, nothing is in the cart and a row's
    // cart button opens the login page without a request.
    void guest() {
        // This undoes the login from init and has to happen before the page opens, because the
        // page chooses its load order then.
        UserDefaults::standardUserDefaults()->setBool(false, UserDefaultsKeys::IsLogin);
        // A leftover count that is not 0 makes it visible that the page itself writes the 0
        // checked below.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("7"),
                                                        UserDefaultsKeys::ShoppingCartProductNum);
        LSHeRecommendsViewController* page = openLoaded();
        QCOMPARE(page->title(), QStringLiteral("推荐好品"));
        // The whole list is compared, so a cart request at any point of the opening would fail
        // here.
        QCOMPARE(order(), (QStringList{kRecommendationPath}));
        // The freight rule is asked for without a login too, although the bar shows no fee line
        // for an empty cart.
        QCOMPARE(server().requestsTo(kFreightPath).size(), 1);
        QCOMPARE(sent(kRecommendationPath).first(),
                 (QVariantMap{{"villageId", "101"}, {"recommendType", "recommend"}}));
        QCOMPARE(storedCount(), QStringLiteral("0"));
        // The count is the text "0" and not a missing value, so rows have a quantity even when no
        // cart was loaded.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(row(page, i).value("productMallNum"), QVariant("0"));
        QVERIFY(page->cartBar()->noCartMsgLbl()->isVisible());
        QCOMPARE(page->cartBar()->noCartMsgLbl()->text(), QStringLiteral("购物车是空的"));
        QVERIFY(!page->cartBar()->allPriceLbl()->isVisible());
        QVERIFY(!page->cartBar()->noFareLbl()->isVisible());
        // Minus has nothing to take away at 0, so only plus is offered.
        QVERIFY(!cell(page, 0)->oneSubShopCallBtn()->isVisible());
        tap(cell(page, 0)->oneAddShopCallBtn());
        // Waiting for the login page first gives the two checks after it meaning: by then the tap
        // has been handled, and it has sent nothing.
        QTRY_VERIFY(page->presentedViewController());
        QVERIFY(server().requestsTo(kCartIncrementPath).isEmpty());
        QVERIFY(server().requestsTo(kCartPath).isEmpty());
    }

    // The page's look: the rows, the footer, the table's grey.
    void look() {
        LSHeRecommendsViewController* page = openLoaded();
        TableView* table = page->tableview();
        // A card of one short line ends at 17 + 295: the row keeps all of it, its cart buttons too.
        QCOMPARE(table->rectForRowAtIndexPath({0, 1}).height(), 312.0);
        // The button's corner is translated into the cell's coordinates, and its full rectangle
        // has to lie within the cell. A row that is too low would cut the button off.
        QWidget* plus = cell(page, 1)->oneAddShopCallBtn();
        QVERIFY(cell(page, 1)->rect().contains(QRect(plus->mapTo(cell(page, 1), QPoint()), plus->size())));
        QVERIFY(table->tableFooterView());
        QCOMPARE(table->tableFooterView()->height(), 43);
        QCOMPARE(cell(page, 1)->labelDescription()->text(), QStringLiteral("推荐1"));
        QVERIFY(cell(page, 2)->moreAddBtn()->isVisible());
        // QRect::bottom() is the last pixel inside the rectangle, so a bar that touches the lower
        // edge ends at the view's height minus one.
        QCOMPARE(page->cartBar()->bottomView()->geometry().bottom(), page->view()->height() - 1);
    }

    // The cart replies at the start: the list waits for the cart (200 or 400) and then shows the
    // counts; the service part never counts.
    void cartAtStart_data() {
        // The column "total" is in fen and "count" is the stored text after the load. The test
        // stores "7" beforehand, so a result of "7" means that the page left the stored count
        // alone.
        QTest::addColumn<CartAnswer>("kind");
        QTest::addColumn<QVariantMap>("data");
        QTest::addColumn<QString>("p0Count");
        QTest::addColumn<QString>("p0CartId");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("count");
        // The two p0 lines add up to 1 + 2 = 3 pieces in one row, and the row keeps the id of the
        // later line, c2. With p9 the total is 3 × 1300 + 500 = 4400 fen and the count is 4.
        const QVariantList twoLines{productCartLine("p0", 1, 1300, "c1"),
                                    productCartLine("p0", 2, 1300, "c2"),
                                    productCartLine("p9", 1, 500, "c9")};
        QTest::newRow("two lines of one product, one not listed")
            << CartAnswer::Ok << QVariantMap{{"ebusiness", QVariantMap{{"cartlist", twoLines}}}} << "3"
            << "c2" << 3 * 1300 + 500 << "4";
        // Without a readable product part the rows and the total show an empty cart, but the
        // stored count is not overwritten.
        QTest::newRow("no ebusiness part")
            << CartAnswer::Ok << QVariantMap{{"service", QVariantList()}} << "0"
            << "0" << 0 << "7";
        QTest::newRow("cartlist not a list")
            << CartAnswer::Ok << QVariantMap{{"ebusiness", QVariantMap{{"cartlist", "x"}}}} << "0"
            << "0" << 0 << "7";
        // An empty list is a real answer about the cart, unlike a missing one, so the stored count
        // does become 0.
        QTest::newRow("empty cartlist")
            << CartAnswer::Ok << QVariantMap{{"ebusiness", QVariantMap{{"cartlist", QVariantList()}}}} << "0"
            << "0" << 0 << "0";
        // The data stays empty in this case because a 400 answer does not use it.
        QTest::newRow("400: an empty cart, no alert") << CartAnswer::Relogin400 << QVariantMap() << "0"
                                                      << "0" << 0 << "0";
    }
    void cartAtStart() {
        QFETCH(CartAnswer, kind);
        QFETCH(QVariantMap, data);
        QFETCH(QString, p0Count);
        QFETCH(QString, p0CartId);
        QFETCH(int, total);
        QFETCH(QString, count);
        // Stored before the page opens, to tell a count that was kept from one that was written as
        // 0.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("7"),
                                                        UserDefaultsKeys::ShoppingCartProductNum);
        // An empty map here makes the handler fall back on m_cart; that affects only the 400 case,
        // whose answer ignores the data.
        m_cartData = data;
        serveCart(kind);
        LSHeRecommendsViewController* page = openLoaded();
        QCOMPARE(page->muArray().size(), 3);
        // An exact comparison: one cart request, then one list request, with no repeat of either.
        QCOMPARE(order(), (QStringList{kCartPath, kRecommendationPath}));
        QCOMPARE(server().requestsTo(kFreightPath).size(), 1);
        QCOMPARE(sent(kCartPath).first(), (QVariantMap{{"villageId", "101"}, {"userId", "10001"}}));
        QCOMPARE(row(page, 0).value("productMallNum"), QVariant(p0Count));
        // A row without a cart line has "0" as its line id, not an empty or missing value.
        QCOMPARE(row(page, 0).value("shoppingCartId"), QVariant(p0CartId));
        QCOMPARE(row(page, 1).value("productMallNum"), QVariant("0"));
        QCOMPARE(page->cartBar()->allPrice(), Money::fen(total));
        QCOMPARE(storedCount(), count);
        // The 400 case is the one that matters here: during this load it counts as an empty cart
        // and must not raise the login alert.
        QVERIFY(!alert());
        // The bar keeps just these four fields of a line. QMap returns its keys in ascending
        // order, so the expected list is sorted too. With an empty cart the loop checks nothing.
        for (const QVariant& kept : page->cartBar()->shopCallProductsMutArr())
            QCOMPARE(kept.toMap().keys(),
                     (QStringList{"productId", "productPrice", "productQuantity", "shoppingCartId"}));
    }

    // A cart load that fails keeps the list back behind the failure view, whose button loads it.
    void cartLoadFails_data() {
        // Each way of failing has its own tip: no answer, an answer with another code, and a
        // success without usable data.
        QTest::addColumn<CartAnswer>("kind");
        QTest::addColumn<QString>("tip");
        QTest::newRow("dropped") << CartAnswer::Dropped << "网络异常，请稍后再试";
        QTest::newRow("other code") << CartAnswer::Other500 << "数据异常";
        // The cart load reports this case as missing data, whereas the list load in listFailures
        // reports the same kind of answer as faulty data.
        QTest::newRow("200 without a dictionary") << CartAnswer::DataNotMap << "亲，还没有你要的数据哦";
    }
    void cartLoadFails() {
        QFETCH(CartAnswer, kind);
        QFETCH(QString, tip);
        serveCart(kind);
        // The list is not expected to come, so the test does not wait for it as openLoaded would.
        LSHeRecommendsViewController* page = open();
        QTRY_COMPARE(failureTip(page), tip);
        QCOMPARE(page->loadFaildView()->height(), Screen::height() - 64);
        // Checked once the tip is up, when the cart load is known to have ended without letting
        // the list start.
        QVERIFY(server().requestsTo(kRecommendationPath).isEmpty());
        // The retry asks the cart it did not get before the list: the rows count the cart.
        const qsizetype cartLoads = server().requestsTo(kCartPath).size();
        // The new route has to be in place before the tap, because the retry sends its cart
        // request straight away.
        serveCart(CartAnswer::Ok);
        tap(page->loadFaildView()->reloadBtn());
        QTRY_COMPARE(page->muArray().size(), 3);
        // Compared with the number taken before the tap, so the check holds however many requests
        // the failed load made.
        QCOMPARE(server().requestsTo(kCartPath).size(), cartLoads + 1);
        QCOMPARE(order().last(), kRecommendationPath);
        QCOMPARE(row(page, 0).value("productMallNum"), QVariant("2"));
        // The default cart gives 2 × 1300 + 500 = 3100 fen.
        QCOMPARE(page->cartBar()->allPriceLbl()->text(), QStringLiteral("￥31.00"));
        QCOMPARE(storedCount(), QStringLiteral("3"));
    }

    // The fee line by the rule and the total.
    void feeLine_data() {
        // The columns are the rule the server sends, the cart's total in fen, and the two texts
        // the bar should show for them.
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("fee");
        const QVariantMap rule{{"freight", 500}, {"freightAmount", 9900}};
        QTest::newRow("below the free amount") << rule << 5000 << "￥50.00"
                                               << "满99.00元免5.00元配送费";
        // The limit is inclusive: a total equal to freightAmount already has free delivery.
        QTest::newRow("at the free amount") << rule << 9900 << "￥99.00"
                                            << "免配送费";
        // 1005 fen tests the formatting, since the 5 fen must appear as ".05" and not as ".5".
        QTest::newRow("odd fen") << rule << 1005 << "￥10.05"
                                 << "满99.00元免5.00元配送费";
        QTest::newRow("no fee") << QVariantMap{{"freight", 0}, {"freightAmount", 9900}} << 5000 << "￥50.00"
                                << "免配送费";
        // The numbers arrive as text here and have to be understood as well. A free amount of 0
        // means free delivery for any total, even though a fee of 500 is given.
        QTest::newRow("no free amount")
            << QVariantMap{{"freight", "500"}, {"freightAmount", "0"}} << 5000 << "￥50.00"
            << "免配送费";
        // The rule's reply was lost: a fee not known is never shown as none.
        QTest::newRow("no rule") << QVariantMap() << 5000 << "￥50.00"
                                 << "配送费未知";
    }
    void feeLine() {
        QFETCH(QVariantMap, rule);
        QFETCH(int, total);
        QFETCH(QString, fee);
        // An empty rule stands for a lost reply, so the connection is dropped instead of sending
        // an empty map.
        serve(kFreightPath, [this, rule](const SimRequest&) {
            return rule.isEmpty() ? answer(CartAnswer::Dropped, {}) : answer(CartAnswer::Ok, rule);
        });
        // One piece priced at the wanted total makes the cart come to that amount. The product is
        // not listed, so the rows stay out of it.
        m_cart = {productCartLine("p9", 1, total, "c9")};
        LSHeRecommendsViewController* page = openLoaded();
        QCOMPARE(sent(kFreightPath).first(), (QVariantMap{{"villageId", "101"}}));
        // The rule travels on its own connection and may arrive after the list is complete, so it
        // is waited for separately.
        QTRY_COMPARE(page->cartBar()->freightDic(), rule);
        ListCartBar* bar = page->cartBar();
        // The rule shows from the bar's next update.
        page->calculateFreight(bar->allPrice());
        QFETCH(QString, shown);
        QCOMPARE(bar->allPriceLbl()->text(), shown);
        QCOMPARE(bar->noFareLbl()->text(), fee);
        QVERIFY(bar->choosedBtnOutlet()->isVisible());
        QVERIFY(!bar->noCartMsgLbl()->isVisible());
        // A cart with something in it has its own picture on the cart button, which is checked by
        // image name.
        QCOMPARE(bar->cartBtnOutlet()->property("imageName"), QVariant("mallHaveChooseShopCall"));
    }

    // Plus from 0 and minus from 3 send one step; minus from 1 removes the line. The unit price
    // is "productPrice" + "sellingPrice".
    void steps_data() {
        // "inCart" is the quantity of p0 at the start and "shows" the quantity after one tap. A
        // shown "0" marks the case where the line is removed.
        QTest::addColumn<int>("inCart");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<QString>("shows");
        QTest::newRow("plus from 0") << 0 << true << "1";
        QTest::newRow("minus from 3") << 3 << false << "2";
        QTest::newRow("minus from 1 removes") << 1 << false << "0";
    }
    void steps() {
        QFETCH(int, inCart);
        QFETCH(bool, plus);
        QFETCH(QString, shows);
        Timer::setRate(1); // the toast stays its 0.75 s
        // p9 stays in the cart in every case, so the bar never becomes empty and a removal can be
        // seen to leave the other line alone.
        m_cart = inCart > 0 ? QVariantList{productCartLine("p0", inCart, 1300, "c1"),
                                           productCartLine("p9", 1, 500, "c9")}
                            : QVariantList{productCartLine("p9", 1, 500, "c9")};
        // Both change routes answer in every case, so the checks below can tell which of the two
        // the page chose.
        serve(kCartIncrementPath, [this](const SimRequest&) { return cartIdReply("c1"); });
        serve(kCartDeletePath, [this](const SimRequest&) { return answer(CartAnswer::Ok, QVariantMap()); });
        LSHeRecommendsViewController* page = openLoaded();
        // A null cell would crash the tap below; this ends the test with a plain failure instead.
        QVERIFY(cell(page, 0));
        tap(plus ? cell(page, 0)->oneAddShopCallBtn() : cell(page, 0)->oneSubShopCallBtn());
        QTRY_COMPARE(row(page, 0).value("productMallNum"), QVariant(shows));
        const bool removes = shows == QLatin1String("0");
        if (removes) {
            QVERIFY(server().requestsTo(kCartIncrementPath).isEmpty());
            // A removal names only the cart line, with the id the cart load gave it.
            QCOMPARE(sent(kCartDeletePath).first(), (QVariantMap{{"shoppingCartId", "c1"}}));
            // The old id must not stay in the row, since the line it named no longer exists.
            QCOMPARE(row(page, 0).value("shoppingCartId"), QVariant("0"));
            QCOMPARE(page->cartBar()->shopCallProductsMutArr(),
                     (QVariantList{productCartLine("p9", 1, 500, "c9")}));
            QVERIFY(!cell(page, 0)->oneSubShopCallBtn()->isVisible());
        } else {
            QVERIFY(server().requestsTo(kCartDeletePath).isEmpty());
            // A step sends the change and not the new quantity: going from 3 to 2 sends "-1". It
            // names the product and leaves the line id empty, even when the cart already has line
            // c1.
            QCOMPARE(sent(kCartIncrementPath).first(), (QVariantMap{{"userId", "10001"},
                                                                    {"productId", "p0"},
                                                                    {"productName", "商品0"},
                                                                    {"productQuantity", plus ? "1" : "-1"},
                                                                    {"villageId", "101"},
                                                                    {"specificationsCode", ""},
                                                                    {"shoppingCartId", ""},
                                                                    {"activitiesId", ""}}));
            // The id comes from the step's reply, so a row that had no line before the plus can be
            // removed later.
            QCOMPARE(row(page, 0).value("shoppingCartId"), QVariant("c1"));
            // A line new to the cart is added behind p9, at index 1. In the minus case p0 was
            // loaded first and keeps index 0.
            const QVariantMap p0 = page->cartBar()->shopCallProductsMutArr().value(plus ? 1 : 0).toMap();
            QCOMPARE(p0.value("productId"), QVariant("p0"));
            QCOMPARE(p0.value("productQuantity").toInt(), shows.toInt());
            // 1000 + 300 fen. For the plus from 0 the cart never supplied this price, so the page
            // has to add the step to the base price itself.
            QCOMPARE(p0.value("productPrice").toInt(), 1300);
            QCOMPARE(cell(page, 0)->oneShopCallLbl()->text(), shows);
            QTRY_VERIFY(Toast::visibleTexts().contains(QStringLiteral("操作成功")));
        }
        // p9 adds 500 fen and one piece to each case. Minus from 3 leaves 2 × 1300 + 500 = 3100
        // fen and a count of 3; the removal leaves 500 fen and 1.
        QCOMPARE(page->cartBar()->allPrice(), Money::fen(shows.toInt() * 1300 + 500));
        QCOMPARE(storedCount(), QString::number(shows.toInt() + 1));
    }

    // A product with an activity sends its id with the step.
    void stepCarriesTheActivity() {
        serve(kCartIncrementPath, [this](const SimRequest&) { return cartIdReply("c3"); });
        // Row 1 is used because p1 is the product with an activity id.
        LSHeRecommendsViewController* page = openLoaded();
        tap(cell(page, 1)->oneAddShopCallBtn());
        QTRY_COMPARE(row(page, 1).value("productMallNum"), QVariant("1"));
        QCOMPARE(sent(kCartIncrementPath).first().value("activitiesId"), QVariant("a1"));
    }

    // A refused or failed step or removal leaves everything as it was and says why.
    void refusedChange_data() {
        // The columns "toast" and "error" hold the text expected in each place, and an empty one
        // means that nothing is awaited there. "relogin" expects the alert about a login
        // elsewhere.
        QTest::addColumn<bool>("removal");
        QTest::addColumn<CartAnswer>("kind");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("relogin");
        // The toast is the server's own message for code 300.
        QTest::newRow("step 300") << false << CartAnswer::Refused300 << "库存不足" << QString() << false;
        QTest::newRow("step 400") << false << CartAnswer::Relogin400 << QString() << QString() << true;
        // The server's message for code 500 is not passed on; the progress display shows a general
        // error text instead.
        QTest::newRow("removal other") << true << CartAnswer::Other500 << QString() << "数据异常" << false;
        QTest::newRow("removal dropped")
            << true << CartAnswer::Dropped << QString() << "网络异常，请稍后再试" << false;
        QTest::newRow("removal 400") << true << CartAnswer::Relogin400 << QString() << QString() << true;
    }
    void refusedChange() {
        QFETCH(bool, removal);
        QFETCH(CartAnswer, kind);
        QFETCH(QString, toast);
        QFETCH(QString, error);
        QFETCH(bool, relogin);
        Timer::setRate(1); // the toast stays its 0.75 s
        // With a single piece in the cart, minus asks for a removal, while plus still sends a
        // step.
        m_cart = {productCartLine("p0", 1, 1300, "c1")};
        // A removal whose answer was lost may have been made: the server holds no line then.
        const bool made = kind == CartAnswer::Dropped;
        // The cart is emptied before the connection drops, so the page gets no answer although the
        // change was made. Only another cart read can show it the truth.
        serve(removal ? kCartDeletePath : kCartIncrementPath, [this, kind, made](const SimRequest&) {
            if (made) m_cart.clear();
            return answer(kind, QVariantMap());
        });
        LSHeRecommendsViewController* page = openLoaded();
        // Taken before the tap, so that the cart read which follows the failure can be told from
        // the first load.
        const qsizetype loads = server().requestsTo(kCartPath).size();
        // Set up before the tap, because the error to be found is shown after it.
        HudRecorder hud;
        tap(removal ? cell(page, 0)->oneSubShopCallBtn() : cell(page, 0)->oneAddShopCallBtn());
        // The request has to arrive before the outcome is judged; until then the untouched page
        // would look like a correctly kept one.
        QTRY_VERIFY(!server().requestsTo(removal ? kCartDeletePath : kCartIncrementPath).isEmpty());
        if (!toast.isEmpty()) QTRY_VERIFY(Toast::visibleTexts().contains(toast));
        if (!error.isEmpty()) QTRY_COMPARE(hud.find(error).kind, ProgressHUD::Kind::Error);
        if (relogin) QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        // The alert cases expect no text of their own, so the end of the progress display is the
        // sign that the reply was handled.
        if (toast.isEmpty() && error.isEmpty()) QTRY_VERIFY(!ProgressHUD::isVisible());
        // The cart is read again (after a lost login at the next change): the row is the server's.
        CatalogTest::checkCartReadAgain(server(), loads, !relogin, made ? "0" : "1");
        QTRY_COMPARE(row(page, 0).value("productMallNum"), QVariant(made ? "0" : "1"));
        // The whole line is compared, so a refused plus may not leave a changed quantity, price or
        // id behind.
        QCOMPARE(page->cartBar()->shopCallProductsMutArr(),
                 made ? QVariantList() : QVariantList{productCartLine("p0", 1, 1300, "c1")});
        QCOMPARE(page->cartBar()->allPrice(), Money::fen(made ? 0 : 1300));
    }

    // A step's reply that arrives after a list reload changes its product's row where it stands
    // now; a product no longer listed changes only the cart lines, the total and the count.
    void replyAfterListReload_data() {
        // "moved" keeps p0 in the list at another index, and "gone" takes it out.
        QTest::addColumn<bool>("stillListed");
        QTest::newRow("moved") << true;
        QTest::newRow("gone") << false;
    }
    void replyAfterListReload() {
        QFETCH(bool, stillListed);
        Timer::setRate(1); // the late reply stays within the client's time-out
        // The delay leaves time to reload the list while the step is still unanswered.
        serve(kCartIncrementPath, [this](const SimRequest&) {
            SimResponse late = cartIdReply("c1");
            late.delayMs = 300;
            return late;
        });
        LSHeRecommendsViewController* page = openLoaded();
        tap(cell(page, 0)->oneAddShopCallBtn());
        // The list may change only once the step is on its way; otherwise the step and the reload
        // would not overlap.
        QTRY_COMPARE(server().requestsTo(kCartIncrementPath).size(), 1);
        // Reversing moves p0 from index 0 to index 2, and removing it puts p1 at index 0. Either
        // way, a reply applied to the row tapped earlier would change the wrong product.
        if (stillListed)
            std::reverse(m_products.begin(), m_products.end());
        else
            m_products.removeFirst();
        page->tableview()->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(server().requestsTo(kRecommendationPath).size(), 2);
        // The three pieces of the default cart plus the new one. This count changes only with the
        // late reply, so waiting for it also waits for that reply.
        QTRY_COMPARE(storedCount(), QStringLiteral("4"));
        QCOMPARE(page->muArray().size(), m_products.size());
        // The row is identified by product id, not by position. When p0 is gone, every remaining
        // row must still show "0".
        for (int i = 0; i < page->muArray().size(); ++i) {
            const bool p0 = row(page, i).value("productId") == QVariant("p0");
            QCOMPARE(row(page, i).value("productMallNum"), QVariant(p0 ? "3" : "0"));
        }
        // The cart line grows from 2 to 3 in both cases, because the cart does not depend on what
        // the list shows.
        QCOMPARE(page->cartBar()->shopCallProductsMutArr().first().toMap().value("productQuantity").toInt(),
                 3);
        QCOMPARE(page->cartBar()->allPrice(), Money::fen(3 * 1300 + 500));
    }

    // The choose button opens the sheet with the row's data; its add grows the line of the kind the
    // reply names, or adds a line for a kind not yet in the cart. The total is the lines' own: a
    // line is one kind at the price the cart gave it.
    void sheetAdd_data() {
        // "replyId" is the cart line the server says it changed, and it decides whether a held
        // line grows or a new one is added.
        QTest::addColumn<QString>("replyId");
        QTest::addColumn<QVariantList>("lines");
        QTest::addColumn<int>("total");
        // c8 is unknown to the page, so a line of two pieces is added at 3000 + 500 = 3500 fen.
        // The total is 3000 + 7000 = 10000 fen.
        QTest::newRow("a kind not yet in the cart")
            << "c8"
            << QVariantList{productCartLine("p2", 1, 3000, "c7"), productCartLine("p2", 2, 3500, "c8")}
            << 3000 + 2 * 3500;
        // c7 is already held, so it grows from 1 to 3 at its own 3000 fen, making 9000 in all. The
        // price of the kind chosen in the sheet does not replace it.
        QTest::newRow("more of a kind in the cart")
            << "c7" << QVariantList{productCartLine("p2", 3, 3000, "c7")} << 3 * 3000;
    }
    void sheetAdd() {
        QFETCH(QString, replyId);
        QFETCH(QVariantList, lines);
        QFETCH(int, total);
        m_cart = {productCartLine("p2", 1, 3000, "c7")};
        serve(kSpecsPath, [this](const SimRequest&) {
            // One choice with the single value "k1", and one combination for it that adds 500 fen
            // to the base price. The sheet needs both lists: the first for its buttons, the second
            // for the price and stock of what is chosen.
            const QVariantMap result{
                {"productSpecificationsList",
                 QVariantList{QVariantMap{
                     {"specificationsName", "规格"},
                     {"specificationsAttributeArray", QVariantList{QVariant(QVariantList{"k1", "大份"})}}}}},
                {"productSpecificationsGroupList",
                 QVariantList{QVariantMap{
                     {"groupInfo", "k1"}, {"skuCode", "p2-2"}, {"sellingPrice", 500}, {"stock", 9}}}}};
            return answer(CartAnswer::Ok, QVariantMap{{"result", result}});
        });
        // The bytes from toUtf8 live until cartIdReply has returned, and by then the id has been
        // copied into the reply.
        serve(kCartIncrementPath,
              [this, replyId](const SimRequest&) { return cartIdReply(replyId.toUtf8().constData()); });
        LSHeRecommendsViewController* page = openLoaded();
        tap(cell(page, 2)->moreAddBtn());
        // The sheet is reached through the shared action view, where it must be the only menu for
        // first() below to be the right one.
        QTRY_COMPARE(LSActionView::sharedActionView()->menus().size(), 1);
        QCOMPARE(sent(kSpecsPath).first(),
                 (QVariantMap{{"productId", "p2"}, {"activitiesId", ""}, {"skuCode", ""}}));
        auto* sheet = qobject_cast<LSSelectTypeView*>(LSActionView::sharedActionView()->menus().first());
        QVERIFY(sheet);
        // The sheet starts from the base price; the step of the chosen kind is added later from
        // the specifications.
        QCOMPARE(sheet->data().value("productPrice"), QVariant(3000));
        QCOMPARE(sheet->data().value("productImgUrl"), QVariant("/mall/p2.png"));
        QCOMPARE(sheet->data().value("productName"), QVariant("商品2"));
        QCOMPARE(sheet->data().value("limitCount"), QVariant("-1"));
        // The value buttons are built from the specification reply, so they appear some time after
        // the sheet does.
        QTRY_VERIFY(!sheet->valueButtons().isEmpty());
        tap(sheet->valueButtons().first());
        // The sheet starts at one piece, so one plus makes it two. With the piece already in the
        // cart the row shows 1 + 2 = 3.
        tap(sheet->findChild<QPushButton*>(QStringLiteral("plusButton")));
        tap(sheet->findChild<QPushButton*>(QStringLiteral("addCartButton")));
        QTRY_COMPARE(row(page, 2).value("productMallNum"), QVariant("3"));
        // A row covers all kinds of its product but has one line id, which becomes that of the
        // line changed last.
        QCOMPARE(row(page, 2).value("shoppingCartId"), QVariant(replyId));
        QCOMPARE(page->cartBar()->allPrice(), Money::fen(total));
        QCOMPARE(storedCount(), QStringLiteral("3"));
        // Order counts in this comparison: a new line has to come after the one already held.
        QCOMPARE(page->cartBar()->shopCallProductsMutArr(), lines);
    }

    // Back from the cart page after emptying it: every row shows 0 and the bar the empty cart.
    void cartPageReturnAfterEmptying() {
        LSHeRecommendsViewController* page = openLoaded();
        // The button that leads to the cart page is offered because the default cart is not empty.
        QVERIFY(page->cartBar()->choosedBtnOutlet()->isVisible());
        tap(page->cartBar()->choosedBtnOutlet());
        QTRY_VERIFY(qobject_cast<Mall_ShopCarViewController*>(m_stack->top()));
        auto* cart = qobject_cast<Mall_ShopCarViewController*>(m_stack->top());
        // The page sets this callback when it opens the cart page, and it is called directly
        // below, so it must exist.
        QVERIFY(cart->reflushMallDataBlock());
        // Emptied before the callback runs, because the callback's cart request reads it.
        m_cart.clear();
        // The handed-back line would count only if the cart gave nothing.
        cart->reflushMallDataBlock()({productCartLine("p0", 2, 1300, "c1")});
        QTRY_COMPARE(row(page, 0).value("productMallNum"), QVariant("0"));
        QVERIFY(page->cartBar()->shopCallProductsMutArr().isEmpty());
        QCOMPARE(page->cartBar()->allPrice(), Money::fen(0));
        QCOMPARE(page->cartBar()->noCartMsgLbl()->text(), QStringLiteral("购物车是空的"));
        QCOMPARE(storedCount(), QStringLiteral("0"));
        // Still the request from the opening: the return reads the cart and recounts the rows
        // already shown.
        QCOMPARE(server().requestsTo(kRecommendationPath).size(), 1);
    }

    // A refresh that gets no cart merges the handed-back lines: one replaces the held line of its
    // product, one of a new product is added.
    void failedRefreshMerges_data() {
        // Without an answer and with a 400 alike, the page falls back on the lines it was given.
        QTest::addColumn<CartAnswer>("kind");
        QTest::newRow("dropped") << CartAnswer::Dropped;
        QTest::newRow("400") << CartAnswer::Relogin400;
    }
    void failedRefreshMerges() {
        QFETCH(CartAnswer, kind);
        LSHeRecommendsViewController* page = openLoaded();
        // Replaced after a good load, so the page already holds lines for p0 and p9 to merge with.
        serveCart(kind);
        page->ReflushMallData({productCartLine("p0", 4, 1300, "c1"), productCartLine("p1", 1, 2000, "c3")});
        // p1 starts at 0, so its change shows that the failed request has ended and the merge has
        // been made.
        QTRY_COMPARE(row(page, 1).value("productMallNum"), QVariant("1"));
        QCOMPARE(row(page, 0).value("productMallNum"), QVariant("4"));
        // p0 is replaced where it stood, p9 is untouched and p1 goes to the end. The quantity of
        // p0 becomes 4 and not 2 + 4 = 6.
        QCOMPARE(page->cartBar()->shopCallProductsMutArr(),
                 (QVariantList{productCartLine("p0", 4, 1300, "c1"), productCartLine("p9", 1, 500, "c9"),
                               productCartLine("p1", 1, 2000, "c3")}));
        QCOMPARE(page->cartBar()->allPrice(), Money::fen(4 * 1300 + 500 + 2000));
        // The 400 case raises no login alert during a refresh, unlike a 400 for a step or a
        // removal.
        QVERIFY(!alert());
    }

    // "LoginOk", the return to the page and the product page's callback reload the cart, never the
    // list; a pull reloads the list only, merged with the lines held.
    void reloads() {
        LSHeRecommendsViewController* page = openLoaded();
        QCOMPARE(server().requestsTo(kCartPath).size(), 1);
        // Each stage below puts another quantity on the server, so the awaited row value proves
        // that this stage's reload was the one that arrived.
        m_cart = {productCartLine("p1", 2, 2000, "c3")};
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        QTRY_COMPARE(row(page, 1).value("productMallNum"), QVariant("2"));
        QCOMPARE(server().requestsTo(kCartPath).size(), 2);

        tapRow(page->tableview(), 1);
        QTRY_VERIFY(qobject_cast<LSShopViewController*>(m_stack->top()));
        auto* product = qobject_cast<LSShopViewController*>(m_stack->top());
        // The product page gets its id, activity and kind from the tapped row, which is why a row
        // with an activity is used.
        QCOMPARE(product->productId(), QVariant("p1"));
        QCOMPARE(product->activitiesId(), QVariant("a1"));
        QCOMPARE(product->skuCode(), QVariant("p1-1"));
        // The picture's address is passed through the shared helper and not through the product
        // page.
        QCOMPARE(LSRequestObj::defaultHelper()->shopUrl(), QStringLiteral("/mall/p1.png"));
        // Copied before the page is popped, since the product page may no longer exist when the
        // callback is called.
        const auto back = product->reflushMallDataBlock();
        QVERIFY(back);
        m_cart = {productCartLine("p1", 3, 2000, "c3")};
        m_stack->nav->popViewControllerAnimated(false); // a return without the callback
        QTRY_COMPARE(m_stack->top(), page);
        QTRY_COMPARE(row(page, 1).value("productMallNum"), QVariant("3"));
        QCOMPARE(server().requestsTo(kCartPath).size(), 3);
        m_cart = {productCartLine("p1", 4, 2000, "c3")};
        // No lines are handed back. The cart answers, so the row takes its quantity from the
        // server.
        back({});
        QTRY_COMPARE(row(page, 1).value("productMallNum"), QVariant("4"));
        QCOMPARE(server().requestsTo(kCartPath).size(), 4);

        m_cart = {productCartLine("p2", 9, 3000, "c8")}; // the server's cart changed; a pull does not ask it
        // One row fewer makes the reloaded list recognisable by its size.
        m_products.removeLast();
        // The callback's reload has to be over first, so that the request counts below belong to
        // the pull alone.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        page->tableview()->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(server().requestsTo(kRecommendationPath).size(), 2);
        QTRY_COMPARE(page->muArray().size(), 2);
        // The 4 comes from the lines the page held. Had the pull asked for the cart, p1 would show
        // "0" now.
        QCOMPARE(row(page, 1).value("productMallNum"), QVariant("4"));
        QCOMPARE(server().requestsTo(kCartPath).size(), 4);
        QCOMPARE(server().requestsTo(kRecommendationPath).size(), 2);
        QVERIFY(!page->tableview()->refreshHeader()->isRefreshing());
    }

    // The list's failures show over the page and keep the rows shown before; only a list
    // removes the failure view.
    void listFailures_data() {
        // "list" is what the server holds during the failure; only the last case really delivers
        // it.
        QTest::addColumn<CartAnswer>("kind");
        QTest::addColumn<QVariantList>("list");
        QTest::addColumn<QString>("tip");
        QTest::newRow("dropped") << CartAnswer::Dropped << QVariantList() << "网络异常，请稍后再试";
        QTest::newRow("refused") << CartAnswer::Refused300 << QVariantList() << "数据异常";
        QTest::newRow("data not a dictionary") << CartAnswer::DataNotMap << QVariantList() << "数据异常";
        // A successful but empty list counts as a failure with its own tip, and does not clear the
        // rows.
        QTest::newRow("empty list") << CartAnswer::Ok << QVariantList() << "亲，还没有你要的数据哦";
    }
    void listFailures() {
        QFETCH(CartAnswer, kind);
        QFETCH(QVariantList, list);
        QFETCH(QString, tip);
        // Three rows have to be loaded first, so that there is something for the failure to keep.
        LSHeRecommendsViewController* page = openLoaded();
        m_products = list;
        serveList(kind);
        page->reloadData(nullptr);
        QTRY_COMPARE(failureTip(page), tip);
        // Full width, and 64 less than the screen's height.
        QCOMPARE(page->loadFaildView()->geometry(), QRect(0, 0, Screen::width(), Screen::height() - 64));
        QCOMPARE(page->muArray().size(), 3);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // The cases left the server with no rows, so they have to be put back before the retry, or
        // it would get an empty list and fail again.
        m_products = recommended();
        serveList(CartAnswer::Ok);
        tap(page->loadFaildView()->reloadBtn());
        // The view is still up when the button is tapped and goes away only after the list has
        // arrived.
        QTRY_VERIFY(!page->loadFaildView()->isVisible());
        QCOMPARE(page->muArray().size(), 3);
    }
};

NW_TEST(RecommendedGoodsTest)
#include "RecommendedGoodsTest.moc"
