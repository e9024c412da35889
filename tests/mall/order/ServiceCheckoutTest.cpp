/*
 * Takes the service order confirmation page from its address load through a submission to the page
 * that follows, against a simulated mall server. A submission runs in a fixed order: the
 * merchant's hours are read, an alert may ask, the service orders in progress are read, and then
 * the order is sent. The ServiceCheckout struct gives a state in which that path succeeds, and a
 * test replaces the reply it is about before the page reads it. Several tests check that one tap
 * makes at most one order, also when its answer is lost or cancelled. For that the page compares
 * the orders in progress before and after sending, with isOrderOf deciding which record is the
 * order sent.
 */
#include "CheckoutFixture.h"
#include "account/HudRecorder.h"
#include "mall/MallRequestsSettled.h"
#include "mall/member/DeliveryAddress.h"
#include "mall/member/O2O_addressListViewController.h"
#include "mall/member/O2O_editAddressViewController.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/addressCell.h"
#include "mall/order/goodsCell.h"
#include "mall/order/newSubmitOrderViewController.h"
#include "mall/order/payOrderViewController.h"
#include "mall/order/server_lastMessCell.h"
#include "mall/order/server_shopDesCell.h"
#include "mall/order/shopTitleCell.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QInputMethodEvent>

using namespace CheckoutTest;

namespace {
using ServiceCheckoutPage = newSubmitOrderViewController;
const QString kServiceHoursPath = ServiceCheckoutPage::kHoursPath;
const QString kServiceSubmitPath = ServiceCheckoutPage::kSubmitPath;
const QString kServiceAddressPath = ServiceCheckoutPage::kAddressPath;
const QString kServiceOrdersPath = ServiceCheckoutPage::kOrdersPath;

// A page of the service order list holding `orders`.
QVariantMap ordersPage(const QVariantList& orders) {
    // An empty list has no page at all, so totalPage is 0; otherwise the one page holds
    // everything.
    return {{"result", orders}, {"totalPage", orders.isEmpty() ? 0 : 1}};
}

// Builds one chosen line of an order. The price is for a single piece and in fen, so 4500 is shown
// as ￥45.00; the count does not change it.
GoodsModelPtr service(const QString& id, const QString& name, qint64 price, int count) {
    auto goods = std::make_shared<GoodsModel>();
    goods->goodsID = id;
    goods->goodsName = name;
    goods->goodsIcon = QStringLiteral("/mall/service-laundry.png");
    goods->goodsSalePrice = Money::fen(price);
    goods->orderCount = count;
    goods->goodsUnit = QStringLiteral("件");
    goods->isSelected = true;
    return goods;
}

// The merchant's state as the server tells it. In the tests below ING lets the order go on, NO and
// CLOSURE raise an alert, and another value ends the submission. The two tips stay empty.
QVariantMap hours(const QString& business) {
    return {{"result", QVariantMap{{"isBusiness", business}, {"serviceTips", ""}, {"unServiceTips", ""}}}};
}

// Types the text into the field as a person does (one commit, as an input method or a paste does).
void commit(QLineEdit* field, const QString& text) {
    // The text arrives in one input method event and not as key presses, which is how a remark can
    // pass the limit that stops typing. It goes in at the cursor, so existing text stays.
    field->setFocus();
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(field, &typed);
}

// The mall API server with two addresses of 栖木花园 (the second the default), the merchant
// open, no service order in progress and an accepted order with an amount to pay; demo (10001)
// logged in.
struct ServiceCheckout {
    // Members are destroyed in reverse order: the stack with its pages goes first, while the
    // server is still there.
    SimFixture mall{EndpointTable::Server::MallApi, std::make_unique<MallApiServerSim>()};
    std::unique_ptr<Stack> stack;

    ServiceCheckout() {
        Timer::setRate(5);
        // The login and the village come before any page is pushed, because the address request
        // carries both ids.
        logInAs(QStringLiteral("10001"));
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
        // The second value marks the default address when it is "1". The default stands second, so
        // a page that simply took the first address would be noticed.
        server().setPayload(kServiceAddressPath,
                            QVariantList{address("5002", "-1", "林小雨"), address("5001", "1", "陈明")});
        server().setPayload(kServiceHoursPath, hours("ING"));
        server().setPayload(kServiceSubmitPath,
                            QVariantMap{{"id", 7001}, {"payAmount", 7500}, {"status", 0}});
        server().setPayload(kServiceOrdersPath, ordersPage({}));
        stack = std::make_unique<Stack>();
    }

