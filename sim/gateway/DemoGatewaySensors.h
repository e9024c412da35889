#pragma once

#include "sim/gateway/DemoGateway.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// What the demo gateways do for the security sensors and the camera records beside the other
// devices: ADD takes a sensor ("CT" "6") into the security room only and the other kinds into
// ordinary rooms only; MDD also sets a sensor's always-armed flag ("EV", kept as "O1") and zone
// delay ("DL", kept as "O2"). A camera ("CT" "100") is only listed: no command adds one.
namespace DemoGatewaySensors {

// The control types ADD takes.
bool isAddable(const QString& controlType);
// Whether the room of that id takes a new device of that control type.
bool roomTakes(const QList<DemoGateway::Room>& rooms, const QString& roomId, const QString& controlType);
// The sensor settings an MDD carries, applied to the device when it is a sensor.
void modify(DemoGateway::Device& device, const QVariantMap& command);

} // namespace DemoGatewaySensors
