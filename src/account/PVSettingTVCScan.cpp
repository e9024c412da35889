// The settings page's gateway scan (see PVSettingTVC.h).
#include "PVSettingTVC.h"

#include "gateway/PVSHCommonMSg.h"
#include "gateway/SmartHomeLinkScenes.h"
#include "net/EndpointTable.h"
#include "net/OwnUdpPort.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "shell/SceneLink.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

namespace {
// The class's one scan socket; it lives with the application and is replaced at each scan.
QPointer<QUdpSocket>& sharedSocket() {
    static QPointer<QUdpSocket> socket;
    return socket;
}

QByteArray scanMessage(const QString& houseKey) {
    return QJsonDocument(
               QJsonObject{{QStringLiteral("MT"), QStringLiteral("SCN")}, {QStringLiteral("UI"), houseKey}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

QString PVSettingTVC::gatewayAddressOf(const QNetworkDatagram& answer) {
    const QHostAddress sender = answer.senderAddress();
    // No gateway answers from no address, nor from the unspecified one ("::", "0.0.0.0").
    if (sender.isNull() || sender.isEqual(QHostAddress::AnyIPv6, QHostAddress::ConvertV4MappedToIPv4) ||
        sender.isEqual(QHostAddress::AnyIPv4, QHostAddress::ConvertV4MappedToIPv4))
        return QString();
    bool isIPv4 = false;
    const quint32 ipv4 = sender.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : sender.toString();
}

QUdpSocket* PVSettingTVC::scanSocket() {
    return sharedSocket();
}

void PVSettingTVC::scanForGateway() {
    const QString network = PVSHCommonMSg::share()->GetCurrntNet();
    if (network != QLatin1String("wifi") && network != QLatin1String("localWifi")) {
        StatusMessage::show(kNoGateway);
        return;
    }
    ProgressHUD::showClosable(RequestIndicator::kBusyStatus);
    m_scanShowing = ProgressHUD::showing();
    stopWifiTimer();
    m_wifiTimer = Timer::answerTimer(kScanSeconds, false, this, [this] { wifiTime(); });
    // The scan's tap has acted until the scan ends: a quick second tap scans nothing more.
    ActivationGuard::holdCurrent(m_wifiTimer);
    UDPGetTCPIP();
}

void PVSettingTVC::UDPGetTCPIP() {
    // The previous scan's socket goes first, so that the new one can have the scan port.
    delete sharedSocket().data();
    auto* socket = new QUdpSocket(QCoreApplication::instance());
    sharedSocket() = socket;
    m_scanSocket = socket;
    connect(socket, &QUdpSocket::readyRead, this, [this, socket] { udpSocketDidReceiveData(socket); });
    // Bound by the rule of the app's own UDP ports. A bind failure is ignored (the scan goes out
    // from a port the system picks), so the socket's errors are heard only once the bind is over:
    // a taken scan port raises one inside bind().
    if (!OwnUdpPort::bind(socket, EndpointTable::Port::GatewayScanLocal))
        Log::write(QStringLiteral("gateway scan: port %1 not bound: %2")
                       .arg(EndpointTable::port(EndpointTable::Port::GatewayScanLocal))
                       .arg(socket->errorString()));
    connect(socket, &QUdpSocket::errorOccurred, this, [this, socket] { udpSocketDidCloseWithError(socket); });
    const QByteArray message = scanMessage(PVSHCommonMSg::share()->getSHUserID());
    Log::write(QStringLiteral("gateway scan: %1").arg(QString::fromUtf8(message)));
    socket->writeDatagram(message, QHostAddress(EndpointTable::discoveryBroadcastAddress()),
                          EndpointTable::port(EndpointTable::Port::GatewayDiscovery));
}

void PVSettingTVC::udpSocketDidReceiveData(QUdpSocket* socket) {
    // One datagram per scan: the first gateway to answer is the one; later answers stay unread.
    if (socket != sharedSocket() || socket->property("answered").toBool() || !socket->hasPendingDatagrams())
        return;
    socket->setProperty("answered", true);
    const QNetworkDatagram datagram = socket->receiveDatagram();
    stopWifiTimer();
    m_serverIP = gatewayAddressOf(datagram);
    Log::write(QStringLiteral("gateway scan: answer from %1: %2")
                   .arg(m_serverIP, QString::fromUtf8(datagram.data())));
    if (m_serverIP.isEmpty()) {
        ProgressHUD::showError(kConnectGatewayWifi, 1.0);
        return;
    }
    openGatewaySettings();
}

void PVSettingTVC::udpSocketDidCloseWithError(QUdpSocket* socket) {
    if (socket != sharedSocket()) return;
    Log::write(QStringLiteral("gateway scan: socket closed: %1").arg(socket->errorString()));
    socket->close();
    stopWifiTimer();
    ProgressHUD::showError(kConnectGatewayWifi, 1.0);
}

void PVSettingTVC::stopScan() {
    // Its socket goes with it: an answer that comes once the page has left is heard by nobody.
    // (Later, not at once: the page may leave from inside the socket's own signal.)
    if (m_scanSocket && m_scanSocket == sharedSocket()) {
        disconnect(m_scanSocket, nullptr, this, nullptr);
        m_scanSocket->close();
        m_scanSocket->deleteLater();
        sharedSocket() = nullptr;
    }
    m_scanSocket = nullptr;
}

void PVSettingTVC::openGatewaySettings() {
    // The late answer opens the gateway settings only over this page, and takes down only the
    // scan's own indicator.
    if (!PageInFront::shows(this)) return;
    ViewController* page = SceneLink::instantiate(SmartHomeLinkScenes::kApSetting);
    if (!page) return; // told in the busy indicator's place
    page->setProperty("serverIP", m_serverIP);
    NavigationController* nav = navigationController();
    if (!nav) {
        delete page;
        return;
    }
    nav->pushViewController(page, true);
    ProgressHUD::dismissShowing(m_scanShowing);
}

void PVSettingTVC::wifiTime() {
    stopWifiTimer();
    StatusMessage::show(kNoGateway);
}

void PVSettingTVC::stopWifiTimer() {
    if (!m_wifiTimer) return;
    m_wifiTimer->stop();
    m_wifiTimer->deleteLater(); // it may be the timer that is firing now
    m_wifiTimer = nullptr;
}