    // The cast is unchecked; it holds because `mall` is built with a MallApiServerSim above.
    MallApiServerSim& server() const { return static_cast<MallApiServerSim&>(mall.server()); }
    int requests(const QString& path) const { return int(server().requestsTo(path).size()); }
    // The order goes out as a JSON body, unlike the other requests here, which are read from their
    // form. Without a submission the map is empty.
    QVariantMap submitted() const {
        const QList<SimRequest> sent = server().requestsTo(kServiceSubmitPath);
        return sent.isEmpty() ? QVariantMap() : sent.last().json.toMap();
    }

    // Pushes the page with 衬衫干洗 ×2 and 羽绒服清洗 ×1 of 洁衣坊洗衣.
    ServiceCheckoutPage* push() {
        // Returns at once, with the address load perhaps still running. The lines, store and price
        // are set before the push, so the page has them when it appears.
        auto* page = new ServiceCheckoutPage;
        page->setOrderArray({service("1011", "衬衫干洗", 1500, 2), service("1012", "羽绒服清洗", 4500, 1)});
        page->setStoreDic({{"storeId", "m101"}, {"storeName", "洁衣坊洗衣"}});
        // The sum of the lines: 2 × 1500 + 1 × 4500 = 7500 fen.
        page->setOrderPrice(Money::fen(7500));
        return stack->push(page);
    }
    // The same, once the address load has ended.
    ServiceCheckoutPage* open() {
        ServiceCheckoutPage* page = push();
        // Both conditions are needed: before the request is sent the indicator may not be up yet,
        // and its absence alone would end the wait too early.
        const bool loaded = QTest::qWaitFor(
            [&] { return requests(kServiceAddressPath) >= 1 && !ProgressHUD::isVisible(); }, 5000);
        // qFail records the failure without leaving the function, so the page is still returned
        // and the test goes on with it.
        if (!loaded) QTest::qFail("the address load did not end", __FILE__, __LINE__);
        return page;
    }

    // Scrolls first, so that the row has a cell. The result is null when there is none or when it
    // is of another class than asked for.
    template <class Cell> static Cell* row(ServiceCheckoutPage* page, int section, int row) {
        page->mTableView()->scrollToRowAtIndexPath({section, row}, TableView::ScrollPosition::Middle, false);
        return qobject_cast<Cell*>(page->mTableView()->cellForRowAtIndexPath({section, row}));
    }
    static server_shopDesCell* remarkRow(ServiceCheckoutPage* page) {
        // In section 1 the shop's title is row 0, the services follow from row 1, and the remark
        // row closes it: with two services it is row 3.
        return row<server_shopDesCell>(page, 1, int(page->orderArray().size()) + 1);
    }
};

// The service order confirmation: its rows, the address load and choice, the remark limit and the
// submission across the merchant's hours.
class ServiceCheckoutTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Just the shared state is reset here. Each test then builds its own ServiceCheckout, which
    // logs in and sets the replies.
    void init() { TestSupport::freshState(); }

