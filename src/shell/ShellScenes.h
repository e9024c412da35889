#pragma once

#include "ui/SharedScenes.h"

#include <QList>

// The app core's scenes and nibs: the root tab bar (kTableBar), the guide of a version's first
// start (kFirstGuide) and the bottom bar's nib ("LSTabbar"). Call once at start-up (tests call it before
// using the scenes).
void registerShellScenes();

namespace ShellScenes {

// The root tab bar: a tab per root page of tabRoots(), each in a navigation controller.
inline const SceneName kTableBar{SharedScenes::kMain, QStringLiteral("TableBar")};

// The guide the home tab presents over the tab bar at a version's first start, in the nib of the
// screen's size (PVFirstViewController::nibNameForScreen()).
inline const SceneName kFirstGuide{SharedScenes::kMain, QStringLiteral("PVFirstViewController")};

// The tabs' root pages, in tab order: home, mall, life services, smart home (the village tab
// root). When a folder above registers SharedScenes::kSmartHomeTabNavigation, the root tab bar
// uses it for the smart-home tab (the last), else a plain MLNavigationController.
inline QList<SceneName> tabRoots() {
    return {SharedScenes::kHomeTab, SharedScenes::kMallTab, SharedScenes::kLivingTab,
            SharedScenes::kVillageTab};
}

// Every scene named here.
inline QList<SceneName> all() {
    return {kTableBar, kFirstGuide};
}

} // namespace ShellScenes
