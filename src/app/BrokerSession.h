#pragma once

#include "platform/net/MQTTClient.h"

#include <QObject>
#include <QString>

class PVAppDelegate;

// The MQTT link of the smart-home cloud for the current house and user. Commands go out as texts
// published on the client id; the broker's messages come back as "MQTT" notifications. The link's
// state (the client, its id, the connected and connecting flags, the pending command) is the
// delegate's, which every page reads.
//
// Threads: each MQTTClient runs its network loop, and these handlers, on a thread of its own.
// There they touch only atomic values (bConnected, initMqttFlag, the codec's server time-out and
// cancel flag) and hand everything else to the main thread as a queued call on this object, which
// Qt drops when the object is gone. The destructor ends the clients' threads first.
class BrokerSession final : public QObject {
    Q_OBJECT
public:
    // `delegate` holds the link's state and owns its clients; it outlives the session.
    explicit BrokerSession(PVAppDelegate* delegate, QObject* parent = nullptr);
    ~BrokerSession() override;

    // Connects the link for the current house and user (nothing without a bound house).
    void MQTTLoginServer();
    // Connects the client of "<user name>@<house key>": a new one, the same one again for the
    // same user and house, or a new one in place of another house's or another account's: at
    // once, or, when a connect is under way, once it has ended.
    void initWithHouseID(const QString& userName, const QString& houseKey);
    // Publishes on the client id, or keeps the text pending and connects; the pending text goes
    // once it has been sent again.
    void sendData(const QString& text, bool againSend);
    // Disconnects the client for good (no house to link to).
    void closeMqttLink();
    // A link belongs to its house: once the current house (or the account) is another than the
    // client's, however the house was given up (unbound, another chosen, the account logged out),
    // the client disconnects; the new house's link, if it has one, is the link choice's.
    void leaveHouseGivenUp();

private:
    MQTTClient* makeMqttClient(const QString& clientID);
    // The handler of every connect result: the first connect's, or the same house's, which also
    // sends the pending text again.
    MQTTClient::ConnectionHandler connectHandler(MQTTClient* client, bool sameHouse);
    // After a connect has ended: when the identity asked for meanwhile is another than the
    // client's, the client of the identity of now replaces it (answers true then).
    bool followIdentity();

    PVAppDelegate* m_delegate;
};
