#include "DemoDrawer.h"
#include "ShopCarFixture.h"
#include "account/HudRecorder.h"
#include "mall/order/CartChangeGate.h"
#include "mall/order/LSCartButton.h"
#include "mall/order/LSCartCount.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "sim/mall/DemoMallServer.h"
#include "support/TestSupport.h"

using namespace ShopCarTest;

// demo's cart in the sandbox, opened from the drawer: the groups, a line unselected, counted up to
// the stock, deleted, a merchant cleared, and the cart count following every step.
class ShopCarDemoMallTest final : public QObject {
    Q_OBJECT

    static void settle(Mall_ShopCarViewController* page, int groups) {
        QTRY_COMPARE(page->mallListArray().size(), groups);
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void demoChangesTheCart() {
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        Stack& stack = *demo.stack;
        LSCartButton badge;
        demo.open(1, 1);
        if (QTest::currentTestFailed()) return;

        // 社区超市 between the newer laundry and the older housekeeping; the fee below ￥60.
        QTRY_VERIFY(qobject_cast<Mall_ShopCarViewController*>(stack.top()));
        auto* page = qobject_cast<Mall_ShopCarViewController*>(stack.top());
        settle(page, 3);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(groupNames(page), (QStringList{"洁衣坊洗衣", "社区超市", "安心家政"}));
        QCOMPARE(page->mallListArray().at(1)->goodsArray.size(), 4);
        QCOMPARE(badge.badgeValue(), QStringLiteral("5"));
        QTRY_COMPARE(footer(page, 1)->freightLabel()->text(), QStringLiteral("配送费:￥5.00"));
        QCOMPARE(footer(page, 1)->amountLable()->text(), QStringLiteral("￥55.60"));
        QCOMPARE(footer(page, 0)->amountLable()->text(), QStringLiteral("￥75.00"));

        // Unselect the apples (2 × 12.90): the subtotal falls, and the server keeps it.
        tap(goodsRow(page, 1, 0)->selectedBtn());
        QTRY_COMPARE(footer(page, 1)->amountLable()->text(), QStringLiteral("￥29.80"));

        // The orange at its activity price, three in stock: two more, then the refusal.
        for (const QString& shown : {QStringLiteral("2"), QStringLiteral("3")}) {
            tap(goodsRow(page, 1, 3)->addBtn());
            QTRY_COMPARE(goodsRow(page, 1, 3)->buyCountLable()->text(), shown);
            QTRY_VERIFY(!ProgressHUD::isVisible());
        }
        QCOMPARE(badge.badgeValue(), QStringLiteral("7"));
        // The toast's 0.75 s at the normal rate, long enough to be seen between two looks.
        Timer::setRate(1);
        tap(goodsRow(page, 1, 3)->addBtn());
        QTRY_VERIFY(Toast::visibleTexts().contains(QStringLiteral("库存不足")));
        QCOMPARE(goodsRow(page, 1, 3)->buyCountLable()->text(), QStringLiteral("3"));
        QCOMPARE(badge.badgeValue(), QStringLiteral("7"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // The refusal has the lines read again; the next change goes once they are known.
        QTRY_VERIFY(CartChangeGate::of(page)->isOpen());
        Timer::setRate(50);

        // Delete the tissue line, then clear the housekeeping merchant.
        tap(row<Mall_ShopCarTitleCell>(page, 1, 0)->changeBtn());
        const GoodsModelPtr tissue = page->mallListArray().at(1)->goodsArray.at(1);
        QCOMPARE(tissue->cartID, QStringLiteral("c2"));
        tap(goodsRow(page, 1, 1)->deletedBtn());
        QTRY_COMPARE(page->mallListArray().at(1)->goodsArray.size(), 3);
        QCOMPARE(badge.badgeValue(), QStringLiteral("6"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        page->mTableView()->scrollToRowAtIndexPath({2, 0}, TableView::ScrollPosition::Middle, false);
        tap(row<Mall_ShopCarTitleCell>(page, 2, 0)->changeBtn());
        tap(footer(page, 2)->payOrDeleBtn());
        QTRY_COMPARE(groupNames(page), (QStringList{"洁衣坊洗衣", "社区超市"}));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        // A fresh load agrees with every step, and so does the badge.
        page->mTableView()->refreshHeader()->beginRefreshing();
        QTRY_VERIFY(!page->mTableView()->refreshHeader()->isRefreshing());
        settle(page, 2);
        if (QTest::currentTestFailed()) return;
        const GoodsModelList mall = page->mallListArray().at(1)->goodsArray;
        QCOMPARE(mall.size(), 3);
        QVERIFY(!mall.at(0)->isSelected);
        QCOMPARE(mall.at(2)->orderCount, 3);
        QCOMPARE(LSCartCount::stored(), 6);
        QCOMPARE(badge.badgeValue(), QStringLiteral("6"));
    }

    // A change whose answer is lost after the server made it: the row says so, and the page reads
    // the cart and the count again, so that the row shows what the server holds and a second tap
    // starts from there.
    void lostAnswersReadTheCartAgain_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("lines");     // the group's lines after the change
        QTest::addColumn<QString>("shown"); // the line's quantity after it, "" when it is gone
        QTest::addColumn<QString>("badge");
        QTest::newRow("service plus") << 0 << 0 << "plus"
                                      << "ci/shopcart/cart/standard/add"
                                      << "发送失败" << 3 << "3"
                                      << "5";
        QTest::newRow("service minus") << 0 << 0 << "minus"
                                       << "ci/shopcart/cart/standard/add"
                                       << "发送失败" << 3 << "1"
                                       << "5";
        QTest::newRow("mall minus") << 1 << 0 << "minus"
                                    << "shoppingCarts/total"
                                    << "发送失败" << 4 << "1"
                                    << "4";
        QTest::newRow("mall removal") << 1 << 1 << "delete"
                                      << "shoppingCart/delShoppingCart"
                                      << "删除失败" << 3 << ""
                                      << "4";
        QTest::newRow("service removal") << 0 << 1 << "delete"
                                         << "ci/shopcart/cart/standard/delete"
                                         << "删除失败" << 2 << ""
                                         << "5";
    }
    void lostAnswersReadTheCartAgain() {
        QFETCH(int, section);
        QFETCH(int, line);
        QFETCH(QString, action);
        QFETCH(QString, path);
        QFETCH(QString, failure);
        QFETCH(int, lines);
        QFETCH(QString, shown);
        QFETCH(QString, badge);
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        auto* mall = static_cast<DemoMallServer*>(demo.sandbox.server(EndpointTable::Server::MallApi));
        LSCartButton badgeButton;
        Mall_ShopCarViewController* page = demo.openCart();
        if (!page) return;
        QCOMPARE(badgeButton.badgeValue(), QStringLiteral("5"));
        const QString cartId = page->mallListArray().at(section)->goodsArray.at(line)->cartID;
        const qsizetype loads = mall->requestsTo(QStringLiteral("shoppingCarts")).size();

        mall->setAfterHandling(mall->fullPath(path), SimResponse::Mode::Drop, 0, 1);
        HudRecorder hud;
        if (action == QLatin1String("delete")) tap(row<Mall_ShopCarTitleCell>(page, section, 0)->changeBtn());
        Mall_ShopCarGoodsCell* cell = goodsRow(page, section, line);
        QVERIFY(cell);
        tap(action == QLatin1String("plus")    ? cell->addBtn()
            : action == QLatin1String("minus") ? cell->custBtn()
                                               : cell->deletedBtn());
        QTRY_COMPARE(hud.find(failure).kind, ProgressHUD::Kind::Error);
        QCOMPARE(mall->requestsTo(path).size(), 1); // sent once
        QTRY_COMPARE(mall->requestsTo(QStringLiteral("shoppingCarts")).size(), loads + 1);
        // The line as the page holds it now: its quantity, "" when it is gone.
        const auto quantityNow = [&] {
            const GoodsModelList now = page->mallListArray().value(section)->goodsArray;
            for (const GoodsModelPtr& each : now)
                if (each->cartID == cartId) return QString::number(each->orderCount);
            return QString();
        };
        QTRY_COMPARE(quantityNow(), shown);
        QCOMPARE(page->mallListArray().at(section)->goodsArray.size(), lines);
        if (!shown.isEmpty()) {
            const GoodsModelList now = page->mallListArray().at(section)->goodsArray;
            const auto at = std::find_if(now.begin(), now.end(),
                                         [&](const GoodsModelPtr& each) { return each->cartID == cartId; });
            QCOMPARE(goodsRow(page, section, int(at - now.begin()))->buyCountLable()->text(), shown);
        }
        QTRY_COMPARE(badgeButton.badgeValue(), badge);
        QCOMPARE(LSCartCount::stored(), badge.toLongLong());
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }

    // A tap while the cart is read again after a lost step changes nothing (it waits for the
    // read); the tap after it goes from what the server holds.
    void noChangeWhileTheCartIsReadAgain_data() {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("path");
        QTest::newRow("mall line") << 1 << "shoppingCarts/total";
        QTest::newRow("service line") << 0 << "ci/shopcart/cart/standard/add";
    }
    void noChangeWhileTheCartIsReadAgain() {
        QFETCH(int, section);
        QFETCH(QString, path);
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        auto* mall = static_cast<DemoMallServer*>(demo.sandbox.server(EndpointTable::Server::MallApi));
        Mall_ShopCarViewController* page = demo.openCart();
        if (!page) return;
        const GoodsModelPtr line = page->mallListArray().at(section)->goodsArray.at(0);
        const QString cartId = line->cartID;
        const int before = line->orderCount;
        const auto quantityNow = [&] {
            for (const GoodsModelPtr& each : page->mallListArray().value(section)->goodsArray)
                if (each->cartID == cartId) return each->orderCount;
            return -1;
        };
        const qsizetype loads = mall->requestsTo(QStringLiteral("shoppingCarts")).size();
        mall->setAfterHandling(mall->fullPath(path), SimResponse::Mode::Drop, 0, 1);
        mall->setAfterHandling(mall->fullPath(QStringLiteral("shoppingCarts")), SimResponse::Mode::Held, 0,
                               1);
        HudRecorder hud;
        tap(goodsRow(page, section, 0)->addBtn());
        QTRY_COMPARE(hud.find(QStringLiteral("发送失败")).kind, ProgressHUD::Kind::Error);
        QTRY_COMPARE(mall->requestsTo(QStringLiteral("shoppingCarts")).size(), loads + 1);
        // The resident taps again while the cart is being read.
        tap(goodsRow(page, section, 0)->addBtn());
        QCOMPARE(mall->releaseHeld(), 1);
        QTRY_COMPARE(quantityNow(), before + 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(mall->requestsTo(path).size(), 1);
        QCOMPARE(goodsRow(page, section, 0)->buyCountLable()->text(), QString::number(before + 1));
        tap(goodsRow(page, section, 0)->addBtn());
        QTRY_COMPARE(goodsRow(page, section, 0)->buyCountLable()->text(), QString::number(before + 2));
        QCOMPARE(mall->requestsTo(path).size(), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // A fresh load agrees.
        page->loadMallList();
        QTRY_COMPARE(mall->requestsTo(QStringLiteral("shoppingCarts")).size(), loads + 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(quantityNow(), before + 2);
    }
};

NW_TEST(ShopCarDemoMallTest)
#include "ShopCarDemoMallTest.moc"
