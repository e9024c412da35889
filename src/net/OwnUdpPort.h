#pragma once

#include "EndpointTable.h"

#include <QByteArray>
#include <functional>

class QHostAddress;
class QObject;
class QUdpSocket;

// The app's own UDP sockets (the gateway broadcast listener, the probe's local port, the settings
// page's gateway scan) bind on the endpoint table's listening address at their entry's port.
namespace OwnUdpPort {

// Binds the socket, never through a proxy; false, with the reason in the socket's errorString(), when it
// cannot. A fixed port is shared with the phone's other sockets on it (the probe's port is the gateway's
// discovery port, where every phone of the home network listens); a port the system picks (0) is this
// socket's alone, so it is never handed to another socket as well.
bool bind(QUdpSocket* socket, EndpointTable::Port port);

// The port the socket bound last for the entry holds, while it is still bound; 0 when there is
// none. Where the entry says 0 this is the only way to know which port the system picked.
quint16 boundPort(EndpointTable::Port port);

// Hands every datagram that arrives on the socket, with its sender, to `receive`, in arrival order
// on the socket's thread, while `context` lives; it stops when the socket is closed.
void receive(QUdpSocket* socket, QObject* context,
             std::function<void(const QByteArray& datagram, const QHostAddress& sender)> receive);

} // namespace OwnUdpPort