    void opensWithRowsAndDefaultAddress() {
        ServiceCheckout checkout;
        ServiceCheckoutPage* page = checkout.open();
        QCOMPARE(page->title(), QStringLiteral("确定订单"));
        QCOMPARE(page->shiFuLable()->text(), QStringLiteral("75.00元"));
        const QVariantMap asked = checkout.server().requestsTo(kServiceAddressPath).first().form;
        QCOMPARE(asked.value("userId").toString(), QStringLiteral("10001"));
        QCOMPARE(asked.value("villageId").toString(), QStringLiteral("101"));
        QCOMPARE(page->addressMessDic().value("id").toString(), QStringLiteral("5001"));
        QCOMPARE(ServiceCheckout::row<addressCell>(page, 0, 0)->userNameLable()->text(),
                 QStringLiteral("陈明"));
        auto* title = ServiceCheckout::row<shopTitleCell>(page, 1, 0);
        QVERIFY(title);
        QVERIFY(title->storeNameLable()->text().contains(QStringLiteral("洁衣坊洗衣")));
        auto* second = ServiceCheckout::row<goodsCell>(page, 1, 2);
        QVERIFY(second);
        QCOMPARE(second->goodsNameLable()->text(), QStringLiteral("羽绒服清洗"));
        QCOMPARE(second->goodsPriceLable()->text(), QStringLiteral("￥45.00"));
        QCOMPARE(ServiceCheckout::remarkRow(page)->goodsMountLable()->text(), QStringLiteral("￥75.00"));
        // The page holds the very field of the remark row, not a copy of its text, so typing in
        // the row reaches the page.
        QCOMPARE(page->beiZhuTextField(), ServiceCheckout::remarkRow(page)->markTextFiled());
        QCOMPARE(ServiceCheckout::row<server_lastMessCell>(page, 2, 0)->goodsMountLable()->text(),
                 QStringLiteral("￥75.00"));
        TableView* table = page->mTableView();
        QCOMPARE(table->rectForRowAtIndexPath({0, 0}).height(), 70.0);
        QCOMPARE(table->rectForRowAtIndexPath({1, 0}).height(), 44.0);
        QCOMPARE(table->rectForRowAtIndexPath({1, 1}).height(), 100.0);
        // Row 3 is the remark row, after the title and two services, and so has a height of its
        // own.
        QCOMPARE(table->rectForRowAtIndexPath({1, 3}).height(), 132.0);
        QCOMPARE(table->rectForRowAtIndexPath({2, 0}).height(), 48.0);
        // The keyboard manager is shared by the whole application, so the page has to switch it
        // off again when it leaves.
        QVERIFY(KeyboardManager::shared()->isEnabled());
        checkout.stack->nav->popViewControllerAnimated(false);
        QTRY_VERIFY(!KeyboardManager::shared()->isEnabled());
    }

    // The address list's outcomes: what is chosen, or what the resident is told.
    void addressLoad_data() {
        QTest::addColumn<QVariant>("reply"); // a payload, a {code, msg} pair as a list, or none: dropped
        QTest::addColumn<QString>("chosen"); // the chosen address id, "" for none
        QTest::addColumn<QString>("told");   // the indicator's text, "" for nothing
        QTest::addColumn<int>("kind");       // ProgressHUD::Kind of it
        QTest::newRow("default second")
            << QVariant(QVariantList{address("5002", "-1", "林小雨"), address("5001", "1", "陈明")}) << "5001"
            << "" << 0;
        // No address has the mark "1" here, so the first of the list is taken, whatever its own
        // mark says.
        QTest::newRow("none default: the first")
            << QVariant(QVariantList{address("5002", "-1", "林小雨"), address("5003", "0", "陈明")}) << "5002"
            << "" << 0;
        QTest::newRow("not a list") << QVariant(QVariantMap{{"total", 0}}) << ""
                                    << "业务更新中" << int(ProgressHUD::Kind::Image);
        QTest::newRow("refused") << QVariant(QVariantList{300, "系统维护"}) << ""
                                 << "暂无收货地址" << int(ProgressHUD::Kind::Error);
        QTest::newRow("dropped") << QVariant() << ""
                                 << "网络异常，请稍后再试" << int(ProgressHUD::Kind::Error);
    }
    void addressLoad() {
        QFETCH(QVariant, reply);
        QFETCH(QString, chosen);
        QFETCH(QString, told);
        QFETCH(int, kind);
        ServiceCheckout checkout;
        if (!reply.isValid())
            checkout.server().setReply(kServiceAddressPath, SimResponse::drop());
        else if (reply.typeId() == QMetaType::QVariantList &&
                 !reply.toList().first().canConvert<QVariantMap>())
            checkout.server().setMessage(kServiceAddressPath, reply.toList().at(0).toInt(),
                                         reply.toList().at(1).toString());
        else
            checkout.server().setPayload(kServiceAddressPath, reply);
        // Recording starts before the page opens, since the messages checked here come from the
        // load itself.
        HudRecorder hud;
        ServiceCheckoutPage* page = checkout.open();
        QCOMPARE(DeliveryAddress::idOf(page->addressMessDic()), chosen);
        if (!told.isEmpty()) QCOMPARE(int(hud.find(told).kind), kind);
    }

    // Code 400: the shared re-login alert, and the page stays.
    void addressLoginTakenOver() {
        ServiceCheckout checkout;
        checkout.server().setMessage(kServiceAddressPath, 400, QStringLiteral("登录失效"));
        ServiceCheckoutPage* page = checkout.open();
        QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        QVERIFY(OrderTest::alert()->pressButton(QStringLiteral("取消")));
        QTRY_VERIFY(!OrderTest::alert());
        QCOMPARE(checkout.stack->top(), page);
    }

