/*
 * Checks the value type for a selected village: how it is read from a stored map and how it is
 * saved and read back through the user info helper. A village counts as empty by its id alone,
 * whatever else it carries. The id is never a null text in these readings, whereas an absent name
 * or position is left null.
 */
#include "store/Village.h"
#include "platform/foundation/UserDefaults.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QTest>

// The selected village read from, and written in, its stored form.
class VillageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void readings_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::newRow("complete") << QByteArray(R"({"vid":"12","des":"栖澜苑","lat":"30.25","lng":"120.16"})")
                                  << "12"
                                  << "栖澜苑"
                                  << "30.25"
                                  << "120.16";
        // Stored numbers are read as text, so 12 and "12" give the same id.
        QTest::newRow("numbers where texts are usual")
            << QByteArray(R"({"vid":12,"des":"栖澜苑","lat":30.25,"lng":120.5})") << "12"
            << "栖澜苑"
            << "30.25"
            << "120.5";
        QTest::newRow("no position") << QByteArray(R"({"vid":"12","des":"栖澜苑"})") << "12"
                                     << "栖澜苑" << QString() << QString();
        // A null id and a missing one both give the empty text, while the name is still read.
        QTest::newRow("null id") << QByteArray(R"({"vid":null,"des":"栖澜苑"})") << ""
                                 << "栖澜苑" << QString() << QString();
        // Name and position are present here, yet the village must count as empty because it has
        // no id.
        QTest::newRow("no id") << QByteArray(R"({"des":"栖澜苑","lat":"1","lng":"2"})") << ""
                               << "栖澜苑"
                               << "1"
                               << "2";
        QTest::newRow("empty") << QByteArray("{}") << "" << QString() << QString() << QString();
    }
    void readings() {
        QFETCH(QByteArray, stored);
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        // The row passes through JSON so that nulls and numbers arrive in the variant types a
        // decoded reply would have.
        const Village village = Village::fromStored(QJsonDocument::fromJson(stored).toVariant().toMap());
        QCOMPARE(village.id(), id);
        QVERIFY(!village.id().isNull());
        QCOMPARE(village.isEmpty(), id.isEmpty());
        QCOMPARE(village.name(), name);
        QCOMPARE(village.latitude(), latitude);
        // Null and empty texts compare equal, so this line is what shows that a missing latitude
        // stays null.
        QCOMPARE(village.latitude().isNull(), latitude.isNull());
        QCOMPARE(village.longitude(), longitude);
    }

    // Saved through the helper, the village is stored in its form {"vid", "des", "lat", "lng"} and
    // read back the same; the helper's getters read the same village.
    void savedAndReadBack() {
        UserInfoHelper* helper = UserInfoHelper::share();
        // The longitude is empty, not absent, and must be stored as an empty text under "lng"
        // instead of being left out.
        const Village village(QStringLiteral("12"), QStringLiteral("栖澜苑"), QStringLiteral("30.25"),
                              QStringLiteral(""));
        helper->saveVillage(village);
        const QVariantMap expected{{QStringLiteral("vid"), QStringLiteral("12")},
                                   {QStringLiteral("des"), QStringLiteral("栖澜苑")},
                                   {QStringLiteral("lat"), QStringLiteral("30.25")},
                                   {QStringLiteral("lng"), QStringLiteral("")}};
        // Reading the defaults directly pins the stored form itself; going through the helper
        // alone would not notice a key renamed in both saving and reading.
        QCOMPARE(UserDefaults::standardUserDefaults()->dictionaryForKey(UserDefaultsKeys::SelectVillage),
                 expected);
        QCOMPARE(helper->village(), village);
        QCOMPARE(helper->getSelectVillageId(), QStringLiteral("12"));
        QCOMPARE(helper->getLatitude(), QStringLiteral("30.25"));
    }

    void noneSelected() {
        const Village village = UserInfoHelper::share()->village();
        QVERIFY(village.isEmpty());
        // With nothing stored, the helper's village equals a default-made one, so callers can test
        // for either.
        QCOMPARE(village, Village());
        QCOMPARE(village.id(), QStringLiteral(""));
    }
};

NW_TEST(VillageTest)
#include "VillageTest.moc"
