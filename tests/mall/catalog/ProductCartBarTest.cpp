/*
 * Drives the product list page against a simulated mall server and checks that its rows, total,
 * bar, stored count and requests agree after each cart change. The fixture keeps two lists, one
 * for the products served and one for the server's cart; the route handlers read them when a
 * request arrives, so a test changes what the server holds by assigning to them. A test usually
 * sets its routes, opens the list, taps a cell's button, then waits for the row to change before
 * it reads the totals. Money is in fen throughout, so 2500 is shown as ￥25.00. Routes that answer
 * the opening requests must be set before the page is opened.
 */
#include "CatalogFixture.h"
#include "mall/MallRequestsSettled.h"
#include "mall/catalog/product/LSActionView.h"
#include "mall/catalog/product/LSSelectTypeView.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "shell/LSRequestObj.h"
#include "support/TestSupport.h"

#include <functional>

using namespace CatalogTest;

namespace {
// The list: p0 and p1 of one kind (10 and 20 yuan), p2 of several (30 yuan).
QVariantList listed() {
    // toMap() returns a copy, so the changed map has to be put back into the list; editing the
    // copy alone would leave p2 like the other two rows.
    QVariantList rows = products(0, 3);
    QVariantMap several = rows[2].toMap();
    several.insert("isSingle", "N");
    rows[2] = several;
    return rows;
}

} // namespace

