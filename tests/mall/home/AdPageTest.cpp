#include "app/AppScenes.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/home/LSAdViewController.h"
#include "mall/home/LSPVTryViewController.h"
#include "mall/order/LSCurrentBuyViewController.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/WebView.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSTabBarViewController.h"
#include "shell/PVAppDelegate.h"
#include "sim/estate/DemoWebPages.h"
#include "sim/mall/MallApiServerSim.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/LogCapture.h"
#include "support/RoleSimFixture.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QTest>

namespace {

// The app's tab bar in its window, the mall API and the web server (the sandbox's pages) on
// loopback, analytics started so that its events are kept.
struct AdPages {
    RoleSimFixture<MallApiServerSim> mall{EndpointTable::Server::MallApi};
    SimFixture web{EndpointTable::Server::Web};

    AdPages() {
        registerScenes();
        DemoWebPages::serve(web.server());
        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", "101"}, {"des", "栖木花园"}, {"lat", QString()}, {"lng", QString()}});
        UserDefaults::standardUserDefaults()->setObject(Bundle::mainBundle()->shortVersionString(),
                                                        UserDefaultsKeys::LoginMsg);
        AnalyticsClient::shared()->startWithAppkey(QStringLiteral("test"),
                                                   AnalyticsClient::ReportPolicy::SendInterval);
        PVAppDelegate::shared()->setTabbarcontrollerAsRoot();
    }
    ~AdPages() { delete PVAppDelegate::shared()->window(); }
    AdPages(const AdPages&) = delete;
    AdPages& operator=(const AdPages&) = delete;

    static void registerScenes() {
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
    }
    static QString address(const QString& path) {
        return EndpointTable::origin(EndpointTable::Server::Web) + path;
    }
    static TabBarController* tabs() { return PVAppDelegate::shared()->tabbarVC(); }
    static NavigationController* nav() { return PVAppDelegate::shared()->selectedNavigationController(); }

    // The web page on the navigation stack of tab `tab`, titled as its opener would.
    LSAdViewController* open(const QString& url, int tab = 1) {
        NotificationCenter::defaultCenter()->post(NotificationNames::TabbarSeletedButton, tab);
        auto* page = new LSAdViewController;
        page->setAdvertiseUrl(url);
        page->setTitle(QStringLiteral("广告"));
        nav()->pushViewController(page, false);
        return page;
    }
    int loadsOf(const QString& path) const { return int(web->requests(path).size()); }
};

QString lastAnalyticsUrl() {
    const QList<AnalyticsClient::Event> events = AnalyticsClient::shared()->events();
    if (events.isEmpty() || events.last().eventId != QLatin1String("advertising_iOS")) return QString();
    return events.last().attributes.value("url").toString();
}

int analyticsCount() {
    return int(AnalyticsClient::shared()->events().size());
}
} // namespace

