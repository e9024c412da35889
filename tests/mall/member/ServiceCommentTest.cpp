#include "account/AccountFixture.h"
#include "account/HudRecorder.h"
#include "mall/member/Mall_SubmitCommentFooterView.h"
#include "mall/member/Mall_SubmitCommentViewController.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/views/Image.h"
#include "sim/Sandbox.h"
#include "sim/mall/DemoMallOrders.h"
#include "sim/mall/DemoMallServer.h"
#include "sim/mall/MallApiServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QPlainTextEdit>

using namespace AccountTest;

namespace {
QVariantMap commentOrder(const QVariantList& items) {
    QVariantMap order{{"id", 42},
                      {"orderId", "FW42"},
                      {"orderCode", "FW202611213113"},
                      {"merchantName", "安心家政"},
                      {"orderStatus", 5}};
    if (!items.isEmpty()) order.insert("items", items);
    return order;
}

QVariantList twoItems() {
    return {QVariantMap{
                {"productName", "日常保洁"}, {"buyNumber", "2"}, {"unit", "小时"}, {"productImg", "/x.png"}},
            QVariantMap{
                {"productName", "擦玻璃"}, {"buyNumber", "3"}, {"unit", "平方米"}, {"productImg", "/y.png"}}};
}

bool sameImage(const QIcon& icon, const QString& name) {
    return icon.pixmap(22, 22).toImage() == QIcon(Image::named(name)).pixmap(22, 22).toImage();
}
} // namespace

