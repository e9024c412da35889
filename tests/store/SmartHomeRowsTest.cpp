/*
 * Checks how rooms, devices, scenes and shortcuts of a house are stored and read back. Data comes
 * in as dictionaries with short upper-case keys and is returned as rows with the store's attribute
 * names, marked with the key of the house held in the user defaults. That house is shared state:
 * chooseHouse sets it, and the calls read it at the moment they run, so a test has to choose the
 * house before it saves or reads. Saving a list replaces the earlier rows in its scope, except
 * that rooms are matched by id.
 */
#include "StoreFixture.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/UserDefaults.h"
#include "store/CurrentHouse.h"
#include "store/ObjectStore.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/StoreModel.h"
#include "store/UserDefaultsKeys.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QTest>

using namespace StoreTest;

namespace {
// The two settings together name the current house. CurrentHouse::storeKey joins them with an
// underscore, so "101" and "6001" give "101_6001", the value found in a row's "vidHid".
void chooseHouse(const QString& vid, const QString& hid) {
    UserDefaults::standardUserDefaults()->setObject(vid, UserDefaultsKeys::ChooseRoomVID);
    UserDefaults::standardUserDefaults()->setObject(hid, UserDefaultsKeys::ChooseRoomID);
}

// A room in its incoming form. The store returns the same values under lower-case names, "RI" as
// "ri" and "II" as "ii", which is why expected rows are not built with this helper.
QVariantMap room(const QString& id, const QString& name, const QString& icon = QStringLiteral("1")) {
    return {{"RI", id}, {"RN", name}, {"RT", "0"}, {"II", icon}};
}

// The text is in the time zone of the machine that runs the test. Expected times have to be built
// this way too, since a fixed text would match in one zone and fail in another.
QString localTime(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

// The smart-home rows of the object store: each house's rooms, devices, scenes and shortcuts with
// their update flags.
class SmartHomeRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // Without a chosen house the rows would be filed under the key "_", so the choice belongs
        // to the setup of each test.
        chooseHouse(QStringLiteral("101"), QStringLiteral("6001"));
    }

    void storeKeyOfTheCurrentHouse() {
        QCOMPARE(CurrentHouse::storeKey(), QStringLiteral("101_6001"));
        // Two empty settings still give a key, the bare separator, and not an empty text.
        chooseHouse(QString(), QString());
        QCOMPARE(CurrentHouse::storeKey(), QStringLiteral("_"));
    }

    void roomsAreReadInTextOrder() {
        // The last argument is the update flag of the whole list. It is written to
        // "firstPageUpdateFlag" of the rows, while a new room's own "roomRpdateFlag" starts at
        // "0".
        api()->SaveOrUpdateSmartHomeRoomData({room("3", "客厅"), room("10", "书房"), room("2", "安防")},
                                             "12");
        const QList<QVariantMap> rows = api()->getSmartHomeRoomData();
        // Ids are sorted as texts, so "10" comes before "2". Room 3 is therefore the last row,
        // which the next check relies on.
        QCOMPARE(values(rows, "ri"), (QStringList{"10", "2", "3"}));
        QCOMPARE(rows.last(), (QVariantMap{{"ri", "3"},
                                           {"rn", "客厅"},
                                           {"rt", "0"},
                                           {"ii", "1"},
                                           {"vidHid", "101_6001"},
                                           {"roomRpdateFlag", "0"},
                                           {"firstPageUpdateFlag", "12"}}));
        // The flag of the house is read back from its room rows, so it equals the value passed to
        // the save.
        QCOMPARE(api()->findFirstPageUpdateFlagVidHid(), QStringLiteral("12"));
    }

