// AppDelegate: the smart-home link's start: the link choice for the current house, the
// reachability handler and the gateway broadcast listener.
//
// What this build does not do yet, each in a step of its own below so that the smart-home link
// fills it in place: the MQTT connect (MQTTLoginServer), the probe for the gateway on the home
// network (startLanProbe), and the reading of the gateway's broadcasts (udpSocketDidReceiveData).
// None of them reports anything it did not do: the link is never marked connected, no gateway
// answer is made up, and broadcasts are only logged.
#include "AppDelegate.h"

#include "net/AppHTTPClient.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "smarthome/link/PVSHCommonMSg.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"

#include <QHostAddress>
#include <QUdpSocket>

namespace {
QString apExists() {
    return UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist);
}

void setAPExists(const QString& value) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(value, UserDefaultsKeys::IsAPExist);
    defaults->synchronize();
}
} // namespace

void AppDelegate::MQTTLogin(const Notification* notification) {
    Q_UNUSED(notification);
    m_noNetWork = false;
    scanSerViceAp(QStringLiteral("0"));
}

void AppDelegate::scanSerViceAp(const QVariant& argument) {
    Q_UNUSED(argument);
    // A user without a bound house has no smart-home link.
    if (PVSHCommonMSg::share()->getUserInfoAndBindInfo().value(QStringLiteral("bind")).toList().isEmpty())
        return;
    m_bConnected.store(false);
    const QString net = PVSHCommonMSg::share()->GetCurrntNet();
    if (net == QLatin1String("localWifi")) {
        m_serverOrWifi = QStringLiteral("wifi");
        startLanProbe();
    } else if (net == QLatin1String("notNetwork")) {
        m_noNetWork = true;
        NotificationCenter::defaultCenter()->post(NotificationNames::APNetworkChang,
                                                  QStringLiteral("noNetwork"));
    } else if (net == QLatin1String("3G") || net == QLatin1String("wifi")) {
        const bool onWifi = net == QLatin1String("wifi");
        if (apExists() == QLatin1String("0")) {
            queryCloudForGateway(onWifi);
        } else {
            m_serverOrWifi = QStringLiteral("server");
            MQTTLoginServer();
            if (onWifi) startLanProbe();
        }
    }
}

void AppDelegate::queryCloudForGateway(bool thenProbe) {
    const QVariantMap body{{QStringLiteral("method"), QStringLiteral("query_ap")},
                           {QStringLiteral("house_id"), PVSHCommonMSg::share()->getSHUserID()}};
    QPointer<AppDelegate> self(this);
    AppHTTPClient::shareSmartHomeBindAP()->postMethod(
        QStringLiteral("query"), body,
        [self, thenProbe](const QVariant& reply) {
            if (!self) return;
            if (Foundation::describe(reply.toMap().value(QStringLiteral("ret"))) == QLatin1String("200")) {
                self->m_serverOrWifi = QStringLiteral("server");
                self->MQTTLoginServer();
                setAPExists(QStringLiteral("1"));
            } else {
                setAPExists(QStringLiteral("0"));
                self->m_serverOrWifi = QStringLiteral("noNetWork");
            }
            if (thenProbe) self->startLanProbe();
        },
        [self, thenProbe](const QString& failure) {
            Log::write(QStringLiteral("gateway query: %1").arg(failure));
            setAPExists(QStringLiteral("0"));
            if (!self) return;
            self->m_serverOrWifi = QStringLiteral("noNetWork");
            if (thenProbe) self->startLanProbe();
        },
        false);
}

void AppDelegate::MQTTLoginServer() {
    // The MQTT connect for the current house is the MQTT link's; without it the link stays
    // unconnected and commands find it down.
    Log::write(QStringLiteral("MQTT link: no MQTT client in this build; %1 stays unconnected")
                   .arg(PVSHCommonMSg::share()->getSHUserID()));
}

void AppDelegate::startLanProbe() {
    // The gateway probe on the home network; without it no gateway answers and the mode stays as
    // the link choice set it.
    Log::write(QStringLiteral("gateway probe: no home-network probe in this build"));
}

void AppDelegate::reachabilityChangedApp(const Notification* notification) {
    Q_UNUSED(notification);
    if (UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) {
        m_noNetWork = false;
        scanSerViceAp(QStringLiteral("1"));
        if (Reachability::networkStatus() == Reachability::ReachableViaWiFi) {
            const QVariantMap now = getWifiMac();
            if (now.value(QStringLiteral("SSID")) != m_wifiDic.value(QStringLiteral("SSID")) ||
                now.value(QStringLiteral("BSSID")) != m_wifiDic.value(QStringLiteral("BSSID")))
                m_wifiAndWifi = false;
            m_wifiDic = now;
        } else {
            m_wifiDic = QVariantMap();
            m_wifiAndWifi = false;
        }
        NotificationCenter::defaultCenter()->post(NotificationNames::ChangeNetWork);
    }
    NotificationCenter::defaultCenter()->post(NotificationNames::KWifiOpenDoorNotification);
}

void AppDelegate::startUpdServer() {
    delete m_udpSocket.data();
    auto* socket = new QUdpSocket(this);
    m_udpSocket = socket;
    const QHostAddress address(EndpointTable::listenAddress());
    const quint16 port = EndpointTable::port(EndpointTable::Port::GatewayBroadcast);
    // The gateway's port is shared with the phone's other listeners on it; a port the system
    // picks (0) is this socket's alone, so it is never handed to another listener as well.
    const QUdpSocket::BindMode mode = port == 0 ? QUdpSocket::BindMode(QUdpSocket::DontShareAddress)
                                                : QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint;
    if (!socket->bind(address, port, mode)) {
        Log::write(QStringLiteral("Binding to port : %1").arg(socket->errorString()));
        socket->close();
        return;
    }
    // Broadcasts reach a bound socket without joining a group; the gateway's broadcast address is
    // asked for as a group all the same, and the system refuses it (it is no multicast group).
    if (!socket->joinMulticastGroup(QHostAddress(EndpointTable::discoveryBroadcastAddress())))
        Log::write(QStringLiteral("Error joinMulticastGroup:%1").arg(socket->errorString()));
    connect(socket, &QUdpSocket::readyRead, this, [this, socket] {
        while (socket->hasPendingDatagrams()) {
            QHostAddress sender;
            QByteArray datagram(int(socket->pendingDatagramSize()), Qt::Uninitialized);
            const qint64 size = socket->readDatagram(datagram.data(), datagram.size(), &sender);
            if (size < 0) break;
            datagram.truncate(int(size));
            udpSocketDidReceiveData(datagram, sender);
        }
    });
}

void AppDelegate::udpSocketDidReceiveData(const QByteArray& data, const QHostAddress& address) {
    // Reading the gateway's broadcasts (state changes and alarms) is the smart-home link's.
    Log::write(QStringLiteral("gateway broadcast from %1 (%2 bytes) not read in this build")
                   .arg(address.toString())
                   .arg(data.size()));
}
