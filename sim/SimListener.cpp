/*
 * Turns an accepted descriptor into a pending connection, at once for plain TCP and after the
 * handshake for TLS.
 */
#include "sim/SimListener.h"

#include <QSslSocket>

void SimListener::incomingConnection(qintptr descriptor) {
    if (!usesTls()) return QTcpServer::incomingConnection(descriptor);
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setSslConfiguration(m_tls);
    connect(socket, &QSslSocket::encrypted, this, [this, socket] {
        // Removes both handlers, so a later error on the handed-out socket is not counted as a
        // failed handshake.
        socket->disconnect(this);
        addPendingConnection(socket);
    });
    // Before the handshake is done any error ends the connection: it never reaches the simulator.
    connect(socket, &QSslSocket::errorOccurred, this, [this, socket] {
        socket->disconnect(this);
        socket->abort();
        // Deferred, because this runs inside the socket's own signal.
        socket->deleteLater();
        ++m_failedHandshakes;
        Q_EMIT handshakeFailed();
    });
    socket->startServerEncryption();
}
