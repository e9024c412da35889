#include "LaunchFixture.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Timer.h"
#include "platform/net/TcpClient.h"
#include "platform/services/AlipayClient.h"
#include "platform/services/LocalNotificationCenter.h"
#include "platform/services/PushClient.h"
#include "platform/services/WeChatLink.h"
#include "sim/door/DoorModuleSim.h"
#include "store/ObjectStore.h"
#include "store/StoreModel.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <QPointer>
#include <QTest>
#include <cstdio>

using namespace LaunchTest;

// The logging watcher's three lines, written to the standard output of a process of their own.
NW_TEST_CHILD(loggingWatcherLines) {
    QObject owner;
    Reachability* watcher = Reachability::reachabilityWithHostName(QStringLiteral("probe.example"), &owner);
    for (auto status :
         {Reachability::ReachableViaWiFi, Reachability::ReachableViaWWAN, Reachability::NotReachable}) {
        Reachability::setSimulatedNetwork(status, QStringLiteral("estate"), QStringLiteral("b1"));
        std::fputs("[", stdout);
        AppDelegate::shared()->launch()->updateInterfaceWithReachability(watcher);
        std::fputs("]", stdout);
    }
    std::fflush(stdout);
}

// The life cycle after the launch and the URLs that open the app.
class AppLifeCycleTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    // To the background: the icon and the push service show the unread total, the push flags say
    // "background", and "appDelegateLive" is posted.
    void enteringTheBackground_data() {
        QTest::addColumn<QVariant>("unread");
        QTest::addColumn<int>("badge");
        QTest::newRow("7") << QVariant("7") << 7;
        QTest::newRow("none") << QVariant() << 0;
    }
    void enteringTheBackground() {
        QFETCH(QVariant, unread);
        QFETCH(int, badge);
        AppDelegate* delegate = launch();
        UIApplication::shared()->transitionTo(UIApplication::State::Active);
        UserDefaults* defaults = UserDefaults::standardUserDefaults();
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::IsPushFromActive), QStringLiteral("1"));
        defaults->setObject(unread, UserDefaultsKeys::UnReadMsgNum);
        PostedNames posted({"appDelegateLive"});

        UIApplication::shared()->transitionTo(UIApplication::State::Background);
        QCOMPARE(UIApplication::shared()->applicationIconBadgeNumber(), badge);
        QCOMPARE(PushClient::shared()->badge(), badge);
        QCOMPARE(defaults->stringForKey(UserDefaultsKeys::IsPushFromBackground), QStringLiteral("1"));
        QVERIFY(!defaults->objectForKey(UserDefaultsKeys::IsPushFromActive).isValid());
        QCOMPARE(posted.count("appDelegateLive"), 1);
        Q_UNUSED(delegate);
    }

    // Back to the foreground: only another Wi-Fi network than the one kept runs the network
    // handler and marks the change; with none kept it never runs.
    void returningToTheForeground_data() {
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("ssid");
        QTest::addColumn<QString>("bssid");
        QTest::addColumn<bool>("handled");
        QTest::newRow("same network") << true << "estate"
                                      << "02:00:00:00:00:01" << false;
        QTest::newRow("other name") << true << "cafe"
                                    << "02:00:00:00:00:01" << true;
        QTest::newRow("other base station") << true << "estate"
                                            << "02:00:00:00:00:02" << true;
        QTest::newRow("nothing kept") << false << "cafe"
                                      << "02:00:00:00:00:09" << false;
    }
    void returningToTheForeground() {
        QFETCH(bool, kept);
        QFETCH(QString, ssid);
        QFETCH(QString, bssid);
        QFETCH(bool, handled);
        storeUser();
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, "estate", "02:00:00:00:00:01");
        AppDelegate* delegate = launch();
        UIApplication::shared()->transitionTo(UIApplication::State::Active);
        UIApplication::shared()->transitionTo(UIApplication::State::Background);
        if (kept) delegate->linkChoice()->reachabilityChangedApp(); // keeps the network as it is now
        QCOMPARE(delegate->wifiDic().isEmpty(), !kept);
        delegate->setWifiAndWifi(false);
        // The phone moved while the app was away; its watchers were not told (no notifier).
        for (Reachability* watcher :
             {delegate->launch()->reach(), delegate->launch()->wifiReach(), delegate->launch()->hostReach()})
            watcher->stopNotifier();
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, ssid, bssid);
        PostedNames posted({"changeNetWork", "kWifiOpenDoorNotification"});

        UIApplication::shared()->transitionTo(UIApplication::State::Active);
        QCOMPARE(posted.count("changeNetWork"), handled ? 1 : 0);
        QCOMPARE(delegate->wifiAndWifi(), handled);
        if (handled) QCOMPARE(delegate->wifiDic().value("SSID").toString(), ssid);
    }

    // Becoming active: the first Wi-Fi reminder goes, the door met over Wi-Fi is forgotten, and
    // with a logged-in user on a local network the gateway listener and the door probe start again.
    void becomingActive_data() {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("network"); // 0 Wi-Fi, 1 local Wi-Fi, 2 mobile data, 3 none
        QTest::addColumn<bool>("restarts");
        QTest::newRow("Wi-Fi") << true << 0 << true;
        QTest::newRow("local Wi-Fi") << true << 1 << true;
        QTest::newRow("no network") << true << 3 << true;
        QTest::newRow("mobile data") << true << 2 << false;
        QTest::newRow("logged out") << false << 0 << false;
    }
    void becomingActive() {
        QFETCH(bool, loggedIn);
        QFETCH(int, network);
        QFETCH(bool, restarts);
        if (loggedIn) storeUser();
        AppDelegate* delegate = launch();
        LocalNotificationCenter* center = LocalNotificationCenter::shared();
        for (int i = 0; i < 2; ++i) {
            LocalNotification reminder;
            reminder.fireDate = QDateTime::currentDateTime().addDays(1 + i);
            reminder.userInfo = {{"newEdit", i}};
            center->scheduleLocalNotification(reminder);
        }
        delegate->setDoorData({{"devId", "258"}, {"commId", "12"}});
        const QPointer<QUdpSocket> listener = delegate->broadcastListener()->udpSocket();
        QVERIFY(broadcastListenerBound(delegate));
        DoorModuleSim module; // no door: it records the probe and closes
        QVERIFY(module.listen());
        EndpointTable::setPort(EndpointTable::Port::DoorModule, module.port());
        switch (network) {
        case 0:
            Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, "estate", "b1");
            break;
        case 1:
            Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, "door", "b2", false);
            break;
        case 2:
            Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
            break;
        case 3:
            Reachability::setSimulatedNetwork(Reachability::NotReachable);
            break;
        }

        // The probe's connection is made as the app becomes active: none, or a new one.
        const QPointer<TcpClient> probeBefore =
            delegate->doorHandlers()->firstPageHelper()
                ? delegate->doorHandlers()->firstPageHelper()->asyncSocket()
                : nullptr;
        UIApplication::shared()->transitionTo(UIApplication::State::Active);
        const QList<LocalNotification> left = center->scheduledLocalNotifications();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first().userInfo.value("newEdit").toInt(), 1);
        QVERIFY(delegate->doorData().isEmpty());
        // A restart closes the listener and binds a new one in its place.
        QCOMPARE(listener.isNull(), restarts);
        QVERIFY(broadcastListenerBound(delegate));
        if (!restarts) QCOMPARE(delegate->broadcastListener()->udpSocket(), listener.data());
        // The probe of user 88 with tag 0 reaches the door module.
        if (restarts) {
            QVERIFY(module.waitForFrames(1));
            QCOMPARE(module.frames().first().bytes, QByteArray::fromHex("00 07 99 C1 58 00 00 00 00"));
        } else {
            QVERIFY(!delegate->doorHandlers()->firstPageHelper() ||
                    delegate->doorHandlers()->firstPageHelper()->asyncSocket() == probeBefore);
            QVERIFY(TestSupport::runQueued());
            QCOMPARE(module.frames().size(), 0);
        }
        QCOMPARE(UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsPushFromActive),
                 QStringLiteral("1"));
    }

    // Termination closes the MQTT link ("MQTT is disconnected").
    void terminating() {
        AppDelegate* delegate = launch();
        UIApplication::shared()->transitionTo(UIApplication::State::Active);
        auto* client = new ConnectedClient;
        delegate->setClient(client);
        {
            // Told in the broker's area, once.
            LogCapture brokerLog("nestwick.broker");
            UIApplication::shared()->terminate();
            UIApplication::shared()->terminate(); // once only
            QVERIFY(!client->connected());
            QCoreApplication::processEvents(); // the disconnection's completion
            QCOMPARE(brokerLog.lines(), QStringList{QStringLiteral("MQTT is disconnected")});
        }
        // A store closed at the end opens again on its next use.
        QVERIFY(ObjectStore::defaultStore()->insert(StoreModel::AlarmMsg, {{{"alarmTime", "1"}}}));
    }

    // URLs of the app's own scheme clear the icon badge; others leave it. Payment returns reach
    // their clients.
    void urlsOpeningTheApp_data() {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<int>("badge");
        QTest::newRow("own scheme") << QUrl("nestwick://home") << 0;
        QTest::newRow("own scheme, upper case") << QUrl("NESTWICK://home") << 0;
        QTest::newRow("other scheme") << QUrl("otherapp://home") << 5;
        QTest::newRow("web") << QUrl("https://example.com/nestwick") << 5;
    }
    void urlsOpeningTheApp() {
        QFETCH(QUrl, url);
        QFETCH(int, badge);
        launch();
        UIApplication::shared()->setApplicationIconBadgeNumber(5);
        UIApplication::shared()->receiveURL(url);
        QTRY_COMPARE(UIApplication::shared()->receivedURLs().size(), 1);
        QVERIFY(UIApplication::shared()->receivedURLs().first().handled);
        QCOMPARE(UIApplication::shared()->applicationIconBadgeNumber(), badge);
    }

    void weChatPayReturn_data() {
        QTest::addColumn<int>("errCode");
        QTest::addColumn<bool>("paid");
        QTest::newRow("paid") << 0 << true;
        QTest::newRow("cancelled") << -2 << false;
    }
    void weChatPayReturn() {
        QFETCH(int, errCode);
        QFETCH(bool, paid);
        AppDelegate* delegate = launch();
        QVariantList results;
        delegate->setPayOutResult([&](const QVariant& result) { results.append(result); });
        UIApplication::shared()->receiveURL(
            WeChatLink::payReturnURL(AppDelegate::kWeChatAppId, errCode, {}, "wx201"),
            WeChatLink::SourceApplication);
        QTRY_COMPARE(results.size(), 1);
        // The result names the payment it answers.
        QCOMPARE(results.first().toMap(), (QVariantMap{{"payState", paid}, {"prepayid", "wx201"}}));
    }

    void loggingWatcherWritesTheNetwork() {
        const TestSupport::ChildResult child =
            TestSupport::runChild("loggingWatcherLines", TestSupport::dataRoot());
        QVERIFY(child.finished && !child.crashed);
        QVERIFY2(child.output.contains(QStringLiteral("[\nwifi\n][\n3g/2G\n][\n无网络\n]").toUtf8()),
                 child.output.constData());
    }

    void alipayReturnIsPosted() {
        launch();
        PostedNames posted({"aliPayAmount"});
        const QVariantMap result = AlipayClient::result("9000", "支付成功");
        UIApplication::shared()->receiveURL(AlipayClient::resultURL(AppDelegate::kAppURLScheme, result),
                                            AlipayClient::SourceApplication);
        QTRY_COMPARE(posted.count("aliPayAmount"), 1);
        QCOMPARE(posted.objects.first().toMap().value("resultStatus").toString(), QStringLiteral("9000"));
        // Another app's return with the payment host is handed over too.
        UIApplication::shared()->receiveURL(AlipayClient::resultURL("otherapp", AlipayClient::result("6001")),
                                            AlipayClient::SourceApplication);
        QTRY_COMPARE(posted.count("aliPayAmount"), 2);
        QCOMPARE(posted.objects.last().toMap().value("resultStatus").toString(), QStringLiteral("6001"));
    }
};

NW_TEST(AppLifeCycleTest)
#include "AppLifeCycleTest.moc"
