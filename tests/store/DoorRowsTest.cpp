#include "StoreFixture.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Foundation.h"
#include "store/ObjectStore.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/StoreModel.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace StoreTest;

namespace {
QVariantMap door(const QVariant& did, const QString& des, const QVariant& species, const QVariant& type = 1,
                 const QVariant& phone = QStringLiteral("0571")) {
    return {{"did", did}, {"des", des}, {"species", species}, {"type", type}, {"phone", phone}};
}

QStringList ids(const QList<QVariantMap>& rows) {
    QStringList out;
    for (const QVariantMap& row : rows)
        out << row.value("devId").toString();
    return out;
}

QVariantMap rowOf(const QList<QVariantMap>& rows, const QString& doorId) {
    for (const QVariantMap& row : rows)
        if (row.value("devId").toString() == doorId) return row;
    return {};
}
} // namespace

// The door rows of the object store: saving a village's list over what is stored, looking a door
// up in every village, and stamping the opening time.
class DoorRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Clock::setNow(QDateTime(QDate(2024, 3, 14), QTime(8, 5, 9)));
    }

    void currentTime() {
        QCOMPARE(PVDoorShortKeyAPI::getCurrentTime(), QStringLiteral("08:05:09 - 03/14"));
        Clock::setNow(QDateTime(QDate(2024, 12, 1), QTime(23, 59, 0)));
        QCOMPARE(PVDoorShortKeyAPI::getCurrentTime(), QStringLiteral("23:59:00 - 12/01"));
    }

    // A saved list replaces the village's doors in one write: a door no longer listed goes, a
    // listed one takes the new name, number, type and kind (its opening time stays), a new one is
    // added; other villages keep theirs.
    void savedListReplacesTheVillagesDoors() {
        api()->saveFirstPageClockMsg({door(3, "南门", 0), door(5, "北门", 0), door(7, "东门", 0)}, "12");
        api()->saveFirstPageClockMsg({door(5, "竹溪苑北门", 0)}, "13");
        api()->modifyOpenTime("3");
        QCOMPARE(ids(api()->getFirstPageClockMsg("12")), (QStringList{"3", "5", "7"}));

        QSignalSpy writes(ObjectStore::defaultStore(), &ObjectStore::changed);
        api()->saveFirstPageClockMsg(
            {door(3, "新南门", "1", 2, "0572"), door(7, "东门", 0), door(8, "西门", 0)}, "12");
        QCOMPARE(writes.size(), 1);
        const QList<QVariantMap> rows = api()->getFirstPageClockMsg("12");
        QCOMPARE(ids(rows), (QStringList{"7", "8", "3"})); // door 3 now sorts as a Wi-Fi-only door
        QCOMPARE(rowOf(rows, "3"), (QVariantMap{{"commId", "12"},
                                                {"devId", "3"},
                                                {"devDes", "新南门"},
                                                {"devType", "2"},
                                                {"phoneNum", "0572"},
                                                {"species", "1"},
                                                {"openTime", "08:05:09 - 03/14"}}));
        QVERIFY(!rowOf(rows, "8").contains("openTime"));
        QCOMPARE(ids(api()->getFirstPageClockMsg("13")), QStringList{"5"});

        api()->saveFirstPageClockMsg({}, "12");
        QVERIFY(api()->getFirstPageClockMsg("12").isEmpty());
        QCOMPARE(ids(api()->getFirstPageClockMsg("13")), QStringList{"5"});
    }

    // Numbers are stored as their text; a null value stores none; an item that names no door, or
    // is no dictionary, is skipped; without a village nothing is written.
    void itemsAsTheServerSendsThem() {
        api()->saveFirstPageClockMsg(
            {door(9001, "东门", 0, 1, 57186000101LL),
             door(9002, "南门", Foundation::null(), Foundation::null(), Foundation::null()),
             QVariantMap{{"des", "无编号"}}, QVariant(QStringLiteral("9003")),
             door(Foundation::null(), "空编号", 0)},
            12);
        const QList<QVariantMap> rows = api()->getFirstPageClockMsg("12");
        QCOMPARE(ids(rows), (QStringList{"9001", "9002"}));
        QCOMPARE(rowOf(rows, "9001").value("phoneNum"), QVariant("57186000101"));
        QCOMPARE(rowOf(rows, "9002"), (QVariantMap{{"commId", "12"}, {"devId", "9002"}, {"devDes", "南门"}}));

        api()->saveFirstPageClockMsg({door(1, "门", 0)}, QVariant());
        api()->saveFirstPageClockMsg({door(1, "门", 0)}, "");
        QCOMPARE(ObjectStore::defaultStore()->count(StoreModel::NewDoorData), 2);
    }

    // A village keeps one row per door: a list that names a door twice stores it once, as its
    // first item gives it, and a door stored twice (as such a list was stored before) becomes one
    // row again at the next save, its opening time kept.
    void oneRowPerDoor() {
        api()->saveFirstPageClockMsg({door(9003, "北门", 0), door(5, "东门", 0), door(9003, "北门二", 1)},
                                     "12");
        QList<QVariantMap> found = api()->chickDoorMsg("9003");
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().value("devDes"), QVariant("北门"));
        QCOMPARE(found.first().value("species"), QVariant("0"));
        QCOMPARE(ids(api()->getFirstPageClockMsg("12")), (QStringList{"5", "9003"}));

        const QVariantMap stored{{"commId", "12"}, {"devId", "7"}, {"devDes", "西门"}, {"species", "0"}};
        QVariantMap opened = stored;
        opened.insert("openTime", "07:00:00 - 03/13");
        QVERIFY(ObjectStore::defaultStore()->insert(StoreModel::NewDoorData, {opened, stored}));
        QCOMPARE(api()->chickDoorMsg("7").size(), 2);
        api()->saveFirstPageClockMsg({door(7, "新西门", 0), door(9003, "北门", 0)}, "12");
        found = api()->chickDoorMsg("7");
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().value("devDes"), QVariant("新西门"));
        QCOMPARE(found.first().value("openTime"), QVariant("07:00:00 - 03/13"));
        QCOMPARE(ids(api()->getFirstPageClockMsg("12")), (QStringList{"7", "9003"}));
        QCOMPARE(ObjectStore::defaultStore()->count(StoreModel::NewDoorData), 2);
    }

    // A door id two villages share: the lookup finds both rows and an opening stamps both.
    void doorOfTwoVillages() {
        api()->saveFirstPageClockMsg({door(258, "东门", 0), door(259, "西门", 0)}, "12");
        api()->saveFirstPageClockMsg({door(258, "南门", 0)}, "13");
        api()->modifyOpenTime(258);
        const QList<QVariantMap> found = api()->chickDoorMsg("258");
        QCOMPARE(found.size(), 2);
        for (const QVariantMap& row : found)
            QCOMPARE(row.value("openTime"), QVariant("08:05:09 - 03/14"));
        QVERIFY(!rowOf(api()->getFirstPageClockMsg("12"), "259").contains("openTime"));
        QVERIFY(api()->chickDoorMsg("1").isEmpty());
        QVERIFY(api()->chickDoorMsg(QVariant()).isEmpty());
    }
};

NW_TEST(DoorRowsTest)
#include "DoorRowsTest.moc"
