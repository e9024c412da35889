/*
 * Runs one TCP connection over a QTcpSocket. The started and ended flags are never reset, so a
 * client serves for a single connection. Writes and reads wait in two queues whose heads
 * progress() serves independently, and finishing one calls progress() again for the next. Socket
 * errors, a close by the peer and passed deadlines meet in end(), which drops the queues before it
 * tells the delegate. A delegate may destroy the client inside a callback, so a QPointer is tested
 * before the client is used again.
 */
#include "TcpClient.h"

#include "platform/foundation/ActObserver.h"
#include "platform/foundation/Timer.h"

#include <QTcpSocket>
#include <QTimer>

namespace {
// Stops a timer; it goes on the next turn, as it may be the one whose time-out led here.
void dropTimer(QPointer<QTimer>& timer) {
    // Null for an operation without a time-out, or when the timer is already destroyed.
    if (QTimer* t = timer.data()) {
        t->stop();
        t->deleteLater();
    }
    timer = nullptr;
}

TcpError errorFor(QAbstractSocket::SocketError error, const QString& text) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return {TcpError::Kind::Refused, text};
    case QAbstractSocket::RemoteHostClosedError:
        return {TcpError::Kind::Closed, QStringLiteral("Socket closed by remote peer")};
    case QAbstractSocket::HostNotFoundError:
        return {TcpError::Kind::HostNotFound, text};
    // Qt reports an unreachable network or host, and a connection attempt that the system gave up
    // on, as a network error.
    case QAbstractSocket::NetworkError:
        return {TcpError::Kind::Unreachable, text};
    case QAbstractSocket::SocketTimeoutError:
        return {TcpError::Kind::TimedOut, text};
    default:
        return {TcpError::Kind::Other, text};
    }
}
} // namespace

TcpClient::TcpClient(TcpClientDelegate* delegate, QObject* parent)
    : QObject(parent) {
    m_delegate = delegate;
}

TcpClient::~TcpClient() {
    // Tells the delegate nothing and cuts the socket's signals. Calls still queued are dropped by
    // Qt together with the client, their context object.
    closeSocket();
}

bool TcpClient::isConnected() const {
    return m_connected && !m_ended;
}

bool TcpClient::connectToHost(const QString& host, quint16 port, TcpError* error) {
    auto refuse = [error](const QString& why) {
        if (error) *error = TcpError(TcpError::Kind::BadConfig, why);
        // Asked for all the same: what the caller makes of it (a message) is the act.
        ActObserver::acted();
        return false;
    };
    if (m_started)
        return refuse(QStringLiteral("Attempting to connect while connected or accepting connections. "
                                     "Disconnect first."));
    if (host.isEmpty())
        return refuse(QStringLiteral("Invalid host parameter (nil or \"\"). Should be a domain name or IP "
                                     "address string."));
    if (port == 0) return refuse(QStringLiteral("Invalid port parameter (0)."));
    m_started = true;
    m_host = host;
    m_port = port;
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &TcpClient::connected);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &TcpClient::bytesWritten);
    connect(m_socket, &QTcpSocket::readyRead, this, &TcpClient::readyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &TcpClient::socketError);
    connect(m_socket, &QTcpSocket::disconnected, this, &TcpClient::peerClosed);
    // The connection waits for its peer until it ends, when its socket goes.
    ActObserver::acted(m_socket);
    // Events are handled from the event loop only, so that a connect that fails at once still
    // reaches the delegate after this call has returned.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested again, as disconnect() may have run since the call was queued; the socket is
            // gone then.
            if (m_socket && !m_ended) m_socket->connectToHost(m_host, m_port);
        },
        Qt::QueuedConnection);
    if (error) *error = TcpError();
    return true;
}

void TcpClient::writeData(const QByteArray& data, double timeout, long tag) {
    // An empty write is dropped without a callback: the socket would report no bytes for it, and
    // it would block the head of the queue.
    if (!m_started || m_ended || data.isEmpty()) return;
    m_writes.enqueue({data, {}, tag, startDeadline(timeout, TcpError::Kind::WriteTimeout)});
    scheduleProgress();
}

void TcpClient::readData(double timeout, long tag) {
    // An empty frame function marks a plain read, which serveRead() ends with everything that has
    // arrived.
    readFrame(timeout, tag, {});
}

void TcpClient::readFrame(double timeout, long tag, FrameLength frameLength) {
    if (!m_started || m_ended) return;
    m_reads.enqueue({{}, std::move(frameLength), tag, startDeadline(timeout, TcpError::Kind::ReadTimeout)});
    scheduleProgress();
}

void TcpClient::disconnect() {
    if (!m_started || m_ended) return;
    m_ended = true;
    closeSocket();
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The delegate is looked up when the call runs, so one set in the meantime hears the
            // end.
            if (TcpClientDelegate* d = delegate()) d->socketDidDisconnect(this, TcpError());
        },
        Qt::QueuedConnection);
}

void TcpClient::connected() {
    if (m_ended) return;
    m_connected = true;
    const QPointer<TcpClient> self(this);
    if (TcpClientDelegate* d = delegate()) d->socketDidConnectToHost(this, m_host, m_port);
    if (self) progress();
}