    // Without an address the row opens the editor for a new one; back from it, the page loads the
    // addresses again and takes the new one. With addresses it opens the list to choose from.
    void choosingTheAddress() {
        ServiceCheckout checkout;
        // An empty list is a valid answer without addresses, and it decides where a tap on the
        // address row leads.
        checkout.server().setPayload(kServiceAddressPath, QVariantList());
        ServiceCheckoutPage* page = checkout.open();
        auto* empty = ServiceCheckout::row<addressCell>(page, 0, 0);
        QVERIFY(empty->noAddressView()->isVisibleTo(empty));
        tapRow(page->mTableView(), 0, 0);
        auto* editor = qobject_cast<O2O_editAddressViewController*>(checkout.stack->top());
        QVERIFY(editor);
        QVERIFY(editor->addNewAddress());
        QVERIFY(editor->isFromOrder());
        QVERIFY(editor->addressDic().isEmpty());
        const int reads = int(checkout.server().requestsTo(kServiceAddressPath).size());
        // The reply changes while the editor covers the page, as if an address had been saved
        // there. The editor itself is left without saving anything.
        checkout.server().setPayload(kServiceAddressPath, QVariantList{address("5009", "-1", "王芳")});
        checkout.stack->nav->popViewControllerAnimated(false);
        // Exactly one more reading: coming back must load the addresses again, but not twice.
        QTRY_COMPARE(checkout.server().requestsTo(kServiceAddressPath).size(), reads + 1);
        QTRY_COMPARE(page->addressMessDic().value("id").toString(), QStringLiteral("5009"));
        QTRY_VERIFY(!ProgressHUD::isVisible());

        // The same tap leads elsewhere now, because the page holds an address since the last load.
        tapRow(page->mTableView(), 0, 0);
        auto* list = qobject_cast<O2O_addressListViewController*>(checkout.stack->top());
        QVERIFY(list);
        QVERIFY(list->isFromOrder());
        QCOMPARE(list->villageId(), QStringLiteral("101"));
    }

