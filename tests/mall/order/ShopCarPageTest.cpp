/*
 * Drives a real cart page on a navigation stack against a simulated mall API server and compares
 * what the page shows, sends and stores. A test scripts the server's replies first, then opens the
 * page, acts on its rows through the fixture's helpers and waits for the outcome, since requests
 * and answers run through the event loop. Most row tests share one mixed cart, so their section
 * and line numbers refer to its display order. Each test gets a fresh server, stack, login and
 * village from init(), and cleanup() takes the stack down before the server. Pointers to cells are
 * looked up again after a step that may lay the table out anew.
 */
#include "ShopCarFixture.h"
#include "mall/MallRequestsSettled.h"
#include "mall/catalog/merchant/CS_containerViewController.h"
#include "mall/catalog/merchant/CS_productDetViewController.h"
#include "mall/catalog/product/LSSecondViewController.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/order/LSCartButton.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "mall/order/OrderRowSupport.h"
#include "mall/order/newSubmitOrderViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "sim/mall/MallApiServerSim.h"
#include "store/NotificationNames.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"

using namespace ShopCarTest;

// The cart page against a scripted mall API server: its groups, totals and fees, its answer to
// every kind of cart reply, the rows' six calls, checkout, row taps and the way back.
class ShopCarPageTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Owns the navigation stack the pages are pushed on. It is declared after the server fixture,
    // so even plain destruction would remove the pages first.
    std::unique_ptr<Stack> m_stack;

    // Valid only between init() and cleanup(), because it dereferences the fixture those two
    // create and destroy.
    MallApiServerSim& server() { return m_mall->server(); }

    // A mixed cart: merchant m1 (newest), the mall (apple 2 × 1250 in two kinds, c1 and c2, and an
    // unselected tissue c3) and merchant m2 (oldest).
    static QVariantMap mixedCart() {
        return cartData(
            {serviceGroup("m1", "洁衣坊洗衣", "2024-05-02 08:00:00",
                          {serviceLine("s1", "sp1", 2, 1500), serviceLine("s2", "sp2", 1, 4500)}),
             serviceGroup("m2", "安心家政", "2024-04-30 08:00:00", {serviceLine("s3", "sp3", 1, 9900)})},
            {mallLine("c1", "p1", 2, 1250), mallLine("c2", "p1", 1, 3000), mallLine("c3", "p2", 1, 990, 0)});
    }

    // The reply has to be in place before the push, because appearing makes the page load. A page
    // given as under goes on the stack first and so ends up directly below the cart.
    Mall_ShopCarViewController* open(const QVariantMap& cart, ViewController* under = nullptr) {
        server().setPayload("shoppingCarts", cart);
        if (under) m_stack->push(under);
        Mall_ShopCarViewController* page = m_stack->push(newCartPage());
        // The result is deliberately not checked here: if no request arrives, the caller's own
        // wait for groups fails. When this returns the request has reached the server, but its
        // answer may not be shown yet.
        [[maybe_unused]] const bool asked =
            QTest::qWaitFor([this] { return !server().requestsTo("shoppingCarts").isEmpty(); });
        return page;
    }

    // Returns null on timeout instead of failing, since QVERIFY works only in functions that
    // return void; callers therefore check the pointer before using it. The group count must match
    // exactly.
    Mall_ShopCarViewController* openLoaded(const QVariantMap& cart, int groups) {
        Mall_ShopCarViewController* page = open(cart);
        // Waiting for the HUD to go as well keeps the load's own progress display out of later
        // checks on the HUD.
        if (!QTest::qWaitFor(
                [&] { return page->mallListArray().size() == groups && !ProgressHUD::isVisible(); }))
            return nullptr;
        return page;
    }

