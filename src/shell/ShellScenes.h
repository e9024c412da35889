#pragma once

#include <QStringList>

// The app core's scenes and nibs: the root tab bar ("TableBar" of "Main") and the bottom bar's nib
// ("LSTabbar"). Call once at start-up, after registerPlaceholderScenes (tests call it before using
// the scenes).
void registerShellScenes();

// The smart-home tab's navigation controller in "Main": when a folder above registers it, the root
// tab bar uses it for the smart-home tab (the last), else a plain MLNavigationController.
inline const QString kSmartHomeTabNavigation = QStringLiteral("ChangeRootNavigationController");

// The identifiers, in "Main", of the tabs' root pages, in tab order: home, mall, life services,
// smart home (the village tab root).
QStringList tabRootIdentifiers();
