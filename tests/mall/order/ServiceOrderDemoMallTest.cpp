/*
 * Runs two end-to-end flows through the app's own pages, each against a sandbox started by its own
 * DemoDrawer. One goes from the cart through the submit page and the payment sheet to the order
 * list; the other goes from the list to an order's detail and back. Pages are reached by casting
 * the top of the navigation stack, and an order id noted early ties the later screens to the same
 * order. Steps that depend on loading or navigation are polled with the QTRY macros before the
 * next tap.
 */
#include "DemoDrawer.h"
#include "PaymentApps.h"
#include "ShopCarFixture.h"
#include "account/HudRecorder.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/Mall_orderMessViewController.h"
#include "mall/order/newSubmitOrderViewController.h"
#include "mall/order/payOrderViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/services/PaymentService.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "sim/mall/DemoMallServer.h"
#include "sim/payment/PaymentServiceSim.h"
#include "support/TestSupport.h"

using namespace ShopCarTest;

// demo's standard service orders in the sandbox: a merchant's basket from the cart becomes an
// order paid by WeChat Pay, and an order served is confirmed from its detail.
class ServiceOrderDemoMallTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function, so neither flow sees state left by the other.
    void init() {
        TestSupport::freshState();
        Timer::setRate(5);
    }

    void checksOutAMerchantAndPays() {
        PaymentApps apps;
        DemoDrawer demo;
        demo.start();
        // A failed QVERIFY inside a helper returns only from that helper, so the test has to look
        // for the failure itself and stop.
        if (QTest::currentTestFailed()) return;
        qputenv(PaymentService::EnvironmentVariable, demo.sandbox.paymentService()->address().toUtf8());
        HudRecorder hud;
        Stack& stack = *demo.stack;
        Mall_ShopCarViewController* cart = demo.openCart();
        if (!cart) return;
        // The index of the merchant's entry also selects its footer below; -1 means no entry
        // matched.
        int laundry = -1;
        for (int i = 0; i < cart->mallListArray().size(); ++i)
            if (cart->mallListArray().at(i)->goodsCategoryId == QLatin1String("m101")) laundry = i;
        QVERIFY(laundry >= 0);
        tap(footer(cart, laundry)->payOrDeleBtn());
        auto* page = qobject_cast<newSubmitOrderViewController*>(stack.top());
        QVERIFY(page);
        // Amounts are held in fen: 7500 here is the ￥75.00 the payment sheet shows later.
        QCOMPARE(page->orderPrice(), Money::fen(7500)); // 衬衫干洗 ×2 and 羽绒服清洗, chosen
        // The address arrives after the page opens, so submitting waits for it and for the
        // progress HUD to go.
        QTRY_COMPARE(page->addressMessDic().value("id").toString(), QStringLiteral("5001"));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        tap(page->submitBtn());
        QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
        auto* sheet = qobject_cast<payOrderViewController*>(page->presentedViewController());
        QVERIFY(!sheet->isFromMall());
        // Read while the sheet is still up, because paying dismisses it and the list check needs
        // the id.
        const QString orderId = sheet->orderMessDic().value("id").toString();
        QCOMPARE(sheet->moneyLable()->text(), QStringLiteral("￥75.00"));
        tap(sheet->weichatBtn());
        tap(sheet->surePayBtn());
        QTRY_VERIFY(!page->presentedViewController());
        QVERIFY(hud.statuses.contains(payOrderViewController::kPaid));

        // The service order list shows the new order first, paid (待服务); the cart no longer
        // holds the merchant's chosen lines.
        QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(stack.top()));
        auto* list = qobject_cast<Mall_orderListViewController*>(stack.top());
        QCOMPARE(list->type_order(), 1);
        // The list page can be on top before its orders have loaded, so its content gets a wait of
        // its own.
        QTRY_VERIFY(!list->orderList().isEmpty());
        const QVariantMap newest = list->orderList().first().toMap();
        QCOMPARE(newest.value("id").toString(), orderId);
        QCOMPARE(newest.value("status").toInt(), 1);
        QCOMPARE(newest.value("merchantName").toString(), QStringLiteral("洁衣坊洗衣"));
        // The cast is unchecked and relies on the sandbox's MallApi server being a DemoMallServer.
        // It lets the test read the cart held by the server instead of a page's copy.
        const auto* mallApi =
            static_cast<DemoMallServer*>(demo.sandbox.server(EndpointTable::Server::MallApi));
        QVERIFY(mallApi->carts()
                    .selectedServiceLines(10001, QStringLiteral("101"), QStringLiteral("m101"))
                    .isEmpty());
    }

    void confirmsAServedOrder() {
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        Stack& stack = *demo.stack;
        demo.open(1, 0);
        if (QTest::currentTestFailed()) return;
        QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(stack.top()));
        auto* list = qobject_cast<Mall_orderListViewController*>(stack.top());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(list->titleBtn());
        tap(list->typeView()->findChild<QPushButton*>("typeButton1001"));
        // The first page holds 10 orders; the footer refresh below appends 4 more, giving 14.
        QTRY_COMPARE(list->orderList().size(), 10);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // 进行中, both pages: the order waiting for its confirmation is on the second.
        list->mTableView()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(list->orderList().size(), 14);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // Each order is a table section, so its index in orderList() is also the section to scroll
        // to and tap.
        int section = -1;
        for (int i = 0; i < list->orderList().size(); ++i)
            if (list->orderList().at(i).toMap().value("status").toInt() == 11) section = i;
        QVERIFY(section >= 0);
        const QString id = list->orderList().at(section).toMap().value("id").toString();
        // The scroll is not animated, so the row is in place for the tap that follows at once.
        list->mTableView()->scrollToRowAtIndexPath({section, 1}, TableView::ScrollPosition::Middle, false);
        tapRow(list->mTableView(), 1, section);
        QTRY_VERIFY(qobject_cast<Mall_orderMessViewController*>(stack.top()));
        auto* detail = qobject_cast<Mall_orderMessViewController*>(stack.top());
        QCOMPARE(detail->orderId(), id);
        // Checking the status before the tap shows that the later 已完成 comes from the confirmation.
        QTRY_COMPARE(detail->orderStatusLable()->text(), QStringLiteral("已服务"));
        QCOMPARE(detail->userNameLable()->text(), QStringLiteral("陈明"));
        QVERIFY(!detail->goodsView()->findChildren<QWidget*>().isEmpty());
        tap(detail->downLeftBtn());
        QTRY_COMPARE(detail->orderStatusLable()->text(), QStringLiteral("已完成"));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        // Back in the list (进行中) the confirmed order has gone.
        detail->back(nullptr);
        // Going back must reveal the same list object, not a new one. Its size is then compared
        // without waiting: 14 less the confirmed order is 13, so the removal must be done by the
        // time the list is on top.
        QTRY_COMPARE(stack.top(), list);
        QCOMPARE(list->orderList().size(), 13);
        for (const QVariant& order : list->orderList())
            QVERIFY(order.toMap().value("id").toString() != id);
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the .moc include has to come after its
// definition.
NW_TEST(ServiceOrderDemoMallTest)
#include "ServiceOrderDemoMallTest.moc"
