// BrokerSession: the MQTT client's handlers touch the delegate only through its atomic flags
// (bConnected, initMqttFlag) on the client's thread; everything else is a queued call on the
// session.
#include "BrokerSession.h"

#include "gateway/GatewayAnswerReader.h"
#include "gateway/PVSHCommonMSg.h"
#include "net/EndpointTable.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/UserInfoHelper.h"

namespace {
constexpr int kKeepAliveSeconds = 60;
constexpr int kReconnectSeconds = 1;
} // namespace

BrokerSession::BrokerSession(PVAppDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate) {
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::CurrentHouseChanged,
                                                     [this](const Notification&) { leaveHouseGivenUp(); });
}

BrokerSession::~BrokerSession() {
    // The MQTT clients' threads run handlers that reach this object: they end first.
    qDeleteAll(m_delegate->findChildren<MQTTClient*>(Qt::FindDirectChildrenOnly));
}

void BrokerSession::MQTTLoginServer() {
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    if (UserInfoHelper::share()->getBindInfo().isEmpty()) return;
    // The client connects on its own thread, so nothing here waits for the network.
    initWithHouseID(codec->getUserName(), codec->getSHUserID());
}

MQTTClient* BrokerSession::makeMqttClient(const QString& clientID) {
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
    m_delegate->setClient(client);
    return client;
}

void BrokerSession::initWithHouseID(const QString& userName, const QString& houseKey) {
    PVAppDelegate* delegate = m_delegate;
    delegate->setClientID(userName + QLatin1Char('@') + houseKey);
    delegate->setCloseOnConnect(false);
    const QString host = EndpointTable::host(EndpointTable::Server::Mqtt);
    MQTTClient* client = delegate->client();
    if (!client) {
        delegate->setBConnected(false);
        client = makeMqttClient(delegate->clientID());
        delegate->setInitMqttFlag(true);
        client->connectToHost(host, connectHandler(client, false));
    } else if (client->clientID() == delegate->clientID()) {
        delegate->setInitMqttFlag(true);
        client->connectToHost(host, connectHandler(client, true));
    } else if (!delegate->initMqttFlag()) {
        // Another house's or another account's client goes (the broker knows the sender by its
        // client id); its messages no longer reach the pages.
        const QPointer<BrokerSession> self(this);
        const QPointer<MQTTClient> old(client);
        client->setMessageHandler({});
        client->setDisconnectionHandler({});
        client->disconnectWithCompletionHandler([self, old](int) {
            Log::write(Log::broker(), QStringLiteral("mqtt disconneted!"));
            // The new house's link may be up already: only its own state counts then.
            if (self) {
                PVAppDelegate* state = self->m_delegate;
                if (!(state->client() && state->client()->connected())) state->setBConnected(false);
            }
            if (old) old->deleteLater();
        });
        delegate->setInitMqttFlag(true);
        client = makeMqttClient(delegate->clientID());
        client->connectToHost(host, connectHandler(client, false));
    }
    // Otherwise a connect is under way (for another identity): nothing new starts now; once it
    // has ended the link follows the identity asked for (followIdentity).
    client->setDisconnectionHandler([delegate](int) { delegate->setBConnected(false); });
    // The client's messages are of the house it was made for ("user@houseKey").
    client->setMessageHandler(
        [this, house = client->clientID().section(QLatin1Char('@'), -1)](const MQTTMessage& message) {
            // The user cancelled the wait: the message is dropped.
            if (PVSHCommonMSg::share()->getRequestTimeOut()) return;
            QMetaObject::invokeMethod(
                this,
                [house, payload = message.payload] {
                    PVSHCommonMSg::share()->listener()->takeBrokerMessage(payload, house);
                },
                Qt::QueuedConnection);
        });
}

