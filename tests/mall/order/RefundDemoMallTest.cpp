/*
 * Drives the demo sandbox through two whole order journeys and checks what a resident would see at
 * each stop. The product journey goes from the list row to the refund reason page, on to the
 * status page and back to the list. The service journey switches the list to service orders,
 * confirms one as done and buys it again. Both enter through openList, which needs a demo already
 * started, and find their order with showRow, which also scrolls it into view so that there is a
 * cell to tap. Each test builds its own DemoDrawer and so works on its own sandbox.
 */
#include "DemoDrawer.h"
#include "mall/order/LSProductOrderCell.h"
#include "mall/order/Mall_orderLastCell.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/Mall_refoundReasonViewController.h"
#include "mall/order/Mall_refundStatusViewController.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>

using namespace OrderTest;

// demo acts on orders from the list in the sandbox: a refund followed on its track, a service
// confirmed as done and bought again.
class RefundDemoMallTest final : public QObject {
    Q_OBJECT

    static Mall_orderListViewController* openList(DemoDrawer& demo) {
        demo.open(1, 0);
        if (QTest::currentTestFailed()) return nullptr;
        // A QTRY macro ends with a bare return when it fails, which a function with a result
        // cannot contain. The lambda takes that return, so a failure is recorded and the code
        // below still runs.
        [&] { QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(demo.stack->top())); }();
        auto* list = qobject_cast<Mall_orderListViewController*>(demo.stack->top());
        // This line is reached even after the wait above has failed, hence the null test. The
        // pointer returned may then be null, and callers stop on that.
        [&] { QTRY_VERIFY(list && !list->orderList().isEmpty()); }();
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        return list;
    }

    // The row of the order with that field's value, scrolled into view; -1 when it is not listed.
    static int showRow(Mall_orderListViewController* list, const QString& key, const QVariant& value) {
        for (int i = 0; i < list->orderList().size(); ++i) {
            // Both sides are compared as text, so the number 6013 finds an id held as a number or
            // as a string.
            if (list->orderList().at(i).toMap().value(key).toString() != value.toString()) continue;
            // Product orders are the rows of one section, while a service order is a section of
            // its own. The order at index 3 is therefore {0, 3} in the product list and {3, 0} in
            // the service list.
            const bool product = list->type_order() == 0;
            const IndexPath path = product ? IndexPath{0, i} : IndexPath{i, 0};
            list->mTableView()->scrollToRowAtIndexPath(path, TableView::ScrollPosition::Top, false);
            return i;
        }
        return -1;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void demoAsksForAProductRefund() {
        DemoDrawer demo;
        demo.start();
        // A check that fails inside start() returns from start() alone, so the test has to ask for
        // the failure itself before it goes on.
        if (QTest::currentTestFailed()) return;
        Mall_orderListViewController* list = openList(demo);
        if (!list) return;
        const QString orderId = QStringLiteral("2026112041004"); // paid, 已付款
        const int row = showRow(list, "orderId", orderId);
        QVERIFY(row >= 0);
        QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({0, row}));
        auto* cell = qobject_cast<LSProductOrderCell*>(list->mTableView()->cellForRowAtIndexPath({0, row}));
        QCOMPARE(shownTitle(cell, "productBtn"), QStringLiteral("申请退款"));
        tap(cell->productBtn());
        QTRY_VERIFY(qobject_cast<Mall_refoundReasonViewController*>(demo.stack->top()));
        auto* reason = qobject_cast<Mall_refoundReasonViewController*>(demo.stack->top());
        reason->mTextView()->setPlainText(QStringLiteral("买多了"));
        tap(reason->sumbitBtn());

        // The track at its first step, gold, with the day it was asked.
        QTRY_VERIFY(qobject_cast<Mall_refundStatusViewController*>(demo.stack->top()));
        auto* status = qobject_cast<Mall_refundStatusViewController*>(demo.stack->top());
        QTRY_VERIFY(!status->data().isEmpty());
        // isVisibleTo asks whether the marker would show if the page's view did, so the answer
        // does not depend on a window being on screen.
        QVERIFY(status->locationImageViewArry().at(0)->isVisibleTo(status->view()));
        QVERIFY(!status->locationImageViewArry().at(1)->isVisibleTo(status->view()));
        QCOMPARE(status->walletImageViewArry().at(0)->property("imageName").toString(),
                 QStringLiteral("refund_wallet"));
        QVERIFY(status->timeLabelArry().at(0)->isVisibleTo(status->view()));
        // Only the length is compared, as the moment of the request differs from run to run: a
        // time such as "11-17 09:12" has 11 characters.
        QCOMPARE(status->timeLabelArry().at(0)->text().size(), 11);
        QCOMPARE(status->moneyLabel()->text(), QStringLiteral("共：19.90元"));
        auto* mallApi = static_cast<MallApiServerSim*>(demo.sandbox.server(EndpointTable::Server::MallApi));
        QCOMPARE(mallApi->requestsTo("common/order/o2o/refund").first().form.value("remark").toString(),
                 QStringLiteral("买多了"));

        // Back past the request to the list, where the order is 处理中 with its refund button.
        const QList<BarButtonItem*> items = status->navigationItem()->leftBarButtonItems();
        QVERIFY(!items.isEmpty());
        tap(items.last()->customView());
        QTRY_COMPARE(demo.stack->top(), static_cast<ViewController*>(list));
        // The row is looked up again, as the order need not stand where it stood before the
        // refund; the cell is fetched anew for the same reason.
        const int shown = showRow(list, "orderId", orderId);
        QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({0, shown}));
        QWidget* changed = list->mTableView()->cellForRowAtIndexPath({0, shown});
        QCOMPARE(labelText(changed, "orderStatus"), QStringLiteral("处理中"));
        QCOMPARE(shownTitle(changed, "productBtn"), QStringLiteral("退款状态"));
    }

    void demoConfirmsAServiceAndBuysAgain() {
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        Mall_orderListViewController* list = openList(demo);
        if (!list) return;
        tap(list->titleBtn());
        tap(list->typeView()->findChild<QPushButton*>("typeButton1001"));
        QTRY_COMPARE(list->type_order(), 1);
        QTRY_VERIFY(!list->orderList().isEmpty() && !ProgressHUD::isVisible());
        // 全部, its first two pages: the order waiting for its confirmation is on the second.
        tap(list->filterButton(0));
        QTRY_COMPARE(list->currType(), 0);
        QTRY_COMPARE(list->orderList().size(), 10);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        list->mTableView()->refreshFooter()->beginRefreshing();
        // The footer's refresh adds the second page to the first, so the list grows from 10 to 20
        // orders instead of being replaced.
        QTRY_COMPARE(list->orderList().size(), 20);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        const int section = showRow(list, "id", 6013); // 11, waiting for its confirmation
        QVERIFY(section >= 0);
        // One row stands before the items and the footer comes after them: an order with 2 items
        // has its footer at row 3.
        const int footerRow = int(list->orderList().at(section).toMap().value("items").toList().size()) + 1;
        QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({section, footerRow}));
        auto* footer = qobject_cast<Mall_orderLastCell*>(
            list->mTableView()->cellForRowAtIndexPath({section, footerRow}));
        QCOMPARE(footer->btn2()->text(), QStringLiteral("  确认完成  "));
        tap(footer->btn2());
        // The confirmation moves the status from 11 to 12 while the order keeps its section, so
        // section and footerRow stay usable below.
        QTRY_COMPARE(list->orderList().at(section).toMap().value("status").toInt(), 12);
        QVERIFY(!alert());
        QTRY_VERIFY(!ProgressHUD::isVisible());

        list->mTableView()->scrollToRowAtIndexPath({section, footerRow}, TableView::ScrollPosition::Top,
                                                   false);
        QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({section, footerRow}));
        // The footer is fetched again because its buttons now carry other texts; the earlier
        // pointer may belong to a replaced cell.
        footer = qobject_cast<Mall_orderLastCell*>(
            list->mTableView()->cellForRowAtIndexPath({section, footerRow}));
        QCOMPARE(footer->btn2()->text(), QStringLiteral("评价"));
        QCOMPARE(footer->btn1()->text(), QStringLiteral("  再次购买  "));
        tap(footer->btn1());
        // The store page is known here by its class name and its storeId property, which the
        // meta-object gives without the page's header.
        QTRY_COMPARE(QString::fromLatin1(demo.stack->top()->metaObject()->className()),
                     QStringLiteral("CS_containerViewController"));
        QCOMPARE(demo.stack->top()->property("storeId").toString(), QStringLiteral("m101"));
    }
};

NW_TEST(RefundDemoMallTest)
#include "RefundDemoMallTest.moc"
