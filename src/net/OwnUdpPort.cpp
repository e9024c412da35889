#include "OwnUdpPort.h"

#include <QHostAddress>
#include <QNetworkProxy>
#include <QUdpSocket>

bool OwnUdpPort::bind(QUdpSocket* socket, EndpointTable::Port port) {
    const quint16 number = EndpointTable::port(port);
    const QUdpSocket::BindMode mode = number == 0 ? QUdpSocket::BindMode(QUdpSocket::DontShareAddress)
                                                  : QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint;
    // The home network's datagrams never go through a proxy; without this, binding asks the
    // system's proxy settings first and waits for the answer (a blocking look-up at launch).
    socket->setProxy(QNetworkProxy::NoProxy);
    return socket->bind(QHostAddress(EndpointTable::listenAddress()), number, mode);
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
