#include "MQTTClient.h"

#include "platform/foundation/Timer.h"

MQTTClient::MQTTClient(const QString& clientID, QObject* parent)
    : QObject(parent)
    , m_clientID(clientID) {}

MQTTClient::~MQTTClient() = default;

void MQTTClient::disconnectWithCompletionHandler(DisconnectionHandler completion) {
    m_connected.store(false);
    if (!completion) return;
    // The completion comes after the call, as the link's own thread would hand it over.
    MainQueue::async([completion = std::move(completion)] { completion(0); });
}
