/*
 * Runs the program from start to exit code. The lock on the data root is settled before a delegate
 * is made, so a start that finds the root held returns early. Otherwise the delegate is launched
 * and made active, and a bridge object turns Qt's state changes and window events into
 * UIApplication transitions while the event loop runs. On the way out the order matters: the app
 * is terminated, the delegate cleared and the bridge destroyed, and then the remaining windows are
 * deleted while the Qt application still exists.
 */
#include "UIApplicationMain.h"

#include "Application.h"
#include "UIApplication.h"
#include "platform/foundation/DataRootLock.h"
#include "platform/foundation/Log.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <cstdio>

namespace {
// Hands the window system's changes to the application object.
class LifeCycleBridge final : public QObject {
public:
    LifeCycleBridge() {
        connect(qApp, &QGuiApplication::applicationStateChanged, this, &LifeCycleBridge::stateChanged);
        connect(qApp, &QCoreApplication::aboutToQuit, this, [] { UIApplication::shared()->terminate(); });
        // A filter on the application object sees the events of all objects in the main thread, so
        // windows made later need no registration of their own.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && widget->isWindow()) {
                // A window that is not minimised makes the app active only from the background;
                // maximising a window of an inactive app leaves the state alone.
                if (widget->isMinimized())
                    UIApplication::shared()->transitionTo(UIApplication::State::Background);
                else if (UIApplication::shared()->applicationState() == UIApplication::State::Background)
                    UIApplication::shared()->transitionTo(UIApplication::State::Active);
            }
        }
        // The base class returns false, so the event still reaches its window.
        return QObject::eventFilter(watched, event);
    }

private:
    void stateChanged(Qt::ApplicationState state) {
        UIApplication* application = UIApplication::shared();
        switch (state) {
        case Qt::ApplicationActive:
            application->transitionTo(UIApplication::State::Active);
            break;
        case Qt::ApplicationInactive:
            // Losing the focus makes an active app inactive; it does not bring a background app back.
            if (application->applicationState() == UIApplication::State::Active)
                application->transitionTo(UIApplication::State::Inactive);
            break;
        case Qt::ApplicationHidden:
        case Qt::ApplicationSuspended:
            application->transitionTo(UIApplication::State::Background);
            break;
        }
    }
};

// Brings the app's windows to the front, a minimised one restored.
void comeToFront() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A window that is neither visible nor minimised is hidden, and show() below would bring
        // it up.
        if (!window->isVisible() && !window->isMinimized()) continue;
        // Only the minimised bit is cleared, so a maximised or full-screen window stays that way.
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->show();
        window->raise();
        window->activateWindow();
    }
}
} // namespace

void tellOnStandardError(const QString& text) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(text));
    std::fflush(stderr);
}

int UIApplicationMain(int& argc, char** argv, const QString& principalClassName,
                      const std::function<ApplicationDelegate*()>& makeDelegate) {
    Application app(argc, argv);
    // Declared after `app` and outside the inner block, so it outlives the windows deleted at the
    // end but is destroyed before the Qt application.
    DataRootLock lock;
    if (lock.take() == DataRootLock::Outcome::Held) {
        const bool handed = lock.handOver();
        tellOnStandardError(QStringLiteral("the data root %1 is in use by another %2 (process %3); %4")
                                .arg(lock.root(), QCoreApplication::applicationName())
                                .arg(lock.holderPid())
                                .arg(handed
                                         ? QStringLiteral("it was brought to the front, and this start ends")
                                         : QStringLiteral("it did not answer, and this start ends")));
        return kDataRootInUseExitCode;
    }
    QObject::connect(&lock, &DataRootLock::secondStart, &app, comeToFront);
    if (!principalClassName.isEmpty())
        Log::write(QStringLiteral("UIApplicationMain: no application class \"%1\" here; the plain one runs")
                       .arg(principalClassName));
    int code = 0;
    {
        UIApplication* application = UIApplication::shared();
        ApplicationDelegate* delegate = makeDelegate ? makeDelegate() : nullptr;
        application->setDelegate(delegate);
        if (delegate) delegate->didFinishLaunchingWithOptions(application->launchOptions());
        application->transitionTo(UIApplication::State::Active);
        // Made after the launch and the first activation, so the delegate has been launched before
        // a window-system change can reach it. The end of the block destroys it, and with it its
        // connections and event filter.
        LifeCycleBridge bridge;
        code = QApplication::exec();
        // Does nothing when aboutToQuit has already led to terminate().
        application->terminate();
        application->setDelegate(nullptr);
    }
    // Before the Qt application goes: the windows and whatever pages they still show.
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (!window->parentWidget()) windows.append(window);
    // Deleting one window may delete others in the list; their QPointer is then null, and deleting
    // null does nothing.
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
    return code;
}