// The advert web page against the sandbox's web pages: the address rule, the offline page, the
// reload rule and the commands its scripts send.
class AdPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // Fast enough for the toasts, slow enough that the web view's own 60 s time-out (12 s here)
        // outlasts the web engine's start on a loaded machine.
        Timer::setRate(5);
    }
    void cleanup() { ProgressHUD::dismiss(); }

    // "http://" in front unless the address begins with "http" (case-sensitive); the busy
    // indicator while loading, hidden when the load ends, also when it fails.
    void addresses_data() {
        QTest::addColumn<QString>("given"); // "%1" is the web server's host and port
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<bool>("shows"); // the page arrives
        QTest::newRow("no scheme") << "%1/ad/lucky.html"
                                   << "http://%1/ad/lucky.html" << true;
        QTest::newRow("http") << "http://%1/ad/lucky.html"
                              << "http://%1/ad/lucky.html" << true;
        QTest::newRow("https") << "https://%1/ad/lucky.html"
                               << "https://%1/ad/lucky.html" << false;
        // Written in capitals the address gets the prefix too (here its user name, the host stays).
        QTest::newRow("capital HTTP") << "HTTP@%1/ad/lucky.html"
                                      << "http://HTTP@%1/ad/lucky.html" << true;
    }
    void addresses() {
        QFETCH(QString, given);
        QFETCH(QString, loaded);
        QFETCH(bool, shows);
        AdPages pages;
        const QString host = AdPages::address("").mid(QStringLiteral("http://").size());
        LSAdViewController* page = pages.open(given.arg(host));
        QCOMPARE(page->webView()->url().toString(), loaded.arg(host));
        QCOMPARE(lastAnalyticsUrl(), loaded.arg(host));
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请稍后..."));
        QVERIFY(ProgressHUD::hasCancel());
        QVERIFY(pages.nav()->isNavigationBarHidden());
        QVERIFY(page->hidesBottomBarWhenPushed());
        QCOMPARE(page->webView()->geometry(), Screen::bounds());
        QTRY_VERIFY_WITH_TIMEOUT(!ProgressHUD::isVisible(), TestSupport::kWebPageWaitMs);
        QCOMPARE(page->webView()->plainText().contains(QStringLiteral("幸运大转盘")), shows);
        if (shows) QCOMPARE(pages.loadsOf("/ad/lucky.html"), 1);
    }

    // Cancelling only hides the indicator: the page still loads.
    void cancelOnlyHides() {
        AdPages pages;
        LSAdViewController* page = pages.open(AdPages::address("/ad/lucky.html"));
        QVERIFY(ProgressHUD::pressCancel());
        QVERIFY(!ProgressHUD::isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(page->webView()->plainText().contains(QStringLiteral("幸运大转盘")),
                                 TestSupport::kWebPageWaitMs);
    }

    // Offline: the app's own offline page, without indicator or event; with the network back the
    // next showing loads the address.
    void offlineThenBack() {
        AdPages pages;
        Reachability::setSimulatedNetwork(Reachability::NotReachable);
        LSAdViewController* page = pages.open(AdPages::address("/ad/lucky.html"));
        QCOMPARE(page->webView()->url(), QUrl(QStringLiteral("qrc:/pages/404.html")));
        QVERIFY(!ProgressHUD::isVisible());
        QCOMPARE(analyticsCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(page->webView()->plainText().contains(QStringLiteral("网络不可用")),
                                 TestSupport::kWebPageWaitMs);
        QCOMPARE(pages.loadsOf("/ad/lucky.html"), 0);

        Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
        pages.nav()->pushViewController(new LSPVTryViewController, false);
        pages.nav()->popViewControllerAnimated(false);
        QCOMPARE(lastAnalyticsUrl(), AdPages::address("/ad/lucky.html"));
        QTRY_VERIFY_WITH_TIMEOUT(page->webView()->plainText().contains(QStringLiteral("幸运大转盘")),
                                 TestSupport::kWebPageWaitMs);
    }

    // The navigation bar is hidden while the page shows and back when it goes; its back button
    // pops it.
    void barsAndBack() {
        AdPages pages;
        NavigationController* nav = pages.nav();
        LSAdViewController* page = pages.open(AdPages::address("/ad/lucky.html"));
        QVERIFY(nav->isNavigationBarHidden());
        auto* back = page->view()->findChild<QPushButton*>(QStringLiteral("backButton"));
        QVERIFY(back && back->isVisible());
        back->click();
        QTRY_COMPARE(nav->viewControllers().size(), 1);
        QVERIFY(!nav->isNavigationBarHidden());
    }

    // "pvcs" as a text, with "_" and as an object: back to the stack's root, the mall tab chosen
    // (only the pop when it already is).
    void backToMall_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("tab");
        QTest::newRow("text, from the home tab") << "pvcsText" << 0;
        QTest::newRow("with _, from the home tab") << "pvcsUnderscore" << 0;
        QTest::newRow("object, from the home tab") << "pvcsObject" << 0;
        QTest::newRow("text, mall tab already") << "pvcsText" << 1;
    }
    void backToMall() {
        QFETCH(QString, button);
        QFETCH(int, tab);
        AdPages pages;
        pages.open(AdPages::address("/ad/market.html?press=" + button), tab);
        NavigationController* opener = pages.nav();
        QCOMPARE(opener->viewControllers().size(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(opener->viewControllers().size(), 1, TestSupport::kWebPageWaitMs);
        QTRY_COMPARE(AdPages::tabs()->selectedIndex(), 1);
    }

    // "toProductDetailPage" opens the product page with the three values, and the web page keeps
    // its content when shown again; after the order page it loads again.
    void productThenNoReload() {
        AdPages pages;
        LSAdViewController* page = pages.open(AdPages::address("/ad/flash.html?press=detail"));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LSShopViewController*>(pages.nav()->topViewController()),
                                 TestSupport::kWebPageWaitMs);
        auto* product = qobject_cast<LSShopViewController*>(pages.nav()->topViewController());
        QCOMPARE(product->productId(), QVariant(QStringLiteral("p1012")));
        QCOMPARE(product->activitiesId(), QVariant(QStringLiteral("act01")));
        QCOMPARE(product->skuCode(), QVariant(QStringLiteral("p1012-1")));
        QVERIFY(page->shouldRef());
        // The page's script presses the button while its own load may still be running.
        QTRY_VERIFY_WITH_TIMEOUT(!page->webView()->isLoading(), TestSupport::kWebPageWaitMs);
        const int events = analyticsCount();
        pages.nav()->popToViewController(page, false);
        QCOMPARE(analyticsCount(), events);
        QVERIFY(!page->webView()->isLoading());
        QCOMPARE(pages.loadsOf("/ad/flash.html"), 1);
    }

    void orderThenReload() {
        AdPages pages;
        LSAdViewController* page = pages.open(AdPages::address("/ad/flash.html?press=buy"));
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<LSCurrentBuyViewController*>(pages.nav()->topViewController()),
                                 TestSupport::kWebPageWaitMs);
        auto* order = qobject_cast<LSCurrentBuyViewController*>(pages.nav()->topViewController());
        QCOMPARE(order->products().size(), 1);
        const QVariantMap line = order->products().first().toMap();
        QCOMPARE(line.value("limitCount"), QVariant(QStringLiteral("3")));
        QCOMPARE(line.value("stock"), QVariant(QStringLiteral("38")));
        QCOMPARE(line.value("productId").toString(), QStringLiteral("p1012"));
        QCOMPARE(line.value("productSpecificationsCode").toString(), QStringLiteral("p1012-1"));
        QCOMPARE(order->orderPrice(), Money::fen(7990));
        QVERIFY(order->isZxLimit());
        QVERIFY(!page->shouldRef());
        const int events = analyticsCount();
        pages.nav()->popToViewController(page, false);
        QCOMPARE(analyticsCount(), events + 1);
        QTRY_COMPARE_WITH_TIMEOUT(pages.loadsOf("/ad/flash.html"), 2, TestSupport::kWebPageWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!page->webView()->isLoading(), TestSupport::kWebPageWaitMs);

        // Set, the flag keeps the content when the page is shown again, as after a product page.
        page->setShouldRef(true);
        QVERIFY(page->shouldRef());
        pages.nav()->pushViewController(new ViewController, false);
        pages.nav()->popToViewController(page, false);
        QCOMPARE(analyticsCount(), events + 1);
        QVERIFY(!page->webView()->isLoading());
        QCOMPARE(pages.loadsOf("/ad/flash.html"), 2);
    }

    // The order line of "toOrderPage": the buyer's allowance and the stock left.
    void orderLine_data() {
        QTest::addColumn<QVariant>("preferential");
        QTest::addColumn<QVariant>("bought");
        QTest::addColumn<QVariant>("all");
        QTest::addColumn<QVariant>("sold");
        QTest::addColumn<QString>("limit"); // "" nothing opens
        QTest::addColumn<QString>("stock"); // "" no stock key
        QTest::newRow("no limit") << QVariant(-1) << QVariant(3) << QVariant(10) << QVariant(4) << "-1"
                                  << "6";
        QTest::newRow("used up") << QVariant(2) << QVariant(2) << QVariant(10) << QVariant(4) << ""
                                 << "";
        QTest::newRow("three left") << QVariant(5) << QVariant(2) << QVariant(10) << QVariant(4) << "3"
                                    << "6";
        QTest::newRow("numbers as text")
            << QVariant("5") << QVariant("2") << QVariant("9") << QVariant("1") << "3"
            << "8";
        QTest::newRow("sold out") << QVariant(5.0) << QVariant(2.0) << QVariant(7) << QVariant(7) << "3"
                                  << "";
        QTest::newRow("more sold than all")
            << QVariant(-1) << QVariant(0) << QVariant(3) << QVariant(5) << "-1"
            << "";
    }
    void orderLine() {
        QFETCH(QVariant, preferential);
        QFETCH(QVariant, bought);
        QFETCH(QVariant, all);
        QFETCH(QVariant, sold);
        QFETCH(QString, limit);
        QFETCH(QString, stock);
        const QVariantMap message{{"toPage", "toOrderPage"},
                                  {"activitiesId", "act01"},
                                  {"activitiesPreferentialNumber", preferential},
                                  {"userBuyNumber", bought},
                                  {"pic", "/p.png"},
                                  {"productId", "p1"},
                                  {"activitiesProductName", "车厘子"},
                                  {"activitiesProductPrice", 7990},
                                  {"skuCode", "s1"},
                                  {"activitiesAllNumber", all},
                                  {"activitiesBuyNumber", sold}};
        const std::optional<QVariantMap> line = LSAdViewController::orderLine(message);
        QCOMPARE(line.has_value(), !limit.isEmpty());
        if (!line) return;
        QCOMPARE(line->value("limitCount"), QVariant(limit));
        QCOMPARE(line->value("stock"), stock.isEmpty() ? QVariant() : QVariant(stock));
        QCOMPARE(line->contains("shakeData"), !stock.isEmpty());
        QCOMPARE(line->value("activitiesId"), QVariant("act01"));
        QCOMPARE(line->value("activitiesType"), QVariant("zx"));
        QCOMPARE(line->value("isZXActivitie"), QVariant("Y"));
        QCOMPARE(line->value("mobileUrl"), QVariant("/p.png"));
        QCOMPARE(line->value("productName"), QVariant("车厘子"));
        QCOMPARE(line->value("productPrice"), QVariant(7990));
        QCOMPARE(line->value("productQuantity"), QVariant("1"));
        QCOMPARE(line->value("productSpecificationsCode"), QVariant("s1"));
        QCOMPARE(line->value("productStatus"), QVariant("up"));
        QCOMPARE(line->value("shoppingCartId"), QVariant(""));
        // "groupName" was not sent: its key is left out.
        QVERIFY(!line->contains("productSpecificationsGroupName"));
    }

    // Messages that open nothing: "shdz", a dictionary without "toPage", an unknown command, and
    // the product and order commands as bare texts. "login" logs out quietly and the page stays.
    void quietMessages_data() {
        QTest::addColumn<QVariant>("message");
        QTest::addColumn<bool>("logsOut");
        QTest::newRow("shdz") << QVariant("shdz") << false;
        QTest::newRow("no toPage") << QVariant(QVariantMap{{"productId", "p1"}}) << false;
        QTest::newRow("unknown") << QVariant(QVariantMap{{"toPage", "share"}}) << false;
        QTest::newRow("order as text") << QVariant("toOrderPage") << false;
        QTest::newRow("product as text") << QVariant("toProductDetailPage_p1") << false;
        QTest::newRow("a number") << QVariant(7) << false;
        QTest::newRow("login") << QVariant("login") << true;
        QTest::newRow("login as object") << QVariant(QVariantMap{{"toPage", "login"}}) << true;
    }
    void quietMessages() {
        QFETCH(QVariant, message);
        QFETCH(bool, logsOut);
        AdPages pages;
        Reachability::setSimulatedNetwork(Reachability::NotReachable);
        LSAdViewController* page = pages.open(AdPages::address("/ad/market.html"), 0);
        int logouts = 0;
        QObject observer;
        NotificationCenter::defaultCenter()->addObserver(&observer, NotificationNames::DeleteBadgeFor,
                                                         [&logouts](const Notification&) { ++logouts; });
        const int tab = AdPages::tabs()->selectedIndex();
        page->handleMessage(message);
        QCOMPARE(pages.nav()->topViewController(), page);
        QCOMPARE(AdPages::tabs()->selectedIndex(), tab);
        QCOMPARE(logouts, logsOut ? 1 : 0);
    }

    // The bridge takes messages only from the operator's web and advert servers: the same page
    // from another host (an advert's link or redirect) presses "回到商城" in vain.
    void foreignPageIgnored() {
        AdPages pages;
        SimHttpServer foreign;
        QVERIFY(foreign.listen());
        DemoWebPages::serve(foreign);
        LogCapture log;
        const QUrl address = foreign.url("/ad/market.html?press=pvcsText");
        LSAdViewController* page = pages.open(address.toString(), 0);
        const int tab = AdPages::tabs()->selectedIndex();
        const QString dropped = QStringLiteral("web view bridge: dropped a message of ") + address.toString();
        QTRY_VERIFY_WITH_TIMEOUT(log.lines().contains(dropped), TestSupport::kWebPageWaitMs);
        QCOMPARE(pages.nav()->topViewController(), page);
        QCOMPARE(AdPages::tabs()->selectedIndex(), tab);
    }

    // "adview" loads its "redictURL", titled "详情".
    void reloadByNotification() {
        AdPages pages;
        Reachability::setSimulatedNetwork(Reachability::NotReachable);
        LSAdViewController* page = pages.open(AdPages::address("/ad/market.html"));
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi);
        const QString host = AdPages::address("").mid(QStringLiteral("http://").size());
        NotificationCenter::defaultCenter()->post(
            QStringLiteral("adview"), {},
            QVariantMap{{QStringLiteral("redictURL"), QVariant(host + QStringLiteral("/ad/lucky.html"))}});
        QCOMPARE(page->title(), QStringLiteral("详情"));
        QCOMPARE(page->advertiseUrl(), host + "/ad/lucky.html");
        QCOMPARE(lastAnalyticsUrl(), AdPages::address("/ad/lucky.html"));
        QTRY_VERIFY_WITH_TIMEOUT(page->webView()->plainText().contains(QStringLiteral("幸运大转盘")),
                                 TestSupport::kWebPageWaitMs);
    }

    // Opened by scene name, its address set as a property, as the lower folders do.
    void openedByName() {
        AdPages::registerScenes();
        ViewController* page =
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("LSAdViewController"));
        QVERIFY(qobject_cast<LSAdViewController*>(page));
        QVERIFY(page->setProperty("advertiseUrl", QStringLiteral("a.html")));
        QCOMPARE(qobject_cast<LSAdViewController*>(page)->advertiseUrl(), QStringLiteral("a.html"));
        delete page;
    }
};

NW_TEST(AdPageTest)
#include "AdPageTest.moc"
