#pragma once

#include <QString>

// The codes of the smart-home data that several classes compare against.

// Control types ("CT") of devices and of the items shown and chosen like devices.
namespace ControlType {
inline const QString Infrared = QStringLiteral("2");
inline const QString Switch = QStringLiteral("3");
inline const QString Curtain = QStringLiteral("5");
inline const QString Sensor = QStringLiteral("6");
// Scenes shown as items; the same codes are the scene types of PVSHScene.
inline const QString CommonScene = QStringLiteral("1");
inline const QString TimedScene = QStringLiteral("17");
inline const QString LinkageScene = QStringLiteral("33");
// The house-wide actions arm, disarm, all on and all off; device records with the ids below.
inline const QString Arm = QStringLiteral("34");
inline const QString Disarm = QStringLiteral("35");
inline const QString AllOn = QStringLiteral("36");
inline const QString AllOff = QStringLiteral("37");
} // namespace ControlType

// The device ids of the house-wide actions.
namespace HouseActionId {
inline const QString Arm = QStringLiteral("255");
inline const QString Disarm = QStringLiteral("256");
inline const QString AllOn = QStringLiteral("257");
inline const QString AllOff = QStringLiteral("258");
} // namespace HouseActionId

// Room types ("RT").
namespace RoomType {
inline const QString Room = QStringLiteral("0");
inline const QString SceneRoom = QStringLiteral("1");    // id "1", "场景"
inline const QString SecurityRoom = QStringLiteral("2"); // id "2", "安防"
} // namespace RoomType

// Device states ("DS") of switches, scene items and sensors.
namespace DeviceState {
inline const QString On = QStringLiteral("2");  // on, or armed
inline const QString Off = QStringLiteral("1"); // off, or disarmed
// What an infrared member of a scene carries: the first key of the remote.
inline const QString InfraredFirstKey = QStringLiteral("32");
} // namespace DeviceState
