// AppDelegate: the MQTT link of the smart-home cloud. Commands go out as texts published on the
// client id; the broker's messages come back as "MQTT" notifications.
//
// Threads: each MQTTClient runs its network loop, and these handlers, on a thread of its own.
// There they touch only atomic values (bConnected, initMqttFlag, the codec's server time-out and
// cancel flag) and hand everything else to the main thread as a queued call on this object, which
// Qt drops when the object is gone. The destructor ends the clients' threads first.
#include "AppDelegate.h"

#include "gateway/GatewayAnswerReader.h"
#include "gateway/PVSHCommonMSg.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

namespace {
constexpr int kKeepAliveSeconds = 60;
constexpr int kReconnectSeconds = 1;
} // namespace

void AppDelegate::MQTTLoginServer() {
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    if (UserInfoHelper::share()->getBindInfo().isEmpty()) return;
    // The client connects on its own thread, so nothing here waits for the network.
    initWithHouseID(codec->getUserName(), codec->getSHUserID());
}

MQTTClient* AppDelegate::makeMqttClient(const QString& clientID) {
    auto* client = new MQTTClient(clientID);
    client->setPort(EndpointTable::port(EndpointTable::Server::Mqtt));
    client->setTls(EndpointTable::usesTls(EndpointTable::Server::Mqtt), EndpointTable::brokerCaFile());
    client->setKeepAlive(kKeepAliveSeconds);
    client->setCleanSession(true);
    client->setProtocolVersion(MQTTClient::ProtocolVersion::V31);
    client->setReconnectDelay(kReconnectSeconds, kReconnectSeconds, false);
    // The broker brings the gateway's answers: one longer than any answer taken from the gateway
    // at home is none, and is dropped before it is copied.
    client->setMaxPayloadBytes(GatewayAnswerReader::kMaxBytes);
    setClient(client);
    return client;
}

void AppDelegate::initWithHouseID(const QString& userName, const QString& houseKey) {
    m_clientID = userName + QLatin1Char('@') + houseKey;
    m_closeOnConnect = false;
    const QString host = EndpointTable::host(EndpointTable::Server::Mqtt);
    MQTTClient* client = m_client;
    if (!client) {
        m_bConnected.store(false);
        client = makeMqttClient(m_clientID);
        m_initMqttFlag.store(true);
        client->connectToHost(host, connectHandler(client, false));
    } else if (client->clientID() == m_clientID) {
        m_initMqttFlag.store(true);
        client->connectToHost(host, connectHandler(client, true));
    } else if (!m_initMqttFlag.load()) {
        // Another house's or another account's client goes (the broker knows the sender by its
        // client id); its messages no longer reach the pages.
        const QPointer<AppDelegate> self(this);
        const QPointer<MQTTClient> old(client);
        client->setMessageHandler({});
        client->setDisconnectionHandler({});
        client->disconnectWithCompletionHandler([self, old](int) {
            Log::write(Log::broker(), QStringLiteral("mqtt disconneted!"));
            // The new house's link may be up already: only its own state counts then.
            if (self && !(self->m_client && self->m_client->connected())) self->m_bConnected.store(false);
            if (old) old->deleteLater();
        });
        m_initMqttFlag.store(true);
        client = makeMqttClient(m_clientID);
        client->connectToHost(host, connectHandler(client, false));
    }
    // Otherwise a connect is under way (for another identity): nothing new starts now; once it
    // has ended the link follows the identity asked for (followIdentity).
    client->setDisconnectionHandler([this](int) { m_bConnected.store(false); });
    // The client's messages are of the house it was made for ("user@houseKey").
    client->setMessageHandler(
        [this, house = client->clientID().section(QLatin1Char('@'), -1)](const MQTTMessage& message) {
            // The user cancelled the wait: the message is dropped.
            if (PVSHCommonMSg::share()->getRequestTimeOut()) return;
            QMetaObject::invokeMethod(
                this, [this, house, payload = message.payload] { receiveMqttMessage(payload, house); },
                Qt::QueuedConnection);
        });
}

