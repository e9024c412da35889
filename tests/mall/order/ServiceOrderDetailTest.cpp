/*
 * Drives the detail page of a service order from its load to leaving it, against a simulated mall
 * server and a page stack. Most tests build a record with orderRecord() and give it to open(),
 * which serves it, pushes the page and waits for the load; they then tap or call the page and
 * check labels, alerts, the top of the stack and the requests the server counted. What the page
 * reports through its change callback gathers in m_results. init() has to run before open(),
 * because it builds the server and the stack and empties m_results. Tests of a failed load push
 * the page themselves.
 */
#include "OrderFixture.h"
#include "account/HudRecorder.h"
#include "mall/MallRequestsSettled.h"
#include "mall/member/Mall_SubmitCommentViewController.h"
#include "mall/order/GoodsModel.h"
#include "mall/order/Mall_orderMessGoodsView.h"
#include "mall/order/Mall_orderMessViewController.h"
#include "mall/order/Mall_refoundReasonViewController.h"
#include "mall/order/Mall_refundStatusViewController.h"
#include "mall/order/payOrderViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Image.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"

using namespace OrderTest;

namespace {
using OrderDetailPage = Mall_orderMessViewController;

// A whole order record as "ci/order/standard/view" gives it.
QVariantMap orderRecord(int status, int goods = 2, const QString& village = QStringLiteral("101")) {
    // The fixture's order is the base; a key inserted below replaces the one it may already hold,
    // as a QVariantMap keeps one value per key.
    QVariantMap order = standardOrder(6100, status, goods);
    QVariantList items;
    for (int i = 0; i < goods; ++i)
        items << QVariantMap{{"productId", 1011 + i},
                             {"productName", QStringLiteral("服务%1").arg(i)},
                             {"productImg", "/mall/service-laundry.png"},
                             {"unit", "件"},
                             {"amount", 1500 + i},
                             {"buyNumber", "2"},
                             {"productCode", QStringLiteral("XY%1").arg(1011 + i)}};
    order.insert("items", items);
    // The default equals the village init() selects. Another id, such as "102", makes buying again
    // or opening a goods item ask for a change of village first.
    order.insert("villageId", village);
    order.insert("merchantId", "m101");
    order.insert("merchantName", "洁衣坊洗衣");
    order.insert("receiptName", "陈明");
    order.insert("phone", "13800000001");
    order.insert("village", "栖木花园");
    order.insert("receiptPlace", "一期1栋1单元1101");
    // Amounts are in fen: 6001 reads ￥60.01 and 5000 reads ￥50.00. They differ so that swapped
    // labels would show, and the odd fen shows that the last digit is kept.
    order.insert("rawAmount", 6001);
    order.insert("payAmount", 5000);
    return order;
}
} // namespace

// The standard service order detail: the load, the labels and goods, the status table and its
// actions, and what it hands back to the list.
class ServiceOrderDetailTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Declared after m_mall, so the stack is destroyed first even without cleanup(), while the
    // server its pages call still stands.
    std::unique_ptr<Stack> m_stack;
    // One entry per call of the change callback, so a check of the size also notices a result
    // handed back twice.
    QList<QVariantMap> m_results;

    MallApiServerSim& server() { return m_mall->server(); }
    // Counts from the moment the server was built, which is why waiting for exactly 1 needs a
    // fresh server for a second page.
    int requests(const QString& path) { return int(server().requestsTo(path).size()); }

    // Pushes the detail of order 6100 in list section 3 and waits until its load has ended.
    OrderDetailPage* open(const QVariantMap& order) {
        // The reply is in place before the page can ask for it.
        server().setPayload(OrderDetailPage::kViewPath, order);
        auto* page = new OrderDetailPage;
        page->setOrderId(QStringLiteral("6100"));
        // A deletion hands this number back as "section", which is how deletion() recognises it.
        page->setSection(3);
        page->setChangeResult([this](const QVariantMap& result) { m_results << result; });
        m_stack->push(page);
        // On failure the QTRY macros leave the enclosing function with a bare return, which a
        // function returning a pointer cannot contain, so a lambda takes it. A failed wait
        // therefore marks the test as failed, but open() goes on and still returns the page.
        [&] { QTRY_COMPARE(requests(OrderDetailPage::kViewPath), 1); }();
        // The HUD is shared: a page below may end it while this page's reply is still on its way.
        [&] { QVERIFY(mallRequestsSettled()); }();
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        return page;
    }

    // A bar button's title while it shows, else "".
    static QString shown(QPushButton* button) {
        // Asking relative to the parent makes the answer independent of whether the window is on
        // screen. A hidden button gives "" even if it still holds a title, which matches the ""
        // entries in the tables below.
        return button->isVisibleTo(button->parentWidget()) ? button->text() : QString();
    }

