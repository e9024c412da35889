#pragma once

#include "sim/SimServerPort.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class QTcpSocket;

// The push service behind the app's push client (the app finds it through NESTWICK_PUSH), on
// 127.0.0.1. A connection that writes the line "listen" is an app: it gets every push message as
// one line of compact JSON. A connection that writes "push KIND" (tools/push.sh) sends the demo
// message of that kind to every app and is answered with one line: "pushed KIND to N app(s)", or
// "unknown kind KIND; kinds: ..." listing the kinds. Any other line is answered "unknown command".
//
// The kinds are the message kinds the app routes: notice ("0"), poll ("1"), repair ("2"),
// complaint ("3"), feedback ("4"), system ("8"), alarm ("9", a device alarm) and mall ("10").
class PushServiceSim final : public QObject {
    Q_OBJECT
public:
    explicit PushServiceSim(QObject* parent = nullptr);
    ~PushServiceSim() override;

    // Listens on 127.0.0.1; port 0 picks a free one.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.port(); }
    // "127.0.0.1:<port>", as NESTWICK_PUSH takes it.
    QString address() const;
    // Writes a line for every message sent (the sandbox's log).
    void setLogging(bool logging) { m_logging = logging; }

    static QStringList kinds();
    // The demo message of a kind ({"type", "aps": {"alert", "badge"}}); nothing for an unknown kind.
    static std::optional<QVariantMap> demoMessage(const QString& kind);

    // Sends a payload to every app listening; returns how many there were.
    int send(const QVariantMap& payload);
    // The apps listening now.
    int listeners() const { return int(m_listeners.size()); }

Q_SIGNALS:
    void listenerAdded();

private:
    void accept(QTcpSocket* socket);
    void readLines(QTcpSocket* socket);
    QByteArray command(QTcpSocket* socket, const QByteArray& line);

    SimServerPort m_server{this, [this](QTcpSocket* socket) { accept(socket); }};
    QList<QTcpSocket*> m_listeners;
    bool m_logging = false;
};
