/*
 * Plays the server end of MQTT for clients on the local machine. Each accepted socket gets an
 * entry in m_sessions that gathers its bytes; readFrom() cuts whole packets off them and handle()
 * records and answers each one. CONNACKs and command answers go out from timers, which hold the
 * socket through a QPointer because the connection may end first. A record is appended before
 * changed() is emitted, so the waits, which check their condition on that signal, find it there.
 * The entry goes when the socket disconnects, and its last state becomes the Ending.
 */
#include "sim/broker/MqttBrokerSim.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"
#include "sim/SimListener.h"
#include "sim/SimWait.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTcpSocket>

MqttBrokerSim::MqttBrokerSim(QObject* parent)
    : QObject(parent) {}

// The signals are cut first because abort() would otherwise run the disconnected handler, which
// takes the entry out of m_sessions while this loop walks it.
MqttBrokerSim::~MqttBrokerSim() {
    for (auto it = m_sessions.keyBegin(); it != m_sessions.keyEnd(); ++it) {
        QObject::disconnect(*it, nullptr, this, nullptr);
        (*it)->abort();
    }
}

bool MqttBrokerSim::listen(quint16 port) {
    const bool listening = m_server.listen(port);
    // Passed on to changed() so that waitForFailedHandshakes() wakes and compares its count again.
    connect(m_server.listener(), &SimListener::handshakeFailed, this, &MqttBrokerSim::changed);
    return listening;
}

bool MqttBrokerSim::setRefusing(bool refusing) {
    return m_server.setRefusing(refusing);
}

void MqttBrokerSim::dropConnections() {
    // A copy of the keys, since abort() can emit disconnected within the call and the handler then
    // removes the entry from the hash.
    const QList<QTcpSocket*> sockets = m_sessions.keys();
    for (QTcpSocket* socket : sockets)
        socket->abort();
}

// The flag is read as each packet comes off the buffer and once more when a delayed CONNACK falls
// due, so a CONNECT still waiting for its answer goes unanswered too.
void MqttBrokerSim::silenceConnections() {
    for (Session& session : m_sessions)
        session.silent = true;
}

// The waits compare totals, so after this their counts start from zero again. Open sessions and
// the count of failed handshakes stay as they are.
void MqttBrokerSim::clearRecords() {
    m_ignored.clear();
    m_connects.clear();
    m_subscriptions.clear();
    m_published.clear();
    m_endings.clear();
}

// One id per accepted session: a client with two accepted connections is listed twice, and the
// order is the hash's, which is not fixed.
QStringList MqttBrokerSim::connectedClients() const {
    QStringList ids;
    for (const Session& session : m_sessions)
        if (session.accepted) ids << session.clientId;
    return ids;
}

// A second connection with the same id does not replace the first, so both get the message. True
// means that it was handed to a socket, not that it arrived.
bool MqttBrokerSim::pushTo(const QString& clientId, const QByteArray& payload) {
    bool pushed = false;
    for (auto it = m_sessions.cbegin(); it != m_sessions.cend(); ++it) {
        if (!it->accepted || it->clientId != clientId) continue;
        it.key()->write(MqttPacket::publish(clientId, payload).serialize());
        pushed = true;
    }
    return pushed;
}

void MqttBrokerSim::accept(QTcpSocket* socket) {
    // The entry has to exist before any signal is handled, as readFrom() ignores a socket without
    // one.
    m_sessions.insert(socket, {});
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
    // A client's TLS close (close_notify) comes as this error, before the connection ends.
    connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError error) {
        // A plain TCP close gives the same error code, so only the text tells the two apart. The
        // contains() check keeps operator[] from creating an entry for a socket that has none.
        if (error == QAbstractSocket::RemoteHostClosedError && m_sessions.contains(socket) &&
            socket->errorString() == tlsClosedText())
            m_sessions[socket].tlsClosed = true;
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // take() removes the entry as it returns it, so readFrom()'s loop and a pending CONNACK
        // can tell that the connection is over.
        const Session session = m_sessions.take(socket);
        m_endings.append({session.clientId, session.disconnected, session.tlsClosed});
        log(QStringLiteral("mqtt broker: %1 ended%2%3")
                .arg(session.clientId, session.disconnected ? QStringLiteral(" after DISCONNECT") : QString(),
                     session.tlsClosed ? QStringLiteral(", TLS closed") : QString()));
        // Deleted later because this handler runs inside the socket's own signal.
        socket->deleteLater();
        Q_EMIT changed();
    });
}

