#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

class QUdpSocket;

// The home gateway's UDP side on 127.0.0.1, for tests and the sandbox: the discovery responder on
// the gateway's discovery port, which answers a house's SCN by unicast to the sender, as that
// house's gateway is set up (silent unless told otherwise), and the sender of the gateway's
// broadcasts, which go to the app's listener port on 127.0.0.1 only, never to a broadcast
// address.
class GatewayUdpSim final : public QObject {
    Q_OBJECT
public:
    // How a house's gateway answers discovery.
    enum class Discovery {
        Silent,     // no answer
        LoggedIn,   // {"MT":"SCN","RS":"200","DA":{"ID":<id>,"MC":<identifier>,"UI":<house key>}}
        NullId,     // the same with "ID" "NULL": the gateway has had no first login
        EmptyId,    // the same with "ID" ""
        NotJson,    // a text that holds "MC" and "SCN" but is no JSON
        WithoutMac, // the discovery datagram sent back: "SCN" without "MC"
    };

    // A discovery datagram as it arrived.
    struct Received {
        QByteArray datagram;
        quint16 senderPort = 0;
    };

    explicit GatewayUdpSim(QObject* parent = nullptr);
    ~GatewayUdpSim() override;

    // The discovery responder listens on 127.0.0.1; port 0 picks a free one.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    void setLogging(bool logging) { m_logging = logging; }

    // How the gateway of the house with this key answers; "MC" and "ID" of the answers that
    // carry them.
    void setDiscovery(const QString& houseKey, Discovery how, const QString& identifier = {},
                      const QString& id = {});

    // Holding: the answers to the discoveries that come are kept, unsent, as a gateway that answers
    // late; ending the hold sends them, in order.
    void setHolding(bool holding);

    QList<Received> discoveries() const { return m_discoveries; }
    void clearDiscoveries() { m_discoveries.clear(); }
    // Runs a local event loop until `count` discovery datagrams arrived or the time (real ms) is up.
    bool waitForDiscoveries(int count, int timeoutMs = 5000);

    // Where the broadcasts go: the app's listener port on 127.0.0.1. With 0 (the default) they go
    // to the port the listener of an app in this process holds as they are sent (the app's bind
    // picked it: OwnUdpPort::boundPort), and nowhere while it holds none.
    void setBroadcastPort(quint16 port) { m_broadcastPort = port; }
    // Sends one broadcast datagram as it is; false when it could not go out.
    bool broadcast(const QByteArray& datagram);

    // A gateway message: {"MT":type,"RS":rs,"TT":text,"DA":details}, without "TT" when no text
    // is given.
    static QByteArray message(const QString& type, const QString& rs, const QVariant& text,
                              const QVariantMap& details);
    // An alarm of the house: "DA" {"UI":house key,"TM":time,"DT":details}, "RS" "200" unless given.
    static QByteArray alarm(const QString& type, const QString& houseKey, const QString& time,
                            const QString& details, const QString& text,
                            const QString& rs = QStringLiteral("200"));

Q_SIGNALS:
    void discoveryReceived();
    // A house's discovery was answered (any answer but silence).
    void discoveryAnswered(const QString& houseKey);

private:
    struct Gateway {
        Discovery how = Discovery::Silent;
        QString identifier;
        QString id;
    };

    // The answers kept while holding: the datagram, the address and port it goes to, the house.
    struct Held {
        QByteArray reply;
        QHostAddress sender;
        quint16 senderPort = 0;
        QString houseKey;
    };

    void readDiscoveries();
    void answer(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort);
    void send(const Held& answer);

    QUdpSocket* m_responder = nullptr;
    QUdpSocket* m_sender = nullptr;
    quint16 m_port = 0;
    quint16 m_broadcastPort = 0;
    bool m_logging = false;
    QHash<QString, Gateway> m_gateways;
    QList<Received> m_discoveries;
    bool m_holding = false;
    QList<Held> m_held;
};
