#pragma once

#include <QString>

// The names that the smart-home pages of every folder share: their storyboard, its home page's
// scene, and the busy indicator's text while a gateway login or command runs.
namespace SmartHomeNames {

inline const QString kStoryboard = QStringLiteral("NewSmartHomeStoryboard");
inline const QString kFirstPage = QStringLiteral("PVNewSmartHomeFirstPageVC");
inline const QString kWaitStatus = QStringLiteral("请稍后...");

} // namespace SmartHomeNames
