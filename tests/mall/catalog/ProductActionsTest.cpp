/*
 * Presses the product page's buttons against a scripted mall server and checks the requests sent,
 * the messages shown, the stored cart count and the page that follows. init() builds a logged-in
 * user, a village and a server for each run, and open() picks the product to serve and opens its
 * page. The server takes the product and the phone number from members at each request, so a test
 * can change them after opening and have the page fetch again with getSportsDescription(). Prices
 * are in fen, and the stored cart count starts at 2, which the expected counts build on.
 */
#include "ProductPageFixture.h"
#include "mall/MallRequestsSettled.h"
#include "mall/catalog/product/LSActionView.h"
#include "mall/catalog/product/LSProductDetailController.h"
#include "mall/member/LSEvaluateController.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "net/EndpointTable.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/Toast.h"
#include "shell/LSRequestObj.h"
#include "support/TestSupport.h"

#include <QLineEdit>

using namespace ProductPage;

namespace {
// A normal product of one kind ("Y") or two ("N"), or an activity product ("wbd").
QVariantMap entityOfKind(const QString& kind) {
    // The figures feed the expectations below. With one kind the price is 1290 + 100 = 1390; the
    // activity product is sold at the plain 1290, with 20 - 6 = 14 left. "wbd" is also marked
    // single, so it is the activity type that sets it apart.
    QVariantMap made{{"productId", "p1"},
                     {"productName", "红富士苹果"},
                     {"productTypeCode", "0101"},
                     {"productTypeName", "水果"},
                     {"merchantId", "mall"},
                     {"productPrice", 1290},
                     {"sellingPrice", 100},
                     {"stock", 20},
                     {"isSingle", kind == "N" ? "N" : "Y"},
                     {"ifAddShoppingCart", "Y"},
                     {"ifPlatformActivities", "N"},
                     {"activitiesType", kind == "wbd" ? "wbd" : "zx"},
                     {"activitiesState", "has_begun"},
                     {"activitiesId", kind == "wbd" ? "wbd1" : ""},
                     {"activitiesAllNumber", 20},
                     {"activitiesBuyNumber", 6},
                     {"productStatus", "up"},
                     {"listImg", "/mall/a.png"},
                     {"detailImg", "/mall/d1.png,/mall/d2.png"},
                     {MallProductFields::kEntries, QVariantList{QVariantMap{{"skuCode", "p1-1"},
                                                                            {"groupName", "2.5kg"},
                                                                            {"specificationsNumber", 4},
                                                                            {"defaultPlatformNumber", -1}}}}};
    return made;
}

// The sheet's stored choice: the one entry (4 in stock, 2 yuan more) and a quantity.
QVariantMap choice(const QString& count) {
    // Under the entries key the choice holds one map, while the product holds a list of them. The
    // chosen kind costs 1290 + 200 = 1490, and its stock of 4 is what the quantity, given as text,
    // is measured against.
    return {{"attributes", QVariantList{"2.5kg"}},
            {MallProductFields::kEntries, QVariantMap{{"skuCode", "p1-1"},
                                                      {"groupName", "2.5kg"},
                                                      {"sellingPrice", 200},
                                                      {"specificationsNumber", 4}}},
            {"productCount", count}};
}
} // namespace

