/*
 * Drives the product order detail page against a simulated mall server and compares what a
 * resident would see, what the server receives and which page ends on top. The page draws on two
 * data sets: the listed order, kept as its "infoDic", decides the status text and the bars, while
 * the order loaded from "productOrders/id" fills the labels and goods rows. A test first routes
 * the answers it needs, then pushes the page through open, because the push starts the first load.
 * After that it taps, calls the page or changes an answer, and waits with the QTRY macros, since
 * replies and page changes arrive through the event loop.
 */
#include "OrderFixture.h"
#include "mall/member/LSEvaluateDetailControllor.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "mall/order/LSShoppingOrderController.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/Mall_refoundReasonViewController.h"
#include "mall/order/Mall_refundStatusViewController.h"
#include "mall/order/OrderNotificationNames.h"
#include "mall/order/payOrderViewController.h"
#include "net/EndpointTable.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/views/Screen.h"
#include "sim/mall/MallApiServerSim.h"
#include "store/UserInfoHelper.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <limits>

using namespace OrderTest;

namespace {
// One goods line in the loaded order's form. The amount is the price of one piece in fen: 2 pieces
// at 2590 show as "￥51.80". The SKU code is derived from the id, so "p1" gets "p1-1". The explicit
// QString makes the map hold a string even where + yields a string builder expression.
QVariantMap orderLine(const QString& id, int quantity, int amount) {
    return {{"productId", id},
            {"productName", QString(QStringLiteral("商品") + id)},
            {"productImg", "/mall/product-apple.png"},
            {"skuCode", QString(id + "-1")},
            {"skuCodeName", "2.5kg装"},
            {"quantity", quantity},
            {"amount", amount},
            {"activitiesId", "a9"}};
}

// The order as "productOrders/id" gives it.
QVariantMap loadedOrder() {
    // The money adds up: 2 × 2590 + 1 × 1580 = 6760 fen of goods, and the freight of 500 fen is
    // balanced by the coupon. The coupon's "cardAmount" is in yuan, unlike the other amounts, so
    // its 5 equals 500 fen. The two null times stand in the map as present keys with a null value,
    // which is a different case from a key that is left out.
    return {{"buyerUserName", "陈明"},
            {"phone", "13800000001"},
            {"deliveryAddress", "一期1栋1单元1101"},
            {"rowAddTime", "2026-11-30 09:00:00"},
            {"payTime", QVariant::fromValue(nullptr)},
            {"orderEndTime", QVariant::fromValue(nullptr)},
            {"payAmount", 6760},
            {"freight", 500},
            {"orderRebate", QVariantMap{{"cardAmount", 5}}},
            {"businessPhone", "0571-86001234"},
            {"productOrderItems", QVariantList{orderLine("p1", 2, 2590), orderLine("p2", 1, 1580)}}};
}

// A listed order with its items' review marks ("Y" reviewed).
QVariantMap listedOrder(const QString& status, const QStringList& reviewed = {"N", "N"}) {
    // The item count follows the marks, so the default of two marks asks for a two-item order. The
    // id "o1" is fixed here and is what the tests expect in requests and labels.
    QVariantMap order = productOrder("o1", status, int(reviewed.size()));
    QVariantList items = order.value("arrAPPProductOrderItem").toList();
    // Each item needs a mark at its own index: at() asserts when the index is out of range.
    for (int i = 0; i < items.size(); ++i) {
        // toMap gives a copy, so the changed item has to be written back into the list, and the
        // list back into the order further down.
        QVariantMap item = items.at(i).toMap();
        // Numbered from 1, giving "o1-1" and "o1-2"; oneItemReviewed names its items the same way.
        item.insert("orderItemId", QStringLiteral("o1-%1").arg(i + 1));
        item.insert("productAppraisalStatus", reviewed.at(i));
        items[i] = item;
    }
    order.insert("arrAPPProductOrderItem", items);
    return order;
}

// What a person sees of a button: its title while shown, else "".
QString buttonTitle(QPushButton* button, QWidget* root) {
    // isVisibleTo asks whether the button would show if root were shown, so the answer holds for a
    // page that is covered by another one. A null button and a hidden one both give "", which lets
    // one expected string cover title and visibility.
    return button && button->isVisibleTo(root) ? button->text() : QString();
}
} // namespace

