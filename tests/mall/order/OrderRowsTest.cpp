/*
 * Fills the mall's order rows with order maps and reads back what they show, report and send.
 * row() builds a cell on the view of an OrdersHost page and gathers its reports in m_results,
 * while the calls it makes go to a simulated mall server. That lets a test tell a press that only
 * reports from one that pushes a page, asks first or sends a request. Several tests fill the same
 * cell twice, as a list does when it reuses its cells, to show that nothing of the earlier order
 * remains. The last part covers goods lines, product names and the custom orders' row.
 */
#include "OrderFixture.h"
#include "mall/order/GoodsModel.h"
#include "mall/order/LSProductOrderCell.h"
#include "mall/order/Mall_ShopCarGoodsCell.h"
#include "mall/order/Mall_customizeCell.h"
#include "mall/order/Mall_orderGoodsCell.h"
#include "mall/order/Mall_orderLastCell.h"
#include "mall/order/Mall_orderMessGoodsView.h"
#include "mall/order/Mall_orderTitleCell.h"
#include "mall/order/Mall_refoundReasonViewController.h"
#include "mall/order/Mall_refundStatusViewController.h"
#include "mall/order/OrderRereader.h"
#include "mall/order/OrderRowSupport.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/ScrollView.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

using namespace OrderTest;

namespace {
// The page the rows stand on, as the order pages are: their order calls go through its gate, whose
// read of the orders ends at once.
class OrdersHost final : public ViewController, public OrderRereader {
public:
    using OrderRereader::rereadOrders;
    // Ends the read within the same call, so a row's call that goes through the gate never waits
    // for a server here. The using line above keeps the base's functions of the same name visible,
    // which this override would otherwise hide.
    void rereadOrders() override { rereadEnded(true); }
};
} // namespace

