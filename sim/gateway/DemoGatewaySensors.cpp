// The demo gateways' security sensors: where ADD may put them and what MDD changes on them.

#include "sim/gateway/DemoGatewaySensors.h"

#include <algorithm>

namespace DemoGatewaySensors {

bool isAddable(const QString& controlType) {
    // Any other type is refused, "100" included.
    static const QStringList kinds{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("5"),
                                   DemoGateway::Device::kSensor};
    return kinds.contains(controlType);
}

bool roomTakes(const QList<DemoGateway::Room>& rooms, const QString& roomId, const QString& controlType) {
    // Every type but a sensor's maps to the ordinary kind, even one ADD does not take, so this
    // does not replace isAddable(). With the sensor type "6" only a security room of that id
    // matches; an unknown id or an empty room list gives false.
    const QString wanted = controlType == DemoGateway::Device::kSensor ? DemoGateway::Room::kSecurity
                                                                       : DemoGateway::Room::kOrdinary;
    return std::any_of(rooms.cbegin(), rooms.cend(), [&](const DemoGateway::Room& room) {
        return room.id == roomId && room.type == wanted;
    });
}

void modify(DemoGateway::Device& device, const QVariantMap& command) {
    if (device.controlType != DemoGateway::Device::kSensor) return;
    // contains() keeps an absent member from clearing the setting, while a member sent as an empty
    // text does overwrite it.
    if (command.contains(QStringLiteral("EV")))
        device.permanentZone = command.value(QStringLiteral("EV")).toString();
    if (command.contains(QStringLiteral("DL")))
        device.alarmDelay = command.value(QStringLiteral("DL")).toString();
}

} // namespace DemoGatewaySensors