// The product order detail: its bars by status, the order's load and labels, and what its buttons
// do with the server's answers.
class ProductOrderDetailTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Holds the pages under test. It is made after the server and taken down before it.
    std::unique_ptr<Stack> m_stack;

    // Usable between init and cleanup, since the server is rebuilt for each test function and each
    // data row.
    MallApiServerSim& server() { return m_mall->server(); }

    // Routes one fixed response for POST requests to the path. The response is captured by value,
    // so it outlives the caller's temporary. Tests call this again for a path that already has an
    // answer and count on the later one being served.
    void answer(const QString& path, const SimResponse& response) {
        server().route("POST", server().fullPath(path), [response](const SimRequest&) { return response; });
    }
    // Takes any QVariant as the envelope's data, so a test can also send a list where the page
    // expects one order.
    void answerOrder(const QVariant& data) {
        answer("productOrders/id", SimResponse::json(server().successEnvelope(data)));
    }
    // Requests to this path since init, as the server is new for each run. The cast to int lets
    // QCOMPARE take plain literals, because it needs both sides to have the same type.
    int sent(const QString& path) { return int(server().requestsTo(path).size()); }

    // The page of the listed order, pushed, its first load answered and done.
    LSShoppingOrderController* open(const QVariantMap& info, bool waitForLoad = true) {
        // The id and the listed order have to be set before the push: the load sends the id, and
        // the bars are built from the listed order.
        auto* page = new LSShoppingOrderController;
        page->setOrderId(info.value("orderId").toString());
        page->setInfoDic(info);
        m_stack->push(page);
        if (waitForLoad) {
            // On failure the QTRY macros run a bare return, which does not compile in a function
            // that returns a pointer, so each one sits in a void lambda. A failed wait therefore
            // leaves the lambda, not open: the test is marked as failed and the page is still
            // returned.
            [&] { QTRY_COMPARE(sent("productOrders/id"), 1); }();
            [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        }
        return page;
    }

    // A label that does not exist reads "(none)", so it cannot pass for a label that is there and
    // empty, which several tests expect.
    static QString text(LSShoppingOrderController* page, const char* name) {
        QLabel* shown = page->labelNamed(QLatin1String(name));
        return shown ? shown->text() : QStringLiteral("(none)");
    }

private Q_SLOTS:
    // Runs before each test function and each data row. The network is set to WiFi again here
    // because the offline row of load turns it off. Login and village are chosen before any page
    // opens; the village's text later becomes the start of the delivery address.
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"));
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        // The default answer. A test that wants another one replaces it before calling open, or
        // before asking for a reload.
        answerOrder(loadedOrder());
    }
    void cleanup() {
        // The reverse of the order in init, so the pages' stack is gone before the server it talks
        // to.
        m_stack.reset();
        m_mall.reset();
    }

    // The status text and the buttons shown for each "appStatus" of the listed order.
    void bars_data() {
        QTest::addColumn<QString>("status");
        // The review marks of the two items; among these rows they make a difference for "S" and
        // "SD".
        QTest::addColumn<QStringList>("reviewed");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<bool>("payBar");
        QTest::addColumn<QString>("aloneTitle");  // sendTuiKuanBtn, "" when hidden
        QTest::addColumn<QString>("deleteTitle"); // "" when the bottom bar is hidden
        QTest::addColumn<QString>("moreTitle");
        QTest::addColumn<bool>("comment");
        // One item still waits for a review. It is used for most statuses, to show that an open
        // item alone does not bring up the review button.
        const QStringList open{"N", "Y"};
        const QStringList done{"Y", "Y"};
        QTest::newRow("W") << "W" << open << "待付款" << true << ""
                           << ""
                           << "" << false;
        QTest::newRow("A") << "A" << open << "已付款" << false << "申请退款"
                           << ""
                           << "" << false;
        QTest::newRow("P") << "P" << open << "处理中" << false << "确认收货"
                           << ""
                           << "" << false;
        // "AR" and "AW" look alike to the resident: the single button leads to the refund's state
        // and the bottom bar stays hidden.
        QTest::newRow("AR") << "AR" << open << "处理中" << false << "退款状态"
                            << ""
                            << "" << false;
        QTest::newRow("AW") << "AW" << open << "处理中" << false << "退款状态"
                            << ""
                            << "" << false;
        QTest::newRow("S, one item open") << "S" << open << "待评价" << false << ""
                                          << "删除订单"
                                          << "再次购买" << true;
        QTest::newRow("S, all reviewed") << "S" << done << "待评价" << false << ""
                                         << "删除订单"
                                         << "再次购买" << false;
        // "SD" differs from "S" in the right button, which opens the refund's state here and buys
        // again there. The review is offered by the same rule in both.
        QTest::newRow("SD, one item open") << "SD" << open << "待评价" << false << ""
                                           << "删除订单"
                                           << "退款状态" << true;
        QTest::newRow("SD, all reviewed") << "SD" << done << "待评价" << false << ""
                                          << "删除订单"
                                          << "退款状态" << false;
        QTest::newRow("F") << "F" << open << "交易失败" << false << ""
                           << "删除订单"
                           << "再次购买" << false;
        QTest::newRow("CD") << "CD" << open << "交易成功" << false << ""
                            << "删除订单"
                            << "退款状态" << false;
        // Here the button named deleteBtn carries "确认收货", so its title and action depend on the
        // status. The actions test taps it in this state and expects the receipt request.
        QTest::newRow("AC") << "AC" << open << "处理中" << false << ""
                            << "确认收货"
                            << "退款状态" << false;
        // The state an order reaches once its last item is reviewed; reviewedAll and
        // oneItemReviewed end here.
        QTest::newRow("C") << "C" << open << "交易成功" << false << ""
                           << ""
                           << "" << false;
        // A lower-case "w" is not "W": the match is case-sensitive, and a status without a match
        // gives an empty text and no status buttons.
        QTest::newRow("unknown") << "w" << open << "" << false << ""
                                 << ""
                                 << "" << false;
    }
    void bars() {
        QFETCH(QString, status);
        QFETCH(QStringList, reviewed);
        QFETCH(QString, statusText);
        QFETCH(bool, payBar);
        QFETCH(QString, aloneTitle);
        QFETCH(QString, deleteTitle);
        QFETCH(QString, moreTitle);
        QFETCH(bool, comment);
        LSShoppingOrderController* page = open(listedOrder(status, reviewed));
        QWidget* root = page->view();
        QCOMPARE(text(page, "orderIdLabel"), QStringLiteral("o1"));
        QCOMPARE(text(page, "statusLabel"), statusText);
        QCOMPARE(page->btnBackview()->isVisibleTo(root), payBar);
        QCOMPARE(buttonTitle(page->sendTuiKuanButton(), root), aloneTitle);
        // The bar and its left button go together, so an empty delete title also means that the
        // whole bar is hidden.
        QCOMPARE(page->bottomViewBg()->isVisibleTo(root), !deleteTitle.isEmpty());
        QCOMPARE(buttonTitle(page->deleteBtn(), root), deleteTitle);
        QCOMPARE(buttonTitle(page->moreBtn(), root), moreTitle);
        // The right button fills the right half of a bar 44 points high. Its place is checked
        // where it has a title to show.
        if (!moreTitle.isEmpty())
            QCOMPARE(page->moreBtn()->geometry(), QRect(Screen::width() / 2, 0, Screen::width() / 2, 44));
        QCOMPARE(page->commentView()->isVisibleTo(root), comment);
        // Calling the merchant is possible in all the listed states, the unknown one included.
        QVERIFY(page->contactBtn()->isVisibleTo(root));
    }

    // The order's load: what reaches the server and what the resident sees of each outcome.
    void load_data() {
        // A key that load turns into a network state or a server answer; the other columns say
        // what must follow from it.
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("error"); // the indicator's error text, "" for none
        QTest::addColumn<QString>("alertText");
        // Without a network the page asks nothing of the server and says so in an alert, not in
        // the indicator.
        QTest::newRow("no network") << "offline" << 0 << ""
                                    << "您的手机暂时无网络";
        // Code 400 is told by an alert with a fixed text; the server's own message "x" is not what
        // the resident reads.
        QTest::newRow("login taken over") << "400" << 1 << ""
                                          << "您的账号已在其他地方登录";
        // Code 300 is the opposite case: the server's message itself is shown, in the error style.
        QTest::newRow("refused") << "300" << 1 << "订单不存在"
                                 << "";
        QTest::newRow("failed") << "fail" << 1 << "网络异常"
                                << "";
        // The resident stopped the load, so neither an error nor an alert may follow.
        QTest::newRow("cancelled") << "cancel" << 1 << ""
                                   << "";
        // A successful envelope whose data is a list of one order instead of the order itself.
        QTest::newRow("no order in the reply") << "list" << 1 << ""
                                               << "";
    }
    void load() {
        QFETCH(QString, outcome);
        QFETCH(int, requests);
        QFETCH(QString, error);
        QFETCH(QString, alertText);
        // The network state and the answers have to be in place before open, since the push starts
        // the load.
        if (outcome == "offline") Reachability::setSimulatedNetwork(Reachability::NotReachable);
        if (outcome == "400")
            answer("productOrders/id", SimResponse::json(server().messageEnvelope(400, "x")));
        if (outcome == "300")
            answer("productOrders/id", SimResponse::json(server().messageEnvelope(300, "订单不存在")));
        if (outcome == "fail") answer("productOrders/id", SimResponse::text("busy", 500));
        if (outcome == "cancel") answer("productOrders/id", SimResponse::silent());
        if (outcome == "list") answerOrder(QVariantList{loadedOrder()});
        // Created before the page so that it also records what the first load shows.
        HudRecorder hud;
        // Does not wait for a finished load: offline sends no request, and the cancelled row stays
        // busy until cancel is pressed.
        LSShoppingOrderController* page = open(listedOrder("W"), false);
        QTRY_COMPARE(sent("productOrders/id"), requests);
        // The silent server leaves the request pending, so the indicator stays up with its cancel
        // button until the test presses it.
        if (outcome == "cancel") {
            QTRY_VERIFY(ProgressHUD::hasCancel());
            QVERIFY(ProgressHUD::pressCancel());
        }
        if (!error.isEmpty()) {
            QTRY_COMPARE(hud.find(error).kind, ProgressHUD::Kind::Error);
        }
        // This text is shown without the error style; the loop further down would fail the row if
        // it were an error.
        if (outcome == "list") QTRY_VERIFY(hud.statuses.contains(QStringLiteral("业务更新中")));
        if (!alertText.isEmpty()) QTRY_COMPARE(alertMessage(), alertText);
        // An error text may still be on show at this point, so the wait is for the busy state to
        // end and not for the indicator to vanish.
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        // Nothing of the order was filled in, and no error came where none belongs.
        QCOMPARE(text(page, "personLabel"), QString());
        // Both the page's data and the table built from it have to be empty, so a half-applied
        // reply would show up in one of them.
        QVERIFY(page->productArray().isEmpty());
        QCOMPARE(page->tableview()->numberOfRowsInSection(0), 0);
        if (error.isEmpty())
            for (const HudRecorder::Shown& shown : hud.shown)
                QVERIFY2(shown.kind != ProgressHUD::Kind::Error, qPrintable(shown.status));
        if (alertText.isEmpty()) QVERIFY(!alert());
        // No outcome takes the resident away from the page, not even the login alert while it is
        // still open.
        QCOMPARE(m_stack->top(), page);
    }

    // A loaded order's labels and rows; null times show nothing, the coupon is in yuan.
    void labels() {
        // The status does not matter for these labels; they come from the loaded order.
        LSShoppingOrderController* page = open(listedOrder("A"));
        QCOMPARE(server().requestsTo("productOrders/id").first().form.value("orderId").toString(),
                 QStringLiteral("o1"));
        QCOMPARE(text(page, "personLabel"), QStringLiteral("陈明"));
        QCOMPARE(text(page, "phoneLabel"), QStringLiteral("13800000001"));
        // The address label joins the chosen village's "des" and the order's own address, without
        // a separator.
        QCOMPARE(text(page, "addressInfo"),
                 UserInfoHelper::share()->getSelectVillageInfo().value("des").toString() +
                     QStringLiteral("一期1栋1单元1101"));
        QCOMPARE(text(page, "orderTimeLabel"), QStringLiteral("2026-11-30 09:00:00"));
        // The key is there with a null value, and the label has to stay empty instead of showing a
        // text for null.
        QCOMPARE(text(page, "payTimeLabel"), QString());
        QCOMPARE(text(page, "receiveTimeLabel"), QString());
        // 6760 fen become 67.60 yuan.
        QCOMPARE(text(page, "finalAmountLabel"), QStringLiteral("67.60元"));
        QCOMPARE(text(page, "transportValue"), QStringLiteral("+￥5.00"));
        // The coupon's 5 is already yuan. Read as fen it would show as 0.05.
        QCOMPARE(text(page, "kaQuanValueLabel"), QStringLiteral("-￥5.00"));
        QCOMPARE(text(page, "allAmountLabel"), QStringLiteral("￥67.60"));
        // Counts pieces and not lines: 2 + 1 = 3 from two lines.
        QCOMPARE(text(page, "totalCountLabel"), QStringLiteral("总计3件商品"));
        QCOMPARE(page->tableview()->numberOfRowsInSection(0), 2);
        QCOMPARE(page->tableview()->rectForRowAtIndexPath({0, 1}).height(), 99.0);
        // The cell is made during layout, so it may not exist as soon as the load is done.
        QTRY_VERIFY(page->tableview()->cellForRowAtIndexPath({0, 0}));
        QWidget* row = page->tableview()->cellForRowAtIndexPath({0, 0});
        QCOMPARE(labelText(row, "countLabel"), QStringLiteral("共2件"));
        // The row shows the line's total, 2 × 2590 = 5180 fen, and not the price of one piece.
        QCOMPARE(labelText(row, "valueLabel"), QStringLiteral("￥51.80"));
        QCOMPARE(labelText(row, "qualityName"), QStringLiteral("2.5kg装"));

        // Without a coupon dictionary the coupon label keeps what it showed.
        for (const QVariant& rebate :
             {QVariant(), QVariant(QStringLiteral("无")), QVariant::fromValue(nullptr)}) {
            // A fresh copy for each form: key left out, text in place of a dictionary, and null.
            QVariantMap order = loadedOrder();
            order.remove("orderRebate");
            if (rebate.isValid()) order.insert("orderRebate", rebate);
            // The freight drops from 500 to 0 so that the first pass has a label that must change,
            // while the coupon label is expected to stay as it was.
            order.insert("freight", 0);
            answerOrder(order);
            // Taken before the reload, because the count goes up with each pass.
            const int before = sent("productOrders/id");
            page->getProductOrder();
            QTRY_COMPARE(sent("productOrders/id"), before + 1);
            QTRY_COMPARE(text(page, "transportValue"), QStringLiteral("+￥0.00"));
            QCOMPARE(text(page, "kaQuanValueLabel"), QStringLiteral("-￥5.00"));
        }
    }

    // Quantities whose sum passes qint64's limit count as many goods as can be, never fewer, and a
    // row's total past that limit is still the quantity times the price.
    void hugeQuantities() {
        // One such quantity fits into qint64, whose limit is about 9.22e18, but two add up to 1e19
        // and do not. A plain sum would overflow, which is undefined for signed integers.
        const qint64 huge = 5'000'000'000'000'000'000;
        QVariantMap order = loadedOrder();
        QVariantList lines;
        for (const QString& id : {QStringLiteral("p1"), QStringLiteral("p2")}) {
            QVariantMap line = orderLine(id, 1, 100);
            // Replaces the int of orderLine, which cannot hold this number.
            line.insert("quantity", huge);
            lines << line;
        }
        order.insert("productOrderItems", lines);
        answerOrder(order);
        LSShoppingOrderController* page = open(listedOrder("A"));
        // The total stops at 9223372036854775807 instead of wrapping to a negative number.
        QCOMPARE(text(page, "totalCountLabel"),
                 QStringLiteral("总计%1件商品").arg(std::numeric_limits<qint64>::max()));
        QTRY_VERIFY(page->tableview()->cellForRowAtIndexPath({0, 0}));
        QWidget* row = page->tableview()->cellForRowAtIndexPath({0, 0});
        // At 100 fen a piece the row comes to 5e20 fen, beyond qint64, yet the exact 5e18 yuan has
        // to appear.
        QCOMPARE(labelText(row, "valueLabel"), QStringLiteral("￥5000000000000000000.00"));
    }

    // Cancel, delete and receipt: the question, the request, the notification and where the
    // resident is afterwards; a refusal shows in the error style and changes nothing.
    void actions_data() {
        QTest::addColumn<QString>("status");
        // The widget's name and not its title, since one button serves different actions:
        // deleteBtn deletes in "F" and confirms receipt in "AC".
        QTest::addColumn<QString>("buttonName");
        QTest::addColumn<QString>("question"); // "" when none is asked
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("notification");
        QTest::addColumn<QString>("success"); // the success text, "" for none
        // Of the accepted actions, cancel and delete leave the page, while a receipt stays on it.
        QTest::addColumn<bool>("pops");
        QTest::addColumn<bool>("accepted");
        const QString cancelled = OrderNotificationNames::OrderCancelSuccess;
        const QString deleted = OrderNotificationNames::OrderDeleteSuccess;
        QTest::newRow("cancel") << "W"
                                << "cancelBtn"
                                << "确认取消此订单？"
                                << "orders/cancel" << cancelled << "取消订单成功" << true << true;
        QTest::newRow("cancel refused") << "W"
                                        << "cancelBtn"
                                        << "确认取消此订单？"
                                        << "orders/cancel" << cancelled << "" << false << false;
        QTest::newRow("delete") << "F"
                                << "deleteBtn"
                                << "确认删除此订单？"
                                << "orders/id" << deleted << "删除订单成功" << true << true;
        QTest::newRow("delete refused") << "F"
                                        << "deleteBtn"
                                        << "确认删除此订单？"
                                        << "orders/id" << deleted << "" << false << false;
        // A confirmed receipt posts the same notification as a deletion, so whoever listens cannot
        // tell the two apart by its name.
        QTest::newRow("receipt") << "P"
                                 << "sendTuiKuanBtn"
                                 << "是否确认收货？"
                                 << "common/order/o2o/comfirm" << deleted << "" << false << true;
        QTest::newRow("receipt refused") << "P"
                                         << "sendTuiKuanBtn"
                                         << "是否确认收货？"
                                         << "common/order/o2o/comfirm" << deleted << "" << false << false;
        // The same request as from "P", but sent straight from the tap without a question.
        QTest::newRow("receipt from AC, no question")
            << "AC"
            << "deleteBtn"
            << ""
            << "common/order/o2o/comfirm" << deleted << "" << false << true;
    }
    void actions() {
        QFETCH(QString, status);
        QFETCH(QString, buttonName);
        QFETCH(QString, question);
        QFETCH(QString, path);
        QFETCH(QString, notification);
        QFETCH(QString, success);
        QFETCH(bool, pops);
        QFETCH(bool, accepted);
        answer(path,
               SimResponse::json(accepted ? server().successEnvelope(QVariant())
                                          : server().messageEnvelope(300, "订单当前状态不能进行此操作")));
        NotificationCounter posted(notification);
        QVariantMap heard;
        NotificationCenter::defaultCenter()->addObserver(
            this, notification, [&heard](const Notification& note) { heard = note.userInfo; });
        LSShoppingOrderController* page = open(listedOrder(status, {"N", "Y"}));
        // A popped page may be destroyed, and a QPointer then turns null, where the raw pointer
        // would dangle.
        const QPointer<LSShoppingOrderController> alive(page);
        // Created after open, so the indicator of the first load is not among its records.
        HudRecorder hud;
        tap(button(page->view(), buttonName));
        if (!question.isEmpty()) {
            QTRY_COMPARE(alertMessage(), question);
            QCOMPARE(alert()->title(), QStringLiteral("提示"));
            QVERIFY(alert()->pressButton(QStringLiteral("确认")));
        } else {
            // Checked right after the tap: the action may not ask first.
            QVERIFY(!alert());
        }
        QTRY_COMPARE(sent(path), 1);
        // Compares the whole form, so a field besides "orderId" would fail as well.
        QCOMPARE(server().requestsTo(path).first().form, (QVariantMap{{"orderId", "o1"}}));
        // After a refusal the page is as before: no notification, the same listed order, and still
        // the one load from opening.
        if (!accepted) {
            QTRY_COMPARE(hud.find("订单当前状态不能进行此操作").kind, ProgressHUD::Kind::Error);
            QCOMPARE(posted.count, 0);
            QCOMPARE(m_stack->top(), page);
            QCOMPARE(page->infoDic(), listedOrder(status, {"N", "Y"}));
            QCOMPARE(sent("productOrders/id"), 1);
            return;
        }
        QTRY_COMPARE(posted.count, 1);
        // Listeners get the order's id and nothing else.
        QCOMPARE(heard, (QVariantMap{{"orderId", "o1"}}));
        if (!success.isEmpty()) QTRY_COMPARE(hud.find(success).kind, ProgressHUD::Kind::Success);
        if (pops) {
            // Gone or no longer on top both count as left. The null test comes first because the
            // page may be destroyed during the wait.
            QTRY_VERIFY(!alive || m_stack->top() != alive);
            return;
        }
        // Received: the page stays with status "S", loads the order again and offers the review
        // for the item not yet reviewed.
        QCOMPARE(m_stack->top(), page);
        // Both status keys have to change together, or readers of one of them would see the old
        // state.
        QCOMPARE(page->infoDic().value("appStatus").toString(), QStringLiteral("S"));
        QCOMPARE(page->infoDic().value("status").toString(), QStringLiteral("S"));
        // The first load came with the push, the second follows the receipt.
        QTRY_COMPARE(sent("productOrders/id"), 2);
        QCOMPARE(text(page, "statusLabel"), QStringLiteral("待评价"));
        QVERIFY(page->bottomViewBg()->isVisibleTo(page->view()));
        QCOMPARE(buttonTitle(page->deleteBtn(), page->view()), QStringLiteral("删除订单"));
        QVERIFY(page->commentView()->isVisibleTo(page->view()));
        // The single button that "P" shows has to go, since "S" uses the bottom bar instead.
        QVERIFY(!page->sendTuiKuanButton()->isVisibleTo(page->view()));
    }

    // A refund asked for from "A": the request page, then "退款状态" on the same button, which opens
    // the refund's track.
    void refundFromPaid() {
        // Routed before the tap, so that the request made from the reason page finds an answer.
        answer("common/order/o2o/refund", SimResponse::json(server().successEnvelope(QVariant())));
        LSShoppingOrderController* page = open(listedOrder("A"));
        tap(page->sendTuiKuanButton());
        QTRY_COMPARE(classOf(m_stack->top()), QStringLiteral("Mall_refoundReasonViewController"));
        auto* reason = qobject_cast<Mall_refoundReasonViewController*>(m_stack->top());
        QVERIFY(reason->isFromMall());
        QCOMPARE(reason->orderId(), QStringLiteral("o1"));
        // The second tap comes before the test has waited for any reply, so the page has to
        // remember that a request is under way.
        tap(reason->sumbitBtn());
        tap(reason->sumbitBtn()); // a double tap: one request
        QTRY_COMPARE(classOf(m_stack->top()), QStringLiteral("Mall_refundStatusViewController"));
        // The reason page now lies under the status page but still exists, so its button can be
        // tapped once more; the count below has to stay at 1.
        tap(reason->sumbitBtn()); // accepted: nothing more
        QCOMPARE(sent("common/order/o2o/refund"), 1);
        // The detail page is changed while two other pages cover it. buttonTitle still works there
        // because it measures visibility against the page's own view.
        QCOMPARE(page->infoDic().value("appStatus").toString(), QStringLiteral("AR"));
        QCOMPARE(page->infoDic().value("status").toString(), QStringLiteral("AR"));
        QCOMPARE(buttonTitle(page->sendTuiKuanButton(), page->view()), QStringLiteral("退款状态"));
        QCOMPARE(text(page, "statusLabel"), QStringLiteral("处理中"));
        // At least one load more than the first; the exact number is left open.
        QTRY_VERIFY(sent("productOrders/id") >= 2);
        // Returns past both refund pages in one step, without animation.
        m_stack->nav->popToViewController(page, false);
        QTRY_COMPARE(m_stack->top(), page);
        // The same button that asked for the refund now opens its state, because the status went
        // from "A" to "AR".
        tap(page->sendTuiKuanButton());
        QTRY_COMPARE(classOf(m_stack->top()), QStringLiteral("Mall_refundStatusViewController"));
        auto* track = qobject_cast<Mall_refundStatusViewController*>(m_stack->top());
        QCOMPARE(track->orderId(), QStringLiteral("o1"));
        QVERIFY(track->isFromMall());
    }

    // The last review tells the list and turns the order into "C", which shows no buttons.
    void reviewedAll() {
        auto* list = new Mall_orderListViewController;
        list->setType_order(0);
        LSShoppingOrderController* page = open(listedOrder("S", {"N", "Y"}));
        page->setMallVC(list);
        tap(page->commentBtn());
        QTRY_COMPARE(classOf(m_stack->top()), QStringLiteral("LSEvaluateDetailControllor"));
        auto* review = qobject_cast<LSEvaluateDetailControllor*>(m_stack->top());
        QCOMPARE(review->orderId(), QStringLiteral("o1"));
        // The review page gets the items of the listed order, not the loaded lines, which carry
        // other keys.
        QCOMPARE(review->dataArr(), listedOrder("S", {"N", "Y"}).value("arrAPPProductOrderItem").toList());

        // Reports the finished review directly to the detail page, without sending one, while the
        // review page is still on top.
        page->commitSuccessWithOrderId(QStringLiteral("o1"));
        QCOMPARE(page->infoDic().value("appStatus").toString(), QStringLiteral("C"));
        QCOMPARE(page->infoDic().value("appraisalStatus").toString(), QStringLiteral("Y"));
        // One call for the order marks all its items, including the one that was still "N".
        for (const QVariant& item : page->infoDic().value("arrAPPProductOrderItem").toList())
            QCOMPARE(item.toMap().value("productAppraisalStatus").toString(), QStringLiteral("Y"));
        QCOMPARE(text(page, "statusLabel"), QStringLiteral("交易成功"));
        QVERIFY(!page->bottomViewBg()->isVisibleTo(page->view()));
        QVERIFY(!page->commentView()->isVisibleTo(page->view()));
        delete list;
    }

    // One reviewed item (a notification with its "orderItemId") marks its line; the last one turns
    // the order into "C", takes the pay-and-cancel bar away and lets the table grow by 50 points.
    void oneItemReviewed() {
        QVariantMap order = loadedOrder();
        QVariantList lines;
        // The loaded lines get the same ids as the listed items, as an "orderItemId" is what a
        // review is matched by.
        for (const QString& id : {QStringLiteral("o1-1"), QStringLiteral("o1-2")}) {
            QVariantMap line = orderLine(id, 1, 100);
            line.insert("orderItemId", id);
            line.insert("productAppraisalStatus", "N");
            lines << line;
        }
        order.insert("productOrderItems", lines);
        answerOrder(order);
        // Opened with "W", so that the pay-and-cancel bar exists and its removal can be observed.
        LSShoppingOrderController* page = open(listedOrder("W"));
        QVERIFY(page->btnBackview()->isVisibleTo(page->view()));
        const QRect table = page->tableview()->geometry();
        // Reads the marks from the page at each call, so one lambda serves before and after a
        // change.
        auto marks = [page] {
            QStringList shown;
            for (const QVariant& line : page->productArray())
                shown << line.toMap().value("productAppraisalStatus").toString();
            return shown;
        };
        // An empty id and an id of no line must leave the marks as they are.
        for (const QString& unknown : {QString(), QStringLiteral("o9-9")}) {
            page->commentSuccedd({QStringLiteral("commentSuccess"), {}, {{"orderItemId", unknown}}});
            QCOMPARE(marks(), (QStringList{"N", "N"}));
        }
        // The second line goes first, so the mark has to follow the id and not the position.
        page->commentSuccedd({QStringLiteral("commentSuccess"), {}, {{"orderItemId", "o1-2"}}});
        QCOMPARE(marks(), (QStringList{"N", "Y"}));
        // With one line still "N" the order keeps its status, its bar and its table size.
        QCOMPARE(page->infoDic().value("appStatus").toString(), QStringLiteral("W"));
        QVERIFY(page->btnBackview());
        QCOMPARE(page->tableview()->geometry(), table);

        // Now no line is left at "N", and this turns the order from "W" into "C".
        page->commentSuccedd({QStringLiteral("commentSuccess"), {}, {{"orderItemId", "o1-1"}}});
        QCOMPARE(marks(), (QStringList{"Y", "Y"}));
        QCOMPARE(page->infoDic().value("appraisalStatus").toString(), QStringLiteral("Y"));
        QCOMPARE(page->infoDic().value("appStatus").toString(), QStringLiteral("C"));
        // The top edge stays and the height grows by 50, so the table reaches into the space that
        // the bar gives up.
        QCOMPARE(page->tableview()->geometry(), QRect(0, table.y(), Screen::width(), table.height() + 50));
        // Waits for the getter to return null, since the bar need not be gone when the call
        // returns.
        QTRY_VERIFY(!page->btnBackview());
        // The bars are set again without the removed bar: status "C" shows none.
        page->initView();
        QCOMPARE(text(page, "statusLabel"), QStringLiteral("交易成功"));
        QVERIFY(!page->bottomViewBg()->isVisibleTo(page->view()));
    }

    // Set, the flag makes the next appearance load nothing and is cleared by it; the appearance
    // after loads again. The two empty actions change nothing and send nothing.
    void openAddressSkipsOneLoad() {
        LSShoppingOrderController* page = open(listedOrder("W"));
        QVERIFY(!page->isOpenAddress());
        // Kept to prove at the end that neither the empty actions nor the reappearances touch the
        // listed order.
        const QVariantMap info = page->infoDic();
        page->updateOrder();
        page->segAddress(page);
        QCOMPARE(page->infoDic(), info);
        page->setIsOpenAddress(true);
        QVERIFY(page->isOpenAddress());
        // The expected totals after each return: opening made 1 load, the first return skips its
        // own and leaves 1, the second return loads and makes 2.
        for (const int loads : {1, 2}) {
            // Covering the page and popping back is what makes it appear again.
            m_stack->push(rootPage(QStringLiteral("地址")));
            QTRY_VERIFY(m_stack->top() != page);
            m_stack->nav->popToViewController(page, false);
            QTRY_COMPARE(m_stack->top(), page);
            // Cleared by the first return and still clear after the second, so one setting skips a
            // single load.
            QVERIFY(!page->isOpenAddress());
            QTRY_COMPARE(sent("productOrders/id"), loads);
            QTRY_VERIFY(!ProgressHUD::isVisible());
        }
        QCOMPARE(page->infoDic(), info);
    }

    // Buying again hands the loaded lines to the order confirmation as a direct purchase; a line
    // without a field leaves that key out.
    void buyAgain() {
        QVariantMap order = loadedOrder();
        // Lacks the image, the SKU name and the activity, and has a null SKU code. Null and absent
        // have to be treated alike: neither may produce a key in the purchase.
        QVariantMap bare{{"productId", "p3"},
                         {"productName", "抽纸"},
                         {"quantity", 3},
                         {"amount", 1990},
                         {"skuCode", QVariant::fromValue(nullptr)}};
        order.insert("productOrderItems", QVariantList{orderLine("p1", 2, 2590), bare});
        answerOrder(order);
        // In "F" the right button of the bottom bar reads "再次购买".
        LSShoppingOrderController* page = open(listedOrder("F"));
        tap(page->moreBtn());
        QTRY_COMPARE(classOf(m_stack->top()), QStringLiteral("LSCurrentBuyViewController"));
        auto* checkout = qobject_cast<LSCurrentBuyViewController*>(m_stack->top());
        QVERIFY(checkout->isZxLimit());
        // 2 × 2590 + 3 × 1990 = 5180 + 5970 = 11150 fen, the goods alone; the order's freight and
        // coupon are not carried over.
        QCOMPARE(checkout->orderPrice(), Money::fen(2 * 2590 + 3 * 1990));
        // Set for each line whatever the loaded order holds, so both expected products start from
        // these.
        const QVariantMap fixed{{"stock", 100000},
                                {"limitCount", 100000},
                                {"shoppingCartId", ""},
                                {"isZXActivitie", "N"},
                                {"shakeData", ""}};
        QVariantMap first = fixed;
        // The remaining keys are renamed copies: "productImg" becomes "mobileUrl", "quantity"
        // becomes "productQuantity", "amount" becomes "productPrice" and "skuCode" becomes
        // "productSpecificationsCode".
        first.insert({{"productName", "商品p1"},
                      {"mobileUrl", "/mall/product-apple.png"},
                      {"productQuantity", 2},
                      {"productPrice", 2590},
                      {"activitiesId", "a9"},
                      {"productSpecificationsGroupName", "2.5kg装"},
                      {"productSpecificationsCode", "p1-1"},
                      {"productId", "p1"}});
        QVariantMap second = fixed;
        second.insert(
            {{"productName", "抽纸"}, {"productQuantity", 3}, {"productPrice", 1990}, {"productId", "p3"}});
        // Whole maps are compared, so a left-out field that came through as an empty or null key
        // would fail.
        QCOMPARE(checkout->products(), (QVariantList{first, second}));
    }

    // A goods row opens its product; a missing SKU code or activity goes as "".
    void goodsRow() {
        QVariantMap order = loadedOrder();
        // The bare minimum of a line, without name, image, SKU or activity; its row still has to
        // appear and react to a tap.
        order.insert("productOrderItems",
                     QVariantList{QVariantMap{{"productId", "p7"}, {"quantity", 1}, {"amount", 10}}});
        answerOrder(order);
        LSShoppingOrderController* page = open(listedOrder("A"));
        QTRY_VERIFY(page->tableview()->cellForRowAtIndexPath({0, 0}));
        tapRow(page->tableview(), 0);
        QTRY_COMPARE(classOf(m_stack->top()), QStringLiteral("LSShopViewController"));
        // Read through Qt's property system, which needs no declaration of the product page here.
        QCOMPARE(m_stack->top()->property("productId").toString(), QStringLiteral("p7"));
        QCOMPARE(m_stack->top()->property("skuCode"), QVariant(QString("")));
        QCOMPARE(m_stack->top()->property("activitiesId"), QVariant(QString("")));
    }

    // Pay presents the sheet with the listed order; the merchant's phone goes to the dialer, a
    // missing one is said.
    void payAndCall() {
        QVariantMap order = loadedOrder();
        LSShoppingOrderController* page = open(listedOrder("W"));
        // The dialer is shared, so the test counts from what it already holds.
        const int dialed = int(Dialer::shared()->dialedNumbers().size());
        tap(page->contactBtn());
        QCOMPARE(Dialer::shared()->dialedNumbers().size(), dialed + 1);
        QCOMPARE(Dialer::shared()->lastNumber(), QStringLiteral("0571-86001234"));

        // Three ways of having no phone: key left out, null and empty text. The map is reused
        // between passes, so the old entry is removed first.
        for (const QVariant& phone : {QVariant(), QVariant::fromValue(nullptr), QVariant(QString(""))}) {
            order.remove("businessPhone");
            if (phone.isValid()) order.insert("businessPhone", phone);
            answerOrder(order);
            const int before = sent("productOrders/id");
            page->getProductOrder();
            QTRY_COMPARE(sent("productOrders/id"), before + 1);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            // Made anew in each pass, after the load's indicator has gone, so the text has to come
            // from this pass's tap.
            HudRecorder hud;
            tap(page->contactBtn());
            QTRY_VERIFY(hud.statuses.contains(QStringLiteral("暂无商家电话")));
            // Still one more than at the start: the number from the first load must not be dialed
            // again after a reload without one.
            QCOMPARE(Dialer::shared()->dialedNumbers().size(), dialed + 1);
        }

        tap(page->payBtn());
        QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
        auto* sheet = qobject_cast<payOrderViewController*>(page->presentedViewController());
        // The sheet works from the listed order and not from the loaded one, so the two have to
        // agree on the amount; payAmountAsThePaySheet checks that.
        QCOMPARE(sheet->orderMessDic(), listedOrder("W"));
        QVERIFY(sheet->isFromMall());
        // A second tap on 付款 while the sheet is up shows no second sheet.
        page->pay();
        // The cast gives both sides the same pointer type, as QCOMPARE requires.
        QCOMPARE(page->presentedViewController(), static_cast<ViewController*>(sheet));
        QVERIFY(!sheet->presentedViewController());
    }

    // The detail and the pay sheet show one order's "payAmount" alike, in whatever form it comes.
    void payAmountAsThePaySheet_data() {
        // A QVariant, so that numbers and texts reach the page in the form given here.
        QTest::addColumn<QVariant>("payAmount");
        QTest::addColumn<QString>("yuan");
        QTest::newRow("fen") << QVariant(1990) << "19.90";
        QTest::newRow("fen as text") << QVariant("1990") << "19.90";
        // Fractions of a fen are cut off, not rounded: 1990.5 counts as 1990, and so does 1990.6
        // in the next row, which rounding would make 19.91.
        QTest::newRow("a half fen as text") << QVariant("1990.5") << "19.90";
        QTest::newRow("a decimal") << QVariant(1990.6) << "19.90";
        // A text that is no number counts as 0.
        QTest::newRow("no number") << QVariant("abc") << "0.00";
        // Capped at qint64's limit of 9223372036854775807 fen, which is this many yuan.
        QTest::newRow("past the limit") << QVariant("1e300") << "92233720368547758.07";
    }
    void payAmountAsThePaySheet() {
        QFETCH(QVariant, payAmount);
        QFETCH(QString, yuan);
        QVariantMap order = loadedOrder();
        // The amount goes into both orders: the label shows the loaded one, and the sheet is
        // handed the listed one.
        order.insert("payAmount", payAmount);
        answerOrder(order);
        QVariantMap listed = listedOrder("W");
        listed.insert("payAmount", payAmount);
        LSShoppingOrderController* page = open(listed);
        QCOMPARE(text(page, "finalAmountLabel"), yuan + QStringLiteral("元"));
        tap(page->payBtn());
        QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
        auto* sheet = qobject_cast<payOrderViewController*>(page->presentedViewController());
        // The same digits with another frame: "19.90元" on the page, "￥19.90" on the sheet.
        QCOMPARE(sheet->moneyLable()->text(), QStringLiteral("￥") + yuan);
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included after it for the slots to be found and linked.
NW_TEST(ProductOrderDetailTest)
#include "ProductOrderDetailTest.moc"
