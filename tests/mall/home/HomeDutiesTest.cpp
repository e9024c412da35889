#include "account/FEPopupMenuController.h"
#include "account/PVchangeResidentialViewController.h"
#include "app/AppScenes.h"
#include "door/DoorFixture.h"
#include "mall/home/LSViewController.h"
#include "net/EndpointTable.h"
#include "platform/app/Bundle.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/MQTTClient.h"
#include "platform/services/LocalNotificationCenter.h"
#include "platform/services/PushClient.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "shell/PVCustomTitleView.h"
#include "shell/PVFirstViewController.h"
#include "sim/Sandbox.h"
#include "sim/estate/BaseServerSim.h"
#include "sim/mall/MallApiServerSim.h"
#include "store/NotificationNames.h"
#include "store/ObjectStore.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/StoreModel.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/Finger.h"
#include "ui/RequestIndicator.h"

#include <QPushButton>
#include <QTest>
#include <QThreadPool>

namespace {
using DoorTest::defaults;
using DoorTest::kDoorsPath;

void logInWithBinds(const QVariantList& binds) {
    UserInfoHelper::share()->saveUserInfoWith(
        {{"user", QVariantMap{{"id", "10001"}, {"username", "demo"}}}, {"bind", binds}});
    defaults()->setBool(true, UserDefaultsKeys::IsLogin);
}

QVariantMap homeBind(const char* hid, const char* vid) {
    return {{"hid", hid}, {"vid", vid}, {"des", QString::fromLatin1(hid)}};
}

// An MQTT client that is up or down as told and records what logout does with it; asked whether
// it is connected, it notes whether the stored state was already reset.
class RecordingClient final : public MQTTClient {
public:
    explicit RecordingClient(bool up)
        : MQTTClient(QStringLiteral("demo@00000000000000010101")) {
        setConnected(up);
    }
    bool connected() const override {
        resetBeforeAsked = !PropertyList::readFile(defaults()->filePath())
                                .toMap()
                                .value(UserDefaultsKeys::IsLogin)
                                .toBool() &&
                           !UIApplication::shared()->isRegisteredForRemoteNotifications() &&
                           ObjectStore::defaultStore()->count(StoreModel::NewDoorData) == 0;
        return MQTTClient::connected();
    }
    void disconnectWithCompletionHandler(DisconnectionHandler completion) override {
        ++disconnects;
        MQTTClient::disconnectWithCompletionHandler(std::move(completion));
    }
    mutable bool resetBeforeAsked = false;
    int disconnects = 0;
};

// The home tab's page in the app's window with the base and mall API servers on loopback; the
// guide seen unless told otherwise, a village chosen unless told otherwise.
struct ServedHome {
    RoleSimFixture<BaseServerSim> base{EndpointTable::Server::Base};
    RoleSimFixture<MallApiServerSim> mall{EndpointTable::Server::MallApi};
    Window* window = nullptr;
    LSViewController* page = nullptr;

    explicit ServedHome(bool guideSeen = true, bool village = true) {
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        if (village)
            UserInfoHelper::share()->saveSelectVillageDic(
                {{"vid", "101"}, {"des", "栖木花园"}, {"lat", QString()}, {"lng", QString()}});
        if (guideSeen)
            defaults()->setObject(Bundle::mainBundle()->shortVersionString(), UserDefaultsKeys::LoginMsg);
    }
    void open() {
        window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        page = new LSViewController;
        window->setRootViewController(new MLNavigationController(page));
        window->show();
    }
    // Lets the load's contacts refresh run, so that later requests are the test's own.
    static void settle() {
        GlobalQueue::pool()->waitForDone(5000);
        QCoreApplication::processEvents();
    }
    ~ServedHome() { delete window; }
    ServedHome(const ServedHome&) = delete;
    ServedHome& operator=(const ServedHome&) = delete;

    NavigationController* nav() const { return page->navigationController(); }
    template <class T> T* top() const { return qobject_cast<T*>(nav()->topViewController()); }
    PVCustomTitleView* title() const { return page->customTitleView(); }
    QList<PushClient::TagsAliasRequest> pushRequests() const {
        return PushClient::shared()->tagsAliasRequests();
    }
};
} // namespace

