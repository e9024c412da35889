#pragma once

#include <QString>

// The app's own version, as its bundle states it. install() puts it into the platform's bundle
// (Bundle::mainBundle(): "CFBundleShortVersionString", "CFBundleVersion") and into the Qt
// application; the environment variable NESTWICK_APP_VERSION, when set and not empty, stands for
// the short version (to try the app as another version, e.g. the silent re-login of 3.0.2).
namespace AppInfo {
inline const QString kShortVersion = QStringLiteral("3.0.2");
inline const QString kBuildVersion = QStringLiteral("302");
inline constexpr const char* kVersionVariable = "NESTWICK_APP_VERSION";

void install();
} // namespace AppInfo
