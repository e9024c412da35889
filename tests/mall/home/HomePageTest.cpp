/*
 * Drives the mall's home page in a real window against a simulated API server, checking what the
 * page requests, what it lays out and which page a tap opens. A typical test builds a Home,
 * scripts the server's replies and the stored login or notices, and calls open(), which loads the
 * page. Scripts have to be in place before open(), because the first requests follow from it.
 * Replies arrive asynchronously, so results are polled for with the QTRY macros, while a check
 * that nothing happened first waits for the requests to settle. Village, login, notices and cart
 * count live in shared singletons and user defaults, which is why init() resets the state before
 * each run.
 */
#include "MallHomeFixture.h"
#include "account/HudRecorder.h"
#include "app/AppScenes.h"
#include "mall/MallRequestsSettled.h"
#include "mall/catalog/merchant/CS_containerViewController.h"
#include "mall/catalog/product/LSSecondViewController.h"
#include "mall/catalog/services/LSPVLivingServiceViewController.h"
#include "mall/home/AutoShowView.h"
#include "mall/home/LSAdViewController.h"
#include "mall/home/LSViewController.h"
#include "mall/home/LS_Home_JuHuaSuanControllerViewController.h"
#include "mall/order/LSCartCount.h"
#include "net/ServerAddress.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/BannerCarousel.h"
#include "platform/ui/lists/PagedFlowView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/PageControl.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/StatusBar.h"
#include "platform/ui/views/Window.h"
#include "property/PVGongGaoViewController.h"
#include "property/PVKQWebViewController.h"
#include "shell/LSCartBadgeNumber.h"
#include "shell/LSRequestObj.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "sim/http/SimRequest.h"
#include "sim/mall/MallApiServerSim.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/Finger.h"
#include "ui/Rbtn.h"

#include <QLabel>
#include <QTest>

namespace {
// Builds one entry of the adverts reply. A tap is later expected to open a page whose address is
// `redirectpath` and whose title is `contentName`.
QVariantMap advert(const QString& name, const QString& redirect) {
    return {{"channelNum", "SY01"},
            {"contentImage", QString("/mall/" + name + ".png")},
            {"contentName", name},
            {"redirectpath", redirect}};
}

// The index goes into both the name and the address, so bannerTaps can work back from an opened
// address to the advert it came from.
QVariantList adverts(int count) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << advert(QStringLiteral("ad%1").arg(i), QStringLiteral("http://127.0.0.1:1/ad%1.html").arg(i));
    return list;
}

// Only the fourth entry is "CLOSE", so a test that opens merchant 3 can tell its status from that
// of its neighbours. A list of three or fewer is all "OPEN".
QVariantList merchantList(int count) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QVariantMap{{"merchantId", QStringLiteral("m%1").arg(i)},
                            {"merchantName", QStringLiteral("商家%1").arg(i)},
                            {"img", QString()},
                            {"status", i == 3 ? "CLOSE" : "OPEN"}};
    return list;
}

// The home tab's page in the app's window, with a village chosen (unless told otherwise), the
// guide already seen and the mall API server on loopback. The scripts go in before the page loads.
struct Home {
    // Being a member, the server is destroyed after the destructor's body has run, so it outlives
    // the window and the page that send it requests.
    RoleSimFixture<MallApiServerSim> mall{EndpointTable::Server::MallApi};
    // Null until open(); deleting it in the destructor is harmless if open() was never called.
    Window* window = nullptr;
    // Null until open(). The accessors below dereference it unchecked, so they may be used only
    // after open().
    LSViewController* page = nullptr;

    // Scene registration sits in a function-local static, so it runs once per process however many
    // Homes are built. The comma expression only serves to give the static a value.
    explicit Home(bool village = true) {
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        // Village "101" is the id that the request checks expect in the adverts, merchants and
        // cart count requests.
        if (village)
            UserInfoHelper::share()->saveSelectVillageDic(
                {{"vid", "101"}, {"des", "栖木花园"}, {"lat", QString()}, {"lng", QString()}});
        // The value stored is the bundle's short version string, not a plain flag.
        UserDefaults::standardUserDefaults()->setObject(Bundle::mainBundle()->shortVersionString(),
                                                        UserDefaultsKeys::LoginMsg);
    }
    // Separate from the constructor so that a test can script replies, log in or write notices
    // between the two. The window is handed to the app delegate before the page is created, and
    // the page gets its navigation controller before the window is shown.
    void open() {
        window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        page = new LSViewController;
        window->setRootViewController(new MLNavigationController(page));
        window->show();
    }
    ~Home() { delete window; }
    // A copy would hold the same raw window pointer and delete it a second time.
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    BannerCarousel* banner() const { return page->adImageScrollView(); }
    NavigationController* nav() const { return page->navigationController(); }
    // Found by object name, so renaming the host in the page makes this return nullptr.
    QWidget* host() const { return page->view()->findChild<QWidget*>(QStringLiteral("juHuaSuanHost")); }
    QWidget* line() const { return page->nitifiCenterView(); }
    // The page pushed on top of the home page, or nullptr.
    template <class T> T* pushed() const { return qobject_cast<T*>(nav()->topViewController()); }
    // Stores the user record and then sets the login flag. With `bound` false the "bind" key is
    // left out altogether, which is the state of a resident without a house. The tests call this
    // before open(), so the page loads with the login already in place.
    void logIn(bool bound) {
        QVariantMap record{{"user", QVariantMap{{"id", "10001"}, {"username", "demo"}}}};
        if (bound) record.insert("bind", QVariantList{QVariantMap{{"hid", "6001"}, {"vid", "101"}}});
        UserInfoHelper::share()->saveUserInfoWith(record);
        UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
    }
};
} // namespace

