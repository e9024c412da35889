#include "sim/SimServerPort.h"

#include "sim/SimListener.h"

#include <QHostAddress>
#include <QTcpSocket>

SimServerPort::SimServerPort(QObject* owner, Accept accept)
    : m_owner(owner)
    , m_accept(std::move(accept)) {}

SimListener* SimServerPort::replaceListener() {
    delete m_portHolder;
    m_portHolder = nullptr;
    delete m_listener;
    m_listener = new SimListener(m_owner);
    return m_listener;
}

bool SimServerPort::listen(quint16 port) {
    SimListener* listener = replaceListener();
    listener->setTls(m_tls);
    QObject::connect(listener, &QTcpServer::pendingConnectionAvailable, m_owner, [this, listener] {
        while (QTcpSocket* socket = listener->nextPendingConnection())
            m_accept(socket);
    });
    if (!listener->listen(QHostAddress::LocalHost, port)) return false;
    m_port = listener->serverPort();
    return true;
}

bool SimServerPort::setRefusing(bool refusing) {
    if (refusing) {
        if (!m_listener) return true;
        const bool wasListening = m_listener->isListening();
        m_listener->close();
        if (!wasListening || m_portHolder) return true;
        m_portHolder = new QTcpSocket(m_owner);
        // Not shared, so that no listener can take the port; while connections it accepted are
        // still open on the port, only a shared bind is possible, which still keeps the port from
        // being handed out to a listener that asks for any free one.
        return m_portHolder->bind(QHostAddress::LocalHost, m_port, QAbstractSocket::DontShareAddress) ||
               m_portHolder->bind(QHostAddress::LocalHost, m_port, QAbstractSocket::ReuseAddressHint);
    }
    delete m_portHolder;
    m_portHolder = nullptr;
    return m_listener && (m_listener->isListening() || m_listener->listen(QHostAddress::LocalHost, m_port));
}

bool SimServerPort::listenWithoutAccepting() {
    SimListener* listener = replaceListener();
    listener->setListenBacklogSize(0);
    if (!listener->listen(QHostAddress::LocalHost, m_port)) return false;
    m_port = listener->serverPort();
    listener->pauseAccepting();
    auto* queueFiller = new QTcpSocket(listener);
    queueFiller->connectToHost(QHostAddress::LocalHost, m_port);
    return queueFiller->waitForConnected(5000);
}
