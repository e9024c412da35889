#include "CheckoutFixture.h"
#include "DemoDrawer.h"
#include "PaymentApps.h"
#include "ShopCarFixture.h"
#include "account/HudRecorder.h"
#include "account/myVillageViewController.h"
#include "mall/member/MallPageSupport.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/payOrderViewController.h"
#include "platform/services/PaymentService.h"
#include "sim/mall/DemoMallServer.h"
#include "sim/payment/PaymentServiceSim.h"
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

    // How the payment ends (the service's outcome) and how its answer travels: "" at once, "late"
    // within the service's 20 s, "silent" never (nothing is paid), "lost" dropped after paying.
    void payFromTheCart_data() {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<DemoMallPayments::Outcome>("outcome");
        QTest::addColumn<QString>("answer");
        const QString alipay = payOrderViewController::kAlipay;
        const QString wechat = payOrderViewController::kWeChat;
        QTest::newRow("alipay, paid") << alipay << DemoMallPayments::Outcome::Paid << "";
        QTest::newRow("wechat, paid") << wechat << DemoMallPayments::Outcome::Paid << "";
        QTest::newRow("alipay, declined") << alipay << DemoMallPayments::Outcome::Failed << "";
        QTest::newRow("wechat, cancelled") << wechat << DemoMallPayments::Outcome::Cancelled << "";
        QTest::newRow("alipay, paid late") << alipay << DemoMallPayments::Outcome::Paid << "late";
        QTest::newRow("wechat, paid late") << wechat << DemoMallPayments::Outcome::Paid << "late";
        QTest::newRow("alipay, silent") << alipay << DemoMallPayments::Outcome::Paid << "silent";
        QTest::newRow("wechat, silent") << wechat << DemoMallPayments::Outcome::Paid << "silent";
        QTest::newRow("alipay, paid, answer lost") << alipay << DemoMallPayments::Outcome::Paid << "lost";
        QTest::newRow("wechat, paid, answer lost") << wechat << DemoMallPayments::Outcome::Paid << "lost";
    }
    void payFromTheCart() {
        QFETCH(QString, channel);
        QFETCH(DemoMallPayments::Outcome, outcome);
        QFETCH(QString, answer);
        const bool paid = outcome == DemoMallPayments::Outcome::Paid && answer != QLatin1String("silent");
        const bool toldPaid = paid && answer != QLatin1String("lost");
        PaymentApps apps;
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        PaymentServiceSim* service = demo.sandbox.paymentService();
        service->setOutcome(outcome);
        // The service's 20 s are 2 s at this rate: "late" answers well within them, and the busy
        // indicator can be looked at meanwhile.
        const bool waits = answer == QLatin1String("late") || answer == QLatin1String("silent");
        if (waits) {
            Timer::setRate(10);
            Timer::setAnswerRate(10);
        }
        if (answer == QLatin1String("late")) service->setMisbehaviour(SimResponse::Mode::Normal, 700);
        if (answer == QLatin1String("silent")) service->setMisbehaviour(SimResponse::Mode::Silent);
        if (answer == QLatin1String("lost")) service->setMisbehaviour(SimResponse::Mode::Drop, 0, true);
        qputenv(PaymentService::EnvironmentVariable, service->address().toUtf8());
        HudRecorder hud;
        Stack& stack = *demo.stack;

        LSCurrentBuyViewController* page = demo.checkOutSupermarket();
        if (!page) return;
        tap(page->normalPayBtn());
        QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
        auto* sheet = qobject_cast<payOrderViewController*>(page->presentedViewController());
        const QString orderId = sheet->orderMessDic().value("orderId").toString();

        // When the result shows, the sheet is still there (the list does not replace the text).
        const QString result = toldPaid ? payOrderViewController::kPaid : payOrderViewController::kNotPaid;
        bool resultShownOverTheSheet = false;
        connect(ProgressHUD::shared(), &ProgressHUD::changed, &hud, [&] {
            if (ProgressHUD::status() == result && ProgressHUD::kind() == ProgressHUD::Kind::Image)
                resultShownOverTheSheet = page->presentedViewController() == sheet;
        });
        tap(channel == payOrderViewController::kAlipay ? sheet->aplayBtn() : sheet->weichatBtn());
        tap(sheet->surePayBtn());
        // While the payment app decides: "请稍后..." without a cancel, and a tap beside the panel
        // closes nothing.
        QTRY_VERIFY(service->requests().size() == 1 || !page->presentedViewController());
        if (waits) {
            QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
            QCOMPARE(ProgressHUD::status(), MallPageSupport::kBusy);
            QVERIFY(!ProgressHUD::pressCancel());
            QTest::mouseClick(sheet->view(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));
            QCOMPARE(page->presentedViewController(), sheet);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!page->presentedViewController(), 10000);
        QVERIFY(resultShownOverTheSheet);
        QVERIFY(!hud.statuses.contains(toldPaid ? payOrderViewController::kNotPaid
                                                : payOrderViewController::kPaid));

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
        // The payment went out once, whatever became of its answer.
        QCOMPARE(service->requests().size(), 1);
    }

    // A quick double tap on 提交订单 (the second tap where the pay sheet comes up) or on an order's
    // 付款 in the order list opens one sheet and does nothing more: no payment goes out with the
    // default channel, and the sheet is not closed by its own background.
    void aDoubleTapOpensOneSheetAndPaysNothing_data() {
        QTest::addColumn<bool>("fromList");
        QTest::newRow("提交订单") << false;
        QTest::newRow("order list 付款") << true;
    }
    void aDoubleTapOpensOneSheetAndPaysNothing() {
        QFETCH(bool, fromList);
        PaymentApps apps;
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        PaymentServiceSim* service = demo.sandbox.paymentService();
        qputenv(PaymentService::EnvironmentVariable, service->address().toUtf8());

        ViewController* page = nullptr;
        QPushButton* button = nullptr;
        if (fromList) {
            auto* list = new Mall_orderListViewController;
            list->setType_order(0);
            demo.stack->nav->pushViewController(list, false);
            QTRY_VERIFY(!list->orderList().isEmpty() && !ProgressHUD::isVisible());
            for (int row = 0; !button && row < list->orderList().size(); ++row) {
                QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({row, 0}) ||
                            list->mTableView()->cellForRowAtIndexPath({0, row}));
                TableViewCell* cell = list->mTableView()->cellForRowAtIndexPath({row, 0});
                if (!cell) cell = list->mTableView()->cellForRowAtIndexPath({0, row});
                for (QPushButton* b : cell->findChildren<QPushButton*>())
                    if (b->isVisible() && b->text() == QStringLiteral("付款")) button = b;
            }
            page = list;
        } else {
            LSCurrentBuyViewController* checkout = demo.checkOutSupermarket();
            if (!checkout) return;
            button = checkout->normalPayBtn();
            page = checkout;
        }
        QVERIFY(button);
        auto* mall = static_cast<DemoMallServer*>(demo.sandbox.server(EndpointTable::Server::MallApi));
        const QString submitPath = mall->fullPath(LSCurrentBuyViewController::kSubmitPath);
        const QString signPath = mall->fullPath(QStringLiteral("pay/interface"));
        TestSupport::doubleTap(button, [page] {
            QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
        });
        auto* sheet = qobject_cast<payOrderViewController*>(page->presentedViewController());
        QVERIFY2(sheet, "the second tap closed the sheet");
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(page->presentedViewController(), static_cast<ViewController*>(sheet));
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(service->requests().size(), 0);
        QCOMPARE(mall->requests(signPath).size(), 0);
        QCOMPARE(mall->requests(submitPath).size(), fromList ? 0 : 1);
    }

    // The pages are made again while a payment's answer is on its way (the sheet that asked has
    // gone), and a second order is paid from the order list: the first payment's late "paid"
    // reaches no sheet, the second sheet waits for its own result (not paid) and shows it, and the
    // list then shows each order as the server holds it.
    void aLateResultOfAnAbandonedSheetReachesNoOtherSheet_data() {
        QTest::addColumn<QString>("channel");
        QTest::newRow("alipay") << payOrderViewController::kAlipay;
        QTest::newRow("wechat") << payOrderViewController::kWeChat;
    }
    void aLateResultOfAnAbandonedSheetReachesNoOtherSheet() {
        QFETCH(QString, channel);
        PaymentApps apps;
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        PaymentServiceSim* service = demo.sandbox.paymentService();
        qputenv(PaymentService::EnvironmentVariable, service->address().toUtf8());
        // The service's 20 s are 4 s at this rate. The first payment is paid at once and answered
        // after 2.5 s; the second is declined and answered after 3 s, so always after the first.
        Timer::setRate(5);
        HudRecorder hud;
        const auto openList = [&demo] {
            auto* list = new Mall_orderListViewController;
            list->setType_order(0);
            demo.stack->nav->pushViewController(list, false);
            return list;
        };
        const auto orderAt = [](Mall_orderListViewController* list, const QString& orderId) {
            for (const QVariant& order : list->orderList())
                if (order.toMap().value("orderId").toString() == orderId) return order.toMap();
            return QVariantMap();
        };
        const auto pay = [&](Mall_orderListViewController* list, const QString& orderId) {
            const QVariantMap order = orderAt(list, orderId);
            list->mallOrderChangeResultDic(
                {{"index", list->orderList().indexOf(order)}, {"useStatus", "pay"}, {"newData", order}});
            auto* sheet = qobject_cast<payOrderViewController*>(list->presentedViewController());
            if (!sheet) return sheet;
            tap(channel == payOrderViewController::kAlipay ? sheet->aplayBtn() : sheet->weichatBtn());
            tap(sheet->surePayBtn());
            return sheet;
        };
        const QString first = QStringLiteral("2026112001000");
        const QString second = QStringLiteral("2026112011001");

        Mall_orderListViewController* list = openList();
        QTRY_VERIFY(!orderAt(list, first).isEmpty() && !orderAt(list, second).isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        service->setMisbehaviour(SimResponse::Mode::Normal, 2500);
        const QPointer<payOrderViewController> abandoned = pay(list, first);
        QVERIFY(abandoned);
        QTRY_COMPARE(service->requests().size(), 1);

        // The window's pages are made again (as after a restart): the sheet goes unanswered.
        demo.stack = std::make_unique<Stack>(new myVillageViewController);
        ProgressHUD::dismiss();
        QTRY_VERIFY(!abandoned);
        list = openList();
        QTRY_VERIFY(!orderAt(list, second).isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        service->setOutcome(DemoMallPayments::Outcome::Cancelled);
        service->setMisbehaviour(SimResponse::Mode::Normal, 3000);
        const QPointer<payOrderViewController> sheet = pay(list, second);
        QVERIFY(sheet);
        QTRY_COMPARE(service->requests().size(), 2);

        // The first payment's answer comes back while the second sheet waits for its own.
        bool waitingWhenTheFirstCameBack = false;
        int returns = 0;
        QObject watch;
        connect(UIApplication::shared(), &UIApplication::urlReceived, &watch, [&] {
            if (++returns == 1) waitingWhenTheFirstCameBack = sheet && sheet->isPaying();
        });
        QTRY_COMPARE_WITH_TIMEOUT(returns, 1, 10000);
        QVERIFY(waitingWhenTheFirstCameBack);
        QCOMPARE(list->presentedViewController(), static_cast<ViewController*>(sheet.data()));
        QVERIFY(!hud.statuses.contains(payOrderViewController::kPaid));

        // Its own result: not paid, readable over the sheet; then the list as the server holds it.
        QTRY_COMPARE_WITH_TIMEOUT(returns, 2, 10000);
        QTRY_VERIFY(hud.statuses.contains(payOrderViewController::kNotPaid));
        QTRY_VERIFY_WITH_TIMEOUT(!list->presentedViewController(), 10000);
        QVERIFY(!hud.statuses.contains(payOrderViewController::kPaid));
        QTRY_COMPARE(orderAt(list, first).value("appStatus").toString(), QStringLiteral("A"));
        QCOMPARE(orderAt(list, second).value("appStatus").toString(), QStringLiteral("W"));
        QCOMPARE(service->requests().size(), 2);
    }
};

NW_TEST(PayDemoMallTest)
#include "PayDemoMallTest.moc"
