/*
 * Checks how a stored user record becomes an Account. The table-driven test parses JSON text into
 * a map, passes it straight to Account::fromStored and compares the four readings with the row's
 * expected texts. The other two tests go through the shared UserInfoHelper instead, one after
 * saving a record and one with none saved. Both depend on state that outlives a test, so init
 * resets it before each test function and each data row.
 */
#include "store/Account.h"
#include "platform/foundation/UserDefaults.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QTest>

namespace {
// Text that is not valid JSON, or whose top level is not an object, gives an empty map rather than
// an error, so a typo in a row's JSON would look like an empty record.
QVariantMap recordOf(const QByteArray& json) {
    return QJsonDocument::fromJson(json).toVariant().toMap();
}
} // namespace

// The logged-in account read from the stored user record.
class AccountTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void readings_data() {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("token");
        QTest::newRow("complete")
            << QByteArray(R"({"user":{"id":"u77","username":"lin","phone":"13900001111","token":"tk-9"},)"
                          R"("bind":[],"pwd":"x"})")
            << "u77"
            << "lin"
            << "13900001111"
            << "tk-9";
        // The phone 13900001111 is beyond the 32-bit integer range and must still come out as
        // plain digits, with no exponent.
        QTest::newRow("numbers where texts are usual")
            << QByteArray(R"({"user":{"id":1024,"username":7,"phone":13900001111,"token":5}})") << "1024"
            << "7"
            << "13900001111"
            << "5";
        // A missing id is expected as "" but the other missing texts as QString(), which is null;
        // readings checks that difference.
        QTest::newRow("missing members")
            << QByteArray(R"({"user":{"alias":"a"}})") << "" << QString() << QString() << QString();
        QTest::newRow("null members")
            << QByteArray(R"({"user":{"id":null,"username":null,"phone":null,"token":null}})") << ""
            << QString() << QString() << QString();
        // An empty id alone makes the account empty, even though the phone "1" is still read.
        QTest::newRow("empty id") << QByteArray(R"({"user":{"id":"","phone":"1"}})") << "" << QString() << "1"
                                  << QString();
        QTest::newRow("user is not a record")
            << QByteArray(R"({"user":"1024","bind":[]})") << "" << QString() << QString() << QString();
        QTest::newRow("empty record") << QByteArray("{}") << "" << QString() << QString() << QString();
    }
    void readings() {
        QFETCH(QByteArray, record);
        QFETCH(QString, userId);
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, token);
        const Account account = Account::fromStored(recordOf(record));
        QCOMPARE(account.userId(), userId);
        QVERIFY(!account.userId().isNull());
        QCOMPARE(account.isEmpty(), userId.isEmpty());
        QCOMPARE(account.name(), name);
        // QCOMPARE treats a null and an empty QString as equal, so nullness needs its own check.
        QCOMPARE(account.name().isNull(), name.isNull());
        QCOMPARE(account.phone(), phone);
        QCOMPARE(account.token(), token);
    }

    // The helper hands out the account of the stored record, the same one its getters read.
    void helperHandsOutTheStoredAccount() {
        UserInfoHelper* helper = UserInfoHelper::share();
        helper->saveUserInfoWith(recordOf(R"({"user":{"id":31,"username":"wu","phone":"139","token":"t"}})"));
        const Account account = helper->account();
        QCOMPARE(account.userId(), QStringLiteral("31"));
        QCOMPARE(account.userId(), helper->getUserId());
        QCOMPARE(account.name(), helper->getUserName());
        QCOMPARE(account.phone(), helper->getPhoneNum());
        QCOMPARE(account.token(), helper->getToken());
    }

    // Without a stored record the account is empty and the login flag is cleared, as every getter
    // of the record does.
    void noRecordIsNoAccount() {
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        // Set first so that the false read at the end shows that account() cleared it.
        defaults->setBool(true, UserDefaultsKeys::IsLogin);
        const Account account = UserInfoHelper::share()->account();
        QVERIFY(account.isEmpty());
        QCOMPARE(account, Account());
        QCOMPARE(account.userId(), QStringLiteral(""));
        QVERIFY(!defaults->boolForKey(UserDefaultsKeys::IsLogin));
    }
};

NW_TEST(AccountTest)
#include "AccountTest.moc"
