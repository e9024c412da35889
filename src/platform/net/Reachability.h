#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

// Network reachability, in the shape the app's code expects: watchers of an internet host or of
// the local Wi-Fi that post kReachabilityChangedNotification (object: the watcher) when the state
// changes, and the current Wi-Fi network's name and base-station id.
//
// No host is ever probed. The state is process-wide: on Linux it follows QNetworkInformation where
// a backend is present (Wi-Fi and Ethernet count as Wi-Fi, a cellular link as mobile data) and is
// otherwise taken as Wi-Fi. Tests and the sandbox set it with setSimulatedNetwork(), or through the
// environment variable NESTWICK_NETWORK = "wifi[,SSID[,BSSID]]" | "localwifi[,SSID[,BSSID]]" |
// "wwan" | "none". "localwifi" is a Wi-Fi network without internet access (a door module's or a
// gateway's own network): the local Wi-Fi watcher sees Wi-Fi, host and internet watchers see
// nothing.
class Reachability final : public QObject {
    Q_OBJECT
public:
    enum NetworkStatus { NotReachable = 0, ReachableViaWiFi, ReachableViaWWAN };

    static constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

    // Watchers. The caller owns them (give a parent or delete them).
    static Reachability* reachabilityWithHostName(const QString& hostName, QObject* parent = nullptr);
    static Reachability* reachabilityForInternetConnection(QObject* parent = nullptr);
    static Reachability* reachabilityForLocalWiFi(QObject* parent = nullptr);

    bool startNotifier();
    void stopNotifier();
    NetworkStatus currentReachabilityStatus() const;
    QString hostName() const { return m_hostName; }

    // The process-wide state.
    static NetworkStatus networkStatus();
    // {"SSID", "BSSID"} of the current Wi-Fi network; empty when not on Wi-Fi.
    static QVariantMap currentWiFiInfo();
    // Whether the network reaches the internet (false only on a local Wi-Fi without it).
    static bool hasInternetAccess();
    static void setSimulatedNetwork(NetworkStatus status, const QString& ssid = {}, const QString& bssid = {},
                                    bool internetAccess = true);

private:
    Reachability(const QString& hostName, bool localWiFi, QObject* parent);
    void stateChanged();

    QString m_hostName;
    bool m_localWiFi = false;
    bool m_notifying = false;
    NetworkStatus m_lastStatus = NotReachable;
};