// Looked up in Qt's own translation context, so that it equals errorString() also when a
// translation is installed.
QString MqttBrokerSim::tlsClosedText() {
    // QSslSocket's text for a peer's close_notify.
    return QCoreApplication::translate("QSslSocket", "The TLS/SSL connection has been closed");
}

// One read may bring part of a packet or several, so bytes gather in the session and the loop runs
// until parse() wants more. With a whole PINGREQ (2 bytes) and one byte of the next packet, the
// first is handled and the one byte waits. The entry is looked up anew each round, because
// handling a packet can end the connection.
void MqttBrokerSim::readFrom(QTcpSocket* socket) {
    if (!m_sessions.contains(socket)) return;
    m_sessions[socket].buffer += socket->readAll();
    while (m_sessions.contains(socket)) {
        MqttPacket packet;
        qsizetype consumed = 0;
        const MqttPacket::Parse result = MqttPacket::parse(m_sessions[socket].buffer, packet, consumed);
        if (result == MqttPacket::Parse::Incomplete) return;
        if (result == MqttPacket::Parse::Malformed) {
            log(QStringLiteral("mqtt broker: malformed packet, connection closed"));
            socket->abort();
            return;
        }
        // Removed before the packet is handled, since handling may end the connection and take the
        // buffer with it.
        m_sessions[socket].buffer.remove(0, consumed);
        // A silenced DISCONNECT lands here as well: it neither marks the session nor starts the
        // grace timer.
        if (m_sessions[socket].silent) {
            m_ignored.append(packet);
            Q_EMIT changed();
            continue;
        }
        if (!handle(socket, packet)) return;
    }
}

// False when the connection is closed.
bool MqttBrokerSim::handle(QTcpSocket* socket, const MqttPacket& packet) {
    // This reference holds only while the hash is unchanged, so it is not used after changed() is
    // emitted, whose slots may close connections.
    Session& session = m_sessions[socket];
    switch (packet.type) {
    case MqttPacket::Type::Connect: {
        m_connects.append(packet);
        session.clientId = packet.clientId;
        // Code and delay are fixed when the CONNECT arrives; setting them later affects only later
        // CONNECTs.
        const quint8 code = m_connackCode;
        log(QStringLiteral("mqtt broker: CONNECT %1 (%2 level %3), CONNACK %4")
                .arg(packet.clientId, packet.protocolName)
                .arg(packet.protocolLevel)
                .arg(code));
        const QPointer<QTcpSocket> target(socket);
        Timer::after(m_connackDelay, socket, [this, target, code] {
            // By now the socket may be deleted, or disconnected and awaiting deletion, or
            // silenced.
            if (!target || !m_sessions.contains(target) || m_sessions[target].silent) return;
            target->write(MqttPacket::connack(code).serialize());
            if (code == 0) {
                // Until this point pushTo() and connectedClients() pass the session over, so
                // waitForConnects() can succeed before waitForConnectedClients() does.
                m_sessions[target].accepted = true;
            } else {
                target->flush();
                target->disconnectFromHost();
            }
            Q_EMIT changed();
        });
        Q_EMIT changed();
        return true;
    }
    case MqttPacket::Type::Publish: {
        m_published.append({session.clientId, packet.topic, packet.qos, packet.retain, packet.payload});
        log(QStringLiteral("mqtt broker: PUBLISH from %1 on %2: %3")
                .arg(session.clientId, packet.topic, Log::text(QString::fromUtf8(packet.payload))));
        // QoS 1 alone is acknowledged, with the packet id it came with.
        if (packet.qos == 1) {
            MqttPacket ack = MqttPacket::of(MqttPacket::Type::Puback);
            ack.packetId = packet.packetId;
            socket->write(ack.serialize());
        }
        if (m_answering) answerCommand(socket, session.clientId, packet.payload);
        Q_EMIT changed();
        return true;
    }
    case MqttPacket::Type::Subscribe: {
        m_subscriptions.append(packet);
        MqttPacket ack = MqttPacket::of(MqttPacket::Type::Suback);
        ack.packetId = packet.packetId;
        // Grants QoS 0 whatever was asked for, which matches the QoS of the pushes.
        ack.qos = 0;
        socket->write(ack.serialize());
        Q_EMIT changed();
        return true;
    }
    case MqttPacket::Type::Pingreq:
        socket->write(MqttPacket::of(MqttPacket::Type::Pingresp).serialize());
        return true;
    case MqttPacket::Type::Disconnect: {
        // The client closes the connection next (after its TLS close); a broker closes it when the
        // client has not within a while.
        session.disconnected = true;
        const QPointer<QTcpSocket> target(socket);
        Timer::after(kDisconnectGrace, socket, [target] {
            if (target) target->disconnectFromHost();
        });
        // Ends readFrom()'s loop; the socket itself stays open until the client or the timer
        // closes it.
        return false;
    }
    // Types that parse but need no answer, such as a client's PUBACK, are passed over without a
    // record or a signal.
    default:
        return true;
    }
}

