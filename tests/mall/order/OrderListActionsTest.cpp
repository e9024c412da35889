/*
 * Drives the order list page against a simulated mall server and checks how its list, the pages it
 * opens and its requests respond to results and notifications. Most tests follow one path: `open`
 * sets up the server's answer, pushes the page and waits for its orders, then the test hands the
 * page a result map, a notification or a tap and compares `orderList()`, the top of the stack or
 * the request count. The kind picks both the path and the shape of an order: 0 for product orders,
 * 1 for standard service orders, 2 for custom ones. `init` and `cleanup` rebuild the server and
 * the page stack around each case, so request counts start afresh. A route has to be set before
 * the step that sends its request.
 */
#include "OrderFixture.h"
#include "mall/member/LSEvaluateDetailControllor.h"
#include "mall/member/Mall_SubmitCommentViewController.h"
#include "mall/order/LSShoppingOrderController.h"
#include "mall/order/Mall_customizeOrderMessViewController.h"
#include "mall/order/Mall_orderLastCell.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/Mall_orderMessViewController.h"
#include "mall/order/Mall_refoundReasonViewController.h"
#include "mall/order/Mall_refundStatusViewController.h"
#include "mall/order/OrderNotificationNames.h"
#include "mall/order/payOrderViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/navigation/Storyboard.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace OrderTest;