// The home tab's app-wide duties: the guide before the rest of an appearance, the village check,
// the title bar, the edge drag, the push tags, the door lists after a login and the logout.
class HomeDutiesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
    }

    // An earlier version on record (an upgrade) or a later one (a downgrade) shows the guide; while
    // it shows, the village picker, the title and the push tags wait; once it closes they follow.
    void guideComesFirst_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("upgrade") << "0.9.0";
        QTest::newRow("downgrade") << "99.0.0";
    }
    void guideComesFirst() {
        QFETCH(QString, stored);
        defaults()->setObject(stored, UserDefaultsKeys::LoginMsg);
        logInWithBinds({});
        ServedHome home(false, false);
        home.open();
        auto* guide = qobject_cast<PVFirstViewController*>(home.page->presentedViewController());
        QVERIFY(guide);
        QCOMPARE(defaults()->stringForKey(UserDefaultsKeys::LoginMsg),
                 Bundle::mainBundle()->shortVersionString());
        QCOMPARE(home.nav()->viewControllers().size(), 1);
        QVERIFY(home.pushRequests().isEmpty());

        QTest::mouseClick(guide->gotoMainViewBtn(), Qt::LeftButton);
        QTRY_VERIFY(home.top<PVchangeResidentialViewController>());
        QCOMPARE(home.top<PVchangeResidentialViewController>()->toVc(), QStringLiteral("firstVC"));
        QCOMPARE(home.pushRequests().size(), 1);
        QCOMPARE(home.pushRequests().first().alias, QStringLiteral("A_demo"));
        QCOMPARE(home.pushRequests().first().tags, QSet<QString>{"A_demo"});
    }

    // Without a village the picker comes at every appearance of the page.
    void pickerAtEachAppearance() {
        ServedHome home(true, false);
        home.open();
        QTRY_VERIFY(home.top<PVchangeResidentialViewController>());
        home.nav()->popViewControllerAnimated(false);
        QTRY_VERIFY(home.top<PVchangeResidentialViewController>());
        QCOMPARE(home.nav()->viewControllers().size(), 2);
    }

    // Logged out nothing is registered with the push service.
    void noPushTagsLoggedOut() {
        ServedHome home;
        home.open();
        QTRY_COMPARE(home.page->appearanceState(), ViewController::AppearanceState::Appeared);
        QVERIFY(home.pushRequests().isEmpty());
    }

    // The title bar: 5 the drawer, 6 the product search, the village name the village pages.
    void titleBar_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("opened");
        QTest::newRow("user") << PVCustomTitleView::kUserCenterTag << false << "drawer";
        QTest::newRow("product") << PVCustomTitleView::kProductTag << false << "LSSearchController";
        QTest::newRow("village, logged out")
            << PVCustomTitleView::kVillageTag << false << "PVchangeResidentialViewController";
        QTest::newRow("village, logged in")
            << PVCustomTitleView::kVillageTag << true << "PVMyResidentialViewController";
    }
    void titleBar() {
        QFETCH(int, tag);
        QFETCH(bool, loggedIn);
        QFETCH(QString, opened);
        if (loggedIn) logInWithBinds({homeBind("6001", "101")});
        ServedHome home;
        home.open();
        QTRY_COMPARE(home.page->appearanceState(), ViewController::AppearanceState::Appeared);
        QPushButton* button = tag == PVCustomTitleView::kUserCenterTag ? home.title()->leftButton()
                              : tag == PVCustomTitleView::kProductTag  ? home.title()->rightButton()
                                                                       : home.title()->villageButton();
        Finger::tap(button);
        if (opened == QLatin1String("drawer")) {
            QCOMPARE(LSViewController::sharedDrawer(), home.page->drawer());
            QTRY_COMPARE(home.page->drawer()->panelOffset(), Screen::width() / 2);
            return;
        }
        QTRY_COMPARE(QString::fromLatin1(home.nav()->topViewController()->metaObject()->className()), opened);
    }

    // A drag that begins within 30 points of the left edge goes to the drawer and sets isCanScroll.
    void edgeDrag_data() {
        QTest::addColumn<int>("startX");
        QTest::addColumn<bool>("drawer");
        QTest::newRow("29") << 29 << true;
        QTest::newRow("30") << 30 << false;
    }
    void edgeDrag() {
        QFETCH(int, startX);
        QFETCH(bool, drawer);
        ServedHome home;
        home.open();
        QTRY_COMPARE(home.page->appearanceState(), ViewController::AppearanceState::Appeared);
        QWidget* view = home.page->view();
        QWindow* handle = view->window()->windowHandle();
        const QPoint start = view->mapTo(view->window(), QPoint(startX, view->height() - 40));
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, start);
        for (int i = 1; i <= 6; ++i)
            QTest::mouseMove(handle, start + QPoint(20 * i, 0));
        QCOMPARE(home.page->isCanScroll(), drawer);
        QCOMPARE(home.page->drawer()->panelOffset() > 0, drawer);
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, start + QPoint(120, 0));
    }

    // A login (the one-shot flag set) asks once per distinct bound village (three houses in two
    // villages: two requests) and stores a code-200 answer as that village's doors; a code-300
    // answer stores nothing, so the village keeps its rows. A second "LoginOk" without the flag
    // does nothing. The requests are quiet: their answers leave a wait the person started alone.
    void doorListsAfterLogin() {
        ServedHome home;
        // 102's answer comes after 101's.
        home.base->route(
            QStringLiteral("GET"), home.base->fullPath(kDoorsPath), [](const SimRequest& request) {
                if (request.queryItems.value("vid").toString() == QLatin1String("101"))
                    return SimResponse::json(
                        QVariantMap{{"code", 300}, {"msg", QStringLiteral("小区不存在")}});
                return SimResponse::json(
                           QVariantMap{{"code", 200},
                                       {"result", QVariantList{QVariantMap{
                                                      {"did", 9}, {"des", "南门"}, {"species", 0}}}}})
                    .withDelay(200);
            });
        PVDoorShortKeyAPI* doors = PVDoorShortKeyAPI::share();
        doors->saveFirstPageClockMsg({QVariantMap{{"did", 5}}}, "101");
        home.open();
        ServedHome::settle();
        QVERIFY(home.base->requestsTo(kDoorsPath).isEmpty());

        logInWithBinds({homeBind("6001", "101"), homeBind("6002", "102"), homeBind("6003", "101")});
        PVAppDelegate::shared()->setLoginFlag(true);
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        QVERIFY(!PVAppDelegate::shared()->loginFlag());
        QVERIFY(home.page->isLogin());
        bool cancelled = false;
        ProgressHUD::show({}, RequestIndicator::kBusyStatus, [&cancelled] { cancelled = true; });
        QTRY_COMPARE(doors->getFirstPageClockMsg("102").size(), 1);
        QVERIFY(ProgressHUD::pressCancel());
        QVERIFY(cancelled);
        QCOMPARE(doors->getFirstPageClockMsg("102").first().value("devId").toString(), QStringLiteral("9"));
        QCOMPARE(doors->getFirstPageClockMsg("101").size(), 1);
        QCOMPARE(doors->getFirstPageClockMsg("101").first().value("devId").toString(), QStringLiteral("5"));
        QStringList asked;
        for (const SimRequest& request : home.base->requestsTo(kDoorsPath)) {
            QCOMPARE(request.queryItems.value("uid").toString(), QStringLiteral("10001"));
            asked << request.queryItems.value("vid").toString();
        }
        asked.sort();
        QCOMPARE(asked, (QStringList{"101", "102"}));
    }

    // A door list asked after a login and answered after the logout stores no door row of the
    // account that left.
    void doorListAnsweredAfterTheLogoutStoresNothing() {
        ServedHome home;
        home.base->route(QStringLiteral("GET"), home.base->fullPath(kDoorsPath), [](const SimRequest&) {
            return SimResponse::json(QVariantMap{
                {"code", 200},
                {"result", QVariantList{QVariantMap{{"did", 9}, {"des", "南门"}, {"species", 0}}}}});
        });
        home.base->setAfterHandling(home.base->fullPath(kDoorsPath), SimResponse::Mode::Held, 0, 1);
        home.open();
        ServedHome::settle();
        QVERIFY(home.base->requestsTo(kDoorsPath).isEmpty());

        TestSupport::StartedRequests started;
        logInWithBinds({homeBind("6001", "101")});
        PVAppDelegate::shared()->setLoginFlag(true);
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        QTRY_COMPARE(home.base->requestsTo(kDoorsPath).size(), 1);
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOut);
        QCOMPARE(home.base->releaseHeld(), 1);
        QVERIFY(started.waitUntilEnded());
        QVERIFY(PVDoorShortKeyAPI::share()->getFirstPageClockMsg("101").isEmpty());
    }

    // At load: no local notification left, the badge cleared, and (logged in with houses) the
    // contacts refresh asks for the doors of the bound village.
    void loadClearsAndRefreshesContacts() {
        LocalNotification reminder;
        reminder.fireDate = QDateTime::currentDateTime().addDays(1);
        reminder.alertBody = QStringLiteral("x");
        LocalNotificationCenter::shared()->scheduleLocalNotification(reminder);
        UIApplication::shared()->setApplicationIconBadgeNumber(5);
        logInWithBinds({homeBind("6001", "101")});
        ServedHome home;
        home.open();
        QVERIFY(LocalNotificationCenter::shared()->scheduledLocalNotifications().isEmpty());
        QCOMPARE(UIApplication::shared()->applicationIconBadgeNumber(), 0);
        QTRY_VERIFY(!home.base->requestsTo(kDoorsPath).isEmpty());
        QCOMPARE(home.base->requestsTo(kDoorsPath).first().queryItems.value("vid").toString(),
                 QStringLiteral("101"));
    }

    // Logout resets the stored state in order before it looks at the link; a link that is down
    // is not disconnected, one that is up is.
    void logout_data() {
        QTest::addColumn<bool>("linkUp");
        QTest::newRow("link down") << false;
        QTest::newRow("link up") << true;
    }
    void logout() {
        QFETCH(bool, linkUp);
        logInWithBinds({homeBind("6001", "101")});
        UIApplication::shared()->registerForRemoteNotifications(UIApplication::NotificationTypeAlert);
        QTRY_VERIFY(UIApplication::shared()->isRegisteredForRemoteNotifications());
        defaults()->setObject(QVariantMap{{"villageId", "101"}}, UserDefaultsKeys::DidGetDeviceMess);
        defaults()->setObject("1", UserDefaultsKeys::IsAPExist);
        defaults()->setObject("6001", UserDefaultsKeys::ChooseRoomID);
        defaults()->setObject("5", UserDefaultsKeys::UnReadMsgNum);
        PVDoorShortKeyAPI::share()->saveFirstPageClockMsg({QVariantMap{{"did", 9}}}, "101");
        ServedHome home;
        home.open();
        auto* client = new RecordingClient(linkUp);
        PVAppDelegate::shared()->setClient(client);

        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOut);

        QCOMPARE(home.title()->titleLabel()->text(), PVCustomTitleView::kChooseVillage);
        QVERIFY(!home.page->isLogin());
        const QVariantMap onFile = PropertyList::readFile(defaults()->filePath()).toMap();
        const QVariantMap expected{{"isLogin", false},
                                   {"isAPExist", "0"},
                                   {"localDoorMsg", "0"},
                                   {"chooseRoomID", ""},
                                   {"chooseRoomVID", ""},
                                   {"UnReadMsgNum", "0"},
                                   {"didGetDeviceMess", QVariantMap()}};
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(onFile.value(it.key()), it.value());
        QVERIFY(!onFile.contains(UserDefaultsKeys::UserInfo));
        QVERIFY(PVDoorShortKeyAPI::share()->getFirstPageClockMsg("101").isEmpty());
        QVERIFY(client->resetBeforeAsked);
        QCOMPARE(client->disconnects, linkUp ? 1 : 0);
        if (linkUp) QTRY_VERIFY(!client->connected());
    }

    // Against the demo estate: after demo's login the doors of 栖木花园 are stored.
    void demoDoorsStoredAfterLogin() {
        // The requests' time-outs run at the timer rate too: at 5 they outlast a loaded machine.
        Timer::setRate(5);
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        Sandbox sandbox;
        QVERIFY(sandbox.start());
        defaults()->setObject(Bundle::mainBundle()->shortVersionString(), UserDefaultsKeys::LoginMsg);
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", "栖木花园"}});
        auto* window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        auto* page = new LSViewController;
        window->setRootViewController(new MLNavigationController(page));
        window->show();
        ServedHome::settle();
        QString error;
        QVERIFY2(sandbox.seedLoggedInUser(QStringLiteral("demo"), QStringLiteral("123456"), &error),
                 qPrintable(error));
        PVAppDelegate::shared()->setLoginFlag(true);
        NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
        QTRY_COMPARE_WITH_TIMEOUT(PVDoorShortKeyAPI::share()->getFirstPageClockMsg("101").size(), 4, 15000);
        delete window;
    }
};

NW_TEST(HomeDutiesTest)
#include "HomeDutiesTest.moc"
