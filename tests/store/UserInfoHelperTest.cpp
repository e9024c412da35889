/*
 * Exercises the helper that keeps the login record and the selected village in the user defaults,
 * and the rules its getters follow when the stored data is absent, null or damaged. A test writes
 * through the helper or straight into the defaults, sometimes drops the singletons to imitate a
 * new launch, and then compares what the getters answer with what is stored. The record and the
 * village lie under separate keys, so one can go while the other stays. Changing the bind list
 * reaches further: it can move the current house and post notifications. The check byte of a
 * command and the storing of nulls through a second defaults helper are covered as well.
 */
#include "store/UserInfoHelper.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/UserDefaults.h"
#include "store/CurrentHouse.h"
#include "store/LSUserDefaults.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// A login reply's "result" as the base server sends it, decoded from JSON.
QVariantMap loginRecord(const QByteArray& userJson) {
    // `userJson` is pasted in unquoted, so a caller can pass an object or the bare word null. The
    // nulls in "pos" and "other" sit deep in the record to show that saving copes with them at any
    // depth used here.
    const QByteArray json =
        "{\"user\":" + userJson +
        ",\"bind\":[{\"hid\":\"0101\",\"vid\":\"12\",\"des\":\"栖澜苑\",\"det\":\"1栋101\","
        "\"pos\":null,\"lat\":30.25,\"lng\":120.16}],\"other\":{\"n\":null}}";
    // JSON that does not parse gives an empty map here, so a mistyped `userJson` would leave a
    // record holding just the two texts inserted below.
    QVariantMap record = QJsonDocument::fromJson(json).toVariant().toMap();
    record.insert(QStringLiteral("userName"), QStringLiteral("13900001111"));
    // The record carries the MD5 digest, not the plain text, and getPwd() is expected to hand back
    // that same digest.
    record.insert(QStringLiteral("pwd"), Foundation::md5Hex(QStringLiteral("abc123")));
    return record;
}