MQTTClient::ConnectionHandler AppDelegate::connectHandler(MQTTClient* client, bool sameHouse) {
    const QPointer<MQTTClient> target(client);
    return [this, target, sameHouse](int code) {
        if (code == 0) {
            Log::write(Log::broker(), QStringLiteral("connected"));
            m_bConnected.store(true);
            PVSHCommonMSg::share()->setServerTimeOut(PVSHCommonMSg::kDefaultServerTimeout);
            m_initMqttFlag.store(false);
            QMetaObject::invokeMethod(
                this,
                [this, sameHouse] {
                    if (std::exchange(m_closeOnConnect, false)) {
                        closeMqttLink();
                        return;
                    }
                    if (followIdentity()) return;
                    if (sameHouse && !m_sendData.isEmpty()) sendData(m_sendData, true);
                },
                Qt::QueuedConnection);
            return;
        }
        m_initMqttFlag.store(false);
        QMetaObject::invokeMethod(
            this,
            [this, target] {
                if (target) target->disconnectWithCompletionHandler({});
                Log::write(Log::broker(), QStringLiteral("connection refused"));
                PVSHCommonMSg::share()->setServerTimeOut(0);
                m_bConnected.store(false);
                followIdentity();
            },
            Qt::QueuedConnection);
    };
}

bool AppDelegate::followIdentity() {
    // A connect under way again (the same client, asked for once more) answers for itself.
    if (!m_client || m_initMqttFlag.load() || m_client->clientID() == m_clientID) return false;
    // The house or the account changed while the connect was under way: the link follows the
    // identity of now, which may be the client's own again.
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    const QString userName = codec->getUserName();
    const QString houseKey = codec->getSHUserID();
    if (userName + QLatin1Char('@') + houseKey == m_client->clientID()) {
        m_clientID = m_client->clientID();
        return false;
    }
    if (UserInfoHelper::share()->getBindInfo().isEmpty()) return false;
    initWithHouseID(userName, houseKey);
    return true;
}

void AppDelegate::sendData(const QString& text, bool againSend) {
    // Only the client of the identity asked for publishes: another house's, still connected while
    // it is replaced, would send the command under that house's client.
    if (m_bConnected.load() && m_client && m_client->clientID() == m_clientID &&
        m_client->publishString(text, m_clientID, MQTTClient::QualityOfService::AtMostOnce, false,
                                [](int) { Log::write(Log::broker(), QStringLiteral("send success")); })) {
        // Sent again after a reconnect: it is no longer pending.
        if (againSend) m_sendData.clear();
        return;
    }
    if (againSend) {
        m_sendData.clear();
        return;
    }
    m_sendData = text;
    QMetaObject::invokeMethod(
        this, [this] { MQTTLoginServer(); }, Qt::QueuedConnection);
}

void AppDelegate::closeMqttLink() {
    if (!m_client) return;
    if (!m_client->connected()) {
        // A connect under way (the house unbound meanwhile) closes once it has ended.
        m_closeOnConnect = m_initMqttFlag.load();
        return;
    }
    m_client->disconnectWithCompletionHandler(
        [](int) { Log::write(Log::broker(), QStringLiteral("mqtt disconneted!")); });
    m_bConnected.store(false);
}

void AppDelegate::receiveMqttMessage(const QByteArray& payload, const QString& houseKey) {
    const std::optional<QVariantMap> message = PVSHCommonMSg::decodeMessage(payload);
    if (!message) {
        // No answer: the reply timer runs on and ends the wait.
        Log::write(Log::broker(), QStringLiteral("MQTT message is no JSON object: dropped"));
        return;
    }
    // Read, or queued, for the house before: no answer for the one now, whose wait runs on.
    if (!PVSHCommonMSg::share()->answersCurrentHouse(houseKey)) {
        Log::write(Log::broker(), QStringLiteral("MQTT message for the house before dropped"));
        return;
    }
    PVSHCommonMSg::share()->stopReplyTimer();
    if (UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist) != QLatin1String("1"))
        return;
    PVSHCommonMSg::share()->postGatewayMessage(PVSHCommonMSg::kMQTT, *message);
}
