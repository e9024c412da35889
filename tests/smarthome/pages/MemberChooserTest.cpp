/*
 * Drives the scene member chooser inside the app fixture and checks which rooms and items it
 * offers, marks and hands back. Each test pushes a page through open(), waits until the gateway's
 * scripted LCD answers are in, then taps cells of the grid by section and item. Marks are read
 * back as text with sections(), where "*" follows a marked item. The Editor stands at the
 * receiving end as the page's delegate and records what a save delivers. The scripted answers have
 * to be in place before a page is pushed, because the push starts the load.
 */
#include "RoomChooserSupport.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "smarthome/pages/PVNewAddSceneDeviceListVC.h"

using namespace RoomChooserTest;

namespace {
// An editor member as the scene editor holds it.
PVSHDevice::Ptr member(const char* id, const char* ct, const char* isScene = "0") {
    // With isScene "1" the id is read as a scene's, not a device's: member("5", "33", "1") marks
    // the scene 夜灯, whose id is 5.
    auto record = std::make_shared<PVSHDevice>();
    record->setDev_id(QString::fromLatin1(id));
    record->setContrl_type(QString::fromLatin1(ct));
    record->setIsScene(QString::fromLatin1(isScene));
    return record;
}

// Stands in for the scene editor: what it was handed, as "device:<id>" and "scene:<id>".
struct Editor final : SceneMemberChooserDelegate {
    // Unset means that nothing was handed back at all, which differs from an empty list:
    // emptySave() expects the empty list, refreshRestoresTheMembers() expects unset.
    std::optional<QStringList> got;
    void didSelectDevices(const QList<SceneMemberChoice>& items) override {
        QStringList list;
        for (const SceneMemberChoice& item : items)
            list << (item.isScene == QLatin1String("1") ? QStringLiteral("scene:") + item.scene->scene_id()
                                                        : QStringLiteral("device:") + item.device->dev_id());
        got = list;
    }
};

// The scene member chooser: the rooms each kind of scene is offered, the editor's members
// marked, the exclusive pairs, and the choice handed back.
class MemberChooserTest : public QObject {
    Q_OBJECT
    std::unique_ptr<Fixture> f;
    // Pages get this object's address as their delegate, so init() clears it by assignment and the
    // address stays the same.
    Editor editor;

    // Pushes a chooser offering room 3, the scene room and the security room and returns it
    // loaded. The setters come before the push, since the load works from what they set.
    PVNewAddSceneDeviceListVC* open(const QString& who, const PVSHDevice::List& members = {}) {
        auto* page = new PVNewAddSceneDeviceListVC;
        page->setRoomArr({room(3), sceneRoom(), securityRoom()});
        page->setSceneDeviceArr(members);
        page->setIsWhoSceneAddDevice(who);
        page->setDelegate(&editor);
        f->nav->pushViewController(page, false);
        // QTRY macros leave the enclosing function with a plain return, which a function returning
        // a pointer cannot have, hence the lambda. On a timeout the test is marked failed, but the
        // page is still returned.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!page->model()->isLoading() && !ProgressHUD::isVisible(), 10000); }();
        return page;
    }

private Q_SLOTS:
    void init() {
        f = std::make_unique<Fixture>();
        answerRoomLists(*f);
        editor = Editor();
    }
    void cleanup() { f.reset(); }

