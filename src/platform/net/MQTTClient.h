#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

// The client of the smart-home MQTT link, as the app delegate keeps it (`client`) and the logout
// clean-up and the app's termination close it. This holds what those ask of it: the client id,
// whether it is connected, and the disconnect with its completion. Connecting and publishing
// belong to the MQTT link itself, which builds on this class; until a connect succeeds the client
// is not connected, and nothing here ever reports a connection it does not have.
class MQTTClient : public QObject {
    Q_OBJECT
public:
    using DisconnectionHandler = std::function<void(int code)>;

    explicit MQTTClient(const QString& clientID, QObject* parent = nullptr);
    ~MQTTClient() override;

    QString clientID() const { return m_clientID; }
    // Read on the main thread and written by the link's own thread.
    virtual bool connected() const { return m_connected.load(); }
    // Ends the connection (and any reconnecting); the completion runs on the main thread once the
    // client is disconnected, with 0. A client that is not connected completes at once.
    virtual void disconnectWithCompletionHandler(DisconnectionHandler completion);

protected:
    void setConnected(bool connected) { m_connected.store(connected); }

private:
    QString m_clientID;
    std::atomic<bool> m_connected{false};
};
