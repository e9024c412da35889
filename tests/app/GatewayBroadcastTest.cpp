#include "LaunchFixture.h"
#include "gateway/GatewayCodec.h"
#include "gateway/PVSHCommonMSg.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "sim/gateway/GatewayUdpSim.h"
#include "smarthome/pages/SmartHomePageFixture.h"
#include "store/PVDoorShortKeyAPI.h"
#include "support/TestSupport.h"

#include <QTest>

using namespace LaunchTest;

namespace {
using SmartHomePageTest::kHouseKey;

const QString kSmoke = QStringLiteral("a===b===17===Smoke===6===30");
const QString kAlarmText = QStringLiteral("厨房烟感报警");
// A broadcast of the house that is posted at once: what went before it has been handled then.
const QByteArray kMarker = GatewayUdpSim::message("DSC", "200", {}, {{"UI", kHouseKey}, {"DI", "99"}});

// The "MQTT" notifications, the "SCROLLDISPLAY" notifications and the status texts shown while
// it lives.
class Heard final : public QObject {
public:
    Heard() {
        connect(ProgressHUD::shared(), &ProgressHUD::changed, this, [this] {
            if (ProgressHUD::isVisible() && !statuses.contains(ProgressHUD::status()))
                statuses << ProgressHUD::status();
        });
        NotificationCenter::defaultCenter()->addObserver(
            this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqtt << n.userInfo; });
        NotificationCenter::defaultCenter()->addObserver(this, QStringLiteral("SCROLLDISPLAY"),
                                                         [this](const Notification&) { ++scrolls; });
    }
    QList<QVariantMap> mqtt;
    int scrolls = 0;
    QStringList statuses;
};
} // namespace

