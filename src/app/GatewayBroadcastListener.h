#pragma once

#include <QObject>
#include <QPointer>
#include <QUdpSocket>
#include <QVariantMap>

class PVAppDelegate;
class QHostAddress;

// The listener for the gateway's broadcasts on the home network (its unasked messages). Only the
// current house's count: its device states and new devices ("DSC", "CRE") reach the pages as
// "MQTT" (whatever "isAPExist" holds), its notices ("NTC", "ABS") show as a status message, and
// any other type is an alarm, stored once per alarm time; a "BCM" alarm also shows the top banner,
// joins the message list and counts as unread.
class GatewayBroadcastListener final : public QObject {
    Q_OBJECT
public:
    // `delegate` keeps the message list and the top banner.
    explicit GatewayBroadcastListener(PVAppDelegate* delegate, QObject* parent = nullptr);

    // (Re)starts the listener at the broadcast port of the endpoint table.
    void startUpdServer();
    // The listener's receive callback: one broadcast.
    void udpSocketDidReceiveData(const QByteArray& data, const QHostAddress& address);
    // The listener's socket; nullptr before the first start.
    QUdpSocket* udpSocket() const { return m_udpSocket; }

private:
    void receiveAlarm(const QString& type, const QVariantMap& message);

    PVAppDelegate* m_delegate;
    QPointer<QUdpSocket> m_udpSocket;
};
