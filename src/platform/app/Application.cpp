#include "Application.h"

#include "platform/foundation/ActObserver.h"
#include "platform/ui/controls/ActivationGuard.h"
#include "platform/ui/controls/TextFieldNotifications.h"
#include "platform/ui/lists/ScrollAreaTouch.h"
#include "platform/ui/views/LabelTextFormat.h"

#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QWidget>
#include <unistd.h>

namespace {
// What the web view's engine needs before the application object exists: run as root (the sandbox
// and test machines), no sandbox of its own, which it refuses to start there. (Its shared GL
// context is made when the engine is first loaded: WebEngineModule.)
int& prepareWebEngine(int& argc) {
    if (geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return argc;
}
} // namespace

Application::Application(int& argc, char** argv)
    : QApplication(prepareWebEngine(argc), argv) {
    ActObserver::set(&ActivationGuard::holdCurrent);
    setStyle(LabelTextFormat::style(style()->name()));
}

Application::~Application() {
    ActObserver::set(nullptr);
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (ActivationGuard::swallows(receiver, event)) return true;
    const ActivationGuard::Scope scope(receiver, event);
    LabelTextFormat::willDeliver(receiver, event);
    ScrollAreaTouch::willDeliver(receiver, event);
    const QPointer<QLineEdit> endsEditing = TextFieldNotifications::willDeliver(receiver, event);
    const bool handled = QApplication::notify(receiver, event);
    TextFieldNotifications::didDeliver(endsEditing);
    return handled;
}
