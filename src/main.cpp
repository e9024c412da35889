#include "app/LaunchOptions.h"
#include "platform/Window.h"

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

    Window window;
    window.setWindowTitle(QStringLiteral("nestwick"));
    window.show();
    options.apply(&window);
    return app.exec();
}
