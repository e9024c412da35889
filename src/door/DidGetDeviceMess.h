#pragma once

#include <QString>

// The record of the door-key pop-up's last door-list fetch, user defaults "didGetDeviceMess":
// {"lastTime": "yyyy-MM-dd HH:mm:ss" local time, "villageId", "status"}. The pop-up writes it; the
// key grid reads its status to offer a reload.
namespace DidGetDeviceMess {
inline const QString LastTime = QStringLiteral("lastTime");
inline const QString VillageId = QStringLiteral("villageId");
inline const QString Status = QStringLiteral("status");
inline const QString TimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// A list (or the door met over Wi-Fi) could be shown.
inline const QString Shown = QStringLiteral("200");
// Nothing could be shown: the grid offers "重新加载".
inline const QString NothingShown = QStringLiteral("300");
} // namespace DidGetDeviceMess