UserDefaults* defaults() {
    return UserDefaults::standardUserDefaults();
}
} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without that ending.
class UserInfoHelperTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test and before each row of a table, so rows cannot see what an earlier row
    // stored.
    void init() { TestSupport::freshState(); }

    void noRecordClearsTheLoginFlag() {
        UserInfoHelper* helper = UserInfoHelper::share();
        // The flag is raised first because it has to be seen falling: the getter itself lowers it
        // when it finds no record.
        defaults()->setBool(true, UserDefaultsKeys::IsLogin);
        QCOMPARE(helper->getUserId(), QStringLiteral(""));
        // An empty text and a null text compare equal in Qt, so the comparison above cannot tell
        // them apart and isNull() has to be asked separately.
        QVERIFY(!helper->getUserId().isNull());
        QVERIFY(!defaults()->boolForKey(UserDefaultsKeys::IsLogin));

        // getUserId() has already lowered the flag, so it is raised again to show that the group
        // of getters below lowers it too. The check comes once after the three calls, so it speaks
        // for the group and not for each getter.
        defaults()->setBool(true, UserDefaultsKeys::IsLogin);
        QVERIFY(helper->getToken().isEmpty());
        QVERIFY(helper->getBindInfo().isEmpty());
        QVERIFY(helper->getUserInfoAndBindInfo().isEmpty());
        QVERIFY(!defaults()->boolForKey(UserDefaultsKeys::IsLogin));
    }

    void recordRoundTripsThroughARelaunch() {
        // "sex" is a number and "head" a null on purpose: the number must come back as the text
        // "1" from its getter, and the null must still be a null after the relaunch.
        const QVariantMap record = loginRecord(
            R"({"id":1024,"username":"lin","phone":"13900001111","sex":1,"token":"tk-9","head":null})");
        UserInfoHelper::share()->saveUserInfoWith(record);
        SingletonRegistry::resetAll(); // a new launch reads the file

        // The helper is fetched again after the reset; a pointer taken before it belongs to the
        // previous launch.
        UserInfoHelper* helper = UserInfoHelper::share();
        // Comparing the whole record also covers the nested nulls and the numeric position, which
        // no getter below asks for.
        QCOMPARE(helper->getUserInfoAndBindInfo(), record);
        QCOMPARE(helper->getUserId(), QStringLiteral("1024"));
        QCOMPARE(helper->getUserName(), QStringLiteral("lin"));
        QCOMPARE(helper->getPhoneNum(), QStringLiteral("13900001111"));
        QCOMPARE(helper->getUserSex(), QStringLiteral("1"));
        QCOMPARE(helper->getToken(), QStringLiteral("tk-9"));
        QCOMPARE(helper->getPwd(), Foundation::md5Hex(QStringLiteral("abc123")));
        QCOMPARE(helper->getBindInfo().size(), 1);
        QCOMPARE(helper->getBindInfo().first().toMap().value(QStringLiteral("hid")).toString(),
                 QStringLiteral("0101"));
        QVERIFY(Foundation::isNull(helper->getUserInfo().value(QStringLiteral("head"))));
    }

    void userIdForms_data() {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QString>("id");
        // A numeric id is turned into text, 1024 into "1024", so callers need not know which form
        // the server chose.
        QTest::newRow("number") << QByteArray(R"({"id":1024})") << "1024";
        QTest::newRow("text") << QByteArray(R"({"id":"u77"})") << "u77";
        // This row and the three after it are different ways of having no id; each must give the
        // empty text.
        QTest::newRow("null") << QByteArray(R"({"id":null})") << "";
        QTest::newRow("empty text") << QByteArray(R"({"id":""})") << "";
        QTest::newRow("no id") << QByteArray(R"({"username":"lin"})") << "";
        // Here "user" itself is null, so there is no map in which to look for an id.
        QTest::newRow("user is null") << QByteArray("null") << "";
    }
    void userIdForms() {
        QFETCH(QByteArray, user);
        QFETCH(QString, id);
        UserInfoHelper::share()->saveUserInfoWith(loginRecord(user));
        QCOMPARE(UserInfoHelper::share()->getUserId(), id);
        QVERIFY(!UserInfoHelper::share()->getUserId().isNull());
    }

    void nullMembersGiveNothing() {
        UserInfoHelper* helper = UserInfoHelper::share();
        // The id is the one member with a value, which shows that the empty answers come from the
        // null members and not from an unreadable record.
        helper->saveUserInfoWith(
            loginRecord(R"({"id":5,"username":null,"phone":null,"sex":null,"token":null})"));
        QVERIFY(helper->getUserName().isEmpty());
        QVERIFY(helper->getPhoneNum().isEmpty());
        QVERIFY(helper->getUserSex().isEmpty());
        QVERIFY(helper->getToken().isEmpty());
        // A record whose "bind" is null has no bind list.
        helper->changeUserInfoOrBindInfoWith(Foundation::null(), QStringLiteral("bind"));
        // loginRecord() had supplied one bound house, so an empty list here means that the null
        // took its place. The id checked next shows that the user part was left alone.
        QVERIFY(helper->getBindInfo().isEmpty());
        QCOMPARE(helper->getUserId(), QStringLiteral("5"));
    }

    void damagedRecordCountsAsLoggedOut() {
        // Bytes that cannot be decoded are put directly under the record's key, past the helper,
        // which would have written a readable record.
        defaults()->setObject(QByteArray("not an archive"), UserDefaultsKeys::UserInfo);
        defaults()->setBool(true, UserDefaultsKeys::IsLogin);
        // The expected message has to be announced before the call that logs it, and Qt Test fails
        // the test if it never comes.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("user record cannot be read")));
        QCOMPARE(UserInfoHelper::share()->getUserId(), QStringLiteral(""));
        QVERIFY(!defaults()->boolForKey(UserDefaultsKeys::IsLogin));
    }

    void changingMembers() {
        UserInfoHelper* helper = UserInfoHelper::share();
        helper->saveUserInfoWith(loginRecord(R"({"id":1,"alias":"old","phone":"13900001111"})"));
        helper->changeUserInfoWithObject(QStringLiteral("new"), QStringLiteral("alias"));
        // An invalid value removes the member, so "phone" is gone from the map instead of staying
        // there with an empty value. For the bind list further down an invalid value has the
        // opposite effect and changes nothing.
        helper->changeUserInfoWithObject(QVariant(), QStringLiteral("phone"));
        QCOMPARE(helper->getUserInfo().value(QStringLiteral("alias")).toString(), QStringLiteral("new"));
        QVERIFY(!helper->getUserInfo().contains(QStringLiteral("phone")));
        QCOMPARE(helper->getUserId(), QStringLiteral("1"));

        const QVariantList binds{QVariantMap{{QStringLiteral("hid"), QStringLiteral("2")}}};
        helper->changeUserInfoOrBindInfoWith(binds, QStringLiteral("bind"));
        QCOMPARE(helper->getBindInfo(), binds);
        helper->changeUserInfoOrBindInfoWith(QVariant(), QStringLiteral("bind")); // missing: unchanged
        QCOMPARE(helper->getBindInfo(), binds);
        QCOMPARE(helper->getUserInfo().value(QStringLiteral("alias")).toString(), QStringLiteral("new"));
    }

    void bindListWithoutARecordStartsOne() {
        const QVariantList binds{QVariantMap{{QStringLiteral("hid"), QStringLiteral("3")}}};
        // No record was saved before this call, so the helper has to begin one that holds just the
        // bind list.
        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(binds, QStringLiteral("bind"));
        QCOMPARE(UserInfoHelper::share()->getBindInfo(), binds);
    }

    void selectedVillage_data() {
        QTest::addColumn<QVariantMap>("village");
        QTest::addColumn<QString>("vid");
        QTest::addColumn<QString>("lat");
        QTest::addColumn<QString>("lng");
        // Numbers become their shortest text: 12 gives "12" and 30.25 gives "30.25", without
        // padding zeros.
        QTest::newRow("number vid")
            << QVariantMap{{"vid", 12}, {"des", "栖澜苑"}, {"lat", 30.25}, {"lng", 120.5}} << "12"
            << "30.25"
            << "120.5";
        QTest::newRow("text vid") << QVariantMap{{"vid", "A7"}} << "A7"
                                  << ""
                                  << "";
        QTest::newRow("null vid") << QVariantMap{{"vid", Foundation::null()}} << ""
                                  << ""
                                  << "";
        // An empty map stands for no selection; the test then skips saving, so the getters face a
        // missing key and not a stored empty map.
        QTest::newRow("none") << QVariantMap() << ""
                              << ""
                              << "";
    }
    void selectedVillage() {
        QFETCH(QVariantMap, village);
        QFETCH(QString, vid);
        QFETCH(QString, lat);
        QFETCH(QString, lng);
        UserInfoHelper* helper = UserInfoHelper::share();
        if (!village.isEmpty()) helper->saveSelectVillageDic(village);
        SingletonRegistry::resetAll();
        helper = UserInfoHelper::share();
        // The map must return unchanged, with numbers still numbers and the null vid still a null.
        // The conversion to text belongs to the getters below.
        QCOMPARE(helper->getSelectVillageInfo(), village);
        QCOMPARE(helper->getSelectVillageId(), vid);
        QVERIFY(!helper->getSelectVillageId().isNull());
        QCOMPARE(helper->getLatitude(), lat);
        QCOMPARE(helper->getLongitude(), lng);
    }

    void selectedVillageOutlivesTheUserRecord() {
        UserInfoHelper* helper = UserInfoHelper::share();
        helper->saveSelectVillageDic({{QStringLiteral("vid"), QStringLiteral("12")}});
        helper->saveUserInfoWith(loginRecord(R"({"id":1})"));
        // Removing the record's key directly also shows that the same helper object notices it at
        // once: the next getUserId() does not answer from an earlier read.
        defaults()->removeObjectForKey(UserDefaultsKeys::UserInfo); // what logout does
        QCOMPARE(helper->getUserId(), QStringLiteral(""));
        QCOMPARE(helper->getSelectVillageId(), QStringLiteral("12"));
    }

    void checkByte_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("check");
        // The check byte is the exclusive-or of the command and each byte of tag and data: 0xC1 ^
        // 0x01 = 0xC0, the zeros changing nothing. The lengths are given because the literals
        // contain zero bytes, at which a plain C string would end.
        QTest::newRow("presence request")
            << 0xC1 << QByteArray("\x01\x00\x00\x00", 4) << QByteArray() << 0xC0;
        // The bytes 0x39 and 0x30 occur in both tag and data and cancel out, which leaves 0xC5 ^
        // 0x01 ^ 0x02 = 0xC6.
        QTest::newRow("open door") << 0xC5 << QByteArray("\x39\x30\x00\x00", 4)
                                   << QByteArray("\x00\x00\x01\x02\x39\x30\x00\x00", 8)
                                   << (0xC5 ^ 0x01 ^ 0x02);
        // Bytes above 0x7F must not be widened with their sign: 0xFF ^ 0x80 = 0x7F, and 0x7F ^
        // 0x0F = 0x70.
        QTest::newRow("high bytes") << 0x00 << QByteArray("\xff\x80", 2) << QByteArray("\x0f", 1) << 0x70;
    }
    void checkByte() {
        QFETCH(int, command);
        QFETCH(QByteArray, tag);
        QFETCH(QByteArray, data);
        QFETCH(int, check);
        QCOMPARE(int(UserInfoHelper::getVerify(quint8(command), tag, data)), check);
    }

    void nullsAreStoredAsEmptyTextsAtTheTopLevel() {
        LSUserDefaults* helper = LSUserDefaults::defaultHelper();
        const QVariantList nested{Foundation::null()};
        helper->saveArray({QStringLiteral("a"), Foundation::null(), 3, nested}, QStringLiteral("list"));
        helper->saveObject({{QStringLiteral("x"), Foundation::null()},
                            {QStringLiteral("y"), QVariantMap{{"z", Foundation::null()}}}},
                           QStringLiteral("dict"));
        SingletonRegistry::resetAll();

        const QVariantList list = defaults()->arrayForKey(QStringLiteral("list"));
        QCOMPARE(list.size(), 4);
        QCOMPARE(list.at(0).toString(), QStringLiteral("a"));
        QCOMPARE(list.at(1), QVariant(QString()));
        // The type is checked besides the value, since a null read with toString() would give an
        // empty text as well.
        QCOMPARE(list.at(1).typeId(), int(QMetaType::QString));
        QCOMPARE(list.at(2).toInt(), 3);
        QVERIFY(Foundation::isNull(list.at(3).toList().first())); // nested nulls stay

        const QVariantMap dict = defaults()->dictionaryForKey(QStringLiteral("dict"));
        QCOMPARE(dict.value(QStringLiteral("x")).typeId(), int(QMetaType::QString));
        QVERIFY(Foundation::isNull(dict.value(QStringLiteral("y")).toMap().value(QStringLiteral("z"))));
    }

    // A stored bind list keeps the current house among the houses it holds: a house it no longer
    // holds, or none while it holds some, gives way to its first house (none when it holds none),
    // whose gateway is not known yet, and the link is chosen again for it.
    void bindListKeepsTheCurrentHouseHeld_data() {
        QTest::addColumn<QString>("current");  // "hid/vid" before
        QTest::addColumn<QStringList>("held"); // house ids of the new list (village "7" + id)
        QTest::addColumn<QString>("after");
        // The current house is held but is not the first of the list, so keeping it differs from
        // falling back to the first.
        QTest::newRow("still held") << "302/12" << QStringList{"301", "302"} << "302/12";
        QTest::newRow("unbound: the first held") << "302/12" << QStringList{"405", "301"} << "405/7";
        // "/" means that both house id and village id are empty.
        QTest::newRow("unbound: none left") << "302/12" << QStringList() << "/";
        QTest::newRow("none current, one bound") << "/" << QStringList{"405"} << "405/7";
        QTest::newRow("none current, none bound") << "/" << QStringList() << "/";
    }
    void bindListKeepsTheCurrentHouseHeld() {
        QFETCH(QString, current);
        QFETCH(QStringList, held);
        QFETCH(QString, after);
        UserInfoHelper::share()->saveUserInfoWith(loginRecord("{\"id\":\"7\"}"));
        // "302/12" is split into "302" and "12"; "/" gives two empty texts, which are stored as
        // such. This follows saving the record, so the values set here are the ones in place when
        // the list changes.
        defaults()->setObject(current.section('/', 0, 0), UserDefaultsKeys::ChooseRoomID);
        defaults()->setObject(current.section('/', 1, 1), UserDefaultsKeys::ChooseRoomVID);
        // Starting from "1" makes the reset to "0" visible when the house changes.
        defaults()->setObject(QStringLiteral("1"), UserDefaultsKeys::IsAPExist);
        QVariantList binds;
        // House 405 lies in village 7 and the others in village 12, hence "405/7" in the table.
        // The ids go in as numbers while the current house is stored as text, so 302 has to match
        // "302".
        for (const QString& hid : held)
            binds << QVariantMap{{"hid", hid.toInt()}, {"vid", hid == "405" ? "7" : "12"}};
        QStringList posted;
        // The observers are added after the preparation, so `posted` records just what changing
        // the list sends out.
        for (const QString& name : {NotificationNames::MQTTReLogin, NotificationNames::APExistChanged})
            NotificationCenter::defaultCenter()->addObserver(
                this, name, [&posted](const Notification& n) { posted << n.name; });
        UserInfoHelper::share()->changeUserInfoOrBindInfoWith(binds, QStringLiteral("bind"));
        // The callbacks hold a reference to the local `posted`, so they are removed before the
        // comparisons, any of which may leave the function early.
        NotificationCenter::defaultCenter()->removeObserver(this);
        QCOMPARE(CurrentHouse::houseId() + '/' + CurrentHouse::villageId(), after);
        const bool moved = after != current;
        QCOMPARE(CurrentHouse::apExists(), moved ? "0" : "1");
        // The order counts: the change of the link flag is announced before the request to log in
        // again. A house that stays posts neither.
        const QStringList expected = moved ? QStringList{"isAPExistChanged", "MQTTReLogin"} : QStringList();
        QCOMPARE(posted, expected);
    }
};

NW_TEST(UserInfoHelperTest)
#include "UserInfoHelperTest.moc"