private Q_SLOTS:
    // Qt Test runs this before each data row, and statusTable() also calls it between its two
    // sides. The server has to exist before its replies are set.
    void init() {
        TestSupport::freshState();
        Timer::setRate(5);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        // The order calls are taken; a test that wants a refusal scripts its own.
        for (const QString& path :
             {OrderDetailPage::kConfirmPath, OrderDetailPage::kCancelPath, OrderDetailPage::kDeletePath})
            server().setPayload(path, QVariantMap());
        m_stack = std::make_unique<Stack>();
        // The rows share one test object, so a result left from the row before would turn an
        // expected size of 1 into 2.
        m_results.clear();
        logInAs(QStringLiteral("10001"));
        // The same village id as orderRecord() gives by default, so buying again and opening goods
        // work without a question.
        selectVillage(QStringLiteral("101"), QStringLiteral("栖木花园"));
    }
    void cleanup() {
        // The stack goes before the server, so no page is left calling a server that is already
        // gone.
        m_stack.reset();
        m_mall.reset();
    }

    void showsTheOrder() {
        OrderDetailPage* page = open(orderRecord(0));
        QCOMPARE(page->title(), QStringLiteral("订单详情"));
        // The whole form is compared, so an additional field would fail as well as a wrong id.
        QCOMPARE(server().requestsTo(OrderDetailPage::kViewPath).first().form,
                 (QVariantMap{{"orderId", "6100"}}));
        QCOMPARE(page->userNameLable()->text(), QStringLiteral("陈明"));
        QCOMPARE(page->phoneLable()->text(), QStringLiteral("13800000001"));
        // Village and place are joined without a separator: "栖木花园" and "一期1栋1单元1101".
        QCOMPARE(page->addressLable()->text(), QStringLiteral("栖木花园一期1栋1单元1101"));
        QCOMPARE(page->merchantLable()->text(), QStringLiteral("洁衣坊洗衣"));
        QCOMPARE(page->orderStatusLable()->text(), QStringLiteral("待付款"));
        // The record has two lines of two pieces, so 3 is neither the number of lines nor the sum
        // of "buyNumber"; the label does not count the items.
        QCOMPARE(page->allBuyCountLable()->text(), QStringLiteral("共3件商品"));
        QCOMPARE(page->orderAmountLable()->text(), QStringLiteral("￥60.01"));
        QCOMPARE(page->realOrderAmountLable()->text(), QStringLiteral("￥50.00"));
        QCOMPARE(page->orderNumLable()->text(), QStringLiteral("FW6100"));
        QCOMPARE(page->orderStarTimeLable()->text(), QStringLiteral("2026-11-30 10:00:00"));
        // Two rows of 84 make 168. The computed height and that of the widget are checked
        // separately, since one could be right without the other.
        QCOMPARE(page->goodsViewHight(), 168);
        QCOMPARE(page->goodsView()->height(), 168);
        // Direct children leave out anything nested inside a row. The list follows the order of
        // the children, and the geometry below confirms that index 1 is the second row, starting
        // at y = 84.
        const QList<Mall_orderMessGoodsView*> goods =
            page->goodsView()->findChildren<Mall_orderMessGoodsView*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(goods.size(), 2);
        QCOMPARE(goods.at(1)->geometry(), QRect(0, 84, page->goodsView()->width(), 84));
        QCOMPARE(goods.at(1)->goodsNameLable()->text(), QStringLiteral("服务1"));
        QCOMPARE(goods.at(1)->goodsUnitLable()->text(), QStringLiteral("单位:件"));
        // The price of one piece, 1501 fen, and not the 30.02 that two pieces cost.
        QCOMPARE(goods.at(1)->goodsPriceLable()->text(), QStringLiteral("￥15.01"));
        QCOMPARE(goods.at(1)->goodsBuyCountLable()->text(), QStringLiteral("x2"));
    }

    void withoutItems() {
        OrderDetailPage* page = open(orderRecord(12, 0));
        // Without lines the area must collapse to nothing instead of keeping room for a row.
        QCOMPARE(page->goodsViewHight(), 0);
        QCOMPARE(page->goodsView()->height(), 0);
        QVERIFY(page->goodsView()->findChildren<Mall_orderMessGoodsView*>().isEmpty());
    }

    // Every status: its text and bar, and what each shown button does.
    void statusTable_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("left");  // title, "" hidden
        QTest::addColumn<QString>("right"); // title, "" hidden
        // The two effect columns hold a small code that statusTable() takes apart: "ask:" and an
        // alert's message, "push:" and the class of the new top page, "post:" and a request path,
        // "pay" for the payment sheet, and "" for no effect.
        QTest::addColumn<QString>("leftDoes");
        QTest::addColumn<QString>("rightDoes");
        const QString del = "ask:确认删除此订单?";
        const QString again = "push:CS_containerViewController";
        const QString refund = "push:Mall_refoundReasonViewController";
        const QString track = "push:Mall_refundStatusViewController";
        QTest::newRow("-1") << -1 << "已取消"
                            << " 删除订单"
                            << " 再次购买" << del << again;
        QTest::newRow("0") << 0 << "待付款"
                           << " 取消订单"
                           << " 立即支付"
                           << "ask:确认取消此订单?"
                           << "pay";
        QTest::newRow("1") << 1 << "待服务"
                           << " 申请退款"
                           << "" << refund << "";
        QTest::newRow("6") << 6 << "待服务"
                           << " 申请退款"
                           << "" << refund << "";
        QTest::newRow("14") << 14 << "待付款"
                            << " 申请退款"
                            << "" << refund << "";
        for (int status : {2, 3, 4, 7, 8, 9})
            QTest::addRow("%d", status) << status << "待服务"
                                        << " 退款状态"
                                        << "" << track << "";
        QTest::newRow("5") << 5 << "已退款"
                           << " 删除订单"
                           << " 退款状态" << del << track;
        QTest::newRow("10") << 10 << "已退款"
                            << " 删除订单"
                            << " 退款状态" << del << track;
        // Confirming is the one action in this table that sends its request at once, without a
        // question or another page.
        QTest::newRow("11") << 11 << "已服务"
                            << " 确认完成"
                            << ""
                            << "post:ci/order/standard/confirm"
                            << "";
        QTest::newRow("12") << 12 << "已完成"
                            << " 评价"
                            << " 再次购买"
                            << "push:Mall_SubmitCommentViewController" << again;
        QTest::newRow("13") << 13 << "已完成"
                            << " 删除订单"
                            << " 再次购买" << del << again;
        // A number the page has no look for: no text, both buttons hidden, and calling the action
        // has no effect.
        QTest::newRow("15") << 15 << ""
                            << ""
                            << ""
                            << ""
                            << "";
    }
    void statusTable() {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, leftDoes);
        QFETCH(QString, rightDoes);
        // Each side on a page of its own.
        for (int side : {OrderDetailPage::kLeftTag, OrderDetailPage::kRightTag}) {
            // Both sides start from the same record on a newly loaded page, so what the left
            // button did cannot influence the right one.
            OrderDetailPage* page = open(orderRecord(status));
            QCOMPARE(page->orderStatusLable()->text(), text);
            QCOMPARE(shown(page->downLeftBtn()), left);
            QCOMPARE(shown(page->downRightBtn()), right);
            // A left button that stands alone takes the whole width of the page.
            if (!left.isEmpty() && right.isEmpty())
                QCOMPARE(page->downLeftBtn()->width(), page->view()->width());
            // statusLook() only names the picture; a name without a picture behind it would give a
            // null image. This is asked for shown buttons alone, as hidden ones need none.
            if (!right.isEmpty())
                QVERIFY(!Image::named(OrderDetailPage::statusLook(status).rightImage).isNull());
            if (!left.isEmpty())
                QVERIFY(!Image::named(OrderDetailPage::statusLook(status).leftImage).isNull());

            QPushButton* button =
                side == OrderDetailPage::kLeftTag ? page->downLeftBtn() : page->downRightBtn();
            const QString expected = side == OrderDetailPage::kLeftTag ? leftDoes : rightDoes;
            // Counts requests to any path, the page's own load included, so an unchanged number
            // afterwards means that the action sent nothing.
            const int posts = int(server().requests().size());
            // Called directly instead of tapped, so that a hidden button is tried too: with status
            // 1 the right one must do nothing.
            page->changeOrderAction(button);
            if (expected.startsWith(QLatin1String("ask:"))) {
                // mid(4) cuts off "ask:"; the branches for "push:" and "post:" cut five
                // characters.
                QTRY_COMPARE(alertMessage(), expected.mid(4));
                QCOMPARE(alert()->title(), QStringLiteral("提示"));
                QCOMPARE(alert()->buttonTitles().size(), 2);
                // Declining matters here: the count of requests is compared further down, and a
                // declined question must leave it as it was.
                QVERIFY(alert()->pressButton(QStringLiteral("返回")));
                QTRY_VERIFY(!alert());
            } else if (expected.startsWith(QLatin1String("push:"))) {
                QTRY_COMPARE(classOf(m_stack->top()), expected.mid(5));
            } else if (expected == QLatin1String("pay")) {
                QTRY_VERIFY(qobject_cast<payOrderViewController*>(page->presentedViewController()));
                auto* sheet = qobject_cast<payOrderViewController*>(page->presentedViewController());
                QVERIFY(!sheet->isFromMall());
                // The sheet gets the record as the page holds it, not just an order number.
                QCOMPARE(sheet->orderMessDic(), page->orderMessDic());
            } else if (expected.startsWith(QLatin1String("post:"))) {
                QTRY_COMPARE(requests(expected.mid(5)), 1);
            } else {
                // An empty entry means none of the possible effects: no new page, no sheet and no
                // question.
                QCOMPARE(m_stack->top(), page);
                QVERIFY(!page->presentedViewController());
                QVERIFY(!alert());
            }
            // Questions, the pay sheet and an unknown status send nothing (pushed pages load their own).
            if (!expected.startsWith(QLatin1String("post:")) && !expected.startsWith(QLatin1String("push:")))
                QCOMPARE(int(server().requests().size()), posts);
            QTRY_VERIFY(!ProgressHUD::isVisible());
            // The next side needs a server whose count starts at zero, since open() waits for
            // exactly one load and would find a second. The last round ends with init() too, which
            // leaves Qt Test's own cleanup() something to tear down.
            cleanup();
            init();
        }
    }

    // A status that is no number is no status: no text, and neither paying nor cancelling; a
    // numeric text is read as its number.
    void statusAsText_data() {
        QTest::addColumn<QVariant>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        // QVariant::toInt() gives 0 for a text it cannot read, and 0 is the status waiting for
        // payment. These rows make sure that such a value does not offer paying or cancelling.
        QTest::newRow("empty") << QVariant(QString()) << ""
                               << ""
                               << "";
        QTest::newRow("blank") << QVariant(QStringLiteral(" ")) << ""
                               << ""
                               << "";
        QTest::newRow("letters") << QVariant(QStringLiteral("abc")) << ""
                                 << ""
                                 << "";
        // The list contains a 0 but is not itself a number, so it must not be taken for status 0.
        QTest::newRow("list") << QVariant(QVariantList{0}) << ""
                              << ""
                              << "";
        // Blanks around the digits are ignored, so " 0 " counts as 0 and gets the full look of an
        // unpaid order.
        QTest::newRow("number as text") << QVariant(QStringLiteral(" 0 ")) << "待付款"
                                        << " 取消订单"
                                        << " 立即支付";
    }
    void statusAsText() {
        QFETCH(QVariant, status);
        QFETCH(QString, text);
        QFETCH(QString, left);
        QFETCH(QString, right);
        QVariantMap order = orderRecord(0);
        // Replaces the numeric 0 from orderRecord() with the raw value of the row.
        order.insert("status", status);
        OrderDetailPage* page = open(order);
        QCOMPARE(page->orderStatusLable()->text(), text);
        QCOMPARE(shown(page->downLeftBtn()), left);
        QCOMPARE(shown(page->downRightBtn()), right);
    }

    // Confirming needs no question; the page then offers comment and buy again, and leaving hands
    // back the record with status 12.
    void confirmThenLeave() {
        OrderDetailPage* page = open(orderRecord(11));
        tap(page->downLeftBtn());
        // init() has the server accept the confirmation with an empty payload, so the new text
        // comes from the page's own change of 11 to 12 and not from a status in the reply.
        QTRY_COMPARE(page->orderStatusLable()->text(), QStringLiteral("已完成"));
        QCOMPARE(server().requestsTo(OrderDetailPage::kConfirmPath).first().form,
                 (QVariantMap{{"orderId", "6100"}}));
        QCOMPARE(shown(page->downLeftBtn()), QStringLiteral(" 评价"));
        QCOMPARE(shown(page->downRightBtn()), QStringLiteral(" 再次购买"));
        // The change stays with the page until it is left; the callback has not run yet.
        QVERIFY(m_results.isEmpty());
        page->back(nullptr);
        QTRY_VERIFY(m_stack->top() != page);
        QCOMPARE(m_results.size(), 1);
        // The server's record said 11, so 12 shows that the page updated the record it hands back,
        // while "orderCode" shows that the rest of it is still there.
        QCOMPARE(m_results.first().value("status").toInt(), 12);
        QCOMPARE(m_results.first().value("orderCode").toString(), QStringLiteral("FW6100"));
    }

    void cancelThenLeave() {
        OrderDetailPage* page = open(orderRecord(0));
        tap(page->downLeftBtn());
        QTRY_COMPARE(alertMessage(), QStringLiteral("确认取消此订单?"));
        // The accepting button; statusTable() covers "返回", which sends nothing.
        QVERIFY(alert()->pressButton(QStringLiteral("确认")));
        QTRY_COMPARE(page->orderStatusLable()->text(), QStringLiteral("已取消"));
        QCOMPARE(shown(page->downLeftBtn()), QStringLiteral(" 删除订单"));
        // A cancelled order has the status -1, so a negative number is a real status here and not
        // a sign of failure.
        QCOMPARE(page->orderStatus(), -1);
        page->back(nullptr);
        QTRY_COMPARE(m_results.size(), 1);
        QCOMPARE(m_results.first().value("status").toInt(), -1);
    }

    // A refused action keeps the order; leaving without a change hands nothing back.
    void refusedActionThenLeave() {
        OrderDetailPage* page = open(orderRecord(11));
        // Created before the tap, so that the message is recorded from its start and can be found
        // later.
        HudRecorder hud;
        // Set after open() and in place of the accepting reply from init(), so the next
        // confirmation is refused with this text.
        server().setMessage(OrderDetailPage::kConfirmPath, 300, QStringLiteral("订单当前状态不能进行此操作"));
        tap(page->downLeftBtn());
        QTRY_COMPARE(hud.find(QStringLiteral("订单当前状态不能进行此操作")).kind, ProgressHUD::Kind::Error);
        QCOMPARE(page->orderStatusLable()->text(), QStringLiteral("已服务"));
        // The page has noted no change to hand back, and leaving it below must not run the
        // callback.
        QVERIFY(page->resultDic().isEmpty());
        page->back(nullptr);
        QTRY_VERIFY(m_stack->top() != page);
        QVERIFY(m_results.isEmpty());
    }

    // A deletion hands back the section only, and the page closes.
    void deletion() {
        OrderDetailPage* page = open(orderRecord(13));
        tap(page->downLeftBtn());
        QTRY_COMPARE(alertMessage(), QStringLiteral("确认删除此订单?"));
        QVERIFY(alert()->pressButton(QStringLiteral("确认")));
        QTRY_VERIFY(m_stack->top() != page);
        QCOMPARE(server().requestsTo(OrderDetailPage::kDeletePath).first().form,
                 (QVariantMap{{"orderId", "6100"}}));
        // Comparing the whole list requires exactly one result with these two keys and no order
        // record. The 3 is the section open() set.
        QCOMPARE(m_results, (QList<QVariantMap>{{{"section", 3}, {"useStatus", "deleted"}}}));
    }

    // The refund request's and the comment's callbacks set their statuses and hand them back.
    void refundAndComment_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("after");
        // Status 1 has the refund request on its left button and 12 the comment, so one tap on the
        // same button serves both rows.
        QTest::newRow("refund applied") << 1 << 7;
        QTest::newRow("commented") << 12 << 13;
    }
    void refundAndComment() {
        QFETCH(int, status);
        QFETCH(int, after);
        OrderDetailPage* page = open(orderRecord(status));
        tap(page->downLeftBtn());
        QTRY_VERIFY(m_stack->top() != page);
        // The page that opened decides the branch, not the row; anything other than these two
        // pages fails the check in the else part.
        if (auto* reason = qobject_cast<Mall_refoundReasonViewController*>(m_stack->top())) {
            QCOMPARE(reason->orderId(), QStringLiteral("6100"));
            QVERIFY(!reason->isFromMall());
            // Running the callback by hand stands for a finished refund request. An empty map is
            // enough, since the page sets 7 by itself.
            reason->refundBlock()(QVariantMap());
        } else {
            QVERIFY(qobject_cast<Mall_SubmitCommentViewController*>(m_stack->top()));
            auto* comment = qobject_cast<Mall_SubmitCommentViewController*>(m_stack->top());
            QCOMPARE(comment->orderDic(), page->orderMessDic());
            // init() does not script this path, so the accepted comment is arranged here, before
            // it is submitted.
            server().setPayload(Mall_SubmitCommentViewController::kPath, QVariantMap());
            // The page reads the order as it opens; a comment waits for that read.
            QTRY_VERIFY(ActGate::of(comment)->isOpen());
            comment->submitCommentWithOrderId(6100, 5, QStringLiteral("很好"), QImage());
        }
        QTRY_COMPARE(page->orderStatus(), qint64(after));
        // The expected text comes from the page's own table; statusTable() pins those texts, "待服务"
        // for 7 and "已完成" for 13.
        QCOMPARE(page->orderStatusLable()->text(), OrderDetailPage::statusLook(after).text);
        // Goes back without animation, so that the detail is on top when back() is called.
        m_stack->nav->popToViewController(page, false);
        page->back(nullptr);
        QTRY_COMPARE(m_results.size(), 1);
        QCOMPARE(m_results.first().value("status").toInt(), after);
    }

    // An order of another village: buying again or a goods item only asks; "切换" opens the villages.
    void anotherVillage_data() {
        QTest::addColumn<bool>("goodsItem");
        QTest::newRow("buy again") << false;
        QTest::newRow("goods item") << true;
    }
    void anotherVillage() {
        QFETCH(bool, goodsItem);
        // The order belongs to "102" while init() selected "101". Status 13 offers buying again on
        // the right, and a single goods line is enough for index 0.
        OrderDetailPage* page = open(orderRecord(13, 1, QStringLiteral("102")));
        if (goodsItem)
            page->selectedGoods(0);
        else
            tap(page->downRightBtn());
        QTRY_COMPARE(alertMessage(), QStringLiteral("该商品不属于本小区，是否进行小区切换?"));
        QCOMPARE(alert()->title(), QStringLiteral("温馨提示"));
        // The question comes first: nothing has opened before it is answered.
        QCOMPARE(m_stack->top(), page);
        QVERIFY(alert()->pressButton(QStringLiteral("切换")));
        QTRY_COMPARE(classOf(m_stack->top()), QStringLiteral("PVMyResidentialViewController"));
    }

    // Buying again with a merchant page below returns to it, set up for this order's merchant.
    void merchantPageBelowIsReused() {
        ViewController* merchant = Storyboard::instantiate("CommunityService", "CS_containerViewController");
        QVERIFY(merchant);
        // Values of another merchant, so that finding "m101" later proves the detail page wrote
        // them anew.
        merchant->setProperty("storeId", QStringLiteral("m105"));
        merchant->setProperty("titleStr", QStringLiteral("花语鲜花"));
        m_stack->push(merchant);
        // The merchant page's own requests have to end first, so that the waits in open() are
        // about the detail page.
        QVERIFY(mallRequestsSettled());
        OrderDetailPage* page = open(orderRecord(-1));
        QCOMPARE(page->orderStatus(), qint64(-1));
        page->changeOrderAction(page->downRightBtn());
        QTRY_COMPARE(m_stack->top(), merchant);
        // The stack's root and the merchant page remain. The detail is gone, and no second
        // merchant page was pushed on top.
        QCOMPARE(m_stack->nav->viewControllers().size(), 2);
        QCOMPARE(merchant->property("storeId").toString(), QStringLiteral("m101"));
        QCOMPARE(merchant->property("titleStr").toString(), QStringLiteral("洁衣坊洗衣"));
        QCOMPARE(merchant->property("categoryId").toString(), QString());
    }

    // A goods item of this village opens its service product page with a goods line of its own.
    void goodsItemOpensTheServiceProduct() {
        OrderDetailPage* page = open(orderRecord(12));
        Mall_orderMessGoodsView* second =
            page->goodsView()
                ->findChildren<Mall_orderMessGoodsView*>(QString(), Qt::FindDirectChildrenOnly)
                .at(1);
        tap(second);
        QTRY_COMPARE(classOf(m_stack->top()), QStringLiteral("CS_productDetViewController"));
        ViewController* product = m_stack->top();
        // From the second line: 1011 + 1 = 1012.
        QCOMPARE(product->property("pidStr").toString(), QStringLiteral("1012"));
        QCOMPARE(product->property("pNameStr").toString(), QStringLiteral("服务1"));
        QCOMPARE(product->property("mNameStr").toString(), QStringLiteral("洁衣坊洗衣"));
        QCOMPARE(product->property("merchID").toString(), QStringLiteral("m101"));
        QCOMPARE(product->property("fromStr").toString(), QStringLiteral("orderMess"));
        // The product page starts with nothing chosen, although the order held two pieces at
        // ￥15.01; the same goes for orderCount below.
        QCOMPARE(product->property("totalPrice").value<Money>(), Money());
        QCOMPARE(product->property("totalOrders").toLongLong(), 0);
        const GoodsModelPtr goods = product->property("goods").value<GoodsModelPtr>();
        QVERIFY(goods);
        QCOMPARE(goods->goodsSalePrice, Money::fen(1501));
        // The order's items carry no stock, so this large figure does not come from the record.
        QCOMPARE(goods->goodsStock, 10000000);
        QCOMPARE(goods->orderCount, 0);
        QCOMPARE(goods->productCode, QStringLiteral("XY1012"));
        QCOMPARE(goods->goodsUnit, QStringLiteral("件"));
        QVERIFY(!goods->isSelected);
    }

    // Until an order is shown the bar is hidden and does nothing; a failed load covers the page.
    void withoutAnOrder_data() {
        QTest::addColumn<QVariant>("reply"); // a {code, msg} list, a payload, or none: dropped
        QTest::addColumn<QString>("tip");    // the load-failure view's tip, "" for none
        QTest::newRow("refused") << QVariant(QVariantList{300, "订单不存在"}) << "订单不存在";
        QTest::newRow("dropped") << QVariant() << "网络异常，请稍后再试";
        // The list of one element only wraps the payload: the server sends the text "x" where an
        // order map is expected. The empty tip sends the test to the HUD message instead of the
        // failure view.
        QTest::newRow("not a dictionary") << QVariant(QVariantList{QVariant("x")}) << "";
    }
    void withoutAnOrder() {
        QFETCH(QVariant, reply);
        QFETCH(QString, tip);
        if (!reply.isValid())
            server().setReply(OrderDetailPage::kViewPath, SimResponse::drop());
        else if (reply.toList().size() == 2)
            server().setMessage(OrderDetailPage::kViewPath, reply.toList().at(0).toInt(),
                                reply.toList().at(1).toString());
        // open() cannot be used here, because it would set a whole order as the reply.
        auto* page = new OrderDetailPage;
        page->setOrderId(QStringLiteral("6100"));
        page->setChangeResult([this](const QVariantMap& result) { m_results << result; });
        // Told apart from {code, msg} by its size of 1; an invalid reply gives an empty list and
        // was handled above.
        if (reply.isValid() && reply.toList().size() == 1)
            server().setPayload(OrderDetailPage::kViewPath, reply.toList().first());
        HudRecorder hud;
        m_stack->push(page);
        QTRY_COMPARE(requests(OrderDetailPage::kViewPath), 1);
        // A message may still be showing when the load has ended, so this waits for the busy HUD
        // to end and not for an empty screen.
        QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
        if (tip.isEmpty()) {
            QTRY_COMPARE(hud.find(QStringLiteral("业务更新中")).kind, ProgressHUD::Kind::Image);
        } else {
            QTRY_VERIFY(page->loadFaildView() && page->loadFaildView()->isVisible());
            QCOMPARE(page->loadFaildView()->loadFailTipLabel()->text(), tip);
        }
        // Asked up to the page's view, so a hidden bar around the buttons counts as well; shown()
        // looks no further than the button's parent.
        QVERIFY(!page->downLeftBtn()->isVisibleTo(page->view()));
        QVERIFY(!page->downRightBtn()->isVisibleTo(page->view()));
        // Taken after the load, so the two calls below must add no request, whichever button is
        // passed.
        const int posts = int(server().requests().size());
        page->changeOrderAction(page->downLeftBtn());
        page->changeOrderAction(page->downRightBtn());
        QVERIFY(!alert());
        QVERIFY(!page->presentedViewController());
        QCOMPARE(m_stack->top(), page);
        QCOMPARE(int(server().requests().size()), posts);
        page->back(nullptr);
        QTRY_VERIFY(m_stack->top() != page);
        // Without a loaded order there is no change to report, so the list behind this page is
        // told nothing.
        QVERIFY(m_results.isEmpty());
    }
};

NW_TEST(ServiceOrderDetailTest)
#include "ServiceOrderDetailTest.moc"
