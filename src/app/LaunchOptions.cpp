/*
 * Turns command-line options into timers and signal connections that drive one run of the program.
 * parse only fills in the values; apply then acts on them through the event loop, so it returns at
 * once and the work happens later. It has to run before the launch emits firstFrameDrawn or
 * launchImageEnded, because it connects to those signals. A run can end by a plain quit, with the
 * screenshot's result (0 or 1), or with the unknown-scene code.
 */
#include "LaunchOptions.h"

#include "AppDelegate.h"
#include "AppLaunch.h"
#include "SceneOpener.h"
#include "platform/app/UIApplicationMain.h"
#include "platform/foundation/Log.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {
// QCoreApplication::exit does nothing while no event loop is running, so a direct call made before
// the loop starts would be lost; the zero timer holds it until the loop turns.
void endWithUnknownScene(const QString& text) {
    tellOnStandardError(text);
    // At the loop's next turn: the launch has run and ends as any run of the program ends.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(LaunchOptions::kUnknownSceneExitCode); });
}

QString registeredSceneList() {
    QStringList names;
    for (const SceneName& scene : Storyboard::registeredScenes())
        names << SceneOpener::name(scene.storyboard, scene.identifier);
    return names.join(QStringLiteral(", "));
}

// In milliseconds this is 2,000,000,000, still below the int limit of 2,147,483,647, so the qRound
// results in apply cannot overflow.
constexpr double kLongestWait = 2'000'000.0;
} // namespace

LaunchOptions LaunchOptions::parse(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption shot(QStringLiteral("screenshot"),
                                  QStringLiteral("Render the window to a PNG file and quit."),
                                  QStringLiteral("PATH"));
    const QCommandLineOption after(
        QStringLiteral("after"),
        QStringLiteral("Seconds before the screenshot, from the start or from --open (default 1)."),
        QStringLiteral("SECONDS"), QStringLiteral("1"));
    const QCommandLineOption quit(QStringLiteral("quit-after"),
                                  QStringLiteral("Quit after this many seconds."), QStringLiteral("SECONDS"));
    const QCommandLineOption open(
        QStringLiteral("open"),
        QStringLiteral("Open a registered scene over the selected tab after the launch image."),
        QStringLiteral("STORYBOARD/SCENE"));
    const QCommandLineOption firstFrame(QStringLiteral("quit-after-first-frame"),
                                        QStringLiteral("Quit once the window has drawn its first frame."));
    parser.addOptions({shot, after, quit, firstFrame, open});
    // process() handles --help and unknown options itself by ending the program, so the code below
    // sees only options that were declared above.
    parser.process(arguments);

    // Seconds from 0 up to what a timer's milliseconds can hold (some 24 days).
    auto seconds = [&parser](const QCommandLineOption& option) {
        // Text that is no number converts to 0, and --after=-5 is raised to 0 as well.
        return qBound(0.0, parser.value(option).toDouble(), kLongestWait);
    };
    LaunchOptions options;
    options.screenshotPath = parser.value(shot);
    options.screenshotAfter = seconds(after);
    // Read only when given, because 0 is a real request here: apply starts the timer for any value
    // from 0 up.
    if (parser.isSet(quit)) options.quitAfter = seconds(quit);
    options.quitAfterFirstFrame = parser.isSet(firstFrame);
    options.openScene = parser.value(open);
    return options;
}

void LaunchOptions::apply(AppDelegate* delegate) const {
    // Stays empty when no screenshot is wanted. Otherwise calling it starts the delay, which lets
    // apply choose the moment: now, or once the scene is open.
    std::function<void()> armScreenshot;
    if (!screenshotPath.isEmpty()) {
        const QString path = screenshotPath;
        const int delay = qRound(screenshotAfter * 1000);
        armScreenshot = [path, delay] {
            QTimer::singleShot(delay, qApp, [path] {
                Window* window = Window::keyWindow();
                // A missing key window counts as a failed save, so the run then ends with code 1
                // instead of 0.
                const bool saved = window && window->grab().save(path, "PNG");
                if (!saved)
                    qCWarning(Log::areaOf(__FILE__), "could not write the screenshot to %s",
                              qPrintable(path));
                QCoreApplication::exit(saved ? 0 : 1);
            });
        };
    }
    // Counted from here even when a scene is to be opened, so --quit-after 2 with --after 5 ends
    // the run before the screenshot.
    if (quitAfter >= 0) QTimer::singleShot(qRound(quitAfter * 1000), qApp, [] { QCoreApplication::quit(); });
    // At the loop's next turn after the first paint, when that frame is complete.
    if (quitAfterFirstFrame)
        QObject::connect(delegate->launch(), &AppLaunch::firstFrameDrawn, qApp,
                         [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });

    if (openScene.isEmpty()) {
        if (armScreenshot) armScreenshot();
        return;
    }
    // A scene to open: checked now, so that a misspelt name ends the run at once.
    const QString storyboard = openScene.section(QLatin1Char('/'), 0, 0);
    // Everything after the first slash: "A/b/c" gives storyboard "A" and identifier "b/c", and a
    // name without a slash gives an empty identifier.
    const QString identifier = openScene.section(QLatin1Char('/'), 1);
    const QString name = openScene;
    if (!Storyboard::hasScene(storyboard, identifier)) {
        endWithUnknownScene(QStringLiteral("--open %1: no such scene; the registered scenes are: %2")
                                .arg(name, registeredSceneList()));
        return;
    }
    // The lambda holds copies, so it does not depend on this object still existing when the launch
    // image ends. The single-shot connection keeps a repeated signal from opening the scene twice.
    QObject::connect(
        delegate->launch(), &AppLaunch::launchImageEnded, qApp,
        [storyboard, identifier, name, armScreenshot] {
            // A registered scene can still fail to open; that ends with the same exit code, and no
            // screenshot is taken.
            if (!SceneOpener::open(storyboard, identifier)) {
                endWithUnknownScene(QStringLiteral("--open %1: the scene could not be opened").arg(name));
                return;
            }
            tellOnStandardError(QStringLiteral("opened %1").arg(name));
            // The --after delay starts only now, so it measures time since the scene opened.
            if (armScreenshot) armScreenshot();
        },
        Qt::SingleShotConnection);
}
