#include "DemoDrawer.h"
#include "mall/order/Mall_customizeOrderMessViewController.h"
#include "mall/order/Mall_orderListViewController.h"
#include "mall/order/Mall_refoundReasonViewController.h"
#include "mall/order/Mall_refundStatusViewController.h"
#include "platform/foundation/Timer.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/TestSupport.h"

using namespace OrderTest;

namespace {
MallApiServerSim* mallApiOf(DemoDrawer& demo) {
    return static_cast<MallApiServerSim*>(demo.sandbox.server(EndpointTable::Server::MallApi));
}

// Whether the recorder saw no failure text (no error message).
bool toldNoFailure(const HudRecorder& hud) {
    return std::none_of(hud.shown.cbegin(), hud.shown.cend(), [](const HudRecorder::Shown& shown) {
        return shown.kind == ProgressHUD::Kind::Error;
    });
}
} // namespace

// demo's order acts whose wait the resident cancels after the server did them (the sandbox acts
// and keeps the answer back): no failure is told, the page reads the server again and shows what
// it holds, and nothing is sent twice.
class ActsInDoubtDemoMallTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    // 取消订单 of the waiting custom order 7001: the detail shows it closed with 删除订单, and the
    // list under it, shown again, no longer holds it among the orders in progress.
    void customOrderCancel() {
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        auto* list = new Mall_orderListViewController;
        list->setType_order(2);
        demo.stack->push(list);
        QTRY_VERIFY(idsOf(list->orderList(), "id").contains(QStringLiteral("7001")));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVariantMap order;
        for (const QVariant& row : list->orderList())
            if (row.toMap().value("id").toString() == QLatin1String("7001")) order = row.toMap();
        QList<QVariantMap> told;
        auto* detail = new Mall_customizeOrderMessViewController;
        detail->setOrderDic(order);
        detail->setChangeResult([&told](const QVariantMap& result) { told << result; });
        demo.stack->push(detail);
        QCOMPARE(labelText(detail->view(), "orderStatusLable"), QStringLiteral("待处理"));

        MallApiServerSim* mallApi = mallApiOf(demo);
        const QString path = QStringLiteral("ci/order/cancel");
        mallApi->setAfterHandling(mallApi->fullPath(path), SimResponse::Mode::Silent, 0, 1);
        HudRecorder hud;
        tap(button(detail->view(), "useBtn"));
        QTRY_VERIFY(alert());
        QVERIFY(alert()->pressButton(QStringLiteral("确认")));
        QTRY_COMPARE(mallApi->requestsTo(path).size(), 1);
        QTRY_VERIFY(ProgressHUD::hasCancel());
        QVERIFY(ProgressHUD::pressCancel());

        QTRY_COMPARE(labelText(detail->view(), "orderStatusLable"), QStringLiteral("关闭"));
        QCOMPARE(shownTitle(detail->view(), "useBtn"), QStringLiteral("删除订单"));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(toldNoFailure(hud));
        QCOMPARE(mallApi->requestsTo(path).size(), 1);

        demo.stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(demo.stack->top(), static_cast<ViewController*>(list));
        QTRY_VERIFY(!idsOf(list->orderList(), "id").contains(QStringLiteral("7001")));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY(told.isEmpty());
    }

    // 申请退款 whose wait is cancelled: the page reads the order's refund. One the server made (a
    // paid product order's) is taken as the request accepted, and nothing is sent again; none
    // (a cancelled service order cannot be refunded) leaves the page, whose next tap sends again.
    void refund_data() {
        QTest::addColumn<QString>("orderId");
        QTest::addColumn<bool>("product");
        QTest::addColumn<bool>("made");
        QTest::newRow("product order, refund made") << "2026112041004" << true << true;
        QTest::newRow("service order, none made") << "6001" << false << false;
    }
    void refund() {
        QFETCH(QString, orderId);
        QFETCH(bool, product);
        QFETCH(bool, made);
        DemoDrawer demo;
        demo.start();
        if (QTest::currentTestFailed()) return;
        auto* reason = new Mall_refoundReasonViewController;
        reason->setOrderId(orderId);
        reason->setIsFromMall(product);
        demo.stack->push(reason);
        reason->mTextView()->setPlainText(QStringLiteral("买多了"));

        MallApiServerSim* mallApi = mallApiOf(demo);
        using Page = Mall_refoundReasonViewController;
        const QString path = product ? Page::kProductPath : Page::kServicePath;
        mallApi->setAfterHandling(mallApi->fullPath(path), SimResponse::Mode::Silent, 0, 1);
        HudRecorder hud;
        tap(reason->sumbitBtn());
        QTRY_COMPARE(mallApi->requestsTo(path).size(), 1);
        QTRY_VERIFY(ProgressHUD::hasCancel());
        QVERIFY(ProgressHUD::pressCancel());
        // (The refund status page reads it too.)
        QTRY_VERIFY(
            !mallApi->requestsTo(product ? Page::kProductRefundPath : Page::kServiceRefundPath).isEmpty());
        if (made) {
            QTRY_VERIFY(qobject_cast<Mall_refundStatusViewController*>(demo.stack->top()));
            QVERIFY(hud.statuses.contains(Page::kAccepted));
            reason->submitAction();
        } else {
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(demo.stack->top(), static_cast<ViewController*>(reason));
            tap(reason->sumbitBtn());
        }
        QVERIFY(toldNoFailure(hud));
        QTRY_COMPARE(mallApi->requestsTo(path).size(), made ? 1 : 2);
    }
};

NW_TEST(ActsInDoubtDemoMallTest)
#include "ActsInDoubtDemoMallTest.moc"
