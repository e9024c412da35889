/*
 * Runs the product order code against the sandbox's demo mall, at two levels. One test calls
 * LSOrderNetHelper directly and reads the replies; the others walk the pages as demo does, from
 * the order list to an order's detail and on to the checkout or the review writer. The demo mall
 * keeps state, so a cancelled, received or reviewed order stays so for the rest of that test and
 * the order of steps matters. Replies arrive asynchronously, which is why most page checks wait
 * for a value or for the busy indicator to go.
 */
#include "DemoDrawer.h"
#include "mall/member/LSEvaluateDetailCell.h"
#include "mall/member/LSEvaluateDetailControllor.h"
#include "mall/order/LSCartCount.h"
#include "mall/order/LSProductOrderCell.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "mall/order/LSOrderNetHelper.h"
#include "mall/order/LSShoppingOrderController.h"
#include "mall/order/Mall_orderListViewController.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/AlertController.h"
#include "sim/mall/DemoMallServer.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>

using namespace OrderTest;

// demo opens a product order from the sandbox's order list: the detail the demo mall gives, the
// merchant's phone, the receipt confirmed (the list drops the order) and its goods bought again
// up to the order confirmation.
class ProductOrderDemoMallTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(5);
    }

    // The sandbox's mall REST server answers the helper's order resources from the demo mall.
    void restResources() {
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QVariant reply;
        int replies = 0;
        // The single callback for all the calls below. Their last argument stays empty, so a call
        // that never gets here shows up as a timeout in awaited().
        const auto got = [&](const QVariant& r) {
            reply = r;
            ++replies;
        };
        const auto data = [&] { return reply.toMap().value("data"); };
        // Waits up to ten seconds for the running total, not for a number per call, so each new
        // request raises the expected count by one.
        const auto awaited = [&](int count) {
            return QTest::qWaitFor([&] { return replies == count; }, 10000);
        };

        LSOrderNetHelper::getDistributionRange("m1", got, {});
        QVERIFY(awaited(1));
        QCOMPARE(data().toList().first().toMap().value("villageId").toString(), QStringLiteral("101"));

        LSOrderNetHelper::getConfirmOrderInfo("2026112001000", got, {});
        QVERIFY(awaited(2));
        QCOMPARE(data().toMap().value("appStatus").toString(), QStringLiteral("W"));
        LSOrderNetHelper::getConfirmOrderInfo("nope", got, {});
        QVERIFY(awaited(3));
        // An unknown order is still an ordinary reply to the helper: it arrives through the same
        // callback and differs only in its status code.
        QCOMPARE(reply.toMap().value("statusCode").toString(), QStringLiteral("300000"));

        // A new order's reply carries the account's cart count, which becomes the stored one.
        const auto* mallApi = static_cast<DemoMallServer*>(sandbox.server(EndpointTable::Server::MallApi));
        const qint64 cartCount = mallApi->carts().cartCount(10001, "101");
        // A count of zero could not be told from one that was never stored, so the comparison
        // below needs a cart with something in it.
        QVERIFY(cartCount > 0);
        LSOrderNetHelper::addCommoditiesOrderWithParam({{"userId", "10001"}, {"villageId", "101"}}, got, {});
        QVERIFY(awaited(4));
        // The stored count is already up to date when the callback has run.
        QCOMPARE(LSCartCount::stored(), cartCount);

        LSOrderNetHelper::getOrderOnSaleStatus("2026112001000", got, {});
        QVERIFY(awaited(5));
        QCOMPARE(data().toMap().value("offSale").toList(), QVariantList());
        LSOrderNetHelper::updateOrderInfo({{"orderId", "2026112001000"}}, got, {});
        QVERIFY(awaited(6));
        QCOMPARE(reply.toMap().value("statusCode").toString(), QStringLiteral("000000"));
        LSOrderNetHelper::getUserReceiptSuccess(got, {});
        QVERIFY(awaited(7));
        QCOMPARE(data(), QVariant(QVariantList()));

        // The two POST forms get what the reply rule selects: the payload, or the message.
        LSOrderNetHelper::onceMoreAdd("2026112001000", got, {});
        QVERIFY(awaited(8));
        // Here the order id is read from the reply itself rather than from its "data", because the
        // callback gets the payload already unwrapped.
        QCOMPARE(reply.toMap().value("orderId").toString(), QStringLiteral("2026112001000"));
        LSOrderNetHelper::cancelOrders("2026112001000", got, {});
        QVERIFY(awaited(9));
        QCOMPARE(reply.toMap().value("orderId").toString(), QStringLiteral("2026112001000"));
        // The first cancel changed the order's state, so the same call is now refused and the
        // callback receives the message as plain text instead of a map. The cancels come last
        // because the calls above use the same order.
        LSOrderNetHelper::cancelOrders("2026112001000", got, {});
        QVERIFY(awaited(10));
        QCOMPARE(reply.toString(), QStringLiteral("订单当前状态不能进行此操作"));
    }

    void demoConfirmsReceiptAndBuysAgain() {
        DemoDrawer demo;
        demo.start();
        // A failed check inside a helper only leaves that helper, so the test has to ask whether
        // start() failed and stop by itself.
        if (QTest::currentTestFailed()) return;
        Mall_orderListViewController* list = demo.openOrders();
        if (!list) return;
        const QString orderId = QStringLiteral("2026112081008"); // 处理中 (P): 东北大米 5kg
        LSShoppingOrderController* detail = demo.openOrder(list, orderId);
        if (!detail) return;

        // The demo mall's detail: the receiver of demo's default address, unpaid-time-free, the
        // goods at their unit price.
        QTRY_COMPARE(detail->labelNamed("personLabel")->text(), QStringLiteral("陈明"));
        // The receiver's name shows that the detail has arrived; the other labels are read once
        // the indicator is gone.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(detail->labelNamed("addressInfo")->text().endsWith(QStringLiteral("一期1栋1单元1101")),
                 true);
        // Empty until the receipt is confirmed; the same label is checked again further down,
        // where it must have a text.
        QCOMPARE(detail->labelNamed("receiveTimeLabel")->text(), QString());
        QCOMPARE(detail->labelNamed("allAmountLabel")->text(), QStringLiteral("￥49.90"));
        QCOMPARE(detail->labelNamed("totalCountLabel")->text(), QStringLiteral("总计1件商品"));
        QCOMPARE(detail->productArray().size(), 1);
        // The dialer is shared, so the test compares with the count before the tap instead of
        // expecting exactly one.
        const int dialed = int(Dialer::shared()->dialedNumbers().size());
        tap(detail->contactBtn());
        QCOMPARE(Dialer::shared()->dialedNumbers().size(), dialed + 1);
        QCOMPARE(Dialer::shared()->lastNumber(), QStringLiteral("0571-86001234"));

        // 确认收货: the list drops the order, the page shows it received.
        QCOMPARE(detail->sendTuiKuanButton()->text(), QStringLiteral("确认收货"));
        tap(detail->sendTuiKuanButton());
        // The button only asks; the order changes after the alert is confirmed.
        QTRY_COMPARE(alertMessage(), QStringLiteral("是否确认收货？"));
        QVERIFY(alert()->pressButton(QStringLiteral("确认")));
        QTRY_COMPARE(detail->infoDic().value("appStatus").toString(), QStringLiteral("S"));
        bool listed = false;
        // The list page still lies beneath the detail and is read without waiting: by the time the
        // detail's status is S, the list must already have dropped the order.
        for (const QVariant& order : list->orderList())
            listed = listed || order.toMap().value("orderId").toString() == orderId;
        QVERIFY(!listed);
        QTRY_VERIFY(!detail->labelNamed("receiveTimeLabel")->text().isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(detail->labelNamed("statusLabel")->text(), QStringLiteral("待评价"));
        QVERIFY(detail->commentView()->isVisibleTo(detail->view()));

        // 再次购买: the order confirmation with the same goods, its address loaded.
        QCOMPARE(detail->moreBtn()->text(), QStringLiteral("再次购买"));
        tap(detail->moreBtn());
        QTRY_VERIFY(qobject_cast<LSCurrentBuyViewController*>(demo.stack->top()));
        // The wait above only proves that the page has come, so the cast is repeated to get the
        // pointer.
        auto* checkout = qobject_cast<LSCurrentBuyViewController*>(demo.stack->top());
        QCOMPARE(checkout->products().size(), 1);
        const QVariantMap goods = checkout->products().first().toMap();
        QCOMPARE(goods.value("productId").toString(), QStringLiteral("p1004"));
        QCOMPARE(goods.value("productSpecificationsCode").toString(), QStringLiteral("p1004-1"));
        // 4990 fen is the ￥49.90 shown on the detail: one item at its unit price, carried over
        // unchanged.
        QCOMPARE(checkout->orderPrice(), Money::fen(4990));
        QTRY_VERIFY(!checkout->addressMessDic().isEmpty());
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }

    // demo reviews the first of the two items of a received order (交易成功 not yet: 待评价) in the
    // writer that the list's row opens, or that the order's detail opens, and goes back to the
    // list: the row's 评价 then offers that item as reviewed and the other to review.
    void aReviewedItemIsNotOfferedAgain_data() {
        QTest::addColumn<bool>("fromDetail");
        QTest::newRow("the row's 评价") << false;
        QTest::newRow("the detail's 评价") << true;
    }
    void aReviewedItemIsNotOfferedAgain() {
        QFETCH(bool, fromDetail);
        // Replaces the rate of 5 that init() has set.
        Timer::setRate(50);
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        Mall_orderListViewController* list = demo.openOrders();
        if (!list) return;
        // The received order is looked for in the listing that this button switches to.
        tap(list->hisTypeBtn());
        const QString orderId = QStringLiteral("2026112131013"); // received (S), two items
        // The index is looked up afresh at each use, since the list may have been reloaded in
        // between; -1 means the order isn't listed.
        const auto row = [&]() -> int {
            for (int i = 0; i < list->orderList().size(); ++i)
                if (list->orderList().at(i).toMap().value("orderId").toString() == orderId) return i;
            return -1;
        };
        QTRY_VERIFY(row() >= 0);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // The row's 评价: the writer of the order's items.
        const auto openWriterFromRow = [&]() -> LSEvaluateDetailControllor* {
            // The table gives a cell only for a row it has laid out, so the row is scrolled into
            // view first and the cell is then waited for.
            list->mTableView()->scrollToRowAtIndexPath({0, row()}, TableView::ScrollPosition::Top, false);
            LSProductOrderCell* cell = nullptr;
            if (!QTest::qWaitFor([&] {
                    return (cell = qobject_cast<LSProductOrderCell*>(
                                list->mTableView()->cellForRowAtIndexPath({0, row()}))) != nullptr;
                }))
                return nullptr;
            // A row that doesn't offer 评价 yields null, which the caller's check reports as a
            // failure. On the second visit this proves that an order with one item left can still
            // be reviewed.
            if (cell->productBtn()->text().trimmed() != QStringLiteral("评价")) return nullptr;
            TestSupport::doubleTap(cell->productBtn());
            const auto writer = [&] { return qobject_cast<LSEvaluateDetailControllor*>(demo.stack->top()); };
            return QTest::qWaitFor([&] { return writer() != nullptr; }) ? writer() : nullptr;
        };
        LSShoppingOrderController* detail = nullptr;
        LSEvaluateDetailControllor* writer = nullptr;
        if (fromDetail) {
            detail = demo.openOrder(list, orderId);
            if (!detail) return;
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QVERIFY(detail->commentView()->isVisibleTo(detail->view()));
            tap(detail->commentBtn());
            // The assignment sits inside the waited condition, so it is repeated until the writer
            // is on top, and the pointer is then ready for use.
            QTRY_VERIFY((writer = qobject_cast<LSEvaluateDetailControllor*>(demo.stack->top())));
        } else {
            writer = openWriterFromRow();
        }
        QVERIFY(writer);
        QCOMPARE(writer->dataArr().size(), 2);
        QTRY_VERIFY(writer->tableView()->cellForRowAtIndexPath({0, 0}));
        // The unchecked cast relies on the wait above, which made sure that the cell exists.
        auto* item = static_cast<LSEvaluateDetailCell*>(writer->tableView()->cellForRowAtIndexPath({0, 0}));
        // The same button has two roles: the first tap opens the row and the second publishes. The
        // editor must be visible in between, or the second tap would come before there is a text
        // to publish.
        tap(item->evaluateBtn()); // 发表评论: the row opens
        QTRY_VERIFY(item->textfeild()->isVisible());
        item->textfeild()->setFocus();
        item->textfeild()->insertPlainText(QStringLiteral("很好"));
        tap(item->evaluateBtn()); // 确定发布
        QTRY_COMPARE(writer->dataArr().at(0).toMap().value("productAppraisalStatus").toString(),
                     QStringLiteral("Y"));
        // Only a busy indicator is waited out; a message of another kind may still be showing.
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);

        // Goes straight back to the list, which drops the writer and, when the detail opened it,
        // the detail as well.
        demo.stack->nav->popToViewController(list, false);
        QTRY_COMPARE(demo.stack->top(), static_cast<ViewController*>(list));
        // Both rows of the test reopen the writer from the list, so a review written by way of the
        // detail must have reached the list's order too.
        LSEvaluateDetailControllor* again = openWriterFromRow();
        QVERIFY(again);
        QCOMPARE(again->dataArr().size(), 2);
        // The items keep their order: the first is now Y, and the second is still N and open for
        // review.
        QCOMPARE(again->dataArr().at(0).toMap().value("productAppraisalStatus").toString(), QStringLiteral("Y"));
        QCOMPARE(again->dataArr().at(1).toMap().value("productAppraisalStatus").toString(), QStringLiteral("N"));
    }
};

NW_TEST(ProductOrderDemoMallTest)
#include "ProductOrderDemoMallTest.moc"
