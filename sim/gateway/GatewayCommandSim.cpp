/*
 * Runs the command port: it gathers what each connection sends, records the first whole command
 * and sends back what the script answers. A socket passes from accept() to readFrom(), which
 * decodes the bytes so far and hands a finished command to record() and then answer(). An entry in
 * m_pending means the connection's command is still awaited; removing it is what limits a
 * connection to one command. Answers go out from timers, so a socket may be gone by the time its
 * turn comes, and the delayed steps check for that. The counters let tests tell when answers are
 * done.
 */
#include "sim/gateway/GatewayCommandSim.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "sim/SimWait.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <algorithm>

GatewayCommandSim::GatewayCommandSim(QObject* parent)
    : QObject(parent) {}

GatewayCommandSim::~GatewayCommandSim() {
    for (QTcpSocket* socket : std::as_const(m_connections)) {
        // Abort() can emit disconnected at once, and the handler set in accept() would then change
        // m_connections in the middle of this loop.
        QObject::disconnect(socket, nullptr, this, nullptr);
        socket->abort();
    }
}

bool GatewayCommandSim::listen(quint16 port) {
    return m_server.listen(port);
}

bool GatewayCommandSim::setRefusing(bool refusing) {
    return m_server.setRefusing(refusing);
}

// Counts all commands recorded since the last clearCommands(), those from before this call
// included.
bool GatewayCommandSim::waitForCommands(int count, int timeoutMs) {
    return SimWait::until(
        this, &GatewayCommandSim::commandReceived, [this, count] { return m_commands.size() >= count; },
        timeoutMs);
}

int GatewayCommandSim::connectionsBeforeMarker(int timeoutMs) {
    // A client's connect to an address starts from a queued call: started first, it comes first.
    QCoreApplication::sendPostedEvents();
    QTcpSocket marker;
    marker.connectToHost(QHostAddress::LocalHost, port());
    if (!marker.waitForConnected(timeoutMs)) return -1;
    // accept() counts the marker like any client, so it is taken off again here: with two clients
    // and one marker, m_accepted is 3 and the result 2.
    ++m_markers;
    const quint16 markerPort = marker.localPort();
    const auto accepted = [this, markerPort] {
        // The marker's local port is the peer port of its accepted socket, which tells it apart
        // from the clients' connections.
        return std::any_of(
            m_connections.begin(), m_connections.end(),
            [markerPort](const QTcpSocket* socket) { return socket->peerPort() == markerPort; });
    };
    if (!SimWait::until(this, &GatewayCommandSim::connectionAccepted, accepted, timeoutMs)) return -1;
    return connectionsAccepted();
}

void GatewayCommandSim::accept(QTcpSocket* socket) {
    ++m_accepted;
    m_connections.append(socket);
    // The entry must exist before the first readFrom(), which throws away the bytes of a socket
    // without one.
    m_pending.insert(socket, {});
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // A connection that ends before its bytes made a command still sent them.
        readFrom(socket);
        // If the last read completed a command, readFrom() has recorded it and removed the entry,
        // so value() is empty here and nothing is recorded twice.
        if (!m_pending.value(socket).isEmpty()) record(socket);
        m_pending.remove(socket);
        m_connections.removeOne(socket);
        socket->deleteLater();
    });
    // Bytes that came before readyRead was connected would otherwise wait for a signal that may
    // not come again.
    readFrom(socket);
    Q_EMIT connectionAccepted();
}

void GatewayCommandSim::readFrom(QTcpSocket* socket) {
    if (!m_pending.contains(socket)) {
        socket->readAll(); // one command per connection: what follows it is not read
        return;
    }
    m_pending[socket] += socket->readAll();
    const QByteArray text = m_pending.value(socket);
    // Half a command does not decode and waits for more bytes. Two objects in one go do not decode
    // either and are recorded only when the connection ends.
    if (!GatewayScript::decode(text)) return;
    // record() reads the text from m_pending, so it comes before the removal. It also emits
    // commandReceived before the script is asked, so a directly connected slot can still set the
    // answer.
    record(socket);
    m_pending.remove(socket);
    answer(socket, m_script.answerTo(text));
}

void GatewayCommandSim::record(QTcpSocket* socket) {
    const QByteArray text = m_pending.value(socket);
    m_commands.append(text);
    if (m_logging) {
        // The administration messages carry the gateway's passwords and the Wi-Fi's key: the log
        // shows them masked.
        Log::write(QStringLiteral("gateway: command %1").arg(Log::text(QString::fromUtf8(text))));
    }
    Q_EMIT commandReceived(text);
}

void GatewayCommandSim::answer(QTcpSocket* socket, const GatewayAnswer& answer) {
    // Silence counts as done at once, without waiting for the delay.
    if (answer.kind == GatewayAnswer::Kind::Silent) {
        ++m_answersDone;
        return;
    }
    const QPointer<QTcpSocket> target(socket);
    Timer::afterAnswerTime(answer.delay, socket, [this, target, answer] {
        if (!target) return;
        if (answer.kind == GatewayAnswer::Kind::CloseUnanswered) {
            target->disconnectFromHost();
            ++m_answersDone;
            return;
        }
        if (answer.kind == GatewayAnswer::Kind::Endless) {
            sendEndlessly(target, answer.bytes);
            return;
        }
        // NeverValid takes this path too: its bytes go out like a reply's and the connection stays
        // open unless closeAfter is set.
        sendPieces(target, answer.pieces(), answer.pause, answer.closeAfter);
        if (answer.followUpDelay <= 0) {
            for (const QByteArray& message : answer.followUps)
                Q_EMIT gatewayMessage(message);
            return;
        }
        // Later messages do not depend on the connection, which may be gone by then.
        Timer::afterAnswerTime(answer.followUpDelay, this, [this, messages = answer.followUps] {
            for (const QByteArray& message : messages)
                Q_EMIT gatewayMessage(message);
        });
    });
}

void GatewayCommandSim::sendEndlessly(QTcpSocket* socket, const QByteArray& start) {
    // The next batch once the one before has gone out: as fast as the other end reads, and no
    // faster, until the connection closes.
    connect(socket, &QTcpSocket::bytesWritten, socket, [socket] {
        if (socket->bytesToWrite() == 0) socket->write(GatewayAnswer::endlessItems());
    });
    socket->write(start);
}

void GatewayCommandSim::sendPieces(QTcpSocket* socket, QList<QByteArray> pieces, double pause, bool close) {
    if (pieces.isEmpty()) {
        ++m_answersDone;
        return;
    }
    m_bytesAnswered += socket->write(pieces.takeFirst());
    // Hands the piece to the system now, so that it is not still in Qt's buffer when the next one
    // is added.
    socket->flush();
    if (pieces.isEmpty()) {
        // disconnectFromHost() lets buffered bytes go out first, where abort() would drop them.
        if (close) socket->disconnectFromHost();
        ++m_answersDone;
        return;
    }
    const QPointer<QTcpSocket> target(socket);
    // Each round takes one piece off its own copy of the list. If the socket is gone, the chain
    // stops and the answer is not counted as done.
    Timer::afterAnswerTime(pause, socket, [this, target, pieces, pause, close] {
        if (target) sendPieces(target, pieces, pause, close);
    });
}
