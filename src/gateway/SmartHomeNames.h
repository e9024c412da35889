#pragma once

#include <QString>

// What the smart-home pages of every folder share: the busy indicator's text while a gateway
// login or command runs.
namespace SmartHomeNames {

inline const QString kWaitStatus = QStringLiteral("请稍后...");

} // namespace SmartHomeNames
