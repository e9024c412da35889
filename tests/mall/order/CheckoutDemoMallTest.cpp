#include "CheckoutFixture.h"
#include "DemoDrawer.h"
#include "ShopCarFixture.h"
#include "mall/order/LSCartButton.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/payOrderViewController.h"
#include "support/TestSupport.h"

using namespace ShopCarTest;
using CheckoutTest::Checkout;

// demo checks 社区超市 out of the cart in the sandbox with the first coupon, submits, and finds the
// order unpaid in the product order list with the server's amount; the cart count falls.
class CheckoutDemoMallTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void demoChecksOutTheSupermarket() {
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        Stack& stack = *demo.stack;
        LSCartButton badge;
        Mall_ShopCarViewController* cart = demo.openCart();
        if (!cart) return;
        QCOMPARE(badge.badgeValue(), QStringLiteral("5"));

        // 社区超市's chosen lines (apples 2 × 12.90, tissues 19.90, the orange at 9.90): ￥55.60 and
        // the ￥5.00 fee; the first coupon, 8.5折 of goods and fee, takes ￥9.09.
        tap(footer(cart, 1)->payOrDeleBtn());
        auto* page = qobject_cast<LSCurrentBuyViewController*>(stack.top());
        QVERIFY(page);
        QTRY_COMPARE(page->stampsList().size(), 3);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(page->addressMessDic().value("consignee").toString(), QStringLiteral("陈明"));
        QCOMPARE(Checkout::summary(page)->yunFeiLable()->text(), QStringLiteral("￥5.00"));
        QCOMPARE(Checkout::summary(page)->cardNameLable()->text(), QStringLiteral("优惠券已抵扣9.09元"));
        QCOMPARE(page->shiFuLable()->text(), QStringLiteral("51.51元"));

        tap(page->normalPayBtn());
        QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
        auto* sheet = qobject_cast<payOrderViewController*>(page->presentedViewController());
        QCOMPARE(sheet->moneyLable()->text(), QStringLiteral("￥51.51"));
        QCOMPARE(badge.badgeValue(), QStringLiteral("1"));
        const QString orderId = sheet->orderMessDic().value("orderId").toString();
        QVERIFY(!orderId.isEmpty());
        // Closed without paying (a touch on the dimmed background): the order list.
        QTest::mouseClick(sheet->view(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));

        QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(stack.top()));
        auto* list = qobject_cast<Mall_orderListViewController*>(stack.top());
        QTRY_VERIFY(!list->orderList().isEmpty());
        const QVariantMap newest = list->orderList().first().toMap();
        QCOMPARE(newest.value("orderId").toString(), orderId);
        QCOMPARE(newest.value("payAmount").toInt(), 5151);
        QCOMPARE(newest.value("sumNumber").toInt(), 4);
        QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({0, 0}));
        QCOMPARE(OrderTest::labelText(list->mTableView()->cellForRowAtIndexPath({0, 0}), "orderStatus"),
                 QStringLiteral("待付款"));

        // The cart keeps only the apples of 5 kg that were not chosen.
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        stack.nav->popToViewController(cart, false);
        QTRY_COMPARE(cart->mallListArray().size(), 3);
        QTRY_COMPARE(cart->mallListArray().at(1)->goodsArray.size(), 1);
        QCOMPARE(badge.badgeValue(), QStringLiteral("1"));
    }
};

NW_TEST(CheckoutDemoMallTest)
#include "CheckoutDemoMallTest.moc"
