/*
 * Checks the UserAPI helpers that work without a server, and how ReplyEnvelope reads the code out
 * of a reply. Some tests first prepare the shared UserDefaults or the endpoint table and then call
 * the helper that reads them, so the preparation has to come first. The others are table-driven:
 * QTest runs such a slot once per row added by the slot of the same name ending in _data.
 */
#include "NetTestSupport.h"
#include "net/EndpointTable.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/UserDefaults.h"
#include "store/UserDefaultsKeys.h"
#include "support/TestSupport.h"

#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

class UserAPIHelpersTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test function and again before each data row. userIdComesFromTheStore
    // relies on it: its first comparison expects an empty id and would fail if a user were still
    // stored.
    void init() { TestSupport::freshState(); }

    void errorTexts_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("time-out") << HttpError::kTimedOutCode << "网络连接超时，请稍后再试!";
        QTest::newRow("host not found") << HttpError::kCannotFindHostCode << "网络不给力，请稍后再试!";
        QTest::newRow("cancelled") << HttpError::kCancelledCode << "网络不给力，请稍后再试!";
        QTest::newRow("bad JSON") << HttpError::kJsonReadCode << "网络不给力，请稍后再试!";
        // A positive 1001 gets the general text, so the time-out has to be matched on the signed
        // code, not on its size.
        QTest::newRow("1001 without sign") << 1001 << "网络不给力，请稍后再试!";
    }
    void errorTexts() {
        QFETCH(int, code);
        QFETCH(QString, text);
        // Kind and message are the same for each row, which leaves the code alone to decide the
        // text.
        QCOMPARE(UserAPI::processErrorMessage(HttpError(HttpError::Kind::Network, code, QString())), text);
    }

    void userIdComesFromTheStore() {
        QCOMPARE(UserAPI::getUserId(), QString(""));
        NetTestSupport::storeUser(QStringLiteral("1024"));
        QCOMPARE(UserAPI::getUserId(), QStringLiteral("1024"));
    }

    void deviceIdIsTheStoredOne() {
        NetTestSupport::storeDeviceId(QStringLiteral("9f2c-2024-05-01 10:00:00.000001"));
        QCOMPARE(UserAPI::UUIDUserId(), QStringLiteral("9f2c-2024-05-01 10:00:00.000001"));
    }

    void unreadTotalAddsTheEightCounters() {
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        // Counters may be stored as numbers or as text. Here 2 + "3" make 5: "many" counts as 0,
        // and the 100 under an unrelated key is left out.
        defaults->setInteger(2, UserDefaultsKeys::UnReadGongGaoMsgNum);
        defaults->setObject(QStringLiteral("3"), UserDefaultsKeys::UnReadTaVimoMsgNum);
        defaults->setObject(QStringLiteral("many"), UserDefaultsKeys::UnReadMallMsgNum);
        defaults->setInteger(100, QStringLiteral("SomeOtherCounter"));
        UserAPI::setNoSeeNum();
        QCOMPARE(defaults->objectForKey(UserDefaultsKeys::UnReadMsgNum), QVariant(QStringLiteral("5")));

        for (const QString& key : {UserDefaultsKeys::UnReadSystemMsgNum, UserDefaultsKeys::UnReadDeviceMsgNum,
                                   UserDefaultsKeys::UnReadYiJianMsgNum, UserDefaultsKeys::UnReadTouSuMsgNum,
                                   UserDefaultsKeys::UnReadBaoXiuMsgNum, UserDefaultsKeys::UnReadMallMsgNum})
            defaults->setInteger(1, key);
        UserAPI::cleanNotificationBadgeWithType(UserDefaultsKeys::UnReadGongGaoMsgNum);
        QCOMPARE(defaults->objectForKey(UserDefaultsKeys::UnReadGongGaoMsgNum), QVariant(0));
        UserAPI::setNoSeeNum();
        // The cleaned counter gives 0, the "3" from above is still stored, and the six counters
        // set in the loop give 1 each: 0 + 3 + 6 = 9.
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum), QStringLiteral("9"));

        // The total stops at its maximum instead of wrapping negative.
        defaults->setObject(QStringLiteral("1e300"), UserDefaultsKeys::UnReadGongGaoMsgNum);
        // The other seven counters still hold 9 together, so neither converting 1e300 nor adding
        // to it may overflow.
        UserAPI::setNoSeeNum();
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::UnReadMsgNum),
                 QString::number(std::numeric_limits<qint64>::max()));
    }

    void headImageAddressIsBelowTheBaseServer() {
        EndpointTable::setServer(EndpointTable::Server::Base, QStringLiteral("127.0.0.1"), 8123);
        QCOMPARE(UserAPI::getHeadImageUrl(), QStringLiteral("http://127.0.0.1:8123/ci/user/img/dl?path="));
    }

    void weekdayCountsFromSundayInShanghai_data() {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<int>("weekday");
        // An explicit zone keeps the rows independent of the machine's own. Noon UTC is 20:00 in
        // Shanghai, so the first three rows fall on the same day in both places.
        const QTimeZone utc = QTimeZone::utc();
        QTest::newRow("Sunday") << QDateTime(QDate(2024, 6, 2), QTime(12, 0), utc) << 1;
        QTest::newRow("Monday") << QDateTime(QDate(2024, 6, 3), QTime(12, 0), utc) << 2;
        QTest::newRow("Saturday") << QDateTime(QDate(2024, 6, 8), QTime(12, 0), utc) << 7;
        // 20:00 UTC on Saturday is already Sunday in Shanghai.
        QTest::newRow("Saturday evening UTC") << QDateTime(QDate(2024, 6, 8), QTime(20, 0), utc) << 1;
    }
    void weekdayCountsFromSundayInShanghai() {
        QFETCH(QDateTime, date);
        QFETCH(int, weekday);
        QCOMPARE(UserAPI::weekdayStringFromDate(date), weekday);
    }

    void envelopeCodeIsReadAsNumberOrText_data() {
        QTest::addColumn<QVariant>("reply");
        QTest::addColumn<int>("code");
        QTest::newRow("number") << QVariant(QVariantMap{{"code", 200}}) << 200;
        QTest::newRow("double") << QVariant(QVariantMap{{"code", 300.0}}) << 300;
        QTest::newRow("text") << QVariant(QVariantMap{{"code", "400"}}) << 400;
        QTest::newRow("missing") << QVariant(QVariantMap{{"msg", "x"}}) << -1;
        QTest::newRow("not a number") << QVariant(QVariantMap{{"code", "ok"}}) << -1;
        // The text would read as 200, but a code is taken only from a dictionary.
        QTest::newRow("no dictionary") << QVariant(QStringLiteral("200")) << -1;
        // A code outside int's range, or no whole number, is no code: never 200.
        auto body = [](const char* json) { return QJsonDocument::fromJson(json).toVariant(); };
        // 4294967496 is 2^32 + 200, so cutting it to 32 bits would turn it into a success.
        QTest::newRow("beyond int, wrapping to 200") << body(R"({"code": 4294967496})") << -1;
        QTest::newRow("beyond int as text") << body(R"({"code": "4294967496"})") << -1;
        QTest::newRow("1e300") << body(R"({"code": 1e300})") << -1;
        QTest::newRow("fraction") << body(R"({"code": 200.5})") << -1;
        // QVariant converts true to 1, so a plain toInt() would accept this as a code.
        QTest::newRow("boolean") << body(R"({"code": true})") << -1;
        QTest::newRow("from a body") << body(R"({"code": 200, "result": {}})") << 200;
    }
    void envelopeCodeIsReadAsNumberOrText() {
        QFETCH(QVariant, reply);
        QFETCH(int, code);
        QCOMPARE(ReplyEnvelope::code(reply), code);
    }
};

NW_TEST(UserAPIHelpersTest)
#include "UserAPIHelpersTest.moc"
