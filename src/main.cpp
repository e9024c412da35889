/*
 * Starts the program: it settles the display platform and the application names, then hands
 * control to UIApplicationMain with a callback that prepares the scenes and returns the delegate.
 */
#include "app/AppDelegate.h"
#include "app/AppScenes.h"
#include "app/LaunchOptions.h"
#include "net/SecretMembers.h"
#include "platform/app/UIApplicationMain.h"
#include "shell/AppInfo.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    // With no display there is nothing to draw on: render offscreen (screenshots still work).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        // Qt reads this variable when the application object is created, so it must be set before
        // that; a platform chosen by the user is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::fprintf(stderr, "nestwick: no display found, running offscreen\n");
    }
    SecretMembers::registerWithLog();
    QApplication::setApplicationName(QStringLiteral("nestwick"));
    QApplication::setOrganizationName(QStringLiteral("nestwick"));

    return UIApplicationMain(argc, argv, QString(), [] {
        AppInfo::install();
        const LaunchOptions options = LaunchOptions::parse(QApplication::arguments());

        // Scenes are registered before the launch options act on the delegate.
        registerAllScenes();
        AppDelegate* delegate = AppDelegate::shared();
        options.apply(delegate);
        return static_cast<ApplicationDelegate*>(delegate);
    });
}
