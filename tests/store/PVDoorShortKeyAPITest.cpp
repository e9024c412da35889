/*
 * Exercises the store interface for management phones, alarms and doors, and the clean-up that
 * empties the entities at logout. Tests write through api() or straight into store(), then read
 * back through the other calls, so that filtering, ordering and stored form are checked together.
 * Phones are filed under the village selected in UserInfoHelper when they are saved, while reads
 * and deletions name their village in the argument. Ids may arrive as numbers or texts and are
 * matched as texts, and a missing id must match nothing.
 */
#include "store/PVDoorShortKeyAPI.h"
#include "StoreFixture.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Singleton.h"
#include "store/ObjectStore.h"
#include "store/StoreModel.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace StoreTest;

namespace {
// Takes a variant so that a test can select the village by number or by text. It has to run before
// phones are saved, because saveManageCenterData is given no village of its own.
void selectVillage(const QVariant& vid) {
    UserInfoHelper::share()->saveSelectVillageDic({{"vid", vid}, {"des", "栖澜苑"}});
}

// A complete alarm with the seven keys that the store keeps. The tests tell alarms apart by the
// time alone, so any text such as "t01" will do for it.
QVariantMap alarm(const QString& time) {
    return {{"alarmTime", time},      {"alarmRoomId", "栖澜苑"}, {"alarmRoom", "01期02栋03单元04层05号"},
            {"alarmDevId", "0x1A2B"}, {"alarmDevName", "门磁"},  {"alarmDevType", "17"},
            {"alarmLateTime", "17"}};
}

// Alarms "t01" to "tNN", saved in that order.
void saveAlarms(int count) {
    QVariantList list;
    for (int i = 1; i <= count; ++i)
        list << alarm(QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')));
    api()->saveAllAlarmData(list);
}
} // namespace

class PVDoorShortKeyAPITest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // Both sides of a phone row are turned into text: the number 12 is stored as "12" and the
    // number 123 as "123", next to a phone that was a text from the start.
    void phonesAreTextRowsOfTheSelectedVillage() {
        selectVillage(12);
        api()->saveManageCenterData({123, QStringLiteral("456")});
        const QList<QVariantMap> rows = api()->getManageCenterData(QStringLiteral("12"));
        QCOMPARE(rows,
                 (QList<QVariantMap>{{{"vid", "12"}, {"phone", "123"}}, {{"vid", "12"}, {"phone", "456"}}}));
        QCOMPARE(api()->getManageCenterData(12), rows); // an id given as a number is the same village

        // Saving appends and does not look for equal rows, so the same two phones saved twice give
        // 2 + 2 = 4 rows. A caller that wants a replacement has to delete first.
        api()->saveManageCenterData({123, QStringLiteral("456")}); // stored rows stay
        QCOMPARE(api()->getManageCenterData(QStringLiteral("12")).size(), 4);
    }

    void phonesReadInTextOrderPerVillage() {
        selectVillage(QStringLiteral("12"));
        // Five entries go in and three come out: the null object and the invalid variant are
        // dropped. The rest are compared as text, where "0571-1" comes before "100" and "100"
        // before "95", unlike their order as numbers.
        api()->saveManageCenterData({QStringLiteral("95"), QStringLiteral("0571-1"), QStringLiteral("100"),
                                     Foundation::null(), QVariant()});
        selectVillage(QStringLiteral("13"));
        api()->saveManageCenterData({QStringLiteral("13900001111")});
        QCOMPARE(values(api()->getManageCenterData(QStringLiteral("12")), "phone"),
                 (QStringList{"0571-1", "100", "95"}));
        QCOMPARE(values(api()->getManageCenterData(QStringLiteral("13")), "phone"),
                 QStringList{"13900001111"});
        QVERIFY(api()->getManageCenterData(QStringLiteral("14")).isEmpty());
        QVERIFY(api()->getManageCenterData(QStringLiteral("1")).isEmpty()); // no prefix match
    }

