#include "PVAPTypeTester.h"

#include "GatewayCodec.h"
#include "GatewayCommand.h"
#include "PVSHAPHelper.h"
#include "PVSHCommonMSg.h"
#include "net/EndpointTable.h"
#include "net/OwnUdpPort.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "shell/PVAppDelegate.h"
#include "store/UserDefaultsKeys.h"

#include <QHostAddress>
#include <QTimer>
#include <QUdpSocket>

namespace {
// An IPv4 sender as its dotted text, also when a dual-stack socket reports it IPv4-mapped.
QString addressText(const QHostAddress& address) {
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4).toString() : address.toString();
}
} // namespace

PVAPTypeTester::PVAPTypeTester() = default;

PVAPTypeTester::~PVAPTypeTester() = default;

PVAPTypeTester* PVAPTypeTester::sharedInstance() {
    return Singleton<PVAPTypeTester>::instance();
}

void PVAPTypeTester::testApConnectLocal(double wait) {
    endProbe();
    m_lastAnswer.reset();
    auto* socket = new QUdpSocket(this);
    m_socket = socket;
    if (!OwnUdpPort::bind(socket, EndpointTable::Port::GatewayProbeLocal))
        Log::write(QStringLiteral("gateway probe: binding to port: %1").arg(socket->errorString()));
    // A datagram that ends the probe closes the socket, which ends the reading.
    OwnUdpPort::receive(socket, this, [this](const QByteArray& datagram, const QHostAddress& sender) {
        udpSocketDidReceiveData(datagram, sender);
    });
    // Qt's UDP sockets may broadcast from the start; the datagram goes out at once or not at all,
    // well within the send time-out.
    const QByteArray discovery = GatewayCommand(QStringLiteral("SCN"))
                                     .text(QStringLiteral("UI"), PVSHCommonMSg::share()->getSHUserID())
                                     .toString()
                                     .toUtf8();
    if (socket->writeDatagram(discovery, QHostAddress(EndpointTable::discoveryBroadcastAddress()),
                              EndpointTable::port(EndpointTable::Port::GatewayDiscovery)) < 0)
        Log::write(
            QStringLiteral("gateway probe: the discovery was not sent: %1").arg(socket->errorString()));
    m_timeout = Timer::answerTimer(wait, false, this, [this] { didFindApWithMacAddress({}); });
    // A probe a tap started holds its control until the probe ends.
    ActivationGuard::holdCurrent(m_timeout);
}

void PVAPTypeTester::udpSocketDidReceiveData(const QByteArray& data, const QHostAddress& address) {
    if (!m_socket) return;
    // Not a gateway's answer (the probe's own broadcast, say): the probe waits on.
    const QString text = QString::fromUtf8(data);
    if (!text.contains(QLatin1String("MC")) || !text.contains(QLatin1String("SCN"))) return;
    Log::write(QStringLiteral("string contains mac!"));
    std::optional<QVariantMap> answer = GatewayCodec::decode(data);
    if (!answer) {
        Log::write(QStringLiteral("gateway probe: the answer is no JSON object"));
        didFindApWithMacAddress({});
        return;
    }
    answer->insert(QStringLiteral("ip"), addressText(address));
    didFindApWithMacAddress(answer);
}

void PVAPTypeTester::didFindApWithMacAddress(const std::optional<QVariantMap>& answer) {
    endProbe();
    m_lastAnswer = answer;
    PVAppDelegate* app = PVAppDelegate::shared();
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    if (!answer) {
        // No MQTT connect starts here: the next command starts it.
        if (defaults->stringForKey(UserDefaultsKeys::IsAPExist) == QLatin1String("1"))
            app->setServerOrWifi(PVAppDelegate::kLinkServer);
        Q_EMIT probeEnded(false);
        return;
    }
    // The gateway is at home: the MQTT link closes (once connected, when a connect is under way),
    // and a command still pending for it goes.
    app->closeMqttLinkAtHome();
    const QString id =
        Foundation::textOf(answer->value(QStringLiteral("DA")).toMap().value(QStringLiteral("ID")));
    if (id.isEmpty() || id == QLatin1String("NULL")) {
        app->setServerOrWifi(PVAppDelegate::kLinkNullAP);
        PVSHAPHelper::saveAPExists(QStringLiteral("0"));
    } else {
        app->setServerOrWifi(PVAppDelegate::kLinkWifi);
        app->setNoNetWork(false);
        PVSHAPHelper::saveAPExists(QStringLiteral("1"));
    }
    defaults->synchronize();
    PVSHAPHelper::saveHost(Foundation::textOf(answer->value(QStringLiteral("ip"))));
    Q_EMIT probeEnded(true);
}

void PVAPTypeTester::endProbe() {
    // The time-out and the socket may be the ones whose call is running: they go once it is done.
    if (m_timeout) {
        m_timeout->stop();
        m_timeout->deleteLater();
    }
    m_timeout = nullptr;
    if (m_socket) {
        m_socket->close();
        m_socket->deleteLater();
    }
    m_socket = nullptr;
}
