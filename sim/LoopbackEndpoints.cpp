#include "LoopbackEndpoints.h"

#include "net/EndpointTable.h"

#include <QTcpServer>
#include <QUdpSocket>
#include <memory>
#include <vector>

namespace {
const QString kLoopback = QStringLiteral("127.0.0.1");

// Free ports of 127.0.0.1, each held until the reservations go, so that the ports handed out
// differ from each other; then they are free for the simulators and the app to bind.
class PortReservations final {
public:
    quint16 tcp() {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(QHostAddress(kLoopback))) return refused(server->errorString());
        const quint16 port = server->serverPort();
        m_tcp.push_back(std::move(server));
        return port;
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
        qWarning("no free port on 127.0.0.1: %s", qPrintable(why));
        return 0;
    }

    std::vector<std::unique_ptr<QTcpServer>> m_tcp;
    std::vector<std::unique_ptr<QUdpSocket>> m_udp;
};
} // namespace

void LoopbackEndpoints::apply(OwnPorts ownPorts) {
    using Port = EndpointTable::Port;
    PortReservations free;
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