private Q_SLOTS:
    // Login and village come before any page is opened, because the cart request carries both:
    // user 10001 and village 101. The freight rule set last is a default, 500 fen below an order
    // of 6000 fen, which a test may replace before it opens its page.
    void init() {
        TestSupport::freshState();
        // Timers run twenty times faster, so a wait of 0.75 s takes about 0.04 s. A test that has
        // to see something short-lived sets the rate back to 1.
        Timer::setRate(20);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"));
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        server().setPayload("merchant/freight/view", QVariantMap{{"freight", 500}, {"freightAmount", 6000}});
    }
    void cleanup() {
        // The pages go before the server they talk to, so no page is left alive with its server
        // already destroyed.
        m_stack.reset();
        m_mall.reset();
    }

    // Both calls go out with the user and village; the mall's group sits among the merchants by
    // time, its lines' quantities become the cart count (service lines never count).
    void loadsGroupsInTimeOrderAndKeepsTheCount() {
        // The stored count starts at a value the cart does not add up to, so finding 7 later
        // proves that loading replaced it.
        LSCartCount::write(3);
        // The button exists before the load, so its badge must follow the change of the stored
        // count and not merely read it on creation.
        LSCartButton button;
        // The mall lines add up to 2 + 5 = 7. Were the service quantities 4 and 1 counted too, the
        // result would be 12, so the two rules cannot be confused.
        const QVariantMap cart = cartData(
            {serviceGroup("m1", "洁衣坊洗衣", "2024-05-02 08:00:00", {serviceLine("s1", "sp1", 4, 1500)}),
             serviceGroup("m2", "安心家政", "2024-04-30 08:00:00", {serviceLine("s3", "sp3", 1, 9900)})},
            {mallLine("c1", "p1", 2, 1250), mallLine("c2", "p2", 5, 990)});
        Mall_ShopCarViewController* page = openLoaded(cart, 3);
        QVERIFY(page);
        QCOMPARE(page->title(), QStringLiteral("购物车"));
        QCOMPARE(groupNames(page), (QStringList{"洁衣坊洗衣", "社区超市", "安心家政"}));
        QCOMPARE(server().requestsTo("shoppingCarts").first().json.toMap(),
                 (QVariantMap{{"userId", "10001"}, {"villageId", "101"}}));
        // The freight asked for beside the cart: its request may reach the server after the cart's
        // answer has been shown.
        QTRY_VERIFY(!server().requestsTo("merchant/freight/view").isEmpty());
        QCOMPARE(server().requestsTo("merchant/freight/view").first().form.value("villageId").toString(),
                 "101");
        QCOMPARE(LSCartCount::stored(), 7);
        QCOMPARE(button.badgeValue(), QStringLiteral("7"));
        // The page keeps one summary for each mall line; the two service lines add none.
        QCOMPARE(page->selectMutArr().size(), 2);
        const GoodsCategoryPtr mall = page->mallListArray().at(1);
        QCOMPARE(mall->goodsCategoryDesc, QStringLiteral("栖木花园"));
        QCOMPARE(mall->goodsCategoryId, QStringLiteral("mall"));
        // The header is looked up without scrolling, as the first row of the first section. The
        // footer and line helpers scroll before they look.
        Mall_ShopCarTitleCell* header = row<Mall_ShopCarTitleCell>(page, 0, 0);
        QVERIFY(header);
        QCOMPARE(header->storeNameLable()->text(), QStringLiteral("洁衣坊洗衣"));
        QCOMPARE(header->villageNameLable()->text(), QStringLiteral("栖木花园"));
        Mall_ShopCarGoodsCell* service = goodsRow(page, 0, 0);
        QCOMPARE(service->goodsUnitLable()->text(), QStringLiteral("单位：件"));
        QVERIFY(!service->goodsUnitLable()->isHidden());
        // The unit label belongs to service lines: a mall line carries no "productUnit", and its
        // label is hidden.
        QVERIFY(goodsRow(page, 1, 0)->goodsUnitLable()->isHidden());
        QCOMPARE(goodsRow(page, 1, 1)->goodsPriceLable()->text(), QStringLiteral("￥9.90"));
        QCOMPARE(goodsRow(page, 1, 1)->buyCountLable()->text(), QStringLiteral("5"));
    }

    // The group placing alone: before the first merchant older than the mall's lines, else last.
    void timeSequencePlacesTheMallGroup_data() {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QString>("mallTime");
        QTest::addColumn<int>("index");
        // The merchant of 05-02 is newer than 05-01 and is passed over; the one of 04-30 is older,
        // so the mall goes in before it, at index 1.
        QTest::newRow("between") << QStringList{"2024-05-02 08:00:00", "2024-04-30 08:00:00"}
                                 << "2024-05-01 10:00:00" << 1;
        QTest::newRow("newest") << QStringList{"2024-05-02 08:00:00"} << "2024-06-01 10:00:00" << 0;
        QTest::newRow("oldest") << QStringList{"2024-05-02 08:00:00"} << "2024-01-01 10:00:00" << 1;
        QTest::newRow("no merchants") << QStringList{} << "2024-01-01 10:00:00" << 0;
        // An empty time cannot be compared with the merchants' times, and the mall's group then
        // goes to the end: index 1 after one merchant.
        QTest::newRow("unreadable time") << QStringList{"2024-05-02 08:00:00"} << "" << 1;
    }
    void timeSequencePlacesTheMallGroup() {
        QFETCH(int, index);
        QFETCH(QString, mallTime);
        QFETCH(QStringList, times);
        QVariantList groups;
        for (const QString& time : times)
            groups << QVariantMap{{"newTime", time}};
        // indexOf() compares maps by value. This one holds a key that the merchants' maps lack, so
        // it can only match itself.
        const QVariantMap mall{{"isBusiness", "Y"}};
        QCOMPARE(Mall_ShopCarViewController::timeSequence(groups, mall, mallTime).indexOf(mall), index);
    }

    // Subtotal of the selected lines with a quantity, and the fee line of the mall's group.
    void subtotalAndFee_data() {
        QTest::addColumn<QVariantList>("lines"); // {price, quantity, selected}
        QTest::addColumn<QVariantMap>("freight");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("fee");
        // Selected lines give 2 × 1250 + 1 × 3000 = 5500 fen. The third line is unselected; if it
        // counted, its 3 × 990 would bring the sum to 8470.
        const QVariantList lines{QVariantList{1250, 2, 1}, QVariantList{3000, 1, 1}, QVariantList{990, 3, 0}};
        QTest::newRow("below the free amount")
            << lines << QVariantMap{{"freight", 500}, {"freightAmount", 6000}} << "￥55.00"
            << "配送费:￥5.00";
        // The boundary case: a subtotal of exactly 5500 against a limit of 5500 is already free,
        // so the fee applies only strictly below the limit.
        QTest::newRow("at the free amount")
            << lines << QVariantMap{{"freight", 500}, {"freightAmount", 5500}} << "￥55.00"
            << "免配送费";
        // An empty rule that did arrive means no fee. This differs from a rule that never arrived,
        // which unknownFee() covers and which shows another text.
        QTest::newRow("no rule") << lines << QVariantMap{} << "￥55.00"
                                 << "免配送费";
        QTest::newRow("no fee") << lines << QVariantMap{{"freight", 0}, {"freightAmount", 6000}} << "￥55.00"
                                << "免配送费";
        QTest::newRow("no free amount")
            << lines << QVariantMap{{"freight", 500}, {"freightAmount", 0}} << "￥55.00"
            << "免配送费";
        // Also sends the rule's amounts as strings, which must work like numbers: "450" becomes
        // ￥4.50. The line is selected, so only its quantity of 0 keeps the subtotal at zero.
        QTest::newRow("quantity 0 adds nothing")
            << QVariantList{QVariantList{1250, 0, 1}}
            << QVariantMap{{"freight", "450"}, {"freightAmount", "6000"}} << "￥0.00"
            << "配送费:￥4.50";
    }
    void subtotalAndFee() {
        QFETCH(QString, amount);
        QFETCH(QString, fee);
        QFETCH(QVariantList, lines);
        QFETCH(QVariantMap, freight);
        QVariantList cartlist;
        for (int i = 0; i < lines.size(); ++i) {
            const QVariantList line = lines.at(i).toList();
            // The columns hold price before quantity while mallLine() takes quantity first, hence
            // indexes 1, 0, 2. Each line gets its own cart id and product id from its index.
            cartlist << mallLine(QStringLiteral("c%1").arg(i), QStringLiteral("p%1").arg(i),
                                 line.at(1).toInt(), line.at(0).toInt(), line.at(2).toInt());
        }
        // Replaces the default rule from init(). It must precede the opening of the page, which
        // asks for the freight when it loads.
        server().setPayload("merchant/freight/view", freight);
        Mall_ShopCarViewController* page = openLoaded(cartData({}, cartlist), 1);
        QVERIFY(page);
        // The freight answer is independent of the cart's, and openLoaded() waits only for the
        // groups, so the rule has to be waited for separately.
        QTRY_COMPARE(page->freightDic(), freight);
        QTRY_VERIFY(footer(page, 0));
        QCOMPARE(footer(page, 0)->amountLable()->text(), amount);
        // The footer's text and the page's static total must agree, so the same expected amount is
        // checked against both.
        QCOMPARE(Mall_ShopCarViewController::getTotalPrice(*page->mallListArray().at(0)).text(), amount);
        QTRY_COMPARE(footer(page, 0)->freightLabel()->text(), fee);
        // isVisibleTo() asks whether the label would show if the footer does, so the check does
        // not depend on the footer itself being on screen.
        QVERIFY(footer(page, 0)->freightLabel()->isVisibleTo(footer(page, 0)));
        QCOMPARE(footer(page, 0)->payOrDeleBtn()->text(), QStringLiteral("去结算"));
    }

    // A fee rule that did not come is not known: the footer never says there is no fee; the next
    // appearance asks again.
    void unknownFee() {
        // The request is dropped, so the page gets no rule at all; an empty rule would instead
        // read as free delivery.
        server().setReply("merchant/freight/view", SimResponse::drop());
        Mall_ShopCarViewController* page = openLoaded(cartData({}, {mallLine("c1", "p1", 1, 1250)}), 1);
        QVERIFY(page);
        QTRY_COMPARE(server().requestsTo("merchant/freight/view").size(), 1);
        QTRY_VERIFY(footer(page, 0));
        // The text is checked only after this, so that it reflects the failed request and not a
        // moment when the answer was still on its way.
        QVERIFY(mallRequestsSettled());
        QCOMPARE(footer(page, 0)->freightLabel()->text(), QStringLiteral("配送费未知"));

        // The good reply is set before the page is covered and uncovered again. Popping the upper
        // page makes the cart appear a second time, and that appearance sends the second freight
        // request.
        server().setPayload("merchant/freight/view", QVariantMap{{"freight", 500}, {"freightAmount", 6000}});
        m_stack->push(rootPage(QStringLiteral("上面")));
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(server().requestsTo("merchant/freight/view").size(), 2);
        QTRY_VERIFY(footer(page, 0));
        QTRY_COMPARE(footer(page, 0)->freightLabel()->text(), QStringLiteral("配送费:￥5.00"));
    }

    // An activity price counts only with an activity id; a merchant's footer shows no fee.
    void pricesOfTheLines() {
        // Both lines have the same regular price of 2590 fen and activity price of 990 fen. The
        // copy differs in its cart id, to be a line of its own, and in its empty activity id, so
        // only that id can explain the different sale prices.
        QVariantMap activity = mallLine("c1", "p1", 1, 2590);
        activity.insert("isActivities", "Y");
        activity.insert("activitiesPrice", 990);
        activity.insert("activitiesId", "a1");
        QVariantMap noId = activity;
        noId.insert("shoppingCartId", "c2");
        noId.insert("activitiesId", "");
        // The merchant's time is older than the mall's default, which puts the mall in section 0
        // and the merchant in section 1.
        Mall_ShopCarViewController* page =
            openLoaded(cartData({serviceGroup("m1", "洁衣坊洗衣", "2024-04-01 00:00:00",
                                              {serviceLine("s1", "sp1", 1, 1500)})},
                                {activity, noId}),
                       2);
        QVERIFY(page);
        QCOMPARE(page->mallListArray().at(0)->goodsArray.at(0)->goodsSalePrice, Money::fen(990));
        QCOMPARE(page->mallListArray().at(0)->goodsArray.at(1)->goodsSalePrice, Money::fen(2590));
        // Only the visibility of the fee label is checked for a merchant, not its text.
        QVERIFY(!footer(page, 1)->freightLabel()->isVisibleTo(footer(page, 1)));
        QCOMPARE(footer(page, 1)->amountLable()->text(), QStringLiteral("￥15.00"));
    }

    // What every kind of cart reply leaves on the page, and the stored count it leaves alone.
    void cartReplies_data() {
        QTest::addColumn<int>("answer"); // 0 payload, 1 code 400, 2 code 300, 3 drop
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<bool>("reload");
        // The service line has quantity 4 and the mall list is empty. The stored count must still
        // be 3 afterwards, so a reply without mall lines does not reset it to 0.
        QTest::newRow("only merchants")
            << 0
            << QVariant(
                   cartData({serviceGroup("m1", "洁衣坊洗衣", "", {serviceLine("s1", "sp1", 4, 1)})}, {}))
            << "" << false;
        QTest::newRow("empty cart") << 0 << QVariant(cartData({}, {})) << "亲，还没有你要的数据哦" << true;
        // The payload is a string where a map is expected. It ends with the same tip as an empty
        // cart, but also shows a HUD status on the way, which the end of the test looks for.
        QTest::newRow("data no dictionary") << 0 << QVariant("x") << "亲，还没有你要的数据哦" << true;
        QTest::newRow("other code") << 2 << QVariant() << "数据异常" << true;
        QTest::newRow("failure") << 3 << QVariant() << "网络异常，请稍后再试" << true;
        // Neither a tip nor a reload button is expected here; an empty tip sends the test to the
        // alert branch instead.
        QTest::newRow("login taken over") << 1 << QVariant() << "" << false;
    }
    void cartReplies() {
        QFETCH(QVariant, data);
        QFETCH(bool, reload);
        QFETCH(int, answer);
        QFETCH(QString, tip);
        // Set before the page opens, so a write by any of these replies would show as a value
        // other than 3.
        LSCartCount::write(3);
        if (answer == 1) server().setMessage("shoppingCarts", 400, "x");
        if (answer == 2) server().setMessage("shoppingCarts", 300, "x");
        if (answer == 3) server().setReply("shoppingCarts", SimResponse::drop());
        if (answer == 0) server().setPayload("shoppingCarts", data);
        // Must exist before the push, because it has to record statuses that may be gone again by
        // the time the test looks.
        HudRecorder hud;
        auto* page = m_stack->push(newCartPage());
        QTRY_VERIFY(!server().requestsTo("shoppingCarts").isEmpty());
        // Waits only for the busy display to end; an error or success message may still be showing
        // at this point.
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        if (!tip.isEmpty()) {
            QTRY_COMPARE(failureTip(page), tip);
            // An empty or failed cart offers the reload button, so the user can try again without
            // leaving the page.
            QCOMPARE(page->loadFaildView()->reloadBtn()->isVisibleTo(page->loadFaildView()), reload);
        } else if (answer == 1) {
            QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        } else {
            QTRY_COMPARE(page->mallListArray().size(), 1);
        }
        if (QTest::currentDataTag() == QLatin1String("data no dictionary"))
            QVERIFY(hud.statuses.contains("业务更新中"));
        QCOMPARE(LSCartCount::stored(), 3);
    }

    // The reload button and every appearance load again.
    void loadsAgainOnReloadAndAppearance() {
        server().setReply("shoppingCarts", SimResponse::drop());
        auto* page = m_stack->push(newCartPage());
        QTRY_COMPARE(failureTip(page), QStringLiteral("网络异常，请稍后再试"));
        // The base for the later comparisons: the button accounts for one more request, the second
        // appearance for another and pulling the list down for a third. They use >= so that an
        // additional load would not fail the test.
        const qsizetype asked = server().requestsTo("shoppingCarts").size();
        server().setPayload("shoppingCarts", mixedCart());
        tap(page->loadFaildView()->reloadBtn());
        QTRY_COMPARE(page->mallListArray().size(), 3);
        QVERIFY(!page->loadFaildView()->isVisible());
        m_stack->push(rootPage(QStringLiteral("下一页")));
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_VERIFY(server().requestsTo("shoppingCarts").size() >= asked + 2);
        // Starts the refresh through the header itself. The last check makes sure the header also
        // stops once the answer is in.
        page->mTableView()->refreshHeader()->beginRefreshing();
        QTRY_VERIFY(server().requestsTo("shoppingCarts").size() >= asked + 3);
        QTRY_VERIFY(!page->mTableView()->refreshHeader()->isRefreshing());
    }

    // Each row call: its path, client and fields, and what the row and page show after code 200.
    void rowCalls_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("json");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<int>("countChange");
        // The value sent is the new state, not the current one: c3 is unselected and sends "1",
        // while s1 in the next row is selected and sends "0".
        QTest::newRow("select mall") << 1 << 2 << "selectedBtn"
                                     << "shoppingCart/updateSelected" << false
                                     << QVariantMap{{"shoppingCartId", "c3"}, {"selected", "1"}} << 0;
        QTest::newRow("select service") << 0 << 0 << "selectedBtn"
                                        << "ci/shopcart/cart/standard/update/selected" << false
                                        << QVariantMap{{"cartId", "s1"}, {"selected", "0"}} << 0;
        // For the mall the new total is sent: c1 has 2, so "3" goes out. A service line sends only
        // the difference, "1", although s1 also has 2. Mixing up the two forms would store wrong
        // quantities.
        QTest::newRow("plus mall") << 1 << 0 << "addBtn"
                                   << "shoppingCarts/total" << true
                                   << QVariantMap{{"villageId", "101"},     {"userId", "10001"},
                                                  {"productId", "p1"},      {"productName", "商品p1"},
                                                  {"productQuantity", "3"}, {"activitiesId", ""},
                                                  {"shoppingCartId", "c1"}, {"specificationsCode", "p1-1"}}
                                   << 1;
        QTest::newRow("plus service") << 0 << 0 << "addBtn"
                                      << "ci/shopcart/cart/standard/add" << true
                                      << QVariantMap{{"userId", "10001"},
                                                     {"villageId", "101"},
                                                     {"productId", "sp1"},
                                                     {"buyNumber", "1"},
                                                     {"merchantId", "m1"}}
                                      << 0;
        // Removing a mall line lowers the count by its whole quantity, 2 for c1, not by one line.
        // Service deletions leave the count alone.
        QTest::newRow("delete mall") << 1 << 0 << "deletedBtn"
                                     << "shoppingCart/delShoppingCart" << false
                                     << QVariantMap{{"shoppingCartId", "c1"}} << -2;
        QTest::newRow("delete service")
            << 0 << 0 << "deletedBtn"
            << "ci/shopcart/cart/standard/delete" << false << QVariantMap{{"cartId", "s1"}} << 0;
    }
    void rowCalls() {
        QFETCH(bool, json);
        QFETCH(int, countChange);
        QFETCH(int, section);
        QFETCH(int, line);
        QFETCH(QString, button);
        QFETCH(QString, path);
        QFETCH(QVariantMap, fields);
        // Scripts an accepted call without data, since these answers need nothing but their
        // success code.
        server().setPayload(path, QVariant());
        Mall_ShopCarViewController* page = openLoaded(mixedCart(), 3);
        QVERIFY(page);
        // Group and line are kept from before the call, so that afterwards the test can compare
        // the same objects, and can look for a line the page has dropped.
        const GoodsCategoryPtr group = page->mallListArray().at(section);
        const GoodsModelPtr goods = group->goodsArray.at(line);
        const bool wasSelected = goods->isSelected;
        const int quantity = goods->orderCount;
        const qint64 count = LSCartCount::stored();
        // Created after the page has loaded, so it holds only what the row call shows.
        HudRecorder hud;
        // Deleting needs the group's delete mode first. The mode is kept by group id, and it
        // changes the header's button to "完成" and the footer's to "全部删除".
        if (button == "deletedBtn") {
            tap(row<Mall_ShopCarTitleCell>(page, section, 0)->changeBtn());
            QVERIFY(page->isDeleteState(group->goodsCategoryId));
            QCOMPARE(row<Mall_ShopCarTitleCell>(page, section, 0)->changeBtn()->text(),
                     QStringLiteral("完成"));
            QCOMPARE(footer(page, section)->payOrDeleBtn()->text(), QStringLiteral("全部删除"));
        }
        // Looked up only after the mode switch, so the cell belongs to the table as it now stands.
        Mall_ShopCarGoodsCell* cell = goodsRow(page, section, line);
        QVERIFY(cell);
        // The row's id of its line, which every call of the row sends.
        QCOMPARE(cell->cardID(), goods->cartID);
        // The button is found by its object name, which is what the data column holds.
        tap(cell->findChild<QPushButton*>(button));
        QTRY_COMPARE(server().requestsTo(path).size(), 1);
        const SimRequest request = server().requestsTo(path).first();
        // The two kinds of call carry their fields in different places, a JSON body or a form, and
        // the json column says which to compare.
        QCOMPARE(json ? request.json.toMap() : request.form, fields);
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        QCOMPARE(LSCartCount::stored(), count + countChange);
        if (button == "selectedBtn") {
            QCOMPARE(goods->isSelected, !wasSelected);
        } else if (button == "addBtn") {
            QCOMPARE(goods->orderCount, quantity + 1);
            // The cell is fetched again, so that the text comes from the row currently in the
            // table.
            QCOMPARE(goodsRow(page, section, line)->buyCountLable()->text(), QString::number(quantity + 1));
            QVERIFY(goods->isSelected);
            // Type "Y" marks the mall's group, the only one with summaries. The tested line is its
            // first, c1, so the first summary must follow the new quantity; otherwise the page
            // would hand back an old one on leaving.
            if (group->productsType == "Y")
                QCOMPARE(page->selectMutArr().first().toMap().value("productQuantity").toString(),
                         QString::number(quantity + 1));
        } else {
            QCOMPARE(hud.find(QStringLiteral("删除成功")).kind, ProgressHUD::Kind::Success);
            QVERIFY(!group->goodsArray.contains(goods));
            // The two extra rows are the header and the footer: the mall's three lines become two,
            // which makes four rows.
            QCOMPARE(page->mTableView()->numberOfRowsInSection(section), int(group->goodsArray.size()) + 2);
        }
        // The footer follows the line.
        QCOMPARE(footer(page, section)->amountLable()->text(), group->totalPrice().text());
        // The header's own action does nothing: the page's toggle switches the mode.
        Mall_ShopCarTitleCell* header = row<Mall_ShopCarTitleCell>(page, section, 0);
        const bool deleting = page->isDeleteState(group->goodsCategoryId);
        header->changeAction();
        QCOMPARE(page->isDeleteState(group->goodsCategoryId), deleting);
        QCOMPARE(header->deleteState(), deleting);
    }

    // Minus at quantity 1: a mall line is removed (no quantity call), a service line is taken down
    // by one unit; either way the page drops the row, and only the mall line changes the count.
    void minusAtOneDropsTheRow_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("unused");
        QTest::addColumn<int>("countChange");
        // Line c2 must be deleted outright. The third column names the quantity call, which must
        // not be sent, since it would ask for a quantity of 0.
        QTest::newRow("mall") << 1 << "shoppingCart/delShoppingCart"
                              << "shoppingCarts/total" << -1;
        // Line s3 uses the same path as the plus button, with a negative difference.
        QTest::newRow("service") << 2 << "ci/shopcart/cart/standard/add"
                                 << "" << 0;
    }
    void minusAtOneDropsTheRow() {
        QFETCH(int, countChange);
        QFETCH(int, section);
        QFETCH(QString, path);
        server().setPayload(path, QVariant());
        Mall_ShopCarViewController* page = openLoaded(mixedCart(), 3);
        QVERIFY(page);
        const qint64 count = LSCartCount::stored();
        // Mall line c2 (quantity 1) or the second merchant's only line s3 (quantity 1).
        const int line = section == 1 ? 1 : 0;
        const GoodsModelPtr goods = page->mallListArray().at(section)->goodsArray.at(line);
        tap(goodsRow(page, section, line)->custBtn());
        QTRY_COMPARE(server().requestsTo(path).size(), 1);
        const SimRequest request = server().requestsTo(path).first();
        if (section == 1)
            QCOMPARE(request.form.value("shoppingCartId").toString(), QStringLiteral("c2"));
        else
            QCOMPARE(request.json.toMap().value("buyNumber").toString(), QStringLiteral("-1"));
        // Searches every remaining group and not just the one at the old section, because that
        // group may itself have been removed with its last line.
        const auto gone = [page, goods] {
            for (const GoodsCategoryPtr& group : page->mallListArray())
                if (group->goodsArray.contains(goods)) return false;
            return true;
        };
        QTRY_VERIFY(gone());
        // The mall keeps c1 and c3, so three groups stay. The second merchant had only s3, so its
        // group disappears and two are left.
        QCOMPARE(page->mallListArray().size(), section == 1 ? 3 : 2);
        QFETCH(QString, unused);
        if (!unused.isEmpty()) QVERIFY(server().requestsTo(unused).isEmpty());
        QCOMPARE(LSCartCount::stored(), count + countChange);
        // Only that line's summary went: the other kind of the same product stays.
        if (section == 1) {
            // There were three summaries. Lines c1 and c2 share product p1, so removing by product
            // id would take both and leave one; the removal has to go by cart id.
            QCOMPARE(page->selectMutArr().size(), 2);
            QCOMPARE(page->mallListArray().at(1)->goodsArray.first()->cartID, QStringLiteral("c1"));
        }
    }

    // The server's code 300 refusal of a quantity shows its text for 0.75 s and changes nothing.
    void refusedQuantityChangesNothing() {
        server().setMessage("shoppingCarts/total", 300, "库存不足");
        Mall_ShopCarViewController* page = openLoaded(mixedCart(), 3);
        QVERIFY(page);
        // Line c3 is unselected with quantity 1, so a wrongly applied plus would show twice: in
        // the quantity and in the selection.
        const GoodsModelPtr goods = page->mallListArray().at(1)->goodsArray.at(2);
        const qint64 count = LSCartCount::stored();
        // The toast's 0.75 s at the normal rate, long enough to be seen between two looks.
        Timer::setRate(1);
        tap(goodsRow(page, 1, 2)->addBtn());
        QTRY_VERIFY(Toast::visibleTexts().contains(QStringLiteral("库存不足")));
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(goods->orderCount, 1);
        QVERIFY(!goods->isSelected);
        QCOMPARE(goodsRow(page, 1, 2)->buyCountLable()->text(), QStringLiteral("1"));
        QCOMPARE(LSCartCount::stored(), count);
        // The toast must also go away by itself; the wait allows more time than the 0.75 s it is
        // shown.
        QTRY_VERIFY(!Toast::visibleTexts().contains(QStringLiteral("库存不足")));
    }

    // The error each failed or refused row call ends with; nothing changes on the page.
    void failureTexts_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("code"); // 0: the request fails
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("select fails") << "selectedBtn"
                                      << "shoppingCart/updateSelected" << 0 << ""
                                      << "发送失败";
        QTest::newRow("plus fails") << "addBtn"
                                    << "shoppingCarts/total" << 0 << ""
                                    << "发送失败";
        // A refused plus shows a fixed text and not the server's "x". Refusals of a deletion are
        // different: they show the server's words when there are any.
        QTest::newRow("plus refused") << "addBtn"
                                      << "shoppingCarts/total" << 500 << "x"
                                      << "保存失败";
        QTest::newRow("minus at 1 refused") << "custBtn"
                                            << "shoppingCart/delShoppingCart" << 500 << "已下架"
                                            << "已下架";
        // With no text from the server there is nothing to pass on, so the page falls back on its
        // own "删除失败".
        QTest::newRow("minus at 1 refused quietly") << "custBtn"
                                                    << "shoppingCart/delShoppingCart" << 500 << ""
                                                    << "删除失败";
        QTest::newRow("minus at 1 fails") << "custBtn"
                                          << "shoppingCart/delShoppingCart" << 0 << ""
                                          << "删除失败";
        // Code 300 is treated like 500 for a deletion, whereas for a quantity it shows a toast, as
        // refusedQuantityChangesNothing() checks.
        QTest::newRow("delete refused") << "deletedBtn"
                                        << "shoppingCart/delShoppingCart" << 300 << "请稍后再试"
                                        << "请稍后再试";
        QTest::newRow("delete fails") << "deletedBtn"
                                      << "shoppingCart/delShoppingCart" << 0 << ""
                                      << "删除失败";
    }
    void failureTexts() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QFETCH(QString, button);
        QFETCH(QString, path);
        QFETCH(int, code);
        // Code 0 is this table's own mark for a request that gets no answer; it is never sent as a
        // reply code.
        if (code == 0)
            server().setReply(path, SimResponse::drop());
        else
            server().setMessage(path, code, message);
        Mall_ShopCarViewController* page = openLoaded(mixedCart(), 3);
        QVERIFY(page);
        const qint64 count = LSCartCount::stored();
        // Only the delete button needs the group's delete mode. The other buttons are used in the
        // normal mode.
        if (button == "deletedBtn") tap(row<Mall_ShopCarTitleCell>(page, 1, 0)->changeBtn());
        // Starts recording after the load, so the statuses of the load cannot be taken for those
        // of the failed call.
        HudRecorder hud;
        // Mall line c2 has quantity 1.
        tap(goodsRow(page, 1, 1)->findChild<QPushButton*>(button));
        QTRY_COMPARE(hud.find(shown).kind, ProgressHUD::Kind::Error);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(!hud.statuses.contains(QStringLiteral("删除成功")));
        // The group still has c1, c2 and c3, and the count is unchanged: the page must not drop a
        // line before the server has accepted it.
        QCOMPARE(page->mallListArray().at(1)->goodsArray.size(), 3);
        QCOMPARE(LSCartCount::stored(), count);
    }

    // Code 400 to a row call: the re-login alert over the page, which stays.
    void rowCallLoginTakenOver() {
        server().setMessage("shoppingCart/updateSelected", 400, "x");
        Mall_ShopCarViewController* page = openLoaded(mixedCart(), 3);
        QVERIFY(page);
        // The line was loaded normally, and only this call is answered with 400, so the alert must
        // come from the row call.
        tap(goodsRow(page, 1, 0)->selectedBtn());
        QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(m_stack->top(), page);
    }

    // "全部删除": the mall's group goes with all its cart ids (the count falls by its quantities);
    // a merchant's group by its merchant; a refusal says so and leaves the group.
    void clearGroups_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<int>("countChange");
        // Clearing takes the whole group, selected or not: the unselected c3 is in the joined ids,
        // and the count falls by 2 + 1 + 1 = 4.
        QTest::newRow("mall") << 1 << "shoppingCart/delShoppingCart" << true
                              << QVariantMap{{"shoppingCartId", "c1,c2,c3"}} << -4;
        QTest::newRow("merchant") << 0 << "ci/shopcart/cart/standard/clear/merchant" << true
                                  << QVariantMap{{"merchantId", "m1"},
                                                 {"userId", "10001"},
                                                 {"villageId", "101"},
                                                 {"selectedType", "-1"}}
                                  << 0;
        // The fields stay empty because the test returns before comparing them when the server
        // refuses.
        QTest::newRow("merchant refused")
            << 0 << "ci/shopcart/cart/standard/clear/merchant" << false << QVariantMap{} << 0;
        QTest::newRow("mall refused") << 1 << "shoppingCart/delShoppingCart" << false << QVariantMap{} << 0;
    }
    void clearGroups() {
        QFETCH(int, countChange);
        QFETCH(int, section);
        QFETCH(QString, path);
        QFETCH(bool, accepted);
        QFETCH(QVariantMap, fields);
        if (accepted)
            server().setPayload(path, QVariant());
        else
            server().setMessage(path, 300, QString());
        Mall_ShopCarViewController* page = openLoaded(mixedCart(), 3);
        QVERIFY(page);
        const qint64 count = LSCartCount::stored();
        tap(row<Mall_ShopCarTitleCell>(page, section, 0)->changeBtn());
        HudRecorder hud;
        // The same footer button checks out in the normal mode. It clears the group only because
        // the header's button was tapped first.
        tap(footer(page, section)->payOrDeleBtn());
        QTRY_COMPARE(server().requestsTo(path).size(), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        QCOMPARE(LSCartCount::stored(), count + countChange);
        if (!accepted) {
            QCOMPARE(hud.find(QStringLiteral("删除失败")).kind, ProgressHUD::Kind::Error);
            QCOMPARE(page->mallListArray().size(), 3);
            return;
        }
        const SimRequest request = server().requestsTo(path).first();
        // The mall's call sends a form and the merchant's a JSON body, so the request is read
        // accordingly.
        QCOMPARE(section == 1 ? request.form : request.json.toMap(), fields);
        QCOMPARE(hud.find(QStringLiteral("删除成功")).kind, ProgressHUD::Kind::Success);
        QCOMPARE(page->mallListArray().size(), 2);
        QVERIFY(page->selectMutArr().isEmpty());
    }

    // Removing the last line of the last group leaves "购物车中没有数据" without a button.
    void lastLineGoneShowsAnEmptyCart() {
        // The mall's group is absent from this cart, so deleting the single service line removes
        // the last group too.
        server().setPayload("ci/shopcart/cart/standard/delete", QVariant());
        Mall_ShopCarViewController* page = openLoaded(
            cartData({serviceGroup("m2", "安心家政", "", {serviceLine("s3", "sp3", 1, 9900)})}, {}), 1);
        QVERIFY(page);
        tap(row<Mall_ShopCarTitleCell>(page, 0, 0)->changeBtn());
        tap(goodsRow(page, 0, 0)->deletedBtn());
        QTRY_COMPARE(failureTip(page), QStringLiteral("购物车中没有数据"));
        // Unlike the tip for an empty reply, this one has no reload button: the cart was emptied
        // here, not loaded empty.
        QVERIFY(!page->loadFaildView()->reloadBtn()->isVisibleTo(page->loadFaildView()));
    }

    // "去结算": the mall's selected lines to the product order confirmation, a merchant's to the
    // service order confirmation; nothing chosen shows the toast and opens nothing.
    void checkout() {
        // Needed only near the end, where lines are unselected; without an accepted answer their
        // selection would not change.
        server().setPayload("shoppingCart/updateSelected", QVariant());
        Mall_ShopCarViewController* page = openLoaded(mixedCart(), 3);
        QVERIFY(page);
        tap(footer(page, 1)->payOrDeleBtn());
        auto* product = qobject_cast<LSCurrentBuyViewController*>(m_stack->top());
        QVERIFY(product);
        QVERIFY(product->isFromShopCar());
        // The unselected c3 is left out: 2 × 1250 + 3000 = 5500 fen, from two products.
        QCOMPARE(product->orderPrice(), Money::fen(5500));
        QCOMPARE(product->products().size(), 2);
        const QVariantMap first = product->products().first().toMap();
        QCOMPARE(first.value("shoppingCartId").toString(), QStringLiteral("c1"));
        QCOMPARE(first.value("productQuantity").toInt(), 2);
        // Prices are handed on in fen, not yuan, so 1250 means ￥12.50.
        QCOMPARE(first.value("productPrice").toDouble(), 1250.0);
        QCOMPARE(first.value("merchantId").toString(), QStringLiteral("mall"));
        QCOMPARE(first.value("limitCount").toInt(), 100000);
        QCOMPARE(first.value("isZXActivitie").toString(), QStringLiteral("N"));
        // Coming back makes the cart appear and load again. The waits below let that load finish
        // before the next tap, which would otherwise meet a page in the middle of reloading.
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(page->mallListArray().size(), 3);
        QTRY_VERIFY(!ProgressHUD::isVisible());

        tap(footer(page, 0)->payOrDeleBtn());
        auto* service = qobject_cast<newSubmitOrderViewController*>(m_stack->top());
        QVERIFY(service);
        QCOMPARE(service->storeDic(), (QVariantMap{{"storeId", "m1"}, {"storeName", "洁衣坊洗衣"}}));
        // Both lines of m1 are selected: 2 × 1500 + 4500 = 7500 fen.
        QCOMPARE(service->orderPrice(), Money::fen(7500));
        QCOMPARE(service->orderArray().size(), 2);
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(page->mallListArray().size(), 3);
        QTRY_VERIFY(!ProgressHUD::isVisible());

        // Unselect the mall's two chosen lines: nothing is left to check out.
        for (int line : {0, 1}) {
            // Each tap is waited for before the next, because a line changes only after the server
            // has accepted the call. The row is looked up afresh for each line.
            tap(goodsRow(page, 1, line)->selectedBtn());
            QTRY_VERIFY(!page->mallListArray().at(1)->goodsArray.at(line)->isSelected);
        }
        tap(footer(page, 1)->payOrDeleBtn());
        QTRY_VERIFY(Toast::visibleTexts().contains(QStringLiteral("亲，您还没选择任何商品哦!")));
        QCOMPARE(m_stack->top(), page);
    }

    // Header and line taps go back to the page they name where it is on the stack, else open it.
    void rowTaps_data() {
        QTest::addColumn<QString>("under"); // the page below the cart, by scene
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("top"); // class of the page on top afterwards
        QTest::addColumn<bool>("pushed");
        QTest::newRow("mall header, list below")
            << "Main/Second" << 1 << 0 << "LSSecondViewController" << false;
        // With no list page to return to, the cart leaves the stack and the root page shows. This
        // is the one case that also posts the tab notification, counted below.
        QTest::newRow("mall header, none") << "" << 1 << 0 << "ViewController" << false;
        QTest::newRow("mall line, product below")
            << "MainStoryboard/LSShopViewController" << 1 << 1 << "LSShopViewController" << false;
        QTest::newRow("mall line, none") << "" << 1 << 1 << "LSShopViewController" << true;
        QTest::newRow("merchant header, merchant below") << "CommunityService/CS_containerViewController" << 0
                                                         << 0 << "CS_containerViewController" << false;
        QTest::newRow("merchant header, none") << "" << 0 << 0 << "CS_containerViewController" << true;
        // Row 2 is the merchant's second line, s2, since row 0 is the header.
        QTest::newRow("merchant line, product below") << "CommunityService/CS_productDetViewController" << 0
                                                      << 2 << "CS_productDetViewController" << false;
        QTest::newRow("merchant line, none") << "" << 0 << 2 << "CS_productDetViewController" << true;
        // The mall has three lines, so row 4 is its footer. Tapping the row itself, beside the
        // button, must change nothing.
        QTest::newRow("footer") << "" << 1 << 4 << "Mall_ShopCarViewController" << false;
    }
    void rowTaps() {
        QFETCH(bool, pushed);
        QFETCH(QString, under);
        QFETCH(int, section);
        QFETCH(int, row);
        QFETCH(QString, top);
        ViewController* below = nullptr;
        if (!under.isEmpty())
            below = Storyboard::instantiate(under.section('/', 0, 0), under.section('/', 1));
        // Counts from before the tap, so a notification sent during the tap is not missed.
        NotificationCounter tabs(NotificationNames::TabbarSeletedButton);
        Mall_ShopCarViewController* page = open(mixedCart(), below);
        QTRY_COMPARE(page->mallListArray().size(), 3);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        page->mTableView()->scrollToRowAtIndexPath({section, row}, TableView::ScrollPosition::Middle, false);
        tapRow(page->mTableView(), row, section);
        // Comparing class names lets one table cover pages of different types without a cast for
        // each.
        QTRY_COMPARE(QString::fromLatin1(m_stack->top()->metaObject()->className()), top);
        // A newly opened page lies above the cart, which stays on the stack. Going back to an
        // earlier page takes the cart off. The footer case opens nothing and also keeps it.
        QCOMPARE(m_stack->nav->viewControllers().contains(page),
                 pushed || top == "Mall_ShopCarViewController");
        QCOMPARE(tabs.count, QTest::currentDataTag() == QLatin1String("mall header, none") ? 1 : 0);
        if (QTest::currentDataTag() == QLatin1String("mall line, none")) {
            // Row 1 of the mall is c1, and the product page is told both its product and its
            // specification, so the right kind opens.
            QCOMPARE(m_stack->top()->property("productId").toString(), QStringLiteral("p1"));
            QCOMPARE(m_stack->top()->property("skuCode").toString(), QStringLiteral("p1-1"));
        }
        if (QTest::currentDataTag() == QLatin1String("merchant header, none")) {
            auto* merchant = qobject_cast<CS_containerViewController*>(m_stack->top());
            QCOMPARE(merchant->storeId().toString(), QStringLiteral("m1"));
            QCOMPARE(merchant->titleStr(), QStringLiteral("洁衣坊洗衣"));
            QCOMPARE(merchant->villageId(), QStringLiteral("101"));
            QVERIFY(merchant->categoryId().isEmpty());
        }
        if (QTest::currentDataTag() == QLatin1String("merchant line, none")) {
            auto* product = qobject_cast<CS_productDetViewController*>(m_stack->top());
            // The tapped line decides the product, s2 with id sp2, but the page also receives the
            // whole group: both lines and their total of 7500 fen.
            QCOMPARE(product->pidStr(), QStringLiteral("sp2"));
            QCOMPARE(product->mNameStr(), QStringLiteral("洁衣坊洗衣"));
            QCOMPARE(product->merchID(), QStringLiteral("m1"));
            QCOMPARE(product->totalOrders(), 1);
            QCOMPARE(product->totalPrice(), Money::fen(7500));
            QCOMPARE(product->orderArray().size(), 2);
            QCOMPARE(product->goods()->cartID, QStringLiteral("s2"));
        }
    }

    // Back with a merchant: the opener gets that group's lines and total; back from a list page's
    // cart button: the list gets the line summaries.
    void backForms_data() {
        QTest::addColumn<QString>("merchID");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("expectedTotal");
        QTest::newRow("merchant in the cart") << "m1" << 2 << 7500.0;
        QTest::newRow("merchant not in the cart") << "m9" << 0 << 0.0;
        // All three mall lines are reported, the unselected c3 included. The total is not compared
        // in this case.
        QTest::newRow("list page") << "" << 3 << 0.0;
    }
    void backForms() {
        QFETCH(double, expectedTotal);
        QFETCH(QString, merchID);
        QFETCH(int, lines);
        Mall_ShopCarViewController* page = newCartPage();
        GoodsModelList got;
        // Starts at -1 because a merchant that is not in the cart must report 0: with a start
        // value of 0, or by the empty list alone, a callback that never ran would go unnoticed.
        Money total = Money::fen(-1);
        QVariantList summaries;
        if (merchID.isEmpty()) {
            // The callbacks are set before the page is pushed. Which one is set, with or without a
            // merchant id, decides the form of the way back that is tested.
            page->setReflushMallDataBlock([&summaries](const QVariantList& list) { summaries = list; });
        } else {
            page->setMerchID(merchID);
            page->setBlock([&](const GoodsModelList& goods, Money sum) {
                got = goods;
                total = sum;
            });
        }
        server().setPayload("shoppingCarts", mixedCart());
        m_stack->push(page);
        QTRY_COMPARE(page->mallListArray().size(), 3);
        page->back(nullptr);
        // Only the root page is left, so going back has really removed the cart.
        QTRY_COMPARE(m_stack->nav->viewControllers().size(), 1);
        if (merchID.isEmpty()) {
            QCOMPARE(summaries.size(), lines);
            // A summary is a reduced line with four fields, its quantity and price as numbers, and
            // the price in fen.
            QCOMPARE(summaries.first().toMap(), (QVariantMap{{"productId", "p1"},
                                                             {"productQuantity", 2},
                                                             {"productPrice", 1250},
                                                             {"shoppingCartId", "c1"}}));
        } else {
            QCOMPARE(got.size(), lines);
            QCOMPARE(total, Money::fromFen(expectedTotal));
        }
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc file has to be included after its
// definition for the slots and signals machinery to link.
NW_TEST(ShopCarPageTest)
#include "ShopCarPageTest.moc"
