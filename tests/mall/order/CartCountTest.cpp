/*
 * Checks how a goods dictionary becomes a GoodsModel and how the cart count travels between the
 * stored defaults, the notifications, the shared badge number and the cart buttons. The mapper
 * tests are plain input and output; the count tests store a value or post a notification, then
 * read the buttons and the stored key back. The later tests put a page on the mall tab first,
 * because the badge's place and the result of a tap depend on the page showing there. Defaults,
 * notification centre and badge number are process-wide, so the tests rely on the fresh state set
 * up before each run.
 */
#include "OrderFixture.h"
#include "mall/catalog/product/LSSecondViewController.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/home/LSJuHuaSuanController.h"
#include "mall/home/LSTop10ViewController.h"
#include "mall/order/GoodsModel.h"
#include "mall/order/LSCartButton.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/NavigationController.h"
#include "shell/LSCartBadgeNumber.h"
#include "store/NotificationNames.h"
#include "support/TestSupport.h"

#include <QLabel>

using namespace OrderTest;

// The goods line's mapper and the cart count as every cart button shows and keeps it.
class CartCountTest final : public QObject {
    Q_OBJECT

    static UserDefaults* defaults() { return UserDefaults::standardUserDefaults(); }

    // The mall tab's navigation stack in the window, with `page` on top.
    static NavigationController* mallTabShowing(ViewController* page) {
        // The tab bar has to be the root before the selected tab can be asked for its navigation
        // controller. A null page pushes nothing and leaves the tab on the page it starts with.
        registerScenes();
        PVAppDelegate::shared()->setTabbarcontrollerAsRoot();
        NavigationController* navigation = PVAppDelegate::shared()->selectedNavigationController();
        if (page) navigation->pushViewController(page, false);
        return navigation;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so a count
    // stored by one row is not what the next row finds.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    // Numbers from numbers or numeric text (a price in whole fen: "12.5" is 12); missing, empty, null or
    // other text leave 0 or false.
    void mapperFillsFieldsByTheKeyTable_data() {
        // The columns are matched to QFETCH by name and type, and to each row's values by
        // position, so a new column needs a value at the same place in every row.
        QTest::addColumn<QVariantMap>("dictionary");
        QTest::addColumn<QString>("goodsID");
        QTest::addColumn<qint64>("salePrice"); // fen
        QTest::addColumn<int>("stock");
        QTest::addColumn<int>("orderCount");
        QTest::addColumn<bool>("selected");
        // This null is a value that is present under its key, which is a different case from the
        // "missing" row, where the key itself is absent.
        const QVariant null = Foundation::null();
        QTest::newRow("numbers")
            << QVariantMap{{"id", 12}, {"salePrice", 1250}, {"stock", 3}, {"orderCount", 2}, {"selected", 1}}
            << "12" << qint64(1250) << 3 << 2 << true;
        QTest::newRow("numeric text") << QVariantMap{{"id", "p1"},
                                                     {"salePrice", "12.5"},
                                                     {"stock", "7"},
                                                     {"orderCount", " 4"},
                                                     {"selected", "1"}}
                                      << "p1" << qint64(12) << 7 << 4 << true;
        QTest::newRow("missing") << QVariantMap{} << "" << qint64(0) << 0 << 0 << false;
        QTest::newRow("empty")
            << QVariantMap{{"id", ""}, {"salePrice", ""}, {"stock", ""}, {"orderCount", ""}, {"selected", ""}}
            << "" << qint64(0) << 0 << 0 << false;
        QTest::newRow("null") << QVariantMap{{"id", null},
                                             {"salePrice", null},
                                             {"stock", null},
                                             {"orderCount", null},
                                             {"selected", null}}
                              << "" << qint64(0) << 0 << 0 << false;
        // No "id" or "orderCount" is given here, so those two expectations repeat the missing-key
        // case beside the unreadable text.
        QTest::newRow("other text") << QVariantMap{{"salePrice", "免费"},
                                                   {"stock", "many"},
                                                   {"selected", "no"}}
                                    << "" << qint64(0) << 0 << 0 << false;
        QTest::newRow("selected 0, true")
            << QVariantMap{{"selected", 0}} << "" << qint64(0) << 0 << 0 << false;
        QTest::newRow("selected true")
            << QVariantMap{{"selected", true}} << "" << qint64(0) << 0 << 0 << true;
        QTest::newRow("selected text true")
            << QVariantMap{{"selected", "true"}} << "" << qint64(0) << 0 << 0 << true;
        // Out-of-range counts must stop at the int limits instead of wrapping: 4294967496 is 2^32
        // + 200, so plain 32-bit truncation would give a believable stock of 200. One value is a
        // double and the other is text, so both kinds of input are held to the limit. The lowest
        // int is written as a subtraction because 2147483648 does not fit an int literal, and the
        // column needs an int.
        QTest::newRow("beyond 32 bits") << QVariantMap{{"stock", 4294967496.0}, {"orderCount", "-4294967496"}}
                                        << "" << qint64(0) << 2147483647 << -2147483647 - 1 << false;
    }
    void mapperFillsFieldsByTheKeyTable() {
        QFETCH(QString, goodsID);
        QFETCH(qint64, salePrice);
        QFETCH(int, stock);
        QFETCH(int, orderCount);
        QFETCH(bool, selected);
        QFETCH(QVariantMap, dictionary);
        const GoodsModel goods = GoodsModel::fromDictionary(dictionary);
        QCOMPARE(goods.goodsID, goodsID);
        QCOMPARE(goods.goodsSalePrice.inFen(), salePrice);
        QCOMPARE(goods.goodsStock, stock);
        QCOMPARE(goods.orderCount, orderCount);
        QCOMPARE(goods.isSelected, selected);
    }

    void mapperReadsEveryKey() {
        const GoodsModel goods = GoodsModel::fromDictionary({{"id", "p1"},
                                                             {"cartID", 77},
                                                             {"icon", "/a.png"},
                                                             {"name", "苹果"},
                                                             {"originalPrice", 1590},
                                                             {"salePrice", 1290},
                                                             {"stock", 5},
                                                             {"orderCount", 2},
                                                             {"desc", "脆"},
                                                             {"unit", "件"},
                                                             {"selected", 1},
                                                             {"productCode", "X1"},
                                                             {"productType", "Y"},
                                                             {"specificationsCode", "p1-2"},
                                                             {"activitiesId", "a1"}});
        // Comparing all the text fields as one list ties each key to its own field, so two swapped
        // keys would show up. The cart id goes in as the number 77 and must come out as the text
        // "77".
        QCOMPARE(QStringList({goods.goodsID, goods.cartID, goods.goodsIcon, goods.goodsName, goods.goodsDesc,
                              goods.goodsUnit, goods.productCode, goods.productType, goods.specificationsCode,
                              goods.activitiesId}),
                 QStringList({"p1", "77", "/a.png", "苹果", "脆", "件", "X1", "Y", "p1-2", "a1"}));
        QCOMPARE(goods.goodsOriginalPrice, Money::fen(1590));
        QVERIFY(goods.isEBusiness());
    }

    // What a cart button shows and keeps after each notification, from the stored count it found.
    void buttonFollowsTheAnnouncedCount_data() {
        QTest::addColumn<QVariant>("storedBefore"); // invalid: no stored count
        QTest::addColumn<QString>("name");          // empty: no notification
        QTest::addColumn<QVariant>("object");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QVariant>("storedAfter"); // invalid: the key is gone
        // With nothing stored the label text is "0" but hidden, and making the button must not
        // create the key.
        QTest::newRow("made without a stored count")
            << QVariant() << "" << QVariant() << "0" << false << QVariant();
        // Making a button reads the stored number without writing it back, so the 4 stays as it
        // was.
        QTest::newRow("made with a stored number")
            << QVariant(4) << "" << QVariant() << "4" << true << QVariant(4);
        // The announced number replaces the stored 3 and is kept as text, which is why the last
        // column holds "7" in quotes.
        QTest::newRow("refuBadge 7") << QVariant("3") << NotificationNames::RefuBadge << QVariant(7) << "7"
                                     << true << QVariant("7");
        QTest::newRow("refuBadge 0 hides it")
            << QVariant("3") << NotificationNames::RefuBadge << QVariant(0) << "0" << false << QVariant("0");
        QTest::newRow("refuBadge without a number")
            << QVariant("3") << NotificationNames::RefuBadge << QVariant() << "0" << false << QVariant("0");
        // Zero hides the label but a negative count does not: -2 is shown and stored unchanged.
        QTest::newRow("refuBadge below 0 is kept") << QVariant("1") << NotificationNames::RefuBadge
                                                   << QVariant(-2) << "-2" << true << QVariant("-2");
        // The object is an amount to add here, not a new total: 3 + 2 = 5. Two buttons hear the
        // one post, so the result must be 5 and not the 7 that adding once per button would give.
        QTest::newRow("changeCaryBadge adds") << QVariant("3") << NotificationNames::ChangeCaryBadge
                                              << QVariant(2) << "5" << true << QVariant("5");
        // Removal is not the same as a count of 0: the badge text becomes empty instead of "0",
        // and the stored key goes away.
        QTest::newRow("removeBadge") << QVariant("3") << NotificationNames::RemoveBadge << QVariant() << ""
                                     << false << QVariant();
    }
    void buttonFollowsTheAnnouncedCount() {
        QFETCH(bool, shown);
        QFETCH(QVariant, storedBefore);
        QFETCH(QString, name);
        QFETCH(QVariant, object);
        QFETCH(QString, badge);
        QFETCH(QVariant, storedAfter);
        // The count has to be stored before the buttons are made, since the rows without a
        // notification expect them to pick it up on creation.
        if (storedBefore.isValid())
            defaults()->setObject(storedBefore, UserDefaultsKeys::ShoppingCartProductNum);
        mallTabShowing(nullptr);
        QWidget host;
        // Two buttons show that they stay in step and that a single notification is not applied
        // twice. The host owns both and deletes them at the end.
        auto* first = new LSCartButton(&host);
        auto* second = new LSCartButton(&host);
        // isVisible() is true only when the parents are visible too, so without this the rows
        // expecting a shown badge would fail.
        host.show();
        // The checks follow with no wait, so the buttons must have handled the post by the time it
        // returns.
        if (!name.isEmpty()) NotificationCenter::defaultCenter()->post(name, object);
        for (LSCartButton* button : {first, second}) {
            QCOMPARE(button->badgeValue(), badge);
            QCOMPARE(button->badgeLabel()->isVisible(), shown);
        }
        // A key that is gone reads as an invalid QVariant, the same value the rows use for "not
        // stored".
        QCOMPARE(defaults()->objectForKey(UserDefaultsKeys::ShoppingCartProductNum), storedAfter);
        QCOMPARE(LSCartBadgeNumber::shareBadge()->cartNumber(),
                 name == NotificationNames::RemoveBadge ? QString() : badge);
    }

    // The writers' rule: stored as text and synchronised, announced, never clamped.
    void writersAnnounceTheNewCount() {
        QWidget host;
        auto* button = new LSCartButton(&host);
        QList<QVariant> announced;
        // The lambda holds a reference to the local list, so this observer has to be removed
        // before the function ends.
        NotificationCenter::defaultCenter()->addObserver(
            this, NotificationNames::RefuBadge,
            [&announced](const Notification& n) { announced << n.object; });
        // Starting from the written 3, adding -5 gives -2. Both calls announce the resulting
        // total, so the list expected below is 3, -2 and not 3, -5.
        LSCartCount::write(3);
        LSCartCount::add(-5);
        QCOMPARE(announced, (QList<QVariant>{3, -2}));
        QCOMPARE(button->badgeValue(), QStringLiteral("-2"));
        QCOMPARE(LSCartCount::stored(), -2);
        NotificationCenter::defaultCenter()->removeObserver(this);
        // Deleting the button by hand, before its host would, shows that it takes its own observer
        // away. The test's observer is already gone, so one left behind by the button would make
        // the count 1.
        delete button;
        QCOMPARE(NotificationCenter::defaultCenter()->observerCount(NotificationNames::RefuBadge), 0);
    }

    // The badge's place follows the page visible on the selected tab.
    void badgeSitsByTheVisiblePage_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QPoint>("offset");
        // An empty name matches none of the page classes, so the test falls back to a plain root
        // page and expects the default offset.
        QTest::newRow("another page") << "" << QPoint(17, -8);
        QTest::newRow("product list") << "LSSecondViewController" << QPoint(18, -2);
        QTest::newRow("top ten") << "LSTop10ViewController" << QPoint(16, -1);
        QTest::newRow("group buy") << "LSJuHuaSuanController" << QPoint(16, -1);
        QTest::newRow("product page") << "LSShopViewController" << QPoint(17, -1);
    }
    void badgeSitsByTheVisiblePage() {
        QFETCH(QPoint, offset);
        QFETCH(QString, page);
        ViewController* shown = nullptr;
        if (page == "LSSecondViewController") shown = new LSSecondViewController;
        if (page == "LSTop10ViewController") shown = new LSTop10ViewController;
        if (page == "LSJuHuaSuanController") shown = new LSJuHuaSuanController(false);
        if (page == "LSShopViewController") shown = new LSShopViewController;
        // The page goes on the tab before the button is made and asked for its offset, because the
        // answer depends on what is visible there.
        mallTabShowing(shown ? shown : rootPage());
        QWidget host;
        // Declared after the host, the button is destroyed first and leaves its parent's child
        // list, so the host does not try to delete a stack object.
        LSCartButton button(&host);
        QCOMPARE(button.badgeOffset(), offset);
    }