    // The three villages are chosen for their ids: a plain one, one with a quote in it, and an
    // empty one. Each gets one phone, so the row counts show which deletion touched what.
    void phoneDeletionsKeepOtherVillages() {
        selectVillage(QStringLiteral("12"));
        api()->saveManageCenterData({QStringLiteral("1")});
        selectVillage(QStringLiteral("it's 13"));
        api()->saveManageCenterData({QStringLiteral("2")});
        selectVillage(QStringLiteral(""));
        api()->saveManageCenterData({QStringLiteral("3")});

        // The phone saved under the empty village id is the one at risk here. If a missing or null
        // id were turned into "" before matching, that row would go and the count would drop to 2.
        api()->deleteManageCenterData(QVariant()); // a record without a village matches no rows
        api()->deleteManageCenterData(Foundation::null());
        QCOMPARE(store()->count(StoreModel::NewManageCenter), 3);

        // The quote has to be compared as part of the id. Village "12" keeps its phone, which
        // shows that the condition did not widen.
        api()->deleteManageCenterData(QStringLiteral("it's 13"));
        QVERIFY(api()->getManageCenterData(QStringLiteral("it's 13")).isEmpty());
        QCOMPARE(values(api()->getManageCenterData(QStringLiteral("12")), "phone"), QStringList{"1"});
        api()->deleteManageCenterData(QStringLiteral("99")); // nothing stored: nothing happens
        // Two rows are left at this point, those of "12" and of the empty village. The deletion
        // without an argument takes both, whichever village is selected.
        api()->deleteAllManageCenterData();
        QCOMPARE(store()->count(StoreModel::NewManageCenter), 0);
    }

    // Page p of size n holds the rows n × (p − 1) + 1 to n × p in saving order; 23 rows are stored.
    void alarmPages_data() {
        QTest::addColumn<QVariant>("page");
        QTest::addColumn<QVariant>("size");
        QTest::addColumn<QStringList>("times");
        QTest::newRow("first") << QVariant(1) << QVariant(10)
                               << QStringList{"t01", "t02", "t03", "t04", "t05",
                                              "t06", "t07", "t08", "t09", "t10"};
        // Numbers given as texts page like numbers: 10 × (2 − 1) + 1 = 11 is the first row and 10
        // × 2 = 20 the last.
        QTest::newRow("second, as texts")
            << QVariant("2") << QVariant("10")
            << QStringList{"t11", "t12", "t13", "t14", "t15", "t16", "t17", "t18", "t19", "t20"};
        // The page would span rows 21 to 30 and is cut at the 23 that exist.
        QTest::newRow("last, partial") << QVariant("3") << QVariant("10") << QStringList{"t21", "t22", "t23"};
        QTest::newRow("past the end") << QVariant("4") << QVariant("10") << QStringList{};
        // Page 2 of size 23 would start at row 24, one past the last, so it is empty and does not
        // repeat the end of the list.
        QTest::newRow("exactly at the end") << QVariant(2) << QVariant(23) << QStringList{};
        QTest::newRow("page of one") << QVariant(23) << QVariant(1) << QStringList{"t23"};
        // Reading stops at the first character that cannot belong to an integer and skips leading
        // blanks: " 3 pages" is 3 and "10.9" is 10, which gives rows 21 to 23.
        QTest::newRow("leading integer of a text")
            << QVariant(" 3 pages") << QVariant("10.9") << QStringList{"t21", "t22", "t23"};
        // 3.9 is cut to 3. Rounding it to 4 would ask for rows from 31 on and find none.
        QTest::newRow("fraction dropped")
            << QVariant(3.9) << QVariant(10) << QStringList{"t21", "t22", "t23"};
        // Before the first page, no size, nonsense or numbers past 64 bits: no rows, no crash.
        QTest::newRow("page 0") << QVariant(0) << QVariant(10) << QStringList{};
        QTest::newRow("page -1") << QVariant("-1") << QVariant("10") << QStringList{};
        QTest::newRow("size 0") << QVariant(1) << QVariant(0) << QStringList{};
        // With page 2 and size -10 the start would be computed as -10 × 1, a negative position, so
        // the size has to be refused before it is used.
        QTest::newRow("negative size") << QVariant(2) << QVariant(-10) << QStringList{};
        QTest::newRow("not a number") << QVariant("abc") << QVariant("10") << QStringList{};
        QTest::newRow("missing page") << QVariant() << QVariant("10") << QStringList{};
        QTest::newRow("null size") << QVariant(1) << Foundation::null() << QStringList{};
        // Twenty nines exceed the largest signed 64-bit number, about 9.2 × 10^18, so this text
        // has no integer value to page with.
        QTest::newRow("huge page") << QVariant("99999999999999999999") << QVariant("10") << QStringList{};
        // The page is 2^62, which still fits in 64 bits, but multiplying it by any size above 2
        // would not. The size 1e300 cannot be converted to an integer at all.
        QTest::newRow("huge page and size")
            << QVariant("4611686018427387904") << QVariant(1e300) << QStringList{};
    }
    void alarmPages() {
        QFETCH(QVariant, page);
        QFETCH(QVariant, size);
        QFETCH(QStringList, times);
        saveAlarms(23);
        // The times are compared first, because they show which rows the page picked. The loop
        // after it then checks that a picked row still carries its whole alarm.
        const QList<QVariantMap> rows = api()->getAllAlarmData(page, size);
        QCOMPARE(values(rows, "alarmTime"), times);
        for (const QVariantMap& row : rows)
            QCOMPARE(row, alarm(row.value("alarmTime").toString()));
    }

