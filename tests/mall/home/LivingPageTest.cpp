/*
 * Runs the life-services page against a scripted mall server and checks what it draws, which
 * requests it sends and where its buttons lead. A test puts replies into Living's server, calls
 * open() to build the window and page, and waits with QTRY checks until the replies have been
 * drawn. It then taps something, or posts ChangeCommunity to make the page load again. Where a
 * test reloads, it waits for a value the earlier load cannot have left, since an old result would
 * otherwise pass at once. The last test uses the sandbox's demo data in place of scripted replies.
 */
#include "account/HudRecorder.h"
#include "app/AppScenes.h"
#include "mall/catalog/brands/LSPVPinPaiViewController.h"
#include "mall/catalog/merchant/CS_containerViewController.h"
#include "mall/catalog/services/LSPVLivingServiceViewController.h"
#include "mall/home/LSLivingViewController.h"
#include "net/AppHTTPClient.h"
#include "net/EndpointTable.h"
#include "net/ServerAddress.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "platform/ui/views/Window.h"
#include "property/PVKQWebViewController.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "sim/Sandbox.h"
#include "sim/mall/MallApiServerSim.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/Finger.h"
#include "ui/PVEnlargeTouchArea.h"
#include "ui/Rbtn.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>

namespace {
// Spelled out here, whereas the category path comes from LSLivingViewController's own constant: a
// page that asked for merchants elsewhere would fail these tests.
const QString kMerchantsPath = QStringLiteral("ci/merchant/merchant/has/recommend");

// Builds the merchant list of a reply. Each field carries the index, so a test can tell which
// entry a tile came from: entry 1 is "m1", "商家1". Statuses are matched by position, and entries
// past the end of the list are "OPEN", so merchants(3, {"OPEN", "CLOSE"}) gives OPEN, CLOSE, OPEN.
QVariantList merchants(int count, const QStringList& statuses = {}) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QVariantMap{{"merchantId", QStringLiteral("m%1").arg(i)},
                            {"merchantName", QStringLiteral("商家%1").arg(i)},
                            {"img", QStringLiteral("/m%1.png").arg(i)},
                            {"status", statuses.value(i, QStringLiteral("OPEN"))}};
    return list;
}

// The ids are numbers counted from 500, so the third category has 502. waysOut relies on this when
// it checks which category a tile passes on, and there it expects the id as a string.
QVariantList categories(int count) {
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QVariantMap{{"id", 500 + i},
                            {"categoryName", QStringLiteral("分类%1").arg(i)},
                            {"img", QStringLiteral("/c%1.png").arg(i)}};
    return list;
}

// Finds the tiles by object name at any depth below the panel and sorts them by tag. Tags rise
// with the entry's index, so at(i) is the tile of entry i whatever order the widgets were created
// or stacked in. A panel without such tiles gives an empty list.
template <class T> QList<T*> byTag(QWidget* panel, const char* name) {
    QList<T*> tiles = panel->findChildren<T*>(QLatin1String(name));
    std::sort(tiles.begin(), tiles.end(), [](T* a, T* b) { return Tag::of(a) < Tag::of(b); });
    return tiles;
}

// The life-services page in the app's window with the mall API server on loopback and a village
// chosen; the scripts go in before the page loads.
struct Living {
    // The server is a member, so it is up before the constructor's body runs and goes down only
    // after the destructor's body has deleted the window. The page therefore never outlives the
    // server it talks to.
    RoleSimFixture<MallApiServerSim> mall{EndpointTable::Server::MallApi};
    Window* window = nullptr;
    LSLivingViewController* page = nullptr;

