#pragma once

#include <QSslConfiguration>
#include <QTcpServer>

// The listening socket of a simulator, plain TCP or TLS. With a server configuration set (its
// certificate chain and private key), each connection accepted after that is a QSslSocket that is
// handed out only once its handshake is done; a connection whose handshake fails (a client that
// does not trust the certificate, or that speaks no TLS) is dropped and counted. Connections are
// taken with nextPendingConnection() on pendingConnectionAvailable(), in both modes.
class SimListener final : public QTcpServer {
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;

    // TLS with this configuration for the connections accepted from now on; a null configuration:
    // plain TCP again.
    void setTls(const QSslConfiguration& configuration) { m_tls = configuration; }
    bool usesTls() const { return !m_tls.isNull(); }
    // Handshakes that failed so far.
    int failedHandshakes() const { return m_failedHandshakes; }

Q_SIGNALS:
    void handshakeFailed();

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QSslConfiguration m_tls;
    int m_failedHandshakes = 0;
};