    // Pages of 10 read one after another give every alarm once, in saving order, also after the
    // list was emptied and saved again.
    void alarmPagesCoverEveryRowOnce() {
        // These five rows exist to be deleted. If pages were cut by row numbers that keep counting
        // after a deletion, the next alarms would be numbered from 6 and the first page, rows 1 to
        // 10, would hold five of them.
        saveAlarms(5);
        api()->deleteAllAlarmData();
        saveAlarms(23);
        api()->saveOneAlarmMsg(alarm("t24"));
        QStringList seen;
        // The loop has no upper limit and relies on the first empty page to end it. With 24
        // alarms, pages 1 and 2 give ten each, page 3 gives four and page 4 is empty.
        for (int page = 1;; ++page) {
            const QList<QVariantMap> rows =
                api()->getAllAlarmData(QString::number(page), QStringLiteral("10"));
            if (rows.isEmpty()) break;
            seen << values(rows, "alarmTime");
        }
        QCOMPARE(seen.size(), 24);
        QCOMPARE(seen.first(), QStringLiteral("t01"));
        QCOMPARE(seen.last(), QStringLiteral("t24"));
        // removeDuplicates returns how many entries it took out, so 0 means that no alarm was seen
        // twice. It changes the list, which is why it comes after the other checks.
        QCOMPARE(seen.removeDuplicates(), 0);
    }

    // The first alarm differs from a complete one in three ways: a key is missing, a value is
    // null, and a key is unknown to the store. The missing and the null one both read back as
    // absent keys, not as empty texts, and the unknown one is dropped.
    void alarmRowsKeepTheSevenKeys() {
        QVariantMap partial = alarm("2024-03-14 08:05:09");
        partial.remove("alarmRoom");
        partial.insert("alarmDevName", Foundation::null());
        partial.insert("extra", "not an attribute");
        api()->saveOneAlarmMsg(partial);
        // The expectation has to be set before the call that logs, and Qt fails the test if the
        // message never comes. One bad element must not stop the list: "t01" and "t03" around it
        // are still stored.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("skipped an alarm that is no dictionary: t02$"));
        api()->saveAllAlarmData({alarm("t01"), QStringLiteral("t02"), alarm("t03")});

        QVariantMap expected = partial;
        expected.remove("alarmDevName");
        expected.remove("extra");
        QCOMPARE(api()->getAllAlarmData(1, 10), (QList<QVariantMap>{expected, alarm("t01"), alarm("t03")}));
        api()->deleteAllAlarmData();
        QVERIFY(api()->getAllAlarmData(1, 10).isEmpty());
    }

    // The asked values are matched against four alarms that the test below saves: a date text,
    // "O'Brien", the number 1710403509, and one without a time.
    void alarmCheckIsExact_data() {
        QTest::addColumn<QVariant>("asked");
        QTest::addColumn<bool>("found");
        QTest::newRow("same text") << QVariant("2024-03-14 08:05:09") << true;
        QTest::newRow("trailing space") << QVariant("2024-03-14 08:05:09 ") << false;
        QTest::newRow("other case") << QVariant("O'BRIEN") << false;
        QTest::newRow("quote") << QVariant("O'Brien") << true;
        // The text has to be compared as a plain value. Pasted into a query condition, its quotes
        // would end the value early and the rest would be true for any row.
        QTest::newRow("always-true text") << QVariant("x' OR '1'='1") << false;
        QTest::newRow("number as stored") << QVariant(1710403509) << true;
        QTest::newRow("prefix") << QVariant("2024-03-14") << false;
        // The stored alarm without a time makes this row meaningful: asking for a missing time
        // must not find the alarm whose time is missing.
        QTest::newRow("missing") << QVariant() << false;
        QTest::newRow("null") << Foundation::null() << false;
    }
    void alarmCheckIsExact() {
        QFETCH(QVariant, asked);
        QFETCH(bool, found);
        api()->saveOneAlarmMsg(alarm("2024-03-14 08:05:09"));
        api()->saveOneAlarmMsg(alarm("O'Brien"));
        api()->saveOneAlarmMsg({{"alarmTime", 1710403509}});
        QVariantMap noTime = alarm("x");
        noTime.remove("alarmTime");
        api()->saveOneAlarmMsg(noTime);
        QCOMPARE(api()->checkAleam(asked), found);
    }