// The three kinds of order rows: what they show by status, their buttons, and the calls they make
// themselves.
class OrderRowsTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<Stack> m_stack;
    // The reports of all the rows of one test, oldest first. init() empties it, so first() and
    // last() belong to the table row being run.
    QList<QVariantMap> m_results;

    // Builds a row the way a list page would: with its place, its page and its change callback.
    // The tag 4 is what comes back in the reports, as "index" from the product and custom rows and
    // as "section" from the standard ones. The page's view is the cell's parent and deletes it, so
    // tests never do.
    template <class Row> Row* row() {
        auto* cell = new Row(m_stack->top()->view());
        cell->setTag(4);
        cell->setPresentViewController(m_stack->top());
        cell->setChangeResult([this](const QVariantMap& result) { m_results << result; });
        return cell;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>(new OrdersHost);
        m_results.clear();
    }
    // The stack goes first: the page and its rows are gone before the server that their calls are
    // sent to.
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
    }

    // "main" is the title expected on productBtn and "second" the one on onecMoreBay; an empty
    // text means that no title may be shown there. Only "W" and "SD" use both buttons.
    void productButtons_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("deletable");
        QTest::newRow("W") << "W"
                           << "待付款"
                           << "付款"
                           << "取消" << false;
        QTest::newRow("A") << "A"
                           << "已付款"
                           << "申请退款"
                           << "" << false;
        QTest::newRow("P") << "P"
                           << "处理中"
                           << ""
                           << "" << false;
        QTest::newRow("C") << "C"
                           << "交易成功"
                           << ""
                           << "" << true;
        QTest::newRow("F") << "F"
                           << "交易失败"
                           << ""
                           << "" << true;
        QTest::newRow("S") << "S"
                           << "待评价"
                           << "评价"
                           << "" << true;
        // "AR", "AW" and "AC" look the same to the user. They share their text with "P" but,
        // unlike it, offer the refund status button.
        QTest::newRow("AR") << "AR"
                            << "处理中"
                            << "退款状态"
                            << "" << false;
        QTest::newRow("AW") << "AW"
                            << "处理中"
                            << "退款状态"
                            << "" << false;
        QTest::newRow("AC") << "AC"
                            << "处理中"
                            << "退款状态"
                            << "" << false;
        QTest::newRow("SD") << "SD"
                            << "待评价"
                            << "退款状态"
                            << "评价" << true;
        QTest::newRow("CD") << "CD"
                            << "交易成功"
                            << "退款状态"
                            << "" << true;
        // A status that no other row of the table names must leave the text and the buttons empty,
        // rather than keep those of the "W" order shown before it.
        QTest::newRow("unknown") << "Q"
                                 << ""
                                 << ""
                                 << "" << false;
    }
    // Shown after a "W" order in the same row, so nothing of the earlier order stays.
    void productButtons() {
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFETCH(QString, main);
        QFETCH(QString, second);
        QFETCH(bool, deletable);
        auto* cell = row<LSProductOrderCell>();
        cell->showWithDic(productOrder("o1", "W"));
        cell->showWithDic(productOrder("o2", status));
        QCOMPARE(labelText(cell, "orderStatus"), text);
        QCOMPARE(shownTitle(cell, "productBtn"), main);
        QCOMPARE(shownTitle(cell, "onecMoreBay"), second);
        QCOMPARE(shows(cell, "deleteView"), deletable);
        // "SD": both accent (white titles); "W": the second one outlined.
        if (!second.isEmpty())
            QCOMPARE(cell->onecMoreBay()->styleSheet().contains("color: white"),
                     status == QLatin1String("SD"));
    }

    // One item: its name, kind and one picture; three: a strip 206 points wide without names.
    void productPictures() {
        auto* cell = row<LSProductOrderCell>();
        QVariantMap order = productOrder("o1", "P", 1);
        // The order still has one item, yet the label is expected to say 0: the count comes from
        // "sumNumber" and not from the item list, and a missing value reads as 0.
        order.remove("sumNumber");
        cell->showWithDic(order);
        QCOMPARE(labelText(cell, "orderNumber"), QStringLiteral("o1"));
        QCOMPARE(labelText(cell, "productName"), QStringLiteral("商品0"));
        QCOMPARE(labelText(cell, "qualityName"), QStringLiteral("商品0规格"));
        QCOMPARE(labelText(cell, "orderValue"), QStringLiteral("￥19.99"));
        QCOMPARE(labelText(cell, "productNum"), QStringLiteral("共0件商品"));
        QCOMPARE(labelText(cell, "createTime"), QStringLiteral("2026-11-30 09:00:00"));
        QVERIFY(!shows(cell, "imgscrollView"));
        // findChildren also searches nested widgets, so a size of 1 means that the single picture
        // is the only label anywhere under this view.
        QCOMPARE(cell->bottomContentView()->findChildren<QLabel*>().size(), 1);
        QCOMPARE(cell->bottomContentView()->findChildren<QLabel*>().first()->geometry(),
                 QRect(16, 10, 50, 50));

        // The same cell gets a second order, so the single picture and both names of the first
        // have to go; the count of 0 labels below checks the picture.
        cell->showWithDic(productOrder("o2", "P", 3));
        QVERIFY(shows(cell, "imgscrollView"));
        QVERIFY(!shows(cell, "productName"));
        QVERIFY(!shows(cell, "qualityName"));
        // The sizes fit pictures 50 wide with a gap of 14 before each and after the last: 3 * 64 +
        // 14 = 206. The third then starts at 14 + 2 * 64 = 142, as checked below.
        QCOMPARE(cell->imgscrollView()->contentSize().width(), 206.0);
        QCOMPARE(cell->bottomContentView()->findChildren<QLabel*>().size(), 0);
        // Takes only the labels that sit directly on the strip's content. They come in the order
        // they were added, so at(2) is the third picture.
        const QList<QLabel*> pictures = cell->imgscrollView()->contentView()->findChildren<QLabel*>(
            QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(pictures.size(), 3);
        QCOMPARE(pictures.at(2)->geometry(), QRect(142, 0, 50, 50));
    }

    // "付款" and "评价" are only reported; the refund buttons push their pages for the order.
    void productReports() {
        auto* cell = row<LSProductOrderCell>();
        cell->showWithDic(productOrder("o7", "W"));
        cell->productBtn()->click();
        QCOMPARE(m_results.size(), 1);
        // The report is there as soon as click() returns, so nothing is waited for. The amount is
        // passed on as a whole number of hundredths: 1999 is the ￥19.99 of the label.
        QCOMPARE(m_results.first(),
                 (QVariantMap{{"index", 4},
                              {"useStatus", "pay"},
                              {"newData", QVariantMap{{"payAmount", 1999}, {"orderId", "o7"}}}}));
        cell->showWithDic(productOrder("o7", "SD"));
        // For "SD" the review is on the second button, because the first one is taken by the
        // refund status. Its report carries no "newData".
        cell->onecMoreBay()->click();
        QCOMPARE(m_results.last(), (QVariantMap{{"index", 4}, {"useStatus", "evaluation"}}));
        cell->productBtn()->click();
        QTRY_VERIFY(qobject_cast<Mall_refundStatusViewController*>(m_stack->top()));
        auto* status = qobject_cast<Mall_refundStatusViewController*>(m_stack->top());
        QCOMPARE(status->orderId(), QStringLiteral("o7"));
        QVERIFY(status->isFromMall());
        // Popped without animation, so the rows' page is on top again before the next button
        // pushes from it.
        m_stack->nav->popViewControllerAnimated(false);
        cell->showWithDic(productOrder("o8", "A"));
        cell->productBtn()->click();
        QTRY_VERIFY(qobject_cast<Mall_refoundReasonViewController*>(m_stack->top()));
        QCOMPARE(qobject_cast<Mall_refoundReasonViewController*>(m_stack->top())->orderId(),
                 QStringLiteral("o8"));
        // None of the four presses, nor the two pages they pushed, has sent anything by this
        // point.
        QVERIFY((*m_mall)->requests().isEmpty());
    }

    // The cancel asks first: "返回" sends nothing; "确认" cancels, and code 300 leaves the row as
    // it was with the server's text.
    void productCancelAsksFirst() {
        HudRecorder hud;
        auto* cell = row<LSProductOrderCell>();
        const QVariantMap order = productOrder("o9", "W");
        cell->showWithDic(order);
        cell->onecMoreBay()->click();
        QTRY_COMPARE(alertMessage(), QStringLiteral("确认取消此订单？"));
        QCOMPARE(alert()->title(), QStringLiteral("提示"));
        QVERIFY(alert()->pressButton(QStringLiteral("返回")));
        // Waits until the first alert is gone; otherwise the wait for the second one could be met
        // by the first.
        QTRY_VERIFY(!alert());
        QVERIFY((*m_mall)->requests().isEmpty());

        (*m_mall)->setMessage("orders/cancel", 300, QStringLiteral("订单已发货"));
        cell->onecMoreBay()->click();
        QTRY_VERIFY(alert());
        QVERIFY(alert()->pressButton(QStringLiteral("确认")));
        // The error message shows that the refusal has been handled. Only after it do the checks
        // below prove that the row kept its order, and not merely that the reply was still on its
        // way.
        QTRY_COMPARE(hud.find(QStringLiteral("订单已发货")).kind, ProgressHUD::Kind::Error);
        QCOMPARE((*m_mall)->requestsTo("orders/cancel").first().form.value("orderId").toString(),
                 QStringLiteral("o9"));
        QVERIFY(m_results.isEmpty());
        QCOMPARE(cell->order(), order);
        QCOMPARE(labelText(cell, "orderStatus"), QStringLiteral("待付款"));
    }

    // Every call a row makes itself: its path, the order id, its success text and what it reports.
    void rowCalls_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("success");
        QTest::addColumn<QVariantMap>("reported");
        // rowCalls() shows the order as "W", so this is what the row should report after the
        // cancel: the same order with its status moved to "F". The delete below reports the order
        // as it was.
        QVariantMap cancelled = productOrder("o1", "F");
        QTest::newRow("product cancel")
            << "orders/cancel"
            << "取消订单成功" << QVariantMap{{"index", 4}, {"useStatus", "cacle"}, {"newData", cancelled}};
        QTest::newRow("product delete")
            << "orders/id"
            << "删除订单成功"
            << QVariantMap{{"index", 4}, {"useStatus", "deleted"}, {"newData", productOrder("o1", "W")}};
        // Only "appStatus" is changed on the "W" order, so the comparison also checks that a
        // confirm leaves every other field as it was.
        QVariantMap received = productOrder("o1", "W");
        received.insert("appStatus", "S");
        QTest::newRow("product confirm")
            << "orders/confirm"
            << "确认收货成功" << QVariantMap{{"index", 4}, {"useStatus", "confirm"}, {"newData", received}};
        // An empty success text means that the row says nothing on success; rowCalls() then
        // expects the busy message to be the only one.
        QTest::newRow("standard delete") << "ci/order/standard/delete"
                                         << "" << QVariantMap{{"index", 4}};
        QTest::newRow("standard cancel") << "ci/order/standard/cancel"
                                         << "" << QVariantMap{{"section", 4}, {"tag", 5}, {"status", 0}};
        QTest::newRow("custom delete") << "ci/order/delete"
                                       << "删除成功" << QVariantMap{{"index", 4}, {"useStatus", "deleted"}};
    }
    // The path decides which row is built and how its call starts. The product row's methods are
    // called directly, past the question that productCancelAsksFirst() covers. The standard and
    // custom rows are pressed as a user would, through the button and its alert.
    void rowCalls() {
        QFETCH(QString, path);
        QFETCH(QString, success);
        QFETCH(QVariantMap, reported);
        (*m_mall)->setPayload(path, QVariantMap());
        HudRecorder hud;
        QString expectedId = QStringLiteral("o1");
        if (path.startsWith(QLatin1String("orders/"))) {
            auto* cell = row<LSProductOrderCell>();
            cell->showWithDic(productOrder("o1", "W"));
            if (path == QLatin1String("orders/cancel")) cell->cacelOrderWithOrderId("o1");
            if (path == QLatin1String("orders/id")) cell->deleteOrderWithId("o1");
            if (path == QLatin1String("orders/confirm")) cell->confirmOrderWithId("o1");
        } else if (path == QLatin1String("ci/order/standard/delete")) {
            auto* cell = row<Mall_orderTitleCell>();
            // Each order gets a status whose button is on show: 12 for the title row's delete, 0
            // for the footer's cancel and 4 for the custom row's delete, as the tables further
            // down list them.
            cell->setTitleMessDic(standardOrder(31, 12));
            cell->deleteOrderBtn()->click();
            QTRY_COMPARE(alertMessage(), QStringLiteral("确认删除此订单?"));
            QVERIFY(alert()->pressButton(QStringLiteral("删除")));
            expectedId = QStringLiteral("31");
        } else if (path == QLatin1String("ci/order/standard/cancel")) {
            auto* cell = row<Mall_orderLastCell>();
            cell->setOrederMessDic(standardOrder(32, 0));
            cell->btn1()->click();
            QTRY_COMPARE(alertMessage(), QStringLiteral("确认取消此订单?"));
            QVERIFY(alert()->pressButton(QStringLiteral("确认")));
            expectedId = QStringLiteral("32");
        } else {
            auto* cell = row<Mall_customizeCell>();
            cell->setOrderDic(customOrder(33, 4));
            cell->findChild<QPushButton*>("deletedBtn")->click();
            // The texts are compared exactly, and this one ends in the full-width "？" while the
            // two standard rows' questions end in a plain "?".
            QTRY_COMPARE(alertMessage(), QStringLiteral("确认删除此订单？"));
            QVERIFY(alert()->pressButton(QStringLiteral("确认")));
            expectedId = QStringLiteral("33");
        }
        // The report comes only after the server's answer, so it is waited for; by then the
        // request checked below has been recorded.
        QTRY_COMPARE(m_results.size(), 1);
        QCOMPARE(m_results.first(), reported);
        QCOMPARE(hud.statuses.first(), QStringLiteral("请稍后..."));
        const SimRequest request = (*m_mall)->requestsTo(path).first();
        QCOMPARE(request.form.value("orderId").toString(), expectedId);
        // With no success text the busy message has to be taken down again, and a single entry in
        // "shown" proves that no other message was put up.
        if (success.isEmpty()) {
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(hud.shown.size(), 1);
        } else {
            QCOMPARE(hud.find(success).kind, ProgressHUD::Kind::Success);
        }
    }

    // 400 puts up the shared re-login alert over the list page; the next tap reads the orders again
    // (the page's gate) in place of acting, and a failed request after it says so.
    void rowCallFailures() {
        HudRecorder hud;
        auto* cell = row<LSProductOrderCell>();
        cell->showWithDic(productOrder("o1", "C"));
        (*m_mall)->setMessage("orders/id", 400, QStringLiteral("登录失效"));
        cell->deleteOrderWithId("o1");
        QTRY_COMPARE(alertMessage(), QStringLiteral("您的账号已在其他地方登录"));
        // This button closes the alert without a new login, so the next call starts with the
        // session still refused.
        QVERIFY(alert()->pressButton(QStringLiteral("取消")));
        (*m_mall)->setReply("orders/id", SimResponse::drop());
        cell->deleteOrderWithId("o1");
        // A request that should not be sent gives nothing to wait for, so the queued work is run
        // first. The count of 1 is then still the refused call from the start.
        QVERIFY(TestSupport::runQueued());
        QCOMPARE((*m_mall)->requestsTo("orders/id").size(), 1);
        // The reread has ended by now, so this call goes out, meets the dropped reply and ends in
        // the network message.
        cell->deleteOrderWithId("o1");
        QTRY_COMPARE(hud.find(QStringLiteral("网络异常，请稍后再试")).kind, ProgressHUD::Kind::Error);
        QVERIFY(m_results.isEmpty());
    }

    // "right" is the title of btn2 and "left" that of btn1. The spaces around some titles are part
    // of the button's text and are compared with it.
    void standardRows_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("left");
        QTest::addColumn<bool>("deletable");
        QTest::newRow("-1") << -1 << "已取消"
                            << "  再次购买  "
                            << "" << true;
        QTest::newRow("0") << 0 << "待付款"
                           << "付款"
                           << "取消" << false;
        QTest::newRow("1") << 1 << "待服务"
                           << "  申请退款  "
                           << "" << false;
        QTest::newRow("6") << 6 << "待服务"
                           << "  申请退款  "
                           << "" << false;
        QTest::newRow("5") << 5 << "已退款"
                           << "  退款状态  "
                           << "" << false;
        QTest::newRow("7") << 7 << "待服务"
                           << "  退款状态  "
                           << "" << false;
        QTest::newRow("11") << 11 << "已服务"
                            << "  确认完成  "
                            << "" << false;
        // With status 12 the review takes the right button and buying again moves to the left.
        // Status 13 has no review, and buying again stands on the right.
        QTest::newRow("12") << 12 << "已完成"
                            << "评价"
                            << "  再次购买  " << true;
        QTest::newRow("13") << 13 << "已完成"
                            << "  再次购买  "
                            << "" << true;
        // Reads as unpaid like status 0 and can be paid, but has no cancel button.
        QTest::newRow("14") << 14 << "待付款"
                            << "付款"
                            << "" << false;
        QTest::newRow("20") << 20 << ""
                            << ""
                            << "" << false;
    }
    // The title and footer rows by status, after a status-0 order in the same rows; a press other
    // than the unpaid order's cancel is reported at once.
    void standardRows() {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(QString, right);
        QFETCH(QString, left);
        QFETCH(bool, deletable);
        auto* title = row<Mall_orderTitleCell>();
        auto* footer = row<Mall_orderLastCell>();
        footer->setOrederMessDic(standardOrder(9, 0));
        QVariantMap order = standardOrder(10, status);
        title->setTitleMessDic(order);
        footer->setOrederMessDic(order);
        // The rows hold the order they were given last, and show it.
        QCOMPARE(title->titleMessDic(), order);
        QCOMPARE(footer->orederMessDic(), order);
        QCOMPARE(labelText(title, "orderNumLable"), QStringLiteral("FW10"));
        QCOMPARE(shows(title, "deleteOrderBtn"), deletable);
        QCOMPARE(labelText(footer, "orderStateLable"), text);
        QCOMPARE(labelText(footer, "orderAmountLable"), QStringLiteral("￥50.00"));
        QCOMPARE(labelText(footer, "orderGoodsCountLable"), QStringLiteral("共3件商品"));
        QCOMPARE(labelText(footer, "orderTimeLable"), QStringLiteral("2026-11-30 10:00:00"));
        QCOMPARE(shownTitle(footer, "btn2"), right);
        QCOMPARE(shownTitle(footer, "btn1"), left);
        // An order with no right button has no left one either, as with status 20, so there is
        // nothing to press.
        if (right.isEmpty()) return;
        // Buying again is the one right-hand button without a white title, so the style has to
        // follow the status even when the cell is reused.
        QCOMPARE(footer->btn2()->styleSheet().contains("color: white"),
                 right != QStringLiteral("  再次购买  "));
        footer->btn2()->click();
        // The footer tells its buttons apart by "tag": 6 for btn2 and 5 for btn1. "section" is the
        // 4 set in row(), and "status" is that of the order shown.
        QCOMPARE(m_results.last(), (QVariantMap{{"section", 4}, {"tag", 6}, {"status", status}}));
        // Status 0 is left out because its left button asks before it does anything, so no report
        // would be there yet; rowCalls() covers that path. In this table only status 12 gets here.
        if (!left.isEmpty() && status != 0) {
            footer->btn1()->click();
            QCOMPARE(m_results.last(), (QVariantMap{{"section", 4}, {"tag", 5}, {"status", status}}));
        }
        QVERIFY((*m_mall)->requests().isEmpty());
    }

    // A goods line: name, unit, count and the picture's address joined as a path component.
    void goodsRow() {
        auto* cell = new Mall_orderGoodsCell(m_stack->top()->view());
        cell->setGoodsDic(standardOrder(1, 0).value("items").toList().first().toMap());
        QCOMPARE(labelText(cell, "goodsNameLable"), QStringLiteral("服务0"));
        QCOMPARE(labelText(cell, "goodsNuitLable"), QStringLiteral("单位:次"));
        QCOMPARE(labelText(cell, "buyCountLable"), QStringLiteral("x2"));
        const QString server = EndpointTable::origin(EndpointTable::Server::Image);
        // With or without a leading slash the path gives the same address, with exactly one slash
        // after the server. The direct form below is checked only with a path that brings its own
        // slash.
        for (const char* path : {"/mall/a.png", "mall/a.png"})
            QCOMPARE(OrderRowSupport::componentImageUrl(QLatin1String(path)).toString(),
                     QString(server + "/mall/a.png"));
        QCOMPARE(OrderRowSupport::directImageUrl("/mall/a.png").toString(), QString(server + "/mall/a.png"));
    }

    // A product name from the server is shown as it is, in every order and cart row: markup in
    // it is text, never bold type, a link or a picture read from a file.
    void productNamesArePlainText_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("markup") << "<b>粗体</b><img src=\"file:///etc/passwd\">";
        QTest::newRow("link") << "<a href=\"http://127.0.0.1:9/\">点此</a>";
        // As rich text these would turn into angle brackets and a bare ampersand; as plain text
        // they stay as they were written.
        QTest::newRow("entity") << "&lt;不是标签&gt; &amp;";
    }
    void productNamesArePlainText() {
        QFETCH(QString, name);
        QWidget* parent = m_stack->top()->view();
        const QVariantMap item{{"productName", name}, {"skuCodeName", "500g"}, {"productImg", ""}};
        auto* goodsCell = new Mall_orderGoodsCell(parent);
        goodsCell->setGoodsDic(item);
        auto* productCell = new LSProductOrderCell(parent);
        // Just one item, because the product row shows a name only for a single item; with three
        // it shows the picture strip instead.
        productCell->showWithDic({{"orderId", "1"}, {"arrAPPProductOrderItem", QVariantList{item}}});
        auto* messView = new Mall_orderMessGoodsView(parent);
        messView->loadDataWithGoodsMess(item, nullptr);
        auto* cartCell = new Mall_ShopCarGoodsCell(parent);
        cartCell->setGoods(
            std::make_shared<GoodsModel>(GoodsModel::fromDictionary({{GoodsModel::kNameKey, name}})));
        const QList<QPair<QWidget*, const char*>> shown{{goodsCell, "goodsNameLable"},
                                                        {productCell, "productName"},
                                                        {messView, "goodsNameLable"},
                                                        {cartCell, "goodsNameLable"}};
        for (const auto& [row, labelName] : shown) {
            auto* label = row->findChild<QLabel*>(QLatin1String(labelName));
            QVERIFY2(label, labelName);
            QCOMPARE(label->text(), name);
            // text() returns the same string whatever the format, so the comparison above would
            // pass for a label that renders markup. QLabel's default format guesses from the
            // content, so plain text has to be set outright.
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
    }

    void customRow_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("secondLine");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<bool>("deletable");
        QTest::newRow("1") << 1 << "待处理" << false << ""
                           << "" << false;
        // The second line and its caption appear although the order has no time yet; the time
        // label is then expected to be empty.
        QTest::newRow("2, time null") << 2 << "待服务" << true << "处理时间:"
                                      << "" << false;
        QTest::newRow("3") << 3 << "已完成" << true << "完成时间:"
                           << "2026-11-29 17:00:00" << true;
        QTest::newRow("4") << 4 << "关闭" << true << "完成时间:"
                           << "2026-11-30 12:00:00" << true;
        QTest::newRow("0") << 0 << "" << false << ""
                           << "" << false;
    }
    void customRow() {
        QFETCH(int, status);
        QFETCH(QString, text);
        QFETCH(bool, secondLine);
        QFETCH(QString, caption);
        QFETCH(QString, endTime);
        QFETCH(bool, deletable);
        auto* cell = row<Mall_customizeCell>();
        // Status 4 shows the most: a second line, its time and the delete button. Whatever the
        // cell failed to clear would show up in the rows for status 1 and 0, which have none of
        // these.
        cell->setOrderDic(customOrder(1, 4));
        cell->setOrderDic(customOrder(2, status));
        QCOMPARE(labelText(cell, "orderNumLable"), QStringLiteral("DZ2"));
        QCOMPARE(labelText(cell, "procutNameLable"), QStringLiteral("邻家维修"));
        QCOMPARE(labelText(cell, "orderStatusLable"), text);
        QCOMPARE(shows(cell, "secondTimeNameLabel"), secondLine);
        QCOMPARE(shows(cell, "endTimeLable"), secondLine);
        // The texts count only while the line is on show; a hidden label may hold anything.
        if (secondLine) {
            QCOMPARE(labelText(cell, "secondTimeNameLabel"), caption);
            QCOMPARE(labelText(cell, "endTimeLable"), endTime);
        }
        QCOMPARE(shows(cell, "deletedBtn"), deletable);
        QCOMPARE(labelText(cell, "creatTimeLable"), QStringLiteral("2026-11-28 09:10:00"));
    }
};

NW_TEST(OrderRowsTest)
#include "OrderRowsTest.moc"
