#include "account/AccountScenes.h"
#include "app/AppScenes.h"
#include "app/LaunchOptions.h"
#include "app/PVAppDelegate.h"
#include "app/PlaceholderScenes.h"
#include "platform/Window.h"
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
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("nestwick"));
    QApplication::setOrganizationName(QStringLiteral("nestwick"));

    const LaunchOptions options = LaunchOptions::parse(QApplication::arguments());

    // Scenes: the placeholders first, so that the pages that exist replace them.
    registerUiNibs();
    registerPlaceholderScenes();
    registerAppScenes();
    registerAccountScenes();

    // The window with the root tab bar under the app-wide navigation-bar look.
    PVAppDelegate* delegate = PVAppDelegate::shared();
    auto* window = new Window;
    window->setWindowTitle(QStringLiteral("nestwick"));
    delegate->setWindow(window);
    PVAppDelegate::applyNavigationBarAppearance();
    delegate->setTabbarcontrollerAsRoot();

    options.apply(window);
    const int code = app.exec();
    delete window; // before the application object goes
    return code;
}