    // A room that keeps its id is changed in place and keeps its own flag; a new one starts at "0";
    // one no longer listed goes, and its devices stay.
    void roomSaveKeepsRoomFlags() {
        // Rooms 3 and 4 are stored first. The second save lists 3 and 5, which brings the three
        // cases together: 3 is updated, 4 is removed and 5 is added.
        api()->SaveOrUpdateSmartHomeRoomData({room("3", "客厅"), room("4", "主卧")}, "1");
        // A flag other than the starting "0" is needed to see whether the next save leaves it
        // alone.
        api()->updateRoomDataUpdataFlag("3", "9");
        api()->saveRoomEquipmentData({QVariantMap{{"DI", "41"}, {"RI", "4"}}}, "4");

        api()->SaveOrUpdateSmartHomeRoomData({room("3", "大客厅", "7"), room("5", "次卧")}, "2");
        const QList<QVariantMap> rows = api()->getSmartHomeRoomData();
        QCOMPARE(values(rows, "ri"), (QStringList{"3", "5"}));
        QCOMPARE(values(rows, "rn"), (QStringList{"大客厅", "次卧"}));
        QCOMPARE(values(rows, "ii"), (QStringList{"7", "1"}));
        // Room 3 still has the "9" set above although its name and icon changed, and room 5 has
        // the starting value. The list flag in the next check moves to "2" for both.
        QCOMPARE(values(rows, "roomRpdateFlag"), (QStringList{"9", "0"}));
        QCOMPARE(values(rows, "firstPageUpdateFlag"), (QStringList{"2", "2"}));
        QCOMPARE(api()->findRoomDataUpdateFlag("3"), QStringLiteral("9"));
        // An id without a row reads as an empty text, which a caller can tell from the "0" of a
        // room never updated.
        QCOMPARE(api()->findRoomDataUpdateFlag("4"), QStringLiteral(""));
        // Removing room 4 does not reach its devices. They have to be deleted by a call of their
        // own.
        QCOMPARE(values(api()->getRoomEquipmentData("4"), "di"), QStringList{"41"});

        // An empty list removes every room of the house.
        api()->SaveOrUpdateSmartHomeRoomData({}, "3");
        QVERIFY(api()->getSmartHomeRoomData().isEmpty());
        // The flag "3" was passed but there is no row left to hold it, so the house reads as if it
        // had never been saved.
        QCOMPARE(api()->findFirstPageUpdateFlagVidHid(), QStringLiteral(""));
    }

    // Two rooms with one new id give two rows; the flag of that id then reads "" and is not set.
    void twoRowsWithOneId() {
        api()->SaveOrUpdateSmartHomeRoomData({room("3", "客厅"), room("3", "客厅二")}, "1");
        QCOMPARE(values(api()->getSmartHomeRoomData(), "rn"), (QStringList{"客厅", "客厅二"}));
        // The flag is read and set only when the id has exactly one row. Two rows are treated like
        // none: the read gives "" and the update changes neither, so both keep "0".
        QCOMPARE(api()->findRoomDataUpdateFlag("3"), QStringLiteral(""));
        api()->updateRoomDataUpdataFlag("3", "8");
        QCOMPARE(values(api()->getSmartHomeRoomData(), "roomRpdateFlag"), (QStringList{"0", "0"}));

        // A later save updates the first of them only.
        api()->SaveOrUpdateSmartHomeRoomData({room("3", "起居室")}, "2");
        // The second row is neither updated nor removed. Its id is still listed, so it does not
        // count as gone, and it keeps the name and the flag "1" of the first save.
        QCOMPARE(values(api()->getSmartHomeRoomData(), "rn"), (QStringList{"起居室", "客厅二"}));
        QCOMPARE(values(api()->getSmartHomeRoomData(), "firstPageUpdateFlag"), (QStringList{"2", "1"}));
    }

    // Elements that are no dictionary, and rooms without an id, are not stored.
    void roomsWithoutIdAreSkipped() {
        // Four elements go in: a bare text, a room without an id, one with a null id, and a proper
        // one. The last is stored even though it follows the bad ones.
        api()->SaveOrUpdateSmartHomeRoomData({QStringLiteral("客厅"), QVariantMap{{"RN", "无名"}},
                                              QVariantMap{{"RI", Foundation::null()}}, room("3", "客厅")},
                                             "1");
        // The same is checked once room 3 exists, when the save has stored rows to match. The room
        // without an id must not be taken for one of them, and room 3 stays a single row.
        api()->SaveOrUpdateSmartHomeRoomData({QVariantMap{{"RN", "无名"}}, room("3", "客厅")}, "1");
        QCOMPARE(values(api()->getSmartHomeRoomData(), "ri"), QStringList{"3"});
    }

