#include "account/AccountFixture.h"
#include "account/HudRecorder.h"
#include "mall/member/PVNewPaymentDetailVC.h"
#include "mall/member/PVNewPaymentVC.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/Storyboard.h"
#include "sim/estate/AdvertServerSim.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "support/WayBack.h"

#include <QTimer>

using namespace AccountTest;

namespace {
QStringList g_log;

void collectLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_log << message;
}

bool running(QTimer* timer) {
    return timer && timer->isActive();
}
} // namespace

// The wallet's pay code: its grouping, the two label forms, renewal every 60 s and on a tap, a
// failure that stops it, and the timers stopped under a covering page and taken up again after.
class PayCodeTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<AdvertServerSim>> m_advert;
    std::unique_ptr<Stack> m_stack;
    int m_served = 0;

    AdvertServerSim& server() { return m_advert->server(); }
    int fetches() { return int(server().requestsTo(PVNewPaymentDetailVC::kPayCodePath).size()); }

    PVNewPaymentVC* open(const QString& code = QStringLiteral("123456789012")) {
        auto* page =
            qobject_cast<PVNewPaymentVC*>(Storyboard::instantiate("MainStoryboard", "PVNewPaymentVC"));
        if (!page) return nullptr;
        page->setDataDic({{"pwd", code}});
        m_stack->push(page);
        return page;
    }
    // Codes 000000000001, 000000000002, ... one per request.
    void serveCodes() {
        server().route(
            "POST", server().fullPath(PVNewPaymentDetailVC::kPayCodePath), [this](const SimRequest&) {
                ++m_served;
                return SimResponse::json(QJsonObject{
                    {"code", 200},
                    {"result",
                     QJsonObject{{"pwd", QStringLiteral("%1").arg(m_served, 12, 10, QLatin1Char('0'))}}}});
            });
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // Real time: the 2 s panel and the busy indicator's 1 s messages are watched as they come.
        Timer::setRate(1);
        m_advert = std::make_unique<RoleSimFixture<AdvertServerSim>>(EndpointTable::Server::Advert);
        m_stack = std::make_unique<Stack>();
        m_served = 0;
        logInAs(QStringLiteral("10001"));
    }
    void cleanup() {
        m_stack.reset();
        m_advert.reset();
        ProgressHUD::dismiss();
    }

    void codeIsGroupedByFour_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("11") << "12345678901"
                            << "";
        QTest::newRow("12") << "123456789012"
                            << "1234   5678   9012";
        QTest::newRow("13") << "1234567890123"
                            << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void codeIsGroupedByFour() {
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(PVNewPaymentVC::getPaymentStr(code), shown);
    }

    // The opener's code with the full-width colon; a tap fetches a new one shown with " : ", the
    // new-code panel for 2 s, and restarts the 60 s.
    void tapRenewsWithTheOtherColon() {
        serveCodes();
        PVNewPaymentVC* page = open();
        QCOMPARE(page->title(), QStringLiteral("付款码支付"));
        QCOMPARE(page->barcodeLblOutlet()->text(), QStringLiteral("付款码：1234   5678   9012"));
        QVERIFY(page->paymentUpdatView1Outlet()->isVisible());
        QVERIFY(!page->paymentUpdatView2Outlet()->isVisible());
        QVERIFY(running(page->paymentTimer()));
        tap(page->paymentUpdatView1BtnOutlet());
        QVERIFY(!running(page->paymentTimer()));
        QCOMPARE(hudText(), QStringLiteral("请稍后..."));
        QTRY_COMPARE(page->barcodeLblOutlet()->text(), QStringLiteral("付款码 : 0000   0000   0001"));
        QVERIFY(page->paymentUpdatView2Outlet()->isVisible());
        QVERIFY(!page->paymentUpdatView1Outlet()->isVisible());
        QVERIFY(running(page->paymentTimer()));
        QTRY_VERIFY(!page->paymentUpdatView2Outlet()->isVisible());
        QVERIFY(page->paymentUpdatView1Outlet()->isVisible());
        QCOMPARE(server().requestsTo(PVNewPaymentDetailVC::kPayCodePath).first().form.value("uid").toString(),
                 QStringLiteral("10001"));
        // A code of another length leaves only the prefix.
        server().setReply(
            PVNewPaymentDetailVC::kPayCodePath,
            SimResponse::json(QJsonObject{{"code", 200}, {"result", QJsonObject{{"pwd", "1234567890123"}}}}));
        server().removeRoute("POST", server().fullPath(PVNewPaymentDetailVC::kPayCodePath));
        tap(page->paymentUpdatView1BtnOutlet());
        QTRY_COMPARE(page->barcodeLblOutlet()->text(), QStringLiteral("付款码 : "));
    }

    // Staying on the page fetches a new code every 60 s.
    void renewsEverySixtySeconds() {
        Timer::setRate(60); // 60 s take one real second
        serveCodes();
        PVNewPaymentVC* page = open();
        QTRY_COMPARE_WITH_TIMEOUT(fetches(), 2, 5000);
        QTRY_COMPARE(page->barcodeLblOutlet()->text(), QStringLiteral("付款码 : 0000   0000   0002"));
        QVERIFY(running(page->paymentTimer()));
    }

    // A failed fetch or another code says so and stops the automatic refresh; a tap starts again.
    void failureStopsTheRenewal_data() {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dropped") << true << "亲，网络不好哦！";
        QTest::newRow("other code") << false << "获取失败";
    }
    void failureStopsTheRenewal() {
        QFETCH(bool, dropped);
        QFETCH(QString, shown);
        server().setReply(PVNewPaymentDetailVC::kPayCodePath,
                          dropped ? SimResponse::drop() : SimResponse::json(QJsonObject{{"code", 500}}));
        PVNewPaymentVC* page = open();
        tap(page->paymentUpdatView1BtnOutlet());
        QTRY_COMPARE(hudText(), shown);
        QVERIFY(!running(page->paymentTimer()));
        QVERIFY(!running(page->updateTimer()));
        QCOMPARE(page->barcodeLblOutlet()->text(), QStringLiteral("付款码：1234   5678   9012"));
        serveCodes();
        tap(page->paymentUpdatView1BtnOutlet());
        QTRY_COMPARE(page->barcodeLblOutlet()->text(), QStringLiteral("付款码 : 0000   0000   0001"));
        QVERIFY(running(page->paymentTimer()));
    }

    // A page over it stops both timers. Back on screen, by the back button or the drag, the
    // new-code panel has ended; a code 60 s old is fetched again at once, a younger one renewed when
    // its 60 s are up. The code's age is the time that passed: the wall clock set meanwhile, back
    // or forward, changes nothing.
    void backOnScreen_data() {
        QTest::addColumn<bool>("drag");
        QTest::addColumn<int>("covered");  // seconds under the other page
        QTest::addColumn<int>("clockSet"); // seconds the wall clock is set by meanwhile
        QTest::newRow("back button, 61 s") << false << 61 << 0;
        QTest::newRow("drag, 61 s") << true << 61 << 0;
        QTest::newRow("back button, 20 s") << false << 20 << 0;
        QTest::newRow("drag, 20 s") << true << 20 << 0;
        QTest::newRow("20 s, clock set back an hour") << false << 20 << -3600;
        QTest::newRow("20 s, clock set back 10 s") << true << 20 << -10;
        QTest::newRow("20 s, clock set on an hour") << false << 20 << 3600;
        QTest::newRow("61 s, clock set back a day") << true << 61 << -86400;
    }
    void backOnScreen() {
        QFETCH(bool, drag);
        QFETCH(int, covered);
        QFETCH(int, clockSet);
        Clock::setNow(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        serveCodes();
        m_stack->nav->awakeFromNib(); // the drag back on, as the storyboard's stacks have it
        PVNewPaymentVC* page = open();
        tap(page->paymentUpdatView1BtnOutlet());
        QTRY_VERIFY(running(page->updateTimer()));
        QVERIFY(running(page->paymentTimer()));
        m_stack->push(rootPage(QStringLiteral("上面")));
        QVERIFY(!running(page->paymentTimer()));
        QVERIFY(!running(page->updateTimer()));

        Clock::advance(covered);
        Clock::setNow(Clock::now().addSecs(clockSet));
        if (drag)
            TestSupport::dragBack(m_stack->nav);
        else
            m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_stack->top(), static_cast<ViewController*>(page));
        QTRY_VERIFY(!page->paymentUpdatView2Outlet()->isVisible());
        QVERIFY(page->paymentUpdatView1Outlet()->isVisible());
        if (covered >= 60) {
            QTRY_COMPARE(fetches(), 2);
            QTRY_COMPARE(page->barcodeLblOutlet()->text(), QStringLiteral("付款码 : 0000   0000   0002"));
            QTRY_VERIFY(running(page->paymentTimer()));
            QCOMPARE(page->paymentTimer()->interval(), Timer::milliseconds(60));
        } else {
            QVERIFY(running(page->paymentTimer()));
            QCOMPARE(page->paymentTimer()->interval(), Timer::milliseconds(60 - covered));
            QCOMPARE(fetches(), 1);
            QCOMPARE(page->barcodeLblOutlet()->text(), QStringLiteral("付款码 : 0000   0000   0001"));
        }
    }

    // After a failed fetch no renewal runs, and coming back starts none for a young code.
    void failedRenewalStaysStoppedWhenBack() {
        Clock::setNow(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        server().setReply(PVNewPaymentDetailVC::kPayCodePath, SimResponse::json(QJsonObject{{"code", 500}}));
        PVNewPaymentVC* page = open();
        tap(page->paymentUpdatView1BtnOutlet());
        QTRY_COMPARE(hudText(), QStringLiteral("获取失败"));
        m_stack->push(rootPage(QStringLiteral("上面")));
        Clock::advance(20);
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_stack->top(), static_cast<ViewController*>(page));
        QVERIFY(!running(page->paymentTimer()));
        QCOMPARE(fetches(), 1);
    }

    // A fetch that fails while a page covers the pay code page tells nothing over that page: its
    // busy indicator goes; back on screen the page shows its code, and no renewal runs.
    void failureUnderACoveringPageSaysNothing_data() {
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QString>("failure");
        QTest::newRow("dropped") << true << "亲，网络不好哦！";
        QTest::newRow("other code") << false << "获取失败";
    }
    void failureUnderACoveringPageSaysNothing() {
        QFETCH(bool, dropped);
        QFETCH(QString, failure);
        server().setReply(PVNewPaymentDetailVC::kPayCodePath,
                          dropped ? SimResponse::drop() : SimResponse::json(QJsonObject{{"code", 500}}));
        PVNewPaymentVC* page = open();
        HudRecorder hud;
        tap(page->paymentUpdatView1BtnOutlet());
        // Covered before the request has gone out.
        m_stack->push(rootPage(QStringLiteral("上面")));
        QTRY_COMPARE(fetches(), 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QVERIFY2(!hud.statuses.contains(failure), qPrintable(hud.statuses.join(u'|')));
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_COMPARE(m_stack->top(), static_cast<ViewController*>(page));
        QCOMPARE(page->barcodeLblOutlet()->text(), QStringLiteral("付款码：1234   5678   9012"));
        QVERIFY(!running(page->paymentTimer()));
        QVERIFY(!hud.statuses.contains(failure));
    }

    // The pay code never reaches the log: replies are logged with "pwd" masked.
    void codeStaysOutOfTheLog() {
        serveCodes();
        PVNewPaymentVC* page = open(QStringLiteral("987654321098"));
        g_log.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectLog);
        tap(page->paymentUpdatView1BtnOutlet());
        QTRY_COMPARE(page->barcodeLblOutlet()->text(), QStringLiteral("付款码 : 0000   0000   0001"));
        qInstallMessageHandler(previous);
        QVERIFY(!g_log.isEmpty());
        for (const QString& line : std::as_const(g_log)) {
            QVERIFY2(!line.contains(QLatin1String("000000000001")), qPrintable(line));
            QVERIFY2(!line.contains(QLatin1String("987654321098")), qPrintable(line));
        }
    }
};

NW_TEST(PayCodeTest)
#include "PayCodeTest.moc"
