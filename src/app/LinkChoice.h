#pragma once

#include <QObject>
#include <QVariant>

class BrokerSession;
class PVAppDelegate;
struct Notification;

// The smart-home link's choice for the current house: over the home Wi-Fi to the gateway, or
// through the broker (BrokerSession), asking the cloud first whether the house has a gateway when
// that is not known; and the same choice again when the network changes. The probe for the
// gateway at home is PVAPTypeTester's.
class LinkChoice final : public QObject {
    Q_OBJECT
public:
    // `delegate` holds the link's state; `session` is the broker link chosen here.
    LinkChoice(PVAppDelegate* delegate, BrokerSession* session, QObject* parent = nullptr);

    // Observer of "MQTTReLogin" (also called at launch with a stored user): chooses the link for
    // the current house.
    void MQTTLogin(const Notification* notification = nullptr);
    // The link choice.
    void scanSerViceAp(const QVariant& argument = {});
    // Observer of the reachability-changed notification of every watcher.
    void reachabilityChangedApp(const Notification* notification = nullptr);

private:
    void queryCloudForGateway(bool thenProbe);

    PVAppDelegate* m_delegate;
    BrokerSession* m_session;
};
