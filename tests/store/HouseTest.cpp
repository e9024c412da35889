/*
 * Checks how a house is read from one entry of the bind list, and how the current house is looked
 * up in the saved list. Entries are written as JSON and parsed into variant maps, so numbers,
 * nulls and missing members reach the code as JSON parsing yields them. The first tests read a
 * house and its village straight from an entry; the last saves a user with a bind list, moves to a
 * chosen house and asks for the current one.
 */
#include "store/House.h"
#include "store/CurrentHouse.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Text that does not parse, or is not an object, gives an empty map, so a typo in a row reads like
// an entry with no members.
QVariantMap entryOf(const QByteArray& json) {
    return QJsonDocument::fromJson(json).toVariant().toMap();
}
} // namespace

// A house of the bind list, and the current one.
class HouseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void readings_data() {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("houseId");
        QTest::addColumn<QString>("villageId");
        QTest::addColumn<QString>("bindingId");
        QTest::addColumn<QString>("villageName");
        QTest::addColumn<QString>("houseName");
        QTest::addColumn<QString>("position");
        // The leading zero of "0101" must survive, which it would not if the id passed through a
        // number.
        QTest::newRow("complete")
            << QByteArray(R"({"hid":"0101","vid":"12","bid":"b9","des":"栖澜苑","det":"1栋101","pos":"东门",)"
                          R"("lat":"30.25","lng":"120.16"})")
            << "0101"
            << "12"
            << "b9"
            << "栖澜苑"
            << "1栋101"
            << "东门";
        QTest::newRow("numbers where texts are usual")
            << QByteArray(R"({"hid":305,"vid":12,"bid":7,"des":"栖澜苑","det":101,"pos":null})") << "305"
            << "12"
            << "7"
            << "栖澜苑"
            << "101" << QString();
        // Expected ids are written "" and absent texts QString(): an id is empty but never null,
        // while a missing position stays null.
        QTest::newRow("missing members") << QByteArray(R"({"hid":"305"})") << "305"
                                         << ""
                                         << "" << QString() << QString() << QString();
        QTest::newRow("null ids") << QByteArray(R"({"hid":null,"vid":null,"bid":null,"des":"栖澜苑"})") << ""
                                  << ""
                                  << ""
                                  << "栖澜苑" << QString() << QString();
        QTest::newRow("empty") << QByteArray("{}") << ""
                               << ""
                               << "" << QString() << QString() << QString();
    }
    void readings() {
        QFETCH(QByteArray, entry);
        QFETCH(QString, houseId);
        QFETCH(QString, villageId);
        QFETCH(QString, bindingId);
        QFETCH(QString, villageName);
        QFETCH(QString, houseName);
        QFETCH(QString, position);
        const House house = House::fromServer(entryOf(entry));
        QCOMPARE(house.houseId(), houseId);
        // QCOMPARE takes a null and an empty QString as equal, so nullness needs its own check.
        QVERIFY(!house.houseId().isNull());
        QCOMPARE(house.villageId(), villageId);
        QVERIFY(!house.villageId().isNull());
        QCOMPARE(house.bindingId(), bindingId);
        // The house id alone decides emptiness: the "null ids" row has a village name and still
        // counts as empty.
        QCOMPARE(house.isEmpty(), houseId.isEmpty());
        QCOMPARE(house.villageName(), villageName);
        QCOMPARE(house.houseName(), houseName);
        QCOMPARE(house.position(), position);
        QCOMPARE(house.position().isNull(), position.isNull());
    }

    // The house's village as a selected village: its id, name and position.
    void itsVillage() {
        // The village id and latitude are numbers here and the longitude a text; all three must
        // come out as text, 30.25 as "30.25".
        const House house = House::fromServer(
            entryOf(R"({"hid":"0101","vid":12,"des":"栖澜苑","det":"1栋101","lat":30.25,"lng":"120.16"})"));
        const Village village = house.village();
        QCOMPARE(village.id(), QStringLiteral("12"));
        QCOMPARE(village.name(), QStringLiteral("栖澜苑"));
        QCOMPARE(village.latitude(), QStringLiteral("30.25"));
        QCOMPARE(village.longitude(), QStringLiteral("120.16"));
    }

    // The current house is its entry of the bind list (the first with its id), else its ids alone;
    // none when no house is current.
    void currentHouse_data() {
        QTest::addColumn<QByteArray>("binds");
        QTest::addColumn<QByteArray>("chosen");
        QTest::addColumn<QString>("houseId");
        QTest::addColumn<QString>("villageId");
        QTest::addColumn<QString>("houseName");
        // House 2 appears twice with different names, so the name returned shows which entry was
        // taken.
        const QByteArray two = R"([{"hid":1,"vid":12,"det":"1栋101"},{"hid":"2","vid":"13","det":"2栋202"},)"
                               R"({"hid":"2","vid":"13","det":"later"}])";
        QTest::newRow("in the list") << two << QByteArray(R"({"hid":"2","vid":"13"})") << "2"
                                     << "13"
                                     << "2栋202";
        // The list holds the number 1 and the chosen house the text "1"; they must match as the
        // same id.
        QTest::newRow("a number in the list") << two << QByteArray(R"({"hid":"1","vid":"12"})") << "1"
                                              << "12"
                                              << "1栋101";
        // House 9 has no entry, so its village id 12 can only come from the chosen house, and its
        // name stays empty.
        QTest::newRow("not in the list") << QByteArray(R"([{"hid":"1","vid":"12","det":"1栋101"}])")
                                         << QByteArray(R"({"hid":"9","vid":"12"})") << "9"
                                         << "12" << QString();
        QTest::newRow("none current") << two << QByteArray("{}") << ""
                                      << "" << QString();
    }
    void currentHouse() {
        QFETCH(QByteArray, binds);
        QFETCH(QByteArray, chosen);
        QFETCH(QString, houseId);
        QFETCH(QString, villageId);
        QFETCH(QString, houseName);
        UserInfoHelper::share()->saveUserInfoWith(
            {{QStringLiteral("user"), QVariantMap{{QStringLiteral("id"), 5}}},
             {QStringLiteral("bind"), QJsonDocument::fromJson(binds).toVariant()}});
        // The chosen entries carry ids only, so a house name in the result must come from the bind
        // list saved above.
        CurrentHouse::moveTo(House::fromServer(entryOf(chosen)));
        const House house = CurrentHouse::house();
        QCOMPARE(house.houseId(), houseId);
        QCOMPARE(house.villageId(), villageId);
        QCOMPARE(house.houseName(), houseName);
        QCOMPARE(house.isEmpty(), houseId.isEmpty());
        // With no current house, the empty house must not count as current, though its empty id
        // would equal an empty current id.
        QCOMPARE(CurrentHouse::isCurrent(house), !houseId.isEmpty());
    }
};

NW_TEST(HouseTest)
#include "HouseTest.moc"
