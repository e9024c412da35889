/*
 * Puts shared state in place, then asks the smart-home codec object's single shared instance for
 * the answer that should follow from it: ids in the user defaults, a simulated network, a busy
 * indicator already on screen, or a saved user record. QTest calls init() before every case and
 * every data row, so each one starts by asking for a fresh state, then writes what it needs before
 * it calls the codec object.
 */
#include "smarthome/link/PVSHCommonMSg.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/Window.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QTest>

// What the app core asks of the smart-home codec object: the current house's keys, the network
// state and the status message.
class PVSHCommonMSgTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void houseKeys_data() {
        QTest::addColumn<QVariant>("vid");
        QTest::addColumn<QVariant>("hid");
        QTest::addColumn<QString>("houseKey");
        QTest::addColumn<QString>("storeKey");
        // The two ids are joined and filled with zeros on the left to 20 digits: 12 and 305 give
        // 12305 with 15 zeros before it. The store key joins the same ids with an underscore and
        // is not filled.
        QTest::newRow("12 / 305") << QVariant("12") << QVariant("305") << "00000000000000012305"
                                  << "12_305";
        // Ids stored as integers must give the same keys as ids stored as text.
        QTest::newRow("numbers") << QVariant(12) << QVariant(305) << "00000000000000012305"
                                 << "12_305";
        QTest::newRow("exactly 20") << QVariant("1234567890") << QVariant("0987654321")
                                    << "12345678900987654321"
                                    << "1234567890_0987654321";
        // Ten and eleven digits make 21, more than the fill width. The key is then kept whole, not
        // cut to 20.
        QTest::newRow("longer than 20")
            << QVariant("1234567890") << QVariant("09876543210") << "123456789009876543210"
            << "1234567890_09876543210";
        QTest::newRow("logged out") << QVariant("") << QVariant("") << "00000000000000000000"
                                    << "_";
        // An id that was never stored counts as empty text, so the keys equal the logged-out ones.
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
        // The internet flag stays true here to show that it has no say once there is no
        // connection.
        QTest::newRow("nothing") << int(Reachability::NotReachable) << true << "notNetwork";
    }
    void networkState() {
        QFETCH(int, status);
        QFETCH(bool, internet);
        QFETCH(QString, state);
        Reachability::setSimulatedNetwork(Reachability::NetworkStatus(status), "net", "b", internet);
        QCOMPARE(PVSHCommonMSg::share()->GetCurrntNet(), state);
    }

    // The status message replaces what the busy indicator showed and goes after 1 s.
    void statusMessage() {
        Window window;
        window.makeKeyAndVisible();
        Timer::setRate(20);
        // Shown with a cancel handler, so that the later hasCancel() check proves the message
        // removed it.
        ProgressHUD::show(QString(), QStringLiteral("请稍后..."), [] {});
        PVSHCommonMSg::share()->showStutaMsg(QStringLiteral("请输入正确的手机号"));
        QCOMPARE(ProgressHUD::kind(), ProgressHUD::Kind::Image);
        QCOMPARE(ProgressHUD::imageName(), QStringLiteral("public_showInfo"));
        QCOMPARE(ProgressHUD::status(), QStringLiteral("请输入正确的手机号"));
        QCOMPARE(ProgressHUD::title(), QString());
        QVERIFY(!ProgressHUD::hasCancel());
        QTRY_VERIFY(!ProgressHUD::isVisible());
    }

    void userRecordIsTheStoredOne() {
        // The nested map and list are compared by value, so the whole record has to come back, not
        // only its user part.
        const QVariantMap record{{"user", QVariantMap{{"id", "7"}}},
                                 {"bind", QVariantList{QVariantMap{{"hid", "1"}}}}};
        UserInfoHelper::share()->saveUserInfoWith(record);
        QCOMPARE(PVSHCommonMSg::share()->getUserInfoAndBindInfo(), record);
    }
};

NW_TEST(PVSHCommonMSgTest)
#include "PVSHCommonMSgTest.moc"
