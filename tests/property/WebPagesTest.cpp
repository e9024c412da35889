#include "account/AccountFixture.h"
#include "mall/home/LSAdViewController.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/Timer.h"
#include "platform/net/Reachability.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/WebEngineModule.h"
#include "platform/services/WebView.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "property/LSShowHTMLViewController.h"
#include "property/O2O_webVIewController.h"
#include "property/PVKQWebViewController.h"
#include "property/PVWebViewVC.h"
#include "sim/http/SimHttpServer.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>

using namespace AccountTest;

namespace {
SimResponse htmlPage(const QString& title) {
    return SimResponse::bytes(
        QStringLiteral("<html><head><title>%1</title></head><body><p>%1 正文</p></body></html>")
            .arg(title)
            .toUtf8(),
        QByteArrayLiteral("text/html; charset=utf-8"));
}

// A loopback port nothing listens on.
quint16 refusedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

bool failureShown(PVBaseViewController* htmlPage) {
    return htmlPage->loadFaildView() && htmlPage->loadFaildView()->isVisible();
}

// A page pushed over the web page, showing a wait of its own (without an owner, as pages show
// theirs).
const QString kCoverWait = QStringLiteral("别的页面在等");
void coverWithAWait(Stack& stack) {
    stack.push(new ViewController);
    ProgressHUD::show(QString(), kCoverWait);
}
bool coverWaitShows() {
    return ProgressHUD::kind() == ProgressHUD::Kind::Busy && ProgressHUD::status() == kCoverWait;
}
} // namespace

