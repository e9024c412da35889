#include "DemoDrawer.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/Mall_orderTitleCell.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/TestSupport.h"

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

        // 标准服务类, then 已完成: the five cancelled, refunded and finished orders.
        tap(list->titleBtn());
        tap(list->typeView()->findChild<QPushButton*>("typeButton1001"));
        QTRY_COMPARE(list->orderList().size(), 10);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(list->hisTypeBtn());
        QTRY_COMPARE(list->orderList().size(), 5);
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
        QTRY_COMPARE(list->orderList().size(), 4);
        for (const QVariant& order : list->orderList())
            QVERIFY(order.toMap().value("id").toString() != deleted);
    }
};

NW_TEST(OrdersDemoMallTest)
#include "OrdersDemoMallTest.moc"
