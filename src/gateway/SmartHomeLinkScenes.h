#pragma once

#include "ui/SharedScenes.h"

#include <QList>

// Registers the smart-home link's pages (the gateway's pages) with the Storyboard registry.
void registerSmartHomeLinkScenes();

namespace SmartHomeLinkScenes {

using SharedScenes::kSmartHomeStoryboard;

inline const SceneName kApSearch{kSmartHomeStoryboard, QStringLiteral("PVAPSearchVC")};
inline const SceneName kApSetting{kSmartHomeStoryboard, QStringLiteral("PVAPSetingVC")};
inline const SceneName kApSetHome{kSmartHomeStoryboard, QStringLiteral("PVNewAPSetHomePageVC")};
inline const SceneName kApChangeWifi{kSmartHomeStoryboard, QStringLiteral("PVNewChangeAPSetWiFiVC")};
inline const SceneName kAddGateway{kSmartHomeStoryboard, QStringLiteral("PVMainAddAPVC")};
inline const SceneName kFirstLogin{kSmartHomeStoryboard, QStringLiteral("PVFirstApPwdVC")};

// Every scene named here.
inline QList<SceneName> all() {
    return {kApSearch, kApSetting, kApSetHome, kApChangeWifi, kAddGateway, kFirstLogin};
}

} // namespace SmartHomeLinkScenes