    void devicesReplaceTheRoomsDevices() {
        // Devices 12 and 99 are there to be replaced by the next save for room 3. Device 13 in
        // room 6 shows that the replacement stays within the room named in the call.
        api()->saveRoomEquipmentData(
            {QVariantMap{{"DI", "12"}, {"RI", "3"}}, QVariantMap{{"DI", "99"}, {"RI", "3"}}}, "3");
        api()->saveRoomEquipmentData({QVariantMap{{"DI", "13"}, {"RI", "6"}}}, "6");
        // This device fills all the attributes of a row. Most keys are just put in lower case, but
        // "O1" to "O3" become "other01" to "other03" and "HT" is turned from seconds into a local
        // time text.
        api()->saveRoomEquipmentData({QVariantMap{{"CT", "3"},
                                                  {"DI", "11"},
                                                  {"DN", "吸顶灯"},
                                                  {"DS", "2"},
                                                  {"DT", "2"},
                                                  {"II", "0"},
                                                  {"MC", "1"},
                                                  {"O1", "0"},
                                                  {"O2", "0"},
                                                  {"O3", "0"},
                                                  {"RI", "3"},
                                                  {"HT", "1717215000"}},
                                      QVariantMap{{"DI", "100"}, {"RI", "3"}},
                                      // Filed under its own room, or the room asked for.
                                      QVariantMap{{"DI", "21"}, {"RI", "4"}}, QVariantMap{{"DI", "101"}},
                                      QStringLiteral("no device")},
                                     "3");
        const QList<QVariantMap> rows = api()->getRoomEquipmentData("3");
        // The earlier 12 and 99 are gone. Device 101 named no room and took the one passed to the
        // call, and as texts "100" and "101" come before "11".
        QCOMPARE(values(rows, "di"), (QStringList{"100", "101", "11"}));
        QCOMPARE(rows.last(), (QVariantMap{{"ct", "3"},
                                           {"di", "11"},
                                           {"dn", "吸顶灯"},
                                           {"ds", "2"},
                                           {"dt", "2"},
                                           {"ii", "0"},
                                           {"mc", "1"},
                                           {"other01", "0"},
                                           {"other02", "0"},
                                           {"other03", "0"},
                                           {"ri", "3"},
                                           {"vidHid", "101_6001"},
                                           {"ht", localTime(1717215000)}}));
        // Device 21 named room 4 itself and is found there, although the call was made for room 3.
        QCOMPARE(values(api()->getRoomEquipmentData("4"), "di"), QStringList{"21"});
        QCOMPARE(values(api()->getRoomEquipmentData("6"), "di"), QStringList{"13"});
        // Room ids are texts.
        QVERIFY(api()->getRoomEquipmentData("03").isEmpty());

        // This deletion is limited to one room of the current house, so device 13 in room 6 has to
        // survive it.
        api()->deleteRoomDeviceTableVidHid("3");
        QVERIFY(api()->getRoomEquipmentData("3").isEmpty());
        QCOMPARE(values(api()->getRoomEquipmentData("6"), "di"), QStringList{"13"});
    }