    // The static runs the scene registration once, however many Living objects the tests create.
    // The village is saved here, before open(), because the page's first merchant request already
    // carries its id: brandPanel expects "vid" 101 in it.
    Living() {
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", "101"}, {"des", "栖木花园"}, {"lat", QString()}, {"lng", QString()}});
    }
    // Call it once per Living: the destructor deletes only the window held last. Until it has run,
    // page is null, so nav() and top() must not be used. It returns without waiting for replies,
    // which is why callers follow it with a QTRY check on a panel, an array or a request count.
    void open() {
        window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        page =
            qobject_cast<LSLivingViewController*>(Storyboard::instantiate("Main", "LSLivingViewController"));
        window->setRootViewController(new MLNavigationController(page));
        window->show();
    }
    ~Living() { delete window; }
    Living(const Living&) = delete;
    Living& operator=(const Living&) = delete;

    NavigationController* nav() const { return page->navigationController(); }
    // Null when the page on top is of another class, so the result serves both as the check that
    // the right page opened and as the access to it.
    template <class T> T* top() const { return qobject_cast<T*>(nav()->topViewController()); }
    // Counts from the server's start and is not reset by a reload: after the first load it is 1,
    // after a village change 2. Tests compare with the running total.
    int asked(const QString& path) const { return int(mall->requestsTo(path).size()); }
};
} // namespace

