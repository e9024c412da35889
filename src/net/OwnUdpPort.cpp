#include "OwnUdpPort.h"

#include <QHostAddress>
#include <QMap>
#include <QNetworkProxy>
#include <QPointer>
#include <QUdpSocket>

namespace {
// The socket bound last for each entry.
QMap<EndpointTable::Port, QPointer<QUdpSocket>>& lastBound() {
    static QMap<EndpointTable::Port, QPointer<QUdpSocket>> sockets;
    return sockets;
}
} // namespace

bool OwnUdpPort::bind(QUdpSocket* socket, EndpointTable::Port port) {
    const quint16 number = EndpointTable::port(port);
    const QUdpSocket::BindMode mode = number == 0 ? QUdpSocket::BindMode(QUdpSocket::DontShareAddress)
                                                  : QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint;
    // The home network's datagrams never go through a proxy; without this, binding asks the
    // system's proxy settings first and waits for the answer (a blocking look-up at launch).
    socket->setProxy(QNetworkProxy::NoProxy);
    if (!socket->bind(QHostAddress(EndpointTable::listenAddress()), number, mode)) return false;
    lastBound().insert(port, socket);
    return true;
}

quint16 OwnUdpPort::boundPort(EndpointTable::Port port) {
    const QUdpSocket* socket = lastBound().value(port);
    return socket && socket->state() == QAbstractSocket::BoundState ? socket->localPort() : 0;
}

void OwnUdpPort::receive(
    QUdpSocket* socket, QObject* context,
    std::function<void(const QByteArray& datagram, const QHostAddress& sender)> receive) {
    QObject::connect(socket, &QUdpSocket::readyRead, context, [socket, receive = std::move(receive)] {
        // The receiver may close the socket (an answer that ends a probe): then nothing more is read.
        while (socket->state() == QAbstractSocket::BoundState && socket->hasPendingDatagrams()) {
            QHostAddress sender;
            QByteArray datagram(int(socket->pendingDatagramSize()), Qt::Uninitialized);
            const qint64 size = socket->readDatagram(datagram.data(), datagram.size(), &sender);
            if (size < 0) break;
            datagram.truncate(int(size));
            receive(datagram, sender);
        }
    });
}
