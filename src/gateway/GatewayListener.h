#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariantMap>

class GatewaySender;

// Hears what the gateway sends back and posts it to the pages (one, owned by PVSHCommonMSg): an
// answer over the command's TCP connection (read by the sender, which ends its wait) as "Local",
// a message through the cloud broker as "MQTT". "ABS" is only shown, "NTC" posted and shown
// 1.5 s later, any other posted.
class GatewayListener final : public QObject {
    Q_OBJECT
public:
    // The notifications that carry the gateway's answers to the pages.
    static inline const QString kLocal = QStringLiteral("Local");
    static inline const QString kMQTT = QStringLiteral("MQTT");
    // Seconds: the delay of a notice's text.
    static constexpr double kNoticeDelay = 1.5;

    // Takes the answers that `sender` reads, and ends its wait when a message comes through the
    // broker.
    explicit GatewayListener(GatewaySender* sender, QObject* parent = nullptr);

    // A message the MQTT client of the house `houseKey` received (the house of its client id):
    // dropped when it is no JSON object (the wait runs on) or for the house before; otherwise it
    // ends the wait and, while a gateway is added ("isAPExist"), is posted as "MQTT".
    void takeBrokerMessage(const QByteArray& payload, const QString& houseKey);
    // A gateway answer or message as the pages get it, on notificationName ("Local" or "MQTT"):
    // "ABS" is only shown, "NTC" posted and shown, any other posted.
    void postGatewayMessage(const QString& notificationName, const QVariantMap& message);
    // Shows the message's "TT" (or dismisses the busy indicator without one) 1.5 s later.
    void mqttAndLocalBack(const QVariantMap& message);

private:
    void textNotification(const QVariantMap& message);

    GatewaySender* m_sender;
};