// The product page's actions: add to cart, buy now, similar goods, the call menu, the pictures
// and reviews pages, the quantity field and the helpers no page calls.
class ProductActionsTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Holds the navigation stack with the page on it; rebuilt for each run, so no page is carried
    // over.
    std::unique_ptr<Stack> m_stack;
    // What the server answers for the product. It is read at each request, so a change takes
    // effect with the next fetch.
    QVariantMap m_entity;

    // Valid between init() and cleanup(), as it dereferences the fixture made there.
    MallApiServerSim& server() { return m_mall->server(); }

    // Served with the product like the entity; init() sets it back because the call menu test
    // changes it.
    QString m_phone = QStringLiteral("0571-86001234");

    // Sets the entity before opening, because the page fetches it then. This overwrites earlier
    // edits, so a test makes its changes after this call.
    LSShopViewController* open(const QString& kind) {
        m_entity = entityOfKind(kind);
        return openProduct(*m_stack);
    }
    // init() stores the count as text, and the conversion here reads text and number alike; a
    // missing count reads as 0.
    static qlonglong storedCount() {
        return UserDefaults::standardUserDefaults()
            ->objectForKey(UserDefaultsKeys::ShoppingCartProductNum)
            .toLongLong();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so rows can't see one
    // another's cart count or requests.
    void init() {
        // Comes first: the village, the login and the cart count set below would be lost if the
        // state were reset after them.
        TestSupport::freshState();
        m_phone = QStringLiteral("0571-86001234");
        // Real time: the toasts stay long enough to be read.
        Timer::setRate(1);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        logInAs(QStringLiteral("10001"));
        // The lambdas read the members when a request arrives, not now; m_entity is still what the
        // previous run left until open() sets it.
        serveProduct(
            server(), [this] { return m_entity; }, [this] { return m_phone; });
        // The standard answer to an add: cart line c7 with a quantity of 1. Tests of failures
        // replace it.
        server().setPayload(kCartIncrementPath, QVariantMap{{"result", QVariantMap{{"shoppingCartId", "c7"},
                                                                                   {"productQuantity", 1}}}});
        // Two goods in the cart to begin with, so an add of one ends at 3 and an add of three at
        // 5.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("2"),
                                                        UserDefaultsKeys::ShoppingCartProductNum);
    }
    void cleanup() {
        // The sheet is one shared object that outlives the page, so an open one would still be
        // there in the next run.
        LSActionView::sharedActionView()->dissmissSelectView();
        // The pages go before the server they talk to.
        m_stack.reset();
        m_mall.reset();
    }

    // Each kind of add: what it sends and what a success leaves (a cart line, the count).
    void addSucceeds_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariantMap>("sent");
        QTest::addColumn<QVariant>("linePrice"); // invalid: no cart line
        QTest::addColumn<qlonglong>("count");
        // The fields all three kinds send alike. The empty shoppingCartId means that the page was
        // not opened for a cart line.
        const QVariantMap common{{"userId", "10001"},
                                 {"productId", "p1"},
                                 {"productName", "红富士苹果"},
                                 {"villageId", "101"},
                                 {"shoppingCartId", ""}};
        // With one kind the quantity is 1 and no kind is named.
        QVariantMap single = common;
        single.insert({{"productQuantity", "1"}, {"specificationsCode", ""}, {"activitiesId", ""}});
        QVariantMap several = common;
        several.insert({{"productQuantity", "3"}, {"specificationsCode", "p1-1"}, {"activitiesId", ""}});
        // Nobody chooses a kind here, yet its code is sent: the page takes p1-1 from the product's
        // own entry.
        QVariantMap activity = common;
        activity.insert({{"productQuantity", "1"}, {"specificationsCode", "p1-1"}, {"activitiesId", "wbd1"}});
        QTest::newRow("one kind, at once") << "Y" << single << QVariant("1390") << 3LL;
        // The line handed back is at the kind's price, as the page showed it and the cart charges.
        QTest::newRow("a chosen kind") << "N" << several << QVariant(qlonglong(1490)) << 5LL;
        // The activity add raises the count from 2 to 3 as well, but leaves no line to hand back
        // to the opener.
        QTest::newRow("an activity product") << "wbd" << activity << QVariant() << 3LL;
    }
    void addSucceeds() {
        QFETCH(QString, kind);
        QFETCH(QVariantMap, sent);
        QFETCH(QVariant, linePrice);
        QFETCH(qlonglong, count);
        LSShopViewController* page = open(kind);
        // Stands in for a choice made in the sheet; without it a product of several kinds has
        // nothing chosen to add.
        if (kind == "N") page->setAttribute(choice("3"));
        tap(page->cartBtn());
        // The toast marks the end of the add, so the count and the lines are read after it.
        QTRY_VERIFY(Toast::visibleTexts().contains(LSShopViewController::kDone));
        QCOMPARE(server().requestsTo(kCartIncrementPath).size(), 1);
        // The whole map is compared, so a missing, an extra or a differently typed field fails the
        // test.
        QCOMPARE(server().requestsTo(kCartIncrementPath).first().json.toMap(), sent);
        QCOMPARE(storedCount(), count);
        QCOMPARE(page->selectMutArr().size(), linePrice.isValid() ? 1 : 0);
        // The line's id is the c7 of the reply, and its quantity is 1 as in the reply, even where
        // 3 were sent.
        if (linePrice.isValid())
            QCOMPARE(page->selectMutArr().first().toMap(), (QVariantMap{{"productId", "p1"},
                                                                        {"productQuantity", 1},
                                                                        {"productPrice", linePrice},
                                                                        {"shoppingCartId", "c7"}}));
    }

    // A page opened for a cart line adds to that line: its id goes with the add.
    void addToTheLineOfThePage() {
        LSShopViewController* page = open("N");
        QVERIFY(page->cartId().isEmpty());
        // Set before the add, as the id is sent along with it. The check above shows that a page
        // starts without one.
        page->setCartId(QStringLiteral("c5"));
        QCOMPARE(page->cartId(), QStringLiteral("c5"));
        page->setAttribute(choice("3"));
        tap(page->cartBtn());
        QTRY_VERIFY(Toast::visibleTexts().contains(LSShopViewController::kDone));
        QCOMPARE(server().requestsTo(kCartIncrementPath).size(), 1);
        QCOMPARE(server().requestsTo(kCartIncrementPath).first().json.toMap().value("shoppingCartId"),
                 QVariant("c5"));
    }

    // The refusals and failures of each kind of add.
    void addRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code"); // 0: the connection drops; −1: cancelled from the indicator
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("relogin");
        const QString net = LSShopViewController::kNetworkError;
        // A refusal with 300 shows the server's own message as a toast. The error column is for
        // texts shown in the progress indicator instead.
        QTest::newRow("one kind: 300") << "Y" << 300 << "已下架"
                                       << "" << false;
        // 400 means that the account logged in elsewhere: the page asks for a new login and shows
        // neither toast nor error text.
        QTest::newRow("one kind: 400") << "Y" << 400 << ""
                                       << "" << true;
        // For one kind an unknown code gives the page's own data error, while the activity row
        // with the same 500 shows the server's message.
        QTest::newRow("one kind: other") << "Y" << 500 << "" << LSShopViewController::kDataError << false;
        QTest::newRow("one kind: dropped") << "Y" << 0 << "" << net << false;
        // A cancelled add is the user's own doing, so no message is expected.
        QTest::newRow("one kind: cancelled") << "Y" << -1 << ""
                                             << "" << false;
        QTest::newRow("chosen: 300") << "N" << 300 << "已下架"
                                     << "" << false;
        // For a chosen kind 400 is not taken as a lost login: the server's message is shown and no
        // login is asked for.
        QTest::newRow("chosen: 400 is a refusal") << "N" << 400 << ""
                                                  << "已下架" << false;
        QTest::newRow("chosen: dropped") << "N" << 0 << "" << net << false;
        QTest::newRow("chosen: cancelled") << "N" << -1 << ""
                                           << "" << false;
        QTest::newRow("activity: 300") << "wbd" << 300 << "已下架"
                                       << "" << false;
        QTest::newRow("activity: 400") << "wbd" << 400 << ""
                                       << "" << true;
        QTest::newRow("activity: other") << "wbd" << 500 << ""
                                         << "已下架" << false;
        QTest::newRow("activity: cancelled") << "wbd" << -1 << ""
                                             << "" << false;
    }
    void addRefused() {
        QFETCH(QString, kind);
        QFETCH(int, code);
        QFETCH(QString, toast);
        QFETCH(QString, error);
        QFETCH(bool, relogin);
        LSShopViewController* page = open(kind);
        if (kind == "N") page->setAttribute(choice("1"));
        // The server's count, which a page reads after an add whose answer it never got.
        server().setPayload(LSCartCount::kQueryPath, QVariantMap{{"result", 5}});
        // A positive code is a refusal with a message, 0 breaks the connection, and a negative one
        // gets no answer at all, which keeps the indicator up to be cancelled.
        if (code > 0)
            server().setMessage(kCartIncrementPath, code, QStringLiteral("已下架"));
        else if (code == 0)
            server().setReply(kCartIncrementPath, SimResponse::drop());
        else
            server().setReply(kCartIncrementPath, SimResponse::silent());
        // Made before the tap, so that it also catches a status that is gone again before the test
        // looks.
        HudRecorder hud;
        tap(page->cartBtn());
        // The add has to be under way before it can be cancelled.
        QTRY_VERIFY(!server().requestsTo(kCartIncrementPath).isEmpty());
        if (code < 0) QVERIFY(ProgressHUD::pressCancel());
        if (!toast.isEmpty()) QTRY_VERIFY(Toast::visibleTexts().contains(toast));
        if (!error.isEmpty()) QTRY_VERIFY(hud.statuses.contains(error));
        if (relogin) QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        // An error text may stay up for a while in real time, so just the rows without one wait
        // for the indicator to go.
        if (error.isEmpty()) QTRY_VERIFY(!ProgressHUD::isVisible());
        if (!relogin) QVERIFY(!alert());
        // After any add that was not accepted the count is read again, the server's (after a lost
        // login at the next add).
        if (!relogin) {
            // 5 can come from the server's answer alone: the old count is 2, and one more would
            // make 3.
            QTRY_COMPARE(storedCount(), 5LL);
        } else {
            // Nothing visible marks a count that is not read, so the test lets all requests finish
            // before it checks that 2 is still stored.
            QVERIFY(mallRequestsSettled());
            QCOMPARE(storedCount(), 2LL);
        }
        // Read exactly once after a failed add, and not at all after a lost login.
        QCOMPARE(server().requestsTo(LSCartCount::kQueryPath).size(), relogin ? 0 : 1);
        QVERIFY(page->selectMutArr().isEmpty());
        QCOMPARE(m_stack->top(), page);
    }

    // After an add whose answer was lost, no add goes until the cart count has been read again:
    // a tap meanwhile waits with the busy indicator; then the next add goes.
    void nextAddWaitsForTheCount() {
        LSShopViewController* page = open("Y");
        server().setPayload(LSCartCount::kQueryPath, QVariantMap{{"result", 5}});
        // The count's answer is held back until releaseHeld(), which gives the test time to tap
        // while the count is still unknown.
        server().setAfterHandling(server().fullPath(LSCartCount::kQueryPath), SimResponse::Mode::Held, 0, 1);
        server().setReply(kCartIncrementPath, SimResponse::drop());
        tap(page->cartBtn());
        QTRY_COMPARE(ProgressHUD::status(), LSShopViewController::kNetworkError);
        // The count must have been asked for before the second tap, or there would be nothing for
        // that tap to wait on.
        QTRY_COMPARE(server().requestsTo(LSCartCount::kQueryPath).size(), 1);
        // Clears the network error, so that the indicator seen next comes from the second tap.
        ProgressHUD::dismiss();
        tap(page->cartBtn());
        // Compared without waiting: the indicator has to be up as soon as the tap returns.
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
        // One held answer: the tap did not ask for the count a second time.
        QCOMPARE(server().releaseHeld(), 1);
        QTRY_COMPARE(storedCount(), 5LL);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(mallRequestsSettled());
        QCOMPARE(server().requestsTo(kCartIncrementPath).size(), 1); // the tap that waited added nothing
        // Replaces the dropped connection, so the next add can succeed. The reply has no quantity,
        // and the count still goes up by one.
        server().setPayload(kCartIncrementPath,
                            QVariantMap{{"result", QVariantMap{{"shoppingCartId", "c9"}}}});
        tap(page->cartBtn());
        QTRY_COMPARE(server().requestsTo(kCartIncrementPath).size(), 2);
        // 5 + 1: the add counts on from the server's number, not from the 2 stored at the start.
        QTRY_COMPARE(storedCount(), 6LL);
    }

    // Logged out: the login gate of each action.
    void loggedOut_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("buy");
        QTest::addColumn<bool>("loginShown");
        QTest::newRow("add, normal") << "Y" << false << true;
        QTest::newRow("add, activity") << "wbd" << false << true;
        QTest::newRow("buy, normal") << "Y" << true << true;
        // The activity's buy button does nothing at all without a login, where the other three
        // actions show the login page.
        QTest::newRow("buy, activity: nothing") << "wbd" << true << false;
    }
    void loggedOut() {
        QFETCH(QString, kind);
        QFETCH(bool, buy);
        QFETCH(bool, loginShown);
        LSShopViewController* page = open(kind);
        // The logout comes after the page has opened. User data and login flag are stored apart,
        // so both are cleared.
        UserInfoHelper::share()->saveUserInfoWith({});
        QVERIFY(UserInfoHelper::share()->getUserId().isEmpty());
        UserDefaults::standardUserDefaults()->setBool(false, UserDefaultsKeys::IsLogin);
        tap(buy ? page->buyButton() : page->cartBtn());
        if (loginShown) QTRY_VERIFY(page->presentedViewController());
        // For the activity's buy button this is the real check: nothing may have been presented.
        QVERIFY(page->presentedViewController() == nullptr || loginShown);
        QCOMPARE(m_stack->top(), page);
        QVERIFY(server().requestsTo(kCartIncrementPath).isEmpty());
    }

    // Buy now: the checkout page with the one order line, or the sheet, or "库存不足".
    void buyNow_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariantMap>("choice");
        QTest::addColumn<QVariantMap>("line"); // empty: no checkout page
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("toast");
        // The line checkout gets for one kind. Apart from the price its values are text, and the
        // stock and the kind's name and code are empty, as nothing was chosen.
        QVariantMap single{{"productName", "红富士苹果"},
                           {"mobileUrl", "/mall/a.png"},
                           {"productQuantity", "1"},
                           {"activitiesId", ""},
                           {"merchantId", "mall"},
                           {"productSpecificationsGroupName", ""},
                           {"productSpecificationsCode", ""},
                           {"productStatus", "up"},
                           {"productPrice", 1390LL},
                           {"stock", ""},
                           {"productId", "p1"},
                           {"shoppingCartId", ""},
                           {"limitCount", "-1"},
                           {"activitiesType", "zx"},
                           {"isZXActivitie", "Y"},
                           {"shakeData", ""}};
        // Differs from the single line in what the choice brings: quantity, kind, its price of
        // 1290 + 200 and its stock of 4.
        QVariantMap chosen = single;
        chosen.insert({{"productQuantity", "3"},
                       {"productSpecificationsGroupName", "2.5kg"},
                       {"productSpecificationsCode", "p1-1"},
                       {"productPrice", 1490LL},
                       {"stock", "4"}});
        // The activity line is built differently: limit, quantity and stock are numbers, the stock
        // is 20 - 6 = 14, and the merchant and activity type are absent.
        const QVariantMap activity{{"activitiesId", "wbd1"},
                                   {"limitCount", -1},
                                   {"isZXActivitie", "N"},
                                   {"mobileUrl", "/mall/a.png"},
                                   {"productId", "p1"},
                                   {"productName", "红富士苹果"},
                                   {"productPrice", 1290LL},
                                   {"productQuantity", 1},
                                   {"productSpecificationsCode", "p1-1"},
                                   {"productSpecificationsGroupName", "2.5kg"},
                                   {"productStatus", "up"},
                                   {"shoppingCartId", ""},
                                   {"stock", 14LL},
                                   {"shakeData", ""}};
        QTest::newRow("one kind") << "Y" << QVariantMap() << single << 1390.0 << "";
        // Three at 1490 make 4470.
        QTest::newRow("a chosen kind") << "N" << choice("3") << chosen << 4470.0 << "";
        // 5 is above the 4 in stock, so the toast comes and no checkout opens.
        QTest::newRow("more than its stock")
            << "N" << choice("5") << QVariantMap() << 0.0 << LSShopViewController::kNoStock;
        QTest::newRow("nothing chosen: the sheet") << "N" << QVariantMap() << QVariantMap() << 0.0 << "";
        // The choice of 5 is ignored: an activity product is bought one at a time, at 1290.
        QTest::newRow("an activity product") << "wbd" << choice("5") << activity << 1290.0 << "";
    }
    void buyNow() {
        QFETCH(QString, kind);
        QFETCH(QVariantMap, choice);
        QFETCH(QVariantMap, line);
        QFETCH(double, price);
        QFETCH(QString, toast);
        LSShopViewController* page = open(kind);
        // Set for each row, also to an empty map, which is how the page looks when nothing has
        // been chosen yet.
        page->setAttribute(choice);
        tap(page->buyButton());
        if (!line.isEmpty()) {
            QTRY_VERIFY(qobject_cast<LSCurrentBuyViewController*>(m_stack->top()));
            auto* checkout = qobject_cast<LSCurrentBuyViewController*>(m_stack->top());
            // A list of exactly this one line, compared with the types of its values.
            QCOMPARE(checkout->products(), QVariantList{line});
            QCOMPARE(checkout->orderPrice(), Money::fromFen(price));
            QVERIFY(checkout->isZxLimit());
            return;
        }
        if (!toast.isEmpty()) QTRY_VERIFY(Toast::visibleTexts().contains(toast));
        // No line and no toast expected means that the choice sheet must open; it counts as open
        // once its menus are filled.
        if (toast.isEmpty()) QTRY_VERIFY(!LSActionView::sharedActionView()->menus().isEmpty());
        QCOMPARE(m_stack->top(), page);
    }

    // An activity product whose kinds are sold out, or missing altogether.
    void activityWithoutStock_data() {
        QTest::addColumn<QVariant>("entries");
        QTest::newRow("sold out") << QVariant(
            QVariantList{QVariantMap{{"skuCode", "p1-1"}, {"specificationsNumber", 0}}});
        QTest::newRow("empty list") << QVariant(QVariantList());
        // An invalid variant stands for a product without the entries field, which differs from an
        // empty list.
        QTest::newRow("no list") << QVariant();
    }
    void activityWithoutStock() {
        QFETCH(QVariant, entries);
        m_entity = entityOfKind("wbd");
        LSShopViewController* page = open("wbd");
        // Changed after opening because open() sets the entity anew; the page therefore starts
        // with stock and loses it with the next fetch.
        m_entity.insert(MallProductFields::kEntries, entries);
        // Inserting an invalid value still leaves the key in the map, so it is removed to get a
        // product without the field.
        if (!entries.isValid()) m_entity.remove(MallProductFields::kEntries);
        page->getSportsDescription();
        // Until the new entries are in, the page would still sell the old stock. A missing key
        // reads as an invalid value, so the comparison holds for the last row too.
        QTRY_COMPARE(page->productSpecificationsDic().value(MallProductFields::kEntries), entries);
        tap(page->buyButton());
        QTRY_VERIFY(Toast::visibleTexts().contains(LSShopViewController::kNoStock));
        QCOMPARE(m_stack->top(), page);
    }

    // The cart lines of three adds go to the opener when the page is left.
    void cartLinesHandedBack() {
        QVariantList handed;
        LSShopViewController* page = open("Y");
        // The callback writes into a local of this test, which has to live until the page is left
        // below.
        page->setReflushMallDataBlock([&handed](const QVariantList& lines) { handed = lines; });
        for (int i = 1; i <= 3; ++i) {
            tap(page->cartBtn());
            // Each add is awaited before the next tap, so that the three do not overlap.
            QTRY_COMPARE(page->selectMutArr().size(), i);
        }
        page->popAction();
        // All three replies name line c7, yet three lines are handed over: the page lists one for
        // each add and does not merge them.
        QCOMPARE(handed.size(), 3);
    }

    void similarGoods() {
        LSShopViewController* page = open("Y");
        // The product's type name, 水果, becomes the list's title, and its code, 0101, goes to the
        // shared request object, from which the type is read below.
        page->showOtherProducts();
        QTRY_VERIFY(qobject_cast<LSSecondViewController*>(m_stack->top()));
        auto* list = qobject_cast<LSSecondViewController*>(m_stack->top());
        QVERIFY(list->isShowOtherProducts());
        QCOMPARE(list->title(), QStringLiteral("水果"));
        QCOMPARE(LSRequestObj::defaultHelper()->productType(), QStringLiteral("0101"));
    }

    // The call menu: one row with the merchant's phone, which the dialer gets.
    void callMenu_data() {
        QTest::addColumn<QString>("phone");
        QTest::newRow("a number") << "0571-86001234";
        QTest::newRow("no number") << "";
    }
    void callMenu() {
        QFETCH(QString, phone);
        LSShopViewController* page = open("Y");
        // The dialer is shared by the whole program, so the test counts from the calls already
        // made.
        const qsizetype dialed = Dialer::shared()->dialedNumbers().size();
        // Changed after opening, then fetched again; the wait below makes sure the menu is built
        // with the new number.
        m_phone = phone;
        page->getSportsDescription();
        QTRY_COMPARE(page->phoneStr(), phone);
        tap(button(page->view(), "askOnlineBtn"));
        QVERIFY(page->sheet());
        // The row is there even when the number is empty.
        QCOMPARE(page->sheet()->listData().size(), 1);
        QCOMPARE(page->sheet()->listData().first().icon(), QStringLiteral("shopDetail_phone"));
        QCOMPARE(page->sheet()->listData().first().title(), phone);
        page->didSelectIndex(0);
        // Choosing the row of an empty number dials nothing, so the total stays as it was.
        QCOMPARE(Dialer::shared()->dialedNumbers().size(), dialed + (phone.isEmpty() ? 0 : 1));
        if (!phone.isEmpty()) QCOMPARE(Dialer::shared()->lastNumber(), phone);
        // A QPointer turns null when its object is destroyed, so it shows that leaving the page
        // takes the sheet along. The wait allows for a deletion that happens later.
        const QPointer<PicAndTextActionSheet> sheet = page->sheet();
        page->popAction();
        QTRY_VERIFY(!sheet);
    }

    void picturesAndReviews() {
        LSShopViewController* page = open("wbd");
        tap(button(page->view(), "detailRow"));
        QTRY_VERIFY(qobject_cast<LSProductDetailController*>(m_stack->top()));
        auto* pictures = qobject_cast<LSProductDetailController*>(m_stack->top());
        // The product keeps its pictures in one text, parted by a comma; the page hands them on as
        // a list.
        QCOMPARE(pictures->imageUrls(), (QStringList{"/mall/d1.png", "/mall/d2.png"}));
        QCOMPARE(pictures->telNum(), QStringLiteral("0571-86001234"));
        QCOMPARE(pictures->shopDetail(), page);
        QCOMPARE(pictures->productId(), QStringLiteral("p1"));
        // Empty although the product belongs to activity wbd1.
        QCOMPARE(pictures->activitId(), QString());
        // Back without animation, so the second row is tapped on the product page itself.
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_stack->top(), page);
        tap(button(page->view(), "commentRow"));
        QTRY_VERIFY(qobject_cast<LSEvaluateController*>(m_stack->top()));
    }

    // The quantity field: two characters at most; ends at 1 to 99.
    void quantityField_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("ended");
        // The last column is the text after editing has ended: 0 and an empty field both become 1.
        QTest::newRow("zero") << "0"
                              << "" << true << "1";
        QTest::newRow("a second digit") << "1"
                                        << "2" << true << "12";
        // Two characters and one more would make three, so the change is refused and 12 stays.
        QTest::newRow("a third digit") << "12"
                                       << "0" << false << "12";
        // An empty replacement adds nothing and must pass even when the field is full, or nothing
        // could be deleted.
        QTest::newRow("deleting from two") << "99"
                                           << "" << true << "99";
        QTest::newRow("a first digit") << ""
                                       << "5" << true << "5";
        QTest::newRow("left empty") << ""
                                    << "" << true << "1";
        // 120 is put in directly, past the length check, to show that ending the edit alone brings
        // it down to 99.
        QTest::newRow("above 99") << "120"
                                  << "" << true << "99";
    }
    void quantityField() {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, ended);
        // Needs neither the server nor the stack: the two calls work on the field they are given.
        LSShopViewController page;
        QLineEdit field;
        field.setText(text);
        // Asks about text typed at the end with nothing replaced: 1 + 1 characters pass, 2 + 1 do
        // not.
        QCOMPARE(page.textField(&field, int(text.size()), 0, typed), accepted);
        // The field changes just when the page allows it. setText left the cursor at the end, so
        // "1" and "2" make "12".
        if (accepted) field.insert(typed);
        page.textFieldDidEndEditing(&field);
        QCOMPARE(field.text(), ended);
    }

    void helpersWithoutCaller() {
        // The year, minutes and seconds are dropped, and the hour keeps its leading zero.
        QCOMPARE(LSShopViewController::dateFormMatChange(QStringLiteral("2026-12-03 08:05:09")),
                 QStringLiteral("12月03日 08点"));
        // A text that is not a date gives an empty string.
        QCOMPARE(LSShopViewController::dateFormMatChange(QStringLiteral("soon")), QString());
        // The angle brackets must come through as text and not be read as a tag.
        QCOMPARE(plainText(LSShopViewController::configWithAttributeStr(QStringLiteral("共<3>件"))),
                 QStringLiteral("共<3>件"));
        // The last span holds 00件, the final three of the six characters.
        QVERIFY(LSShopViewController::configWithAttributeStr(QStringLiteral("库存100件"))
                    .endsWith(QStringLiteral("#333333\">00件</span>")));
        QWidget line;
        line.setGeometry(0, 10, 100, 5);
        // Brings the line down from a height of 5 to 1.
        LSShopViewController::configLineView(&line);
        QCOMPARE(line.height(), 1);
    }
};

NW_TEST(ProductActionsTest)
#include "ProductActionsTest.moc"
