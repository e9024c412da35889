#include "CheckoutFixture.h"
#include "DemoDrawer.h"
#include "PaymentApps.h"
#include "ShopCarFixture.h"
#include "account/HudRecorder.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/payOrderViewController.h"
#include "platform/services/PaymentService.h"
#include "sim/PaymentServiceSim.h"
#include "support/TestSupport.h"

using namespace ShopCarTest;

Q_DECLARE_METATYPE(DemoMallPayments::Outcome)

// demo orders 社区超市's chosen lines from the cart in the sandbox and pays them with either
// channel against the sandbox's payment service; the order list then shows the order paid, or
// still waiting for payment when the payment app declined.
class PayDemoMallTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void payFromTheCart_data() {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<DemoMallPayments::Outcome>("outcome");
        QTest::newRow("alipay, paid") << payOrderViewController::kAlipay << DemoMallPayments::Outcome::Paid;
        QTest::newRow("wechat, paid") << payOrderViewController::kWeChat << DemoMallPayments::Outcome::Paid;
        QTest::newRow("alipay, declined")
            << payOrderViewController::kAlipay << DemoMallPayments::Outcome::Failed;
        QTest::newRow("wechat, cancelled")
            << payOrderViewController::kWeChat << DemoMallPayments::Outcome::Cancelled;
    }
    void payFromTheCart() {
        QFETCH(QString, channel);
        QFETCH(DemoMallPayments::Outcome, outcome);
        const bool paid = outcome == DemoMallPayments::Outcome::Paid;
        PaymentApps apps;
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        demo.sandbox.paymentService()->setOutcome(outcome);
        qputenv(PaymentService::EnvironmentVariable, demo.sandbox.paymentService()->address().toUtf8());
        HudRecorder hud;
        Stack& stack = *demo.stack;

        Mall_ShopCarViewController* cart = demo.openCart();
        if (!cart) return;
        tap(footer(cart, 1)->payOrDeleBtn());
        auto* page = qobject_cast<LSCurrentBuyViewController*>(stack.top());
        QVERIFY(page);
        QTRY_COMPARE(page->stampsList().size(), 3);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(page->normalPayBtn());
        QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
        auto* sheet = qobject_cast<payOrderViewController*>(page->presentedViewController());
        const QString orderId = sheet->orderMessDic().value("orderId").toString();

        tap(channel == payOrderViewController::kAlipay ? sheet->aplayBtn() : sheet->weichatBtn());
        tap(sheet->surePayBtn());
        QTRY_VERIFY(!page->presentedViewController());
        QVERIFY(
            hud.statuses.contains(paid ? payOrderViewController::kPaid : payOrderViewController::kNotPaid));

        QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(stack.top()));
        auto* list = qobject_cast<Mall_orderListViewController*>(stack.top());
        QCOMPARE(list->type_order(), 0);
        QTRY_VERIFY(!list->orderList().isEmpty());
        const QVariantMap newest = list->orderList().first().toMap();
        QCOMPARE(newest.value("orderId").toString(), orderId);
        QCOMPARE(newest.value("appStatus").toString(), paid ? QStringLiteral("A") : QStringLiteral("W"));
        QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({0, 0}));
        QCOMPARE(OrderTest::labelText(list->mTableView()->cellForRowAtIndexPath({0, 0}), "orderStatus"),
                 paid ? QStringLiteral("已付款") : QStringLiteral("待付款"));
    }
};

NW_TEST(PayDemoMallTest)
#include "PayDemoMallTest.moc"