MQTTClient::ConnectionHandler BrokerSession::connectHandler(MQTTClient* client, bool sameHouse) {
    const QPointer<MQTTClient> target(client);
    return [this, target, sameHouse](int code) {
        if (code == 0) {
            Log::write(Log::broker(), QStringLiteral("connected"));
            m_delegate->setBConnected(true);
            PVSHCommonMSg::share()->setServerTimeOut(GatewaySender::kDefaultServerTimeout);
            m_delegate->setInitMqttFlag(false);
            QMetaObject::invokeMethod(
                this,
                [this, sameHouse] {
                    if (m_delegate->closeOnConnect()) {
                        m_delegate->setCloseOnConnect(false);
                        closeMqttLink();
                        return;
                    }
                    if (followIdentity()) return;
                    const QString pending = m_delegate->sendData();
                    if (sameHouse && !pending.isEmpty()) sendData(pending, true);
                },
                Qt::QueuedConnection);
            return;
        }
        m_delegate->setInitMqttFlag(false);
        QMetaObject::invokeMethod(
            this,
            [this, target] {
                if (target) target->disconnectWithCompletionHandler({});
                Log::write(Log::broker(), QStringLiteral("connection refused"));
                PVSHCommonMSg::share()->setServerTimeOut(0);
                m_delegate->setBConnected(false);
                followIdentity();
            },
            Qt::QueuedConnection);
    };
}

bool BrokerSession::followIdentity() {
    MQTTClient* client = m_delegate->client();
    // A connect under way again (the same client, asked for once more) answers for itself.
    if (!client || m_delegate->initMqttFlag() || client->clientID() == m_delegate->clientID()) return false;
    // The house or the account changed while the connect was under way: the link follows the
    // identity of now, which may be the client's own again.
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    const QString userName = codec->getUserName();
    const QString houseKey = codec->getSHUserID();
    if (userName + QLatin1Char('@') + houseKey == client->clientID()) {
        m_delegate->setClientID(client->clientID());
        return false;
    }
    if (UserInfoHelper::share()->getBindInfo().isEmpty()) return false;
    initWithHouseID(userName, houseKey);
    return true;
}

void BrokerSession::sendData(const QString& text, bool againSend) {
    MQTTClient* client = m_delegate->client();
    const QString clientID = m_delegate->clientID();
    // Only the client of the identity asked for publishes: another house's, still connected while
    // it is replaced, would send the command under that house's client.
    if (m_delegate->bConnected() && client && client->clientID() == clientID &&
        client->publishString(text, clientID, MQTTClient::QualityOfService::AtMostOnce, false,
                              [](int) { Log::write(Log::broker(), QStringLiteral("send success")); })) {
        // Sent again after a reconnect: it is no longer pending.
        if (againSend) m_delegate->setSendData(QString());
        return;
    }
    if (againSend) {
        m_delegate->setSendData(QString());
        return;
    }
    m_delegate->setSendData(text);
    QMetaObject::invokeMethod(
        this, [this] { MQTTLoginServer(); }, Qt::QueuedConnection);
}

void BrokerSession::leaveHouseGivenUp() {
    const MQTTClient* client = m_delegate->client();
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    if (!client || client->clientID() == codec->getUserName() + QLatin1Char('@') + codec->getSHUserID())
        return;
    // Closed, or closing once its connect or reconnect is accepted, already.
    if (!client->connected() && m_delegate->closeOnConnect()) return;
    Log::write(Log::broker(), QStringLiteral("the house of the link was given up"));
    closeMqttLink();
}

void BrokerSession::closeMqttLink() {
    MQTTClient* client = m_delegate->client();
    if (!client) return;
    if (!client->connected()) {
        // A connect under way (the house unbound meanwhile), or the client's own reconnect after
        // a lost link, closes once it is accepted.
        m_delegate->setCloseOnConnect(true);
        return;
    }
    client->disconnectWithCompletionHandler(
        [](int) { Log::write(Log::broker(), QStringLiteral("mqtt disconneted!")); });
    m_delegate->setBConnected(false);
}