// The script is asked at once and its answer copied into the timer, so changes to the script
// during the delay do not alter it. Answer and follow-ups are published with the client's id as
// topic.
void MqttBrokerSim::answerCommand(QTcpSocket* socket, const QString& clientId, const QByteArray& command) {
    const GatewayAnswer answer = (m_gateway ? *m_gateway : m_script).answerTo(command);
    if (answer.kind == GatewayAnswer::Kind::Silent) return;
    const QPointer<QTcpSocket> target(socket);
    Timer::afterAnswerTime(answer.delay, socket, [target, clientId, answer] {
        if (!target) return;
        if (answer.kind == GatewayAnswer::Kind::CloseUnanswered) {
            target->abort();
            return;
        }
        target->write(MqttPacket::publish(clientId, answer.bytes).serialize());
        // Holds its own copies, because the outer lambda may be gone when the follow-up timer
        // fires.
        const auto push = [target, clientId, messages = answer.followUps] {
            if (!target) return;
            for (const QByteArray& message : messages)
                target->write(MqttPacket::publish(clientId, message).serialize());
        };
        if (answer.followUpDelay <= 0)
            push();
        else
            Timer::afterAnswerTime(answer.followUpDelay, target, push);
    });
}

bool MqttBrokerSim::waitUntil(const std::function<bool()>& done, int timeoutMs) {
    return SimWait::until(this, &MqttBrokerSim::changed, done, timeoutMs);
}

bool MqttBrokerSim::waitForConnects(int count, int timeoutMs) {
    return waitUntil([this, count] { return m_connects.size() >= count; }, timeoutMs);
}

bool MqttBrokerSim::waitForPublished(int count, int timeoutMs) {
    return waitUntil([this, count] { return m_published.size() >= count; }, timeoutMs);
}

bool MqttBrokerSim::waitForEndings(int count, int timeoutMs) {
    return waitUntil([this, count] { return m_endings.size() >= count; }, timeoutMs);
}

bool MqttBrokerSim::waitForConnectedClients(int count, int timeoutMs) {
    // Counts the sessions accepted at this moment, so unlike the recorded totals it can fall again
    // when a connection ends.
    return waitUntil([this, count] { return connectedClients().size() >= count; }, timeoutMs);
}

int MqttBrokerSim::failedHandshakes() const {
    return m_server.listener() ? m_server.listener()->failedHandshakes() : 0;
}

bool MqttBrokerSim::waitForFailedHandshakes(int count, int timeoutMs) {
    return waitUntil([this, count] { return failedHandshakes() >= count; }, timeoutMs);
}

void MqttBrokerSim::log(const QString& line) const {
    if (m_logging) Log::write(line);
}
