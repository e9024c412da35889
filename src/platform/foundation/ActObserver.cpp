/*
 * Holds the process's one observer and passes acts on to it.
 */
#include "ActObserver.h"

#include <QCoreApplication>
#include <QThread>

namespace {
ActObserver::Observer g_observer = nullptr;
} // namespace

void ActObserver::set(Observer observer) {
    g_observer = observer;
}

ActObserver::Observer ActObserver::current() {
    return g_observer;
}

void ActObserver::acted(QObject* waitingUntil) {
    const QCoreApplication* app = QCoreApplication::instance();
    // Acts on other threads, or without an application object, are dropped.
    if (!g_observer || !app || QThread::currentThread() != app->thread()) return;
    g_observer(waitingUntil);
}
