/*
 * Keeps one process-wide network state, from which every watcher derives its own status. The state
 * comes from the environment variable, from QNetworkInformation or from set(), and a change runs
 * from the changed_ signal through stateChanged() of each notifying watcher to a post in the
 * NotificationCenter. A watcher computes its status when asked, so it can be read without
 * startNotifier(), which is needed for the posts alone.
 */
#include "Reachability.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"

#include <QNetworkInformation>

namespace {
// The one network state every watcher reads.
class NetworkState final : public QObject {
    Q_OBJECT
public:
    NetworkState() {
        const QString env = qEnvironmentVariable("NESTWICK_NETWORK");
        if (!env.isEmpty()) {
            // The variable wins over the system, as the constructor returns before a backend is
            // loaded. "localwifi,Door,aa" gives Wi-Fi with SSID "Door", BSSID "aa" and no
            // internet. A kind that is not recognised counts as Wi-Fi with internet, and missing
            // parts become empty strings.
            const QStringList parts = env.split(QLatin1Char(','));
            const QString kind = parts.value(0).trimmed().toLower();
            const Reachability::NetworkStatus s = kind == QLatin1String("none") ? Reachability::NotReachable
                                                  : kind == QLatin1String("wwan")
                                                      ? Reachability::ReachableViaWWAN
                                                      : Reachability::ReachableViaWiFi;
            set(s, parts.value(1), parts.value(2), kind != QLatin1String("localwifi"));
            return;
        }
        if (QNetworkInformation::loadDefaultBackend()) {
            QNetworkInformation* info = QNetworkInformation::instance();
            // Must be set before readSystem(), which returns at once without it.
            m_followSystem = true;
            readSystem();
            connect(info, &QNetworkInformation::reachabilityChanged, this, &NetworkState::readSystem);
            connect(info, &QNetworkInformation::transportMediumChanged, this, &NetworkState::readSystem);
        }
    }

    void set(Reachability::NetworkStatus status, const QString& ssid, const QString& bssid, bool internet) {
        // From here on the system is no longer followed: its signals may stay connected, but
        // readSystem() returns early and cannot overwrite the state set here.
        m_followSystem = false;
        // Only a Wi-Fi network can be one without internet access.
        internet = internet || status != Reachability::ReachableViaWiFi;
        // Compared before the fields are overwritten; the signal goes out after all are stored, so
        // a listener that reads the state back sees the new one.
        const bool changed =
            status != m_status || ssid != m_ssid || bssid != m_bssid || internet != m_internet;
        m_status = status;
        m_internet = internet;
        m_ssid = status == Reachability::ReachableViaWiFi ? ssid : QString();
        m_bssid = status == Reachability::ReachableViaWiFi ? bssid : QString();
        if (changed) Q_EMIT changed_();
    }

    Reachability::NetworkStatus status() const { return m_status; }
    bool internet() const { return m_internet; }
    QString ssid() const { return m_ssid; }
    QString bssid() const { return m_bssid; }

Q_SIGNALS:
    void changed_();

private:
    void readSystem() {
        if (!m_followSystem) return;
        QNetworkInformation* info = QNetworkInformation::instance();
        // Wi-Fi is the fallback: only a disconnected system or a cellular medium chooses
        // otherwise, so an unknown reachability or a wired link ends up here too.
        Reachability::NetworkStatus s = Reachability::ReachableViaWiFi;
        if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
            s = Reachability::NotReachable;
        else if (info->transportMedium() == QNetworkInformation::TransportMedium::Cellular)
            s = Reachability::ReachableViaWWAN;
        // A network that reaches only the local link or site has no internet access.
        const QNetworkInformation::Reachability r = info->reachability();
        const bool internet =
            s != Reachability::ReachableViaWiFi ||
            (r != QNetworkInformation::Reachability::Local && r != QNetworkInformation::Reachability::Site);
        // Compares the mapped values, not the system's: a step from Local to Site on Wi-Fi is
        // Wi-Fi without internet both times and emits nothing.
        if (s != m_status || internet != m_internet) {
            m_status = s;
            m_internet = internet;
            Q_EMIT changed_();
        }
    }

