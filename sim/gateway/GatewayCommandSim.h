#pragma once

#include "sim/SimServerPort.h"
#include "sim/gateway/GatewayScript.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>

class QTcpSocket;

// The home gateway's command port on 127.0.0.1, for tests, the benchmark and the sandbox. Each
// connection carries one command, a JSON text without framing: the server gathers a connection's
// bytes until they make one JSON object, records the text byte for byte and answers it from its
// script, on any number of connections at once. A connection closed before its bytes made an
// object records what it sent all the same. It can also refuse connections.
class GatewayCommandSim final : public QObject {
    Q_OBJECT
public:
    explicit GatewayCommandSim(QObject* parent = nullptr);
    ~GatewayCommandSim() override;

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.port(); }
    // Refusing: stops listening, so connects are refused; then listens on the same port again.
    bool setRefusing(bool refusing);
    // Never accepting: a connect gets no answer at all (not even a refusal) and never completes
    // (SimServerPort::listenWithoutAccepting).
    bool setNeverAccepting() { return m_server.listenWithoutAccepting(); }
    // Writes a line for every command (the sandbox's log).
    void setLogging(bool logging) { m_logging = logging; }

    GatewayScript& script() { return m_script; }

    // Every command in arrival order, byte for byte.
    QList<QByteArray> commands() const { return m_commands; }
    void clearCommands() { m_commands.clear(); }
    // Runs a local event loop until `count` commands are recorded or the time (real ms) is up.
    bool waitForCommands(int count, int timeoutMs = 5000);
    // The connections clients opened (a marker's not counted).
    int connectionsAccepted() const { return m_accepted - m_markers; }
    // Connects to the port itself and runs a local event loop until that marker connection is
    // accepted: a connection a client opened before it has been accepted by then. Gives
    // connectionsAccepted() then, or -1 when the marker was not accepted in time (real ms).
    int connectionsBeforeMarker(int timeoutMs = 5000);
    int openConnections() const { return int(m_connections.size()); }
    // The commands whose answer is wholly out (its last piece written, its connection closed
    // unanswered, or silence chosen; an endless answer never is), and the bytes of the answers
    // written so far: once a test has read that many, nothing more of those answers comes.
    int answersDone() const { return m_answersDone; }
    qint64 bytesAnswered() const { return m_bytesAnswered; }

Q_SIGNALS:
    void commandReceived(const QByteArray& command);
    void connectionAccepted();
    // A message the gateway sends on its own after an answer (GatewayAnswer::followUps), for the
    // home network's broadcast.
    void gatewayMessage(const QByteArray& message);

private:
    void accept(QTcpSocket* socket);
    void readFrom(QTcpSocket* socket);
    void record(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const GatewayAnswer& answer);
    void sendPieces(QTcpSocket* socket, QList<QByteArray> pieces, double pause, bool close);
    static void sendEndlessly(QTcpSocket* socket, const QByteArray& start);

    SimServerPort m_server{this, [this](QTcpSocket* socket) { accept(socket); }};
    bool m_logging = false;
    GatewayScript m_script;
    QList<QByteArray> m_commands;
    QList<QTcpSocket*> m_connections;
    // What each open connection has sent, until it made a command.
    QHash<QTcpSocket*, QByteArray> m_pending;
    int m_accepted = 0;
    int m_markers = 0;
    int m_answersDone = 0;
    qint64 m_bytesAnswered = 0;
};
