#pragma once

#include <QObject>
#include <QVariantMap>

class QTcpSocket;

// The connection to the push service's stand-in that the environment names (NESTWICK_PUSH, an
// address on loopback: see LoopbackService), through which the sandbox sends push messages.
//
// The protocol is small: the link connects, writes the line "listen", and then reads one push
// payload per line, a JSON object in UTF-8. A line that is no JSON object is logged and skipped.
// The link connects once; when the service is not there or goes away, it logs that and stays
// closed (the service lives as long as the app's sandbox does).
class PushServiceLink final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* EnvironmentVariable = "NESTWICK_PUSH";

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
};
