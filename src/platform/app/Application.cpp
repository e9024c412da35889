#include "Application.h"

#include "platform/net/HttpStartObserver.h"
#include "platform/net/HttpTask.h"
#include "platform/ui/ActivationGuard.h"
#include "platform/ui/TextFieldNotifications.h"

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {
    HttpStartObserver::set([](HttpTask* task) {
        if (QWidget* control = ActivationGuard::current()) ActivationGuard::hold(control, task);
    });
}

Application::~Application() {
    HttpStartObserver::set({});
}

bool Application::notify(QObject* receiver, QEvent* event) {
    if (ActivationGuard::isRepeatedTap(receiver, event)) return true;
    const ActivationGuard::Scope scope(ActivationGuard::activatedBy(receiver, event));
    const QPointer<QLineEdit> endsEditing = TextFieldNotifications::willDeliver(receiver, event);
    const bool handled = QApplication::notify(receiver, event);
    TextFieldNotifications::didDeliver(endsEditing);
    return handled;
}
