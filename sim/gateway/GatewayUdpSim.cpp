/*
 * Plays a gateway's side of UDP on loopback with two sockets: one receives discovery datagrams and
 * answers them, the other sends the broadcasts. An arriving datagram is recorded by
 * readDiscoveries(), gets its reply from answer() out of the house's entry in m_gateways, and
 * leaves through send(), at once or when the hold ends. The reply is built on arrival, even a held
 * one, so setDiscovery() has to come before the datagram. The responder exists only after
 * listen(); broadcast() does not need it.
 */
#include "sim/gateway/GatewayUdpSim.h"

#include "net/OwnUdpPort.h"
#include "platform/foundation/Log.h"
#include "sim/SimWait.h"
#include "sim/gateway/GatewayScript.h"

#include <QHostAddress>
#include <QUdpSocket>

GatewayUdpSim::GatewayUdpSim(QObject* parent)
    : QObject(parent)
    , m_sender(new QUdpSocket(this)) {
    // Bound to loopback, as everything of the simulators: an unbound socket would take every
    // address with its first datagram.
    if (!m_sender->bind(QHostAddress::LocalHost, 0, QUdpSocket::DontShareAddress))
        Log::write(
            QStringLiteral("gateway: cannot bind the broadcast sender: %1").arg(m_sender->errorString()));
}

GatewayUdpSim::~GatewayUdpSim() = default;

// Can be called again: the old responder goes first, so that its port is free when the new one
// binds. The port is read back from the socket because with port 0 the system picks it.
bool GatewayUdpSim::listen(quint16 port) {
    delete m_responder;
    m_responder = new QUdpSocket(this);
    connect(m_responder, &QUdpSocket::readyRead, this, &GatewayUdpSim::readDiscoveries);
    if (!m_responder->bind(QHostAddress::LocalHost, port, QUdpSocket::DontShareAddress)) return false;
    m_port = m_responder->localPort();
    return true;
}

void GatewayUdpSim::setDiscovery(const QString& houseKey, Discovery how, const QString& identifier,
                                 const QString& id) {
    m_gateways.insert(houseKey, {how, identifier, id});
}

void GatewayUdpSim::setHolding(bool holding) {
    m_holding = holding;
    if (holding) return;
    // The list is emptied before the first send: discoveryAnswered() runs slots, which may start a
    // new hold and add to m_held while this loop runs.
    for (const Held& held : std::exchange(m_held, {}))
        send(held);
}

// The count covers everything recorded since the last clearDiscoveries(), including what came
// before this call.
bool GatewayUdpSim::waitForDiscoveries(int count, int timeoutMs) {
    return SimWait::until(
        this, &GatewayUdpSim::discoveryReceived, [this, count] { return m_discoveries.size() >= count; },
        timeoutMs);
}

bool GatewayUdpSim::broadcast(const QByteArray& datagram) {
    if (m_logging)
        Log::write(QStringLiteral("gateway: broadcast %1").arg(Log::text(QString::fromUtf8(datagram))));
    const quint16 port =
        m_broadcastPort != 0 ? m_broadcastPort : OwnUdpPort::boundPort(EndpointTable::Port::GatewayBroadcast);
    return port != 0 &&
           m_sender->writeDatagram(datagram, QHostAddress(QHostAddress::LocalHost), port) == datagram.size();
}

QByteArray GatewayUdpSim::message(const QString& type, const QString& rs, const QVariant& text,
                                  const QVariantMap& details) {
    return GatewayAnswer::reply(type, rs, text, details).bytes;
}

QByteArray GatewayUdpSim::alarm(const QString& type, const QString& houseKey, const QString& time,
                                const QString& details, const QString& text, const QString& rs) {
    return message(
        type, rs, text,
        {{QStringLiteral("UI"), houseKey}, {QStringLiteral("TM"), time}, {QStringLiteral("DT"), details}});
}

void GatewayUdpSim::readDiscoveries() {
    // One readyRead() may stand for several datagrams, so all that wait are read.
    while (m_responder->hasPendingDatagrams()) {
        QHostAddress sender;
        quint16 senderPort = 0;
        QByteArray datagram(int(m_responder->pendingDatagramSize()), Qt::Uninitialized);
        const qint64 size = m_responder->readDatagram(datagram.data(), datagram.size(), &sender, &senderPort);
        if (size < 0) break;
        datagram.truncate(int(size));
        // Recorded first and signalled last: a slot on discoveryReceived() finds the datagram in
        // the list and any reply already sent or held.
        m_discoveries.append({datagram, senderPort});
        answer(datagram, sender, senderPort);
        Q_EMIT discoveryReceived();
    }
}

void GatewayUdpSim::answer(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort) {
    const std::optional<QVariantMap> discovery = GatewayScript::decode(datagram);
    // What does not decode or is no SCN gets no answer, but it stays in m_discoveries and counts
    // for waitForDiscoveries().
    if (!discovery || discovery->value(QStringLiteral("MT")).toString() != QLatin1String("SCN")) return;
    const QString houseKey = discovery->value(QStringLiteral("UI")).toString();
    // A house without an entry yields a default Gateway, whose `how` is Silent.
    const Gateway gateway = m_gateways.value(houseKey);
    auto answerWithId = [&](const QString& id) {
        return message(QStringLiteral("SCN"), QStringLiteral("200"), {},
                       {{QStringLiteral("UI"), houseKey},
                        {QStringLiteral("MC"), gateway.identifier},
                        {QStringLiteral("ID"), id}});
    };
    QByteArray reply;
    switch (gateway.how) {
    case Discovery::Silent:
        return;
    case Discovery::LoggedIn:
        reply = answerWithId(gateway.id);
        break;
    case Discovery::NullId:
        reply = answerWithId(QStringLiteral("NULL"));
        break;
    case Discovery::EmptyId:
        reply = answerWithId(QString());
        break;
    case Discovery::NotJson:
        reply = QByteArrayLiteral("SCN MC ") + gateway.identifier.toUtf8();
        break;
    case Discovery::WithoutMac:
        reply = datagram;
        break;
    }
    // Holds copies of all that send() needs, since a held reply goes out long after this call has
    // returned.
    const Held held{reply, sender, senderPort, houseKey};
    if (m_holding)
        m_held.append(held);
    else
        send(held);
}

void GatewayUdpSim::send(const Held& answer) {
    if (m_logging)
        Log::write(QStringLiteral("gateway: discovery for %1 answered: %2")
                       .arg(answer.houseKey, Log::text(QString::fromUtf8(answer.reply))));
    // Sent from the responder's socket, so the reply comes from the port that was asked.
    m_responder->writeDatagram(answer.reply, answer.sender, answer.senderPort);
    Q_EMIT discoveryAnswered(answer.houseKey);
}