    // Another village chosen while a page covers the checkout, before the old village's addresses
    // came: that answer is dropped, and shown again the page reads the new village's addresses, so
    // no address of the old village goes out with an order of the new one.
    void villageChangedWhileCovered() {
        ServiceCheckout checkout;
        // The answer to the first address request is kept back until releaseHeld, so the village
        // can change while the request is under way.
        checkout.server().setAfterHandling(checkout.server().fullPath(kServiceAddressPath),
                                           SimResponse::Mode::Held, 0, 1);
        // push() and not open(), which would wait for a load that cannot end while its answer is
        // held.
        ServiceCheckoutPage* page = checkout.push();
        QTRY_COMPARE(checkout.requests(kServiceAddressPath), 1);
        checkout.stack->push(new ViewController);
        chooseOtherVillage(checkout.server(), kServiceAddressPath);
        QCOMPARE(checkout.server().releaseHeld(), 1);
        // Without this wait the check below would also pass because the old answer had not arrived
        // yet, and not because the page dropped it.
        QVERIFY(mallRequestsSettled());
        QVERIFY(page->addressMessDic().isEmpty());

        checkout.stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(checkout.requests(kServiceAddressPath), 2);
        QCOMPARE(checkout.server().requestsTo(kServiceAddressPath).last().form.value("villageId").toString(),
                 QStringLiteral("102"));
        QTRY_COMPARE(page->addressMessDic().value("id").toString(), QStringLiteral("6001"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // The new village has one address and the old one had two; a size of 1 shows that the
        // lists were not joined.
        QCOMPARE(page->allDressArr().size(), 1);
    }

    // Typing stops at 50 units; a paste may pass them and is refused at submission; deleting
    // always works.
    void remarkLimit() {
        ServiceCheckout checkout;
        ServiceCheckoutPage* page = checkout.open();
        QLineEdit* remark = ServiceCheckout::remarkRow(page)->markTextFiled();
        QTest::keyClicks(remark, QString(49, QLatin1Char('a')));
        // There is room for one more character: "b" makes 50, then "c" and "d" are refused.
        QTest::keyClicks(remark, QStringLiteral("bcd"));
        QCOMPARE(remark->text(), QString(49, QLatin1Char('a')) + QLatin1Char('b'));
        QCOMPARE(page->remark(), remark->text());
        QTest::keyClick(remark, Qt::Key_Backspace);
        QCOMPARE(remark->text().size(), 49);
        // The committed text has 8 characters, and 49 + 8 = 57 passes the limit of 50 without
        // being cut.
        commit(remark, QStringLiteral("请上门前电话联系"));
        QCOMPARE(remark->text().size(), 57);
        QCOMPARE(page->remark(), remark->text());
        // The reload fills the remark row again, so its text must come back from what the page has
        // kept.
        page->mTableView()->reloadData();
        QCOMPARE(ServiceCheckout::remarkRow(page)->markTextFiled()->text(), page->remark());
    }

    // The submission from the tap to the page it opens, by the merchant's hours, the remark and
    // the address.
    void submitFlow_data() {
        QTest::addColumn<QString>("business");
        QTest::addColumn<QString>("answer"); // the alert's button, "" for no alert
        QTest::addColumn<QString>("remark");
        QTest::addColumn<bool>("withAddress");
        QTest::addColumn<int>("payAmount");
        // "pay" is the payment sheet, "list" the service order list, "pop" means that the page
        // leaves and "stay" that nothing follows. Any other text is the message expected on the
        // indicator.
        QTest::addColumn<QString>("outcome"); // "pay", "list", "pop", "stay", or a status message
        QTest::newRow("open, to pay") << "ING"
                                      << ""
                                      << "" << true << 7500 << "pay";
        // With a payAmount of 0 there is nothing to pay, so the page goes straight to the order
        // list and shows no payment sheet.
        QTest::newRow("open, nothing to pay") << "ING"
                                              << ""
                                              << "" << true << 0 << "list";
        QTest::newRow("resting, 取消") << "NO"
                                       << "取消"
                                       << "" << true << 7500 << "stay";
        QTest::newRow("resting, 确认") << "NO"
                                       << "确认"
                                       << "" << true << 7500 << "pay";
        QTest::newRow("closed, 确认") << "CLOSURE"
                                      << "确认"
                                      << "" << true << 7500 << "pop";
        QTest::newRow("closed, 取消") << "CLOSURE"
                                      << "取消"
                                      << "" << true << 7500 << "stay";
        // An unknown state gives neither an alert nor an order; the page stays and can be tried
        // again.
        QTest::newRow("another value") << "SOON"
                                       << ""
                                       << "" << true << 7500 << "stay";
        // Exactly 50 characters are still accepted and the 51 of the next row are not, so the
        // limit itself belongs to the allowed range.
        QTest::newRow("50 characters") << "ING"
                                       << "" << QString(50, QLatin1Char('x')) << true << 7500 << "pay";
        QTest::newRow("51 characters pasted")
            << "ING"
            << "" << QString(51, QLatin1Char('x')) << true << 7500 << "留言信息过多";
        QTest::newRow("no address") << "ING"
                                    << ""
                                    << "" << false << 7500 << "请填写收货地址";
    }
    void submitFlow() {
        QFETCH(QString, business);
        QFETCH(QString, answer);
        QFETCH(QString, remark);
        QFETCH(bool, withAddress);
        QFETCH(int, payAmount);
        QFETCH(QString, outcome);
        ServiceCheckout checkout;
        checkout.server().setPayload(kServiceHoursPath, hours(business));
        checkout.server().setPayload(kServiceSubmitPath, QVariantMap{{"id", 7001}, {"payAmount", payAmount}});
        // This replaces the two addresses set by ServiceCheckout, and has to come before open(),
        // which reads them.
        if (!withAddress) checkout.server().setPayload(kServiceAddressPath, QVariantList());
        ServiceCheckoutPage* page = checkout.open();
        if (!remark.isEmpty()) commit(ServiceCheckout::remarkRow(page)->markTextFiled(), remark);
        // Created after the load has ended, so that just the submission's messages are recorded.
        HudRecorder hud;
        tap(page->submitBtn());
        // The hours are read once in each row, also where the remark or the missing address then
        // ends the submission.
        QTRY_COMPARE(checkout.requests(kServiceHoursPath), 1);
        const QVariantMap asked = checkout.server().requestsTo(kServiceHoursPath).first().form;
        QCOMPARE(asked, (QVariantMap{{"villageId", "101"}, {"orderType", "2"}, {"merchantId", "m101"}}));
        if (!answer.isEmpty()) {
            QTRY_VERIFY(OrderTest::alert());
            QCOMPARE(OrderTest::alert()->title(), QStringLiteral("温馨提示"));
            QCOMPARE(alertMessage(), business == QLatin1String("NO") ? ServiceCheckoutPage::kResting
                                                                     : ServiceCheckoutPage::kClosed);
            QVERIFY(OrderTest::alert()->pressButton(answer));
        }
        // Both outcomes mean that an order was made; the rest of the table must end without a
        // submission.
        const bool sent = outcome == QLatin1String("pay") || outcome == QLatin1String("list");
        if (sent) {
            QTRY_COMPARE(checkout.requests(kServiceSubmitPath), 1);
            // The whole body is compared, so an extra field fails too. The address is 5001, the
            // default one, and not the first of the list.
            QCOMPARE(checkout.submitted(), (QVariantMap{{"userId", "10001"},
                                                        {"merchantId", "m101"},
                                                        {"villageId", "101"},
                                                        {"extraMsg", remark},
                                                        {"deliveryAddressId", "5001"}}));
        }
        if (outcome == QLatin1String("pay")) {
            QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
            auto* sheet = qobject_cast<payOrderViewController*>(page->presentedViewController());
            QVERIFY(!sheet->isFromMall());
            QCOMPARE(sheet->orderMessDic().value("id").toInt(), 7001);
            QCOMPARE(sheet->moneyLable()->text(), QStringLiteral("￥75.00"));
        } else if (outcome == QLatin1String("list")) {
            QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(checkout.stack->top()));
            QCOMPARE(qobject_cast<Mall_orderListViewController*>(checkout.stack->top())->type_order(), 1);
        } else if (outcome == QLatin1String("pop")) {
            QTRY_VERIFY(checkout.stack->top() != page);
        } else if (outcome != QLatin1String("stay")) {
            QTRY_COMPARE(hud.find(outcome).kind, ProgressHUD::Kind::Image);
        }
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // Checked after the indicator has gone: before that, a count of 0 could just mean that the
        // order was still to be sent.
        QCOMPARE(checkout.requests(kServiceSubmitPath), sent ? 1 : 0);
        if (sent || outcome == QLatin1String("pop")) return;
        // Nothing was ordered: the page stays and its button works again.
        QCOMPARE(checkout.stack->top(), page);
        // (The alert's answer runs as the alert goes.)
        const auto retried = [&] {
            tap(page->submitBtn());
            return checkout.requests(kServiceHoursPath) > 1;
        };
        QTRY_VERIFY(retried());
    }

    // The replies that end a submission without an order; the page stays for another try.
    void failedReplies_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("reply"); // a {code, msg} list, a payload, or none: dropped
        QTest::addColumn<QString>("told");
        QTest::addColumn<int>("kind");
        const int error = int(ProgressHUD::Kind::Error);
        QTest::newRow("hours refused")
            << kServiceHoursPath << QVariant(QVariantList{300, "商户信息有误"}) << "商户信息有误" << error;
        QTest::newRow("hours refused without msg")
            << kServiceHoursPath << QVariant(QVariantList{500, ""}) << "数据异常" << error;
        // The outer list only carries the payload: its single entry, the number 1, is what the
        // server sends in place of a dictionary.
        QTest::newRow("hours not a dictionary") << kServiceHoursPath << QVariant(QVariantList{QVariant(1)})
                                                << "业务更新中" << int(ProgressHUD::Kind::Image);
        QTest::newRow("hours dropped") << kServiceHoursPath << QVariant() << "网络异常，请稍后再试" << error;
        QTest::newRow("order refused")
            << kServiceSubmitPath << QVariant(QVariantList{300, "服务已下架"}) << "服务已下架" << error;
        QTest::newRow("order refused without msg")
            << kServiceSubmitPath << QVariant(QVariantList{500, ""}) << "数据异常" << error;
        // The lost answer of an order is told with another text than that of the hours, after the
        // orders in progress have been read again.
        QTest::newRow("order dropped") << kServiceSubmitPath << QVariant() << "网络不给力" << error;
    }
    void failedReplies() {
        QFETCH(QString, path);
        QFETCH(QVariant, reply);
        QFETCH(QString, told);
        QFETCH(int, kind);
        ServiceCheckout checkout;
        if (!reply.isValid())
            checkout.server().setReply(path, SimResponse::drop());
        else if (reply.toList().size() == 2)
            checkout.server().setMessage(path, reply.toList().at(0).toInt(), reply.toList().at(1).toString());
        else
            checkout.server().setPayload(path, reply.toList().first());
        ServiceCheckoutPage* page = checkout.open();
        HudRecorder hud;
        tap(page->submitBtn());
        QTRY_COMPARE(int(hud.find(told).kind), kind);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        // An order whose answer was lost may have been made: the service orders in progress, read
        // before the order and again after it, hold no new one, so none was made.
        if (path == kServiceSubmitPath && !reply.isValid()) {
            QCOMPARE(checkout.requests(kServiceOrdersPath), 2);
            QCOMPARE(
                checkout.server().requestsTo(kServiceOrdersPath).last().form,
                (QVariantMap{{"userId", "10001"}, {"listType", "1"}, {"pageNo", "1"}, {"pageSize", "10"}}));
        }
        QCOMPARE(checkout.stack->top(), page);
        QVERIFY(!page->presentedViewController());
        // The count is taken before the new tap, so that exactly one further hours request must
        // come from it.
        const int asked = checkout.requests(kServiceHoursPath);
        tap(page->submitBtn());
        QTRY_COMPARE(checkout.requests(kServiceHoursPath), asked + 1);
    }

