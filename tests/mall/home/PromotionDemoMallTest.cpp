/*
 * Runs the promotion pages as a shopper would, with the demo server's own cart as the check on
 * what the pages show. Each test pushes a mall home, calls one of its tile handlers directly,
 * waits for the page that handler puts on top of the stack, then waits for its rows and for the
 * network to go quiet. Only then does it compare names, quantities and prices or tap a control.
 * The resident in m_demo holds the server and the page stack, and is built anew for each test.
 */
#include "account/AccountFixture.h"
#include "mall/DemoMallResident.h"
#include "mall/catalog/CatalogFixture.h"
#include "mall/catalog/parts/LSShopCell.h"
#include "mall/catalog/promotions/LSHeRecommendsTableViewCell.h"
#include "mall/home/LSAwayWeakViewController.h"
#include "mall/home/LSHeRecommendsViewController.h"
#include "mall/home/LSShopGoodsViewController.h"
#include "mall/home/LSTop10ViewController.h"
#include "net/AppHTTPClient.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/mall/DemoMallServer.h"
#include "support/RoleSimFixture.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"

using namespace AccountTest;

// 每周新品 and 热销排行 from the mall home's tiles against the demo mall, logged in as the demo
// resident of 栖木花园: the village's lists with the demo cart's quantities, the top sellers by
// type, and a plus that changes the cart on the server.
class PromotionDemoMallTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<DemoMallResident> m_demo;

    // Keeps the order of the rows, so comparing the result checks the sorting as well as the
    // contents.
    static QStringList names(const QVariantList& rows) {
        QStringList shown;
        for (const QVariant& row : rows)
            shown << row.toMap().value("productName").toString();
        return shown;
    }
    // The first row with that name decides. A name that is not listed gives an empty string, which
    // differs from the "0" of a listed product not in the cart.
    static QString count(const QVariantList& rows, const QString& name) {
        for (const QVariant& row : rows)
            if (row.toMap().value("productName") == name)
                return row.toMap().value("productMallNum").toString();
        return QString();
    }
    // Both HTTP clients have to be idle, since either may still carry a request. On a timeout the
    // macro returns from this helper only, so the calling test runs on with the failure already
    // recorded.
    static void settle() {
        QTRY_VERIFY(!ProgressHUD::isVisible() && AppHTTPClient::sharePravo()->tasks().isEmpty() &&
                    AppHTTPClient::sharePravoCookie()->tasks().isEmpty());
    }
    LSShopGoodsViewController* mallHome() { return m_demo->stack.push(new LSShopGoodsViewController); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // Timers run five times as fast: a one second wait takes 200 ms.
        Timer::setRate(5);
        m_demo = std::make_unique<DemoMallResident>();
    }
    // Dropped here and not by the next init(), which would otherwise reset the shared state while
    // the old resident is still alive.
    void cleanup() { m_demo.reset(); }

    // Plus on each row of one kind in stock, on each of the three lists, adds a piece at the
    // price the row shows.
    void rowsSellAsShown_data() {
        QTest::addColumn<int>("tile");
        QTest::newRow("推荐好品") << 0;
        QTest::newRow("每周新品") << 1;
        QTest::newRow("热销排行") << 2;
    }
    void rowsSellAsShown() {
        QFETCH(int, tile);
        LSShopGoodsViewController* home = mallHome();
        if (tile == 0) home->tuijianAcion();
        if (tile == 1) home->weekProdcut();
        if (tile == 2) home->hotSellAction();
        // The cast to the common base lets one body serve all three lists.
        QTRY_VERIFY(qobject_cast<PromotionListPage*>(m_demo->stack.top()));
        auto* page = qobject_cast<PromotionListPage*>(m_demo->stack.top());
        QTRY_VERIFY(!page->muArray().isEmpty());
        settle();
        TableView* table = page->cartTable();
        int sold = 0;
        for (int row = 0; row < page->muArray().size(); ++row) {
            const QVariantMap record = page->muArray().at(row).toMap();
            // A record without a stock value converts to 0 and is skipped too.
            if (record.value("isSingle") != "Y" || record.value("stock").toLongLong() < 1) continue;
            // No animation, so the row is in place when its cell is asked for on the next line.
            table->scrollToRowAtIndexPath({0, row}, TableView::ScrollPosition::Top, false);
            TableViewCell* cell = table->cellForRowAtIndexPath({0, row});
            QString shown;
            QPushButton* plus = nullptr;
            // The lists use two kinds of cell, each with its own price label. Any other cell, or
            // none, leaves plus null and ends the test below.
            if (auto* card = qobject_cast<LSHeRecommendsTableViewCell*>(cell)) {
                shown = card->labelAcc()->text();
                plus = card->oneAddShopCallBtn();
            } else if (auto* shop = qobject_cast<LSShopCell*>(cell)) {
                shown = CatalogTest::plainText(shop->labelMonly()->text());
                plus = shop->oneAddShopCallBtn();
            }
            QVERIFY(plus);
            const DemoCartCharges::Added added = DemoCartCharges::added(*m_demo->server, [&] { tap(plus); });
            QCOMPARE(added.line.value("productId"), record.value("productId"));
            // The charge is in hundredths: 1280 becomes "￥12.80".
            QCOMPARE(QStringLiteral("￥%1").arg(added.charge / 100.0, 0, 'f', 2), shown);
            // The tap's requests must end before the next row is measured, or they could run into
            // its figures.
            settle();
            ++sold;
        }
        // Without this a list whose rows were all skipped would pass untested.
        QVERIFY(sold >= 3);
    }

    void weeklyNewGoods() {
        mallHome()->weekProdcut();
        QTRY_VERIFY(qobject_cast<LSAwayWeakViewController*>(m_demo->stack.top()));
        auto* page = qobject_cast<LSAwayWeakViewController*>(m_demo->stack.top());
        QTRY_COMPARE(page->muArray().size(), 7);
        settle();
        QCOMPARE(names(page->muArray()), (QStringList{"烟台苹果", "冰糖心苹果", "沃柑", "奶油草莓",
                                                      "赣南脐橙", "每日坚果", "苏打饼干"}));
        QCOMPARE(count(page->muArray(), "赣南脐橙"), QStringLiteral("1"));
        QCOMPARE(count(page->muArray(), "沃柑"), QStringLiteral("0"));
        // What a checkout charges: the chosen lines, the orange at its activity price.
        QCOMPARE(page->cartBar()->allPriceLbl()->text(), QStringLiteral("￥55.60"));
    }

    void topSellersByType() {
        mallHome()->hotSellAction();
        QTRY_VERIFY(qobject_cast<LSTop10ViewController*>(m_demo->stack.top()));
        auto* page = qobject_cast<LSTop10ViewController*>(m_demo->stack.top());
        // Waits for the last type button as well as the rows, as both are read below.
        QTRY_VERIFY(page->typeButton(5) && page->muArray().size() == 8);
        settle();
        QStringList titles;
        // Tags count from 1, so tag 3 is 粮油 and tag 2 is 蔬果 in the taps below.
        for (int tag = 1; tag <= 5; ++tag)
            titles << page->typeButton(tag)->text();
        QCOMPARE(titles, (QStringList{"全部", "蔬果", "粮油", "零食", "日用"}));
        QCOMPARE(names(page->muArray()), (QStringList{"红富士苹果", "赣南脐橙", "抽纸", "智利车厘子",
                                                      "东北大米", "巨峰葡萄", "黄冠梨", "鲜牛奶"}));
        QCOMPARE(count(page->muArray(), "红富士苹果"), QStringLiteral("3"));
        QCOMPARE(count(page->muArray(), "抽纸"), QStringLiteral("1"));

        tap(page->typeButton(3));
        QTRY_COMPARE(names(page->muArray()), (QStringList{"东北大米", "鲜牛奶"}));
        settle();
        tap(page->typeButton(2));
        QTRY_COMPARE(names(page->muArray()),
                     (QStringList{"红富士苹果", "赣南脐橙", "智利车厘子", "巨峰葡萄", "黄冠梨", "丹东草莓"}));
        settle();
        // Tables count from 0 where the buttons count from 1: button 2 goes with table 1.
        QCOMPARE(page->tableView(), page->pageTable(1));

        // 黄冠梨 into the cart with plus.
        page->tableView()->scrollToRowAtIndexPath({0, 4}, TableView::ScrollPosition::Top, false);
        // Row 4 is 黄冠梨, fifth in the list just compared.
        auto* pear = qobject_cast<LSShopCell*>(page->tableView()->cellForRowAtIndexPath({0, 4}));
        QVERIFY(pear);
        tap(pear->oneAddShopCallBtn());
        QTRY_COMPARE(count(page->muArray(), "黄冠梨"), QStringLiteral("1"));
        settle();
        // The server's count and the one stored on the client have to agree after the tap.
        QCOMPARE(m_demo->server->carts().cartCount(10001, QStringLiteral("101")), 6);
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ShoppingCartProductNum),
                 QStringLiteral("6"));

        // 零食 sells nothing here yet.
        tap(page->typeButton(4));
        // The view is tested for null first, as it may not exist until a list comes back empty.
        QTRY_VERIFY(page->loadFaildView() && page->loadFaildView()->isVisible());
        QCOMPARE(page->loadFaildView()->loadFailTipLabel()->text(), QStringLiteral("亲，还没有你要的数据哦"));
    }
};

NW_TEST(PromotionDemoMallTest)
#include "PromotionDemoMallTest.moc"
