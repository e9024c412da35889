#include "LoopbackEndpoints.h"

#include "net/EndpointTable.h"
#include "platform/foundation/Log.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <memory>
#include <vector>

namespace {
const QString kLoopback = QStringLiteral("127.0.0.1");

// Free ports of 127.0.0.1. A server port stays bound (not listening) by this process until the
// next apply(), so that a connection to it is refused at once and no other process (a test side
// by side) can listen there: a request to a role that no simulator took never reaches another
// run's simulator. The other ports are held only until the reservations go, so that they differ
// from each other; then they are free for the simulators and the app to bind.
class PortReservations final {
public:
    explicit PortReservations(QObject* keeper)
        : m_keeper(keeper) {}

    quint16 tcp() {
        auto* socket = new QTcpSocket(m_keeper);
        if (!socket->bind(QHostAddress(kLoopback), 0, QAbstractSocket::DontShareAddress))
            return refused(socket->errorString());
        return socket->localPort();
    }

    quint16 udp() {
        auto socket = std::make_unique<QUdpSocket>();
        if (!socket->bind(QHostAddress(kLoopback), 0, QUdpSocket::DontShareAddress))
            return refused(socket->errorString());
        const quint16 port = socket->localPort();
        m_udp.push_back(std::move(socket));
        return port;
    }

private:
    static quint16 refused(const QString& why) {
        // Port 0 as a destination sends nothing anywhere.
        qCWarning(Log::areaOf(__FILE__), "no free port on 127.0.0.1: %s", qPrintable(why));
        return 0;
    }

    QObject* m_keeper;
    std::vector<std::unique_ptr<QUdpSocket>> m_udp;
};

// What holds this process's server ports: it goes at the next apply(), or with the application.
QPointer<QObject>& keeper() {
    static QPointer<QObject> object;
    return object;
}
} // namespace

void LoopbackEndpoints::apply(OwnPorts ownPorts) {
    using Port = EndpointTable::Port;
    delete keeper().data();
    keeper() = new QObject(QCoreApplication::instance());
    PortReservations free(keeper());
    for (EndpointTable::Server role : EndpointTable::allServers())
        EndpointTable::setServer(role, kLoopback, free.tcp());
    EndpointTable::setPort(Port::GatewayDiscovery, free.udp());
    EndpointTable::setPort(Port::GatewayCommand, free.tcp());
    EndpointTable::setPort(Port::DoorModule, free.tcp());
    const bool chosenNow = ownPorts == OwnPorts::ChosenNow;
    EndpointTable::setPort(Port::GatewayBroadcast, chosenNow ? free.udp() : 0);
    EndpointTable::setPort(Port::GatewayScanLocal, chosenNow ? free.udp() : 0);
    EndpointTable::setPort(Port::GatewayProbeLocal, chosenNow ? free.udp() : 0);
    EndpointTable::setDiscoveryBroadcastAddress(kLoopback);
    EndpointTable::setListenAddress(kLoopback);
    EndpointTable::setDoorModuleHost(kLoopback);
}
