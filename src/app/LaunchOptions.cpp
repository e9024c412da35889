#include "LaunchOptions.h"

#include "platform/ui/Window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <QWidget>

namespace {
constexpr double kLongestWait = 2'000'000.0;
} // namespace

LaunchOptions LaunchOptions::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption shot(QStringLiteral("screenshot"),
                                  QStringLiteral("Render the window to a PNG file and quit."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption after(QStringLiteral("after"),
                                   QStringLiteral("Seconds before the screenshot (default 1)."),
                                   QStringLiteral("SECONDS"), QStringLiteral("1"));
    const QCommandLineOption quit(QStringLiteral("quit-after"),
                                  QStringLiteral("Quit after this many seconds."), QStringLiteral("SECONDS"));
    parser.addOptions({shot, after, quit});
    parser.process(arguments);

    // Seconds from 0 up to what a timer's milliseconds can hold (some 24 days).
    auto seconds = [&parser](const QCommandLineOption& option) {
        return qBound(0.0, parser.value(option).toDouble(), kLongestWait);
    };
    LaunchOptions options;
    options.screenshotPath = parser.value(shot);
    options.screenshotAfter = seconds(after);
    if (parser.isSet(quit)) options.quitAfter = seconds(quit);
    return options;
}

void LaunchOptions::apply() const {
    if (!screenshotPath.isEmpty()) {
        const QString path = screenshotPath;
        QTimer::singleShot(qRound(screenshotAfter * 1000), qApp, [path] {
            Window* window = Window::keyWindow();
            const bool saved = window && window->grab().save(path, "PNG");
            if (!saved) qWarning("could not write the screenshot to %s", qPrintable(path));
            QCoreApplication::exit(saved ? 0 : 1);
        });
    }
    if (quitAfter >= 0) QTimer::singleShot(qRound(quitAfter * 1000), qApp, [] { QCoreApplication::quit(); });
}
