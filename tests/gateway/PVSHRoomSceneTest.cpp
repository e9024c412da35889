/*
 * Checks the room and scene records as they are made from dictionaries with different key sets:
 * the gateway's short keys, a stored row's attribute names and a shortcut's own keys. Several
 * checks tell a null field, whose key was missing or not taken over, from one that was filled, and
 * whether a scene has a member list depends on which maker built it. Further tests cover the icon
 * file name, worked out from type, state and kind, and the archive form, which carries just part
 * of the scene.
 */
#include "gateway/PVSHRoom.h"
#include "gateway/PVSHScene.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/KeyedArchiver.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QTest>

// The room and scene records: the keys they read, the scene's icon names and its archive form.
class PVSHRoomSceneTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void roomFromGatewayObject() {
        // The short keys fill id, name, type and icon. "II" arrives here as a number and comes out
        // as the text "1".
        const PVSHRoom::Ptr room =
            PVSHRoom::initWithDic({{"RI", "3"}, {"RN", "客厅"}, {"RT", "0"}, {"II", 1}});
        QCOMPARE(room->class_id(), QStringLiteral("3"));
        QCOMPARE(room->class_name(), QStringLiteral("客厅"));
        QCOMPARE(room->class_type(), RoomType::Room);
        QCOMPARE(room->icon_id(), QStringLiteral("1"));
        QVERIFY(room->roomDeviceList().isEmpty());
        QVERIFY(room->sceneList().isEmpty());
        QVERIFY(!room->isSceneRoom());
        // The values set by hand (the choosers make their rooms so).
        room->setClass_type(RoomType::SceneRoom);
        QCOMPARE(room->class_type(), RoomType::SceneRoom);
        const PVSHDevice::List devices{std::make_shared<PVSHDevice>(), std::make_shared<PVSHDevice>()};
        room->setRoomDeviceList(devices);
        QCOMPARE(room->roomDeviceList(), devices);
        const PVSHScene::List scenes{std::make_shared<PVSHScene>()};
        room->setSceneList(scenes);
        QCOMPARE(room->sceneList(), scenes);

