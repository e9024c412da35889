/*
 * Drives the village picker with simulated positions and a simulated server, following it from the
 * position through the nearby list and the search to the choice of a village. Before each test the
 * state is reset and two nearby villages are prepared as the default reply, which a test may
 * replace before it opens the page. Tests that need a loaded list open the picker through one
 * helper that waits for those two rows; those about failures, late replies or the bottom bar push
 * it themselves. After a choice the tests check the stored village, the callback, the notification
 * and the page then on top.
 */
#include "AccountFixture.h"
#include "HudRecorder.h"
#include "account/PVBindingHouseVC.h"
#include "account/PVchangeResidentialViewController.h"
#include "mall/catalog/services/LSPVLivingServiceViewController.h"
#include "mall/order/Mall_orderListViewController.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "platform/services/Geocoder.h"
#include "platform/services/LocationManager.h"
#include "platform/ui/controls/SearchBar.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Tag.h"
#include "shell/LSRequestObj.h"
#include "shell/LSTabBarViewController.h"
#include "sim/estate/BaseServerSim.h"
#include "sim/mall/MallApiServerSim.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/LoadFailView.h"

#include <QScopeGuard>
#include <memory>

using namespace AccountTest;
using ResidentialPicker = PVchangeResidentialViewController;

namespace {
// The position text is derived from the name: "竹溪苑" gives "竹溪苑路1号". An invalid variant as lat or
// lng leaves that key out of the record altogether.
QVariantMap village(int id, const QString& des, const QVariant& lat = 30.28, const QVariant& lng = 120.15) {
    QVariantMap record{{"id", id}, {"des", des}, {"pos", QString(des + QStringLiteral("路1号"))}};
    if (lat.isValid()) record.insert("lat", lat);
    if (lng.isValid()) record.insert("lng", lng);
    return record;
}

// Row 0 is village 101 and row 1 is village 102; the tests that tap a row rely on this order.
// openPicker() waits for exactly two rows, so a changed size has to be changed there too.
const QVariantList kNearby{village(101, QStringLiteral("栖木花园")), village(102, QStringLiteral("竹溪苑"))};

// Finds a label in a row by its tag. A missing cell, or a tag that is not on a label, gives "(no
// row)", so a comparison fails with a readable text instead of a crash.
QString rowText(TableView* table, int row, int tag) {
    TableViewCell* cell = table->cellForRowAtIndexPath({0, row});
    auto* label = cell ? qobject_cast<QLabel*>(Tag::find(cell->contentView(), tag)) : nullptr;
    return label ? label->text() : QStringLiteral("(no row)");
}

// True when the page has a load-failure view that is visible and shows exactly this text. Another
// kind of page or a view not yet there gives false, which lets callers poll it.
bool failViewShows(ViewController* page, const QString& tips) {
    auto* base = qobject_cast<PVBaseViewController*>(page);
    LoadFailView* view = base ? base->loadFaildView() : nullptr;
    return view && view->isVisible() && view->loadFailTipLabel()->text() == tips;
}
} // namespace