// The web pages: what each shows while loading, after a load and after each kind of failure.
class WebPagesTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<SimHttpServer> m_web;
    std::unique_ptr<Stack> m_stack;

    QString address(const QString& path) const { return m_web->url(path).toString(); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_web = std::make_unique<SimHttpServer>();
        QVERIFY(m_web->listen());
        m_web->route("GET", "/a.html", [](const SimRequest&) { return htmlPage(QStringLiteral("第一页")); });
        m_web->route("GET", "/b.html", [](const SimRequest&) { return htmlPage(QStringLiteral("第二页")); });
        m_web->route("GET", "/slow.html", [](const SimRequest&) { return SimResponse::silent(); });
        m_stack = std::make_unique<Stack>();
        AnalyticsClient::shared()->startWithAppkey(QStringLiteral("test"),
                                                   AnalyticsClient::ReportPolicy::Batch);
    }
    void cleanup() {
        m_stack.reset();
        m_web.reset();
    }

    // The house rent and sale page shows its failure view only for no network and a time-out.
    void rentAndSaleFailures_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("failureView");
        QTest::newRow("no network") << "offline" << true;
        QTest::newRow("time-out") << "slow" << true;
        QTest::newRow("refused") << "refused" << false;
    }
    void rentAndSaleFailures() {
        QFETCH(QString, kind);
        QFETCH(bool, failureView);
        QString url = address("/a.html");
        if (kind == "offline") Reachability::setSimulatedNetwork(Reachability::NotReachable);
        if (kind == "slow") {
            Timer::setAnswerRate(600); // the 60 s time-out in 0.1 s
            url = address("/slow.html");
        }
        if (kind == "refused") url = QStringLiteral("http://127.0.0.1:%1/a.html").arg(refusedPort());
        auto* web = new PVWebViewVC;
        web->setUrlSt(url);
        m_stack->push(web);
        QCOMPARE(web->title(), QStringLiteral("房屋租售"));
        QSignalSpy failed(web->webView(), &WebView::didFailLoadWithError);
        QVERIFY(failed.wait(TestSupport::kWebPageWaitMs));
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(failureShown(web), failureView);
        if (failureView)
            QCOMPARE(web->loadFaildView()->loadFailTipLabel()->text(),
                     QStringLiteral("网络异常，请稍后再试"));
        // One analytics event per opening, also when the load fails.
        const QList<AnalyticsClient::Event> events = AnalyticsClient::shared()->events();
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().eventId, QStringLiteral("advertising_iOS"));
        QCOMPARE(events.first().attributes.value("url").toString(), url);
    }

    // "重新加载" loads the same address again; once the network is back the failure view goes.
    void rentAndSaleReloads() {
        Reachability::setSimulatedNetwork(Reachability::NotReachable);
        auto* web = new PVWebViewVC;
        web->setUrlSt(address("/a.html"));
        m_stack->push(web);
        QTRY_VERIFY(failureShown(web));
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi);
        tap(web->loadFaildView()->reloadBtn());
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        QTRY_VERIFY_WITH_TIMEOUT(!failureShown(web), TestSupport::kWebPageWaitMs);
        QVERIFY(web->webView()->plainText().contains(QStringLiteral("第一页 正文")));
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(m_web->requests("/a.html").size(), 1);
    }

    // The busy indicator's cancel stops the load and shows the failure view.
    void rentAndSaleCancel() {
        auto* web = new PVWebViewVC;
        web->setUrlSt(address("/slow.html"));
        m_stack->push(web);
        QTRY_COMPARE_WITH_TIMEOUT(m_web->requests("/slow.html").size(), 1, TestSupport::kWebPageWaitMs);
        QVERIFY(ProgressHUD::pressCancel());
        QVERIFY(failureShown(web));
        QVERIFY(!web->webView()->isLoading());
    }

    // The titled page: "请稍后..." without cancel at each load start, the title of each page it
    // finished loading, "加载失败" for a failure and "重新加载" that loads its address again.
    void titledPage() {
        auto* web = new O2O_webVIewController;
        web->setUrlStr(address("/a.html"));
        m_stack->push(web);
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        QVERIFY(!ProgressHUD::hasCancel());
        QTRY_COMPARE_WITH_TIMEOUT(web->title(), QStringLiteral("第一页"), TestSupport::kWebPageWaitMs);
        QVERIFY(!ProgressHUD::isVisible());
        web->loadWebPageWithString(address("/b.html"));
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        QTRY_COMPARE_WITH_TIMEOUT(web->title(), QStringLiteral("第二页"), TestSupport::kWebPageWaitMs);
        web->loadWebPageWithString(QStringLiteral("http://127.0.0.1:%1/").arg(refusedPort()));
        QTRY_VERIFY_WITH_TIMEOUT(failureShown(web), TestSupport::kWebPageWaitMs);
        QCOMPARE(web->loadFaildView()->loadFailTipLabel()->text(), QStringLiteral("加载失败"));
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(web->title(), QStringLiteral("第二页"));
        // "重新加载" loads the page's own address again.
        tap(web->loadFaildView()->reloadBtn());
        QTRY_VERIFY_WITH_TIMEOUT(!failureShown(web), TestSupport::kWebPageWaitMs);
        QCOMPARE(web->title(), QStringLiteral("第一页"));
        QCOMPARE(m_web->requests("/a.html").size(), 2);
    }

    // The advertisement page: "http://" before an address without a scheme, others as given;
    // "加载中.." without cancel at the start.
    void advertisementPageAddresses_data() {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("host and path") << "127.0.0.1:%1/a.html"
                                       << "http://127.0.0.1:%1/a.html";
        QTest::newRow("http") << "http://127.0.0.1:%1/a.html"
                              << "http://127.0.0.1:%1/a.html";
        QTest::newRow("https") << "https://127.0.0.1:%1/a.html"
                               << "https://127.0.0.1:%1/a.html";
    }
    void advertisementPageAddresses() {
        QFETCH(QString, given);
        QFETCH(QString, loaded);
        const QString port = QString::number(m_web->port());
        Reachability::setSimulatedNetwork(Reachability::NotReachable); // nothing leaves the machine
        auto* show = new LSShowHTMLViewController;
        show->setAdvertiseUrl(given.arg(port));
        m_stack->push(show);
        QCOMPARE(show->advertiseUrl(), given.arg(port));
        QCOMPARE(show->webView()->url().toString(), loaded.arg(port));
        QCOMPARE(show->title(), QString());
        QCOMPARE(ProgressHUD::status(), QStringLiteral("加载中.."));
        QVERIFY(!ProgressHUD::hasCancel());
    }

    // Loaded, the indicator goes; a failure shows "网络异常" for 1.5 s; leaving takes a wait down.
    void advertisementPageEnds() {
        auto* show = new LSShowHTMLViewController;
        show->setAdvertiseUrl(address("/a.html"));
        m_stack->push(show);
        QTRY_VERIFY_WITH_TIMEOUT(show->webView()->plainText().contains(QStringLiteral("第一页 正文")),
                                 TestSupport::kWebPageWaitMs);
        QVERIFY(!ProgressHUD::isVisible());

        // The message's 1.5 s on the platform's timer rate: 150 ms, where the usual second is 100.
        Timer::setRate(10);
        QElapsedTimer clock;
        clock.start();
        qint64 errorAt = -1;
        qint64 goneAt = -1;
        QString told;
        QObject watch;
        connect(ProgressHUD::shared(), &ProgressHUD::changed, &watch, [&] {
            if (ProgressHUD::kind() == ProgressHUD::Kind::Error && errorAt < 0) {
                errorAt = clock.elapsed();
                told = ProgressHUD::status();
            } else if (!ProgressHUD::isVisible() && errorAt >= 0 && goneAt < 0) {
                goneAt = clock.elapsed();
            }
        });
        Reachability::setSimulatedNetwork(Reachability::NotReachable);
        show->webView()->loadRequest(QUrl(address("/b.html")));
        QTRY_VERIFY(goneAt >= 0);
        QCOMPARE(told, QStringLiteral("网络异常"));
        QVERIFY2(goneAt - errorAt >= 140, qPrintable(QString::number(goneAt - errorAt)));

        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi);
        show->webView()->loadRequest(QUrl(address("/slow.html")));
        QCOMPARE(ProgressHUD::status(), QStringLiteral("加载中.."));
        m_stack->nav->popViewControllerAnimated(false);
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }

    // Covered by another page, a web page's load that ends puts nothing on the screen: the
    // covering page's own wait stays, and no failure text shows over it.
    void coveredWebPagesLeaveTheScreenAlone_data() {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("path");
        for (const char* page : {"titled", "advertisement", "general", "rent and sale"}) {
            QTest::addRow("%s page, loaded", page) << page << "/a.html";
            QTest::addRow("%s page, failed", page) << page << "/slow.html";
        }
    }
    void coveredWebPagesLeaveTheScreenAlone() {
        QFETCH(QString, page);
        QFETCH(QString, path);
        if (path == "/slow.html") Timer::setAnswerRate(600); // its 60 s time-out in 0.1 s
        ViewController* web = nullptr;
        if (page == "titled") {
            auto* titled = new O2O_webVIewController;
            titled->setUrlStr(address(path));
            web = titled;
        } else if (page == "advertisement") {
            auto* show = new LSShowHTMLViewController;
            show->setAdvertiseUrl(address(path));
            web = show;
        } else if (page == "general") {
            auto* general = new PVKQWebViewController;
            general->setUrlSt(address(path));
            web = general;
        } else {
            auto* rent = new PVWebViewVC;
            rent->setUrlSt(address(path));
            web = rent;
        }
        m_stack->push(web);
        WebView* webView = web->view()->findChild<WebView*>(QStringLiteral("webView"));
        QVERIFY(webView);
        QSignalSpy finished(webView, &WebView::didFinishLoad);
        QSignalSpy failed(webView, &WebView::didFailLoadWithError);
        coverWithAWait(*m_stack);
        QTRY_VERIFY_WITH_TIMEOUT(finished.size() + failed.size() == 1, TestSupport::kWebPageWaitMs);
        QCOMPARE(failed.size(), path == "/slow.html" ? 1 : 0);
        QVERIFY(coverWaitShows());
    }

    // An address from outside data that is not http or https loads nothing: the page stays blank,
    // as it does when the web engine's module is missing, and asks no server.
    void refusedAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("withEngine");
        QTest::newRow("local file") << "file:///etc/hostname" << true;
        QTest::newRow("resource") << "qrc:/images/superBind.jpg" << true;
        QTest::newRow("script") << "javascript:document.title" << true;
        QTest::newRow("data") << "data:text/html,<title>x</title>" << true;
        QTest::newRow("web address, no engine") << "/a.html" << false;
    }
    void refusedAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, withEngine);
        const QStringList paths = WebEngineModule::searchPaths();
        QTemporaryDir empty;
        if (!withEngine) WebEngineModule::setSearchPaths({empty.path()});
        auto* web = new PVKQWebViewController;
        web->setUrlSt(address.startsWith('/') ? this->address(address) : address);
        m_stack->push(web);
        QSignalSpy failed(web->webView(), &WebView::didFailLoadWithError);
        QVERIFY(failed.wait(TestSupport::kWebPageWaitMs));
        WebEngineModule::setSearchPaths(paths);
        QVERIFY(!web->webView()->isLoading());
        QCOMPARE(m_web->requests().size(), 0);
        QVERIFY(!ProgressHUD::isVisible());
    }

    // The general page: "业务咨询" only for business consultation; a failure leaves it blank.
    void generalPage() {
        auto* consult = new PVKQWebViewController;
        consult->setIsFromYw(true);
        consult->setUrlSt(address("/a.html"));
        m_stack->push(consult);
        QCOMPARE(consult->title(), QStringLiteral("业务咨询"));
        QTRY_VERIFY_WITH_TIMEOUT(consult->webView()->plainText().contains(QStringLiteral("第一页 正文")),
                                 TestSupport::kWebPageWaitMs);
        QVERIFY(!ProgressHUD::isVisible());

        auto* coupon = new PVKQWebViewController;
        coupon->setUrlSt(QStringLiteral("http://127.0.0.1:%1/").arg(refusedPort()));
        m_stack->push(coupon);
        QCOMPARE(coupon->title(), QString());
        QSignalSpy failed(coupon->webView(), &WebView::didFailLoadWithError);
        QVERIFY(failed.wait(TestSupport::kWebPageWaitMs));
        QVERIFY(!ProgressHUD::isVisible());
        QVERIFY(!failureShown(coupon));
    }

    // Offline, the advertisement page shows the app's offline page instead of any address it is
    // given, without the busy indicator.
    void advertisementAddresses_data() {
        QTest::addColumn<QString>("given");
        QTest::newRow("host and path") << "127.0.0.1:%1/a.html";
        QTest::newRow("http") << "http://127.0.0.1:%1/a.html";
        QTest::newRow("https") << "https://example.invalid/x";
    }
    void advertisementAddresses() {
        QFETCH(QString, given);
        const QString port = QString::number(m_web->port());
        // Offline: nothing leaves this machine.
        Reachability::setSimulatedNetwork(Reachability::NotReachable);
        auto* ad = new LSAdViewController;
        ad->setAdvertiseUrl(given.arg(port));
        m_stack->push(ad);
        QCOMPARE(ad->webView()->url(), QUrl(QStringLiteral("qrc:/pages/404.html")));
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(m_web->requests().size(), 0);
    }

    // A "tel:" address goes to the dialer and loads nothing.
    void telephoneAddress() {
        WebView view;
        QSignalSpy started(&view, &WebView::didStartLoad);
        view.loadRequest(QUrl(QStringLiteral("tel:057186001001")));
        QCOMPARE(Dialer::shared()->lastNumber(), QStringLiteral("057186001001"));
        QCOMPARE(started.size(), 0);
    }
};

NW_TEST(WebPagesTest)

#include "WebPagesTest.moc"
