#pragma once

#include "sim/SimServerPort.h"
#include "sim/broker/MqttPacket.h"
#include "sim/gateway/GatewayScript.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSslConfiguration>
#include <QString>

class QTcpSocket;

// The MQTT broker of the smart-home cloud on 127.0.0.1, for tests, the benchmark and the sandbox:
// MQTT 3.1 (and 3.1.1), QoS 0 and 1, no sessions. It accepts any client id, the long
// "<user>@<house key>" ones included, answers CONNECT with a CONNACK of its choice (optionally
// late), records every CONNECT, SUBSCRIBE and PUBLISH and how each connection ended, and pushes
// PUBLISH packets to a client whether or not it subscribed. A command a client publishes goes to the gateway
// script; the answer comes back as a PUBLISH on the client's own id. It can drop every connection and refuse
// new ones. It can speak TLS, and counts the handshakes that failed.
class MqttBrokerSim final : public QObject {
    Q_OBJECT
public:
    struct Published {
        QString clientId; // of the connection that published it
        QString topic;
        quint8 qos = 0;
        bool retain = false;
        QByteArray payload;
    };
    // How a client's connection ended.
    struct Ending {
        QString clientId;          // of its CONNECT; empty when none came
        bool disconnected = false; // it sent DISCONNECT first
        bool tlsClosed = false;    // over TLS: it closed TLS in order (close_notify) first
    };

    explicit MqttBrokerSim(QObject* parent = nullptr);
    ~MqttBrokerSim() override;

    // TLS with this server configuration (certificate chain and key); set before listen().
    void setTls(const QSslConfiguration& configuration) { m_server.setTls(configuration); }
    // Listens on 127.0.0.1; port 0 picks a free one.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.port(); }
    // Refusing: stops listening, so connects are refused; then listens on the same port again.
    bool setRefusing(bool refusing);
    // Closes every connection at once, without a word.
    void dropConnections();
    // The connections open now go silent (half-open): they stay open, and nothing that comes on
    // them is answered (the packets are kept in ignored()). New connections are served.
    void silenceConnections();
    // The CONNACK return code for the next CONNECTs (0 accepts) and its delay in seconds of app
    // time (the platform Timer's rate).
    void setConnackCode(quint8 code) { m_connackCode = code; }
    void setConnackDelay(double seconds) { m_connackDelay = seconds; }
    // Commands published by clients are answered from it (on by default).
    GatewayScript& script() { return m_script; }
    // Hands published commands to another gateway's script in place of its own (the gateway's
    // command port's, so that one gateway answers at home and through the cloud); nullptr: its
    // own again. The script must outlive the broker or be taken back first.
    void answerFrom(const GatewayScript* gateway) { m_gateway = gateway; }
    void setAnswering(bool answering) { m_answering = answering; }
    void setLogging(bool logging) { m_logging = logging; }

    // A PUBLISH (QoS 0) to every accepted connection of the client, on its id; false when it has
    // none.
    bool pushTo(const QString& clientId, const QByteArray& payload);

    QList<MqttPacket> connects() const { return m_connects; }
    QList<MqttPacket> subscriptions() const { return m_subscriptions; }
    QList<Published> published() const { return m_published; }
    // What silenced connections sent, unanswered.
    QList<MqttPacket> ignored() const { return m_ignored; }
    // The connections that ended, in the order they did.
    QList<Ending> endings() const { return m_endings; }
    void clearRecords();
    // Client ids of the connections accepted and still open.
    QStringList connectedClients() const;

    // Run a local event loop until the count is reached or the time (real ms) is up.
    bool waitForConnects(int count, int timeoutMs = 5000);
    bool waitForPublished(int count, int timeoutMs = 5000);
    bool waitForConnectedClients(int count, int timeoutMs = 5000);
    bool waitForEndings(int count, int timeoutMs = 5000);
    // TLS handshakes that failed (the connection was dropped before any packet).
    int failedHandshakes() const;
    bool waitForFailedHandshakes(int count, int timeoutMs = 5000);

Q_SIGNALS:
    void changed();

private:
    // Seconds of app time a client has to close its connection after its DISCONNECT.
    static constexpr double kDisconnectGrace = 1;
    static QString tlsClosedText();

    struct Session {
        QByteArray buffer;
        QString clientId;
        bool accepted = false;
        bool silent = false;
        bool disconnected = false;
        bool tlsClosed = false;
    };

    void accept(QTcpSocket* socket);
    void readFrom(QTcpSocket* socket);
    bool handle(QTcpSocket* socket, const MqttPacket& packet);
    void answerCommand(QTcpSocket* socket, const QString& clientId, const QByteArray& command);
    bool waitUntil(const std::function<bool()>& done, int timeoutMs);
    void log(const QString& line) const;

    SimServerPort m_server{this, [this](QTcpSocket* socket) { accept(socket); }};
    quint8 m_connackCode = 0;
    double m_connackDelay = 0;
    bool m_answering = true;
    bool m_logging = false;
    GatewayScript m_script;
    const GatewayScript* m_gateway = nullptr;
    QHash<QTcpSocket*, Session> m_sessions;
    QList<MqttPacket> m_connects;
    QList<MqttPacket> m_subscriptions;
    QList<Published> m_published;
    QList<MqttPacket> m_ignored;
    QList<Ending> m_endings;
};