        // Without "RT" a room is neither the scene room nor the security room.
        const PVSHRoom::Ptr untyped = PVSHRoom::initWithDic({{"RI", "1"}, {"RN", "场景"}});
        // The name "场景" means scene, but it does not make this a scene room: with no "RT" the type
        // stays null, which equals neither constant.
        QVERIFY(untyped->class_type().isNull());
        QVERIFY(untyped->class_type() != RoomType::SceneRoom);
        QVERIFY(untyped->class_type() != RoomType::SecurityRoom);
    }

    // A scene made from a stored row reads its attribute names and can take members at once.
    void sceneFromStoredRow() {
        // Several row keys land in fields of another name: sceneRoomId becomes class_id,
        // sceneState becomes scene_status, and the two alarmDevice keys become security_dev_name
        // and security_dev_id.
        const PVSHScene::Ptr scene = PVSHScene::initWithDic({{"sceneId", "4"},
                                                             {"sceneName", "门磁报警"},
                                                             {"sceneMac", ""},
                                                             {"sceneType", "33"},
                                                             {"sceneIcon", "1"},
                                                             {"sceneTimeDelay", ""},
                                                             {"sceneRoomId", "1"},
                                                             {"sceneState", "2"},
                                                             {"timerTime", ""},
                                                             {"timerPriod", ""},
                                                             {"alarmDeviceName", "大门门磁"},
                                                             {"alarmDeviceId", "41"},
                                                             {"handleTime", "2024-06-01 08:00:00"},
                                                             {"updateFlag", "6"}});
        QCOMPARE(scene->scene_id(), QStringLiteral("4"));
        QCOMPARE(scene->scene_name(), QStringLiteral("门磁报警"));
        QCOMPARE(scene->scene_type(), QStringLiteral("33"));
        QCOMPARE(scene->scene_icon(), QStringLiteral("1"));
        QCOMPARE(scene->class_id(), QStringLiteral("1"));
        QCOMPARE(scene->scene_status(), QStringLiteral("2"));
        QCOMPARE(scene->security_dev_name(), QStringLiteral("大门门磁"));
        QCOMPARE(scene->security_dev_id(), QStringLiteral("41"));
        QCOMPARE(scene->handleTime(), QStringLiteral("2024-06-01 08:00:00"));
        QVERIFY(scene->bind_id().isNull());
        scene->setHandleTime(QStringLiteral("2024-06-02 09:30:00"));
        QCOMPARE(scene->handleTime(), QStringLiteral("2024-06-02 09:30:00"));
        scene->setBind_id(QStringLiteral("demo"));
        QCOMPARE(scene->bind_id(), QStringLiteral("demo"));
        // sceneDeviceArr() gives a pointer, so it is tested before use. This maker supplies an
        // empty list, and the append below goes into the scene's own list, as the size check
        // shows.
        QVERIFY(scene->sceneDeviceArr());
        QVERIFY(scene->sceneDeviceArr()->isEmpty());
        scene->sceneDeviceArr()->append(std::make_shared<PVSHDevice>());
        QCOMPARE(scene->sceneDeviceArr()->size(), 1);

        // timerPriod, spelled so in the row, fills period. sceneMac is left out here, and
        // scene_mac is then null rather than empty.
        const PVSHScene::Ptr timed =
            PVSHScene::initWithDic({{"sceneType", "17"}, {"timerTime", "450"}, {"timerPriod", "12345"}});
        QCOMPARE(timed->timer_time(), QStringLiteral("450"));
        QCOMPARE(timed->period(), QStringLiteral("12345"));
        QVERIFY(timed->scene_mac().isNull());
    }

    // A shortcut scene belongs to the user of the moment and has no member list.
    void sceneFromShortcut() {
        // The user has to be saved before the scene is made: the dictionary has no bind_id, and
        // the "demo" expected below is the username held at that moment.
        UserInfoHelper::share()->saveUserInfoWith({{"user", QVariantMap{{"username", "demo"}}}});
        const PVSHScene::Ptr scene = PVSHScene::initWithShortCutDic({{"scene_id", "1"},
                                                                     {"scene_name", "回家"},
                                                                     {"scene_mac", "1"},
                                                                     {"scene_type", "1"},
                                                                     {"scene_icon", "1"},
                                                                     {"scene_delay", "0"},
                                                                     {"class_id", "1"},
                                                                     {"sceneState", "2"}});
        QCOMPARE(scene->scene_id(), QStringLiteral("1"));
        QCOMPARE(scene->scene_mac(), QStringLiteral("1"));
        QCOMPARE(scene->scene_delay(), QStringLiteral("0"));
        QCOMPARE(scene->class_id(), QStringLiteral("1"));
        QCOMPARE(scene->bind_id(), QStringLiteral("demo"));
        // sceneState is in the dictionary, but this maker does not take it over, so the status
        // stays null.
        QVERIFY(scene->scene_status().isNull());
        // Unlike a scene from a stored row, the list pointer itself is null here, so code that
        // adds members must check it first.
        QVERIFY(!scene->sceneDeviceArr());
    }

    void sceneIcons_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        // The name is put together from parts: kind "0" gives "show" and "1" gives "add", the type
        // picks the middle, then come the icon number and, for state "1" or "2" in the list,
        // "_off" or "_on". So 17, 1, 0 with icon 2 makes SH_show, DefineTimeScene, _2 and
        // _off.png.
        QTest::newRow("timed off, list") << "17"
                                         << "1"
                                         << "0"
                                         << "SH_showDefineTimeScene_2_off.png";
        // In the chooser the state does not count: an off scene still gets the "_on" picture.
        QTest::newRow("timed off, chooser") << "17"
                                            << "1"
                                            << "1"
                                            << "SH_addDefineTimeScene_2_on.png";
        QTest::newRow("timed on, list") << "17"
                                        << "2"
                                        << "0"
                                        << "SH_showDefineTimeScene_2_on.png";
        // Common scenes carry no state suffix: neither state "1" in the list nor "2" in the
        // chooser adds one.
        QTest::newRow("common off, list") << "1"
                                          << "1"
                                          << "0"
                                          << "SH_showCommonScene_2.png";
        QTest::newRow("common, chooser") << "1"
                                         << "2"
                                         << "1"
                                         << "SH_addCommonScene_2.png";
        QTest::newRow("linkage off, list") << "33"
                                           << "1"
                                           << "0"
                                           << "SH_showLinkageScene_2_off.png";
        QTest::newRow("linkage off, chooser") << "33"
                                              << "1"
                                              << "1"
                                              << "SH_addLinkageScene_2_on.png";
        // A type that is neither 1 nor 17 ends at the linkage name, as the empty type does here
        // and 34 in the next row.
        QTest::newRow("no type") << ""
                                 << "2"
                                 << "0"
                                 << "SH_showLinkageScene_2_on.png";
        QTest::newRow("type 34") << "34"
                                 << "1"
                                 << "0"
                                 << "SH_showLinkageScene_2_off.png";
    }
    void sceneIcons() {
        QFETCH(QString, type);
        QFETCH(QString, state);
        QFETCH(QString, kind);
        QFETCH(QString, name);
        PVSHScene scene;
        // The icon number is what the scene itself contributes; type, state and kind are passed
        // in, so the scene's own type can stay unset.
        scene.setScene_icon(QStringLiteral("2"));
        QCOMPARE(scene.sceneIconNameStr(type, state, kind), name);
    }

    void sceneArchiveRoundTrip() {
        const PVSHScene::Ptr scene = PVSHScene::initWithDic({{"sceneId", "3"},
                                                             {"sceneName", "起床"},
                                                             {"sceneType", "17"},
                                                             {"sceneIcon", "1"},
                                                             {"sceneRoomId", "1"},
                                                             {"sceneState", "2"},
                                                             {"timerTime", "450"}});
        QVariantMap coder;
        scene->encodeWithCoder(coder);
        // QVariantMap keeps its keys sorted, so the expected list is alphabetical, not in order of
        // writing. Comparing the whole list also fixes what is archived: one more key would fail
        // here.
        QCOMPARE(coder.keys(),
                 (QStringList{"class_id", "scene_icon", "scene_id", "scene_name", "scene_type"}));
        // The map goes through archived bytes and back. toMap() gives an empty map if the result
        // is not a map, and the field checks below would then fail.
        const PVSHScene::Ptr back = PVSHScene::initWithCoder(
            KeyedArchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(coder)).toMap());
        QCOMPARE(back->class_id(), QStringLiteral("1"));
        QCOMPARE(back->scene_id(), QStringLiteral("3"));
        QCOMPARE(back->scene_name(), QStringLiteral("起床"));
        QCOMPARE(back->scene_type(), QStringLiteral("17"));
        QCOMPARE(back->scene_icon(), QStringLiteral("1"));
        // Status "2" and timer "450" were set before encoding but have no key in the archive, so
        // both are null in the restored scene.
        QVERIFY(back->scene_status().isNull());
        QVERIFY(back->timer_time().isNull());
    }
};

NW_TEST(PVSHRoomSceneTest)
#include "PVSHRoomSceneTest.moc"
