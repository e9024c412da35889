#include "GatewayBroadcastListener.h"

#include "PushRouter.h"

#include "gateway/GatewayCodec.h"
#include "gateway/PVSHCommonMSg.h"
#include "net/EndpointTable.h"
#include "net/OwnUdpPort.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "shell/PVAppDelegate.h"
#include "store/CurrentHouse.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "ui/StatusMessage.h"

#include <QHostAddress>

namespace {
const QString kAlarmSeparator = QStringLiteral("===");
constexpr int kAlarmParts = 6;
// The alarm type that is also listed and counted, and the message kind of a device alarm.
const QString kListedAlarm = QStringLiteral("BCM");
const QString kDeviceAlarmKind = QStringLiteral("9");

} // namespace

GatewayBroadcastListener::GatewayBroadcastListener(PVAppDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate) {}

void GatewayBroadcastListener::startUpdServer() {
    delete m_udpSocket.data();
    auto* socket = new QUdpSocket(this);
    m_udpSocket = socket;
    if (!OwnUdpPort::bind(socket, EndpointTable::Port::GatewayBroadcast)) {
        Log::write(QStringLiteral("Binding to port : %1").arg(socket->errorString()));
        socket->close();
        return;
    }
    // Qt's UDP sockets take broadcasts from the start: there is nothing more to enable.
    OwnUdpPort::receive(socket, this, [this](const QByteArray& datagram, const QHostAddress& sender) {
        udpSocketDidReceiveData(datagram, sender);
    });
}

void GatewayBroadcastListener::udpSocketDidReceiveData(const QByteArray& data, const QHostAddress& address) {
    Q_UNUSED(address);
    const std::optional<QVariantMap> message = GatewayCodec::decode(data);
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    // Another house's broadcast, or one that is no JSON object, is not this app's.
    const QVariantMap details = message ? message->value(QStringLiteral("DA")).toMap() : QVariantMap();
    if (!message || Values::text(details, "UI") != codec->getSHUserID()) return;
    const QString type = Values::text(*message, "MT");
    if (type == QLatin1String("DSC") || type == QLatin1String("CRE")) {
        NotificationCenter::defaultCenter()->post(PVSHCommonMSg::kMQTT, {}, *message);
        return;
    }
    if (type == QLatin1String("NTC") || type == QLatin1String("ABS")) {
        codec->listener()->mqttAndLocalBack(*message);
        return;
    }
    receiveAlarm(type, *message);
}

void GatewayBroadcastListener::receiveAlarm(const QString& type, const QVariantMap& message) {
    const House house = CurrentHouse::house();
    const QVariantMap details = message.value(QStringLiteral("DA")).toMap();
    if (Values::text(message, "RS") != QLatin1String("200")) return;
    // The time (with the device and the house) tells repeats apart and the details fill the row:
    // an alarm without them as texts is dropped like one whose details have another number of
    // parts.
    const QVariant time = details.value(QStringLiteral("TM"));
    const QVariant detailText = details.value(QStringLiteral("DT"));
    if (time.typeId() != QMetaType::QString || detailText.typeId() != QMetaType::QString) return;
    const QStringList parts = detailText.toString().split(kAlarmSeparator);
    if (parts.size() != kAlarmParts) return;
    // Without a bind entry for the house the room fields stay empty. An alarm is its time, its
    // device and its house: a repeat of it is dropped, another device's or house's alarm of the
    // same second is stored, bannered and counted as the alarm it is.
    const QVariantMap alarm{{QStringLiteral("alarmTime"), time},
                            {QStringLiteral("alarmRoomId"), house.villageName()},
                            {QStringLiteral("alarmRoom"), house.houseName()},
                            {QStringLiteral("alarmDevId"), parts.at(2)},
                            {QStringLiteral("alarmDevName"), parts.at(3)},
                            {QStringLiteral("alarmDevType"), parts.at(4)},
                            {QStringLiteral("alarmLateTime"), parts.at(5)},
                            {PVDoorShortKeyAPI::kAlarmHouse, Values::text(details, "UI")}};
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    if (store->hasAlarm(alarm)) return;
    store->saveOneAlarmMsg(alarm);
    const QString alert = Values::text(message, "TT");
    if (type != kListedAlarm) {
        StatusMessage::show(alert);
        return;
    }
    m_delegate->pushNotificationFromTop(alert);
    StatusMessage::show(alert);
    m_delegate->appendToMessageList(
        {{QStringLiteral("msg"), alert}, {QStringLiteral("type"), kDeviceAlarmKind}});
    PushRouter::countUnreadMessage();
    NotificationCenter::defaultCenter()->post(NotificationNames::ScrollDisplay);
}