    void doorRowsOfOneVillageAreDeleted() {
        // The rows go straight into the store, since the calls tested here only delete. "12'" is a
        // village of its own that differs from "12" by one quote.
        QVERIFY(store()->insert(StoreModel::NewDoorData, {{{"commId", "12"}, {"devId", "9"}},
                                                          {{"commId", "12"}, {"devId", "10"}},
                                                          {{"commId", "12'"}, {"devId", "5"}},
                                                          {{"commId", "13"}, {"devId", "9"}}}));
        // The number 12 matches the text "12" and removes both of its doors. Door "9" of village
        // 13 stays, so the door id plays no part in the match.
        api()->deleteOneVidDoorMsg(12);
        QCOMPARE(values(store()->fetch(StoreModel::NewDoorData), "commId"), (QStringList{"12'", "13"}));
        api()->deleteOneVidDoorMsg(QVariant()); // no village: nothing
        api()->deleteOneVidDoorMsg(QStringLiteral("99"));
        QCOMPARE(store()->count(StoreModel::NewDoorData), 2);
        // Unlike the call before, this one takes no village and empties the entity for all of
        // them.
        api()->deleteFirstPageClockMsg();
        QCOMPARE(store()->count(StoreModel::NewDoorData), 0);
    }

    // A village's doors in display order: by door id as text, one row per id, then by kind.
    void doorRowsReadInDisplayOrder_data() {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("species");
        QTest::addColumn<QStringList>("order");
        // Compared as text, "10" comes before "2" and "2" before "9".
        QTest::newRow("ids as text") << QStringList{"9", "10", "2"} << QStringList{"0", "0", "0"}
                                     << QStringList{"10", "2", "9"};
        // The kind outranks the id: door "2" of kind 0 comes before door "1" of kind 1.
        QTest::newRow("kind first") << QStringList{"1", "2"} << QStringList{"1", "0"}
                                    << QStringList{"2", "1"};
        // By id the doors are 3, 4, 5, 7 with kinds 1, 1, 2, 2. Ordering by kind must keep the id
        // order inside a kind, so 3 stays before 4 and 5 before 7, although 7 was inserted first.
        QTest::newRow("kind keeps id order")
            << QStringList{"7", "3", "5", "4"} << QStringList{"2", "1", "2", "1"}
            << QStringList{"3", "4", "5", "7"};
        QTest::newRow("one row per id")
            << QStringList{"8", "8", "6"} << QStringList{"0", "0", "0"} << QStringList{"6", "8"};
        // A kind that holds no number sorts ahead of kind 1, as a 0 would, so door "2" comes first
        // in spite of its larger id.
        QTest::newRow("kind not a number")
            << QStringList{"2", "1"} << QStringList{"x", "1"} << QStringList{"2", "1"};
    }
    void doorRowsReadInDisplayOrder() {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, species);
        QFETCH(QStringList, order);
        ObjectStore::Rows rows;
        for (int i = 0; i < ids.size(); ++i)
            rows.append(QVariantMap{{"commId", "12"}, {"devId", ids.at(i)}, {"species", species.at(i)}});
        // A door of another village with the smallest id and kind. It would come first in the
        // result if the rows were not filtered by village.
        rows.append(QVariantMap{{"commId", "13"}, {"devId", "0"}, {"species", "0"}});
        QVERIFY(store()->insert(StoreModel::NewDoorData, rows));
        QCOMPARE(values(api()->getFirstPageClockMsg(12), "devId"), order);
        QCOMPARE(values(api()->getFirstPageClockMsg(QStringLiteral("12")), "devId"), order);
        QVERIFY(api()->getFirstPageClockMsg(QStringLiteral("")).isEmpty());
        QVERIFY(api()->getFirstPageClockMsg(QVariant()).isEmpty());
    }

    // Logout empties every entity, each in its own write, smart-home rows first and doors last.
    void logoutTruncatesInOrder() {
        // This list is both the set of entities to fill and the expected order of the writes, so
        // an entity added to the clean-up has to be added here at its place.
        const QStringList entities = {StoreModel::ClassTable,        StoreModel::SceneTable,
                                      StoreModel::SmartHomeShortCut, StoreModel::DeviceTable,
                                      StoreModel::AlarmMsg,          StoreModel::NewManageCenter,
                                      StoreModel::NewDoorData};
        QVERIFY(store()->insert(StoreModel::ClassTable, {{{"vidHid", "12_0101"}, {"ri", "1"}}}));
        QVERIFY(store()->insert(StoreModel::SceneTable, {{{"vidHid", "12_0101"}, {"sceneId", "3"}}}));
        QVERIFY(store()->insert(StoreModel::SmartHomeShortCut, {{{"vidHid", "13_0202"}, {"di", "4"}}}));
        QVERIFY(
            store()->insert(StoreModel::DeviceTable, {{{"vidHid", "12_0101"}, {"ri", "1"}, {"di", "4"}}}));
        saveAlarms(3);
        selectVillage(12);
        api()->saveManageCenterData({QStringLiteral("1")});
        QVERIFY(store()->insert(StoreModel::NewDoorData, {{{"commId", "12"}, {"devId", "9"}}}));
        SingletonRegistry::resetAll(); // a later launch
        for (const QString& entity : entities)
            QVERIFY2(store()->count(entity) > 0, qPrintable(entity));

        // The spy is attached after the reset, so it watches the store that the clean-up uses, and
        // after the inserts, so their signals are not recorded.
        QSignalSpy changed(store(), &ObjectStore::changed);
        api()->deleteAllTableData();
        QStringList order;
        // The first argument of the signal is the entity name. Comparing the whole list checks the
        // order and also that an entity is reported once and no other one is.
        for (const QList<QVariant>& args : changed)
            order << args.first().toString();
        QCOMPARE(order, entities);

        // The second reset lets the emptiness be checked through singletons obtained anew, as
        // after another start.
        SingletonRegistry::resetAll();
        for (const QString& entity : entities)
            QVERIFY2(store()->fetch(entity).isEmpty(), qPrintable(entity));
        QVERIFY(api()->getAllAlarmData(1, 10).isEmpty());
        QVERIFY(api()->getManageCenterData(12).isEmpty());
    }

    // The number is the position of the matching call in the truncations array of the test below.
    // Both lists have to keep the same order.
    void eachSmartHomeTruncationEmptiesOnlyItsEntity_data() {
        QTest::addColumn<QString>("entity");
        QTest::addColumn<int>("which");
        QTest::newRow("rooms") << StoreModel::ClassTable << 0;
        QTest::newRow("scenes") << StoreModel::SceneTable << 1;
        QTest::newRow("shortcuts") << StoreModel::SmartHomeShortCut << 2;
        QTest::newRow("devices") << StoreModel::DeviceTable << 3;
    }
    void eachSmartHomeTruncationEmptiesOnlyItsEntity() {
        QFETCH(QString, entity);
        QFETCH(int, which);
        const QStringList all = {StoreModel::ClassTable, StoreModel::SceneTable,
                                 StoreModel::SmartHomeShortCut, StoreModel::DeviceTable};
        // Each entity gets a row for two different houses. A deletion limited to one house would
        // leave one row, so the count tells a full truncation from a partial one.
        for (const QString& name : all)
            QVERIFY(store()->insert(name, {{{"vidHid", "12_0101"}}, {{"vidHid", "13_0202"}}}));
        const std::function<void()> truncations[] = {
            [] { api()->deleteSmartHomeRoomData(); }, [] { api()->deleteSceneTable(); },
            [] { api()->deleteSmartHomeShortCut(); }, [] { api()->deleteRoomDeviceTable(); }};
        truncations[which]();
        // The emptied entity has to read 0 and the other three still 2.
        for (const QString& name : all)
            QCOMPARE(store()->count(name), name == entity ? 0 : 2);
    }
};

NW_TEST(PVDoorShortKeyAPITest)
#include "PVDoorShortKeyAPITest.moc"
