#include "LaunchFixture.h"
#include "account/HudRecorder.h"
#include "account/PVBindingHouseVC.h"
#include "door/DoorFixture.h"
#include "door/DoorListViewController.h"
#include "door/DoorView.h"
#include "door/PVNewOpenDoorRedVC.h"
#include "mall/home/LSViewController.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "sim/estate/BaseServerSim.h"
#include "sim/estate/DemoEstateServer.h"
#include "store/ObjectStore.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/StoreModel.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/Rbtn.h"

#include <QPushButton>
#include <QTest>
#include <algorithm>

using namespace LaunchTest;

namespace {
using DoorTest::keysOf;

void storeDoors(const QString& village, const QList<QPair<QString, QString>>& doors) {
    ObjectStore::Rows rows;
    for (const auto& [id, species] : doors)
        rows.append(QVariantMap{
            {"commId", village}, {"devId", id}, {"devDes", QString("门" + id)}, {"species", species}});
    QVERIFY(ObjectStore::defaultStore()->insert(StoreModel::NewDoorData, rows));
}

QStringList shownDoors(DoorListViewController* popup) {
    QStringList names;
    for (Rbtn* key : keysOf(popup))
        names.append(key->titleLable()->text());
    return names;
}

LSTabbarButton* doorButton(AppDelegate* delegate) {
    return delegate->tabbarVC()->tabbarView()->buttonCard();
}
} // namespace

