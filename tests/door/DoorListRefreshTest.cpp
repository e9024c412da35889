#include "DoorFixture.h"
#include "door/DoorListViewController.h"
#include "door/DoorScenes.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "shell/PVAppDelegate.h"
#include "sim/estate/BaseServerSim.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/RoleSimFixture.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
using DoorTest::defaults;
using DoorTest::kDoorsPath;

const QDateTime kNow(QDate(2024, 3, 14), QTime(8, 5, 9));

QVariantMap storedDoors() {
    return defaults()->dictionaryForKey(UserDefaultsKeys::DidGetDeviceMess);
}

QStringList shownIds(const DoorListViewController& popup) {
    QStringList out;
    for (const QVariantMap& row : popup.doorListArr())
        out << row.value("devId").toString();
    return out;
}
} // namespace

// The door-key pop-up's door list: when a show fetches it again, and what each outcome of the
// fetch stores, records and shows.
class DoorListRefreshTest : public QObject {
    Q_OBJECT

    std::unique_ptr<RoleSimFixture<BaseServerSim>> m_base;
    BaseServerSim& base() { return m_base->server(); }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Clock::setNow(kNow);
        m_base = std::make_unique<RoleSimFixture<BaseServerSim>>(EndpointTable::Server::Base);
        UserInfoHelper::share()->saveUserInfoWith(
            {{"user", QVariantMap{{"id", 10001}}}, {"bind", QVariantList()}});
        defaults()->setBool(true, UserDefaultsKeys::IsLogin);
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "12"}, {"des", "栖木花园"}});
    }
    void cleanup() { m_base.reset(); }

    // A record for village 12 (or none), stamped hours before now; whether a show fetches.
    void refreshRule_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("village"); // "-" no record
        QTest::addColumn<QString>("lastTime");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("fetches");
        const auto before = [](int hours) {
            return DateFormatter::format(kNow.addSecs(-3600 * hours), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        };
        QTest::newRow("23 h old, same village") << true << "12" << before(23) << "12" << false;
        QTest::newRow("23 h old, another village") << true << "12" << before(23) << "13" << true;
        QTest::newRow("24 h old") << true << "12" << before(24) << "12" << true;
        QTest::newRow("no record (after logout)") << true << "-"
                                                  << ""
                                                  << "12" << true;
        QTest::newRow("unreadable time") << true << "12"
                                         << "yesterday"
                                         << "12" << true;
        QTest::newRow("stamped in the future") << true << "12" << before(-2) << "12" << true;
        QTest::newRow("no village selected, recorded so") << true << "" << before(1) << "" << false;
        QTest::newRow("logged out") << false << "13" << before(30) << "12" << false;
    }
    void refreshRule() {
        QFETCH(bool, loggedIn);
        QFETCH(QString, village);
        QFETCH(QString, lastTime);
        QFETCH(QString, selected);
        QFETCH(bool, fetches);
        defaults()->setBool(loggedIn, UserDefaultsKeys::IsLogin);
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", selected}});
        if (village != "-")
            defaults()->setObject(
                QVariantMap{{"lastTime", lastTime}, {"villageId", village}, {"status", "200"}},
                UserDefaultsKeys::DidGetDeviceMess);
        else
            defaults()->setObject(QVariantMap(), UserDefaultsKeys::DidGetDeviceMess);
        DoorListViewController popup;
        popup.reflushOneDeviceMsg();
        if (!fetches) {
            QVERIFY(sendMarker(base()));
            QCOMPARE(base().requestsTo(kDoorsPath).size(), 0);
            return;
        }
        QVERIFY(base().waitForRequests(1));
        const SimRequest asked = base().requestsTo(kDoorsPath).first();
        QCOMPARE(asked.method, QStringLiteral("GET"));
        QCOMPARE(asked.queryItems.value("uid").toString(), QStringLiteral("10001"));
        QCOMPARE(asked.queryItems.value("vid").toString(), selected);
        QCOMPARE(asked.queryItems.value("special").toString(), QStringLiteral("1"));
        QVERIFY(asked.queryItems.contains("imei"));
    }

    // The first show fetches the selected village's doors and shows them; the next show, with the
    // record fresh, does not fetch again; a day later it does.
    void showsKeepTheListFresh() {
        base().setPayload(kDoorsPath, QVariantList{QVariantMap{{"did", 9}, {"des", "南门"}, {"species", 0}}});
        defaults()->setObject(QVariantMap(), UserDefaultsKeys::DidGetDeviceMess);
        ViewController host;
        DoorListViewController popup;
        popup.showInViewController(&host, {}, {});
        QTRY_COMPARE(shownIds(popup), QStringList{"9"});
        QCOMPARE(storedDoors().value("status").toString(), QStringLiteral("200"));
        popup.dismissWifiOpen();
        popup.showInViewController(&host, {}, {});
        QVERIFY(sendMarker(base()));
        QCOMPARE(base().requestsTo(kDoorsPath).size(), 1);
        popup.dismissWifiOpen();
        Clock::advance(86400);
        popup.showInViewController(&host, {}, {});
        QTRY_COMPARE(base().requestsTo(kDoorsPath).size(), 2);
    }

    // The pop-up fetched village 12's doors; meanwhile the village became 13 and the next show
    // fetched 13's, which came first. 12's reply then changes nothing: the keys stay 13's, the
    // record names 13, and a tap opens 13's door in 13.
    void replyForTheVillageBefore() {
        registerDoorScenes(); // the keys' nib
        base().route(QStringLiteral("GET"), base().fullPath(kDoorsPath), [this](const SimRequest& request) {
            const bool first = request.queryItems.value("vid").toString() == QLatin1String("12");
            return SimResponse::json(base().successEnvelope(QVariantList{QVariantMap{
                {"did", first ? 9 : 31}, {"des", first ? "南门" : "竹溪苑东门"}, {"species", 0}}}));
        });
        base().setAfterHandling(base().fullPath(kDoorsPath), SimResponse::Mode::Held, 0, 1);
        base().setPayload(DoorTest::kOpenPath, QVariantMap());
        defaults()->setObject(QVariantMap(), UserDefaultsKeys::DidGetDeviceMess);
        ViewController host;
        DoorListViewController popup;
        popup.showInViewController(&host, {}, {});
        QVERIFY(base().waitForRequests(1));
        popup.dismissWifiOpen();
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "13"}, {"des", "竹溪苑"}});
        popup.setDoorListArr(PVDoorShortKeyAPI::share()->getFirstPageClockMsg("13"));
        popup.showInViewController(&host, {}, {});
        QTRY_COMPARE(shownIds(popup), QStringList{"31"});

        // 12's reply marks its moment: a request's end takes the network activity indicator (a
        // flag, which 13's reply took already) off just before its reply is handed over, and no
        // other request is out.
        NetworkActivityIndicator::setVisible(true);
        QCOMPARE(base().releaseHeld(), 1);
        QTRY_VERIFY(!NetworkActivityIndicator::isVisible());
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(shownIds(popup), QStringList{"31"});
        QCOMPARE(storedDoors().value("villageId").toString(), QStringLiteral("13"));
        const QList<Rbtn*> keys = DoorTest::keysOf(&popup);
        QCOMPARE(keys.size(), 1);
        popup.didSelectedDoorWith(keys.first());
        QTRY_COMPARE(base().requestsTo(DoorTest::kOpenPath).size(), 1);
        const SimRequest open = base().requestsTo(DoorTest::kOpenPath).first();
        QCOMPARE(open.form.value("vid").toString(), QStringLiteral("13"));
        QCOMPARE(open.form.value("did").toString(), QStringLiteral("31"));
    }

    void intervalInDays() {
        QCOMPARE(DoorListViewController::intervalSinceNow("2024-03-13 08:05:09"), 1.0);
        QCOMPARE(DoorListViewController::intervalSinceNow("2024-03-14 20:05:09"), -0.5);
        QVERIFY(DoorListViewController::intervalSinceNow(QVariant()) > 19000); // since 1970
    }

    // What each outcome stores, records ("" none) and shows. The phone may be on a door module's
    // Wi-Fi (its door 258 of village 12 met).
    void fetchOutcomes_data() {
        QTest::addColumn<int>("reply"); // 0 list, 1 code 300, 2 code 400, 3 dropped, 4 code 500
        QTest::addColumn<bool>("onDoorWiFi");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("doorId");
        QTest::newRow("list") << 0 << true << "200" << QStringList{"10", "9"} << "-1";
        QTest::newRow("refused") << 1 << false << "300" << QStringList{"old"} << "7";
        QTest::newRow("login taken over") << 2 << false << "" << QStringList() << "7";
        QTest::newRow("failed") << 3 << false << "300" << QStringList{"old"} << "7";
        QTest::newRow("failed on a door's Wi-Fi") << 3 << true << "200" << QStringList{"258"} << "7";
        QTest::newRow("unknown code") << 4 << false << "" << QStringList{"old"} << "7";
    }
    void fetchOutcomes() {
        QFETCH(int, reply);
        QFETCH(bool, onDoorWiFi);
        QFETCH(QString, status);
        QFETCH(QStringList, shown);
        QFETCH(QString, doorId);
        switch (reply) {
        case 0:
            base().setPayload(kDoorsPath,
                              QVariantList{QVariantMap{{"did", 9}, {"des", "南门"}, {"species", 0}},
                                           QVariantMap{{"did", 10}, {"des", "北门"}, {"species", 0}}});
            break;
        case 1:
            base().setMessage(kDoorsPath, 300, QStringLiteral("小区不存在"));
            break;
        case 2:
            base().setMessage(kDoorsPath, 400, QStringLiteral("您的账号已在其他地方登录"));
            break;
        case 3:
            base().setReply(kDoorsPath, SimResponse::drop());
            break;
        default:
            base().setMessage(kDoorsPath, 500, QStringLiteral("?"));
            break;
        }
        PVDoorShortKeyAPI::share()->saveFirstPageClockMsg({QVariantMap{{"did", 5}}}, "12");
        defaults()->setObject(QStringLiteral("7"), UserDefaultsKeys::DoorID);
        if (onDoorWiFi) PVAppDelegate::shared()->setDoorData({{"commId", "12"}, {"devId", "258"}});
        DoorListViewController popup;
        popup.setDoorListArr({{{"devId", "old"}}});
        popup.getVillageDeviceInfo("10001", "12");
        // Until the outcome is in: a record, the re-login alert, or (an unknown code) the reply
        // handed over, as the network activity indicator, which goes off just before, shows. (No
        // answer can have been handled yet: the event loop has not run since the request went.)
        QVERIFY(NetworkActivityIndicator::isVisible());
        QVERIFY(base().waitForRequests(1));
        if (reply == 2)
            QTRY_VERIFY(popup.presentedViewController());
        else if (reply == 4)
            QTRY_VERIFY(!NetworkActivityIndicator::isVisible());
        else
            QTRY_VERIFY(!storedDoors().isEmpty());
        QCOMPARE(shownIds(popup), shown);
        QCOMPARE(storedDoors().value("status").toString(), status);
        if (!status.isEmpty()) {
            QCOMPARE(storedDoors().value("villageId").toString(), QStringLiteral("12"));
            QCOMPARE(storedDoors().value("lastTime").toString(), QStringLiteral("2024-03-14 08:05:09"));
        }
        QCOMPARE(defaults()->stringForKey(UserDefaultsKeys::DoorID), doorId);
        // A list replaces the stored rows; nothing else touches them.
        QCOMPARE(PVDoorShortKeyAPI::share()->getFirstPageClockMsg("12").size(), reply == 0 ? 2 : 1);
        if (reply == 0) QVERIFY(PVAppDelegate::shared()->doorData().isEmpty());
        if (reply == 1) QCOMPARE(ProgressHUD::status(), QStringLiteral("小区不存在"));
        if (reply == 3 && !onDoorWiFi)
            QCOMPARE(ProgressHUD::status(), QStringLiteral("网络错误，请重新加载"));
    }
};

NW_TEST(DoorListRefreshTest)
#include "DoorListRefreshTest.moc"
