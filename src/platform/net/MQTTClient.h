#pragma once

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <thread>

// One message the broker delivered.
struct MQTTMessage {
    QString topic;
    QByteArray payload;
    int qos = 0;
    bool retained = false;

    // The payload read as UTF-8.
    QString payloadString() const { return QString::fromUtf8(payload); }
};

// An MQTT client on libmosquitto, in the shape the app's link code expects: made with a client id,
// set up (port, keep-alive, reconnect delays, protocol version, clean session), then connected
// with a handler that hears every connect result, publishing texts and hearing messages and
// disconnections through handlers.
//
// Threads: the client runs its network loop on a thread of its own (one per client). The
// connection, message and disconnection handlers run on that thread: they must touch only values
// that are safe across threads and hand the rest to the main thread. Nothing is called once the
// client is destroyed (the destructor waits for a handler that is running).
//
// A client ends its connection in order (DISCONNECT, then over TLS the TLS close) when the app asks
// it to, when it is destroyed, and when the Qt application object goes, whichever comes first: a
// client that lives as long as the process still says goodbye before the process ends (it waits
// for that, at most a few seconds).
//
// After a lost connection the client connects again by itself, after the reconnect delay (counted
// through the platform Timer, so tests run it faster), and the connection handler hears each new
// result. A disconnect the app asks for ends the reconnecting until the next connectToHost; a
// connect result that comes after it is not reported.
//
// Its signals tell, on the thread the client belongs to (the main thread) and in the order they
// happened, what the network thread does: each connect it starts, and its stop after a disconnect.
class MQTTClient : public QObject {
    Q_OBJECT
public:
    // Codes the handlers hear: the broker's CONNACK return code (0 accepted, 1 to 5 refused); a
    // disconnection 0 when the app asked for it, another number when the connection was lost.
    using ConnectionHandler = std::function<void(int code)>;
    using DisconnectionHandler = std::function<void(int code)>;
    using MessageHandler = std::function<void(const MQTTMessage& message)>;
    // Called once the message has gone out (its message id).
    using PublishCompletion = std::function<void(int mid)>;

    enum class QualityOfService { AtMostOnce = 0, AtLeastOnce = 1, ExactlyOnce = 2 };
    enum class ProtocolVersion { V31 = 3, V311 = 4 };

    explicit MQTTClient(const QString& clientID, QObject* parent = nullptr);
    ~MQTTClient() override;

    QString clientID() const { return m_clientID; }

    // Set before the first connect: they are read when it starts.
    void setPort(quint16 port);
    quint16 port() const;
    void setKeepAlive(int seconds);
    void setCleanSession(bool clean);
    void setProtocolVersion(ProtocolVersion version);
    // TLS on the connection: the broker's certificate must be valid for the host connected to and
    // signed by a CA of the PEM file `caFile`, or of the system's certificate store when it is
    // empty. A client whose TLS cannot be set up (no such file) does not connect at all.
    void setTls(bool enabled, const QString& caFile = {});
    // Seconds before connecting again after a lost or failed connection: `delay` for the first
    // try, growing (doubling with exponential back-off, else by `delay` per try) up to `maximum`.
    void setReconnectDelay(int delay, int maximum, bool exponentialBackoff);
    // The longest payload handed to the message handler: a longer message (MQTT allows 256 MB) is
    // dropped as it comes, never copied, with a line in the log. 0, the default: no limit. The
    // network library still holds a message whole while it reads it.
    void setMaxPayloadBytes(qsizetype bytes);

    // Starts connecting (or, when connected, connects again at once on a new connection). The
    // handler, on the client's thread, answers this and every later connect result until another
    // connectToHost gives a new one. Returns at once; nothing blocks the calling thread. Without a
    // host (a broker without an address) nothing happens but a line in the log.
    void connectToHost(const QString& host, ConnectionHandler completionHandler);

    // Queues the text (UTF-8) for the topic. False when it cannot be sent (not connected, or the
    // client refused it); the completion then never runs. The completion runs on the client's
    // thread once the message has gone out (or on the calling thread when that happened before
    // this call returned). A message queued is an act (ActObserver), done at once.
    bool publishString(const QString& payload, const QString& topic, QualityOfService qos, bool retain,
                       PublishCompletion completion = {});

    void setMessageHandler(MessageHandler handler);
    void setDisconnectionHandler(DisconnectionHandler handler);

    // The broker accepted the connection and it has not been lost since. Read anywhere.
    virtual bool connected() const;
    // Ends the connection and any reconnecting. The completion runs on the main thread once the
    // connection is closed (at once, queued, when there is none); until then it replaces the
    // disconnection handler. Without a completion the disconnection handler hears the close.
    virtual void disconnectWithCompletionHandler(DisconnectionHandler completion);

Q_SIGNALS:
    // The client started a connect to the broker: the first after connectToHost, or a try again
    // after a failed or lost connection.
    void connectStarted();
    // After a disconnect the client closed its connection (or gave up waiting to try again): it
    // tries no more until the next connectToHost. Once for each disconnect that ended a
    // connection or its reconnecting.
    void stopped();

protected:
    void setConnected(bool connected);

private:
    struct Link;

    // Ends the connection in order and the network thread, and waits for them; nothing is called
    // back after it.
    void stop();
    // The clients not destroyed yet (made and destroyed on the main thread).
    static QSet<MQTTClient*>& liveClients();
    // Run as the application object goes.
    static void stopEveryClient();

    QString m_clientID;
    std::shared_ptr<Link> m_link;
    std::thread m_thread;
};
