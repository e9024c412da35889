/*
 * Puts known values into the stores behind the shared PVSHCommonMSg object, namely user defaults,
 * the saved user record and the simulated network, and compares what its getters return. Other
 * tests hand flags, codes or text straight to its conversion and check methods. Codec and stores
 * are shared between tests, so each test starts from init() and sets its inputs before it calls a
 * getter. A slot ending in _data supplies the rows for the slot of the same name.
 */
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QTest>

// What the app core asks of the smart-home codec object: the current house's keys, the network
// state and the status message.
class PVSHCommonMSgTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and before each row of a data-driven one.
    // userIdentityIsReadAtEachCall needs it, since it expects a null user name before it has saved
    // anything.
    void init() { TestSupport::freshState(); }

    // The house key is vid and hid joined and padded on the left with zeros to 20 characters: 12
    // and 305 give 12305, so 15 zeros go in front. The store key joins the same two values with an
    // underscore and has no padding.
    void houseKeys_data() {
        QTest::addColumn<QVariant>("vid");
        QTest::addColumn<QVariant>("hid");
        QTest::addColumn<QString>("houseKey");
        QTest::addColumn<QString>("storeKey");
        QTest::newRow("12 / 305") << QVariant("12") << QVariant("305") << "00000000000000012305"
                                  << "12_305";
        QTest::newRow("numbers") << QVariant(12) << QVariant(305) << "00000000000000012305"
                                 << "12_305";
        QTest::newRow("exactly 20") << QVariant("1234567890") << QVariant("0987654321")
                                    << "12345678900987654321"
                                    << "1234567890_0987654321";
        // Twenty is a minimum width, not a limit: 10 and 11 characters give a 21-character key
        // with nothing cut off.
        QTest::newRow("longer than 20")
            << QVariant("1234567890") << QVariant("09876543210") << "123456789009876543210"
            << "1234567890_09876543210";
        QTest::newRow("logged out") << QVariant("") << QVariant("") << "00000000000000000000"
                                    << "_";
        QTest::newRow("never set") << QVariant() << QVariant() << "00000000000000000000"
                                   << "_";
    }
    void houseKeys() {
        QFETCH(QVariant, vid);
        QFETCH(QVariant, hid);
        QFETCH(QString, houseKey);
        QFETCH(QString, storeKey);
        UserDefaults::standardUserDefaults()->setObject(vid, UserDefaultsKeys::ChooseRoomVID);
        UserDefaults::standardUserDefaults()->setObject(hid, UserDefaultsKeys::ChooseRoomID);
        QCOMPARE(PVSHCommonMSg::share()->getSHUserID(), houseKey);
        QCOMPARE(PVSHCommonMSg::share()->getSHVidAndHid(), storeKey);
    }

    void networkState_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("internet");
        QTest::addColumn<QString>("state");
        QTest::newRow("Wi-Fi") << int(Reachability::ReachableViaWiFi) << true << "wifi";
        QTest::newRow("mobile data") << int(Reachability::ReachableViaWWAN) << true << "3G";
        QTest::newRow("Wi-Fi without internet")
            << int(Reachability::ReachableViaWiFi) << false << "localWifi";
        // The internet flag is true here, yet the result is notNetwork: without a connection the
        // flag does not count. It matters for Wi-Fi, where false turns wifi into localWifi.
        QTest::newRow("nothing") << int(Reachability::NotReachable) << true << "notNetwork";
    }
    void networkState() {
        QFETCH(int, status);
        QFETCH(bool, internet);
        QFETCH(QString, state);
        Reachability::setSimulatedNetwork(Reachability::NetworkStatus(status), "net", "b", internet);
        QCOMPARE(PVSHCommonMSg::share()->GetCurrntNet(), state);
    }

    void userRecordIsTheStoredOne() {
        const QVariantMap record{{"user", QVariantMap{{"id", "7"}}},
                                 {"bind", QVariantList{QVariantMap{{"hid", "1"}}}}};
        UserInfoHelper::share()->saveUserInfoWith(record);
        QCOMPARE(PVSHCommonMSg::share()->getUserInfoAndBindInfo(), record);
    }

    // The user name and id come from the record stored at the moment of the call: nothing before a
    // login, the new user's after one, nothing again after a logout.
    void userIdentityIsReadAtEachCall() {
        PVSHCommonMSg* codec = PVSHCommonMSg::share();
        QVERIFY(codec->getUserName().isNull());
        QVERIFY(codec->getID().isNull());

        // The id is a number here and a string in the next record; getID() must return text for
        // both.
        UserInfoHelper::share()->saveUserInfoWith(
            {{"user", QVariantMap{{"username", "demo"}, {"id", 10001}}}});
        QCOMPARE(codec->getUserName(), QStringLiteral("demo"));
        QCOMPARE(codec->getID(), QStringLiteral("10001"));

        UserInfoHelper::share()->saveUserInfoWith(
            {{"user", QVariantMap{{"username", "family"}, {"id", "10003"}}}});
        QCOMPARE(codec->getUserName(), QStringLiteral("family"));
        QCOMPARE(codec->getID(), QStringLiteral("10003"));

        // Removing the stored record stands for a logout, so the codec must not hold on to the
        // user it returned just before.
        UserDefaults::standardUserDefaults()->removeObjectForKey(UserDefaultsKeys::UserInfo);
        QVERIFY(codec->getUserName().isNull());
        QVERIFY(codec->getID().isNull());
    }

    // The same for the current house: a change of house is seen by the next call.
    void houseKeysFollowTheCurrentHouse() {
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        defaults->setObject(QStringLiteral("101"), UserDefaultsKeys::ChooseRoomVID);
        defaults->setObject(QStringLiteral("6001"), UserDefaultsKeys::ChooseRoomID);
        QCOMPARE(PVSHCommonMSg::share()->getSHVidAndHid(), QStringLiteral("101_6001"));
        defaults->setObject(QStringLiteral("6031"), UserDefaultsKeys::ChooseRoomID);
        defaults->setObject(QStringLiteral("102"), UserDefaultsKeys::ChooseRoomVID);
        // Both parts have changed by now; a read between the two writes would have paired the old
        // vid with the new hid. 102 and 6031 make 7 digits, so 13 zeros go in front.
        QCOMPARE(PVSHCommonMSg::share()->getSHUserID(), QStringLiteral("00000000000001026031"));
        QCOMPARE(PVSHCommonMSg::share()->getSHVidAndHid(), QStringLiteral("102_6031"));
    }

    void wifiName() {
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, "QIMU-101", "a4:5e:60:10:10:01");
        QCOMPARE(PVSHCommonMSg::share()->getWifiSSID(), QStringLiteral("QIMU-101"));
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
        QVERIFY(PVSHCommonMSg::share()->getWifiSSID().isNull());
    }

    // Day flags (index 0 Sunday) to the code and both texts, and the code back to the flags.
    void repeatPeriods_data() {
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("codeText");
        QTest::addColumn<QString>("flagsText");
        // The code lists the indexes of the flags that are 1, here 1, 3 and 5. Text made from the
        // code writes the 周 prefix once, while text made from the flags repeats it for each day
        // with a separator.
        QTest::newRow("Mon Wed Fri") << QStringList{"0", "1", "0", "1", "0", "1", "0"} << "135"
                                     << "周一三五"
                                     << "周一、周三、周五";
        QTest::newRow("weekdays") << QStringList{"0", "1", "1", "1", "1", "1", "0"} << "12345"
                                  << "周一至周五"
                                  << "周一至周五";
        QTest::newRow("every day") << QStringList(7, "1") << "0123456"
                                   << "每天"
                                   << "每天";
        // No day set is written as 7, one past Saturday's index 6, so this case has a code of its
        // own rather than an empty string.
        QTest::newRow("never") << QStringList(7, "0") << "7"
                               << "永不"
                               << "永不";
        QTest::newRow("Monday") << QStringList{"0", "1", "0", "0", "0", "0", "0"} << "1"
                                << "周一"
                                << "周一";
        QTest::newRow("Sunday") << QStringList{"1", "0", "0", "0", "0", "0", "0"} << "0"
                                << "周日"
                                << "周日";
        QTest::newRow("weekdays and Saturday") << QStringList{"0", "1", "1", "1", "1", "1", "1"} << "123456"
                                               << "周一二三四五六"
                                               << "周一、周二、周三、周四、周五、周六";
        // Days keep index order, so Sunday comes before Saturday in the code and in both texts.
        QTest::newRow("weekend") << QStringList{"1", "0", "0", "0", "0", "0", "1"} << "06"
                                 << "周日六"
                                 << "周日、周六";
    }
    void repeatPeriods() {
        QFETCH(QStringList, flags);
        QFETCH(QString, code);
        QFETCH(QString, codeText);
        QFETCH(QString, flagsText);
        PVSHCommonMSg* codec = PVSHCommonMSg::share();
        QCOMPARE(codec->timeSceneArrToNum(flags), code);
        QCOMPARE(codec->timeProidNumToWeek(code), codeText);
        QCOMPARE(codec->timePriodArrToWeek(flags), flagsText);
        // The editor's eight flags: the seven days, and "1" at index 7 for never.
        const QStringList editorFlags =
            code == QLatin1String("7") ? QStringList(7, "0") << "1" : flags + QStringList{"0"};
        QCOMPARE(codec->timeProidNumToWeekToEditScene(code), editorFlags);
    }

    // Flags past Saturday are not read; other characters of a code change nothing.
    void repeatPeriodOddInput() {
        PVSHCommonMSg* codec = PVSHCommonMSg::share();
        const QStringList withNever{"0", "1", "0", "0", "0", "0", "0", "1"};
        // Index 7 is the editor's never flag. It must not reach the code, where 17 would mix
        // Monday with the code for no day.
        QCOMPARE(codec->timeSceneArrToNum(withNever), QStringLiteral("1"));
        QCOMPARE(codec->timePriodArrToWeek(withNever), QStringLiteral("周一"));
        QCOMPARE(codec->timePriodArrToWeek({}), QStringLiteral("永不"));
        // A list shorter than seven is accepted; the absent days count as not set.
        QCOMPARE(codec->timeSceneArrToNum({"1", "1"}), QStringLiteral("01"));
        // The extra parentheses around the expected list keep the preprocessor from splitting
        // QCOMPARE's arguments at the commas inside the braces.
        QCOMPARE(codec->timeProidNumToWeekToEditScene(QStringLiteral("1x9")),
                 (QStringList{"0", "1", "0", "0", "0", "0", "0", "0"}));
        QCOMPARE(codec->timeProidNumToWeek(QStringLiteral("1x9")), QStringLiteral("周一"));
    }

    void nameChecks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("name");
        QTest::addColumn<bool>("digits");
        QTest::newRow("room") << "客厅1" << true << false;
        QTest::newRow("latin") << "Room2" << true << false;
        QTest::newRow("blank") << "my room" << false << false;
        QTest::newRow("underscore") << "a_b" << false << false;
        QTest::newRow("digits") << "0123" << true << true;
        QTest::newRow("letter among digits") << "12a" << true << false;
        // Empty text passes both checks, so a caller that needs a value must test for emptiness
        // itself.
        QTest::newRow("empty") << "" << true << true;
        // Digits are not limited to 0 to 9, so text that passes may still hold characters other
        // than ASCII digits.
        QTest::newRow("full-width digits") << "１２" << true << true;
        QTest::newRow("Arabic-Indic digits") << "٣٤" << true << true;
        // In many regular expression dialects $ also matches before a final newline; this row
        // requires that such text fails.
        QTest::newRow("final line end") << "客厅\n" << false << false;
        QTest::newRow("quote") << "a\"b" << false << false;
        QTest::newRow("past the CJK range") << "龦" << false << false;
        QTest::newRow("emoji") << "灯😀" << false << false;
        QTest::newRow("accented letter") << "é" << false << false;
    }
    void nameChecks() {
        QFETCH(QString, text);
        QFETCH(bool, name);
        QFETCH(bool, digits);
        // Despite their names, isValidateNum() is the name check for letters, digits and Chinese
        // characters, and isPureNumandCharacters() accepts digits only.
        QCOMPARE(PVSHCommonMSg::share()->isValidateNum(text), name);
        QCOMPARE(PVSHCommonMSg::share()->isPureNumandCharacters(text), digits);
    }
};

NW_TEST(PVSHCommonMSgTest)
#include "PVSHCommonMSgTest.moc"