    // "HT" is whole seconds; a device or scene without it (never run), or without a number or
    // a date in it, has no time: "", never 1970-01-01.
    void timeTexts_data() {
        QTest::addColumn<QVariant>("ht");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << QVariant("1717215000") << localTime(1717215000);
        QTest::newRow("number") << QVariant(1717215000.0) << localTime(1717215000);
        // The number at the start of the text is used and the rest ignored: "86400s" is 86400
        // seconds, one day after the epoch.
        QTest::newRow("leading number") << QVariant("86400s") << localTime(86400);
        QTest::newRow("absent") << QVariant() << QString();
        QTest::newRow("null") << Foundation::null() << QString();
        // Zero means that there is no time. Formatting it would show the epoch itself as if
        // something had run then.
        QTest::newRow("zero") << QVariant("0") << QString();
        QTest::newRow("no number") << QVariant("yesterday") << QString();
        // The text is a number but too large for a 64-bit count of seconds, so it is treated like
        // a missing time.
        QTest::newRow("beyond any date") << QVariant("99999999999999999999") << QString();
    }
    void timeTexts() {
        QFETCH(QVariant, ht);
        QFETCH(QString, text);
        // One dictionary serves as a device and as a scene: "DI" and "RI" are what the device save
        // needs, "SI" is the scene id. Both paths thus get the same "HT".
        QVariantMap object{{"DI", "11"}, {"RI", "3"}, {"SI", "1"}};
        // The absent case has to leave the key out altogether, while the null case keeps the key
        // with a null object as its value. They reach the conversion in different ways and must
        // both end as "".
        if (ht.isValid()) object.insert("HT", ht);
        api()->saveRoomEquipmentData({object}, "3");
        api()->saveSmartHomeAllSceneData({object}, {}, {}, "1");
        QCOMPARE(api()->getRoomEquipmentData("3").first().value("ht").toString(), text);
        QCOMPARE(api()->getSceneData().first().value("handleTime").toString(), text);
    }

