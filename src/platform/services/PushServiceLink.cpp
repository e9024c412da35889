#include "PushServiceLink.h"

#include "LoopbackService.h"
#include "platform/foundation/Log.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

PushServiceLink::PushServiceLink(QObject* parent)
    : QObject(parent) {}

bool PushServiceLink::open() {
    if (!LoopbackService::isNamed(EnvironmentVariable)) return false;
    const QUrl address = LoopbackService::address(EnvironmentVariable);
    if (!address.isValid()) {
        Log::write(Log::push(),
                   QStringLiteral("push service: %1 names no service on loopback; no push messages arrive")
                       .arg(QLatin1String(EnvironmentVariable)));
        return false;
    }
    if (m_socket) return true;
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        m_socket->write("listen\n");
        Q_EMIT connected();
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &PushServiceLink::readLines);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        Log::write(
            Log::push(),
            QStringLiteral("push service: %1; no more push messages arrive").arg(m_socket->errorString()));
    });
    m_socket->connectToHost(QHostAddress(address.host()), quint16(address.port()));
    return true;
}

bool PushServiceLink::isConnected() const {
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

void PushServiceLink::readLines() {
    while (m_socket->canReadLine()) {
        const QByteArray line = m_socket->readLine().trimmed();
        if (line.isEmpty()) continue;
        const QJsonDocument document = QJsonDocument::fromJson(line);
        if (!document.isObject()) {
            Log::write(Log::push(), QStringLiteral("push service: skipped a message that is no JSON object"));
            continue;
        }
        Q_EMIT payloadReceived(document.object().toVariantMap());
    }
}