// The logout clean-up that the observers of "LoginOut" run, and the door button's pop-up.
class LogoutAndDoorsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    // Everything of the user goes: the login state in user defaults (on the file at once), the
    // remote notifications, the seven tables, the MQTT link, the pop-up's doors; the home page
    // asks for a village.
    void logoutCleansUp() {
        storeUser();
        AppDelegate* delegate = launch();
        UIApplication::shared()->transitionTo(UIApplication::State::Active);
        QTRY_VERIFY(!delegate->launchImaView());
        QTRY_VERIFY(UIApplication::shared()->isRegisteredForRemoteNotifications());
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject("1", UserDefaultsKeys::IsAPExist);
        defaults->setObject("3", UserDefaultsKeys::LocalDoorMsg);
        defaults->setObject("9", UserDefaultsKeys::UnReadMsgNum);
        defaults->setObject(QVariantMap{{"villageId", "12"}, {"status", "200"}},
                            UserDefaultsKeys::DidGetDeviceMess);
        ObjectStore* store = ObjectStore::defaultStore();
        for (const EntityDescription& entity : StoreModel::entities())
            QVERIFY(store->insert(entity.name, {{{entity.attributes.first(), "1"}}}));
        storeDoors("12", {{"7", "0"}});
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "12"}, {"des", "青松小区"}});
        auto* client = new ConnectedClient;
        delegate->setClient(client);
        NotificationCenter::defaultCenter()->post("pushDoorVC");
        QCOMPARE(delegate->doorHandlers()->doorListVC()->doorListArr().size(), 1);
        auto* home = qobject_cast<LSViewController*>(
            qobject_cast<MLNavigationController*>(delegate->tabbarVC()->viewControllers().at(0))
                ->topViewController());

        NotificationCenter::defaultCenter()->post("LoginOut");

        const QVariantMap onFile = PropertyList::readFile(defaults->filePath()).toMap();
        const QVariantMap expected{{"isLogin", false},
                                   {"isAPExist", "0"},
                                   {"localDoorMsg", "0"},
                                   {"chooseRoomID", ""},
                                   {"chooseRoomVID", ""},
                                   {"UnReadMsgNum", "0"},
                                   {"didGetDeviceMess", QVariantMap()}};
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QCOMPARE(defaults->objectForKey(it.key()), it.value());
            QCOMPARE(onFile.value(it.key()), it.value());
        }
        QVERIFY(!defaults->objectForKey(UserDefaultsKeys::UserInfo).isValid());
        QVERIFY(!onFile.contains(UserDefaultsKeys::UserInfo));
        QVERIFY(!UIApplication::shared()->isRegisteredForRemoteNotifications());
        for (const EntityDescription& entity : StoreModel::entities())
            QVERIFY2(store->count(entity.name) == 0, qPrintable(entity.name));
        QVERIFY(!client->connected());
        QVERIFY(delegate->doorHandlers()->doorListVC()->doorListArr().isEmpty());
        QVERIFY(shownDoors(delegate->doorHandlers()->doorListVC()).isEmpty());
        QCOMPARE(home->title(), QStringLiteral("请选择小区"));
        QVERIFY(!home->isLogin());
    }

    // Logged out, the door button brings the login page instead of the pop-up.
    void doorButtonWhileLoggedOut() {
        AppDelegate* delegate = launch();
        QTRY_VERIFY(!delegate->launchImaView());
        ShellTest::tapInWindow(doorButton(delegate));
        QTRY_VERIFY(delegate->tabbarVC()->presentedViewController() != nullptr);
        auto* login = qobject_cast<MLNavigationController*>(delegate->tabbarVC()->presentedViewController());
        QVERIFY(login);
        QCOMPARE(login->topViewController()->title(), QStringLiteral("登录"));
        QVERIFY(!delegate->doorHandlers()->doorListVC()->presentingViewController());
    }

    // Logged in: the pop-up shows the selected village's doors in their order over the tab bar;
    // its panel slides down over the whole screen, and the door button waits until it is in. The
    // return button slides it out.
    void doorButtonShowsTheVillagesDoors() {
        storeUser();
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "12"}, {"des", "青松小区"}});
        storeDoors("12", {{"9", "0"}, {"10", "0"}, {"2", "0"}, {"1", "1"}});
        storeDoors("13", {{"5", "0"}});
        AppDelegate* delegate = launch();
        QTRY_VERIFY(!delegate->launchImaView());

        // The slide-in is run four times slower here, so that a loaded machine still sees the
        // door button waiting while the panel comes in.
        Timer::setRate(0.25);
        ShellTest::tapInWindow(doorButton(delegate));
        DoorListViewController* popup = delegate->doorHandlers()->doorListVC();
        QVERIFY(popup->presentingViewController());
        QCOMPARE(shownDoors(popup), (QStringList{"门10", "门2", "门9", "门1"}));
        // Over the current context: the tab bar controller presents it, and it covers the tab bar
        // controller's view.
        QCOMPARE(popup->presentingViewController(), static_cast<ViewController*>(delegate->tabbarVC()));
        QWidget* tabs = delegate->tabbarVC()->view();
        QCOMPARE(QRect(popup->view()->mapTo(popup->view()->window(), QPoint(0, 0)), popup->view()->size()),
                 QRect(tabs->mapTo(tabs->window(), QPoint(0, 0)), tabs->size()));
        QVERIFY(!doorButton(delegate)->isUserInteractionEnabled());
        QTRY_COMPARE(popup->contentView()->geometry(), Screen::bounds());
        QTRY_VERIFY(doorButton(delegate)->isUserInteractionEnabled());

        popup->view()->findChild<QPushButton*>("returnButton")->click();
        QTRY_VERIFY(!popup->presentingViewController());
    }

    // Against the demo estate: demo (logged in again at launch) opens 栖木花园's 东门 from the
    // pop-up; the request carries the user, the village, the door and the device id, and the
    // door gets its opening time.
    void demoOpensADoor() {
        RoleSimFixture<DemoEstateServer> estate(EndpointTable::Server::Base);
        setAppVersion(QStringLiteral("3.0.2")); // the version that logs the stored user in again
        storeUser();
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", "栖木花园"}});
        AppDelegate* delegate = launch();
        QTRY_VERIFY(!delegate->launchImaView());
        QTRY_VERIFY(UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::HasAutoLogin302));
        ShellTest::tapInWindow(doorButton(delegate));
        DoorListViewController* popup = delegate->doorHandlers()->doorListVC();
        QTRY_COMPARE(shownDoors(popup),
                     (QStringList{"栖木花园东门", "栖木花园南门", "一期1栋1单元", "二期5栋1单元"}));
        QCOMPARE(keysOf(popup).last()->property(DoorView::kImageNameProperty).toString(),
                 QStringLiteral("DoorList_key_duLi"));
        QTRY_COMPARE(popup->contentView()->geometry(), Screen::bounds());
        HudRecorder hud; // what the indicator shows, also briefly
        QTest::mouseClick(keysOf(popup).first(), Qt::LeftButton);
        QTRY_VERIFY2(hud.statuses.contains(QStringLiteral("开锁信息已发送！")),
                     qPrintable(hud.statuses.join(u'|')));
        const QVariantMap sent = estate->requestsTo("user/opendoor/sub").last().form;
        QCOMPARE(sent, (QVariantMap{{"uid", UserInfoHelper::share()->getUserId()},
                                    {"vid", "101"},
                                    {"did", "9001"},
                                    {"imei", estate->sessions().first().imei}}));
        QVERIFY(
            !PVDoorShortKeyAPI::share()->chickDoorMsg("9001").first().value("openTime").toString().isEmpty());
    }

    // A user without a house: the empty pop-up offers "请绑定小区", which opens the bind page for
    // the selected village on the selected tab and closes the pop-up.
    void emptyPopupLeadsToBinding() {
        RoleSimFixture<BaseServerSim> base(EndpointTable::Server::Base);
        base->setPayload("user/village/devs", QVariantList());
        storeUser(true, false);
        AppDelegate* delegate = launch();
        QTRY_VERIFY(!delegate->launchImaView());
        ShellTest::tapInWindow(doorButton(delegate));
        DoorListViewController* popup = delegate->doorHandlers()->doorListVC();
        // The fetch's reply rebuilds the grid: the button is looked up once it is in.
        QTRY_COMPARE(UserDefaults::standardUserDefaults()
                         ->dictionaryForKey(UserDefaultsKeys::DidGetDeviceMess)
                         .value("status")
                         .toString(),
                     QStringLiteral("200"));
        QCOMPARE(base->requestsTo("user/village/devs").size(), 1);
        QTRY_VERIFY(doorButton(delegate)->isUserInteractionEnabled());
        auto* bind = popup->templateA()->findChild<QPushButton*>("emptyStateButton");
        QVERIFY(bind);
        QCOMPARE(bind->text(), QStringLiteral("请绑定小区"));
        bind->click();
        auto* page = qobject_cast<PVBindingHouseVC*>(selectedNav(delegate)->topViewController());
        QVERIFY(page);
        QCOMPARE(page->villageId(), QStringLiteral("12"));
        QCOMPARE(page->signStr(), QStringLiteral("doorList"));
        QTRY_VERIFY(!popup->presentingViewController());
    }

    // A door met over the estate Wi-Fi stands for the doors of its own village; with a door of
    // another village the pop-up keeps the list it had.
    void doorMetOverWiFi_data() {
        QTest::addColumn<QString>("doorVillage");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("selected village") << "12" << QStringList{"东门"};
        QTest::newRow("other village") << "13" << QStringList{"旧门"};
    }
    void doorMetOverWiFi() {
        QFETCH(QString, doorVillage);
        QFETCH(QStringList, shown);
        storeUser();
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "12"}});
        storeDoors("12", {{"3", "0"}});
        AppDelegate* delegate = launch();
        delegate->doorHandlers()->doorListVC()->setDoorListArr(
            {{{"commId", "14"}, {"devDes", "旧门"}}}); // a stale list
        delegate->setDoorData({{"commId", doorVillage}, {"devId", "258"}, {"devDes", "东门"}});
        NotificationCenter::defaultCenter()->post("pushDoorVC");
        QCOMPARE(shownDoors(delegate->doorHandlers()->doorListVC()), shown);
    }

    // With no village selected (and no bound house the title bar could select one from) the
    // pop-up's list is the doors of the village id "": none.
    void doorButtonWithoutVillage() {
        storeUser(true, false);
        storeDoors("12", {{"3", "0"}});
        AppDelegate* delegate = launch({}, false);
        NotificationCenter::defaultCenter()->post("pushDoorVC");
        QVERIFY(delegate->doorHandlers()->doorListVC()->doorListArr().isEmpty());
    }

    // A red packet won at a door: its page comes over the window's root, the card sliding from
    // above the screen to the middle, 316 points high for cash only.
    void redPacketIsShown() {
        AppDelegate* delegate = launch();
        const QVariantMap packet{{"card", Foundation::null()},
                                 {"cash", QVariantMap{{"price", "2"}, {"wel", "开门红包"}}}};
        NotificationCenter::defaultCenter()->post("OpenOpenDoorRed", {}, packet);
        PVNewOpenDoorRedVC* red = delegate->doorHandlers()->openDoorRedVC();
        QVERIFY(red->presentingViewController());
        QCOMPARE(red->presentingViewController(), static_cast<ViewController*>(delegate->tabbarVC()));
        QCOMPARE(red->contentView()->geometry(), QRect(0, -Screen::height(), Screen::width(), 316));
        QTRY_COMPARE(red->contentView()->geometry(),
                     QRectF(0, (Screen::height() - 316) / 2.0, Screen::width(), 316).toRect());
    }
};

NW_TEST(LogoutAndDoorsTest)
#include "LogoutAndDoorsTest.moc"