// The product list's cart side: the cart load and its outcomes, the rows' counts and the total,
// the bar, plus, minus, delete, the choice sheet, the refresh hook and the checkout.
class ProductCartBarTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Holds pages that talk to the server in m_mall. It is declared after m_mall so that it is
    // also destroyed first if cleanup did not run.
    std::unique_ptr<Stack> m_stack;
    // The simulated server's cart. Handlers read it at request time, so it can be changed after
    // the page has opened; the page sees the change only when it reads the cart again.
    QVariantList m_cart;
    // The rows the product route serves, likewise read at request time. openLoaded() also takes
    // its size as the number of rows to wait for.
    QVariantList m_products;

    // Valid only between init() and cleanup(), as m_mall is null outside them.
    MallApiServerSim& server() { return m_mall->server(); }

    // Builds one of the outcomes a cart or choices request can have. The payload is used for Ok
    // alone; the other kinds ignore it, so callers may pass an empty map. DataNotMap is a success
    // envelope whose data is a string, which tests a reply that reports success but carries no
    // dictionary. The return after the switch covers an enum value outside the listed cases.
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
            return SimResponse::json(server().successEnvelope(QStringLiteral("x")));
        case CartAnswer::Dropped:
            return SimResponse::drop();
        }
        return SimResponse::drop();
    }
    // The outcome is fixed when the route is set, but the cart is read when the request comes.
    // Calling this again for a later request swaps the outcome, which cartLoad() and refreshHook()
    // use to change the answer after the page has opened.
    void serveCart(CartAnswer kind) {
        server().route("POST", server().fullPath(kCartPath),
                       [this, kind](const SimRequest&) { return answer(kind, cartPayload(m_cart)); });
    }
    // Takes the short path and lets the server expand it. Handlers that capture locals must do so
    // by value, because they run after the test's current statement and may outlive an inner
    // scope.
    void serve(const QString& path, std::function<SimResponse(const SimRequest&)> handler) {
        server().route("POST", server().fullPath(path), std::move(handler));
    }
    // Opens the list and waits up to 15 seconds for both the served number of rows and the end of
    // the HUD, so a test's first tap does not fall into the loading. It fits only tests whose list
    // does load; a cart load that fails would use up the whole wait, which is why cartLoad() calls
    // openList() itself.
    LSSecondViewController* openLoaded() {
        LSSecondViewController* page = openList(*m_stack, false);
        // The callers' checks fail on a list that did not load.
        [[maybe_unused]] const bool loaded = QTest::qWaitFor(
            [&] { return page->mArray().size() == m_products.size() && !ProgressHUD::isVisible(); }, 15000);
        return page;
    }
    // Returns a snapshot, so call it again after each change. An index past the end gives an empty
    // map, which makes the comparison fail instead of crashing the test.
    static QVariantMap row(LSSecondViewController* page, int index) {
        return page->mArray().value(index).toMap();
    }
    // Gives null when the table returns no LSShopCell for that row of section 0, so the result
    // must exist before one of its buttons is tapped.
    static LSShopCell* cell(LSSecondViewController* page, int index) {
        return qobject_cast<LSShopCell*>(page->tableView()->cellForRowAtIndexPath({0, index}));
    }
    // Reads the cart count from the user defaults and not from the page, so it checks what has
    // been stored for use outside the list. The value is text, as in "3".
    static QString storedCount() {
        return UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ShoppingCartProductNum);
    }
    // The field maps of the requests sent to a path, in the order the tests index them; first()
    // needs at least one request, so wait for it beforehand.
    QList<QVariantMap> sent(const QString& path) { return sentFields(server(), path); }
    // p2's choices: one kind, "小份" (p2-1), nine in stock.
    void serveOneKindOfP2() {
        // The attribute's key "k1" is also the group's groupInfo, which ties the choice tapped in
        // the sheet to the code p2-1. The two must be changed together. The group's price is 0,
        // while chooseButtonOpensTheSheet() expects the added line at 3000 fen, the price of the
        // listed row.
        serve(kSpecsPath, [this](const SimRequest&) {
            const QVariantMap result{
                {"productSpecificationsList",
                 QVariantList{QVariantMap{
                     {"specificationsName", "规格"},
                     {"specificationsAttributeArray", QVariantList{QVariant(QVariantList{"k1", "小份"})}}}}},
                {"productSpecificationsGroupList",
                 QVariantList{QVariantMap{
                     {"groupInfo", "k1"}, {"skuCode", "p2-1"}, {"sellingPrice", 0}, {"stock", 9}}}}};
            return answer(CartAnswer::Ok, QVariantMap{{"result", result}});
        });
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so no row sees
    // the cart or routes of the one before. The state is cleared first, because the login and
    // village set below would otherwise be wiped. Timers start at rate 50; tests that depend on
    // real durations, such as a toast or a delayed reply, put the rate back to 1.
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"));
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        LSRequestObj::defaultHelper()->setProductType(QStringLiteral("0101"));
        LSRequestObj::defaultHelper()->setActivitiesId(QString());
        m_products = listed();
        // The default cart has two p0 at 1000 fen and one p9 at 500, and p9 is not in the list.
        // That gives a total of 2 × 1000 + 500 = 2500 fen and a count of 3, though the rows show
        // only the 2 of p0. Several tests build their expected numbers on this.
        m_cart = {productCartLine("p0", 2, 1000, "c1"), productCartLine("p9", 1, 500, "c9")};
        serve(QStringLiteral("products"), [this](const SimRequest&) {
            return SimResponse::json(
                server().successEnvelope(listPayload(false, m_products, m_products.size())));
        });
        // A fee of 500 fen that is waived from 6000 fen on. The default cart of 2500 stays below
        // that, so the bar shows the text with the free amount.
        serve(kFreightPath, [this](const SimRequest&) {
            return SimResponse::json(
                server().successEnvelope(QVariantMap{{"freight", 500}, {"freightAmount", 6000}}));
        });
        serveCart(CartAnswer::Ok);
    }
    // The pages go before the server they send requests to. The product type is cleared by hand
    // because the helper is shared by the whole process and would carry it into the next test.
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
        LSRequestObj::defaultHelper()->setProductType(QString());
    }

    // The five outcomes of the cart load: two let the list load, three put the failure view up.
    void cartLoad_data() {
        // Column names must match the QFETCH names in cartLoad(). The count is what is stored once
        // the first load has ended: "3" is the default cart, "0" is written for a 400, and "7" is
        // the value stored beforehand, which a failed load must leave alone.
        QTest::addColumn<CartAnswer>("kind");
        QTest::addColumn<bool>("listLoads");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("count");
        QTest::newRow("cart") << CartAnswer::Ok << true << QString() << "3";
        QTest::newRow("400 is an empty cart") << CartAnswer::Relogin400 << true << QString() << "0";
        QTest::newRow("200 without a dictionary")
            << CartAnswer::DataNotMap << false << "亲，还没有你要的数据哦"
            << "7";
        QTest::newRow("other code") << CartAnswer::Other500 << false << "数据异常"
                                    << "7";
        QTest::newRow("dropped") << CartAnswer::Dropped << false << "网络异常，请稍后再试"
                                 << "7";
    }
    void cartLoad() {
        QFETCH(CartAnswer, kind);
        QFETCH(bool, listLoads);
        QFETCH(QString, tip);
        QFETCH(QString, count);
        // A stored 7 matches neither the cart's 3 nor the empty cart's 0, so the later check can
        // tell a count left alone from one that was written.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("7"),
                                                        UserDefaultsKeys::ShoppingCartProductNum);
        // Set before the page opens, since opening it is what sends the cart request.
        serveCart(kind);
        HudRecorder hud;
        LSSecondViewController* page = openList(*m_stack, false);
        // At least once: the client may send a dropped request again.
        QTRY_VERIFY(!server().requestsTo(kCartPath).isEmpty());
        QCOMPARE(sent(kCartPath).first(), (QVariantMap{{"villageId", "101"}, {"userId", "10001"}}));
        QCOMPARE(hud.find(QStringLiteral("请稍后...")).kind, ProgressHUD::Kind::Busy);
        if (listLoads) {
            QTRY_COMPARE(page->mArray().size(), 3);
        } else {
            QTRY_COMPARE(failureTip(page), tip);
            // The product request waits for the cart's outcome: after a failed cart load none may
            // have gone out.
            QVERIFY(server().requestsTo(QStringLiteral("products")).isEmpty());
            if (kind == CartAnswer::DataNotMap) QVERIFY(hud.statuses.contains(QStringLiteral("业务更新中")));
            QCOMPARE(storedCount(), count);
            // The view's button asks the cart it did not get, then loads the list: the rows and
            // the bar count the cart.
            const qsizetype cartLoads = server().requestsTo(kCartPath).size();
            // The route now succeeds, so the tap on the reload button takes the page from the
            // failure view to a loaded list. The base number was read after the failure showed, so
            // repeats of a dropped request are already in it and exactly one more load is
            // expected.
            serveCart(CartAnswer::Ok);
            tap(page->loadFaildView()->reloadBtn());
            QTRY_COMPARE(page->mArray().size(), 3);
            QCOMPARE(sent(QStringLiteral("products")).first().value("villageId"), QVariant("101"));
            QCOMPARE(server().requestsTo(kCartPath).size(), cartLoads + 1);
            QCOMPARE(row(page, 0).value("productMallNum"), QVariant("2"));
            // 2 × 1000 for p0 plus 500 for the unlisted p9 is 2500 fen.
            QTRY_COMPARE(page->allPriceLbl()->text(), QStringLiteral("￥25.00"));
            count = QStringLiteral("3");
        }
        QCOMPARE(storedCount(), count);
    }

    // The total counts every fen of prices past those a double holds exactly (2^53 fen).
    void largeTotal() {
        // The price is 2^53 + 1 fen. As a double it would round to 9007199254740992, and adding
        // the second line's 1 fen would leave it there; integer sums give ...994. The price is put
        // in afterwards as a qint64, so the line holds it as an exact integer.
        QVariantMap large = productCartLine("p9", 1, 0, "c9");
        large.insert("productPrice", qint64(9'007'199'254'740'993));
        m_cart = {large, productCartLine("p8", 1, 1, "c8")};
        LSSecondViewController* page = openLoaded();
        QCOMPARE(page->allPrice(), Money::fen(qint64(9'007'199'254'740'994)));
        QCOMPARE(page->allPriceLbl()->text(), QStringLiteral("￥90071992547409.94"));
    }

    // Each row counts every mirror line of its product (the last line's id wins); the total counts
    // every line, also those of products not listed.
    void rowsAndBar() {
        // p0 has two lines at different prices, so the total must be worked out per line: 2 × 1000
        // + 1 × 1200 + 1 × 500 = 3700 fen. Row 0 shows 2 + 1 = 3, while the stored count is 4
        // because it includes p9. A product with no line has the text "0" for both its count and
        // its line id.
        m_cart = {productCartLine("p0", 2, 1000, "c1"), productCartLine("p0", 1, 1200, "c2"),
                  productCartLine("p9", 1, 500, "c9")};
        LSSecondViewController* page = openLoaded();
        QCOMPARE(row(page, 0).value("productMallNum"), QVariant("3"));
        QCOMPARE(row(page, 0).value("shoppingCartId"), QVariant("c2"));
        QCOMPARE(row(page, 1).value("productMallNum"), QVariant("0"));
        QCOMPARE(row(page, 1).value("shoppingCartId"), QVariant("0"));
        QCOMPARE(page->allPrice(), Money::fen(3700));
        QCOMPARE(page->allPriceLbl()->text(), QStringLiteral("￥37.00"));
        QCOMPARE(page->noFareLbl()->text(), QStringLiteral("满60.00元免5.00元配送费"));
        QVERIFY(page->choosedBtnOutlet()->isVisible());
        QVERIFY(!page->noCartMsgLbl()->isVisible());
        QCOMPARE(page->cartBtnOutlet()->property("imageName"), QVariant("mallHaveChooseShopCall"));
        QCOMPARE(cell(page, 0)->oneShopCallLbl()->text(), QStringLiteral("3"));
        QCOMPARE(storedCount(), QStringLiteral("4"));
    }

    // A cart whose only line is not chosen is not empty: the bar shows what a checkout takes
    // (nothing) beside the count, and the way to the cart.
    void unchosenLineKeepsTheBar() {
        QVariantMap line = productCartLine("p1", 1, 2000, "c3");
        // The total leaves out a line whose selected is 0, but the row and the stored count
        // include it. So a total of 0 does not mean an empty cart, and the bar must not be hidden
        // on the total alone.
        line.insert("selected", 0);
        m_cart = {line};
        LSSecondViewController* page = openLoaded();
        QCOMPARE(storedCount(), QStringLiteral("1"));
        QCOMPARE(row(page, 1).value("productMallNum"), QVariant("1"));
        QVERIFY(!page->noCartMsgLbl()->isVisible());
        QVERIFY(page->allPriceLbl()->isVisible());
        QCOMPARE(page->allPriceLbl()->text(), QStringLiteral("￥0.00"));
        QVERIFY(page->choosedBtnOutlet()->isVisible());
        QCOMPARE(page->cartBtnOutlet()->property("imageName"), QVariant("mallHaveChooseShopCall"));
        // Its minus removes the line: then the cart is empty.
        serve(kCartDeletePath, [this](const SimRequest&) { return answer(CartAnswer::Ok, QVariant()); });
        // The delete handler leaves m_cart as it is, so another read of the cart would still bring
        // the line. The empty bar therefore comes from the page dropping the line from its own
        // copy.
        tap(cell(page, 1)->oneSubShopCallBtn());
        QTRY_VERIFY(page->noCartMsgLbl()->isVisible());
        QCOMPARE(page->noCartMsgLbl()->text(), QStringLiteral("购物车是空的"));
        QVERIFY(!page->choosedBtnOutlet()->isVisible());
    }

    void freightText_data() {
        // Fee and free amount are in fen, so 3000 and 500 read as 30.00 and 5.00. The limit is
        // inclusive: a total of 3000 against 3000 is already free. A fee or free amount of 0, or a
        // rule without these keys, also counts as free; an empty map stands for a rule call that
        // failed.
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("text");
        const QVariantMap rule{{"freight", 500}, {"freightAmount", 3000}};
        QTest::newRow("below the free amount") << rule << 2000 << "满30.00元免5.00元配送费";
        QTest::newRow("at the free amount") << rule << 3000 << "免配送费";
        QTest::newRow("no fee") << QVariantMap{{"freight", 0}, {"freightAmount", 3000}} << 2000 << "免配送费";
        QTest::newRow("no free amount")
            << QVariantMap{{"freight", 500}, {"freightAmount", 0}} << 2000 << "免配送费";
        QTest::newRow("rule without keys") << QVariantMap{{"villageId", "101"}} << 2000 << "免配送费";
        // The rule's call failed: the fee is not known, and never shown as none.
        QTest::newRow("no rule") << QVariantMap() << 2000 << "配送费未知";
        QTest::newRow("empty cart") << rule << 0 << "购物车是空的";
    }
    // Passes the total straight to calculateFreight() instead of building a cart for each amount.
    // The cart matters only in the row with total 0.
    void freightText() {
        QFETCH(QVariantMap, rule);
        QFETCH(int, total);
        QFETCH(QString, text);
        serve(kFreightPath, [this, rule](const SimRequest&) {
            return rule.isEmpty() ? answer(CartAnswer::Other500, {}) : answer(CartAnswer::Ok, rule);
        });
        // The empty-cart message depends on the cart having no lines and not on the total, as
        // unchosenLineKeepsTheBar() shows, so the cart has to be emptied as well.
        if (total == 0) m_cart.clear();
        LSSecondViewController* page = openLoaded();
        QTRY_COMPARE(server().requestsTo(kFreightPath).size(), 1);
        QCOMPARE(server().requestsTo(kFreightPath).first().form.value("villageId"), QVariant("101"));
        // For a rule with content this waits until the reply has been stored; calculateFreight()
        // called earlier would work without the rule.
        QTRY_COMPARE(page->freightDic(), rule);
        page->calculateFreight(Money::fen(total));
        if (total > 0) {
            QCOMPARE(page->noFareLbl()->text(), text);
            QVERIFY(page->choosedBtnOutlet()->isVisible());
        } else {
            QCOMPARE(page->noCartMsgLbl()->text(), text);
            QVERIFY(page->noCartMsgLbl()->isVisible());
            QVERIFY(!page->choosedBtnOutlet()->isVisible());
            QVERIFY(!page->allPriceLbl()->isVisible());
            QCOMPARE(page->cartBtnOutlet()->property("imageName"), QVariant("mallNoChooseShopCall"));
        }
    }

    // Plus and minus change the product's line by one; minus at a count of 1 deletes the line.
    void plusAndMinus_data() {
        // The second column is the count before the tap and the last one the count after it, as
        // text, because that is how the row stores it.
        QTest::addColumn<int>("inCart");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<QString>("shows");
        QTest::newRow("plus on 0") << 0 << true << "1";
        QTest::newRow("plus on 2") << 2 << true << "3";
        QTest::newRow("minus on 2") << 2 << false << "1";
        QTest::newRow("minus on 1 deletes") << 1 << false << "0";
    }
    // The replies carry a line id but no quantity, and m_cart is not changed by the handlers. The
    // new count is therefore worked out by the page from the old count and the step: minus on 2
    // sends -1, and the row, the mirror and the stored count go to 1 while the total becomes 1000
    // fen.
    void plusAndMinus() {
        QFETCH(int, inCart);
        QFETCH(bool, plus);
        QFETCH(QString, shows);
        Timer::setRate(1); // the toast stays its 0.75 s
        m_cart = inCart > 0 ? QVariantList{productCartLine("p0", inCart, 1000, "c1")} : QVariantList();
        // The server names the line it changed: the product's line, or a new one.
        const QString line = inCart > 0 ? QStringLiteral("c1") : QStringLiteral("c5");
        serve(kCartIncrementPath, [this, line](const SimRequest&) {
            return answer(CartAnswer::Ok, QVariantMap{{"result", QVariantMap{{"shoppingCartId", line}}}});
        });
        serve(kCartDeletePath, [this](const SimRequest&) { return answer(CartAnswer::Ok, QVariantMap()); });
        LSSecondViewController* page = openLoaded();
        QVERIFY(cell(page, 0));
        tap(plus ? cell(page, 0)->oneAddShopCallBtn() : cell(page, 0)->oneSubShopCallBtn());
        QTRY_COMPARE(row(page, 0).value("productMallNum"), QVariant(shows));
        // A minus at 1 goes to the delete path and carries the line's id alone, so no line with a
        // quantity of 0 is left in the mirror.
        const bool deletes = !plus && inCart == 1;
        if (deletes) {
            QVERIFY(server().requestsTo(kCartIncrementPath).isEmpty());
            QCOMPARE(server().requestsTo(kCartDeletePath).first().form,
                     (QVariantMap{{"shoppingCartId", "c1"}}));
            QCOMPARE(row(page, 0).value("shoppingCartId"), QVariant("0"));
            QVERIFY(page->shopCallProductsMutArr().isEmpty());
        } else {
            QVERIFY(server().requestsTo(kCartDeletePath).isEmpty());
            const QVariantMap fields = sent(kCartIncrementPath).first();
            // The quantity sent is the signed step and not the new count: from 2, a plus sends "1"
            // and not "3". The line id goes out empty even when the row knows it, and the row then
            // takes the id named in the reply.
            QCOMPARE(fields.value("productQuantity"), QVariant(plus ? "1" : "-1"));
            QCOMPARE(fields.value("productId"), QVariant("p0"));
            QCOMPARE(fields.value("productName"), QVariant("商品0"));
            QCOMPARE(fields.value("userId"), QVariant("10001"));
            QCOMPARE(fields.value("villageId"), QVariant("101"));
            QCOMPARE(fields.value("activitiesId"), QVariant(""));
            QCOMPARE(fields.value("specificationsCode"), QVariant(""));
            QCOMPARE(fields.value("shoppingCartId"), QVariant(""));
            QCOMPARE(row(page, 0).value("shoppingCartId"), QVariant(line));
            QCOMPARE(page->shopCallProductsMutArr().size(), 1);
            QCOMPARE(page->shopCallProductsMutArr().first().toMap().value("productQuantity").toInt(),
                     shows.toInt());
        }
        // One unit costs 1000 fen both in the served cart and in the list, so the same formula
        // holds for a line that was there and for one the plus has just created.
        QCOMPARE(page->allPrice(), Money::fen(shows.toInt() * 1000));
        QCOMPARE(storedCount(), shows);
        if (!deletes) QVERIFY(Toast::visibleTexts().contains(QStringLiteral("操作成功")));
    }

    // A refused or failed change says why, and the cart is read again before the next change
    // goes: the row, the total and the count are what the server holds (a change whose answer
    // was lost, or that failed after the server acted, may have been made). After a lost login
    // the read waits for the next tap, which reads in place of changing.
    void refusedChange_data() {
        // A row has a toast for a refusal with a message, an error HUD for other failures, or the
        // relogin alert. An empty text means that the channel is not checked for that row.
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<CartAnswer>("kind");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("relogin");
        QTest::newRow("plus 300") << false << CartAnswer::Refused300 << "库存不足" << QString() << false;
        QTest::newRow("plus 400") << false << CartAnswer::Relogin400 << QString() << QString() << true;
        QTest::newRow("plus other") << false << CartAnswer::Other500 << QString() << "数据异常" << false;
        QTest::newRow("plus dropped")
            << false << CartAnswer::Dropped << QString() << "网络异常，请稍后再试" << false;
        QTest::newRow("delete 300") << true << CartAnswer::Refused300 << "库存不足" << QString() << false;
        QTest::newRow("delete 400") << true << CartAnswer::Relogin400 << QString() << QString() << true;
        QTest::newRow("delete other") << true << CartAnswer::Other500 << QString() << "数据异常" << false;
        QTest::newRow("delete dropped")
            << true << CartAnswer::Dropped << QString() << "网络异常，请稍后再试" << false;
    }
    void refusedChange() {
        QFETCH(bool, deleting);
        QFETCH(CartAnswer, kind);
        QFETCH(QString, toast);
        QFETCH(QString, error);
        QFETCH(bool, relogin);
        Timer::setRate(1); // the toast stays its 0.75 s
        m_cart = {productCartLine("p0", 1, 1000, "c1")};
        const QString path = deleting ? kCartDeletePath : kCartIncrementPath;
        // These two outcomes stand for a server that made the change although the client was told
        // of a failure. The expected count then differs from the one before the tap, which only
        // another read of the cart can reveal.
        const bool made = kind == CartAnswer::Dropped || kind == CartAnswer::Other500;
        serve(path, [this, kind, made, deleting](const SimRequest&) {
            // Sets a fixed cart instead of adding to the present one, so a dropped request that
            // the client sends again leaves the same cart. It is done before the answer goes out,
            // so the read that follows already sees it.
            if (made) m_cart = deleting ? QVariantList() : QVariantList{productCartLine("p0", 2, 1000, "c1")};
            return answer(kind, QVariantMap());
        });
        LSSecondViewController* page = openLoaded();
        // Counts the cart reads up to here, so that the checks below measure only those caused by
        // the tap.
        const qsizetype loads = server().requestsTo(kCartPath).size();
        HudRecorder hud;
        tap(deleting ? cell(page, 0)->oneSubShopCallBtn() : cell(page, 0)->oneAddShopCallBtn());
        QTRY_VERIFY(!server().requestsTo(path).isEmpty());
        if (!toast.isEmpty()) QTRY_VERIFY(Toast::visibleTexts().contains(toast));
        if (!error.isEmpty()) QTRY_COMPARE(hud.find(error).kind, ProgressHUD::Kind::Error);
        if (relogin) QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        // A plus that was made gives 2 and a delete that was made gives 0; a refusal or a lost
        // login leaves the 1 in place.
        const QString shown = made ? (deleting ? "0" : "2") : "1";
        checkCartReadAgain(server(), loads, !relogin, shown);
        QTRY_COMPARE(row(page, 0).value("productMallNum"), QVariant(shown));
        QCOMPARE(page->allPrice(), Money::fen(shown.toInt() * 1000));
        if (!relogin) return;
        // The next tap reads the cart, and changes nothing.
        alert()->dismissViewControllerAnimated(false);
        QTRY_VERIFY(!alert());
        tap(cell(page, 0)->oneAddShopCallBtn());
        QTRY_COMPARE(server().requestsTo(kCartPath).size(), loads + 1);
        // Pending requests must have ended before the count is taken, or a request still on its
        // way to this path would be missed.
        QVERIFY(mallRequestsSettled());
        QCOMPARE(server().requestsTo(path).size(), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }

    // A reply finds its product's row where it is now: a reload in between moved it.
    void replyAfterReloadMovedTheRow() {
        Timer::setRate(1); // the late reply stays within the client's time-out
        serve(kCartIncrementPath, [this](const SimRequest&) {
            SimResponse late =
                answer(CartAnswer::Ok, QVariantMap{{"result", QVariantMap{{"shoppingCartId", "c1"}}}});
            late.delayMs = 300;
            return late;
        });
        LSSecondViewController* page = openLoaded();
        tap(cell(page, 0)->oneAddShopCallBtn());
        // The order matters: the plus must have reached the server before the products are turned
        // round, and its reply comes 300 ms later, so that the reload falls between request and
        // reply.
        QTRY_COMPARE(server().requestsTo(kCartIncrementPath).size(), 1);
        std::reverse(m_products.begin(), m_products.end());
        page->tableView()->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(row(page, 0).value("productId"), QVariant("p2"));
        // After the turn p0 is in row 2. The server's cart still holds 2 of it, so the 3 can only
        // come from the late reply's step; row 0, where the tap was made, is now p2 and must stay
        // at 0.
        QTRY_COMPARE(row(page, 2).value("productMallNum"), QVariant("3"));
        QCOMPARE(row(page, 0).value("productMallNum"), QVariant("0"));
        QCOMPARE(row(page, 0).value("productId"), QVariant("p2"));
    }

    // A step or sheet add whose reply names no line keeps the id the row knows, so the removal at
    // a count of 1 names that line; with no id ever named no removal goes (it would remove
    // nothing): the cart is read again instead, and the row shows what the server holds.
    void replyWithoutLineId_data() {
        QTest::addColumn<QString>("first"); // "step" or "sheet": the change whose reply names no line
        QTest::addColumn<bool>("known");    // whether the cart gave the line's id
        QTest::newRow("step, line known") << "step" << true;
        QTest::newRow("sheet add, line known") << "sheet" << true;
        QTest::newRow("step, no id ever named") << "step" << false;
    }
    void replyWithoutLineId() {
        QFETCH(QString, first);
        QFETCH(bool, known);
        // p2 in row 2 is the product with several kinds and is added through the sheet, while p0
        // in row 0 has the plain step buttons.
        const int product = first == "sheet" ? 2 : 0;
        const char* productId = first == "sheet" ? "p2" : "p0";
        m_cart = known ? QVariantList{productCartLine(productId, 2, 1000, "c1")} : QVariantList();
        serve(kCartIncrementPath, [this](const SimRequest& request) {
            // The server keeps its line (named "c1") and answers without naming it.
            const qint64 step = request.json.toMap().value("productQuantity").toLongLong();
            const QString id = request.json.toMap().value("productId").toString();
            const qint64 had =
                m_cart.isEmpty() ? 0 : m_cart.first().toMap().value("productQuantity").toLongLong();
            // Keeps a running cart: the old quantity plus the signed step, so 3 and -1 give 2.
            // qPrintable's pointer lasts only to the end of this statement, so it must not be
            // stored in a variable first. The price of 1000 is used for p2 as well, which is
            // harmless here because no total is checked.
            m_cart = {productCartLine(qPrintable(id), int(had + step), 1000, "c1")};
            return answer(CartAnswer::Ok, QVariantMap{{"result", QVariantMap()}});
        });
        serve(kCartDeletePath, [this](const SimRequest&) {
            m_cart.clear();
            return answer(CartAnswer::Ok, QVariantMap());
        });
        serveOneKindOfP2();
        LSSecondViewController* page = openLoaded();
        // With a known line both ways run 2 → 3 → 2 → 1 and then the removal. The sheet way makes
        // one add and the rest by steps, so the id has to last through both kinds of reply. Each
        // tap waits for the HUD of the one before to go, to keep the changes apart.
        if (first == "sheet") {
            tap(cell(page, product)->moreAddBtn());
            QTRY_COMPARE(LSActionView::sharedActionView()->menus().size(), 1);
            auto* sheet = qobject_cast<LSSelectTypeView*>(LSActionView::sharedActionView()->menus().first());
            QTRY_VERIFY(!sheet->valueButtons().isEmpty());
            tap(sheet->valueButtons().first());
            tap(sheet->findChild<QPushButton*>(QStringLiteral("addCartButton")));
            QTRY_COMPARE(row(page, product).value("productMallNum"), QVariant("3"));
            QTRY_VERIFY(!ProgressHUD::isVisible());
            tap(cell(page, product)->oneSubShopCallBtn()); // 3 → 2, a step
            QTRY_COMPARE(row(page, product).value("productMallNum"), QVariant("2"));
        } else {
            tap(cell(page, product)->oneAddShopCallBtn()); // 2 → 3, or 0 → 1
            QTRY_COMPARE(row(page, product).value("productMallNum"), QVariant(known ? "3" : "1"));
            QTRY_VERIFY(!ProgressHUD::isVisible());
            if (known) {
                tap(cell(page, product)->oneSubShopCallBtn());
                QTRY_COMPARE(row(page, product).value("productMallNum"), QVariant("2"));
            }
        }
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // Replies without an id neither clear the known "c1" nor invent one; "0" still marks a row
        // whose line has not been named.
        QCOMPARE(row(page, product).value("shoppingCartId"), QVariant(known ? "c1" : "0"));
        if (known) {
            tap(cell(page, product)->oneSubShopCallBtn()); // 2 → 1
            QTRY_COMPARE(row(page, product).value("productMallNum"), QVariant("1"));
            QTRY_VERIFY(!ProgressHUD::isVisible());
        }
        const qsizetype loads = server().requestsTo(kCartPath).size();
        tap(cell(page, product)->oneSubShopCallBtn()); // 1 → the line's removal
        if (known) {
            QTRY_COMPARE(server().requestsTo(kCartDeletePath).size(), 1);
            QCOMPARE(server().requestsTo(kCartDeletePath).first().form,
                     (QVariantMap{{"shoppingCartId", "c1"}}));
            QTRY_COMPARE(row(page, product).value("productMallNum"), QVariant("0"));
        } else {
            // With the id at "0" the tap turns into one read of the cart. The row then has the id
            // c1 and still counts 1, because nothing was removed; it takes a second minus to send
            // the delete.
            QTRY_COMPARE(server().requestsTo(kCartPath).size(), loads + 1);
            QTRY_COMPARE(row(page, product).value("shoppingCartId"), QVariant("c1"));
            QVERIFY(server().requestsTo(kCartDeletePath).isEmpty());
            QCOMPARE(row(page, product).value("productMallNum"), QVariant("1"));
            QTRY_VERIFY(!ProgressHUD::isVisible());
            // Now the line is known: the removal names it.
            tap(cell(page, product)->oneSubShopCallBtn());
            QTRY_COMPARE(server().requestsTo(kCartDeletePath).size(), 1);
            QCOMPARE(server().requestsTo(kCartDeletePath).first().form,
                     (QVariantMap{{"shoppingCartId", "c1"}}));
        }
        QTRY_VERIFY(m_cart.isEmpty());
    }

    // With two lines of one product, a plus grows the line the reply names by one, and the total
    // by one unit.
    void productWithTwoLines() {
        // Both lines cost the same, so the row's 2 + 1 = 3 goes to 4 and the total to 4 × 1000 =
        // 4000 fen. The reply names c2, so that line goes from 1 to 2 while c1 keeps its 2. Adding
        // to the first line of the product would give 3 and 1 with the same total, which is why
        // the lines are checked one by one.
        m_cart = {productCartLine("p0", 2, 1000, "c1"), productCartLine("p0", 1, 1000, "c2")};
        serve(kCartIncrementPath, [this](const SimRequest&) {
            return answer(CartAnswer::Ok, QVariantMap{{"result", QVariantMap{{"shoppingCartId", "c2"}}}});
        });
        LSSecondViewController* page = openLoaded();
        QCOMPARE(row(page, 0).value("productMallNum"), QVariant("3"));
        tap(cell(page, 0)->oneAddShopCallBtn());
        QTRY_COMPARE(row(page, 0).value("productMallNum"), QVariant("4"));
        const QVariantList lines = page->shopCallProductsMutArr();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).toMap().value("productQuantity").toInt(), 2);
        QCOMPARE(lines.at(1).toMap().value("productQuantity").toInt(), 2);
        QCOMPARE(page->allPrice(), Money::fen(4000));
        // Showing the page again keeps the total of the mirror.
        m_stack->push(rootPage(QStringLiteral("别处")));
        // Coming back must not add the lines to the old total again or drop the change: m_cart was
        // not updated by the handler, so the page's own mirror is what holds the fourth unit.
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_stack->top(), page);
        QCOMPARE(page->allPrice(), Money::fen(4000));
    }

    // The choose button asks for the product's choices and opens the in-list sheet; the sheet's
    // add grows the row, the mirror and the count.
    void chooseButtonOpensTheSheet() {
        serveOneKindOfP2();
        serve(kCartIncrementPath, [this](const SimRequest&) {
            return answer(CartAnswer::Ok, QVariantMap{{"result", QVariantMap{{"shoppingCartId", "c8"}}}});
        });
        LSSecondViewController* page = openLoaded();
        tap(cell(page, 2)->moreAddBtn());
        QTRY_COMPARE(LSActionView::sharedActionView()->menus().size(), 1);
        // The code is empty because nothing has been chosen yet; the product and the activity are
        // all that the choices are asked by.
        QCOMPARE(server().requestsTo(kSpecsPath).first().form,
                 (QVariantMap{{"productId", "p2"}, {"activitiesId", ""}, {"skuCode", ""}}));
        auto* sheet = qobject_cast<LSSelectTypeView*>(LSActionView::sharedActionView()->menus().first());
        QVERIFY(sheet);
        QCOMPARE(sheet->data().value("productPrice"), QVariant(3000));
        QCOMPARE(sheet->data().value("limitCount"), QVariant("-1"));
        QTRY_VERIFY(!sheet->valueButtons().isEmpty());
        // A kind has to be chosen before the add. The sheet starts at one piece, so a single plus
        // makes the quantity 2.
        tap(sheet->valueButtons().first());
        tap(sheet->findChild<QPushButton*>(QStringLiteral("plusButton")));
        tap(sheet->findChild<QPushButton*>(QStringLiteral("addCartButton")));
        QTRY_COMPARE(row(page, 2).value("productMallNum"), QVariant("2"));
        QCOMPARE(row(page, 2).value("shoppingCartId"), QVariant("c8"));
        // The new line is appended to the mirror and compared as a whole map, so it must have the
        // same keys and value types as a line read from the server.
        QCOMPARE(page->shopCallProductsMutArr().last().toMap(), productCartLine("p2", 2, 3000, "c8"));
        // Two p0, one p9 and two p2 at 3000 make 8500 fen, and 2 + 1 + 2 gives the stored count of
        // 5.
        QCOMPARE(page->allPrice(), Money::fen(2000 + 500 + 6000));
        QCOMPARE(storedCount(), QStringLiteral("5"));
    }

    // A sheet add whose answer was lost (the server made it): the list reads the cart again, so
    // the row and the total show the new line, and the count is the cart's.
    void sheetAddLostReadsTheCart() {
        m_cart = {};
        serveOneKindOfP2();
        serve(kCartIncrementPath, [this](const SimRequest&) {
            // The add takes effect on the server and its answer is then dropped. Assigning the
            // whole cart keeps the quantity at 1 even if the client sends the request again.
            m_cart = {productCartLine("p2", 1, 3000, "c8")};
            return SimResponse::drop();
        });
        LSSecondViewController* page = openLoaded();
        const qsizetype loads = server().requestsTo(kCartPath).size();
        tap(cell(page, 2)->moreAddBtn());
        QTRY_COMPARE(LSActionView::sharedActionView()->menus().size(), 1);
        auto* sheet = qobject_cast<LSSelectTypeView*>(LSActionView::sharedActionView()->menus().first());
        QTRY_VERIFY(!sheet->valueButtons().isEmpty());
        tap(sheet->valueButtons().first());
        tap(sheet->findChild<QPushButton*>(QStringLiteral("addCartButton")));
        // Expects the cart to be read without a further tap and the stored count to become "1".
        // The id c8 reaches the row through this read, as no reply to the add ever named it.
        checkCartReadAgain(server(), loads, true, QStringLiteral("1"));
        QTRY_COMPARE(row(page, 2).value("productMallNum"), QVariant("1"));
        QCOMPARE(row(page, 2).value("shoppingCartId"), QVariant("c8"));
        QCOMPARE(page->allPrice(), Money::fen(3000));
    }

    void chooseRefused_data() {
        // An empty status marks the row where the relogin alert is expected in place of a HUD
        // text.
        QTest::addColumn<CartAnswer>("kind");
        QTest::addColumn<QString>("status");
        QTest::newRow("400") << CartAnswer::Relogin400 << QString();
        QTest::newRow("other code") << CartAnswer::Other500 << "数据异常";
        QTest::newRow("200 without a dictionary") << CartAnswer::DataNotMap << "业务更新中";
    }
    void chooseRefused() {
        QFETCH(CartAnswer, kind);
        QFETCH(QString, status);
        serve(kSpecsPath, [this, kind](const SimRequest&) { return answer(kind, QVariantMap()); });
        LSSecondViewController* page = openLoaded();
        HudRecorder hud;
        tap(cell(page, 2)->moreAddBtn());
        QTRY_VERIFY(!server().requestsTo(kSpecsPath).isEmpty());
        if (status.isEmpty())
            QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        else
            QTRY_VERIFY(hud.statuses.contains(status));
        // Whatever the reason, a failed choices request must leave no sheet open, as there would
        // be nothing to choose from.
        QVERIFY(LSActionView::sharedActionView()->menus().isEmpty());
    }

    // A second choose tap stops only the first choice request: a delete in flight still lands.
    void chooseCancelsOnlyItsOwnRequest() {
        Timer::setRate(1); // the late reply stays within the client's time-out
        m_cart = {productCartLine("p0", 1, 1000, "c1")};
        // The choice requests get no answer, so the first is still pending when the second tap
        // comes. Meanwhile the delete's reply is held back for 200 ms, so it is in flight during
        // both taps.
        serve(kSpecsPath, [](const SimRequest&) { return SimResponse::silent(); });
        serve(kCartDeletePath, [this](const SimRequest&) {
            SimResponse late = answer(CartAnswer::Ok, QVariantMap());
            late.delayMs = 200;
            return late;
        });
        LSSecondViewController* page = openLoaded();
        tap(cell(page, 0)->oneSubShopCallBtn());
        QTRY_COMPARE(server().requestsTo(kCartDeletePath).size(), 1);
        // Calls the page's handler directly and twice with no wait in between, so the second call
        // meets the first one's request. If it cancelled all of the page's requests, the delete's
        // reply would be lost and p0 would stay at 1.
        page->clickAddToCart(cell(page, 2)->moreAddBtn());
        page->clickAddToCart(cell(page, 2)->moreAddBtn());
        QTRY_VERIFY(!server().requestsTo(kSpecsPath).isEmpty());
        QTRY_COMPARE(row(page, 0).value("productMallNum"), QVariant("0"));
        QVERIFY(page->shopCallProductsMutArr().isEmpty());
        QVERIFY(LSActionView::sharedActionView()->menus().isEmpty());
    }

    // The refresh hook reloads the cart; when that gives no cart the handed lines count.
    void refreshHook_data() {
        // The page opens with 2 of p0, the server then holds 5, and the hook is handed 4 of p0 and
        // 1 of p1. So 5 and 0 mean the server's cart was used, 4 and 1 the handed lines, and 2 and
        // 0 that nothing changed. The handed line replaces the old one: p0 shows 4 and not 2 + 4 =
        // 6.
        QTest::addColumn<CartAnswer>("kind");
        QTest::addColumn<QString>("p0Shows");
        QTest::addColumn<QString>("p1Shows");
        QTest::newRow("cart") << CartAnswer::Ok << "5"
                              << "0";
        QTest::newRow("200 without a dictionary") << CartAnswer::DataNotMap << "2"
                                                  << "0";
        QTest::newRow("refused: lines merged") << CartAnswer::Other500 << "4"
                                               << "1";
        QTest::newRow("400: lines merged") << CartAnswer::Relogin400 << "4"
                                           << "1";
        QTest::newRow("dropped: lines merged") << CartAnswer::Dropped << "4"
                                               << "1";
    }
    void refreshHook() {
        QFETCH(CartAnswer, kind);
        QFETCH(QString, p0Shows);
        QFETCH(QString, p1Shows);
        LSSecondViewController* page = openLoaded();
        // Changed only after the list has loaded, so that the opening cart (2), the server's new
        // cart (5) and the handed lines (4) all differ.
        m_cart = {productCartLine("p0", 5, 1000, "c1")};
        serveCart(kind);
        page->ReflushMallData({productCartLine("p0", 4, 1000, "c1"), productCartLine("p1", 1, 2000, "c3")});
        // One read from the opening and at least one from the hook; a dropped request may be sent
        // more than once, so the number has no upper limit here.
        QTRY_VERIFY(server().requestsTo(kCartPath).size() >= 2);
        QTRY_COMPARE(row(page, 0).value("productMallNum"), QVariant(p0Shows));
        QTRY_COMPARE(row(page, 1).value("productMallNum"), QVariant(p1Shows));
        QVERIFY(!ProgressHUD::isVisible());
    }

    // Logged out, the cart buttons open the login page and send nothing.
    void loggedOutTapOpensLogin() {
        // Undoes the login made by init() and must come before the page opens, because the page
        // then loads its products without asking for the cart.
        UserDefaults::standardUserDefaults()->setBool(false, UserDefaultsKeys::IsLogin);
        LSSecondViewController* page = openLoaded();
        QVERIFY(server().requestsTo(kCartPath).isEmpty());
        tap(cell(page, 0)->oneAddShopCallBtn());
        QTRY_VERIFY(page->presentedViewController());
        QVERIFY(server().requestsTo(kCartIncrementPath).isEmpty());
    }

    // The checkout button opens the cart page, whose way back refreshes the list.
    void checkoutOpensTheCart() {
        LSSecondViewController* page = openLoaded();
        tap(page->choosedBtnOutlet());
        QTRY_VERIFY(qobject_cast<Mall_ShopCarViewController*>(m_stack->top()));
        auto* cart = qobject_cast<Mall_ShopCarViewController*>(m_stack->top());
        // The list has to set this callback when it opens the cart page; it is checked first
        // because calling an empty function object would throw.
        QVERIFY(cart->reflushMallDataBlock());
        const qsizetype loads = server().requestsTo(kCartPath).size();
        m_cart = {productCartLine("p1", 3, 2000, "c4")};
        // Hands over no lines at all, so the 3 in p1's row can only come from reading the server's
        // cart again.
        cart->reflushMallDataBlock()({});
        QTRY_COMPARE(row(page, 1).value("productMallNum"), QVariant("3"));
        QVERIFY(server().requestsTo(kCartPath).size() > loads);
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in this source
// file; without it the meta-object code would be missing and the test would not link.
NW_TEST(ProductCartBarTest)
#include "ProductCartBarTest.moc"
