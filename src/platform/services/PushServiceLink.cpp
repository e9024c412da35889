/*
 * Opens one TCP connection to the service named in the environment and cuts its byte stream into
 * lines, emitting a payload for each JSON object. readLines() drains the socket piece by piece
 * into Reader, which keeps an unfinished line between calls and returns the payloads of the lines
 * that the piece completes. Parsing a line and emitting its payload each run in their own
 * OutsideItem::run(), so that a failure stays with one message.
 */
#include "PushServiceLink.h"

#include "LoopbackService.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/OutsideItem.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <utility>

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
    // The socket is kept for good, so a later call opens no second connection, even after the
    // first has failed.
    if (m_socket) return true;
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        m_socket->write("listen\n");
        Q_EMIT connected();
    });
    m_socket->setReadBufferSize(kSocketBufferBytes);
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
    // Taken in pieces of a fixed size: a flood costs no more than one piece at a time here, and
    // the socket's own buffer is bounded (open()).
    char piece[kReadPieceBytes];
    // read() gives 0 when the socket is drained and -1 on an error; both end the loop. A line cut
    // off there waits in m_reader for the next readyRead.
    qint64 size = 0;
    while ((size = m_socket->read(piece, sizeof piece)) > 0) {
        for (const QVariantMap& payload : m_reader.append(QByteArrayView(piece, size))) {
            // A message whose handling finds no memory costs that message alone.
            OutsideItem::run(Log::push(), QStringLiteral("push service: a message"),
                             [&] { Q_EMIT payloadReceived(payload); });
        }
    }
}

QList<QVariantMap> PushServiceLink::Reader::append(QByteArrayView bytes) {
    QList<QVariantMap> payloads;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView piece = end < 0 ? bytes : bytes.first(end);
        bytes = end < 0 ? QByteArrayView() : bytes.sliced(end + 1);
        const bool read = OutsideItem::run(Log::push(), QStringLiteral("push service: a message"), [&] {
            // Checked before the bytes are copied. With 65,000 bytes kept and a piece of 1,000,
            // the sum of 66,000 passes 65,536: the kept bytes are dropped and the rest is skipped
            // up to the newline.
            if (!m_skipping && m_line.size() + piece.size() > kMaxLineBytes) {
                Log::write(Log::push(), QStringLiteral("push service: skipped a message longer than %1 bytes")
                                            .arg(kMaxLineBytes));
                m_line.clear();
                m_skipping = true;
            }
            if (end < 0) {
                if (!m_skipping) m_line += piece;
                return;
            }
            // The line has ended: read where it lies, copied only when it came in pieces.
            if (std::exchange(m_skipping, false)) return;
            // fromRawData() only borrows the bytes, so whole and line must not outlive this block;
            // the payload appended below has data of its own. The exchange also empties m_line for
            // the next line.
            const QByteArray whole = m_line.isEmpty() ? QByteArray::fromRawData(piece.data(), piece.size())
                                                      : std::exchange(m_line, {}) + piece;
            const QByteArrayView line = QByteArrayView(whole).trimmed();
            if (line.isEmpty()) return;
            const QJsonDocument document =
                QJsonDocument::fromJson(QByteArray::fromRawData(line.data(), line.size()));
            if (!document.isObject()) {
                Log::write(Log::push(), QStringLiteral("push service: skipped a message that is no JSON object"));
                return;
            }
            payloads.append(document.object().toVariantMap());
        });
        if (!read) {
            // The line is let go, and what is still to come of it too.
            m_line = QByteArray();
            // If the newline was in this piece, the next line is read as usual; if not, skipping
            // goes on until it comes.
            m_skipping = end < 0;
        }
    }
    return payloads;
}
