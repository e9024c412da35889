/*
 * Calls the builders of IdentityFields and compares the maps they return with the keys and values
 * each server expects. The rows hold functions instead of results, so a builder runs in the test
 * body, after init() has stored account 1024 and village 12 for the "now" builders to pick up. Two
 * further tests follow what becomes of null, empty and invalid ids, and what the current ids are
 * when neither account nor village is stored.
 */
#include "net/IdentityFields.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QTest>
#include <functional>

namespace {
using Build = std::function<QVariantMap()>;
// A field without any identity in it; rows that pass it show that the caller's own fields come
// through beside the ids.
const QVariantMap kPage{{QStringLiteral("pageNo"), QStringLiteral("1")}};

// Takes its map by value, so the insert works on a copy: {userId: u7} comes back as {pageNo: 1,
// userId: u7}.
QVariantMap withPage(QVariantMap identity) {
    identity.insert(kPage);
    return identity;
}
} // namespace
Q_DECLARE_METATYPE(Build)

// Each server's requests name the account, village and house under that server's own keys.
class IdentityFieldsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // The id is stored as a number, while the "now" rows expect the text "1024", so they cover
        // the conversion too.
        UserInfoHelper::share()->saveUserInfoWith(
            {{QStringLiteral("user"), QVariantMap{{QStringLiteral("id"), 1024}}}});
        UserInfoHelper::share()->saveVillage(Village(QStringLiteral("12"), QStringLiteral("栖澜苑"), {}, {}));
    }

    // QtTest fills this table before init() runs for the first row. A "now" builder called here
    // would therefore read a state without the account and village, which is why it is only
    // wrapped here.
    void keysOfEachServer_data() {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QVariantMap>("expected");
        const QString u = QStringLiteral("u7");
        const QString v = QStringLiteral("v3");
        QTest::newRow("mall user") << Build([=] { return IdentityFields::mallUser(u, kPage); })
                                   << withPage({{"userId", u}});
        QTest::newRow("mall village")
            << Build([=] { return IdentityFields::mallVillage(v, kPage); }) << withPage({{"villageId", v}});
        QTest::newRow("mall both") << Build([=] { return IdentityFields::mallUserAndVillage(u, v, kPage); })
                                   << withPage({{"userId", u}, {"villageId", v}});
        QTest::newRow("mall user now")
            << Build([] { return IdentityFields::mallUserNow(kPage); }) << withPage({{"userId", "1024"}});
        // No fields are passed, so the result must hold the id alone.
        QTest::newRow("mall village now")
            << Build([] { return IdentityFields::mallVillageNow(); }) << QVariantMap{{"villageId", "12"}};
        QTest::newRow("mall both now") << Build([] { return IdentityFields::mallUserAndVillageNow(kPage); })
                                       << withPage({{"userId", "1024"}, {"villageId", "12"}});
        QTest::newRow("recommended merchants")
            << Build([=] { return IdentityFields::merchantsVillage(v, kPage); }) << withPage({{"vid", v}});
        QTest::newRow("product orders") << Build([=] { return IdentityFields::productOrdersBuyer(u, kPage); })
                                        << withPage({{"buyerUserId", u}});
        QTest::newRow("base user") << Build([=] { return IdentityFields::baseUser(u, kPage); })
                                   << withPage({{"uid", u}});
        QTest::newRow("base user now")
            << Build([] { return IdentityFields::baseUserNow(); }) << QVariantMap{{"uid", "1024"}};
        QTest::newRow("base village")
            << Build([=] { return IdentityFields::baseVillage(v, kPage); }) << withPage({{"vid", v}});
        QTest::newRow("base house") << Build([] {
            return IdentityFields::baseHouse(QStringLiteral("305"), kPage);
        }) << withPage({{"houseId", "305"}});
        QTest::newRow("owner application")
            << Build([=] { return IdentityFields::ownerApplication(u, v, QStringLiteral("305"), kPage); })
            << withPage({{"uid", u}, {"villageId", v}, {"houseId", "305"}});
        // A field of the same key gives way to the identity.
        QTest::newRow("same key") << Build([=] {
            return IdentityFields::mallUser(u, {{"userId", "other"}});
        }) << QVariantMap{{"userId", u}};
    }
    // Whole maps are compared: an extra key fails a row just as a missing or misspelt one does.
    void keysOfEachServer() {
        QFETCH(Build, build);
        QFETCH(QVariantMap, expected);
        QCOMPARE(build(), expected);
    }

    // An id goes as given: a null text stays null (the form writes it as a bare name), an invalid
    // house leaves the owner application's field invalid (left out by the base server's request).
    void idsGoAsGiven() {
        const QVariantMap fields = IdentityFields::mallUserAndVillage(QString(), QStringLiteral(""));
        // A null QString equals "" when compared, so only isNull() can tell the two ids apart.
        QVERIFY(fields.value(QStringLiteral("userId")).toString().isNull());
        QVERIFY(!fields.value(QStringLiteral("villageId")).toString().isNull());
        const QVariantMap owner =
            IdentityFields::ownerApplication(QStringLiteral("1"), QStringLiteral("2"), QVariant());
        // value() gives an invalid QVariant for an absent key as well; contains() shows that the
        // field is there and merely invalid.
        QVERIFY(owner.contains(QStringLiteral("houseId")));
        QVERIFY(!owner.value(QStringLiteral("houseId")).isValid());
    }

    // Without an account or a selected village the current ids go as "".
    void nowWithoutAccountOrVillage() {
        // Starts over, because init() has just stored an account and a village.
        TestSupport::freshState();
        const QVariantMap fields = IdentityFields::mallUserAndVillageNow();
        QCOMPARE(fields, (QVariantMap{{"userId", ""}, {"villageId", ""}}));
        // The comparison above would accept a null text for "", so null is ruled out separately.
        QVERIFY(!fields.value(QStringLiteral("userId")).toString().isNull());
        QVERIFY(!fields.value(QStringLiteral("villageId")).toString().isNull());
    }
};

NW_TEST(IdentityFieldsTest)
#include "IdentityFieldsTest.moc"