    // Logged out the tap shows the login pages; logged in it pushes a new cart page, with a
    // refresh callback for a product list page only.
    void tapOpensTheCartBehindTheLoginGate_data() {
        // The logged-out row also uses a list page, so the login gate is checked on a page that
        // would otherwise receive the callback.
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<bool>("onListPage");
        QTest::newRow("logged out") << false << true;
        QTest::newRow("on another page") << true << false;
        QTest::newRow("on a product list") << true << true;
    }
    void tapOpensTheCartBehindTheLoginGate() {
        QFETCH(bool, loggedIn);
        QFETCH(bool, onListPage);
        if (loggedIn) logInAs(QStringLiteral("10001"));
        auto* list = onListPage ? new LSTop10ViewController : nullptr;
        ViewController* visible = list ? static_cast<ViewController*>(list) : rootPage();
        NavigationController* navigation = mallTabShowing(visible);
        // The button sits in the visible page's own view. As a local object it must be destroyed
        // before that view, which would otherwise delete it as a child.
        LSCartButton button(visible->view());
        button.show();
        tap(&button);
        // The login pages are presented over the stack and not pushed onto it, so the page under
        // them must still be the top one. Presentation is waited for, while the push further down
        // is expected as soon as the tap returns.
        if (!loggedIn) {
            QTRY_VERIFY(navigation->presentedViewController());
            QCOMPARE(navigation->topViewController(), visible);
            return;
        }
        auto* cart = qobject_cast<Mall_ShopCarViewController*>(navigation->topViewController());
        QVERIFY(cart);
        // The callback converts to false when none was set, so this checks both the page that gets
        // one and the page that must not.
        QCOMPARE(bool(cart->reflushMallDataBlock()), onListPage);
        // Without a list page the callback is empty, and calling it below would throw.
        if (!list) return;
        const QVariantList summaries{QVariantMap{{"productId", "p1"}, {"shoppingCartId", "c1"}}};
        // Calling the callback directly stands in for the cart page handing its lines back, so no
        // cart has to be edited to reach the list page's bar.
        cart->reflushMallDataBlock()(summaries);
        // The page asks for the cart again; with no mall server it keeps the lines handed back.
        QTRY_COMPARE(list->cartBar()->shopCallProductsMutArr().value(0).toMap().value("shoppingCartId"),
                     QVariant("c1"));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so its generated moc code has to be included
// here, after the class definition.
NW_TEST(CartCountTest)
#include "CartCountTest.moc"