    // 取消 on the busy indicator while the server makes the order: no failure is told, and the
    // service orders read again hold it, so the page goes on as after its success (the pay sheet);
    // the order is not sent twice.
    void cancelledOrderMadeGoesOn() {
        ServiceCheckout checkout;
        // The server takes the order and counts it but gives no answer, so the page stays busy
        // until 取消 is pressed.
        checkout.server().setAfterHandling(checkout.server().fullPath(kServiceSubmitPath),
                                           SimResponse::Mode::Silent, 0, 1);
        ServiceCheckoutPage* page = checkout.open();
        HudRecorder hud;
        tap(page->submitBtn());
        QTRY_COMPARE(checkout.requests(kServiceSubmitPath), 1);
        QCOMPARE(checkout.requests(kServiceOrdersPath), 1); // the orders before it
        // The order as the server would list it. Its lines stand in the opposite order to the
        // page's and the counts are texts, which the comparison has to accept.
        const QVariantMap made{
            {"id", 7001},
            {"status", 0},
            {"payAmount", 7500},
            {"merchantId", "m101"},
            {"villageId", "101"},
            {"extraMsg", ""},
            {"items", QVariantList{QVariantMap{{"productId", "1012"}, {"buyNumber", "1"}},
                                   QVariantMap{{"productId", "1011"}, {"buyNumber", "2"}}}}};
        // The list changes after the page's first reading and before the cancel. Set earlier, the
        // order would already be among those known before the submission and would not count as a
        // new one.
        checkout.server().setPayload(kServiceOrdersPath, ordersPage({made}));
        QTRY_VERIFY(ProgressHUD::hasCancel());
        QVERIFY(ProgressHUD::pressCancel());
        QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
        QCOMPARE(qobject_cast<payOrderViewController*>(page->presentedViewController())
                     ->orderMessDic()
                     .value("id"),
                 QVariant(7001));
        QCOMPARE(checkout.requests(kServiceOrdersPath), 2);
        // Nothing recorded since the tap may be an error, as the cancel ended well for the
        // resident.
        for (const HudRecorder::Shown& shown : hud.shown)
            QVERIFY2(shown.kind != ProgressHUD::Kind::Error, qPrintable(shown.status));
        // The order exists now, so one more tap must not send it again.
        tap(page->submitBtn());
        QCOMPARE(checkout.requests(kServiceSubmitPath), 1);
    }

