#include "DemoDrawer.h"
#include "mall/order/LSShoppingOrderController.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/Mall_orderTitleCell.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/TestSupport.h"
#include "support/WayBack.h"

using namespace OrderTest;

// demo's orders in the sandbox: opened from the drawer, paged, switched, filtered and deleted.
class OrdersDemoMallTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void demoDeletesAFinishedServiceOrder() {
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        Stack& stack = *demo.stack;
        demo.open(1, 0);
        if (QTest::currentTestFailed()) return;

        // 商品类, 进行中: demo's eleven unpaid, paid and processing orders of 栖木花园, in two pages.
        QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(stack.top()));
        auto* list = qobject_cast<Mall_orderListViewController*>(stack.top());
        QCOMPARE(list->titleLabel()->text(), QStringLiteral("商品类"));
        QTRY_COMPARE(list->orderList().size(), 10);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        list->mTableView()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(list->orderList().size(), 11);
        QCOMPARE(list->currPage(), 2);
        for (const QVariant& order : list->orderList())
            QVERIFY(QStringList({"W", "A", "P"}).contains(order.toMap().value("appStatus").toString()));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        // 标准服务类, then 已完成: the eight cancelled, refunded and finished orders.
        tap(list->titleBtn());
        tap(list->typeView()->findChild<QPushButton*>("typeButton1001"));
        QTRY_COMPARE(list->orderList().size(), 10);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(list->hisTypeBtn());
        QTRY_COMPARE(list->orderList().size(), 8);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        int section = -1;
        for (int i = 0; i < list->orderList().size(); ++i)
            if (list->orderList().at(i).toMap().value("status").toInt() == 12) section = i;
        QVERIFY(section >= 0);
        const QString deleted = list->orderList().at(section).toMap().value("id").toString();
        list->mTableView()->scrollToRowAtIndexPath({section, 0}, TableView::ScrollPosition::Top, false);
        QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({section, 0}));
        auto* title =
            qobject_cast<Mall_orderTitleCell*>(list->mTableView()->cellForRowAtIndexPath({section, 0}));
        QVERIFY(title && title->deleteOrderBtn()->isVisible());
        tap(title->deleteOrderBtn());
        QTRY_COMPARE(alertMessage(), QStringLiteral("确认删除此订单?"));
        QVERIFY(alert()->pressButton(QStringLiteral("删除")));
        auto* mallApi = static_cast<MallApiServerSim*>(demo.sandbox.server(EndpointTable::Server::MallApi));
        QTRY_COMPARE(mallApi->requestsTo(QStringLiteral("ci/order/standard/delete")).size(), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());

        // The next pull-down no longer lists it.
        list->mTableView()->refreshHeader()->beginRefreshing();
        QTRY_COMPARE(list->orderList().size(), 7);
        for (const QVariant& order : list->orderList())
            QVERIFY(order.toMap().value("id").toString() != deleted);
    }

    // 商品类, 进行中: demo's eleven orders in progress, ten on page 1. 取消 on the first takes its
    // row away (it is no longer in progress); the next page then brings the eleventh.
    void cancelKeepsTheEleventhInReach() {
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        Mall_orderListViewController* list = demo.openOrders();
        if (!list) return;
        QCOMPARE(list->orderList().size(), 10);
        const QString cancelled = list->orderList().at(0).toMap().value("orderId").toString();
        QCOMPARE(list->orderList().at(0).toMap().value("appStatus").toString(), QStringLiteral("W"));

        callFromRow(list->mTableView()->cellForRowAtIndexPath({0, 0}), kProductCancel);
        QTRY_COMPARE(list->orderList().size(), 9);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        list->mTableView()->refreshFooter()->beginRefreshing();
        QTRY_COMPARE(list->orderList().size(), 10);
        auto* mallApi = static_cast<MallApiServerSim*>(demo.sandbox.server(EndpointTable::Server::MallApi));
        QCOMPARE(
            mallApi->requestsTo(QStringLiteral("productOrders")).last().json.toMap().value("start").toInt(),
            9);
        const QStringList ids = idsOf(list->orderList(), "orderId");
        QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), 10);
        QVERIFY(!ids.contains(cancelled));
        QCOMPARE(ids.last(), QStringLiteral("2026112101010"));
    }

    // 确认收货 in an order's detail, whose wait the resident cancels after the server took it: no
    // failure is shown, the detail reads the order again and shows it received, and the list, back
    // by the drag, no longer counts it in progress.
    void receiptInDoubt() {
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        demo.stack->nav->awakeFromNib(); // the drag back on, as the storyboard's stacks have it
        Mall_orderListViewController* list = demo.openOrders();
        if (!list) return;
        const QString received = QStringLiteral("2026112081008"); // 处理中 (P)
        LSShoppingOrderController* detail = demo.openOrder(list, received);
        if (!detail) return;
        QTRY_COMPARE(detail->labelNamed("personLabel")->text(), QStringLiteral("陈明"));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        auto* mallApi = static_cast<MallApiServerSim*>(demo.sandbox.server(EndpointTable::Server::MallApi));
        const QString path = LSShoppingOrderController::kReceiptPath;
        mallApi->setAfterHandling(mallApi->fullPath(path), SimResponse::Mode::Silent, 0, 1);
        HudRecorder hud;
        QCOMPARE(detail->sendTuiKuanButton()->text(), QStringLiteral("确认收货"));
        tap(detail->sendTuiKuanButton());
        QTRY_COMPARE(alertMessage(), QStringLiteral("是否确认收货？"));
        QVERIFY(alert()->pressButton(QStringLiteral("确认")));
        QTRY_COMPARE(mallApi->requestsTo(path).size(), 1);
        QTRY_VERIFY(ProgressHUD::hasCancel());
        QVERIFY(ProgressHUD::pressCancel());
        QTRY_COMPARE(detail->infoDic().value("appStatus").toString(), QStringLiteral("S"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(detail->labelNamed("statusLabel")->text(), QStringLiteral("待评价"));
        QVERIFY(detail->bottomViewBg()->isVisibleTo(detail->view()));
        QVERIFY(!detail->sendTuiKuanButton()->isVisibleTo(detail->view()));
        QCOMPARE(hud.find(QStringLiteral("网络异常，请稍后再试")).kind, ProgressHUD::Kind::Hidden);

        TestSupport::dragBack(demo.stack->nav);
        QTRY_COMPARE(demo.stack->top(), static_cast<ViewController*>(list));
        QTRY_VERIFY(!idsOf(list->orderList(), "orderId").contains(received));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(list->orderList().size(), 10);
    }
};

NW_TEST(OrdersDemoMallTest)
#include "OrdersDemoMallTest.moc"