    bool m_followSystem = false;
    // With the internet flag below, this is the state that holds when there is neither an
    // environment variable nor a backend.
    Reachability::NetworkStatus m_status = Reachability::ReachableViaWiFi;
    bool m_internet = true;
    QString m_ssid;
    QString m_bssid;
};

NetworkState* networkState() {
    return Singleton<NetworkState>::instance();
}
} // namespace

Reachability::Reachability(const QString& hostName, bool localWiFi, QObject* parent)
    : QObject(parent)
    , m_hostName(hostName)
    , m_localWiFi(localWiFi) {
    m_lastStatus = currentReachabilityStatus();
}

Reachability* Reachability::reachabilityWithHostName(const QString& hostName, QObject* parent) {
    return new Reachability(hostName, false, parent);
}

Reachability* Reachability::reachabilityForInternetConnection(QObject* parent) {
    return new Reachability(QString(), false, parent);
}

Reachability* Reachability::reachabilityForLocalWiFi(QObject* parent) {
    return new Reachability(QString(), true, parent);
}

bool Reachability::startNotifier() {
    // A second start must not connect again: Qt calls a slot once per connection, so each change
    // would be posted twice.
    if (m_notifying) return true;
    m_notifying = true;
    m_lastStatus = currentReachabilityStatus();
    connect(networkState(), &NetworkState::changed_, this, &Reachability::stateChanged);
    return true;
}

void Reachability::stopNotifier() {
    if (!m_notifying) return;
    m_notifying = false;
    disconnect(networkState(), &NetworkState::changed_, this, &Reachability::stateChanged);
}

// The same state reads differently by watcher. On Wi-Fi without internet the local Wi-Fi watcher
// gives ReachableViaWiFi and the others NotReachable; on mobile data the local one gives
// NotReachable and the others ReachableViaWWAN. The host name plays no part.
Reachability::NetworkStatus Reachability::currentReachabilityStatus() const {
    const NetworkStatus s = networkState()->status();
    if (m_localWiFi) return s == ReachableViaWiFi ? ReachableViaWiFi : NotReachable;
    return networkState()->internet() ? s : NotReachable;
}

void Reachability::stateChanged() {
    // Like the phone's watchers, every change of the network is reported, also one that leaves
    // this watcher's own status as it was (another Wi-Fi network, say).
    m_lastStatus = currentReachabilityStatus();
    NotificationCenter::defaultCenter()->post(QString::fromLatin1(kReachabilityChangedNotification),
                                              QVariant::fromValue<QObject*>(this));
}

Reachability::NetworkStatus Reachability::networkStatus() {
    return networkState()->status();
}

// Empty also on Wi-Fi when neither name nor id is known, as readSystem() fills in neither. With
// one of them known both keys are present, the other value empty.
QVariantMap Reachability::currentWiFiInfo() {
    if (networkState()->status() != ReachableViaWiFi ||
        (networkState()->ssid().isEmpty() && networkState()->bssid().isEmpty()))
        return {};
    return {{QStringLiteral("SSID"), networkState()->ssid()},
            {QStringLiteral("BSSID"), networkState()->bssid()}};
}

// The internet flag alone would not do: it is true also for NotReachable, since set() and
// readSystem() clear it on Wi-Fi only.
bool Reachability::hasInternetAccess() {
    return networkState()->status() != NotReachable && networkState()->internet();
}

void Reachability::setSimulatedNetwork(NetworkStatus status, const QString& ssid, const QString& bssid,
                                       bool internetAccess) {
    // For watchers living on the calling thread, stateChanged() has run by the time this returns.
    networkState()->set(status, ssid, bssid, internetAccess);
}

#include "Reachability.moc"
