#pragma once

#include "TcpError.h"
#include "platform/foundation/InterfacePointer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <functional>

class QTcpSocket;
class QTimer;
class TcpClient;

// What a TcpClient tells its delegate, always on the main thread and never from inside a call the
// delegate made. A delegate overrides what it wants to hear.
class TcpClientDelegate {
public:
    virtual ~TcpClientDelegate() = default;
    virtual void socketDidConnectToHost(TcpClient* sock, const QString& host, quint16 port) {
        Q_UNUSED(sock);
        Q_UNUSED(host);
        Q_UNUSED(port);
    }
    // Every byte of the write with this tag went out.
    virtual void socketDidWriteDataWithTag(TcpClient* sock, long tag) {
        Q_UNUSED(sock);
        Q_UNUSED(tag);
    }
    // A read ended with the bytes that had arrived.
    virtual void socketDidReadData(TcpClient* sock, const QByteArray& data, long tag) {
        Q_UNUSED(sock);
        Q_UNUSED(data);
        Q_UNUSED(tag);
    }
    // The connection ended: with an error (a failed connect, a time-out, the other end closing) or
    // without one (disconnect()). Said once; nothing follows it.
    virtual void socketDidDisconnect(TcpClient* sock, const TcpError& error) {
        Q_UNUSED(sock);
        Q_UNUSED(error);
    }
};

// A TCP connection in the shape the app's socket code expects: connect, then queue writes and
// reads, each with a time-out and a tag that comes back with its callback.
//
// - Writes go out one after another; reads end one after another. Each read ends with whatever
//   bytes have arrived when it is served (at least one byte): one read can return part of what
//   the other end wrote, or more than one of its writes. A framed read (readFrame) ends with one
//   whole message of the caller's framing instead, however the bytes came in: the bytes after it
//   stay for the next read.
// - A time-out (in seconds, on the platform's answer timer rate; below 0 for none) counts from the
//   call that asked for the write or read, whatever comes before it: the connect, and the writes
//   and reads queued ahead of it. When it passes before the write has gone out (or before the read
//   has data), the connection ends with error 5 (write) or 4 (read); so a connect that hangs ends
//   when the first time-out of what waits for it passes. A connect has no time-out of its own.
// - Writes and reads asked of a client whose connect has not started (or could not) are dropped.
// - A failure ends the connection and tells the delegate why; what was still queued is dropped.
// - Destroying the client (or replacing it) closes the connection and calls nothing back, even
//   for events already on their way.
// - A connect is an act (ActObserver) that waits until the connection ends: the control whose tap
//   started it takes no tap until then. A connect that cannot start is an act done at once.
class TcpClient final : public QObject {
    Q_OBJECT
public:
    explicit TcpClient(TcpClientDelegate* delegate = nullptr, QObject* parent = nullptr);
    ~TcpClient() override;

    TcpClientDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(TcpClientDelegate* delegate) { m_delegate = delegate; }

    // Starts connecting. False, with the reason in `error`, when it cannot start at all: no host,
    // port 0, or a client that connected (or ended) before; nothing is called back then.
    bool connectToHost(const QString& host, quint16 port, TcpError* error = nullptr);
    void writeData(const QByteArray& data, double timeout, long tag);
    void readData(double timeout, long tag);
    // How long the message at the start of `head` is, as its first bytes tell (0 while they do not
    // tell it yet; a length is at least 1).
    using FrameLength = std::function<qsizetype(QByteArrayView head)>;
    // A read that ends when one whole message has arrived, with exactly its bytes; the time-out as
    // for readData(). A close before the message is whole ends the connection (error "closed").
    void readFrame(double timeout, long tag, FrameLength frameLength);
    // Closes the connection at once, dropping what is queued; the delegate hears
    // socketDidDisconnect without error on the next turn of the event loop.
    void disconnect();

    bool isConnected() const;
    bool isDisconnected() const { return m_ended || !m_started; }

private:
    struct Operation {
        QByteArray data;         // writes only
        FrameLength frameLength; // framed reads only
        long tag = 0;
        QPointer<QTimer> deadline; // none without a time-out
    };

    void connected();
    void bytesWritten(qint64 count);
    void readyRead();
    void socketError();
    void peerClosed();
    // Serves the next write and read when their turn has come.
    void progress();
    void scheduleProgress();
    // Ends the read that waits when what has arrived completes it.
    void serveRead();
    void finishRead(const QByteArray& data);
    void end(const TcpError& error);
    void closeSocket();
    QPointer<QTimer> startDeadline(double seconds, TcpError::Kind kind);

    InterfacePointer<TcpClientDelegate> m_delegate;
    QTcpSocket* m_socket = nullptr;
    QString m_host;
    quint16 m_port = 0;
    bool m_started = false;
    bool m_connected = false;
    bool m_ended = false;
    bool m_progressScheduled = false;

    QQueue<Operation> m_writes;
    QQueue<Operation> m_reads;
    bool m_writing = false; // the head of m_writes is being written
    qint64 m_writeLeft = 0;
    bool m_reading = false; // the head of m_reads waits for data
};
