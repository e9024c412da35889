#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

// A device alarm of the message list: the dictionary built from a server row of "user/msg/load"
// (type 2), kept as an AlarmMsg row of the object store, and the texts the alarm list and the
// alarm detail show of it.
namespace AlarmRecord {

inline const QString AlarmTime = QStringLiteral("alarmTime");
inline const QString AlarmRoomId = QStringLiteral("alarmRoomId");
inline const QString AlarmRoom = QStringLiteral("alarmRoom");
inline const QString AlarmDevId = QStringLiteral("alarmDevId");
inline const QString AlarmDevName = QStringLiteral("alarmDevName");
inline const QString AlarmDevType = QStringLiteral("alarmDevType");
inline const QString AlarmLateTime = QStringLiteral("alarmLateTime");

// The toast of a "houseNo" that is not ten characters long.
inline const QString kBadHouseNumber = QStringLiteral("获取的房间信息有误！");

// "%@期%@栋%@单元%@层%@号" of the five two-character pieces of a ten-character "houseNo"; any other
// text as it is, with `ok` false.
QString roomText(const QString& houseNo, bool* ok = nullptr);

// The alarm of a server row: "content" split at "===" must give exactly six parts (parts 2 to 5
// are the device id, name, type and kind code), else there is none. `roomOk` tells whether the
// row's "houseNo" was a ten-character one. A missing or null field gives "".
std::optional<QVariantMap> fromServerRow(const QVariantMap& row, bool* roomOk = nullptr);

// The kind text of an alarm's "alarmLateTime": 17 tamper, 19 low battery, 20 restored, any other
// triggered.
QString kindText(const QVariant& alarmLateTime);

// The list and detail title: the device's name followed by the kind text.
QString titleOf(const QVariantMap& alarm);

} // namespace AlarmRecord
