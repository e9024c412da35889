#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QVariantMap>

class QTcpSocket;

// The connection to the push service's stand-in that the environment names (NESTWICK_PUSH, an
// address on loopback: see LoopbackService), through which the sandbox sends push messages.
//
// The protocol is small: the link connects, writes the line "listen", and then reads one push
// payload per line, a JSON object in UTF-8. A line that is no JSON object is logged and skipped;
// so is a line longer than Reader::kMaxLineBytes, which is never held whole, and a line whose
// reading or handling finds no memory (a failed allocation costs that message alone). What the
// link holds of the service's bytes is bounded: the socket's buffer (kSocketBufferBytes), the
// piece read from it (kReadPieceBytes) and the line under way.
// The link connects once; when the service is not there or goes away, it logs that and stays
// closed (the service lives as long as the app's sandbox does).
class PushServiceLink final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* EnvironmentVariable = "NESTWICK_PUSH";

    // What the link reads: the service's bytes, in the pieces they come in, made into payloads.
    class Reader final {
    public:
        // The longest line taken, far above a push message (a few hundred bytes).
        static constexpr qsizetype kMaxLineBytes = 64 * 1024;

        // The payloads of the lines that `bytes` end, in order.
        QList<QVariantMap> append(QByteArrayView bytes);
        // The bytes of a line not ended yet that are kept (never more than kMaxLineBytes).
        qsizetype pending() const { return m_line.size(); }

    private:
        QByteArray m_line;
        bool m_skipping = false; // the line under way is too long: its bytes are let go
    };

    // The bytes the socket holds before the link reads them, and the piece read at a time.
    static constexpr qint64 kSocketBufferBytes = 16 * 1024;
    static constexpr qint64 kReadPieceBytes = 16 * 1024;

    explicit PushServiceLink(QObject* parent = nullptr);

    // Connects to the service named in the environment. False when none is named or the one named
    // is not on loopback (logged).
    bool open();
    bool isConnected() const;

Q_SIGNALS:
    void connected();
    void payloadReceived(const QVariantMap& payload);

private:
    void readLines();

    QTcpSocket* m_socket = nullptr;
    Reader m_reader;
};