    // Which record of the service orders is the order sent: its merchant, village, remark, amount
    // and lines (each product's count, in any order), each as the page sent or holds it.
    void isOrderOf_data() {
        QTest::addColumn<QString>("change"); // the field of the listed order changed, "" for none
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("matches");
        QTest::newRow("the order sent") << "" << QVariant() << true;
        // Amounts are compared by value: the text "7500" equals the number 7500.
        QTest::newRow("amount as text") << "payAmount" << QVariant("7500") << true;
        QTest::newRow("another merchant") << "merchantId" << QVariant("m102") << false;
        QTest::newRow("another village") << "villageId" << QVariant("102") << false;
        QTest::newRow("another remark") << "extraMsg" << QVariant("早上来") << false;
        QTest::newRow("another amount") << "payAmount" << QVariant(7400) << false;
        QTest::newRow("another count")
            << "items"
            << QVariant(QVariantList{QVariantMap{{"productId", "1011"}, {"buyNumber", "1"}},
                                     QVariantMap{{"productId", "1012"}, {"buyNumber", "1"}}})
            << false;
        // The line that is left matches in product and count, but the page holds two lines, so a
        // partial match is not enough.
        QTest::newRow("a line less") << "items"
                                     << QVariant(QVariantList{
                                            QVariantMap{{"productId", "1011"}, {"buyNumber", "2"}}})
                                     << false;
        // The invalid value replaces the items, so the record has no lines to compare and cannot
        // be the order.
        QTest::newRow("no lines") << "items" << QVariant() << false;
    }
    void isOrderOf() {
        QFETCH(QString, change);
        QFETCH(QVariant, value);
        QFETCH(bool, matches);
        // One count is a text and the other a number, and the lines are in the opposite order to
        // `lines` below. Unchanged, this record still matches.
        QVariantMap order{{"id", 7001},
                          {"payAmount", 7500},
                          {"merchantId", "m101"},
                          {"villageId", "101"},
                          {"extraMsg", ""},
                          {"items", QVariantList{QVariantMap{{"productId", "1012"}, {"buyNumber", "1"}},
                                                 QVariantMap{{"productId", "1011"}, {"buyNumber", 2}}}}};
        // insert replaces the value under an existing key, so each row differs from the order sent
        // in a single field.
        if (!change.isEmpty()) order.insert(change, value);
        // The user and the address are sent but are absent from the listed order, so they cannot
        // take part in the match.
        const QVariantMap sent{{"userId", "10001"},
                               {"merchantId", "m101"},
                               {"villageId", "101"},
                               {"extraMsg", ""},
                               {"deliveryAddressId", "5001"}};
        const GoodsModelList lines{service("1011", "衬衫干洗", 1500, 2),
                                   service("1012", "羽绒服清洗", 4500, 1)};
        QCOMPARE(ServiceCheckoutPage::isOrderOf(order, sent, lines, Money::fen(7500)), matches);
    }