    // The first section has no header name, so its text starts with the colon. The scene room
    // shows just 起床 and 夜灯: its common scene 回家 is left out.
    void roomsPerSceneKind_data() {
        QTest::addColumn<QString>("who");
        QTest::addColumn<QStringList>("grid");
        const QString fixed = QStringLiteral(":布防,撤防,全开,全关");
        const QString devices = QStringLiteral("房间3:吸顶灯,台灯,壁灯,窗帘");
        QTest::newRow("common: timed and linkage scenes")
            << "0" << QStringList{fixed, devices, "场景:起床,夜灯", "安防:门磁"};
        QTest::newRow("timed: no scene room") << "1" << QStringList{fixed, devices, "安防:门磁"};
        QTest::newRow("linkage: no scene or security room") << "2" << QStringList{fixed, devices};
    }
    void roomsPerSceneKind() {
        QFETCH(QString, who);
        QFETCH(QStringList, grid);
        PVNewAddSceneDeviceListVC* page = open(who);
        QCOMPARE(page->title(), QStringLiteral("选择设备"));
        QCOMPARE(sections(page->grid()), grid);
        // The fixed items carry the device types the editor sends.
        QStringList types;
        // The first group of the model is section 0 of the grid, the four house-wide items.
        for (const PVSHDevice::Ptr& item : page->model()->shortCutListDataArr().first()->roomDeviceList())
            types << item->dev_type();
        QCOMPARE(types, (QStringList{"0", "35", "36", "37"}));
    }

    // The sensor mode, asked with "1": a permanent zone's sensor is offered; otherwise not.
    void sensorModeOffersPermanentZones_data() { sensorModeRows(); }
    // The page is built by hand, not with open(), because room3InSensorMode() sets the room list,
    // the flag and the gateway's answers itself before pushing.
    void sensorModeOffersPermanentZones() {
        QFETCH(QString, flag);
        QFETCH(QString, shown);
        auto* page = new PVNewAddSceneDeviceListVC;
        page->setIsWhoSceneAddDevice(QStringLiteral("2"));
        page->setDelegate(&editor);
        QCOMPARE(room3InSensorMode(*f, page, flag), shown);
    }

    // The editor's members are marked: a house-wide action by id, a device, a scene.
    void membersMarked() {
        // Id 257 marks 全开 in the fixed section, 13 marks 壁灯, and 5 with isScene "1" marks 夜灯.
        PVNewAddSceneDeviceListVC* page =
            open("0", {member("257", "36"), member("13", "3"), member("5", "33", "1")});
        QCOMPARE(sections(page->grid()), (QStringList{":布防,撤防,全开*,全关", "房间3:吸顶灯,台灯,壁灯*,窗帘",
                                                      "场景:起床,夜灯*", "安防:门磁"}));
    }

    // first and second are item positions in section 0: 0 布防, 1 撤防, 2 全开, 3 全关.
    void exclusivePairs_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("message");
        QTest::newRow("布防 then 撤防") << 0 << 1 << PVNewAddSceneDeviceListVC::kArmPairText;
        QTest::newRow("撤防 then 布防") << 1 << 0 << PVNewAddSceneDeviceListVC::kArmPairText;
        QTest::newRow("全开 then 全关") << 2 << 3 << PVNewAddSceneDeviceListVC::kAllPairText;
        QTest::newRow("全关 then 全开") << 3 << 2 << PVNewAddSceneDeviceListVC::kAllPairText;
    }
    void exclusivePairs() {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(QString, message);
        PVNewAddSceneDeviceListVC* page = open("2");
        const PVSHDevice::List& fixed = page->model()->shortCutListDataArr().first()->roomDeviceList();
        // The second tap is refused: the message appears, the first item keeps its mark and the
        // second gets none.
        tap(page->grid(), 0, first);
        tap(page->grid(), 0, second);
        QCOMPARE(f->hud.statuses.last(), message);
        QVERIFY(fixed.at(first)->isShortCut());
        QVERIFY(!fixed.at(second)->isShortCut());
        QTRY_VERIFY(!ProgressHUD::isVisible()); // the message covers the page while it shows
        // Tapping the marked item again takes its mark away, which frees its partner for the next
        // tap.
        tap(page->grid(), 0, first);
        tap(page->grid(), 0, second);
        QVERIFY(!fixed.at(first)->isShortCut());
        QVERIFY(fixed.at(second)->isShortCut());
        // The other pair is free.
        tap(page->grid(), 0, 3 - second);
        // 3 - second lies in the other pair: second 1 gives 2 (全开), second 2 gives 1 (撤防), second
        // 0 gives 3 and second 3 gives 0.
        QVERIFY(fixed.at(3 - second)->isShortCut());
    }