// The life-services page: its two panels as the replies make them, the ways out of their tiles,
// the shortcuts' gates, and the reloads.
class LivingPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // At rate 50 the page's timers run fifty times faster, so the 1.5 s that end a pull in
    // reloads() pass in about 30 ms, well inside the default wait of a QTRY check.
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    // Up to six merchants, two a row, 95 apart; a closed or resting merchant carries its badge.
    void brandPanel_data() {
        // The height is 38 for the title strip plus 95 for each row of two: three merchants need
        // two rows, 38 + 2 × 95 = 228. Tiles are 85 high, which leaves 10 between rows. With no
        // merchants the panel collapses to 0, title strip included.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<QRect>>("frames");
        QTest::newRow("none") << 0 << 0 << QList<QRect>{};
        // (375 − 30) / 2 = 172.5 wide, the second column at 192.5, on whole points.
        QTest::newRow("three") << 3 << 228
                               << QList<QRect>{QRect(10, 38, 173, 85), QRect(193, 38, 173, 85),
                                               QRect(10, 133, 173, 85)};
        // Seven merchants arrive though the page asks for six, so this row shows that the panel
        // itself stops at six tiles: three rows, 38 + 3 × 95 = 323. The page's array still holds
        // all seven.
        QTest::newRow("seven") << 7 << 323 << QList<QRect>{QRect(10, 38, 173, 85),  QRect(193, 38, 173, 85),
                                                           QRect(10, 133, 173, 85), QRect(193, 133, 173, 85),
                                                           QRect(10, 228, 173, 85), QRect(193, 228, 173, 85)};
    }
    void brandPanel() {
        QFETCH(int, count);
        QFETCH(int, height);
        QFETCH(QList<QRect>, frames);
        Living living;
        // The first load brings one merchant, a count that no data row uses. The later wait for
        // the row's count can then only be met by the second reply. Without this, the row with 0
        // merchants would pass on the array that was empty from the start. One merchant makes one
        // row: 38 + 95 = 133.
        living.mall->setPayload(kMerchantsPath, QVariantMap{{"result", merchants(1)}});
        living.open();
        QTRY_COMPARE(living.page->pinPaiView()->height(), 133);
        const SimRequest asked = living.mall->requestsTo(kMerchantsPath).first();
        QCOMPARE(asked.form, (QVariantMap{{"vid", "101"}, {"pageNo", "1"}, {"pageSize", "6"}}));

        living.mall->setPayload(kMerchantsPath,
                                QVariantMap{{"result", merchants(count, {"CLOSURE", "CLOSE"})}});
        // The chosen village is unchanged. The notification alone makes the page ask again, and
        // the replaced payload answers it.
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        QTRY_COMPARE(living.page->imageArr().size(), count);
        QWidget* panel = living.page->pinPaiView();
        QTRY_COMPARE(living.page->imageArr().size(), count);
        QCOMPARE(panel->height(), height);
        const QList<PVEnlargeTouchArea*> tiles = byTag<PVEnlargeTouchArea>(panel, "pinPaiTile");
        QCOMPARE(tiles.size(), frames.size());
        for (int i = 0; i < tiles.size(); ++i) {
            QCOMPARE(tiles.at(i)->geometry(), frames.at(i));
            QCOMPARE(Tag::of(tiles.at(i)), 3100 + i);
        }
        const QList<QLabel*> badges = panel->findChildren<QLabel*>("pinPaiBadge");
        // The first two merchants are given the statuses that carry a badge and the rest default
        // to OPEN. Both non-empty rows have at least two merchants, so they show exactly two
        // badges.
        QCOMPARE(badges.size(), count > 0 ? 2 : 0);
        // An empty panel has no title label, so the checks below would dereference null.
        if (count == 0) return;
        QCOMPARE(panel->findChild<QLabel*>("panelTitle")->text(), QStringLiteral("品牌推荐"));
        QStringList seen;
        for (QLabel* badge : badges)
            seen << QStringLiteral("%1@%2,%3")
                        .arg(badge->property("imageName").toString())
                        .arg(badge->x())
                        .arg(badge->y());
        // The badges come in no promised order, so each is turned into "picture@x,y" and the list
        // is sorted before comparing. "rest" sorts ahead of "stop" although its tile is the
        // second. CLOSURE gives the stop picture and CLOSE the rest picture, each at the top left
        // corner of its merchant's tile.
        seen.sort();
        QCOMPARE(seen, (QStringList{"liveService_rest@193,38", "liveService_stop@10,38"}));
        QCOMPARE(badges.first()->size(), QSize(66, 55));
    }

    // Up to eight categories, four a row; sizes grow on screens wider than 375.
    void categoryPanel_data() {
        // A value streamed into a row must have exactly its column's type, so whole heights are
        // written as 108.0 for the double columns. The expected values stay unrounded here, and
        // the test rounds them where it compares with widget geometry.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("height");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<double>("tileHeight");
        QTest::addColumn<double>("font");
        QTest::newRow("375, four") << 375 << 4 << 108.0 << QList<int>{30} << 80.0 << 13.0;
        QTest::newRow("375, five") << 375 << 5 << 178.0 << QList<int>{20, 100} << 80.0 << 13.0;
        QTest::newRow("375, nine") << 375 << 9 << 178.0 << QList<int>{20, 100} << 80.0 << 13.0;
        // The extra share of width over 375: 414 / 375 − 1 = 0.104. One row of tiles then gives
        // 108 + 0.104 × 40 + 10 = 122.16, compared as 122, and two rows give 178 + 0.104 × 80 + 20
        // = 206.32, compared as 206. Tiles are 90 + 4.16 = 94.16 high, compared as 94. The rows'
        // tops are the same at both widths.
        const double grow = 414.0 / 375 - 1;
        QTest::newRow("414, four") << 414 << 4 << 108 + grow * 40 + 10 << QList<int>{30} << 90 + grow * 40
                                   << 13 * 414.0 / 375;
        QTest::newRow("414, six") << 414 << 6 << 178 + grow * 80 + 20 << QList<int>{20, 100} << 90 + grow * 40
                                  << 13 * 414.0 / 375;
        QTest::newRow("414, nine") << 414 << 9 << 178 + grow * 80 + 20 << QList<int>{20, 100}
                                   << 90 + grow * 40 << 13 * 414.0 / 375;
    }
    void categoryPanel() {
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(double, height);
        QFETCH(QList<int>, rows);
        QFETCH(double, tileHeight);
        QFETCH(double, font);
        // The profile has to be in place before the page is built, because the panel's sizes
        // follow the screen's width. It is set for the narrow rows too, so no row depends on the
        // one before it.
        Screen::setProfile(width == 414 ? Screen::kProfile414x736 : Screen::kProfile375x667);
        Living living;
        living.mall->setPayload(LSLivingViewController::kCategoriesPath, categories(count));
        living.open();
        QTRY_COMPARE(living.page->tableArry().size(), count);
        const SimRequest asked = living.mall->requestsTo(LSLivingViewController::kCategoriesPath).first();
        // The category request carries no fields, not even the village, unlike the merchant
        // request with its "vid" and paging.
        QVERIFY(asked.form.isEmpty());
        QWidget* panel = living.page->feiLeiView();
        QCOMPARE(panel->height(), qRound(height));
        const QList<Rbtn*> tiles = byTag<Rbtn>(panel, "feiLeiTile");
        // With nine categories the page's array holds nine, but only eight tiles are made.
        QCOMPARE(tiles.size(), qMin(count, 8));
        for (int i = 0; i < tiles.size(); ++i) {
            Rbtn* tile = tiles.at(i);
            QCOMPARE(Tag::of(tile), 1000 + i);
            // Columns are a quarter of the screen wide and rounded one by one from the exact
            // position, so rounding errors do not add up: at 375 they start at 0, 94, 188 and 281.
            QCOMPARE(tile->x(), qRound((i % 4) * width / 4.0));
            QCOMPARE(tile->y(), rows.at(i / 4));
            QCOMPARE(tile->height(), qRound(tileHeight));
            QCOMPARE(tile->titleLable()->text(), QStringLiteral("分类%1").arg(i));
            QCOMPARE(tile->titleLable()->font().pointSizeF(), font);
            // The caption is placed from the tile's bottom edge, so it moves down as the tile
            // grows: at 55 in a tile of 80, at 69 in one of 94.
            QCOMPARE(tile->titleLable()->y(), tile->height() - 25);
        }
        QCOMPARE(panel->findChild<QLabel*>("panelTitle")->text(), QStringLiteral("分类推荐"));
    }

    // A failed category reply keeps its panel, a failed merchant reply empties its own; a category
    // reply whose data is no list has no categories.
    void failedReplies() {
        // Both panels are filled first, three merchants to 228 and five categories to 178, so that
        // a panel which is kept can be told from one which is emptied.
        Living living;
        living.mall->setPayload(kMerchantsPath, QVariantMap{{"result", merchants(3)}});
        living.mall->setPayload(LSLivingViewController::kCategoriesPath, categories(5));
        living.open();
        QTRY_COMPARE(living.page->pinPaiView()->height(), 228);
        QTRY_COMPARE(living.page->feiLeiView()->height(), 178);

        // The merchants' failure comes last: by then the categories' has been handled.
        living.mall->setMessage(LSLivingViewController::kCategoriesPath, 300, QStringLiteral("x"));
        living.mall->setReply(kMerchantsPath,
                              SimResponse::json(QVariantMap{{"code", 300}, {"msg", "x"}}).withDelay(200));
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        QTRY_COMPARE(living.page->pinPaiView()->height(), 0);
        // Shows that the categories really were asked for again. Otherwise the unchanged panel
        // below could just mean that no second request went out.
        QCOMPARE(living.asked(LSLivingViewController::kCategoriesPath), 2);
        QCOMPARE(living.page->feiLeiView()->height(), 178);
        QCOMPARE(byTag<Rbtn>(living.page->feiLeiView(), "feiLeiTile").size(), 5);
        QVERIFY(byTag<PVEnlargeTouchArea>(living.page->pinPaiView(), "pinPaiTile").isEmpty());

        // This reply succeeds but its data is a string. It counts as an empty list, so the panel
        // that survived the failure now collapses to 0.
        living.mall->setPayload(LSLivingViewController::kCategoriesPath, QStringLiteral("x"));
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        QTRY_COMPARE(living.page->feiLeiView()->height(), 0);
        QVERIFY(byTag<Rbtn>(living.page->feiLeiView(), "feiLeiTile").isEmpty());
    }

    // The tiles and "更多>>" open the merchant's page and the life-service pages of the village.
    void waysOut_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("brand tile") << "brand";
        QTest::newRow("brand more") << "brandMore";
        QTest::newRow("category tile") << "category";
        QTest::newRow("category more") << "categoryMore";
    }
    void waysOut() {
        QFETCH(QString, what);
        Living living;
        living.mall->setPayload(kMerchantsPath, QVariantMap{{"result", merchants(3, {"OPEN", "CLOSE"})}});
        living.mall->setPayload(LSLivingViewController::kCategoriesPath, categories(3));
        living.open();
        // Waits for the tiles themselves, because at() on a list that is still too short would
        // stop the test program.
        QTRY_COMPARE(byTag<PVEnlargeTouchArea>(living.page->pinPaiView(), "pinPaiTile").size(), 3);
        QTRY_COMPARE(byTag<Rbtn>(living.page->feiLeiView(), "feiLeiTile").size(), 3);
        if (what == QLatin1String("brand")) {
            // The second merchant is the one with status CLOSE: a resting merchant still opens its
            // page, and the status is handed on together with id and name.
            Finger::tap(byTag<PVEnlargeTouchArea>(living.page->pinPaiView(), "pinPaiTile").at(1));
            auto* page = living.top<CS_containerViewController>();
            QVERIFY(page);
            QCOMPARE(page->storeId().toString(), QStringLiteral("m1"));
            QCOMPARE(page->titleStr(), QStringLiteral("商家1"));
            QCOMPARE(page->categoryId(), QString(""));
            QCOMPARE(page->storeStatus().toString(), QStringLiteral("CLOSE"));
        } else if (what == QLatin1String("brandMore")) {
            Finger::tap(living.page->pinPaiView()->findChild<QPushButton*>("moreButton"));
            QVERIFY(living.top<LSPVPinPaiViewController>());
            QCOMPARE(living.top<LSPVPinPaiViewController>()->vid(), QStringLiteral("101"));
        } else {
            if (what == QLatin1String("category"))
                Finger::tap(byTag<Rbtn>(living.page->feiLeiView(), "feiLeiTile").at(2));
            else
                Finger::tap(living.page->feiLeiView()->findChild<QPushButton*>("moreButton"));
            auto* page = living.top<LSPVLivingServiceViewController>();
            QVERIFY(page);
            QCOMPARE(page->vid(), QStringLiteral("101"));
            // The third tile passes 500 + 2 = "502". "更多>>" opens the same page with an invalid
            // QVariant, that is, with no category chosen.
            QCOMPARE(page->categoryId(),
                     what == QLatin1String("category") ? QVariant(QStringLiteral("502")) : QVariant());
        }
    }

    // The estate shortcuts need a login and a bound house; the express entry a login; the life
    // payment page opens for anybody.
    void shortcuts_data() {
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<int>("state"); // 0 logged out, 1 without a house, 2 with one
        // "login" and "bind first" name outcomes in which nothing is pushed. Any other text is the
        // class name of the page expected on top of the stack, so renaming such a class means
        // changing it here too.
        QTest::addColumn<QString>("opened");
        QTest::newRow("complaints, logged out") << "compliantShortcut" << 0 << "login";
        QTest::newRow("repairs, no house") << "repairShortcut" << 1 << "bind first";
        QTest::newRow("polls") << "adviceShortcut" << 2 << "PVAdviceVC";
        QTest::newRow("express, logged out") << "kuaiDiShortcut" << 0 << "login";
        QTest::newRow("express") << "kuaiDiShortcut" << 1 << "LA_ContactTubeViewController";
        QTest::newRow("life payment, logged out") << "lifePayShortcut" << 0 << "PVKQWebViewController";
    }
    void shortcuts() {
        QFETCH(QString, shortcut);
        QFETCH(int, state);
        QFETCH(QString, opened);
        // The account is stored before the page exists. Being logged in takes both the saved
        // record and the IsLogin flag. The house is the "bind" list, here one in village 101, the
        // village Living chooses. State 0 stores nothing and so relies on the fresh state that
        // init() sets up.
        if (state > 0) {
            QVariantMap record{{"user", QVariantMap{{"id", "10001"}, {"username", "demo"}}}};
            if (state == 2) record.insert("bind", QVariantList{QVariantMap{{"hid", "6001"}, {"vid", "101"}}});
            UserInfoHelper::share()->saveUserInfoWith(record);
            UserDefaults::standardUserDefaults()->setBool(true, UserDefaultsKeys::IsLogin);
        }
        Living living;
        living.open();
        QTRY_COMPARE(living.page->appearanceState(), ViewController::AppearanceState::Appeared);
        HudRecorder hud; // a passing message is read from the record, not caught while it shows
        // The tap comes after the page has appeared and after the recorder exists; a message shown
        // before the recorder was made would be missed.
        Finger::tap(living.page->view()->findChild<QPushButton*>(shortcut));
        if (opened == QLatin1String("login")) {
            QTRY_VERIFY(living.page->presentedViewController());
            // The login page is presented and not pushed, so the stack still holds just the
            // life-services page.
            QCOMPARE(living.nav()->viewControllers().size(), 1);
        } else if (opened == QLatin1String("bind first")) {
            QTRY_VERIFY(hud.statuses.contains(LSLivingViewController::kBindFirst));
            QCOMPARE(living.nav()->viewControllers().size(), 1);
        } else {
            QTRY_COMPARE(QString::fromLatin1(living.nav()->topViewController()->metaObject()->className()),
                         opened);
        }
        // The cast gives null for the other shortcuts, so the address is checked only in the life
        // payment row.
        if (auto* web = living.top<PVKQWebViewController>())
            QCOMPARE(web->urlSt(), ServerAddress::lifePaymentPage());
    }

    // gotoLogin presents the login page over the page, which stays.
    void gotoLoginPresentsTheLoginPage() {
        Living living;
        living.open();
        QTRY_COMPARE(living.page->appearanceState(), ViewController::AppearanceState::Appeared);
        living.page->gotoLogin();
        QTRY_VERIFY(living.page->presentedViewController());
        // What is presented is a navigation controller with the login page inside it, so the title
        // is read from its top page.
        auto* login = qobject_cast<NavigationController*>(living.page->presentedViewController());
        QVERIFY(login);
        QCOMPARE(login->topViewController()->title(), QStringLiteral("登录"));
        QCOMPARE(living.nav()->viewControllers().size(), 1);
    }

    // The brands asked for village 101 answer after the resident chose 102 and the page read
    // 102's: the late answer is not shown, the panel keeps 102's brands.
    void brandsOfAVillageLeftStayUnshown() {
        Living living;
        MallApiServerSim* mall = &living.mall.server();
        const QString path = mall->fullPath(kMerchantsPath);
        mall->route(QStringLiteral("POST"), path, [mall](const SimRequest& request) {
            // The number of brands tells whose answer was drawn: five for 101, one for 102.
            // Scripting by the request's field is needed because both requests go to the same
            // path.
            const int count = request.formOrJsonField("vid") == QLatin1String("101") ? 5 : 1;
            return SimResponse::json(mall->successEnvelope(QVariantMap{{"result", merchants(count)}}));
        });
        mall->setAfterHandling(path, SimResponse::Mode::Held, 0, 1); // 101's answer waits
        living.open();
        // 101's request must have reached the server before the village changes. Otherwise 102's
        // request could be the one held back.
        QTRY_COMPARE(living.asked(kMerchantsPath), 1);

        // The village is saved before the notification is posted, since the notification carries
        // no village: in the other order the page would ask for 101 again.
        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", "102"}, {"des", "栖木二期"}, {"lat", QString()}, {"lng", QString()}});
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        QTRY_COMPARE(living.page->imageArr().size(), 1);
        QCOMPARE(mall->releaseHeld(), 1);
        // The late answer has to be received and handled before the checks below mean anything.
        // Right after the release the panel would still show one brand simply because the answer
        // had not arrived yet.
        QVERIFY(TestSupport::requestsSettled({AppHTTPClient::sharePravo()}));
        QCOMPARE(living.page->imageArr().size(), 1);
        QCOMPARE(living.page->pinPaiView()->findChildren<PVEnlargeTouchArea*>("pinPaiTile").size(), 1);
    }

    // At load the picture loader's "Accept" is set; a village change reloads both panels; a pull
    // reloads them and ends 1.5 s later even when the replies do not come.
    void reloads() {
        Living living;
        living.open();
        // Checked straight after open() without waiting, so the header must be set while the page
        // loads, not when a reply comes in.
        QCOMPARE(RemoteImageLoader::shared()->valueForHTTPHeaderField("Accept"),
                 LSLivingViewController::kImageAccept);
        QTRY_COMPARE(living.asked(kMerchantsPath), 1);
        QTRY_COMPARE(living.asked(LSLivingViewController::kCategoriesPath), 1);
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeCommunity);
        QTRY_COMPARE(living.asked(kMerchantsPath), 2);
        QTRY_COMPARE(living.asked(LSLivingViewController::kCategoriesPath), 2);

        // With both paths silent no reply can end the refresh, so the header stopping further down
        // is the timer's work. The counts reaching 3 show that the pull did send both requests.
        living.mall->setReply(kMerchantsPath, SimResponse::silent());
        living.mall->setReply(LSLivingViewController::kCategoriesPath, SimResponse::silent());
        RefreshHeader* header = living.page->scrollerView()->refreshHeader();
        header->beginRefreshing();
        QVERIFY(header->isRefreshing());
        QTRY_COMPARE(living.asked(kMerchantsPath), 3);
        QTRY_COMPARE(living.asked(LSLivingViewController::kCategoriesPath), 3);
        QTRY_VERIFY(!header->isRefreshing());
    }

    // Against the demo mall: demo in 栖木花园 sees six brands and eight categories, and a brand
    // opens its merchant page.
    void demoMall() {
        // Living is not used here because it brings its own scripted server, so this test
        // registers the scenes and builds the window itself.
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        QString error;
        QVERIFY2(sandbox.seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error),
                 qPrintable(error));
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", "栖木花园"}});
        auto* window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        auto* page =
            qobject_cast<LSLivingViewController*>(Storyboard::instantiate("Main", "LSLivingViewController"));
        window->setRootViewController(new MLNavigationController(page));
        window->show();
        // Both counts are the most a panel shows, and waiting for them also ensures that first()
        // below has a tile to return.
        QTRY_COMPARE(byTag<PVEnlargeTouchArea>(page->pinPaiView(), "pinPaiTile").size(), 6);
        QTRY_COMPARE(byTag<Rbtn>(page->feiLeiView(), "feiLeiTile").size(), 8);
        QCOMPARE(byTag<Rbtn>(page->feiLeiView(), "feiLeiTile").first()->titleLable()->text(),
                 QStringLiteral("家政保洁"));
        Finger::tap(byTag<PVEnlargeTouchArea>(page->pinPaiView(), "pinPaiTile").first());
        auto* merchant =
            qobject_cast<CS_containerViewController*>(page->navigationController()->topViewController());
        QVERIFY(merchant);
        QCOMPARE(merchant->titleStr(), QStringLiteral("洁衣坊洗衣"));
        // The window is deleted while the sandbox, a local of this function, is still running, so
        // the pages are gone before their server is.
        delete window;
    }
};

NW_TEST(LivingPageTest)
#include "LivingPageTest.moc"
