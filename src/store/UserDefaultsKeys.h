#pragma once

#include <QString>

// User-defaults keys that more than one class reads or writes.
namespace UserDefaultsKeys {
inline const QString UserInfo = QStringLiteral("UserInfo");           // archived user record
inline const QString SelectVillage = QStringLiteral("selectVillage"); // {"des", "vid", "lat", "lng"}
inline const QString IsLogin = QStringLiteral("isLogin");             // boolean
} // namespace UserDefaultsKeys
