#include "LaunchFixture.h"
#include "account/HudRecorder.h"
#include "door/DoorFixture.h"
#include "door/DoorListViewController.h"
#include "door/DoorView.h"
#include "door/PVNewOpenDoorRedVC.h"
#include "door/PVOpenDoorVC.h"
#include "platform/foundation/Timer.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "property/PVKQWebViewController.h"
#include "sim/door/DoorModuleSim.h"
#include "sim/estate/DemoEstateServer.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"
#include "ui/Rbtn.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>

using namespace LaunchTest;

namespace {
using DoorTest::keysOf;

// A door reply of `length` bytes for user 88 (storeUser's) naming `door`.
QByteArray moduleDoorReply(int length, quint16 door) {
    QByteArray reply = QByteArray::fromHex("00 00 00 D1 58 00 00 00 00 00");
    reply.append(char(door >> 8)).append(char(door & 0xFF));
    reply.resize(length, '\0');
    reply[1] = char(length - 2);
    return reply;
}

} // namespace

// The app delegate's door handlers: the door module's answer to the probe made when the app
// becomes active, and, end to end on loopback, the Wi-Fi open-door page taking the window and
// giving it back, and a red packet won at a network opening.
class WiFiDoorHandlersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    // A door reply: "DoorID" is the door named by a 12-byte reply; a stored door of the selected
    // village takes the window with the Wi-Fi page ({"isData": 1}); an unknown door clears the
    // door met ({"isData": 0}); a door of another village changes nothing more. While the pop-up
    // is up, any reply takes it away first.
    void doorReply_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("storedIn"); // "" not stored
        QTest::addColumn<bool>("popupUp");
        QTest::addColumn<QString>("doorID");
        QTest::addColumn<int>("isData"); // -1 nothing posted
        QTest::addColumn<bool>("pageTakesWindow");
        QTest::newRow("selected village") << 12 << "12" << false << "258" << 1 << true;
        QTest::newRow("selected village, pop-up up") << 12 << "12" << true << "258" << 1 << true;
        QTest::newRow("not stored") << 12 << "" << false << "258" << 0 << false;
        QTest::newRow("another village") << 12 << "13" << false << "258" << -1 << false;
        QTest::newRow("another village, pop-up up") << 12 << "13" << true << "258" << -1 << false;
        QTest::newRow("11 bytes, pop-up up") << 11 << "12" << true << "" << -1 << false;
        QTest::newRow("13 bytes") << 13 << "12" << false << "" << -1 << false;
    }
    void doorReply() {
        QFETCH(int, length);
        QFETCH(QString, storedIn);
        QFETCH(bool, popupUp);
        QFETCH(QString, doorID);
        QFETCH(int, isData);
        QFETCH(bool, pageTakesWindow);
        storeUser();
        if (!storedIn.isEmpty())
            PVDoorShortKeyAPI::share()->saveFirstPageClockMsg({QVariantMap{{"did", 258}, {"des", "东门"}}},
                                                              storedIn);
        AppDelegate* delegate = launch();
        QVERIFY(delegate->launchImaView());
        LSTabBarViewController* tabs = delegate->tabbarVC();
        if (popupUp) {
            NotificationCenter::defaultCenter()->post("pushDoorVC");
            QVERIFY(delegate->doorHandlers()->doorListVC()->presentingViewController());
            QVERIFY(!delegate->isWiFiOpenDoor());
        }
        const QVariantMap before{{"devId", "7"}, {"commId", "14"}};
        delegate->setDoorData(before);
        PostedNames posted({"kWifiOpenDoorNotification"});

        delegate->doorHandlers()->didWiFiRequestReturnWith(moduleDoorReply(length, 258));

        QCOMPARE(delegate->doorHandlers()->doorListVC()->presentingViewController(), nullptr);
        QCOMPARE(defaultsText(UserDefaultsKeys::DoorID), doorID);
        const QVariantList expected =
            isData < 0 ? QVariantList() : QVariantList{QVariantMap{{"isData", isData}}};
        QCOMPARE(posted.objects, expected);
        ViewController* root = delegate->window()->rootViewController();
        if (pageTakesWindow) {
            QCOMPARE(root, static_cast<ViewController*>(delegate->doorHandlers()->wifiOpenDoor()));
            QCOMPARE(delegate->doorData().value("devId").toString(), QStringLiteral("258"));
            QCOMPARE(
                delegate->doorHandlers()->wifiOpenDoor()->view()->findChild<QLabel*>("doorNameLabel")->text(),
                QStringLiteral("东门"));
            QVERIFY(!delegate->launchImaView());
            // The tab bar stays until the page gives the window back: not when it is in place.
            QTRY_COMPARE(delegate->doorHandlers()->wifiOpenDoor()->view()->geometry(), Screen::bounds());
            QVERIFY(TestSupport::runQueued());
            QCOMPARE(delegate->tabbarVC(), tabs);
        } else {
            QCOMPARE(root, static_cast<ViewController*>(tabs));
            QCOMPARE(delegate->doorData(), isData == 0 ? QVariantMap() : before);
        }
    }

    // A door met before the launch image has drawn its first frame: the Wi-Fi page takes the
    // window and keeps it; no tab bar goes in under it, also when the image's time is up.
    void doorMetBeforeTheFirstFrame() {
        storeUser();
        PVDoorShortKeyAPI::share()->saveFirstPageClockMsg({QVariantMap{{"did", 258}, {"des", "东门"}}}, "12");
        AppDelegate* delegate = launchBeforeRoot();
        QVERIFY(delegate->launchImaView() && !delegate->tabbarVC());
        QSignalSpy ended(delegate->launch(), &AppLaunch::launchImageEnded);

        delegate->doorHandlers()->didWiFiRequestReturnWith(moduleDoorReply(12, 258));
        QVERIFY(ended.wait());
        QCOMPARE(delegate->window()->rootViewController(),
                 static_cast<ViewController*>(delegate->doorHandlers()->wifiOpenDoor()));
        QVERIFY(!delegate->tabbarVC());
    }

    // The door button: with a door met of another village the pop-up keeps its list; while the
    // Wi-Fi page holds the window nothing is shown.
    void doorButtonWithADoorMet() {
        storeUser();
        PVDoorShortKeyAPI::share()->saveFirstPageClockMsg({QVariantMap{{"did", 258}, {"des", "东门"}}}, "12");
        AppDelegate* delegate = launch();
        const QList<QVariantMap> stale{{{"commId", "14"}, {"devDes", "旧门"}}};
        delegate->doorHandlers()->doorListVC()->setDoorListArr(stale);
        delegate->setDoorData({{"commId", "13"}, {"devId", "9011"}});
        NotificationCenter::defaultCenter()->post("pushDoorVC");
        QCOMPARE(delegate->doorHandlers()->doorListVC()->doorListArr(), stale);
        delegate->doorHandlers()->doorListVC()->dismissWifiOpen();

        delegate->doorHandlers()->didWiFiRequestReturnWith(moduleDoorReply(12, 258));
        NotificationCenter::defaultCenter()->post("pushDoorVC");
        QVERIFY(!delegate->doorHandlers()->doorListVC()->presentingViewController());
    }

    // On loopback: demo's app becomes active on the Wi-Fi of the module of door 9003; the page
    // takes the window with that door, a shake opens it over the module, and the window goes
    // back to a new tab bar; the door button's pop-up then shows that door and opens it over the
    // module.
    void openingOverTheModule() {
        storeUser();
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", "栖木花园"}});
        PVDoorShortKeyAPI::share()->saveFirstPageClockMsg(
            {QVariantMap{{"did", 9001}, {"des", "栖木花园东门"}},
             QVariantMap{{"did", 9003}, {"des", "一期1栋1单元"}}},
            "101");
        DoorListViewController::saveGetDeviceMessWithVillageId("101", "200");
        DoorModuleSim module;
        QVERIFY(module.listen());
        module.setDoorId(9003);
        EndpointTable::setPort(EndpointTable::Port::DoorModule, module.port());
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, "QIMU-DOOR", "b1");
        AppDelegate* delegate = launch();
        QTRY_VERIFY(!delegate->launchImaView());
        const QPointer<LSTabBarViewController> before = delegate->tabbarVC();

        UIApplication::shared()->transitionTo(UIApplication::State::Active);
        PVOpenDoorVC* page = delegate->doorHandlers()->wifiOpenDoor();
        QTRY_COMPARE(delegate->window()->rootViewController(), static_cast<ViewController*>(page));
        QCOMPARE(page->view()->findChild<QLabel*>("doorNameLabel")->text(), QStringLiteral("一期1栋1单元"));
        QTRY_COMPARE(page->view()->geometry(), Screen::bounds());

        HudRecorder hud; // what the indicator shows, also briefly
        delegate->window()->shake();
        QTRY_VERIFY2(hud.statuses.contains(QStringLiteral("开锁成功!")), qPrintable(hud.statuses.join(u'|')));
        QCOMPARE(module.frames().last().doorId, std::optional<quint32>(9003));
        QTRY_VERIFY(qobject_cast<LSTabBarViewController*>(delegate->window()->rootViewController()));
        LSTabBarViewController* tabs = delegate->tabbarVC();
        QVERIFY(tabs != before.data());
        QCOMPARE(static_cast<ViewController*>(tabs), delegate->window()->rootViewController());

        QTest::mouseClick(tabs->tabbarView()->buttonCard(), Qt::LeftButton);
        DoorListViewController* popup = delegate->doorHandlers()->doorListVC();
        QVERIFY(popup->presentingViewController());
        QCOMPARE(keysOf(popup).size(), 1);
        QCOMPARE(keysOf(popup).first()->titleLable()->text(), QStringLiteral("一期1栋1单元"));
        QTRY_COMPARE(popup->contentView()->geometry(), Screen::bounds());
        const int framesBefore = int(module.frames().size());
        QTest::mouseClick(keysOf(popup).first(), Qt::LeftButton);
        QTRY_VERIFY2(hud.statuses.contains(QStringLiteral("开锁成功！")),
                     qPrintable(hud.statuses.join(u'|')));
        QCOMPARE(module.frames().size(), framesBefore + 1);
        QCOMPARE(module.frames().last().doorId, std::optional<quint32>(9003));
    }

    // On loopback against the demo estate: demo opens 栖木花园南门 over the network and wins a
    // coupon with a link and cash; the card shows both, and its coupon opens the web page on the
    // link.
    void networkOpeningWinsARedPacket() {
        RoleSimFixture<DemoEstateServer> estate(EndpointTable::Server::Base);
        setAppVersion(QStringLiteral("3.0.2")); // the version that logs the stored user in again
        storeUser();
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "101"}, {"des", "栖木花园"}});
        AppDelegate* delegate = launch();
        QTRY_VERIFY(!delegate->launchImaView());
        QTRY_VERIFY(UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::HasAutoLogin302));
        QTest::mouseClick(delegate->tabbarVC()->tabbarView()->buttonCard(), Qt::LeftButton);
        DoorListViewController* popup = delegate->doorHandlers()->doorListVC();
        QTRY_COMPARE(keysOf(popup).size(), 4);
        QTRY_COMPARE(popup->contentView()->geometry(), Screen::bounds());
        QCOMPARE(keysOf(popup).at(1)->titleLable()->text(), QStringLiteral("栖木花园南门"));
        QTest::mouseClick(keysOf(popup).at(1), Qt::LeftButton);

        PVNewOpenDoorRedVC* red = delegate->doorHandlers()->openDoorRedVC();
        QTRY_VERIFY(red->presentingViewController());
        QTRY_VERIFY(!popup->presentingViewController());
        QCOMPARE(red->card()->height(), 451);
        QTRY_COMPARE(red->contentView()->y(), int((Screen::height() - 451) / 2.0 + 0.5));
        QTest::mouseClick(red->card()->pushWebVC(), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<PVKQWebViewController*>(selectedNav(delegate)->topViewController()));
        QVERIFY(!red->presentingViewController());
        auto* web = qobject_cast<PVKQWebViewController*>(selectedNav(delegate)->topViewController());
        QCOMPARE(web->urlSt(), estate->url("/demo/coupon.html").toString());
    }
};

NW_TEST(WiFiDoorHandlersTest)
#include "WiFiDoorHandlersTest.moc"