    // The taps run scene, house-wide action, lamp, on purpose out of grid order; device 12 is
    // marked from the start. The result follows sections and items instead: 257, 10, 12, then
    // scene 5.
    void saveHandsBackTheChoiceInGridOrder() {
        PVNewAddSceneDeviceListVC* page = open("0", {member("12", "3")});
        tap(page->grid(), 2, 1);
        tap(page->grid(), 0, 2);
        tap(page->grid(), 1, 0);
        saveButton(page)->click();
        QVERIFY(editor.got);
        QCOMPARE(*editor.got, (QStringList{"device:257", "device:10", "device:12", "scene:5"}));
        // Saving also leaves the chooser, back to the fixture's first page.
        QTRY_COMPARE(f->topScene(), QStringLiteral("ViewController"));
    }

    // Tapping 台灯 (device 12) unmarks the one member. Saving then still calls the delegate, with an
    // empty list, so an editor can tell that its members were removed.
    void emptySave() {
        PVNewAddSceneDeviceListVC* page = open("1", {member("12", "3")});
        tap(page->grid(), 1, 1);
        saveButton(page)->click();
        QVERIFY(editor.got);
        QCOMPARE(*editor.got, QStringList());
    }

    // Member 255 is 布防. The two taps unmark it and mark the curtain; the pull loads again and
    // marks from the members handed in, so both unsaved taps are lost and the delegate hears
    // nothing.
    void refreshRestoresTheMembers() {
        PVNewAddSceneDeviceListVC* page = open("2", {member("255", "34")});
        tap(page->grid(), 0, 0);
        tap(page->grid(), 1, 3);
        QCOMPARE(sections(page->grid()),
                 (QStringList{":布防,撤防,全开,全关", "房间3:吸顶灯,台灯,壁灯,窗帘*"}));
        page->grid()->collectionView()->refreshHeader()->beginRefreshing();
        QTRY_VERIFY(!page->model()->isLoading() && !ProgressHUD::isVisible());
        QCOMPARE(sections(page->grid()),
                 (QStringList{":布防*,撤防,全开,全关", "房间3:吸顶灯,台灯,壁灯,窗帘"}));
        QVERIFY(!editor.got);
    }

    // Over the MQTT link only "MQTT" is heard, and each "LCD" is handled in a later turn.
    void overMqttInALaterTurn() {
        PVAppDelegate::shared()->setServerOrWifi(PVAppDelegate::kLinkServer);
        auto* page = new PVNewAddSceneDeviceListVC;
        page->setRoomArr({room(3)});
        page->setIsWhoSceneAddDevice("2");
        f->nav->pushViewController(page, false);
        QTRY_VERIFY(page->model()->isLoading());
        // Built from the same lcd() answer the scripted gateway sends, parsed into the map a
        // notification carries. With one room in the list, one accepted answer ends the load.
        const QVariantMap answer = QJsonDocument::fromJson(lcd("3").bytes).toVariant().toMap();
        NotificationCenter::defaultCenter()->post(PVSHCommonMSg::kLocal, {}, answer);
        NotificationCenter::defaultCenter()->post(PVSHCommonMSg::kMQTT, {}, answer);
        // Still loading straight after both posts: the local one is ignored and the MQTT one is
        // handled only once the event loop runs.
        QVERIFY(page->model()->isLoading());
        QTRY_VERIFY(!page->model()->isLoading());
        QCOMPARE(sections(page->grid()).at(1), QStringLiteral("房间3:吸顶灯,台灯,壁灯,窗帘"));
    }
};
} // namespace

NW_TEST(MemberChooserTest)
#include "MemberChooserTest.moc"