// The service comment: stars, the text as typed, the order id by opener, the record handed back.
class ServiceCommentTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<MallApiServerSim>> m_mall;
    std::unique_ptr<Stack> m_stack;

    MallApiServerSim& server() { return m_mall->server(); }
    QList<SimRequest> requests() { return server().requestsTo(Mall_SubmitCommentViewController::kPath); }

    Mall_SubmitCommentViewController* open(const QVariantMap& order, bool fromEvaluate,
                                           std::function<void(const QVariantMap&)> result = {}) {
        auto* page = new Mall_SubmitCommentViewController;
        page->setOrderDic(order);
        page->setIsFromEvaluate(fromEvaluate);
        if (result) page->setChangeResult(std::move(result));
        m_stack->push(page);
        page->view();
        // The page reads the order as it opens; a tap waits for that read.
        [&] { QTRY_VERIFY(ActGate::of(page)->isOpen()); }();
        return page;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        m_mall = std::make_unique<RoleSimFixture<MallApiServerSim>>(EndpointTable::Server::MallApi);
        m_stack = std::make_unique<Stack>();
        logInAs("10001");
        server().setPayload(Mall_SubmitCommentViewController::kPath, QVariant());
        server().setPayload(Mall_SubmitCommentViewController::kOrderPath,
                            QVariantMap{{"id", 42}, {"status", 12}});
    }
    void cleanup() {
        m_stack.reset();
        m_mall.reset();
    }

    // The stars shown and sent: untouched 5, the second 2, the first 1.
    void stars_data() {
        QTest::addColumn<int>("tapped"); // the star's tag, 0: none
        QTest::addColumn<int>("score");
        QTest::newRow("none") << 0 << 5;
        QTest::newRow("second") << 2001 << 2;
        QTest::newRow("first") << 2000 << 1;
    }
    void stars() {
        QFETCH(int, tapped);
        QFETCH(int, score);
        Mall_SubmitCommentViewController* page =
            open(commentOrder(twoItems()), false, [](const QVariantMap&) {});
        const QList<QPushButton*> starBtns = page->footerView()->starBtns();
        if (tapped) tap(starBtns.at(tapped - Mall_SubmitCommentFooterView::kFirstStarTag));
        for (int i = 0; i < starBtns.size(); ++i)
            QVERIFY(sameImage(starBtns.at(i)->icon(), i < score ? Mall_SubmitCommentFooterView::kFullStar
                                                                : Mall_SubmitCommentFooterView::kEmptyStar));
        tap(page->footerView()->submitBtn());
        QTRY_COMPARE(requests().size(), 1);
        const QVariant star = requests().first().json.toMap().value("commentStar");
        QCOMPARE(star.typeId() == QMetaType::QString, false);
        QCOMPARE(star.toInt(), score);
    }

    // The order id by opener ("orderId" from my reviews, else "id"); the text goes as typed,
    // an empty one too.
    void sentFields_data() {
        QTest::addColumn<bool>("fromEvaluate");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("orderId");
        QTest::newRow("my reviews, empty text") << true << "" << QVariant("FW42");
        QTest::newRow("order list, a text") << false << " 准时，干净 " << QVariant(42);
    }
    void sentFields() {
        QFETCH(bool, fromEvaluate);
        QFETCH(QString, typed);
        QFETCH(QVariant, orderId);
        Mall_SubmitCommentViewController* page =
            open(commentOrder(twoItems()), fromEvaluate, [](const QVariantMap&) {});
        page->footerView()->contentTextView()->insertPlainText(typed);
        QCOMPARE(page->footerView()->placeholderLabel()->text(),
                 typed.isEmpty() ? Mall_SubmitCommentFooterView::kPlaceholder : QString());
        tap(page->footerView()->submitBtn());
        QTRY_COMPARE(requests().size(), 1);
        const QVariantMap body = requests().first().json.toMap();
        QCOMPARE(body.value("orderId").toString(), orderId.toString());
        QCOMPARE(body.value("orderId").typeId() == QMetaType::QString,
                 orderId.typeId() == QMetaType::QString);
        QVERIFY(body.contains("commentMsg"));
        QCOMPARE(body.value("commentMsg").toString(), typed);
    }

    // Accepted: the opener gets the record with "orderStatus" 6 and the page goes.
    void acceptedHandsBackTheOrder() {
        QVariantMap received;
        int calls = 0;
        Mall_SubmitCommentViewController* page =
            open(commentOrder(twoItems()), true, [&](const QVariantMap& order) {
                received = order;
                ++calls;
            });
        QPointer<Mall_SubmitCommentViewController> watched(page);
        QCOMPARE(page->title(), QStringLiteral("提交评价"));
        QCOMPARE(page->view()->findChild<QLabel*>("dingDanContentLabel")->text(),
                 QStringLiteral("FW202611213113"));
        QCOMPARE(page->footerView()->merchantNameLabel()->text(), QStringLiteral("安心家政"));
        QCOMPARE(page->mTableView()->numberOfRowsInSection(0), 2);
        tap(page->footerView()->submitBtn());
        tap(page->footerView()->submitBtn());
        QTRY_COMPARE(calls, 1);
        QCOMPARE(received.value("orderStatus").toInt(), 6);
        QCOMPARE(received.value("orderCode").toString(), QStringLiteral("FW202611213113"));
        QTRY_VERIFY(m_stack->top() != watched.data());
        QCOMPARE(requests().size(), 1);
    }

    // Refused (400 too: its "msg") or failed: the reason shows, the page stays with its choice.
    void refusals_data() {
        QTest::addColumn<int>("code"); // 0: the connection drops
        QTest::addColumn<QString>("shown");
        QTest::newRow("300") << 300 << "订单状态已变更";
        QTest::newRow("400") << 400 << "订单状态已变更";
        QTest::newRow("no reply") << 0 << "网络异常，请稍后再试";
    }
    void refusals() {
        QFETCH(int, code);
        QFETCH(QString, shown);
        if (code)
            server().setMessage(Mall_SubmitCommentViewController::kPath, code,
                                QStringLiteral("订单状态已变更"));
        else
            server().setReply(Mall_SubmitCommentViewController::kPath, SimResponse::drop());
        int calls = 0;
        Mall_SubmitCommentViewController* page =
            open(commentOrder(twoItems()), false, [&](const QVariantMap&) { ++calls; });
        HudRecorder hud;
        tap(page->footerView()->starBtns().at(2));
        page->footerView()->contentTextView()->insertPlainText(QStringLiteral("一般"));
        tap(page->footerView()->submitBtn());
        QTRY_VERIFY(hud.statuses.contains(shown));
        QCOMPARE(hud.find(shown).kind, ProgressHUD::Kind::Error);
        QVERIFY(!alert());
        QCOMPARE(calls, 0);
        QCOMPARE(m_stack->top(), static_cast<ViewController*>(page));
        QCOMPARE(page->score(), 3);
        QCOMPARE(page->footerView()->contentTextView()->toPlainText(), QStringLiteral("一般"));
    }

    // A comment whose answer is lost or whose wait the resident cancels, on the demo mall's order
    // waiting for its comment: the page reads the order again. The server took the comment (the
    // order's "status" 13): the page goes on as after a success, with no failure text, and nothing
    // is commented twice. It did not: a lost answer says so, a cancel says nothing, and the page
    // stays for the next tap, which comments. A read after it that fails leaves it unknown: the
    // next tap reads again and comments nothing.
    void commentInDoubt_data() {
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("readFails");
        for (const bool readFails : {false, true}) {
            const char* read = readFails ? ", its read failing" : "";
            QTest::addRow("lost, taken%s", read) << false << true << readFails;
            QTest::addRow("lost, not taken%s", read) << false << false << readFails;
            QTest::addRow("cancelled, taken%s", read) << true << true << readFails;
            QTest::addRow("cancelled, not taken%s", read) << true << false << readFails;
        }
    }
    void commentInDoubt() {
        QFETCH(bool, cancelled);
        QFETCH(bool, taken);
        QFETCH(bool, readFails);
        // demo logged in on the sandbox, whose mall holds demo's orders.
        m_mall.reset();
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QString error;
        QVERIFY2(sandbox.seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error),
                 qPrintable(error));
        DemoMallServer& mall = *static_cast<DemoMallServer*>(sandbox.server(EndpointTable::Server::MallApi));
        const QString path = Mall_SubmitCommentViewController::kPath;
        const QString orderPath = Mall_SubmitCommentViewController::kOrderPath;
        if (taken)
            mall.setAfterHandling(mall.fullPath(path),
                                  cancelled ? SimResponse::Mode::Held : SimResponse::Mode::Drop, 0, 1);
        int calls = 0;
        // The demo's service order 6014, done and waiting for its comment.
        Mall_SubmitCommentViewController* page =
            open({{"id", 6014}, {"orderCode", "FW202611213113"}, {"merchantName", "安心家政"}}, false,
                 [&](const QVariantMap&) { ++calls; });
        QVERIFY(page);
        const QPointer<Mall_SubmitCommentViewController> watched(page);
        // It reads the order before it comments.
        QTRY_COMPARE(mall.requestsTo(orderPath).size(), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        const qsizetype reads = 1;
        if (readFails) mall.setAfterHandling(mall.fullPath(orderPath), SimResponse::Mode::Garbage, 0, 1);
        HudRecorder hud;
        // Not taken: the server handles nothing until the comment came (and never answers it).
        if (!taken) mall.setSilent(true);
        // Lost and not taken: the comment's wait runs out (its 15 s in 1.5 s); the reads after it
        // wait in real time.
        if (!taken && !cancelled) Timer::setAnswerRate(10);
        tap(page->footerView()->submitBtn());
        QTRY_COMPARE(mall.requestsTo(path).size(), 1);
        Timer::setAnswerRate(1);
        mall.setSilent(false);
        if (cancelled) {
            QTRY_VERIFY(ProgressHUD::hasCancel());
            QVERIFY(ProgressHUD::pressCancel());
        }
        QTRY_COMPARE(mall.requestsTo(orderPath).size(), reads + 1);
        if (readFails) {
            QTRY_VERIFY(!ProgressHUD::isVisible());
            QCOMPARE(calls, 0);
            QCOMPARE(m_stack->top(), static_cast<ViewController*>(page));
            tap(page->footerView()->submitBtn());
            QTRY_COMPARE(mall.requestsTo(orderPath).size(), reads + 2);
            QCOMPARE(mall.requestsTo(path).size(), 1);
        }
        if (taken) {
            QTRY_COMPARE(calls, 1);
            QTRY_VERIFY(m_stack->top() != watched.data());
            if (!readFails) QVERIFY(!hud.statuses.contains(Mall_SubmitCommentViewController::kNetworkTip));
            QVERIFY(!hud.statuses.contains(DemoMallOrders::kNotNow));
            QCOMPARE(mall.requestsTo(path).size(), 1);
            return;
        }
        if (cancelled && !readFails)
            QTRY_VERIFY(!ProgressHUD::isVisible());
        else if (!cancelled)
            QTRY_COMPARE(hud.find(Mall_SubmitCommentViewController::kNetworkTip).kind,
                         ProgressHUD::Kind::Error);
        if (!readFails)
            QCOMPARE(hud.statuses.contains(Mall_SubmitCommentViewController::kNetworkTip), !cancelled);
        QCOMPARE(calls, 0);
        QCOMPARE(m_stack->top(), static_cast<ViewController*>(page));
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tap(page->footerView()->submitBtn());
        QTRY_COMPARE(mall.requestsTo(path).size(), 2);
        QTRY_COMPARE(calls, 1);
        QVERIFY(!hud.statuses.contains(DemoMallOrders::kNotNow));
    }

    // An order without items: the header and the footer only.
    void orderWithoutItems() {
        Mall_SubmitCommentViewController* page = open(commentOrder({}), false);
        QCOMPARE(page->mTableView()->numberOfRowsInSection(0), 0);
        QCOMPARE(page->mTableView()->tableHeaderView()->height(),
                 Mall_SubmitCommentViewController::kHeaderHeight);
        QCOMPARE(page->mTableView()->tableFooterView()->height(), Mall_SubmitCommentFooterView::kHeight);
        QVERIFY(page->footerView()->submitBtn()->isVisible());
    }
};

NW_TEST(ServiceCommentTest)
#include "ServiceCommentTest.moc"
