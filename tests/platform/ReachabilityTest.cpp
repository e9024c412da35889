/*
 * Sets a simulated network through Reachability's static calls and checks what a host watcher, a
 * local Wi-Fi watcher and the static queries report. The first test asks for the status directly,
 * row by row; the second starts and stops notifiers and collects the sender of each change. init()
 * runs before each test function and each data row, so every case begins from
 * TestSupport::freshState().
 */
#include "platform/net/Reachability.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/TestSupport.h"

#include <QTest>

class ReachabilityTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void watchersFollowTheNetwork_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("internet");
        QTest::addColumn<int>("localWiFi");
        QTest::addColumn<bool>("hasWiFiInfo");
        QTest::addColumn<bool>("internetAccess");
        QTest::newRow("wifi") << int(Reachability::ReachableViaWiFi) << int(Reachability::ReachableViaWiFi)
                              << int(Reachability::ReachableViaWiFi) << true << true;
        // A door module's or a gateway's own network: Wi-Fi, but no internet.
        QTest::newRow("local wifi") << int(Reachability::ReachableViaWiFi) << int(Reachability::NotReachable)
                                    << int(Reachability::ReachableViaWiFi) << true << false;
        QTest::newRow("mobile") << int(Reachability::ReachableViaWWAN) << int(Reachability::ReachableViaWWAN)
                                << int(Reachability::NotReachable) << false << true;
        // internetAccess stays true although there is no network: hasInternetAccess() must still
        // be false, as the expected value needs both.
        QTest::newRow("none") << int(Reachability::NotReachable) << int(Reachability::NotReachable)
                              << int(Reachability::NotReachable) << false << true;
    }
    void watchersFollowTheNetwork() {
        QFETCH(int, status);
        QFETCH(int, internet);
        QFETCH(int, localWiFi);
        QFETCH(bool, hasWiFiInfo);
        QFETCH(bool, internetAccess);
        QObject owner;
        // Both watchers exist before the network is set and neither starts its notifier, so the
        // status must follow the network without one.
        Reachability* host = Reachability::reachabilityWithHostName(QStringLiteral("probe.example"), &owner);
        Reachability* wifi = Reachability::reachabilityForLocalWiFi(&owner);
        // The mobile and none rows pass the same SSID and BSSID as the Wi-Fi rows, so the empty
        // currentWiFiInfo() expected there shows that the names count only on Wi-Fi.
        Reachability::setSimulatedNetwork(Reachability::NetworkStatus(status), QStringLiteral("estate-5G"),
                                          QStringLiteral("a0:b1:c2:d3:e4:f5"), internetAccess);
        QCOMPARE(int(host->currentReachabilityStatus()), internet);
        QCOMPARE(Reachability::hasInternetAccess(), status != Reachability::NotReachable && internetAccess);
        QCOMPARE(int(wifi->currentReachabilityStatus()), localWiFi);
        const QVariantMap info = Reachability::currentWiFiInfo();
        QCOMPARE(!info.isEmpty(), hasWiFiInfo);
        if (hasWiFiInfo) {
            QCOMPARE(info.value(QStringLiteral("SSID")).toString(), QStringLiteral("estate-5G"));
            QCOMPARE(info.value(QStringLiteral("BSSID")).toString(), QStringLiteral("a0:b1:c2:d3:e4:f5"));
        }
    }

    void changesAreNotifiedByStartedWatchers() {
        // Set before the notifier starts, so that repeating the same network below is no change.
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, QStringLiteral("home"),
                                          QStringLiteral("1"));
        QObject owner;
        Reachability* started = Reachability::reachabilityForLocalWiFi(&owner);
        Reachability* quiet = Reachability::reachabilityWithHostName(QStringLiteral("probe.example"), &owner);
        started->startNotifier();
        QList<QObject*> senders;
        // Nothing runs the event loop between a change and its check, so the notifications must
        // arrive before setSimulatedNetwork() returns.
        NotificationCenter::defaultCenter()->addObserver(
            &owner, QString::fromLatin1(Reachability::kReachabilityChangedNotification),
            [&](const Notification& n) { senders << n.objectPointer(); });

        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, QStringLiteral("home"),
                                          QStringLiteral("1"));
        QVERIFY(senders.isEmpty()); // nothing changed
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, QStringLiteral("cafe"),
                                          QStringLiteral("2"));
        Reachability::setSimulatedNetwork(Reachability::NotReachable);
        // Home to cafe keeps the status but changes SSID and BSSID, which counts as one change;
        // losing the network is the second. The host watcher has not started, so it sends nothing.
        QCOMPARE(senders, (QList<QObject*>{started, started}));
        QCOMPARE(started->currentReachabilityStatus(), Reachability::NotReachable);

        started->stopNotifier();
        quiet->startNotifier();
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWWAN);
        // Only the host watcher adds an entry now: 2 + 1 = 3.
        QCOMPARE(senders.size(), 3);
        QCOMPARE(senders.last(), quiet);

        // Losing the internet on the same Wi-Fi is a change too.
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, QStringLiteral("door"),
                                          QStringLiteral("3"));
        Reachability::setSimulatedNetwork(Reachability::ReachableViaWiFi, QStringLiteral("door"),
                                          QStringLiteral("3"), false);
        // Joining door is the fourth notification and losing its internet the fifth.
        QCOMPARE(senders.size(), 5);
        QCOMPARE(quiet->currentReachabilityStatus(), Reachability::NotReachable);
    }
};

NW_TEST(ReachabilityTest)
#include "ReachabilityTest.moc"
