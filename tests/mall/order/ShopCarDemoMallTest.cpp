#include "DemoDrawer.h"
#include "ShopCarFixture.h"
#include "mall/order/LSCartButton.h"
#include "mall/order/LSCartCount.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/lists/RefreshHeader.h"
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
};

NW_TEST(ShopCarDemoMallTest)
#include "ShopCarDemoMallTest.moc"