// The gateway's broadcasts on the home network, sent by the gateway simulator to the listener the
// launch starts: the current house's device states, new devices, notices and alarms, and what is
// dropped.
class GatewayBroadcastTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
        storeUser();
        m_delegate = launch();
        QVERIFY(broadcastListenerBound(m_delegate));
        QTRY_VERIFY(!m_delegate->launchImaView());
        QTRY_VERIFY(!ProgressHUD::isVisible());
        m_gateway = std::make_unique<GatewayUdpSim>();
        m_gateway->setBroadcastPort(m_delegate->broadcastListener()->udpSocket()->localPort());
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("4"), UserDefaultsKeys::UnReadMsgNum);
    }
    void cleanup() { m_gateway.reset(); }

    // Device states and new devices are posted as "MQTT" whatever "isAPExist" holds; notices
    // are shown 1.5 s later and not posted; another house's broadcasts and datagrams that are no
    // JSON object do nothing.
    void statesAndNotices_data() {
        QTest::addColumn<QString>("apExists");
        QTest::addColumn<QByteArray>("broadcast");
        QTest::addColumn<bool>("posted");
        QTest::addColumn<QString>("shown");
        const QVariantMap state{{"UI", kHouseKey}, {"DI", "5"}, {"CT", "3"}, {"DS", "2"}};
        QTest::newRow("DSC, gateway not known")
            << "0" << GatewayUdpSim::message("DSC", "200", {}, state) << true << "";
        QTest::newRow("DSC, gateway known")
            << "1" << GatewayUdpSim::message("DSC", "200", {}, state) << true << "";
        QTest::newRow("CRE") << "1" << GatewayUdpSim::message("CRE", "200", {}, state) << true << "";
        QTest::newRow("NTC") << "1" << GatewayUdpSim::message("NTC", "200", "网关已布防", {{"UI", kHouseKey}})
                             << false << "网关已布防";
        QTest::newRow("ABS") << "1" << GatewayUdpSim::message("ABS", "200", "网关已撤防", {{"UI", kHouseKey}})
                             << false << "网关已撤防";
        QVariantMap other = state;
        other.insert("UI", "00000000000000012302");
        QTest::newRow("another house")
            << "1" << GatewayUdpSim::message("DSC", "200", {}, other) << false << "";
        QTest::newRow("house key as a number")
            << "1" << QByteArray(R"({"MT":"DSC","DA":{"UI":12301,"DI":"5"}})") << false << "";
        QTest::newRow("no JSON") << "1" << QByteArray(R"({"MT":"DSC","DA":{"UI":"00000000000000012301")")
                                 << false << "";
    }
    void statesAndNotices() {
        QFETCH(QString, apExists);
        QFETCH(QByteArray, broadcast);
        QFETCH(bool, posted);
        QFETCH(QString, shown);
        UserDefaults::standardUserDefaults()->setObject(apExists, UserDefaultsKeys::IsAPExist);
        Heard heard;
        const TestSupport::NewTimers started(PVSHCommonMSg::share());
        QVERIFY(m_gateway->broadcast(broadcast));
        QVERIFY(m_gateway->broadcast(kMarker));
        QTRY_VERIFY(!heard.mqtt.isEmpty() && heard.mqtt.last().value("MT") == "DSC" &&
                    heard.mqtt.last().value("DA").toMap().value("DI") == "99");
        QCOMPARE(heard.mqtt.size(), posted ? 2 : 1);
        if (posted) QCOMPARE(heard.mqtt.first(), GatewayCodec::decode(broadcast).value());
        if (!shown.isEmpty()) {
            QTRY_COMPARE(heard.statuses, QStringList{shown}); // 1.5 s later
        } else {
            QVERIFY(started.waitUntilDone()); // a notice would have been shown by now
            QVERIFY(heard.statuses.isEmpty());
        }
        QCOMPARE(PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10).size(), 0);
    }

    // A "BCM" alarm of the house is stored with the house's names and the device of its
    // details, shown in the banner and as the status message, listed (in a new list when there
    // is none) and counted; the same alarm again does nothing.
    void listedAlarm_data() {
        QTest::addColumn<bool>("listStored");
        QTest::newRow("with a message list") << true;
        QTest::newRow("without a message list") << false;
    }
    void listedAlarm() {
        QFETCH(bool, listStored);
        const QVariantMap earlier{{"msg", "水费已出账"}, {"type", "8"}};
        if (listStored) QVERIFY(m_delegate->writeFirstPageMsg({earlier}));
        Heard heard;
        const QByteArray alarm =
            GatewayUdpSim::alarm("BCM", kHouseKey, "2024-06-01 08:30:00", kSmoke, kAlarmText);
        QVERIFY(m_gateway->broadcast(alarm));
        QTRY_COMPARE(heard.scrolls, 1);

        const QList<QVariantMap> rows = PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first(), (QVariantMap{{"alarmTime", "2024-06-01 08:30:00"},
                                            {"alarmRoomId", "青松小区"},
                                            {"alarmRoom", "3栋301"},
                                            {"alarmDevId", "17"},
                                            {"alarmDevName", "Smoke"},
                                            {"alarmDevType", "6"},
                                            {"alarmLateTime", "30"},
                                            {"alarmHouse", kHouseKey}}));
        const QList<QWidget*> banners = m_delegate->window()->findChildren<QWidget*>("topBanner");
        QCOMPARE(banners.size(), 1);
        QCOMPARE(banners.first()->findChild<QLabel*>("topBannerLabel")->text(), kAlarmText);
        QCOMPARE(heard.statuses, QStringList{kAlarmText});
        QVariantList list;
        if (listStored) list << earlier;
        list << QVariantMap{{"msg", kAlarmText}, {"type", "9"}};
        QCOMPARE(m_delegate->getFirstPsgeNotificationMsg().value_or(QVariantList()), list);
        QCOMPARE(defaultsText(UserDefaultsKeys::UnReadMsgNum), QStringLiteral("5"));
        QVERIFY(heard.mqtt.isEmpty());

        QVERIFY(m_gateway->broadcast(alarm));
        QVERIFY(m_gateway->broadcast(kMarker));
        QTRY_COMPARE(heard.mqtt.size(), 1);
        QCOMPARE(heard.scrolls, 1);
        QCOMPARE(PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10).size(), 1);
        QCOMPARE(m_delegate->getFirstPsgeNotificationMsg().value_or(QVariantList()), list);
        QCOMPARE(defaultsText(UserDefaultsKeys::UnReadMsgNum), QStringLiteral("5"));
    }

    // An alarm is its time, its device and its house: another device's alarm of the same second,
    // or another house's (the current house changed between), is stored, bannered, listed and
    // counted as an alarm of its own; the same alarm again is not. A row kept before alarms carried
    // their house still reads, and still tells a repeat of its alarm.
    void alarmsOfOneSecond_data() {
        QTest::addColumn<bool>("firstKeptWithoutHouse");
        QTest::addColumn<QString>("secondHouse"); // the current house's id when the second comes
        QTest::addColumn<QString>("secondDetails");
        QTest::addColumn<bool>("secondIsNew");
        const QString otherDevice = QStringLiteral("a===b===18===Door===3===0");
        QTest::newRow("the same alarm") << false << "301" << kSmoke << false;
        QTest::newRow("another device") << false << "301" << otherDevice << true;
        QTest::newRow("another house") << false << "302" << kSmoke << true;
        QTest::newRow("kept without its house, the same") << true << "301" << kSmoke << false;
        QTest::newRow("kept without its house, another device") << true << "301" << otherDevice << true;
    }
    void alarmsOfOneSecond() {
        QFETCH(bool, firstKeptWithoutHouse);
        QFETCH(QString, secondHouse);
        QFETCH(QString, secondDetails);
        QFETCH(bool, secondIsNew);
        const QString second = QStringLiteral("2024-06-01 08:30:00");
        PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
        Heard heard;
        if (firstKeptWithoutHouse) {
            store->saveOneAlarmMsg({{"alarmTime", second}, {"alarmDevId", "17"}, {"alarmDevName", "Smoke"}});
        } else {
            QVERIFY(m_gateway->broadcast(GatewayUdpSim::alarm("BCM", kHouseKey, second, kSmoke, kAlarmText)));
            QTRY_COMPARE(heard.scrolls, 1);
        }
        const int shownBefore = heard.scrolls;
        UserDefaults::standardUserDefaults()->setObject(secondHouse, UserDefaultsKeys::ChooseRoomID);
        const QString houseKey = QString(QStringLiteral("12") + secondHouse).rightJustified(20, u'0');
        const QString text = QStringLiteral("门磁报警");
        QVERIFY(m_gateway->broadcast(GatewayUdpSim::alarm("BCM", houseKey, second, secondDetails, text)));
        const QByteArray marker = GatewayUdpSim::message("DSC", "200", {}, {{"UI", houseKey}, {"DI", "99"}});
        QVERIFY(m_gateway->broadcast(marker));
        QTRY_COMPARE(heard.mqtt.size(), 1);

        const QList<QVariantMap> rows = store->getAllAlarmData(1, 10);
        QCOMPARE(rows.size(), secondIsNew ? 2 : 1);
        QCOMPARE(rows.first().value("alarmTime").toString(), second);
        if (secondIsNew) QCOMPARE(rows.last().value("alarmHouse").toString(), houseKey);
        QCOMPARE(heard.scrolls, shownBefore + (secondIsNew ? 1 : 0));
        const int banners = (firstKeptWithoutHouse ? 0 : 1) + (secondIsNew ? 1 : 0);
        QCOMPARE(defaultsText(UserDefaultsKeys::UnReadMsgNum), QString::number(4 + banners));
        QCOMPARE(m_delegate->getFirstPsgeNotificationMsg().value_or(QVariantList()).size(), banners);
        QCOMPARE(heard.statuses.contains(text), secondIsNew);
    }

    // Other alarms: another type is stored and shown as the status message only; alarms that are
    // not whole (a failure code, details of five parts, no time as text) or another house's are
    // dropped unseen.
    void otherAlarms_data() {
        QTest::addColumn<QByteArray>("broadcast");
        QTest::addColumn<bool>("stored");
        QTest::newRow("another type")
            << GatewayUdpSim::alarm("BJM", kHouseKey, "t1", kSmoke, kAlarmText) << true;
        QTest::newRow("RS 300") << GatewayUdpSim::alarm("BCM", kHouseKey, "t1", kSmoke, kAlarmText, "300")
                                << false;
        QTest::newRow("five parts") << GatewayUdpSim::alarm("BCM", kHouseKey, "t1", "a===17===Smoke===6===30",
                                                            kAlarmText)
                                    << false;
        QTest::newRow("seven parts") << GatewayUdpSim::alarm("BCM", kHouseKey, "t1", kSmoke + "===x",
                                                             kAlarmText)
                                     << false;
        QTest::newRow("another house")
            << GatewayUdpSim::alarm("BCM", "00000000000000012302", "t1", kSmoke, kAlarmText) << false;
        QTest::newRow("time as a number")
            << GatewayUdpSim::message("BCM", "200", kAlarmText,
                                      {{"UI", kHouseKey}, {"TM", 5}, {"DT", kSmoke}})
            << false;
    }
    void otherAlarms() {
        QFETCH(QByteArray, broadcast);
        QFETCH(bool, stored);
        Heard heard;
        QVERIFY(m_gateway->broadcast(broadcast));
        QVERIFY(m_gateway->broadcast(kMarker));
        QTRY_COMPARE(heard.mqtt.size(), 1);
        QCOMPARE(PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10).size(), stored ? 1 : 0);
        QCOMPARE(heard.statuses, stored ? QStringList{kAlarmText} : QStringList());
        QCOMPARE(heard.scrolls, 0);
        QVERIFY(m_delegate->window()->findChildren<QWidget*>("topBanner").isEmpty());
        QVERIFY(!m_delegate->getFirstPsgeNotificationMsg());
        QCOMPARE(defaultsText(UserDefaultsKeys::UnReadMsgNum), QStringLiteral("4"));
    }

    // The current house has no entry in the bind list: the alarm is stored with empty names.
    void alarmWithoutBindEntry() {
        UserDefaults::standardUserDefaults()->setObject(QStringLiteral("302"),
                                                        UserDefaultsKeys::ChooseRoomID);
        Heard heard;
        QVERIFY(m_gateway->broadcast(
            GatewayUdpSim::alarm("BCM", "00000000000000012302", "t2", kSmoke, kAlarmText)));
        QTRY_COMPARE(heard.scrolls, 1);
        const QVariantMap row = PVDoorShortKeyAPI::share()->getAllAlarmData(1, 10).value(0);
        QCOMPARE(row.value("alarmRoomId"), QVariant(QString()));
        QCOMPARE(row.value("alarmRoom"), QVariant(QString()));
        QCOMPARE(row.value("alarmDevName"), QVariant("Smoke"));
    }

private:
    AppDelegate* m_delegate = nullptr;
    std::unique_ptr<GatewayUdpSim> m_gateway;
};

NW_TEST(GatewayBroadcastTest)
#include "GatewayBroadcastTest.moc"