// The home tab's content: the advert banner, the entry tiles, the notice line's taps, the
// merchants' band with the panel's host, the cart count and the bar's look.
class HomePageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every test function and again before every data row, so no row
    // inherits stored values from the one before.
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    void banner_data() {
        QTest::addColumn<QVariant>("reply"); // a payload, or an int code for a message envelope
        QTest::addColumn<int>("pages");      // -1: the banner keeps its placeholder
        QTest::addColumn<int>("dots");
        QTest::addColumn<bool>("defaultBanner");
        // An empty list still yields one page, the built-in default banner, rather than an empty
        // carousel.
        QTest::newRow("none") << QVariant(QVariantMap{{"resultList", QVariantList()}}) << 1 << 1 << true;
        QTest::newRow("null list") << QVariant(QVariantMap{{"resultList", QVariant::fromValue(nullptr)}}) << 1
                                   << 1 << true;
        QTest::newRow("one") << QVariant(QVariantMap{{"resultList", adverts(1)}}) << 1 << 1 << false;
        // Two adverts are laid out twice, as A B A B: four pages to turn through, but only two
        // dots because there are two distinct adverts.
        QTest::newRow("two as four") << QVariant(QVariantMap{{"resultList", adverts(2)}}) << 4 << 2 << false;
        QTest::newRow("three") << QVariant(QVariantMap{{"resultList", adverts(3)}}) << 3 << 3 << false;
        // Entries that are not dictionaries are skipped. Here that leaves none, so the outcome is
        // the same as for an empty list.
        QTest::newRow("only non-dictionaries")
            << QVariant(QVariantMap{{"resultList", QVariantList{1, "x"}}}) << 1 << 1 << true;
        QTest::newRow("code 300") << QVariant(300) << 1 << 1 << true;
        // A payload that is no dictionary builds no pages at all, not even the default banner. The
        // -1 makes the test return before it reads the last two columns.
        QTest::newRow("data no dictionary") << QVariant(QVariantList{1}) << -1 << 0 << false;
    }
    void banner() {
        QFETCH(QVariant, reply);
        QFETCH(int, pages);
        QFETCH(int, dots);
        QFETCH(bool, defaultBanner);
        Home home;
        // An int in the column stands for an envelope with that code and a message; the other rows
        // hold a map or a list, sent as the payload.
        if (reply.typeId() == QMetaType::Int)
            home.mall->setMessage(kAdvertsPath, reply.toInt(), QStringLiteral("暂无"));
        else
            home.mall->setPayload(kAdvertsPath, reply);
        home.open();
        // first() below needs a non-empty list, so the request must have been received before its
        // body is read.
        QTRY_VERIFY(!home.mall->requestsTo(kAdvertsPath).isEmpty());
        const QVariantMap body = home.mall->requestsTo(kAdvertsPath).first().json.toMap();
        QCOMPARE(body.value("channelNum").toString(), QStringLiteral("SY01"));
        QCOMPARE(body.value("contentVillage").toString(), QStringLiteral("101"));
        if (pages < 0) {
            // Let the answer arrive, then the banner still shows its placeholder and no pages.
            QTRY_VERIFY(
                !home.mall->requestsTo(QStringLiteral("ci/merchant/merchant/has/recommend")).isEmpty());
            // Zero pages is also the state before any reply, so the checks below prove something
            // only once the requests have settled.
            QVERIFY(mallRequestsSettled());
            QCOMPARE(home.banner()->totalPages(), 0);
            QVERIFY(home.banner()->findChild<QLabel*>(QStringLiteral("bannerPlaceholder")));
            return;
        }
        // This is the only wait for the reply. The dots, mode and first page are checked at once
        // afterwards, so they must be updated together with the page count.
        QTRY_COMPARE(home.banner()->totalPages(), pages);
        QCOMPARE(home.banner()->numberOfDots(), dots);
        // A single page, whether advert or default banner, hides its dot.
        QCOMPARE(home.banner()->pageControl()->isVisible(), dots > 1);
        QCOMPARE(home.banner()->isDefaultImageMode(), defaultBanner);
        QCOMPARE(home.banner()->pageView(0)->objectName() == QLatin1String("defaultBanner"), defaultBanner);
        // Two or more pages turn by themselves.
        QCOMPARE(home.banner()->timer() != nullptr, pages > 1);
        if (pages > 1) QTRY_COMPARE(home.banner()->currentPageIndex(), 1);
    }

    // A dropped connection ends like an empty list: one page, the default banner.
    void bannerFailureShowsDefault() {
        Home home;
        home.mall->setReply(kAdvertsPath, SimResponse::drop());
        home.open();
        QTRY_VERIFY(home.banner()->isDefaultImageMode());
        QCOMPARE(home.banner()->totalPages(), 1);
    }

    void bannerTaps_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("turns");
        QTest::addColumn<QString>("opened"); // "" nothing
        // With pages A B A B, two turns lead to index 2, and 2 % 2 = 0 gives the first advert
        // again. The page index therefore has to be mapped back to the advert list before the tap
        // is resolved.
        QTest::newRow("third of two is A") << 2 << 2 << "http://127.0.0.1:1/ad0.html";
        QTest::newRow("second of two is B") << 2 << 1 << "http://127.0.0.1:1/ad1.html";
        QTest::newRow("third of three") << 3 << 2 << "http://127.0.0.1:1/ad2.html";
        // The empty expected address also tells the test to replace the list with one advert whose
        // redirect is empty. Such an advert is shown but opens nothing.
        QTest::newRow("empty redirect") << 1 << 0 << "";
    }
    void bannerTaps() {
        QFETCH(int, count);
        QFETCH(int, turns);
        QFETCH(QString, opened);
        Home home;
        QVariantList list = adverts(count);
        if (opened.isEmpty()) list = {advert(QStringLiteral("empty"), QString())};
        home.mall->setPayload(kAdvertsPath, QVariantMap{{"resultList", list}});
        home.open();
        // The default banner counts as one page too, so the page count alone would not show that
        // the scripted adverts have arrived.
        QTRY_VERIFY(home.banner()->totalPages() > 0 && !home.banner()->isDefaultImageMode());
        // An automatic turn between the manual ones would put another advert under the click.
        home.banner()->stopTimer();
        for (int i = 0; i < turns; ++i)
            home.banner()->turnToNextPage();
        QTest::mouseClick(home.banner(), Qt::LeftButton, Qt::NoModifier, home.banner()->rect().center());
        // Read without waiting: the push has to happen within the click itself.
        auto* page = home.pushed<LSAdViewController>();
        if (opened.isEmpty()) {
            QVERIFY(!page);
            return;
        }
        QVERIFY(page);
        QCOMPARE(page->advertiseUrl(), opened);
        // The advert's index is cut out of the address: the last six characters of "ad1.html" are
        // "1.html", whose first character is 1. This works only for single-digit indexes.
        QCOMPARE(page->title(),
                 list.value(opened.right(6).left(1).toInt()).toMap().value("contentName").toString());
        QVERIFY(page->hidesBottomBarWhenPushed());
    }

    void defaultBannerOpensPartnerArticle() {
        Home home;
        // A dictionary without "resultList" also falls back to the default banner.
        home.mall->setPayload(kAdvertsPath, QVariantMap{});
        home.open();
        QTRY_VERIFY(home.banner()->isDefaultImageMode());
        // The carousel takes no tap in this mode; the picture takes its own.
        auto* picture = qobject_cast<QLabel*>(home.banner()->pageView(0));
        // The click goes to the page's label, not to the carousel as in bannerTaps.
        QTest::mouseClick(picture, Qt::LeftButton);
        auto* page = home.pushed<LSAdViewController>();
        QVERIFY(page);
        QCOMPARE(page->advertiseUrl(), ServerAddress::partnerArticlePage());
        QCOMPARE(page->title(), LSViewController::kPartnerTitle);
    }

    void houseGate_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("state"); // 0 logged out, 1 logged in without a house, 2 with one
        QTest::addColumn<QString>("scene");
        QTest::newRow("complaints, logged out") << 1000 << 0 << "LoginNavi";
        // An empty scene means that the page shows a notice asking to bind a house and pushes
        // nothing.
        QTest::newRow("complaints, no house") << 1000 << 1 << "";
        QTest::newRow("complaints") << 1000 << 2 << "PVComplaintViewController";
        QTest::newRow("repairs") << 1001 << 2 << "RepairVC";
        QTest::newRow("polls, no house") << 1002 << 1 << "";
        QTest::newRow("polls") << 1002 << 2 << "AdviceVC";
    }
    void houseGate() {
        QFETCH(int, tag);
        QFETCH(int, state);
        QFETCH(QString, scene);
        Home home;
        // State 1 logs in without a house and state 2 with one; state 0 leaves the user logged
        // out.
        if (state > 0) home.logIn(state == 2);
        home.open();
        // The notice may come and go between two looks at a fast timer rate: the recorder keeps it.
        HudRecorder hud;
        Finger::tap(home.page->view()->findChild<Rbtn*>(QStringLiteral("entryButton%1").arg(tag)));
        if (state == 0) {
            // Login is presented over the home page rather than pushed, so it is looked for here
            // and not on the navigation stack.
            QVERIFY(home.page->presentedViewController());
            return;
        }
        if (state == 1) {
            // The notice is polled for, and a stack of one shows that the home page is still the
            // only page.
            QTRY_VERIFY(hud.statuses.contains(LSViewController::kBindFirst));
            QCOMPARE(home.nav()->viewControllers().size(), 1);
            return;
        }
        QCOMPARE(home.nav()->viewControllers().size(), 2);
        const QString name = QString::fromLatin1(home.nav()->topViewController()->metaObject()->className());
        // Scene names and class names differ for repairs and polls, so the expected scene is
        // translated before it is compared with the pushed page's class name.
        const QHash<QString, QString> classes{{"PVComplaintViewController", "PVComplaintViewController"},
                                              {"RepairVC", "PVRepairVC"},
                                              {"AdviceVC", "PVAdviceVC"}};
        QCOMPARE(name, classes.value(scene));
    }

    // Each appearance of the home tab writes "2" to the shared board's `more`; the flash-sale
    // panel is made once, for this page, and shown in its host; gotoLogin presents the login page.
    void boardPanelAndLogin() {
        Home home;
        // Null before the page opens, which shows that the "2" read below was written by the page.
        QVERIFY(LSRequestObj::defaultHelper()->more().isNull());
        home.open();
        QTRY_COMPARE(LSRequestObj::defaultHelper()->more(), QStringLiteral("2"));
        QTRY_VERIFY(home.page->juHuaSuanViewController());
        LS_Home_JuHuaSuanControllerViewController* panel = home.page->juHuaSuanViewController();
        QCOMPARE(panel->myParentVC(), home.page);
        QCOMPARE(panel->view()->parentWidget(), home.host());
        // Overwritten with another value so that the second "2" can only come from a new write
        // when the page reappears.
        LSRequestObj::defaultHelper()->setMore(QStringLiteral("1"));
        // A plain page is pushed and popped without animation to make the home page appear a
        // second time. The panel pointer must be unchanged afterwards.
        home.nav()->pushViewController(new ViewController, false);
        home.nav()->popViewControllerAnimated(false);
        QTRY_COMPARE(LSRequestObj::defaultHelper()->more(), QStringLiteral("2"));
        QCOMPARE(home.page->juHuaSuanViewController(), panel);

        // Login arrives wrapped in its own navigation controller, so the title is read from that
        // controller's top page.
        home.page->gotoLogin();
        QTRY_VERIFY(home.page->presentedViewController());
        auto* login = qobject_cast<NavigationController*>(home.page->presentedViewController());
        QVERIFY(login);
        QCOMPARE(login->topViewController()->title(), QStringLiteral("登录"));
    }

    void mallTiles() {
        Home home;
        home.open();
        QVariantList selected;
        NotificationCenter::defaultCenter()->addObserver(
            this, NotificationNames::TabbarSeletedButton,
            [&selected](const Notification& n) { selected << n.object; });
        // This tile pushes nothing. It posts a notification carrying tab index 1, which is why the
        // stack still holds one page.
        Finger::tap(home.page->view()->findChild<Rbtn*>(QStringLiteral("entryButton1004")));
        // The observer captures the local `selected` by reference, so it has to be gone before
        // this function returns.
        NotificationCenter::defaultCenter()->removeObserver(this);
        QCOMPARE(selected, QVariantList{1});
        QCOMPARE(home.nav()->viewControllers().size(), 1);

        // From here on the handler is called directly with a tile's tag instead of tapping the
        // tile.
        home.page->btnPressed(1005);
        auto* list = home.pushed<LSSecondViewController>();
        QVERIFY(list);
        QVERIFY(list->hidesBottomBarWhenPushed());
        // The product type travels through the shared board, not through the pushed page.
        QCOMPARE(LSRequestObj::defaultHelper()->productType(), QStringLiteral("0101"));
        // Back to the home page, so that the next pushed() looks at a page opened by the next
        // tile.
        home.nav()->popViewControllerAnimated(false);

        home.page->btnPressed(1006);
        auto* services = home.pushed<LSPVLivingServiceViewController>();
        QVERIFY(services);
        QCOMPARE(services->vid(), QStringLiteral("101"));
        QCOMPARE(services->tagIndex(), 0);
        home.nav()->popViewControllerAnimated(false);

        home.page->btnPressed(1003);
        auto* consult = home.pushed<PVKQWebViewController>();
        QVERIFY(consult);
        QCOMPARE(consult->urlSt(), ServerAddress::businessConsultationPage());
    }

    void noticeTaps_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("opened"); // class name, or "" for nothing
        QTest::addColumn<QString>("typeNum");
        // Three types open the same list page and differ only in `typeNum`: "9" gives "2", "0"
        // gives "0" and "8" gives "1". In the other rows the column is not compared.
        QTest::newRow("alarm") << "9"
                               << "PVGongGaoViewController"
                               << "2";
        QTest::newRow("notice") << "0"
                                << "PVGongGaoViewController"
                                << "0";
        QTest::newRow("system") << "8"
                                << "PVGongGaoViewController"
                                << "1";
        QTest::newRow("complaint") << "3"
                                   << "PVComplaintViewController"
                                   << "";
        QTest::newRow("repair") << "2"
                                << "PVRepairVC"
                                << "";
        QTest::newRow("poll") << "1"
                              << "PVAdviceVC"
                              << "";
        QTest::newRow("mall") << "10"
                              << "LSMyMessageViewController"
                              << "";
        // A type that has no page to open: the tap leaves the stack as it was.
        QTest::newRow("feedback") << "4"
                                  << ""
                                  << "";
    }
    void noticeTaps() {
        QFETCH(QString, type);
        QFETCH(QString, opened);
        QFETCH(QString, typeNum);
        // The notice under test is the second one and the first has type "0". A handler that
        // ignored the index would open the type "0" list, and the rows expecting something else
        // would fail.
        PVAppDelegate::shared()->writeFirstPageMsg(
            {QVariantMap{{"msg", "第一条"}, {"type", "0"}}, QVariantMap{{"msg", "第二条"}, {"type", type}}});
        Home home;
        home.open();
        home.page->chickNotificationView(1);
        if (opened.isEmpty()) {
            QCOMPARE(home.nav()->viewControllers().size(), 1);
            return;
        }
        QCOMPARE(home.nav()->viewControllers().size(), 2);
        ViewController* top = home.nav()->topViewController();
        QCOMPARE(QString::fromLatin1(top->metaObject()->className()), opened);
        if (auto* list = qobject_cast<PVGongGaoViewController*>(top)) QCOMPARE(list->typeNum(), typeNum);
        // Repairs and polls are pushed with the bottom bar hidden; the mall messages page, as every
        // mall page, hides it itself.
        QCOMPARE(top->hidesBottomBarWhenPushed(), type == "2" || type == "1" || type == "10");
    }

    // The list is read afresh: a notice dismissed since it was shown opens nothing.
    void noticeTapOutsideTheListOpensNothing() {
        PVAppDelegate::shared()->writeFirstPageMsg({QVariantMap{{"msg", "唯一"}, {"type", "0"}}});
        Home home;
        home.open();
        // Index 0 was valid when the page opened but is past the end of the list now. The next tap
        // tries -1, the other side of the range.
        PVAppDelegate::shared()->writeFirstPageMsg({});
        home.page->chickNotificationView(0);
        home.page->chickNotificationView(-1);
        QCOMPARE(home.nav()->viewControllers().size(), 1);
    }

    void merchants_data() {
        QTest::addColumn<QVariant>("reply"); // payload, or an int code
        QTest::addColumn<int>("shown");      // -1: no band
        QTest::newRow("failing code") << QVariant(300) << -1;
        // "result" is a string here, not a list, and is treated as no merchants.
        QTest::newRow("no list") << QVariant(QVariantMap{{"result", "x"}}) << -1;
        // A village without merchants shows no empty band.
        QTest::newRow("empty") << QVariant(QVariantMap{{"result", QVariantList()}}) << -1;
        QTest::newRow("six") << QVariant(QVariantMap{{"result", merchantList(6)}}) << 6;
    }
    void merchants() {
        QFETCH(QVariant, reply);
        QFETCH(int, shown);
        Home home;
        const QString path = LSViewController::kMerchantsPath;
        if (reply.typeId() == QMetaType::Int)
            home.mall->setMessage(path, reply.toInt(), QStringLiteral("无"));
        else
            home.mall->setPayload(path, reply);
        home.open();
        QTRY_VERIFY(!home.mall->requestsTo(path).isEmpty());
        const QVariantMap form = home.mall->requestsTo(path).first().form;
        // The whole form is compared, so a missing or an additional field fails. Page 1 with size
        // 6 matches the longest list scripted below.
        QCOMPARE(form, (QVariantMap{{"vid", "101"}, {"pageNo", "1"}, {"pageSize", "6"}}));
        const int W = Screen::width();
        if (shown < 0) {
            QTRY_VERIFY(home.page->pinPaiArry().isEmpty());
            // The empty array in the line above may simply mean that no reply has come yet; the
            // missing band counts only after the requests have settled.
            QVERIFY(mallRequestsSettled());
            QVERIFY(!home.page->pinPaiShowView());
            // The panel's host sits 10 below the notice line (here collapsed).
            QCOMPARE(home.host()->y(), home.line()->geometry().bottom() + 1 + 10);
            return;
        }
        QTRY_VERIFY(home.page->pinPaiShowView());
        AutoShowView* band = home.page->pinPaiShowView();
        // At a width of 414 this is 198.72 + 20 = 218.72, rounded to 219.
        QCOMPARE(band->height(), qRound(W * 0.48 + 20));
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the edge
        // before the gap of 10.
        QCOMPARE(band->y(), home.line()->geometry().bottom() + 1 + 10);
        // With a band present, the panel's host moves down and keeps the same gap below the band
        // instead of below the notice line.
        QCOMPARE(home.host()->y(), band->geometry().bottom() + 1 + 10);
        QCOMPARE(band->pageFlowView()->numberOfPages(), shown);
        // The caption names the merchant in the centre: the first at the start, the fourth after
        // three turns.
        QCOMPARE(band->indicateLabel()->text(), QStringLiteral("商家0"));
        // The fourth merchant, swiped to from the first, then tapped.
        for (int i = 0; i < 3; ++i)
            band->pageFlowView()->scrollToNextPage();
        QCOMPARE(band->indicateLabel()->text(), QStringLiteral("商家3"));
        PagedFlowViewCell* cell = band->pageFlowView()->cellForPage(3);
        QVERIFY(cell);
        // At a width of 414 the cell is 248.4 by 149.04, rounded to 248 by 149.
        QCOMPARE(cell->size(), QSize(qRound(W * 0.6), qRound(W * 0.36)));
        QTest::mouseClick(band->pageFlowView(), Qt::LeftButton, Qt::NoModifier, cell->geometry().center());
        auto* merchant = home.pushed<CS_containerViewController>();
        QVERIFY(merchant);
        // The id, name and status must all come from the tapped entry. "CLOSE" also shows that a
        // closed merchant can still be opened.
        QCOMPARE(merchant->storeId().toString(), QStringLiteral("m3"));
        QCOMPARE(merchant->titleStr(), QStringLiteral("商家3"));
        QCOMPARE(merchant->categoryId(), QStringLiteral(""));
        QCOMPARE(merchant->storeStatus().toString(), QStringLiteral("CLOSE"));
    }

    // From a village with merchants to one without: the band goes, and with it the caption of
    // the first village's merchant.
    void merchantsGoWithTheVillage() {
        Home home;
        const QString path = LSViewController::kMerchantsPath;
        home.mall->setPayload(path, QVariantMap{{"result", merchantList(2)}});
        home.open();
        QTRY_VERIFY(home.page->pinPaiShowView());
        // QPointer becomes null by itself if the band is deleted, so the check further down
        // accepts a band that was deleted or one that was only hidden.
        const QPointer<AutoShowView> band = home.page->pinPaiShowView();
        QCOMPARE(band->indicateLabel()->text(), QStringLiteral("商家0"));

        // The new reply is scripted before the notification, since the notification is what starts
        // the reload. The stored village stays the same; only the answer changes.
        home.mall->setPayload(path, QVariantMap{{"result", QVariantList()}});
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        QTRY_VERIFY(!home.page->pinPaiShowView());
        QVERIFY(!band || !band->isVisible());
        QVERIFY(home.page->pinPaiArry().isEmpty());
        QCOMPARE(home.host()->y(), home.line()->geometry().bottom() + 1 + 10);
    }

    void noVillageRequestsNoMerchants() {
        Home home(false);
        home.open();
        // Adverts are requested even without a village, with an empty village id, whereas the
        // merchants request is left out.
        QTRY_VERIFY(!home.mall->requestsTo(kAdvertsPath).isEmpty());
        QCOMPARE(home.mall->requestsTo(kAdvertsPath).first().json.toMap().value("contentVillage").toString(),
                 QStringLiteral(""));
        QVERIFY(mallRequestsSettled());
        QVERIFY(home.mall->requestsTo(LSViewController::kMerchantsPath).isEmpty());
    }

    void figuresAt414() {
        // The profile belongs to Screen, not to the Home built below. It is set before the page is
        // laid out and put back at the end.
        Screen::setProfile(Screen::kProfile414x736);
        QVERIFY(qAbs(LSViewController::bannerHeight(414) - 197.94) < 0.005);
        // Eight tiles need less than two full rows: 2 * 94.16 = 188.32, and the view is 183.32.
        // Four tiles get 82.16, also less than one tile's 94.16.
        QVERIFY(qAbs(LSViewController::buttonViewHeightFor(414, 8) - 183.32) < 0.005);
        QVERIFY(qAbs(LSViewController::buttonHeight(414) - 94.16) < 0.005);
        QVERIFY(qAbs(LSViewController::buttonTitleFontSize(414) - 14.352) < 0.0005);
        QVERIFY(qAbs(LSViewController::merchantBandHeight(414) - 218.72) < 0.005);
        QCOMPARE(LSViewController::buttonViewHeightFor(375, 8), 155.0);
        QCOMPARE(LSViewController::buttonViewHeightFor(375, 4), 68.0);
        QVERIFY(qAbs(LSViewController::buttonViewHeightFor(414, 4) - 82.16) < 0.005);
        Home home;
        home.open();
        // The computed 197.94 becomes 198 whole pixels.
        QCOMPARE(home.banner()->height(), 198);
        auto* tile = home.page->view()->findChild<Rbtn*>(QStringLiteral("entryButton1005"));
        // The second row starts at 80 although the tiles are 94.16 high.
        QCOMPARE(tile->geometry(), QRect(104, 80, 103, 94));
        QLabel* title = tile->titleLable();
        QCOMPARE(title->font().pointSizeF(), 14.352);
        // The title starts 25 above the tile's bottom edge, at 69 in a tile 94 high.
        QCOMPARE(title->y(), 94 - 25);
        Screen::reset();
    }

    void barLook_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<bool>("lightStatusBar");
        // The overlay's opacity grows with the scroll offset and is full at 32: 16 / 32 = 0.5, and
        // 80 is capped at 1. The status bar stays light until the bar is opaque.
        QTest::newRow("16") << 16 << 0.5 << true;
        QTest::newRow("32") << 32 << 1.0 << false;
        QTest::newRow("80") << 80 << 1.0 << false;
    }
    void barLook() {
        QFETCH(int, offset);
        QFETCH(double, alpha);
        QFETCH(bool, lightStatusBar);
        // Starts the page with no notices stored.
        PVAppDelegate::shared()->writeFirstPageMsg({});
        Home home;
        home.open();
        ScrollView* scroll = home.page->baseScrollerView();
        scroll->setContentOffset(QPointF(0, offset));
        NavigationBar* bar = home.nav()->navigationBar();
        // rgb() leaves the alpha out, so the tint is checked here and the opacity on its own in
        // the next line, with room for rounding.
        QCOMPARE(bar->overlayColor().rgb(), LSViewController::accentColor().rgb());
        QVERIFY(qAbs(bar->overlayColor().alphaF() - alpha) < 0.01);
        QCOMPARE(StatusBar::shared()->style(),
                 lightStatusBar ? StatusBar::Style::LightContent : StatusBar::Style::Default);
        scroll->setContentOffset(QPointF(0, 0));
        // Back at the top the overlay is fully transparent, but it is still a valid colour.
        QCOMPARE(bar->overlayColor().alpha(), 0);
        QVERIFY(bar->isTranslucent());
        // A page pushed over the home page gets the bar back as the app draws it.
        home.page->btnPressed(1003);
        // An invalid colour means no overlay at all, unlike the transparent one above.
        QTRY_VERIFY(!bar->overlayColor().isValid());
        QVERIFY(!bar->isTranslucent());
        QCOMPARE(StatusBar::shared()->style(), StatusBar::Style::Default);
    }

    void cartCount_data() {
        QTest::addColumn<QVariant>("reply"); // payload, int code, or invalid for a dropped request
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("announced"); // -1: nothing
        QTest::newRow("200") << QVariant(QVariantMap{{"result", 7}}) << "7" << 7;
        // A 300 reply keeps the stored count of 4 and still announces it once, whereas a dropped
        // request announces nothing.
        QTest::newRow("300 re-announces") << QVariant(300) << "4" << 4;
        QTest::newRow("failure changes nothing") << QVariant() << "4" << -1;
    }
    void cartCount() {
        QFETCH(QVariant, reply);
        QFETCH(QString, stored);
        QFETCH(int, announced);
        // Stored before the page opens, so each row shows whether the reply replaces the 4 or
        // keeps it.
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("4"),
                                                        UserDefaultsKeys::ShoppingCartProductNum);
        Home home;
        home.logIn(true);
        const QString path = LSViewController::kCartCountPath;
        // Validity is tested first, because an invalid QVariant is not an int either and would
        // otherwise end up in the payload branch.
        if (!reply.isValid())
            home.mall->setReply(path, SimResponse::drop());
        else if (reply.typeId() == QMetaType::Int)
            home.mall->setMessage(path, reply.toInt(), QStringLiteral("无"));
        else
            home.mall->setPayload(path, reply);
        QList<QVariant> badges;
        // Registered before open() so that the first announcement cannot be missed.
        NotificationCenter::defaultCenter()->addObserver(
            this, NotificationNames::RefuBadge, [&badges](const Notification& n) { badges << n.object; });
        home.open();
        QTRY_VERIFY(!home.mall->requestsTo(path).isEmpty());
        QCOMPARE(home.mall->requestsTo(path).first().form,
                 (QVariantMap{{"userId", "10001"}, {"villageId", "101"}}));
        if (announced >= 0) {
            QTRY_COMPARE(badges.size(), 1);
            QCOMPARE(badges.first().toLongLong(), announced);
        } else {
            // An empty list proves nothing while the request is still under way, hence the wait.
            QVERIFY(mallRequestsSettled());
            QVERIFY(badges.isEmpty());
        }
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::ShoppingCartProductNum),
                 stored);
        NotificationCenter::defaultCenter()->removeObserver(this);
    }

    void cartCountRuleKeepsTheHolder() {
        // One write has to reach both the badge holder, as text, and the stored count.
        LSCartCount::write(12, true);
        QCOMPARE(LSCartBadgeNumber::shareBadge()->cartNumber(), QStringLiteral("12"));
        QCOMPARE(LSCartCount::stored(), 12);
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("x"),
                                                        UserDefaultsKeys::ShoppingCartProductNum);
        // Stored text that is not a number reads as 0.
        QCOMPARE(LSCartCount::stored(), 0);
    }

    void villageChangeReloads() {
        Home home;
        home.logIn(true);
        home.open();
        QTRY_COMPARE(home.mall->requestsTo(kAdvertsPath).size(), 1);
        // Saved before the notification is posted, so that the reload already finds village "102".
        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", "102"}, {"des", "竹溪苑"}, {"lat", ""}, {"lng", ""}});
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        QTRY_COMPARE(home.mall->requestsTo(kAdvertsPath).size(), 2);
        QCOMPARE(home.mall->requestsTo(kAdvertsPath).last().json.toMap().value("contentVillage").toString(),
                 QStringLiteral("102"));
        QTRY_COMPARE(home.mall->requestsTo(LSViewController::kMerchantsPath).size(), 2);
        // The cart count request carries the user's id, hence the login at the start of this test.
        QTRY_COMPARE(home.mall->requestsTo(LSViewController::kCartCountPath).size(), 2);
    }

    // The answers for the village the resident has just left come after the new village's: the
    // page keeps the new village's banner, merchants and cart count.
    void lateRepliesOfTheLastVillageAreDropped() {
        Home home;
        home.logIn(true);
        const QString merchants = LSViewController::kMerchantsPath;
        const QString count = LSViewController::kCartCountPath;
        home.mall->setPayload(kAdvertsPath, QVariantMap{{"resultList", adverts(3)}});
        home.mall->setPayload(merchants, QVariantMap{{"result", merchantList(2)}});
        home.mall->setPayload(count, QVariantMap{{"result", 7}});
        // The first reply on each of the three paths is held back; releaseHeld() later returns 3,
        // one for each.
        for (const QString& path : {kAdvertsPath, merchants, count})
            home.mall->setAfterHandling(home.mall->fullPath(path), SimResponse::Mode::Held, 0, 1);
        home.open();
        // All three requests must have reached the server before the payloads are replaced,
        // otherwise a first request could be answered with the new village's data.
        QTRY_COMPARE(home.mall->requestsTo(count).size(), 1);
        QTRY_COMPARE(home.mall->requestsTo(merchants).size(), 1);
        QTRY_COMPARE(home.mall->requestsTo(kAdvertsPath).size(), 1);

        // Each new answer differs from the old one: one advert instead of three, no merchants
        // instead of two, and a count of 3 instead of 7. A late overwrite would therefore show in
        // at least one check.
        home.mall->setPayload(kAdvertsPath, QVariantMap{{"resultList", adverts(1)}});
        home.mall->setPayload(merchants, QVariantMap{{"result", QVariantList()}});
        home.mall->setPayload(count, QVariantMap{{"result", 3}});
        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", "102"}, {"des", "竹溪苑"}, {"lat", ""}, {"lng", ""}});
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        QTRY_COMPARE(home.banner()->totalPages(), 1);
        // The default banner has one page as well, so the mode confirms that this page is the new
        // village's advert.
        QVERIFY(!home.banner()->isDefaultImageMode());
        QTRY_COMPARE(LSCartCount::stored(), 3);
        // Waits until the new merchants request has been received too, so that the old replies are
        // released last.
        QTRY_COMPARE(home.mall->requestsTo(merchants).size(), 2);

        QCOMPARE(home.mall->releaseHeld(), 3);
        // Gives the released replies time to be processed. Without this wait the checks below
        // could pass before a stale reply had a chance to do harm.
        QTRY_VERIFY(mallRequestsSettled());
        QCOMPARE(home.banner()->totalPages(), 1);
        QVERIFY(!home.page->pinPaiShowView());
        QVERIFY(home.page->pinPaiArry().isEmpty());
        QCOMPARE(LSCartCount::stored(), 3);
    }
};

// The .moc include after this line is needed because a class with Q_OBJECT is defined in a source
// file rather than in a header.
NW_TEST(HomePageTest)
#include "HomePageTest.moc"
