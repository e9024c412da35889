/*
 * Relays push messages over TCP connections that speak in lines. readLines() passes each complete
 * line of a socket to command(), which either adds the socket to m_listeners or sends a demo
 * message through send() to the sockets in that list. A socket leaves the list when it
 * disconnects.
 */
#include "sim/push/PushServiceSim.h"

#include "platform/foundation/Log.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

namespace {
struct DemoPush {
    const char* kind;
    const char* type;
    const char* alert;
};

// One demo message of each kind the app routes.
constexpr DemoPush kDemoPushes[] = {
    {"notice", "0", "物业通知：本周六上午9点至11点小区停水，请提前储水"},
    {"poll", "1", "新的意见征集：小区儿童乐园改造方案，欢迎参与投票"},
    {"repair", "2", "您的报修已受理，维修师傅将于今天下午上门"},
    {"complaint", "3", "您的投诉已处理，感谢您的反馈"},
    {"feedback", "4", "您的建议已收到回复"},
    {"system", "8", "系统消息：您的账号在新设备上登录"},
    {"alarm", "9", "门磁报警：入户门被打开"},
    {"mall", "10", "商城消息：您的订单已发货"},
};
} // namespace

PushServiceSim::PushServiceSim(QObject* parent)
    : QObject(parent) {}

PushServiceSim::~PushServiceSim() = default;

bool PushServiceSim::listen(quint16 port) {
    return m_server.listen(port);
}

QString PushServiceSim::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QStringList PushServiceSim::kinds() {
    QStringList names;
    for (const DemoPush& push : kDemoPushes)
        names << QString::fromLatin1(push.kind);
    return names;
}

std::optional<QVariantMap> PushServiceSim::demoMessage(const QString& kind) {
    for (const DemoPush& push : kDemoPushes) {
        if (kind != QLatin1String(push.kind)) continue;
        // The alert is decoded as UTF-8 because its Chinese text would be garbled as Latin-1; the
        // type is plain digits.
        return QVariantMap{
            {QStringLiteral("type"), QString::fromLatin1(push.type)},
            {QStringLiteral("aps"), QVariantMap{{QStringLiteral("alert"), QString::fromUtf8(push.alert)},
                                                {QStringLiteral("badge"), 1}}}};
    }
    return std::nullopt;
}

int PushServiceSim::send(const QVariantMap& payload) {
    // Compact JSON holds no line breaks, so the newline added on writing marks the end of the
    // message.
    const QByteArray line =
        QJsonDocument(QJsonObject::fromVariantMap(payload)).toJson(QJsonDocument::Compact);
    for (QTcpSocket* listener : std::as_const(m_listeners))
        listener->write(line + '\n');
    if (m_logging)
        Log::write(QStringLiteral("push service: sent %1 to %2 app(s)")
                       .arg(QString::fromUtf8(line))
                       .arg(m_listeners.size()));
    return int(m_listeners.size());
}

void PushServiceSim::accept(QTcpSocket* socket) {
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readLines(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        // Does nothing for a socket that never listened. Deletion is deferred because the socket
        // is still emitting this signal.
        m_listeners.removeOne(socket);
        socket->deleteLater();
    });
}

void PushServiceSim::readLines(QTcpSocket* socket) {
    // One readyRead can bring several lines or only part of one; an unfinished line stays buffered
    // until its newline arrives.
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine().trimmed();
        if (line.isEmpty()) continue;
        const QByteArray answer = command(socket, line);
        if (!answer.isEmpty()) socket->write(answer + '\n');
    }
}

QByteArray PushServiceSim::command(QTcpSocket* socket, const QByteArray& line) {
    if (line == "listen") {
        // A repeated "listen" does not add the socket again, so it still gets each message once,
        // though the signal is emitted anyway.
        if (!m_listeners.contains(socket)) m_listeners.append(socket);
        if (m_logging) Log::write(QStringLiteral("push service: an app listens"));
        Q_EMIT listenerAdded();
        return {};
    }
    // readLines() has trimmed the line, so "push" followed only by spaces lacks the space tested
    // here and counts as an unknown command.
    if (!line.startsWith("push ")) return QByteArrayLiteral("unknown command; say: push KIND");
    const QString kind = QString::fromUtf8(line.mid(5)).trimmed();
    const std::optional<QVariantMap> message = demoMessage(kind);
    // Both arguments go in with one arg() call, so a "%2" inside the received kind is not taken
    // for a placeholder.
    if (!message) return QStringLiteral("unknown kind %1; kinds: %2").arg(kind, kinds().join(u' ')).toUtf8();
    return QStringLiteral("pushed %1 to %2 app(s)").arg(kind).arg(send(*message)).toUtf8();
}
