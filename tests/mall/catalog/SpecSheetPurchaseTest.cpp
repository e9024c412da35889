/*
 * Taps the choice sheet's buttons and follows the result to both ends: the request the simulated
 * mall server received, and the stored count, badge, toasts, page labels or checkout on the app's
 * side. Most tests set the server's reply first, open a sheet on a pushed page, choose 红 S, set a
 * quantity and tap add or buy now. A sheet opened on a product page updates the stored cart count
 * itself, while one opened in a list hands the new count to its opener's callback. Editing a cart
 * line goes to a second server, and the last test swaps in the demo mall.
 */
#include "SpecSheetFixture.h"
#include "account/HudRecorder.h"
#include "mall/MallRequestsSettled.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "net/AppHTTPClient.h"
#include "net/EndpointTable.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "shell/LSCartBadgeNumber.h"
#include "shell/LSClassIfication.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/mall/DemoMallServer.h"
#include "sim/mall/MallRestServerSim.h"
#include "store/NotificationNames.h"
#include "support/TestSupport.h"

using namespace SpecSheet;

// The sheet's add to cart, buy now and cart-line edit, against the mall servers.
class SpecSheetPurchaseTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_api;
    // Declared after the server so that the pages go first in plain destruction too, the same
    // order cleanup() keeps.
    std::unique_ptr<Stack> m_stack;

    // Valid between init() and cleanup() only, and not after a test has reset the server itself,
    // as the demo test does.
    MallApiServerSim& api() { return m_api->server(); }
    // A detail sheet with 红 S (entry A: 9 in stock, ￥11.00) chosen and the quantity set.
    LSSelectTypeView* chosenDetailSheet(TestDetailPage* page, const QString& quantity,
                                        const QVariantMap& data = sheetProduct(false)) {
        // Both groups have to be chosen before an entry is found. The quantity is written straight
        // into the field and not reached by the plus button, so a test can also ask for more than
        // the stock.
        LSSelectTypeView* sheet = open(data, page, false);
        choose(sheet, {{0, 0}, {1, 0}});
        sheet->productCountTf()->setText(quantity);
        return sheet;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // Real time: the toasts and the busy indicator's errors stay long enough to be read.
        Timer::setRate(1);
        // The server stands before the pages and the login, so whatever they send has somewhere to
        // arrive.
        m_api = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        // These two ids come back in the add request as userId and villageId.
        logInAs(QStringLiteral("10001"));
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
    }
    void cleanup() {
        // The pages and their sheets go before the server they talk to.
        m_stack.reset();
        m_api.reset();
    }

    // An empty toast means that the check passes and a request is expected. The stock is an
    // inclusive limit: of 9 pieces, 9 can be added and 10 cannot.
    void checksBeforeSending_data() {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no entry") << false << "1" << LSSelectTypeView::kChooseSpec;
        QTest::newRow("above the stock") << true << "10" << LSSelectTypeView::kNoStock;
        QTest::newRow("equal to the stock") << true << "9"
                                            << "";
    }
    void checksBeforeSending() {
        QFETCH(bool, chosen);
        QFETCH(QString, quantity);
        QFETCH(QString, toast);
        // The reply must be in place before the tap that sends the request.
        api().setPayload(kCartIncrementPath, QVariantMap{{"result", QVariantMap{{"shoppingCartId", "c9"}}}});
        auto* page = m_stack->push(new TestDetailPage);
        LSSelectTypeView* sheet = open(sheetProduct(false), page, false);
        if (chosen) choose(sheet, {{0, 0}, {1, 0}});
        sheet->productCountTf()->setText(quantity);
        tap(button(sheet, "addCartButton"));
        if (toast.isEmpty()) {
            // Checked without waiting: the sheet leaves the host's menus at the tap, not when the
            // reply arrives.
            QVERIFY(LSActionView::sharedActionView()->menus().isEmpty());
            // The request travels through the event loop, so it has to be waited for.
            QTRY_COMPARE(api().requestsTo(kCartIncrementPath).size(), 1);
            QCOMPARE(
                api().requestsTo(kCartIncrementPath).first().json.toMap().value("productQuantity").toString(),
                quantity);
        } else {
            QVERIFY(Toast::visibleTexts().contains(toast));
            QCOMPARE(LSActionView::sharedActionView()->menus().size(), 1);
            // An empty request list alone could also mean that a request is still under way, and
            // nothing here waits for one. The hidden busy indicator settles that.
            QVERIFY(!ProgressHUD::isVisible()); // no request was started
            QVERIFY(api().requestsTo(kCartIncrementPath).isEmpty());
        }
    }

    // Add and buy now look at different numbers of the same entry. With 2 wanted, add compares
    // with stock 1 and refuses, while buy now compares with specificationsNumber 5 and goes on to
    // the checkout.
    void addChecksStockBuyChecksItsCount() {
        QVariantMap data = sheetProduct(false);
        data["productSpecificationsGroupList"] = QVariantList{QVariantMap{{"groupInfo", "c1,s1"},
                                                                          {"skuCode", "A"},
                                                                          {"sellingPrice", 100},
                                                                          {"stock", 1},
                                                                          {"specificationsNumber", 5}}};
        auto* page = m_stack->push(new TestDetailPage);
        LSSelectTypeView* sheet = chosenDetailSheet(page, "2", data);
        tap(button(sheet, "addCartButton"));
        QVERIFY(Toast::visibleTexts().contains(LSSelectTypeView::kNoStock));
        // The same sheet is used again: a refused add leaves it open with its choice and quantity.
        tap(button(sheet, "rightButton"));
        QTRY_VERIFY(qobject_cast<LSCurrentBuyViewController*>(m_stack->top()));
    }

    // The new count is the stored one plus the quantity added. The stored count is text, and a
    // missing one counts as 0, so 2 pieces give 2.
    void detailAddCountsFromTheStoredCount_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("count");
        QTest::newRow("5 + 2") << QVariant("5") << qint64(7);
        QTest::newRow("nothing stored") << QVariant() << qint64(2);
    }
    void detailAddCountsFromTheStoredCount() {
        QFETCH(QVariant, stored);
        QFETCH(qint64, count);
        if (stored.isValid())
            UserDefaults::standardUserDefaults()->setObject(stored, UserDefaultsKeys::ShoppingCartProductNum);
        // The 99 in the reply must not show up anywhere: the expected count comes from the stored
        // number and the quantity alone.
        api().setPayload(kCartIncrementPath,
                         QVariantMap{{"result", QVariantMap{{"shoppingCartId", "c9"}}}, {"count", 99}});
        QVariantList announced;
        QObject observer;
        // Registered before the tap so that the one announcement is caught; the list compared
        // below would also show a second.
        NotificationCenter::defaultCenter()->addObserver(
            &observer, NotificationNames::RefuBadge,
            [&announced](const Notification& n) { announced << n.object; });
        auto* page = m_stack->push(new TestDetailPage);
        // Has to be set before the tap, since the request carries it as shoppingCartId.
        page->m_cartId = QStringLiteral("c3");
        tap(button(chosenDetailSheet(page, "2"), "addCartButton"));
        QTRY_COMPARE(storedCount(), QString::number(count));
        // Only the stored count is waited for. The badge and the announcement are read straight
        // after it, so they must be up to date by the time the count has changed.
        QCOMPARE(LSCartBadgeNumber::shareBadge()->cartNumber(), QString::number(count));
        QCOMPARE(announced, QVariantList{count});
        QTRY_VERIFY(Toast::visibleTexts().contains(LSSelectTypeView::kDone));
        // The whole body is compared, so an extra or missing key fails too. The quantity is sent
        // as text, and specificationsCode is the skuCode of the entry chosen.
        QCOMPARE(api().requestsTo(kCartIncrementPath).first().json.toMap(),
                 (QVariantMap{{"userId", "10001"},
                              {"productId", "p9"},
                              {"productName", "测试衫"},
                              {"productQuantity", "2"},
                              {"villageId", "101"},
                              {"specificationsCode", "A"},
                              {"shoppingCartId", "c3"},
                              {"activitiesId", ""}}));
        // The page shows the choice it was handed back.
        QCOMPARE(page->attributeLabel()->text(), QStringLiteral("已选: 红 S"));
    }

    // The in-list add goes in the activity only at the activity's price; the price the opener is
    // handed is the one shown.
    void inListAddSellsAsShown_data() {
        // With an activity price the unit is 800 + 100 = 900 fen and the request names a1. Without
        // one it is 1000 + 100 = 1100 fen and activitiesId goes out empty, although the product
        // still names a1.
        QTest::addColumn<bool>("activityPriced");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("activitiesId");
        QTest::newRow("activity price given") << true << "￥9.00"
                                              << "a1";
        QTest::newRow("activity price missing") << false << "￥11.00"
                                                << "";
    }
    void inListAddSellsAsShown() {
        QFETCH(bool, activityPriced);
        QFETCH(QString, shown);
        QFETCH(QString, activitiesId);
        api().setPayload(kCartIncrementPath, QVariantMap{{"result", QVariantMap{{"shoppingCartId", "c9"}}}});
        QVariantMap data = sheetProduct(true);
        data["activitiesId"] = "a1";
        // The key is taken out and not set to 0, so the sheet meets a price that is missing, not
        // one of nothing.
        if (!activityPriced) data.remove("activitiesProductPrice");
        QVariantMap handed;
        auto* list = m_stack->push(new ViewController);
        LSSelectTypeView* sheet =
            open(data, list, true, [&handed](qint64, const QVariantMap& result) { handed = result; });
        choose(sheet, {{0, 0}, {1, 0}});
        QCOMPARE(tagged(sheet, LSSelectTypeView::kPriceLabelTag)->text(), shown);
        tap(button(sheet, "addCartButton"));
        // The callback fills the map, so waiting for it also means that the request has been
        // answered.
        QTRY_VERIFY(!handed.isEmpty());
        QCOMPARE(api().requestsTo(kCartIncrementPath).first().json.toMap().value("activitiesId"),
                 QVariant(activitiesId));
        // The price handed over is text in fen. It is put in the label's form, "900" becoming
        // ￥9.00, so that it can be compared with what the sheet showed.
        QCOMPARE(
            QStringLiteral("￥%1").arg(handed.value("addCartedProductPrice").toDouble() / 100, 0, 'f', 2),
            shown);
    }

    // In a list the sheet works out the new count, 5 stored + 2 added = 7, and hands it over with
    // the cart id from the reply. The price given is the unit price, 1100 fen, and not the sum for
    // both pieces.
    void inListAddCallsTheOpenerOnce() {
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("5"),
                                                        UserDefaultsKeys::ShoppingCartProductNum);
        api().setPayload(kCartIncrementPath, QVariantMap{{"result", QVariantMap{{"shoppingCartId", "c9"}}}});
        QList<QPair<qint64, QVariantMap>> calls;
        auto* list = m_stack->push(new ViewController);
        // A guarded pointer, because the sheet deletes itself during the test and the checks below
        // ask whether it is still there.
        QPointer<LSSelectTypeView> sheet =
            open(sheetProduct(true), list, true,
                 [&calls](qint64 count, const QVariantMap& result) { calls << qMakePair(count, result); });
        choose(sheet, {{0, 0}, {1, 0}});
        sheet->productCountTf()->setText(QStringLiteral("2"));
        tap(button(sheet, "addCartButton"));
        QTRY_COMPARE(calls.size(), 1);
        QCOMPARE(calls.first().first, qint64(7));
        QCOMPARE(calls.first().second,
                 (QVariantMap{
                     {"productMallNum", "2"}, {"shoppingCartId", "c9"}, {"addCartedProductPrice", "1100"}}));
        // Either the sheet is already gone or it has let go of the callback, so the callback
        // cannot run a second time.
        QVERIFY(!sheet || !sheet->selectTypeBlock());
        QCOMPARE(storedCount(), QStringLiteral("5")); // the opener's callback writes the count
        // The opener is a plain page without a cart id to offer, so the field is empty.
        QCOMPARE(api().requestsTo(kCartIncrementPath).first().json.toMap().value("shoppingCartId").toString(),
                 QString());
        QTRY_VERIFY(!sheet); // gone once its reply was handled
        // Counted again after the sheet is gone, which would show a late second call.
        QCOMPARE(calls.size(), 1);
    }

    // Buy now hands on the unit price the sheet shows: in the activity at its price when the
    // product gives one, else at the product's own price outside the activity (never an activity
    // price that is not known, taken for 0).
    void buyNowHandsOneLine_data() {
        // The unit prices come about as in the in-list add: 800 + 100 with an activity price, 1000
        // + 100 without.
        QTest::addColumn<bool>("activityPriced");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<qint64>("unit");
        QTest::addColumn<QString>("activitiesId");
        QTest::newRow("activity price given") << true << "￥9.00" << qint64(900) << "a1";
        QTest::newRow("activity price missing") << false << "￥11.00" << qint64(1100) << "";
    }
    void buyNowHandsOneLine() {
        QFETCH(bool, activityPriced);
        QFETCH(QString, shown);
        QFETCH(qint64, unit);
        QFETCH(QString, activitiesId);
        QVariantMap data = sheetProduct(false);
        data["activitiesId"] = "a1";
        data["activitiesState"] = "has_begun";
        if (!activityPriced) data.remove("activitiesProductPrice");
        auto* page = m_stack->push(new TestDetailPage);
        // The quantity of 3 makes it possible to tell the unit price in the line from the order's
        // total.
        LSSelectTypeView* sheet = chosenDetailSheet(page, "3", data);
        QCOMPARE(tagged(sheet, LSSelectTypeView::kPriceLabelTag)->text(), shown);
        tap(button(sheet, "rightButton"));
        QTRY_VERIFY(qobject_cast<LSCurrentBuyViewController*>(m_stack->top()));
        // The product page lies under the checkout by now, and its price label has taken over the
        // price the sheet showed.
        QCOMPARE(page->saleValue()->text(), shown);
        auto* checkout = qobject_cast<LSCurrentBuyViewController*>(m_stack->top());
        // 900 * 3 = 2700 fen in the activity, 1100 * 3 = 3300 fen outside it.
        QCOMPARE(checkout->orderPrice(), Money::fen(unit) * 3);
        QVERIFY(checkout->isZxLimit());
        // The checkout gets one line built from product and entry together. The picture and the
        // stock of 9 are those of entry A, not the product's p9.png and 30. The price is a number
        // in fen while the quantity is text, and the name of the choice starts with a space.
        // Outside the activity only activitiesId and productPrice differ.
        QCOMPARE(checkout->products(), (QVariantList{QVariantMap{{"productName", "测试衫"},
                                                                 {"mobileUrl", "/mall/a.png"},
                                                                 {"productQuantity", "3"},
                                                                 {"merchantId", "mall"},
                                                                 {"activitiesId", activitiesId},
                                                                 {"productSpecificationsGroupName", " 红 S"},
                                                                 {"productSpecificationsCode", "A"},
                                                                 {"productId", "p9"},
                                                                 {"shoppingCartId", ""},
                                                                 {"limitCount", "-1"},
                                                                 {"productPrice", unit},
                                                                 {"activitiesType", "zx"},
                                                                 {"isZXActivitie", "Y"},
                                                                 {"shakeData", ""},
                                                                 {"stock", 9}}}));
    }

    // 10 wanted of 9 is refused. Unlike a refused add, which keeps the sheet open, this closes it,
    // and no checkout is pushed.
    void buyNowAboveItsStock() {
        auto* page = m_stack->push(new TestDetailPage);
        ViewController* before = m_stack->top();
        tap(button(chosenDetailSheet(page, "10"), "rightButton"));
        QVERIFY(Toast::visibleTexts().contains(LSSelectTypeView::kNoStock));
        QVERIFY(LSActionView::sharedActionView()->menus().isEmpty());
        QCOMPARE(m_stack->top(), before);
    }

    // How an answered but failed add is reported. Codes 300 and 500 show the server's own text,
    // and 500 without a text falls back to the sheet's general error. Code 400 shows no toast but
    // the alert about a login elsewhere, and its message "x" is not expected anywhere.
    void replyCodes_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("alert");
        QTest::newRow("300") << 300 << "库存只剩1件"
                             << "库存只剩1件" << false;
        QTest::newRow("400") << 400 << "x"
                             << "" << true;
        QTest::newRow("500 with a message") << 500 << "服务器忙"
                                            << "服务器忙" << false;
        QTest::newRow("500 without") << 500 << "" << LSSelectTypeView::kDataError << false;
    }
    void replyCodes() {
        QFETCH(int, code);
        QFETCH(QString, message);
        QFETCH(QString, toast);
        QFETCH(bool, alert);
        // A known count is stored first, so the last check can tell that a refused add leaves it
        // alone.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("5"),
                                                        UserDefaultsKeys::ShoppingCartProductNum);
        // For the row without a message the reply has a code only, with no message key at all.
        if (message.isEmpty())
            api().setReply(kCartIncrementPath, SimResponse::json(QVariantMap{{"code", code}}));
        else
            api().setMessage(kCartIncrementPath, code, message);
        auto* page = m_stack->push(new TestDetailPage);
        tap(button(chosenDetailSheet(page, "2"), "addCartButton"));
        if (alert) {
            QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        } else {
            QTRY_VERIFY(Toast::visibleTexts().contains(toast));
            // Toast and alert exclude each other: the rows that show a toast must not raise the
            // alert as well.
            QVERIFY(!AccountTest::alert());
        }
        // Not waited for: the busy indicator has to be gone by the time the user is told.
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(storedCount(), QStringLiteral("5"));
    }

    // Two ways for an add to end without an answer. A dropped connection is reported as a network
    // error, while a request the user cancels ends without that message. Both run on the same
    // page, so the first has to be over completely before the second starts.
    void transportFailureAndCancel() {
        // Made before the first tap, as it can only hold what is shown while it exists.
        HudRecorder hud;
        api().setPayload(LSCartCount::kQueryPath, QVariantMap{{"result", 5}}); // read after each
        api().setReply(kCartIncrementPath, SimResponse::drop());
        auto* page = m_stack->push(new TestDetailPage);
        tap(button(chosenDetailSheet(page, "1"), "addCartButton"));
        // The error stays visible for a while because the timers run in real time here.
        QTRY_COMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Error);
        QCOMPARE(ProgressHUD::status(), LSSelectTypeView::kNetworkError);

        // A failed add is followed by a query for the cart count. Waiting for it and for all
        // requests to settle keeps it from landing among the second part's requests.
        QTRY_COMPARE(api().requestsTo(LSCartCount::kQueryPath).size(), 1);
        QTRY_VERIFY(mallRequestsSettled());
        ProgressHUD::dismiss();
        // Both records are emptied, or the first part's error and request would be taken for the
        // second's.
        hud.shown.clear();
        api().clearRequests();
        // A server that never answers keeps the request open, which gives the test time to press
        // cancel.
        api().setReply(kCartIncrementPath, SimResponse::silent());
        // The host leaves its window only when the dismissal has ended, so the next sheet opens on
        // a host at rest.
        QTRY_VERIFY(!LSActionView::sharedActionView()->parentWidget());
        QPointer<LSSelectTypeView> sheet = chosenDetailSheet(page, "1");
        tap(button(sheet, "addCartButton"));
        // Cancel is pressed only after the request has reached the server, so it ends a running
        // request and not one still to be sent.
        QTRY_VERIFY(!api().requestsTo(kCartIncrementPath).isEmpty());
        QVERIFY(ProgressHUD::hasCancel());
        QVERIFY(ProgressHUD::pressCancel());
        QTRY_VERIFY(!sheet); // its failure ran
        QCOMPARE(hud.find(LSSelectTypeView::kNetworkError).kind, ProgressHUD::Kind::Hidden);
        QVERIFY(!ProgressHUD::isVisible());
    }

    // The city code is optional: without a stored one the request has no cityId key, not an empty
    // one.
    void editMode_data() {
        QTest::addColumn<QVariant>("city");
        QTest::newRow("no city code") << QVariant();
        QTest::newRow("city code stored") << QVariant("330100");
    }
    void editMode() {
        QFETCH(QVariant, city);
        if (city.isValid())
            UserDefaults::standardUserDefaults()->setObject(city, QStringLiteral("kCityCode"));
        // Editing goes to another server than adding, so this test starts that one beside the one
        // from init(). It is local and stops at the end of the test.
        RoleSimFixture<MallRestServerSim> rest(EndpointTable::Server::MallRest);
        // The callback is expected to pass on this total of 12. It is far from the edited quantity
        // of 3, so the two cannot be mistaken for each other.
        rest->setPayload("POST", "shoppingCarts/total", QVariantMap{{"shoppingCartNum", 12}});
        QVariantMap data = sheetProduct(true);
        // The keys of the cart line laid over the product. The sheet finds its entry by
        // specificationsCode and takes the quantity from productQuantity.
        data.insert(QVariantMap{{"specificationsCode", "B"},
                                {"productSpecificationsGroupName", "蓝 S"},
                                {"productQuantity", "2"},
                                {"shoppingCartId", "c7"}});
        QList<qint64> counts;
        QVariantMap result;
        auto* list = m_stack->push(new ViewController);
        LSSelectTypeView* sheet = open(
            data, list, true,
            [&](qint64 count, const QVariantMap& given) {
                counts << count;
                result = given;
            },
            true);
        // The sheet opens with the line's choice already made, without a tap: entry B is selected,
        // 蓝 and S are checked, and the price is 1000 + 200 = 1200 fen.
        QCOMPARE(sheet->selectedSp().value("skuCode").toString(), QStringLiteral("B"));
        QCOMPARE(chosenTags(sheet), (QList<int>{11, 110}));
        QCOMPARE(sheet->productCountTf()->text(), QStringLiteral("2"));
        QCOMPARE(tagged(sheet, LSSelectTypeView::kChoiceLabelTag)->text(), QStringLiteral("已选择: 蓝 S"));
        QCOMPARE(tagged(sheet, LSSelectTypeView::kPriceLabelTag)->text(), QStringLiteral("￥12.00"));
        QCOMPARE(button(sheet, "addCartButton")->text(), QStringLiteral("确认编辑"));
        // Takes the quantity from 2 to 3, well within entry B's 10.
        tap(button(sheet, "plusButton"));
        tap(button(sheet, "addCartButton"));
        QTRY_COMPARE(counts, QList<qint64>{12});
        // The opener gets the same three keys as after an add, but empty: an edit reports only the
        // cart's new total.
        QCOMPARE(result, (QVariantMap{
                             {"productMallNum", ""}, {"shoppingCartId", ""}, {"addCartedProductPrice", ""}}));
        // The edit must not also go out as an add, which would put more pieces in the cart.
        QVERIFY(api().requestsTo(kCartIncrementPath).isEmpty());
        // The quantity sent is the line's new one, 3, and not the difference of 1. The form is
        // compared whole.
        QVariantMap expected{{"productId", "p9"},      {"shoppingCartId", "c7"},
                             {"productQuantity", "3"}, {"specificationsCode", "B"},
                             {"activitiesId", ""},     {"productName", "测试衫"}};
        if (city.isValid()) expected.insert("cityId", city);
        QCOMPARE(rest->requestsTo("shoppingCarts/total").first().form, expected);

        // A refusal keeps the sheet and shows the server's text.
        rest->setMessage("POST", "shoppingCarts/total", "100001", "数量有误");
        // The first sheet's dismissal has to end before the second is opened.
        QTRY_VERIFY(!LSActionView::sharedActionView()->parentWidget());
        // The product map has not changed, so the sheet starts again from 2. It has no callback
        // this time, as a refused edit has nothing to hand over.
        LSSelectTypeView* again = open(data, list, true, {}, true);
        // Keeps each status as it comes, so a text that is soon replaced is not missed between two
        // looks of the waiting check.
        HudRecorder hud; // what the indicator shows, also briefly
        tap(button(again, "addCartButton"));
        QTRY_VERIFY2(hud.statuses.contains(QStringLiteral("数量有误")), qPrintable(hud.statuses.join(u'|')));
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Error);
        QCOMPARE(LSActionView::sharedActionView()->menus().size(), 1);
    }

    // On a host page, two values of a demo product chosen and two added: demo's cart holds them
    // and the badge counts them.
    void demoMallCartTakesTheChoice() {
        // The demo mall takes over the same MallApi endpoint, so the simulator from init() has to
        // go first. cleanup() resets an empty pointer then, which does nothing.
        m_api.reset();
        // Declared before the mall, which holds a pointer to this server: locals are destroyed in
        // reverse order, so the pointer stays valid for as long as the mall lives.
        RoleSimFixture<DemoEstateServer> base(EndpointTable::Server::Base);
        SimFixture mall(EndpointTable::Server::MallApi, std::make_unique<DemoMallServer>(&base.server()));
        QVariantMap data;
        // The value groups and entries come from the demo server and not from the fixture. The
        // failure callback is empty, so an error shows up as the wait below running out.
        LSClassIfication::getSkuOptions("p1001", "", "",
                                        [&data](const QVariant& reply) {
                                            data =
                                                reply.toMap().value("data").toMap().value("result").toMap();
                                        },
                                        {});
        QTRY_VERIFY(!data.isEmpty());
        // Adds the product's own fields to the options; a key present in both takes the value
        // given here.
        data.insert(QVariantMap{{"productId", "p1001"},
                                {"productName", "红富士苹果"},
                                {"productPrice", 1290},
                                {"marketPrice", 1590},
                                {"listImg", "/mall/product-apple.png"},
                                {"stock", 120},
                                {"ifAddShoppingCart", "Y"},
                                {"activitiesId", ""},
                                {"limitCount", "-1"}});
        auto* page = m_stack->push(new TestDetailPage);
        LSSelectTypeView* sheet = open(data, page, false);
        // Makes sure that the second group has a second value before it is tapped.
        QVERIFY(valueButton(sheet, 1, 1));
        choose(sheet, {{0, 0}, {1, 1}}); // 2.5kg装 礼盒装
        QCOMPARE(tagged(sheet, LSSelectTypeView::kStockLabelTag)->text(), QStringLiteral("剩余: 9"));
        // 2090 fen is the product's 1290 plus 800 for this choice.
        QCOMPARE(tagged(sheet, LSSelectTypeView::kPriceLabelTag)->text(), QStringLiteral("￥20.90"));
        // One tap takes the quantity from 1 to 2. Nothing is stored beforehand, so the badge and
        // the stored count come to 2 as well.
        tap(button(sheet, "plusButton"));
        tap(button(sheet, "addCartButton"));
        QTRY_COMPARE(LSCartBadgeNumber::shareBadge()->cartNumber(), QStringLiteral("2"));
        QCOMPARE(storedCount(), QStringLiteral("2"));

        QVariantList lines;
        // Asks the server for the cart itself, since the badge shows only what the app has
        // counted.
        AppHTTPClient::sharePravoCookie()->postMethod(
            "shoppingCarts", QVariantMap{{"userId", "10001"}, {"villageId", "101"}},
            [&lines](const QVariant& reply) {
                lines =
                    reply.toMap().value("data").toMap().value("ebusiness").toMap().value("cartlist").toList();
            },
            [](const QString&) {}, false);
        QTRY_VERIFY(!lines.isEmpty());
        QVariantMap added;
        // Finds the line by the code of the chosen entry, as the cart may hold others. If none
        // matches, the map stays empty, its quantity reads 0 and the next check fails.
        for (const QVariant& line : lines)
            if (line.toMap().value("specificationsCode").toString() == QLatin1String("p1001-1g"))
                added = line.toMap();
        QCOMPARE(added.value("productQuantity").toInt(), 2);
        // The server's line carries the product's name followed by the chosen values.
        QCOMPARE(added.value("productName").toString(), QStringLiteral("红富士苹果 2.5kg装 礼盒装"));
    }
};

NW_TEST(SpecSheetPurchaseTest)
#include "SpecSheetPurchaseTest.moc"