    void scenesOfTheThreeKinds() {
        // Scene 2 is listed before scene 1, so that the sorted result differs from the saving
        // order.
        const QVariantList common{
            QVariantMap{{"SI", "2"}, {"SN", "离家"}, {"II", "2"}, {"SD", "30"}},
            QVariantMap{{"SI", "1"}, {"SN", "回家"}, {"II", "1"}, {"SD", "0"}, {"MAC", "1"}}};
        const QVariantList linkage{QVariantMap{{"AI", "4"},
                                               {"AN", "门磁报警"},
                                               {"II", "1"},
                                               {"ST", "2"},
                                               {"DI", "41"},
                                               {"DN", "大门门磁"},
                                               {"MAC", "9"}}};
        const QVariantList timed{QVariantMap{{"TI", "3"},
                                             {"TN", "起床"},
                                             {"II", "1"},
                                             {"ST", "2"},
                                             {"TM", "450"},
                                             {"PD", "12345"},
                                             {"HT", "60"}}};
        // Scene 9 with flag "5" is there to be replaced. The save after it has to remove the row,
        // whatever kinds of scene the new lists hold.
        api()->saveSmartHomeAllSceneData({QVariantMap{{"SI", "9"}}}, {}, {}, "5");
        api()->saveSmartHomeAllSceneData(common, linkage, timed, "6");

        // The argument does not affect the result: a text that names nothing gives the same rows
        // as a call without it.
        const QList<QVariantMap> rows = api()->getSceneData(QStringLiteral("anything"));
        // The id comes from a different key for each kind, "SI" for common, "TI" for timed and
        // "AI" for linked scenes. The rows are sorted by it across the kinds, so timed scene 3
        // comes before linked scene 4.
        QCOMPARE(values(rows, "sceneId"), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(api()->getSceneData(), rows);
        // What the expected rows have in common. Attributes that a kind does not supply are stored
        // as empty texts, unlike the alarm rows, where a missing key stays missing.
        const QVariantMap base{{"sceneRoomId", "1"},  {"updateFlag", "6"},         {"vidHid", "101_6001"},
                               {"alarmDeviceId", ""}, {"alarmDeviceName", ""},     {"sceneMac", ""},
                               {"sceneState", ""},    {"sceneTimeDelay", ""},      {"timerPriod", ""},
                               {"timerTime", ""},     {"handleTime", ""}};
        // Inserting a map overwrites keys that are already there, so the values given replace the
        // empty ones of the base. The base is copied first and stays the same for the next row.
        auto with = [&](const QVariantMap& own) {
            QVariantMap row = base;
            row.insert(own);
            return row;
        };
        // Common scenes are of type "1". A delay of "0" is kept as given and is not the same as
        // the empty delay of the other kinds.
        QCOMPARE(rows.at(0), with({{"sceneId", "1"},
                                   {"sceneName", "回家"},
                                   {"sceneIcon", "1"},
                                   {"sceneType", "1"},
                                   {"sceneTimeDelay", "0"},
                                   {"sceneMac", "1"}}));
        QCOMPARE(rows.at(1), with({{"sceneId", "2"},
                                   {"sceneName", "离家"},
                                   {"sceneIcon", "2"},
                                   {"sceneType", "1"},
                                   {"sceneTimeDelay", "30"}}));
        // Timed scenes are of type "17" and fill the two timer attributes from "TM" and "PD". This
        // is the one row with a time, since no other scene here has "HT".
        QCOMPARE(rows.at(2), with({{"sceneId", "3"},
                                   {"sceneName", "起床"},
                                   {"sceneIcon", "1"},
                                   {"sceneType", "17"},
                                   {"sceneState", "2"},
                                   {"timerTime", "450"},
                                   {"timerPriod", "12345"},
                                   {"handleTime", localTime(60)}}));
        // Linked scenes are of type "33" and take their device from "DI" and "DN". The "MAC" value
        // "9" is not carried over, so "sceneMac" stays empty here, while common scene 1 keeps its
        // own.
        QCOMPARE(rows.at(3), with({{"sceneId", "4"},
                                   {"sceneName", "门磁报警"},
                                   {"sceneIcon", "1"},
                                   {"sceneType", "33"},
                                   {"sceneState", "2"},
                                   {"alarmDeviceId", "41"},
                                   {"alarmDeviceName", "大门门磁"}}));
        // The first row in store order is the first common scene.
        QCOMPARE(api()->findSceneUpdateFlagVidHid(), QStringLiteral("6"));
    }

    void shortcutsReplaceTheHousesShortcuts() {
        // These two shortcuts are gone after the next save, which replaces the list of the house
        // as a whole and not entry by entry.
        api()->SaveSmartHomeShortCut({QVariantMap{{"DI", "11"}}, QVariantMap{{"DI", "12"}}});
        api()->SaveSmartHomeShortCut({QVariantMap{{"DI", "258"},
                                                  {"DN", "全关"},
                                                  {"DS", "0"},
                                                  {"DT", "37"},
                                                  {"CT", "37"},
                                                  {"II", "1"},
                                                  {"RI", "9"}},
                                      QVariantMap{{"DI", "21"}}});
        const QList<QVariantMap> rows = api()->getSmartHomeShortCutVidHid();
        QCOMPARE(values(rows, "di"), (QStringList{"21", "258"}));
        // The "RI" given with the shortcut is not part of the row, so its room cannot be read back
        // from here.
        QCOMPARE(rows.last(), (QVariantMap{{"di", "258"},
                                           {"dn", "全关"},
                                           {"ds", "0"},
                                           {"dt", "37"},
                                           {"ct", "37"},
                                           {"ii", "1"},
                                           {"vidHid", "101_6001"}}));
        api()->deleteSmartHomeShortCutVidHid();
        QVERIFY(api()->getSmartHomeShortCutVidHid().isEmpty());
    }

    // Every operation of the house sees only the rows of the house chosen at the moment.
    void housesAreKeptApart() {
        // House 101_6001 gets one row of each kind. The other house then reads and writes under
        // the same ids, so only the house key can keep the rows apart.
        api()->SaveOrUpdateSmartHomeRoomData({room("3", "客厅")}, "1");
        api()->saveRoomEquipmentData({QVariantMap{{"DI", "11"}, {"RI", "3"}}}, "3");
        api()->saveSmartHomeAllSceneData({QVariantMap{{"SI", "1"}}}, {}, {}, "1");
        api()->SaveSmartHomeShortCut({QVariantMap{{"DI", "11"}}});

        chooseHouse(QStringLiteral("102"), QStringLiteral("6031"));
        QVERIFY(api()->getSmartHomeRoomData().isEmpty());
        QVERIFY(api()->getRoomEquipmentData("3").isEmpty());
        QVERIFY(api()->getSceneData().isEmpty());
        QVERIFY(api()->getSmartHomeShortCutVidHid().isEmpty());
        QCOMPARE(api()->findRoomDataUpdateFlag("3"), QStringLiteral(""));
        QCOMPARE(api()->findFirstPageUpdateFlagVidHid(), QStringLiteral(""));
        QCOMPARE(api()->findSceneUpdateFlagVidHid(), QStringLiteral(""));
        // House 102_6031 has no room 3, so there is nothing to set. If the search left out the
        // house, the flag of the first house would become "7", which the check for "0" further
        // down would show.
        api()->updateRoomDataUpdataFlag("3", "7");
        // Replacing this house's rows leaves the other house's.
        api()->SaveOrUpdateSmartHomeRoomData({}, "2");
        // Saving an empty list is a deletion of what the house has in that scope, so these calls
        // would remove the first house's rows if they ignored the key.
        api()->saveRoomEquipmentData({}, "3");
        api()->saveSmartHomeAllSceneData({}, {}, {}, "2");
        api()->SaveSmartHomeShortCut({});
        api()->deleteSceneTableVidHid();

        // Back in the first house, its rows must be just as they were saved, including the
        // starting flag of room 3.
        chooseHouse(QStringLiteral("101"), QStringLiteral("6001"));
        QCOMPARE(values(api()->getSmartHomeRoomData(), "ri"), QStringList{"3"});
        QCOMPARE(api()->findRoomDataUpdateFlag("3"), QStringLiteral("0"));
        QCOMPARE(values(api()->getRoomEquipmentData("3"), "di"), QStringList{"11"});
        QCOMPARE(values(api()->getSceneData(), "sceneId"), QStringList{"1"});
        QCOMPARE(values(api()->getSmartHomeShortCutVidHid(), "di"), QStringList{"11"});
    }

    // The logout clean-up empties the rows of every house.
    void logoutEmptiesEveryHouse() {
        // The two houses share the village id and differ in the second part, giving the keys
        // "101_6001" and "101_6002". The rows use the same ids in both.
        for (const QString& hid : {QStringLiteral("6001"), QStringLiteral("6002")}) {
            chooseHouse(QStringLiteral("101"), hid);
            api()->SaveOrUpdateSmartHomeRoomData({room("3", "客厅")}, "1");
            api()->saveRoomEquipmentData({QVariantMap{{"DI", "11"}, {"RI", "3"}}}, "3");
            api()->saveSmartHomeAllSceneData({QVariantMap{{"SI", "1"}}}, {}, {}, "1");
            api()->SaveSmartHomeShortCut({QVariantMap{{"DI", "11"}}});
        }
        // The second house is still the chosen one here. A clean-up that went by the current house
        // would leave the rows of 6001 behind.
        api()->deleteAllTableData();
        // The reads see one house at a time, so each has to be chosen again to show that it is
        // empty.
        for (const QString& hid : {QStringLiteral("6001"), QStringLiteral("6002")}) {
            chooseHouse(QStringLiteral("101"), hid);
            QVERIFY(api()->getSmartHomeRoomData().isEmpty());
            QVERIFY(api()->getRoomEquipmentData("3").isEmpty());
            QVERIFY(api()->getSceneData().isEmpty());
            QVERIFY(api()->getSmartHomeShortCutVidHid().isEmpty());
            QCOMPARE(api()->findFirstPageUpdateFlagVidHid(), QStringLiteral(""));
        }
    }
};

NW_TEST(SmartHomeRowsTest)
#include "SmartHomeRowsTest.moc"
