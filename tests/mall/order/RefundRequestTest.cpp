/*
 * Opens the refund request page on a navigation stack over a simulated mall server, submits a
 * reason and checks the request sent and what the page does with the answer. The server's route
 * has to be set before the button is tapped, since the tap sends the request. An accepted request
 * must lead to the status page, with the notification and callback that belong to its kind of
 * order. A refused one must trigger neither and, unless the login was taken over, leave the page
 * ready for another try. The fixture and the stack are built anew for each data row.
 */
#include "OrderFixture.h"
#include "mall/order/Mall_refoundReasonViewController.h"
#include "mall/order/Mall_refundStatusViewController.h"
#include "mall/order/OrderNotificationNames.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>

using namespace OrderTest;

// The refund request page: its request per kind of order and what follows the server's answer.
class RefundRequestTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    // Declared after the server and reset before it in cleanup, so the pages go while the server
    // they talk to still exists.
    std::unique_ptr<Stack> m_stack;

    MallApiServerSim& server() { return m_mall->server(); }

    // Makes the server give this envelope to each POST on the path. The envelope is captured by
    // value because the route outlives the call.
    void answer(const QString& path, const QJsonObject& envelope) {
        server().route("POST", server().fullPath(path),
                       [envelope](const SimRequest&) { return SimResponse::json(envelope); });
    }

    // With `calls` null no callback is set, which stands for a page opened from a list row.
    // Otherwise the counter belongs to the caller and must still exist whenever the page runs the
    // callback. The order id and kind are set before the push, so the page has them when it
    // appears.
    Mall_refoundReasonViewController* open(bool fromMall, int* calls = nullptr) {
        auto* page = new Mall_refoundReasonViewController;
        page->setOrderId(fromMall ? QStringLiteral("2026112041004") : QStringLiteral("6003"));
        page->setIsFromMall(fromMall);
        if (calls)
            page->setRefundBlock([calls](const QVariantMap& result) {
                // On failure QVERIFY leaves the lambda before the count goes up, so a result with
                // content also shows as a wrong number of calls.
                QVERIFY(result.isEmpty());
                ++*calls;
            });
        m_stack->push(page);
        return page;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        logInAs(QStringLiteral("10001"));
    }
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
    }

    // An accepted request per kind: its path and fields, the text shown, the notification (product
    // orders only), the callback when one is set, and the status page over the request.
    void accepted_data() {
        QTest::addColumn<bool>("fromMall");
        QTest::addColumn<bool>("callback");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reasonField");
        QTest::newRow("product, from a detail") << true << true << "不想要了"
                                                << "common/order/o2o/refund"
                                                << "remark";
        QTest::newRow("product, from a row, empty reason") << true << false << ""
                                                           << "common/order/o2o/refund"
                                                           << "remark";
        QTest::newRow("service") << false << true << "师傅没有上门 😞"
                                 << "ci/service/refund/apply"
                                 << "buyerMsg";
    }
    void accepted() {
        QFETCH(bool, fromMall);
        QFETCH(bool, callback);
        QFETCH(QString, reason);
        QFETCH(QString, path);
        QFETCH(QString, reasonField);
        // The success carries no data: the page has to go on from the code alone.
        answer(path, server().successEnvelope(QVariant()));
        HudRecorder hud;
        NotificationCounter refunds(OrderNotificationNames::OrderSendTuiKuanSucess);
        QVariantMap posted;
        QObject receiver;
        NotificationCenter::defaultCenter()->addObserver(
            &receiver, OrderNotificationNames::OrderSendTuiKuanSucess,
            [&posted](const Notification& note) { posted = note.userInfo; });
        int calls = 0;
        Mall_refoundReasonViewController* page = open(fromMall, callback ? &calls : nullptr);
        QCOMPARE(page->title(), QStringLiteral("申请退款"));
        page->mTextView()->setPlainText(reason);
        tap(page->sumbitBtn());
        tap(page->sumbitBtn()); // a second tap while the request runs sends nothing more
        QTRY_VERIFY(qobject_cast<Mall_refundStatusViewController*>(m_stack->top()));
        // The page could also have ignored the first tap and sent the second; what counts is that
        // two taps make one request.
        QCOMPARE(server().requestsTo(path).size(), 1);
        const QVariantMap fields = server().requestsTo(path).first().form;
        // The whole form is compared, so an extra field fails too. An empty reason is still sent,
        // as remark with an empty text.
        QCOMPARE(fields, (QVariantMap{{"orderId", page->orderId()}, {reasonField, reason}}));
        QCOMPARE(hud.statuses.first(), QStringLiteral("请稍后..."));
        // This works in both directions: the success text must appear for a product order and must
        // be absent for a service order.
        QCOMPARE(hud.statuses.contains(QStringLiteral("申请退款成功")), fromMall);
        QCOMPARE(refunds.count, fromMall ? 1 : 0);
        if (fromMall) QCOMPARE(posted, (QVariantMap{{"orderId", page->orderId()}}));
        QCOMPARE(calls, callback ? 1 : 0);
        auto* status = qobject_cast<Mall_refundStatusViewController*>(m_stack->top());
        QCOMPARE(status->orderId(), page->orderId());
        QCOMPARE(status->isFromMall(), fromMall);
        // The status page is told where it came from, as its way back depends on that: it then
        // skips the request page.
        QVERIFY(status->isFromReasonVC());
        // Index 0 is the stack's first page and the request is at 1, so the status page was pushed
        // over it and did not replace it.
        QCOMPARE(m_stack->nav->viewControllers().at(1), static_cast<ViewController*>(page));
    }

    // A refused or failed request says why and keeps the reason; once the page has read that the
    // server holds no refund of the order, it can be sent again.
    void refused_data() {
        QTest::addColumn<int>("code"); // 0: the connection drops
        QTest::addColumn<QString>("shown");
        QTest::newRow("300") << 300 << "订单当前状态不能进行此操作";
        // The server sends the same msg for 300 and 400. For 300 that msg is shown, while 400
        // gives the fixed re-login text instead.
        QTest::newRow("400") << 400 << "您的账号已在其他地方登录";
        QTest::newRow("failure") << 0 << "网络异常，请稍后再试";
    }
    void refused() {
        QFETCH(int, code);
        QFETCH(QString, shown);
        const QString path = QStringLiteral("common/order/o2o/refund");
        if (code == 0)
            server().route("POST", server().fullPath(path),
                           [](const SimRequest&) { return SimResponse::drop(); });
        else
            answer(path, server().messageEnvelope(code, "订单当前状态不能进行此操作"));
        // After a failure the page reads the order's refunds; an empty list tells it that none was
        // made, which opens the button again.
        server().setPayload(Mall_refoundReasonViewController::kProductRefundPath, QVariantList());
        HudRecorder hud;
        NotificationCounter refunds(OrderNotificationNames::OrderSendTuiKuanSucess);
        int calls = 0;
        Mall_refoundReasonViewController* page = open(true, &calls);
        page->mTextView()->setPlainText(QStringLiteral("不想要了"));
        tap(page->sumbitBtn());
        if (code == 400) {
            QTRY_COMPARE(alertMessage(), shown);
            // The alert's "取消" leaves the page.
            QVERIFY(alert()->pressButton(QStringLiteral("取消")));
            QTRY_COMPARE(m_stack->nav->viewControllers().size(), 1);
        } else {
            QTRY_VERIFY(hud.statuses.contains(shown));
            QCOMPARE(m_stack->top(), static_cast<ViewController*>(page));
            QCOMPARE(page->mTextView()->toPlainText(), QStringLiteral("不想要了"));
            // It can be sent again, once the page has read that the server holds no refund.
            QTRY_VERIFY(!server().requestsTo(Mall_refoundReasonViewController::kProductRefundPath).isEmpty());
            // A message may still be on show at this point; only the busy indicator means that the
            // reading goes on.
            QTRY_VERIFY(!ProgressHUD::isVisible() || ProgressHUD::kind() != ProgressHUD::Kind::Busy);
            // The count is taken right before the tap, so the check below sees just what this
            // second try adds.
            const qsizetype sent = server().requestsTo(path).size();
            tap(page->sumbitBtn());
            QTRY_VERIFY(server().requestsTo(path).size() > sent);
        }
        QCOMPARE(refunds.count, 0);
        QCOMPARE(calls, 0);
    }
};

NW_TEST(RefundRequestTest)
#include "RefundRequestTest.moc"