// What the order list does with its rows' results, the pages it opens and the order
// notifications: the list changes in place, and under 进行中 an order that leaves that state goes.
class OrderListActionsTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Declared after the server, so by member order it is destroyed first and no page outlives the
    // server it talks to. `lastOrderRemoved` replaces it in the middle of a test.
    std::unique_ptr<Stack> m_stack;

    // Dereferences `m_mall`, so it may be called only between `init` and `cleanup`. The route
    // handlers that capture `this` depend on the same span.
    MallApiServerSim& server() { return m_mall->server(); }

    // Every page of the kind's list is `orders` (one page).
    void serve(int kind, const QVariantList& orders) {
        // The handler holds its own copy of `orders` and ignores what the request asks for, so
        // every filter gets the same orders. That is why a test can show an order with status "W"
        // under 已完成: the filter changes the page's behaviour here, not its data.
        server().route("POST", server().fullPath(kOrderListPaths.at(kind)),
                       [this, kind, orders](const SimRequest&) {
                           // Product lists are the bare array in the envelope. The service kinds
                           // wrap theirs in `result` next to `totalPage`, where 1 means there is
                           // no further page to ask for.
                           if (kind == 0) return SimResponse::json(server().successEnvelope(orders));
                           return SimResponse::json(
                               server().successEnvelope(QVariantMap{{"result", orders}, {"totalPage", 1}}));
                       });
    }

    // Counts from the start of the test, so callers compare with a number taken earlier or with
    // the known cost of opening: one request for the first load and one more when another filter
    // is chosen.
    int requestCount(int kind) { return int(server().requestsTo(kOrderListPaths.at(kind)).size()); }

    // The list of that kind with `orders`, under the filter of `filterIndex` (1: 进行中, as opened).
    Mall_orderListViewController* open(int kind, const QVariantList& orders, int filterIndex = 1) {
        // The route has to stand before the push below, because showing the page sends the first
        // request.
        serve(kind, orders);
        auto* page = qobject_cast<Mall_orderListViewController*>(
            Storyboard::instantiate("MainStoryboard", "Mall_orderListViewController"));
        // Set before the push so that the first load already goes to this kind's path, the only
        // list path `serve` has routed.
        page->setType_order(kind);
        m_stack->push(page);
        // The QTRY macros leave their function with a plain `return`, which cannot compile in a
        // function that returns a pointer, hence the lambda. A failed wait therefore ends only the
        // lambda: the test is marked failed, but `open` carries on and still returns the page.
        [&] { QTRY_COMPARE(page->orderList().size(), orders.size()); }();
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        if (filterIndex != 1) {
            // Taken before the tap. The new filter brings back the same orders, so the list's size
            // cannot tell that the reload has happened; only the count going up by one can.
            const int asked = requestCount(kind);
            tap(page->filterButton(filterIndex));
            [&] { QTRY_COMPARE(requestCount(kind), asked + 1); }();
            // The count rises when the request reaches the server, before the page has handled the
            // reply. Waiting for the progress display to go keeps a late reply from overwriting
            // what the test changes next.
            [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        }
        return page;
    }

    // Ids run from 1 and sections from 0, so the order with id 2 is in section 1. The statuses are
    // picked for their actions: 0 can be cancelled, 11 can be confirmed, 1 is a further order that
    // stays put.
    static QVariantList standardOrders() {
        return {standardOrder(1, 0), standardOrder(2, 11), standardOrder(3, 1)};
    }

private Q_SLOTS:
    void init() { openMall(m_mall, m_stack); }
    void cleanup() { closeMall(m_mall, m_stack); }

    // A standard service footer's press, by its tag and the order's status.
    void serviceFooter_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("opens"); // the page on top afterwards, "" when none is pushed
        QTest::addColumn<bool>("paySheet");
        QTest::newRow("6 / -1 buys again") << 6 << -1 << "CS_containerViewController" << false;
        QTest::newRow("6 / 13 buys again") << 6 << 13 << "CS_containerViewController" << false;
        QTest::newRow("5 / 12 buys again") << 5 << 12 << "CS_containerViewController" << false;
        QTest::newRow("6 / 0 pays") << 6 << 0 << "" << true;
        QTest::newRow("6 / 14 pays") << 6 << 14 << "" << true;
        QTest::newRow("6 / 1 asks for a refund") << 6 << 1 << "Mall_refoundReasonViewController" << false;
        QTest::newRow("6 / 6 asks for a refund") << 6 << 6 << "Mall_refoundReasonViewController" << false;
        // 6 is left out of this run because it asks for a refund, like status 1 in the rows above.
        for (int status : {2, 3, 4, 5, 7, 8, 9, 10})
            QTest::addRow("6 / %d follows the refund", status)
                << 6 << status << "Mall_refundStatusViewController" << false;
        QTest::newRow("6 / 12 comments") << 6 << 12 << "Mall_SubmitCommentViewController" << false;
        // The three idle rows sit next to pairs that act: status 1 acts with tag 6, status 12 with
        // tags 5 and 6, and 15 is one past the last status that acts. Tag 5 with status 0 also
        // acts, and is covered by `cancelAndConfirm`.
        QTest::newRow("5 / 1 does nothing") << 5 << 1 << "" << false;
        QTest::newRow("7 / 12 does nothing") << 7 << 12 << "" << false;
        QTest::newRow("6 / 15 does nothing") << 6 << 15 << "" << false;
    }
    void serviceFooter() {
        QFETCH(int, tag);
        QFETCH(int, status);
        QFETCH(QString, opens);
        QFETCH(bool, paySheet);
        // The order under test is the second one, with id 8 in section 1, so a mix-up of id and
        // section, or a fallback to the first order, would show. It is opened under 全部, where a
        // changed order keeps its place and `at(1)` still finds it.
        QVariantMap order = standardOrder(8, status);
        Mall_orderListViewController* list = open(1, {standardOrder(7, 0), order}, 0);
        list->getChangeResultDic({{"section", 1}, {"tag", tag}, {"status", status}});
        // With nothing pushed, the top is the list itself. That also holds for the payment rows,
        // because the pay sheet is presented over the list and does not join the stack; the check
        // of `presentedViewController` below tells the two cases apart.
        QTRY_COMPARE(classOf(m_stack->top()),
                     opens.isEmpty() ? QStringLiteral("Mall_orderListViewController") : opens);
        auto* top = m_stack->top();
        QCOMPARE(classOf(list->presentedViewController()),
                 paySheet ? QStringLiteral("payOrderViewController") : QString());
        if (auto* reason = qobject_cast<Mall_refoundReasonViewController*>(top)) {
            QCOMPARE(reason->orderId(), QStringLiteral("8"));
            QVERIFY(!reason->isFromMall());
            // The accepted request marks the order 7 in its place.
            reason->refundBlock()({});
            // The block was called with an empty map, so the 7 cannot have come from its argument.
            QCOMPARE(list->orderList().at(1).toMap().value("status").toInt(), 7);
        }
        if (auto* refund = qobject_cast<Mall_refundStatusViewController*>(top)) {
            QCOMPARE(refund->orderId(), QStringLiteral("8"));
            QVERIFY(!refund->isFromMall());
            QVERIFY(!refund->isFromReasonVC());
        }
        if (auto* comment = qobject_cast<Mall_SubmitCommentViewController*>(top)) {
            QCOMPARE(comment->orderDic().value("id").toInt(), 8);
            // Routed only now, since opening the page does not need it, but before the submit that
            // does. The empty payload means the new status is not read from the reply.
            server().route("POST", server().fullPath("ci/order/standard/comment"), [this](const SimRequest&) {
                return SimResponse::json(server().successEnvelope(QVariant()));
            });
            // The page reads the order as it opens; a comment waits for that read.
            QTRY_VERIFY(ActGate::of(comment)->isOpen());
            comment->submitCommentWithOrderId(8, 5, QStringLiteral("很好"), QImage());
            // The change from 12 to 13 comes only after the server's reply, so it is waited for,
            // whereas the refund status above is checked at once.
            QTRY_COMPARE(list->orderList().at(1).toMap().value("status").toInt(), 13);
        }
        if (paySheet) {
            auto* sheet = qobject_cast<payOrderViewController*>(list->presentedViewController());
            // False for service orders; `payReloads` checks the opposite for product orders.
            QVERIFY(!sheet->isFromMall());
            QCOMPARE(sheet->orderMessDic().value("id").toInt(), 8);
        }
        if (opens == QLatin1String("CS_containerViewController")) {
            QCOMPARE(top->property("storeId").toString(), QStringLiteral("m103"));
            QCOMPARE(top->property("titleStr").toString(), QStringLiteral("邻家维修"));
            QCOMPARE(top->property("categoryId").toString(), QString());
        }
        // Compares the whole order, so a pair that should do nothing may not touch any field, not
        // just the status.
        if (opens.isEmpty() && !paySheet) QCOMPARE(list->orderList().at(1).toMap(), order);
    }

    // The service footer's own cancel and the list's confirmation: the order changes in place,
    // or leaves 进行中.
    void cancelAndConfirm_data() {
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<bool>("stays");
        QTest::newRow("进行中") << 1 << false;
        QTest::newRow("全部") << 0 << true;
    }
    void cancelAndConfirm() {
        QFETCH(int, filterIndex);
        QFETCH(bool, stays);
        server().route("POST", server().fullPath("ci/order/standard/confirm"), [this](const SimRequest&) {
            return SimResponse::json(server().successEnvelope(QVariant()));
        });
        Mall_orderListViewController* list = open(1, standardOrders(), filterIndex);
        // Tag 5 with status 0 reports a cancel. No cancel route is set and the list is checked
        // straight away, because the page changes its list within this call.
        list->getChangeResultDic({{"section", 0}, {"tag", 5}, {"status", 0}});
        // The parentheses are needed: the preprocessor does not treat braces as grouping, so the
        // commas inside the lists would otherwise split the macro's arguments.
        QCOMPARE(idsOf(list->orderList(), "id"),
                 (stays ? QStringList{"1", "2", "3"} : QStringList{"2", "3"}));
        if (stays) QCOMPARE(list->orderList().at(0).toMap().value("status").toInt(), -1);

        // "  确认完成  " of order 2 asks nothing and sends its id.
        const int section = stays ? 1 : 0;
        // A section is a title row, a row for each goods line and a footer row. With one goods
        // line the footer is row 2. It may lie outside the visible part, so it is scrolled to and
        // waited for before its button is used.
        list->mTableView()->scrollToRowAtIndexPath({section, 2}, TableView::ScrollPosition::Top, false);
        QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({section, 2}));
        auto* footer =
            qobject_cast<Mall_orderLastCell*>(list->mTableView()->cellForRowAtIndexPath({section, 2}));
        QCOMPARE(footer->btn2()->text(), QStringLiteral("  确认完成  "));
        tap(footer->btn2());
        QTRY_COMPARE(server().requestsTo("ci/order/standard/confirm").size(), 1);
        // The id sent is "2" while the section is 1 or 0, so this proves that the page looked up
        // the order and did not send its place.
        QCOMPARE(server().requestsTo("ci/order/standard/confirm").first().form.value("orderId").toString(),
                 QStringLiteral("2"));
        QVERIFY(!alert());
        if (stays) {
            // The status goes from 11 to 12 once the reply is in, hence the wait. Under 进行中 the
            // same reply takes the order out, and with order 1 already cancelled only 3 is left.
            QTRY_COMPARE(list->orderList().at(1).toMap().value("status").toInt(), 12);
            QCOMPARE(list->orderList().size(), 3);
        } else {
            QTRY_COMPARE(idsOf(list->orderList(), "id"), QStringList{"3"});
        }
    }

    // A refused confirmation leaves the order as it was and says why.
    void confirmRefused() {
        // Created before the call so that it catches the message even if the display has moved on
        // by the time the test looks.
        HudRecorder hud;
        server().route("POST", server().fullPath("ci/order/standard/confirm"), [this](const SimRequest&) {
            return SimResponse::json(server().messageEnvelope(300, "订单当前状态不能进行此操作"));
        });
        Mall_orderListViewController* list = open(1, standardOrders());
        // Takes the section, so 1 means the order with id 2 and status 11. The list is under 进行中,
        // where an accepted confirmation would have left only 1 and 3.
        list->sureServerEnd(1);
        QTRY_VERIFY(hud.statuses.contains(QStringLiteral("订单当前状态不能进行此操作")));
        QCOMPARE(list->orderList(), standardOrders());
    }

    // A product row's results.
    void productResults_data() {
        QTest::addColumn<QString>("useStatus");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QStringList>("ids");      // the list afterwards
        QTest::addColumn<QString>("secondStatus"); // "status" of the list's second order afterwards
        // The second order's status depends on what remains. Under 进行中 p2 goes and p3 moves up, so
        // "A" is p3's own status; under 全部 p2 stays and "F" comes from the new data.
        QTest::newRow("cacle under 进行中") << "cacle" << 1 << QStringList{"p1", "p3"} << "A";
        QTest::newRow("cacle under 全部") << "cacle" << 0 << QStringList{"p1", "p2", "p3"} << "F";
        QTest::newRow("confirm is ignored") << "confirm" << 1 << QStringList{"p1", "p2", "p3"} << "W";
        QTest::newRow("unknown is ignored") << "other" << 0 << QStringList{"p1", "p2", "p3"} << "W";
    }
    void productResults() {
        QFETCH(QString, useStatus);
        QFETCH(int, filterIndex);
        QFETCH(QStringList, ids);
        QFETCH(QString, secondStatus);
        Mall_orderListViewController* list =
            open(0, {productOrder("p1", "W"), productOrder("p2", "W"), productOrder("p3", "A")}, filterIndex);
        QVariantMap changed = productOrder("p2", "F");
        // The changed order goes along in each case. A result that is ignored must therefore leave
        // "W" in place even though "F" was on offer.
        list->mallOrderChangeResultDic({{"index", 1}, {"useStatus", useStatus}, {"newData", changed}});
        QCOMPARE(idsOf(list->orderList(), "orderId"), ids);
        QCOMPARE(list->orderList().at(1).toMap().value("status").toString(), secondStatus);
        QCOMPARE(m_stack->top(), static_cast<ViewController*>(list));
    }

    // "pay" opens the sheet for the row's order; closing it loads page 1 of the filter again.
    void payReloads() {
        Mall_orderListViewController* list = open(0, {productOrder("p1", "W")}, 2);
        // Opening under filter 2 has already cost two requests, so the reload is measured from
        // here.
        const int asked = requestCount(0);
        list->mallOrderChangeResultDic({{"index", 0},
                                        {"useStatus", "pay"},
                                        {"newData", QVariantMap{{"payAmount", 1999}, {"orderId", "p1"}}}});
        auto* sheet = qobject_cast<payOrderViewController*>(list->presentedViewController());
        QVERIFY(sheet);
        QVERIFY(sheet->isFromMall());
        QCOMPARE(sheet->orderMessDic().value("orderId").toString(), QStringLiteral("p1"));
        // A click near the sheet's top left corner closes it, as the next wait confirms.
        QTest::mouseClick(sheet->view(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 40));
        QTRY_VERIFY(!list->presentedViewController());
        QTRY_COMPARE(requestCount(0), asked + 1);
        // The reload must keep the chosen filter: `isHistory` is sent as the text "true" for 已完成.
        QCOMPARE(server().requestsTo("productOrders").last().json.toMap().value("isHistory").toString(),
                 QStringLiteral("true"));
        QCOMPARE(list->currPage(), 1);
        // The root page and the list. Paying pushed nothing, as the sheet was only presented.
        QCOMPARE(m_stack->nav->viewControllers().size(), 2);
    }

    // "evaluation" opens the review writer; its report, or the detail's, marks the order reviewed
    // in its row alone; an unknown id changes nothing.
    void reviewsWritten() {
        QVariantMap first = productOrder("p1", "S");
        QVariantMap second = productOrder("p2", "S");
        Mall_orderListViewController* list = open(0, {first, second}, 2);
        // No `newData` is sent, so the writer's order id and goods lines checked below have to
        // come from the list's own order at index 1.
        list->mallOrderChangeResultDic({{"index", 1}, {"useStatus", "evaluation"}});
        auto* review = qobject_cast<LSEvaluateDetailControllor*>(m_stack->top());
        QVERIFY(review);
        QCOMPARE(review->orderId(), QStringLiteral("p2"));
        QCOMPARE(review->dataArr(), second.value("arrAPPProductOrderItem").toList());

        // The report is made by calling the list directly, so no review has to be sent. It finds
        // the order by id, and an unknown id must not fall back to some row.
        list->commitSuccessWithOrderId("nope");
        QCOMPARE(list->orderList(), (QVariantList{first, second}));
        list->commitSuccessWithOrderId("p2");
        const QVariantMap reviewed = list->orderList().at(1).toMap();
        QCOMPARE(reviewed.value("appraisalStatus").toString(), QStringLiteral("Y"));
        QCOMPARE(reviewed.value("appStatus").toString(), QStringLiteral("C"));
        for (const QVariant& item : reviewed.value("arrAPPProductOrderItem").toList())
            QCOMPARE(item.toMap().value("productAppraisalStatus").toString(), QStringLiteral("Y"));
        QCOMPARE(list->orderList().at(0).toMap(), first);
        // The writer still covers the list. It is popped so that the row is shown again and its
        // label and button can be checked against the changed order.
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({0, 1}));
        QWidget* row = list->mTableView()->cellForRowAtIndexPath({0, 1});
        QCOMPARE(labelText(row, "orderStatus"), QStringLiteral("交易成功"));
        QCOMPARE(shownTitle(row, "productBtn"), QString());
    }

    // The order notifications: cancel and delete remove the product order in any filter, the
    // refund marks it 处理中; an id not in the list changes nothing.
    void notifications_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("firstStatus");
        // `firstStatus` belongs to whichever order is first afterwards. Once p1 is gone that is p2
        // with "A", while in the rows where nothing is removed it is p1.
        QTest::newRow("cancel under 全部")
            << OrderNotificationNames::OrderCancelSuccess << 0 << "p1" << QStringList{"p2"} << "A";
        QTest::newRow("delete under 已完成")
            << OrderNotificationNames::OrderDeleteSuccess << 2 << "p2" << QStringList{"p1"} << "W";
        QTest::newRow("refund") << OrderNotificationNames::OrderSendTuiKuanSucess << 1 << "p1"
                                << QStringList{"p1", "p2"} << "AR";
        QTest::newRow("refund of another order")
            << OrderNotificationNames::OrderSendTuiKuanSucess << 1 << "p9" << QStringList{"p1", "p2"} << "W";
        QTest::newRow("cancel of another order")
            << OrderNotificationNames::OrderCancelSuccess << 1 << "p9" << QStringList{"p1", "p2"} << "W";
    }
    void notifications() {
        QFETCH(QString, name);
        QFETCH(int, filterIndex);
        QFETCH(QString, orderId);
        QFETCH(QStringList, ids);
        QFETCH(QString, firstStatus);
        Mall_orderListViewController* list =
            open(0, {productOrder("p1", "W"), productOrder("p2", "A")}, filterIndex);
        NotificationCenter::defaultCenter()->post(name, {}, {{"orderId", orderId}});
        QCOMPARE(idsOf(list->orderList(), "orderId"), ids);
        const QVariantMap first = list->orderList().at(0).toMap();
        QCOMPARE(first.value("status").toString(), firstStatus);
        // A product order carries its state in both `status` and `appStatus`, and a refund has to
        // set the two together: "AR" in one alone would fail here.
        QCOMPARE(first.value("appStatus").toString(), firstStatus);
        // One request for opening and a second for a filter other than 1. The notification itself
        // adds none, because the list is edited in place.
        QCOMPARE(requestCount(0), filterIndex == 1 ? 1 : 2);
    }

    // An order call whose wait the resident cancels, or whose reply is lost, after the server
    // acted: no failure is shown for a cancel, the network failure for a lost reply, and the list
    // is read again, so that each row shows what the server holds.
    void callInDoubt_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QVariantMap>("order");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("removed"); // the call removes the order, else it is cancelled
        QTest::addColumn<bool>("lost");    // the reply is lost, else the resident cancels the wait
        QTest::newRow("product cancel") << 0 << productOrder("p1", "W") << "orders/cancel" << false << false;
        QTest::newRow("product cancel, lost")
            << 0 << productOrder("p1", "W") << "orders/cancel" << false << true;
        QTest::newRow("product delete") << 0 << productOrder("p1", "C") << "orders/id" << true << false;
        QTest::newRow("standard cancel")
            << 1 << standardOrder(1, 0) << "ci/order/standard/cancel" << false << false;
        QTest::newRow("custom delete") << 2 << customOrder(1, 4) << "ci/order/delete" << true << false;
    }
    void callInDoubt() {
        QFETCH(int, kind);
        QFETCH(QVariantMap, order);
        QFETCH(QString, path);
        QFETCH(bool, removed);
        QFETCH(bool, lost);
        // The book is the server's side of the truth: the list route answers from `book.orders`,
        // and the call's route changes those same orders. A reread therefore shows what the call
        // did, unlike the fixed answer of `serve`.
        OrderBook book{server(), kind};
        *book.orders = {order, kind == 0   ? productOrder("p2", "S")
                               : kind == 1 ? standardOrder(2, 12)
                                           : customOrder(2, 3)};
        book.serveList();
        // The function returns the order as the server keeps it afterwards, or no value when the
        // order is to be removed. Product orders hold their state as text in two fields, service
        // orders as one number, where -1 is cancelled.
        book.serveCall(path, [kind, removed](QVariantMap changed) -> std::optional<QVariantMap> {
            if (removed) return std::nullopt;
            if (kind == 0) {
                changed.insert("appStatus", "F");
                changed.insert("status", "F");
            } else {
                changed.insert("status", -1);
            }
            return changed;
        });
        // Takes effect after the handler has run, so the book is already changed when the reply
        // goes missing. `Drop` makes the call fail, while `Silent` leaves it waiting until the
        // test presses cancel.
        server().setAfterHandling(server().fullPath(path),
                                  lost ? SimResponse::Mode::Drop : SimResponse::Mode::Silent, 0, 1);
        // Built by hand because `open` would call `serve` and replace the book's list route with a
        // fixed list, so the reread could not show the change.
        auto* list = qobject_cast<Mall_orderListViewController*>(
            Storyboard::instantiate("MainStoryboard", "Mall_orderListViewController"));
        list->setType_order(kind);
        m_stack->push(list);
        QTRY_COMPARE(list->orderList().size(), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(list->filterButton(0)); // 全部: a cancelled order stays listed
        // The first load and the filter's load. The reread after the call is then the third, which
        // is what the test waits for further down.
        QTRY_COMPARE(requestCount(kind), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());

        HudRecorder hud;
        const RowCall call = kind == 0   ? (removed ? kProductDelete : kProductCancel)
                             : kind == 1 ? kStandardCancel
                                         : kCustomDelete;
        // For standard orders the buttons are in the footer, row 2 of section 0. The other kinds
        // have one row per order, so row 0 is the order itself.
        callFromRow(list->mTableView()->cellForRowAtIndexPath({0, kind == 1 ? 2 : 0}), call);
        QTRY_COMPARE(server().requestsTo(path).size(), 1);
        // Only the silent reply needs the resident to act. With a dropped reply the call ends by
        // itself, so there is nothing to cancel.
        if (!lost) {
            QTRY_VERIFY(ProgressHUD::hasCancel());
            QVERIFY(ProgressHUD::pressCancel());
        }
        QTRY_COMPARE(requestCount(kind), 3);
        // Compares with the book and not with a fixed list: a cancelled order must come back with
        // its new status, and a removed one must be missing.
        QTRY_COMPARE(list->orderList(), *book.orders);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // `Hidden` is what the recorder's search yields when that message was never shown, so this
        // line checks both that a lost reply is reported and that a cancel is not.
        QCOMPARE(hud.find(QStringLiteral("网络异常，请稍后再试")).kind,
                 lost ? ProgressHUD::Kind::Error : ProgressHUD::Kind::Hidden);
        QCOMPARE(list->orderList().size(), removed ? 1 : 2);
    }

    // The last order removed leaves the no-data view; a service list never hears the product
    // notifications.
    void lastOrderRemoved() {
        Mall_orderListViewController* list = open(0, {productOrder("p1", "W")});
        NotificationCenter::defaultCenter()->post(OrderNotificationNames::OrderDeleteSuccess, {},
                                                  {{"orderId", "p1"}});
        QVERIFY(list->orderList().isEmpty());
        // The pointer is tested first because the view may not have been created.
        QVERIFY(list->loadFaildView() && list->loadFaildView()->isVisible());
        QCOMPARE(list->loadFaildView()->loadFailTipLabel()->text(), QStringLiteral("该分类暂无订单"));

        // Reset on its own line: assigning the new stack directly would build it while the old
        // one, with its product list, was still alive.
        m_stack.reset();
        m_stack = std::make_unique<Stack>();
        Mall_orderListViewController* services = open(1, standardOrders());
        // The id "1" is also that of the first service order, so a list that did listen could find
        // a match and change.
        NotificationCenter::defaultCenter()->post(OrderNotificationNames::OrderCancelSuccess, {},
                                                  {{"orderId", "1"}});
        QCOMPARE(services->orderList(), standardOrders());
    }

    // A deletion reported by a row (its index) or by the service detail (its section) removes
    // that order; a result naming neither removes none.
    void deletions_data() {
        QTest::addColumn<QVariantMap>("result");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("title row") << QVariantMap{{"index", 1}} << QStringList{"1", "3"};
        QTest::newRow("service detail")
            << QVariantMap{{"section", 2}, {"useStatus", "deleted"}} << QStringList{"1", "2"};
        // Without a place, or with a null one, a plain conversion to int would give 0 and take out
        // the first order. These two rows make sure that "1" survives.
        QTest::newRow("no place") << QVariantMap{{"useStatus", "deleted"}} << QStringList{"1", "2", "3"};
        QTest::newRow("null place") << QVariantMap{{"index", QVariant::fromValue(nullptr)}}
                                    << QStringList{"1", "2", "3"};
        // The valid places are 0 to 2, so 3 is the first one beyond the end.
        QTest::newRow("beyond the list") << QVariantMap{{"index", 3}} << QStringList{"1", "2", "3"};
    }
    void deletions() {
        QFETCH(QVariantMap, result);
        QFETCH(QStringList, ids);
        Mall_orderListViewController* list = open(1, standardOrders(), 0);
        list->deleteOrderResultDic(result);
        QCOMPARE(idsOf(list->orderList(), "id"), ids);
    }

    // Buying again: a merchant page below is set up and shown again; else a new one is pushed;
    // an order of another village asks first and only "切换" opens the villages.
    void rebuy() {
        Mall_orderListViewController* list = open(1, standardOrders(), 0);
        // Order 9 is not in the list, since the method works from the map it is given. Its village
        // "102" differs from the selected "101", which is what brings up the question.
        QVariantMap other = standardOrder(9, 13);
        other.insert("villageId", "102");
        list->toShopListVCWithDictionary(other);
        QTRY_COMPARE(alertMessage(), Mall_orderListViewController::kOtherVillage);
        QCOMPARE(alert()->title(), QStringLiteral("温馨提示"));
        QVERIFY(alert()->pressButton(QStringLiteral("取消")));
        // The first alert must be gone before the order is tried again, or the next wait could
        // find the old one and pass too early.
        QTRY_VERIFY(!alert());
        QCOMPARE(m_stack->top(), static_cast<ViewController*>(list));
        QCOMPARE(UserInfoHelper::share()->getSelectVillageId(), QStringLiteral("101"));
        list->toShopListVCWithDictionary(other);
        QTRY_VERIFY(alert());
        QVERIFY(alert()->pressButton(QStringLiteral("切换")));
        QTRY_COMPARE(classOf(m_stack->top()), QStringLiteral("PVMyResidentialViewController"));
        // Pressing "切换" only opens the page of villages. The selection stays "101" until one is
        // picked there.
        QCOMPARE(UserInfoHelper::share()->getSelectVillageId(), QStringLiteral("101"));
    }
    void rebuyWithMerchantBelow() {
        ViewController* merchant = Storyboard::instantiate("CommunityService", "CS_containerViewController");
        // All three values differ from what order 3 brings, so each check below proves that its
        // property was really replaced, including `categoryId`, which has to be emptied.
        merchant->setProperty("storeId", "m101");
        merchant->setProperty("titleStr", "洁衣坊洗衣");
        merchant->setProperty("categoryId", "c1");
        m_stack->push(merchant);
        Mall_orderListViewController* list = open(1, standardOrders(), 0);
        list->toShopListVCWithDictionary(list->orderList().at(2).toMap());
        QTRY_COMPARE(m_stack->top(), merchant);
        // The root page and the merchant page: the list was popped and no second merchant page was
        // added.
        QCOMPARE(m_stack->nav->viewControllers().size(), 2);
        QCOMPARE(merchant->property("storeId").toString(), QStringLiteral("m103"));
        QCOMPARE(merchant->property("titleStr").toString(), QStringLiteral("邻家维修"));
        QCOMPARE(merchant->property("categoryId").toString(), QString());
        // Back on screen it reads the new merchant's cart.
        auto lastMerchant = [this] {
            // Looks at the last request, because the page may have asked for the earlier
            // merchant's cart when it was first shown. It gives an empty text while there is none,
            // so the wait can call it again and again.
            const QList<SimRequest> asked = server().requestsTo("ci/shopcart/cart/standard/list/merchant");
            return asked.isEmpty() ? QString() : asked.last().json.toMap().value("merchantId").toString();
        };
        QTRY_COMPARE(lastMerchant(), QStringLiteral("m103"));
    }

    // Selecting an order opens its kind's detail with the list's inputs; the detail's results
    // change the list.
    void selectCustom() {
        Mall_orderListViewController* list = open(2, {customOrder(1, 1), customOrder(2, 2)});
        tapRow(list->mTableView(), 1);
        auto* detail = qobject_cast<Mall_customizeOrderMessViewController*>(m_stack->top());
        QVERIFY(detail);
        QCOMPARE(detail->index(), 1);
        QCOMPARE(detail->orderDic(), customOrder(2, 2));
        // Cancelled under 进行中 (as opened): it leaves the list.
        QVariantMap cancelled = customOrder(2, 4);
        detail->changeResult()(cancelled);
        QCOMPARE(idsOf(list->orderList(), "id"), QStringList{"1"});
        // The detail is still open although its order has left the list. The same callback now
        // carries a deletion, and index 0 means the place in the list as it is now: order 1, the
        // only one left.
        detail->changeResult()({{"index", 0}, {"useStatus", "deleted"}});
        QVERIFY(list->orderList().isEmpty());
    }
    void selectStandard_data() {
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<int>("status"); // handed back by the detail
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("cancelled under 进行中") << 1 << -1 << QStringList{"1", "3"};
        QTest::newRow("confirmed under 进行中") << 1 << 12 << QStringList{"1", "3"};
        // Status 7 still counts as 进行中, while -1 and 12 do not. This row shows that a change of
        // status alone does not remove an order.
        QTest::newRow("refund under 进行中") << 1 << 7 << QStringList{"1", "2", "3"};
        QTest::newRow("cancelled under 全部") << 0 << -1 << QStringList{"1", "2", "3"};
    }
    void selectStandard() {
        QFETCH(int, filterIndex);
        QFETCH(int, status);
        QFETCH(QStringList, ids);
        Mall_orderListViewController* list = open(1, standardOrders(), filterIndex);
        // Row 1 of section 1 is the goods line of order 2, below its title row. It may start
        // outside the visible part, so it is brought into view before the tap.
        list->mTableView()->scrollToRowAtIndexPath({1, 1}, TableView::ScrollPosition::Top, false);
        QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({1, 1}));
        tapRow(list->mTableView(), 1, 1);
        auto* detail = qobject_cast<Mall_orderMessViewController*>(m_stack->top());
        QVERIFY(detail);
        QCOMPARE(detail->orderId(), QStringLiteral("2"));
        QCOMPARE(detail->section(), 1);
        QVariantMap changed = standardOrder(2, status);
        detail->changeResult()(changed);
        QCOMPARE(idsOf(list->orderList(), "id"), ids);
        // Only when all three orders remain is the changed one still at place 1; otherwise that
        // place holds order 3.
        if (ids.size() == 3) QCOMPARE(list->orderList().at(1).toMap(), changed);
        // Deleted in the detail: the order of its section goes, not the first.
        detail->changeResult()({{"section", ids.indexOf("3")}, {"useStatus", "deleted"}});
        // The section just sent was order 3's current place: 1 when the ids are 1 and 3, and 2
        // when all three remain. In both cases only "3" should be missing.
        QStringList left = ids;
        left.removeAll("3");
        QCOMPARE(idsOf(list->orderList(), "id"), left);
    }
    void selectProduct_data() {
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("commentBtn");
        QTest::addColumn<bool>("payAndCancel");
        QTest::newRow("unpaid under 进行中") << 1 << "W" << false << true;
        QTest::newRow("paid under 进行中") << 1 << "A" << false << false;
        QTest::newRow("unpaid under 全部") << 0 << "W" << false << true;
        // The same unpaid order gets the opposite buttons here from those under 进行中 and 全部, so the
        // filter decides along with the status. Under 已完成 the status still matters: "F" shows
        // neither.
        QTest::newRow("unpaid under 已完成") << 2 << "W" << true << false;
        QTest::newRow("to review under 已完成") << 2 << "S" << true << false;
        QTest::newRow("failed under 已完成") << 2 << "F" << false << false;
    }
    void selectProduct() {
        QFETCH(int, filterIndex);
        QFETCH(QString, status);
        QFETCH(bool, commentBtn);
        QFETCH(bool, payAndCancel);
        Mall_orderListViewController* list = open(0, {productOrder("p1", status)}, filterIndex);
        QTRY_VERIFY(list->mTableView()->cellForRowAtIndexPath({0, 0}));
        tapRow(list->mTableView(), 0);
        auto* detail = qobject_cast<LSShoppingOrderController*>(m_stack->top());
        QVERIFY(detail);
        QCOMPARE(detail->orderId(), QStringLiteral("p1"));
        QCOMPARE(detail->infoDic(), productOrder("p1", status));
        QCOMPARE(detail->shouldShowCommentBtn(), commentBtn);
        QCOMPARE(detail->shouldShowPayAndCancelBtn(), payAndCancel);
        QCOMPARE(detail->mallVC(), list);
        // The picture strip's tap opens the same page.
        m_stack->nav->popViewControllerAnimated(false);
        // The first detail was popped, so a detail on top now can only come from this call.
        list->didSelectRow({0, 0}, 3);
        QVERIFY(qobject_cast<LSShoppingOrderController*>(m_stack->top()));
        QVERIFY(m_stack->top() != detail);
    }
};

// The class has `Q_OBJECT` in a .cpp file, so the moc output is included below, after the full
// class definition that it needs to see.
NW_TEST(OrderListActionsTest)
#include "OrderListActionsTest.moc"