// The village picker: the nearby list on each appearance, the search, the recent villages, the
// selected village and the way each mode leaves the page.
class ChangeResidentialTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;

    BaseServerSim& base() { return m_base->server(); }

    // The picker pushed on the stack, its nearby list loaded.
    ResidentialPicker* openPicker(Stack& stack, const QString& mode, ResidentialPicker::Block block = {}) {
        auto* picker = new ResidentialPicker;
        picker->setToVc(mode);
        picker->setBlock(std::move(block));
        stack.push(picker);
        // The waiting macros leave the enclosing function with a bare return on failure, which a
        // function returning a pointer does not allow. Inside a lambda they compile; a failure is
        // still recorded, but this helper goes on.
        [&] { QTRY_COMPARE(picker->tableView()->numberOfRowsInSection(0), 2); }();
        // Waiting for the message to go keeps the page's first load apart from what the test does
        // next.
        [&] { QTRY_VERIFY(!ProgressHUD::isVisible()); }();
        return picker;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        registerScenes();
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        // The default reply. A test that needs another one sets it before the picker appears.
        base().setPayload("village/nearby", kNearby);
    }
    void cleanup() { m_base.reset(); }

    // One position per appearance: "定位中...", the nearby villages for it (quietly, radius 3),
    // the rows with name and position under the nearby header, the indicator gone.
    void nearbyVillagesOnEachAppearance() {
        // Latitude comes first, then longitude; the query items below show which is which.
        LocationManager::setSimulatedLocation(Location(30.276, 120.153));
        // The recorder exists before the page, so that it catches the very first status.
        HudRecorder hud;
        Stack stack;
        ResidentialPicker* picker = openPicker(stack, ResidentialPicker::kFirstVC);
        QCOMPARE(picker->title(), QStringLiteral("请选择小区"));
        QCOMPARE(hud.statuses.value(0), QStringLiteral("定位中..."));
        QVERIFY(!hud.statuses.contains(QStringLiteral("请稍后..."))); // a quiet request
        const QList<SimRequest> asked = base().requestsTo("village/nearby");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().method, QStringLiteral("GET"));
        // Coordinates are sent with six decimals: 120.153 becomes "120.153000".
        QCOMPARE(asked.first().queryItems.value("lng").toString(), QStringLiteral("120.153000"));
        QCOMPARE(asked.first().queryItems.value("lat").toString(), QStringLiteral("30.276000"));
        QCOMPARE(asked.first().queryItems.value("radius").toString(), QStringLiteral("3"));
        QCOMPARE(Geocoder::requestedLocations().size(), 1);
        TableView* table = picker->tableView();
        QCOMPARE(rowText(table, 0, ResidentialPicker::kNameTag), QStringLiteral("栖木花园"));
        QCOMPARE(rowText(table, 1, ResidentialPicker::kPositionTag), QStringLiteral("竹溪苑路1号"));
        // The nearby list has a header with a height; the search tests expect 0 for the same
        // property.
        QCOMPARE(table->sectionHeaderHeight(), ResidentialPicker::kNearbyHeaderHeight);
        QCOMPARE(table->rectForRowAtIndexPath({0, 0}).height(), ResidentialPicker::kRowHeight);
        QCOMPARE(LocationManager::fixRequestCount(), 1);
        QVERIFY(!picker->locService()->isUpdatingLocation()); // stopped after the first position
        // It asks for a position to ten metres and for updates only after a move of 100 m.
        QCOMPARE(LocationManager::desiredAccuracy(), LocationManager::AccuracyNearestTenMeters);
        QCOMPARE(LocationManager::distanceFilter(), 100.0);

        // Back from a page above it: a new fix. A refusal now keeps the list and ends the busy look.
        base().setMessage("village/nearby", 300, QStringLiteral("服务繁忙"));
        // Pushing and popping without animation makes the picker appear a second time, which has
        // to cause a second fix and a second request.
        stack.nav->pushViewController(rootPage(QStringLiteral("上面的页")), false);
        stack.nav->popViewControllerAnimated(false);
        QTRY_COMPARE(base().requestsTo("village/nearby").size(), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(LocationManager::fixRequestCount(), 2);
        // The refused reply leaves the earlier villages in place, unlike a refused first load,
        // which brings up the failure view.
        QCOMPARE(picker->villages(), kNearby);
    }

    // The nearby villages are the page's first load: the wait that the position began stays while
    // they come (also once the position's address is known); a load that fails or is refused with
    // nothing to show says so under the search strip with "重新加载", which asks again, and the
    // villages come once the server is back.
    void nearbyFirstLoadWaitsAndFailsWithRetry_data() {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("tips");
        // Without an answer the request runs into its timeout, and the page speaks of the network.
        QTest::newRow("no answer") << true << QStringLiteral("网络异常，请稍后再试");
        // The server's own text "服务繁忙" is not shown here; the page uses its general text for bad
        // data.
        QTest::newRow("refused") << false << QStringLiteral("数据异常");
    }
    void nearbyFirstLoadWaitsAndFailsWithRetry() {
        QFETCH(bool, silent);
        QFETCH(QString, tips);
        LocationManager::setSimulatedLocation(Location(30.276, 120.153));
        // The request's 15 s pass in one second.
        Timer::setAnswerRate(15);
        // A failing check leaves the function early. The guard restores the normal rate even then,
        // so later tests do not inherit the fast one.
        const auto answerRate = qScopeGuard([] { Timer::setAnswerRate(1); });
        if (silent)
            base().setSilent(true);
        else
            base().setMessage("village/nearby", 300, QStringLiteral("服务繁忙"));
        Stack stack;
        auto* picker = new ResidentialPicker;
        picker->setToVc(ResidentialPicker::kFirstVC);
        stack.push(picker);
        QTRY_COMPARE(base().requestsTo("village/nearby").size(), 1);
        // With silence there is time between the request and its failure to look at the wait. A
        // refusal comes back too soon for that.
        if (silent) {
            auto* geocoder = picker->findChild<Geocoder*>();
            QVERIFY(geocoder);
            // Finding the address must not end the wait, since the village request is still open
            // at this point.
            QTRY_VERIFY(!geocoder->isGeocoding()); // the address is known
            QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Busy);
            QCOMPARE(ProgressHUD::status(), QStringLiteral("定位中..."));
        }
        // The macros wait five seconds by default; the longer limit leaves ample room after the
        // shortened timeout.
        QTRY_VERIFY_WITH_TIMEOUT(failViewShows(picker, tips), 10000);
        QVERIFY(!ProgressHUD::isVisible());
        // No rows is the condition for the failure view here, as there is no older list to keep.
        QCOMPARE(picker->tableView()->numberOfRowsInSection(0), 0);
        QPushButton* reload = qobject_cast<PVBaseViewController*>(picker)->loadFaildView()->reloadBtn();
        QVERIFY(reload->isVisible());
        QCOMPARE(reload->text(), QStringLiteral("重新加载"));

        // The server is back: the button asks the nearby villages of the same position again.
        base().setSilent(false);
        // The good reply has to be in place before the button is tapped, as the tap sends the
        // request.
        base().setPayload("village/nearby", kNearby);
        tap(reload);
        QTRY_COMPARE(picker->tableView()->numberOfRowsInSection(0), 2);
        // One request from the first load and one from the button, so the failed load was not
        // repeated on its own.
        QCOMPARE(base().requestsTo("village/nearby").size(), 2);
        QCOMPARE(base().requestsTo("village/nearby").last().queryItems.value("lat").toString(),
                 QStringLiteral("30.276000"));
        // After a failed nearby load the button repeats that load. After a failed search it
        // searches instead, as searchOutcomes() checks.
        QVERIFY(base().requestsTo("village/search").isEmpty());
        QVERIFY(!qobject_cast<PVBaseViewController*>(picker)->loadFaildView()->isVisible());
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }

    void positionFailures_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("no position") << "failed";
        QTest::newRow("no address for the position") << "at sea";
    }
    // "定位失败" when no position comes or reverse geocoding finds no address.
    void positionFailures() {
        QFETCH(QString, where);
        // The first case delivers no position at all. The other delivers one for which the
        // geocoder finds no address, so the same message is reached at a later step.
        if (where == QLatin1String("failed"))
            LocationManager::setSimulatedFailure();
        else
            LocationManager::setSimulatedLocation(Location(10.0, 150.0));
        HudRecorder hud;
        Stack stack;
        stack.push(new ResidentialPicker);
        // The recorder's list is searched rather than the current status, because the message may
        // already have been replaced or hidden.
        QTRY_VERIFY(hud.statuses.contains(QStringLiteral("定位失败")));
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }

    // A refused location: the alert, whose "设置" opens the app's settings page; the location
    // client is started all the same.
    void refusedLocationOffersTheSettings() {
        // Set before the picker is pushed, as the page looks at the permission while it appears.
        LocationManager::setSimulatedAuthorizationStatus(LocationManager::AuthorizationStatus::Denied);
        Stack stack;
        stack.push(new ResidentialPicker);
        QTRY_VERIFY(alert());
        QCOMPARE(alert()->title(), QStringLiteral("提示"));
        QCOMPARE(alertMessage(), QStringLiteral("定位功能不可用，请开启定位"));
        QCOMPARE(alert()->buttonTitles(), (QStringList{QStringLiteral("确定"), QStringLiteral("设置")}));
        // The refusal does not keep the page from asking for a position once.
        QCOMPARE(LocationManager::fixRequestCount(), 1);
        QVERIFY(alert()->pressButton(QStringLiteral("设置")));
        QTRY_COMPARE(UIApplication::shared()->openedURLs().size(), 1);
        const UIApplication::OpenedURL opened = UIApplication::shared()->openedURLs().first();
        QCOMPARE(opened.url, QUrl(QString::fromLatin1(UIApplication::OpenSettingsURLString)));
        QVERIFY(opened.opened);
    }

    void backButtonOnlyWithASelectedVillage_data() {
        QTest::addColumn<bool>("selected");
        QTest::newRow("no selected village") << false;
        QTest::newRow("a selected village") << true;
    }
    void backButtonOnlyWithASelectedVillage() {
        QFETCH(bool, selected);
        // The village is stored before the page opens. Without one, the hidden button keeps the
        // user on the page until a village is chosen.
        if (selected) selectVillage("101", QStringLiteral("栖木花园"));
        Stack stack;
        ResidentialPicker* picker = openPicker(stack, ResidentialPicker::kFirstVC);
        QTRY_COMPARE(picker->appearanceState(), ViewController::AppearanceState::Appeared);
        QWidget* back = Tag::find(stack.nav->navigationBar(), PVBaseViewController::kBackButtonTag);
        // The button exists in the bar in both cases; just its visibility depends on the stored
        // village.
        QVERIFY(back);
        QCOMPARE(back->isVisible(), selected);
    }

    // The search button refuses an empty bar; the keyboard's search key sends it.
    void emptySearch() {
        HudRecorder hud;
        Stack stack;
        ResidentialPicker* picker = openPicker(stack, ResidentialPicker::kFirstVC);
        // This tap has to be refused on the page itself. The count of one at the end would be two
        // if it had sent a search.
        tap(picker->searchButton());
        QCOMPARE(hud.find(QStringLiteral("输入不能为空")).image, QStringLiteral("public_showInfo"));

        picker->searchBar()->becomeFirstResponder();
        // The key goes to the inner text field, and the empty text is sent as it is, unlike with
        // the button.
        QTest::keyClick(picker->searchBar()->textField(), Qt::Key_Return);
        QTRY_COMPARE(base().requestsTo("village/search").size(), 1);
        QCOMPARE(base().requestsTo("village/search").first().queryItems.value("des").toString(), QString());
        QVERIFY(!picker->searchBar()->isFirstResponder());
        // Its answer handled: the button's refusal sent nothing before it.
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QCOMPARE(base().requestsTo("village/search").size(), 1);
    }

    // A search made while the nearby villages are on their way: their late answer does not
    // replace the villages found.
    void nearbyAnsweredAfterASearchIsDropped() {
        // The server receives the nearby request but keeps its answer back until releaseHeld() is
        // called, which makes the late arrival certain instead of a matter of timing.
        base().setAfterHandling(base().fullPath("village/nearby"), SimResponse::Mode::Held, 0, 1);
        base().setPayload("village/search", QVariantList{village(103, QStringLiteral("云栖里"))});
        // Created before the picker, so that it counts the nearby request as well as the search.
        TestSupport::StartedRequests started;
        Stack stack;
        auto* picker = new ResidentialPicker;
        picker->setToVc(ResidentialPicker::kFirstVC);
        // Pushed by hand, because openPicker() would wait for the two rows that are being held
        // back.
        stack.push(picker);
        QTRY_COMPARE(base().requestsTo("village/nearby").size(), 1);
        picker->searchBar()->setText(QStringLiteral("云栖"));
        tap(picker->searchButton());
        QTRY_COMPARE(picker->villages().size(), 1);

        QCOMPARE(base().releaseHeld(), 1);
        // The checks below mean something only after the late answer has been handled. Without
        // this wait they could pass before it arrived.
        QVERIFY(started.waitUntilEnded());
        QCOMPARE(picker->villages().size(), 1);
        QCOMPARE(picker->tableView()->numberOfRowsInSection(0), 1);
        QCOMPARE(rowText(picker->tableView(), 0, ResidentialPicker::kNameTag), QStringLiteral("云栖里"));
        // The height 0 shows that the list is still the search result and not the nearby list with
        // its header.
        QCOMPARE(picker->tableView()->sectionHeaderHeight(), 0.0);
    }

    void searchOutcomes_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("tips"); // empty: no load-failure view
        QTest::addColumn<QString>("picture");
        QTest::newRow("found") << "found" << 1 << ""
                               << "";
        // An empty answer does replace the list: the two nearby rows are gone and the failure view
        // explains why.
        QTest::newRow("nothing found") << "empty" << 0 << "亲，还没有你要的数据哦"
                                       << "LoadFail_noData";
        // A refused search keeps the two nearby rows in the table, though the failure view is
        // shown. The dropped one in the next row does the same but has another text and picture.
        QTest::newRow("refused") << "refused" << 2 << "数据异常"
                                 << "LoadFail_noData";
        QTest::newRow("no answer") << "dropped" << 2 << "网络异常，请稍后再试"
                                   << "LoadFail_noConnect";
    }
    // A search replaces the list (header gone) or shows why there is none; the reload button of
    // that view searches again for the bar's text.
    void searchOutcomes() {
        QFETCH(QString, reply);
        QFETCH(int, rows);
        QFETCH(QString, tips);
        QFETCH(QString, picture);
        if (reply == QLatin1String("found"))
            base().setPayload("village/search", QVariantList{village(103, QStringLiteral("云栖里"))});
        else if (reply == QLatin1String("empty"))
            base().setPayload("village/search", QVariantList());
        else if (reply == QLatin1String("refused"))
            base().setMessage("village/search", 300, QStringLiteral("不行"));
        else
            base().setReply("village/search", SimResponse::drop());
        Stack stack;
        // The two nearby rows are loaded first, so the expected row counts show whether the search
        // replaced them.
        ResidentialPicker* picker = openPicker(stack, ResidentialPicker::kFirstVC);
        picker->searchBar()->setText(QStringLiteral("云栖"));
        tap(picker->searchButton());
        QTRY_VERIFY(base().requestsTo("village/search").size() >= 1);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        QTRY_COMPARE(picker->tableView()->numberOfRowsInSection(0), rows);
        QCOMPARE(base().requestsTo("village/search").first().queryItems.value("des").toString(),
                 QStringLiteral("云栖"));
        if (tips.isEmpty()) {
            QVERIFY(!failViewShows(picker, tips));
            QCOMPARE(picker->tableView()->sectionHeaderHeight(), 0.0);
            QCOMPARE(rowText(picker->tableView(), 0, ResidentialPicker::kNameTag), QStringLiteral("云栖里"));
            return;
        }
        QTRY_VERIFY(failViewShows(picker, tips));
        LoadFailView* view = picker->loadFaildView();
        // The view begins 44 points down and is 667 - 108 = 559 points high on this screen.
        QCOMPARE(view->geometry(), QRect(0, 44, 375, 667 - 108));
        // Equal cache keys mean that both pixmaps share the same image data, which identifies the
        // picture without comparing pixels.
        QCOMPARE(view->loadFailImageView()->pixmap().cacheKey(), Image::named(picture).cacheKey());
        // A dropped request may have been sent more than once, so the test looks for growth from
        // this count instead of a fixed number.
        const qsizetype before = base().requestsTo("village/search").size();
        // The text differs from the first search, which proves that the button reads the bar anew
        // rather than repeating the old query.
        picker->searchBar()->setText(QStringLiteral("竹溪"));
        tap(view->reloadBtn());
        QTRY_VERIFY(base().requestsTo("village/search").size() > before); // a dropped one may go twice
        QCOMPARE(base().requestsTo("village/search").last().queryItems.value("des").toString(),
                 QStringLiteral("竹溪"));
    }

    void choosingLeavesByMode_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("below"); // the page under the picker's opener, if any
        QTest::addColumn<QString>("topAfter");
        QTest::addColumn<bool>("callback");
        QTest::addColumn<int>("changeCommunity");
        QTest::newRow("firstVC from the home page: to the root") << "firstVC"
                                                                 << ""
                                                                 << "root" << true << 1;
        // The picker's opener lies between it and the order list. Both are removed, and no change
        // notification is posted, in contrast to the way to the root.
        QTest::newRow("firstVC above the order list: back to it, quietly")
            << "firstVC"
            << "Mall_orderListViewController"
            << "Mall_orderListViewController" << true << 0;
        QTest::newRow("firstVC above the life-service page: back to it, quietly")
            << "firstVC"
            << "LSPVLivingServiceViewController"
            << "LSPVLivingServiceViewController" << true << 0;
        // The callback stays silent in this mode; the bind page is handed the village id instead.
        QTest::newRow("bindVC: on to the bind page") << "bindVC"
                                                     << ""
                                                     << "PVBindingHouseVC" << false << 1;
        QTest::newRow("livingServiceVC: back to the opener") << "livingServiceVC"
                                                             << ""
                                                             << "opener" << true << 1;
        // An unknown mode still stores the village and posts the notification, but neither calls
        // back nor leaves the page.
        QTest::newRow("another mode: stays") << ""
                                             << ""
                                             << "PVchangeResidentialViewController" << false << 1;
    }
    // Every mode stores the selected village first, then leaves its own way.
    void choosingLeavesByMode() {
        QFETCH(QString, mode);
        QFETCH(QString, below);
        QFETCH(QString, topAfter);
        QFETCH(bool, callback);
        QFETCH(int, changeCommunity);
        RoleSimFixture<MallApiServerSim> mall(EndpointTable::Server::MallApi);
        Stack stack;
        if (below == QLatin1String("Mall_orderListViewController")) {
            stack.push(new Mall_orderListViewController);
            // The lower page's own loading has to end first, or its message could be mistaken for
            // the picker's.
            QTRY_VERIFY(!ProgressHUD::isVisible());
        } else if (below == QLatin1String("LSPVLivingServiceViewController")) {
            auto* living = new LSPVLivingServiceViewController;
            // With a village id the page loads its content. Without one it would ask for a
            // village, as lifeServicePageChoosesItsVillage() shows.
            living->setVid(QStringLiteral("7"));
            stack.push(living);
            QTRY_VERIFY(!ProgressHUD::isVisible());
        }
        ViewController* opener = stack.push(rootPage(QStringLiteral("打开者")));
        opener->setObjectName(QStringLiteral("opener"));
        // Counting starts before the picker is opened, so a notification posted while the page
        // opens would be noticed as well.
        NotificationCounter changed(NotificationNames::ChangeCommunity);
        QStringList calls;
        // Name and id are joined to one text, so a single comparison covers the arguments, their
        // order and the number of calls: one call for row 1 gives "竹溪苑/102".
        ResidentialPicker* picker = openPicker(stack, mode, [&calls](const QString& name, const QString& id) {
            calls.append(name + QLatin1Char('/') + id);
        });
        tapRow(picker->tableView(), 1);

        // Checked without waiting: the village is stored within the tap, before the page
        // transition has run.
        QCOMPARE(UserInfoHelper::share()->getSelectVillageInfo().value("vid").toString(),
                 QStringLiteral("102"));
        QCOMPARE(calls, callback ? QStringList{QStringLiteral("竹溪苑/102")} : QStringList());
        QCOMPARE(changed.count, changeCommunity);
        // The top page by what the rows call it: "root", "opener" or its class.
        const auto topPage = [&stack]() -> QString {
            ViewController* top = stack.top();
            // The root is recognised by its place in the stack, before names and classes are
            // looked at.
            if (top == stack.nav->viewControllers().first()) return QStringLiteral("root");
            if (top->objectName() == QLatin1String("opener")) return top->objectName();
            return QString::fromLatin1(top->metaObject()->className());
        };
        // Polled, since the pages may change with an animation.
        QTRY_COMPARE(topPage(), topAfter);
        ViewController* top = stack.top();
        if (auto* bind = qobject_cast<PVBindingHouseVC*>(top))
            QCOMPARE(bind->villageId(), QStringLiteral("102"));
    }

    // Mode "firstVC" also drops the village's stored property-office phones and the last door key.
    void firstVCForgetsTheVillagesDoorState() {
        // The phones are saved without a village id and are filed under the selected village, so
        // village 102 has to be selected first.
        selectVillage("102", QStringLiteral("竹溪苑"));
        PVDoorShortKeyAPI::share()->saveManageCenterData({QStringLiteral("057100000001")});
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("3"), UserDefaultsKeys::LocalDoorMsg);
        // Confirms that there is something to delete; otherwise the later size of 0 would prove
        // nothing.
        QCOMPARE(PVDoorShortKeyAPI::share()->getManageCenterData("102").size(), 1);
        Stack stack;
        ResidentialPicker* picker = openPicker(stack, ResidentialPicker::kFirstVC);
        tapRow(picker->tableView(), 1);
        QCOMPARE(PVDoorShortKeyAPI::share()->getManageCenterData("102").size(), 0);
        // The stored key is set back to "0" rather than removed from the defaults.
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::LocalDoorMsg),
                 QStringLiteral("0"));
    }

    // The recent villages keep one record per id, oldest first; a record's nulls are kept as "",
    // and the selected village gets "" for a missing or null position.
    void recentAndSelectedVillages() {
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        // The id is text here but a number in the server's record, and the position differs. Both
        // differences matter for the first tap below.
        const QVariantMap old{
            {"id", "102"}, {"des", QStringLiteral("竹溪苑")}, {"pos", QStringLiteral("旧")}};
        defaults->setObject(QVariantList{old}, UserDefaultsKeys::UserCommonInfo);
        // "lat" is null and "lng" is missing, so one record covers both ways in which a coordinate
        // can be absent.
        QVariantMap withNulls{{"id", 104},
                              {"des", QStringLiteral("无坐标小区")},
                              {"pos", Foundation::null()},
                              {"lat", Foundation::null()}};
        base().setPayload("village/nearby", QVariantList{village(102, QStringLiteral("竹溪苑")), withNulls});
        Stack stack;
        // This mode matches none of the known ones, so the page stays open and a second row can be
        // tapped.
        ResidentialPicker* picker = openPicker(stack, QStringLiteral("stay"));

        tapRow(picker->tableView(), 0); // already among the recent ones
        // "102" and 102 count as the same village, and the older record wins: its position "旧" is
        // not refreshed from the new data.
        QCOMPARE(defaults->arrayForKey(UserDefaultsKeys::UserCommonInfo), QVariantList{old});
        tapRow(picker->tableView(), 1);
        // The new village is added at the end, after the older record.
        const QVariantList recent = defaults->arrayForKey(UserDefaultsKeys::UserCommonInfo);
        QCOMPARE(recent.size(), 2);
        QCOMPARE(recent.first(), QVariant(old));
        const QVariantMap added = recent.last().toMap();
        QCOMPARE(added.value("id").toInt(), 104);
        QCOMPARE(added.value("pos"), QVariant(QString()));
        QCOMPARE(added.value("lat"), QVariant(QString()));
        for (const QVariant& value : added)
            QVERIFY(!Foundation::isNull(value));
        // The selected village is a separate, smaller record: the id becomes the text "104" under
        // "vid", and the position text is not part of it.
        const QVariantMap selected = UserInfoHelper::share()->getSelectVillageInfo();
        QCOMPARE(
            selected,
            (QVariantMap{{"des", QStringLiteral("无坐标小区")}, {"vid", "104"}, {"lat", ""}, {"lng", ""}}));
    }

    // Pushed over a tab's root page, the picker slides the app's bottom bar out of the window.
    void pushedOverATabRootTheBottomBarSlidesOut() {
        registerScenes();
        // The flag is raised beforehand so that the check after the push can show that pushing the
        // picker clears it.
        LSRequestObj::defaultHelper()->setIsNoAnimation(true);
        PVAppDelegate* delegate = PVAppDelegate::shared();
        // Uses the app's own tab controller instead of a test stack, because the bottom bar
        // belongs to it.
        delegate->setTabbarcontrollerAsRoot();
        auto* nav = qobject_cast<NavigationController*>(delegate->tabbarVC()->selectedViewController());
        QWidget* bar = delegate->tabbarVC()->tabbarView();
        const QRect before = bar->geometry();
        QCOMPARE(before.x(), 0);
        nav->pushViewController(new ResidentialPicker, true);
        QVERIFY(!LSRequestObj::defaultHelper()->isNoAnimation());
        // The bar moves left by one screen width, from x = 0 to x = -375, while its height on the
        // screen and its size stay the same. Polling allows for the slide.
        QTRY_COMPARE(bar->geometry(), QRect(QPoint(-375, before.y()), before.size()));
    }

    // The life-service page without a village asks for one through the picker and loads for it.
    void lifeServicePageChoosesItsVillage() {
        RoleSimFixture<MallApiServerSim> mall(EndpointTable::Server::MallApi);
        // No categories is a valid answer; it leads to the closing text at the end of this test.
        mall->setPayload(LSPVLivingServiceViewController::kCategoriesPath, QVariantList());
        Stack stack;
        auto* living = stack.push(new LSPVLivingServiceViewController);
        // Shown right after the push, as the missing village is noticed without asking the server.
        QVERIFY(failViewShows(living, QStringLiteral("未选择小区")));
        // The failure view's reload button carries another title here and opens the picker instead
        // of loading again.
        QPushButton* choose = living->loadFaildView()->reloadBtn();
        QCOMPARE(choose->text(), QStringLiteral("选择小区"));
        tap(choose);
        auto* picker = qobject_cast<ResidentialPicker*>(stack.top());
        QVERIFY(picker);
        QCOMPARE(picker->toVc(), ResidentialPicker::kLivingServiceVC);
        // The life-service page creates this picker itself, so the waits of openPicker() are
        // repeated by hand.
        QTRY_COMPARE(picker->tableView()->numberOfRowsInSection(0), 2);
        QTRY_VERIFY(!ProgressHUD::isVisible());
        tapRow(picker->tableView(), 0);
        QTRY_COMPARE(stack.top(), living);
        QCOMPARE(living->vid(), QStringLiteral("101"));
        // A single request shows that nothing was loaded before the village was known and that its
        // choice triggers one load.
        QTRY_COMPARE(mall->requestsTo(LSPVLivingServiceViewController::kCategoriesPath).size(), 1);
        QTRY_VERIFY(failViewShows(living, QStringLiteral("即将上线，敬请期待")));
    }
};

NW_TEST(ChangeResidentialTest)
#include "ChangeResidentialTest.moc"
