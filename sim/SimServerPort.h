#pragma once

#include <QSslConfiguration>
#include <functional>

class QObject;
class QTcpSocket;
class SimListener;

// The listening side of a TCP simulator on 127.0.0.1. listen() puts a new listener (a SimListener,
// plain or TLS) at a port in place of the one before, which goes with the connections it still
// holds, and hands every connection it takes to the simulator; the port it got is kept, so that the
// simulator can refuse connections for a while and then listen there again.
class SimServerPort final {
public:
    using Accept = std::function<void(QTcpSocket* socket)>;

    // The listeners are children of `owner`; each connection, a child of its listener, goes to
    // `accept` as soon as it is ready (with TLS: once its handshake is done).
    SimServerPort(QObject* owner, Accept accept);

    // TLS with this configuration for the listeners of later listen()s; a null configuration:
    // plain TCP.
    void setTls(const QSslConfiguration& configuration) { m_tls = configuration; }
    // Listens on 127.0.0.1; port 0 picks a free one. False when it cannot: port() still tells the
    // port before.
    bool listen(quint16 port);
    quint16 port() const { return m_port; }
    // Refusing: stops listening, so connects are refused, while a socket bound to the port (not
    // listening) keeps other listeners from taking it; then listens on the same port again.
    bool setRefusing(bool refusing);
    // In place of the listener, one at the same port that takes no connection, its queue (backlog
    // 0, accepting paused) filled by one connection of its own: a connect to the port gets no
    // answer at all (not even a refusal) and never completes.
    bool listenWithoutAccepting();

    // The listener now; none before the first listen().
    SimListener* listener() const { return m_listener; }

private:
    SimListener* replaceListener();

    QObject* m_owner;
    Accept m_accept;
    QSslConfiguration m_tls;
    SimListener* m_listener = nullptr;
    QTcpSocket* m_portHolder = nullptr;
    quint16 m_port = 0;
};