    // Code 400 on the order: the shared re-login alert, and the page stays.
    void orderLoginTakenOver() {
        ServiceCheckout checkout;
        // The hours are answered as usual here, so the submission gets as far as the order before
        // the login turns out to be lost.
        checkout.server().setMessage(kServiceSubmitPath, 400, QStringLiteral("登录失效"));
        ServiceCheckoutPage* page = checkout.open();
        tap(page->submitBtn());
        QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        QVERIFY(OrderTest::alert()->pressButton(QStringLiteral("取消")));
        QTRY_VERIFY(!OrderTest::alert());
        QCOMPARE(checkout.stack->top(), page);
    }

    // One tap runs to its final reply: taps while the hours alert is up send nothing; once the
    // order was created the page sends nothing more.
    void onceOnly() {
        ServiceCheckout checkout;
        checkout.server().setPayload(kServiceHoursPath, hours("NO"));
        ServiceCheckoutPage* page = checkout.open();
        tap(page->submitBtn());
        QTRY_COMPARE(alertMessage(), ServiceCheckoutPage::kResting);
        // The action is called directly, so the page's own guard is tested and not the alert that
        // lies over the button.
        page->submitAction();
        page->submitAction();
        QCOMPARE(checkout.requests(kServiceHoursPath), 1);
        QVERIFY(OrderTest::alert()->pressButton(QStringLiteral("确认")));
        QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
        page->submitAction();
        // A click near the top left corner of the sheet's view closes it without paying. The order
        // has been made by then, so the order list follows.
        QTest::mouseClick(page->presentedViewController()->view(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(20, 40));
        QTRY_VERIFY(!page->presentedViewController());
        QTRY_VERIFY(qobject_cast<Mall_orderListViewController*>(checkout.stack->top()));
        // The checkout page is still on the stack below the list, so it can be shown again; its
        // earlier success must still hold the button back.
        checkout.stack->nav->popToViewController(page, false);
        page->submitAction();
        // Both counts stay at 1 over five submissions, one by tap and four by direct call, so the
        // guard lasts from the first tap until after the order was made.
        QCOMPARE(checkout.requests(kServiceHoursPath), 1);
        QCOMPARE(checkout.requests(kServiceSubmitPath), 1);
    }
};
} // namespace

NW_TEST(ServiceCheckoutTest)
#include "ServiceCheckoutTest.moc"
