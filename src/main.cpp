#include "account/AccountScenes.h"
#include "app/AppInfo.h"
#include "app/AppScenes.h"
#include "app/LaunchOptions.h"
#include "app/PVAppDelegate.h"
#include "app/PlaceholderScenes.h"
#include "mall/home/MallHomeScenes.h"
#include "platform/UIApplicationMain.h"
#include "ui/UiNibs.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    // With no display there is nothing to draw on: render offscreen (screenshots still work).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::fprintf(stderr, "nestwick: no display found, running offscreen\n");
    }
    QApplication::setApplicationName(QStringLiteral("nestwick"));
    QApplication::setOrganizationName(QStringLiteral("nestwick"));

    return UIApplicationMain(argc, argv, QString(), [] {
        AppInfo::install();
        LaunchOptions::parse(QApplication::arguments()).apply();

        // Scenes: the placeholders first, so that the pages that exist replace them.
        registerUiNibs();
        registerPlaceholderScenes();
        registerAppScenes();
        registerMallHomeScenes();
        registerAccountScenes();
        return static_cast<ApplicationDelegate*>(PVAppDelegate::shared());
    });
}