void TcpClient::scheduleProgress() {
    // Nothing is scheduled before the connection stands, because connected() calls progress()
    // itself. After that, several requests in one turn share a single queued call.
    if (m_progressScheduled || !m_connected) return;
    m_progressScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so that a request the delegate makes during progress() can schedule
            // the next turn.
            m_progressScheduled = false;
            progress();
        },
        Qt::QueuedConnection);
}

void TcpClient::progress() {
    if (m_ended || !m_connected) return;
    if (!m_writing && !m_writes.isEmpty()) {
        const Operation& write = m_writes.head();
        m_writing = true;
        m_writeLeft = write.data.size();
        m_socket->write(write.data);
    }
    if (!m_reading && !m_reads.isEmpty()) {
        // Set before serveRead(), which may finish the read at once and clear it again. That call
        // stays last, as the delegate it reaches may destroy the client.
        m_reading = true;
        serveRead();
    }
}

QPointer<QTimer> TcpClient::startDeadline(double seconds, TcpError::Kind kind) {
    if (seconds < 0) return nullptr;
    return Timer::answerTimer(seconds, false, this, [this, kind] {
        end(TcpError(kind, kind == TcpError::Kind::ReadTimeout
                               ? QStringLiteral("Read operation timed out")
                               : QStringLiteral("Write operation timed out")));
    });
}

void TcpClient::bytesWritten(qint64 count) {
    if (m_ended || !m_writing) return;
    // Only the head write is handed to the socket at a time, so every count belongs to it. For
    // 1000 bytes reported as 600 and 400, the first leaves 400 and returns, the second completes
    // the write.
    m_writeLeft -= count;
    if (m_writeLeft > 0) return;
    // Taken out of the queue, with the flag cleared, before the delegate is called: it may queue
    // more or disconnect, which clears the queues.
    Operation write = m_writes.dequeue();
    m_writing = false;
    dropTimer(write.deadline);
    const QPointer<TcpClient> self(this);
    if (TcpClientDelegate* d = delegate()) d->socketDidWriteDataWithTag(this, write.tag);
    if (self) progress();
}

void TcpClient::readyRead() {
    // Bytes that no read waits for stay in the socket until progress() brings a read to the head.
    if (m_ended || !m_reading) return;
    serveRead();
}

void TcpClient::serveRead() {
    const qint64 available = m_socket->bytesAvailable();
    if (available <= 0) return;
    const FrameLength& frameLength = m_reads.head().frameLength;
    if (!frameLength) {
        finishRead(m_socket->readAll());
        return;
    }
    // Peeking leaves the bytes in place, so an incomplete message is measured again from its
    // start. With a length of 10 and 6 bytes here, nothing is taken; with 14 here, 10 are read and
    // 4 stay for the next read.
    const QByteArray head = m_socket->peek(available);
    const qsizetype length = frameLength(head);
    if (length <= 0 || length > available) return; // the rest comes with a later readyRead
    finishRead(m_socket->read(length));
}

void TcpClient::finishRead(const QByteArray& data) {
    Operation read = m_reads.dequeue();
    m_reading = false;
    dropTimer(read.deadline);
    const QPointer<TcpClient> self(this);
    if (TcpClientDelegate* d = delegate()) d->socketDidReadData(this, data, read.tag);
    if (self) progress();
}

void TcpClient::socketError() {
    if (m_ended || !m_socket) return;
    // Sent through peerClosed() so that bytes already received are served before the end is told.
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError) {
        peerClosed();
        return;
    }
    end(errorFor(m_socket->error(), m_socket->errorString()));
}

void TcpClient::peerClosed() {
    if (m_ended || !m_socket) return;
    // What arrived before the close still ends the read that waits for it (a framed read only
    // with a whole message).
    if (m_reading && m_socket->bytesAvailable() > 0) {
        const QPointer<TcpClient> self(this);
        // Can end several framed reads: finishRead() runs progress(), which starts the next one on
        // the bytes left over.
        serveRead();
        if (!self || m_ended) return;
    }
    end(errorFor(QAbstractSocket::RemoteHostClosedError, {}));
}

void TcpClient::end(const TcpError& error) {
    if (m_ended) return;
    // Set before closing, so that anything led back here returns early and the delegate hears one
    // end.
    m_ended = true;
    closeSocket();
    if (TcpClientDelegate* d = delegate()) d->socketDidDisconnect(this, error);
}

void TcpClient::closeSocket() {
    for (QQueue<Operation>* queue : {&m_writes, &m_reads})
        for (Operation& operation : *queue)
            dropTimer(operation.deadline);
    m_writes.clear();
    m_reads.clear();
    m_writing = false;
    m_reading = false;
    if (!m_socket) return;
    // The member is emptied and the signals are cut before abort(), which can emit disconnected
    // and would otherwise lead back into peerClosed().
    QTcpSocket* socket = std::exchange(m_socket, nullptr);
    QObject::disconnect(socket, nullptr, this, nullptr);
    socket->abort();
    // The socket may be in the middle of emitting the signal that led here.
    socket->setParent(nullptr);
    // Having no parent now, the socket outlives a client destroyed in the delegate's callback and
    // goes on a later turn.
    socket->deleteLater();
}
