#include "Singleton.h"
#include "Timer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <mutex>
#include <vector>

namespace {
// A service that background jobs use (the contacts store) may be made first on another thread.
std::mutex& registryMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}

// The main thread, or null before the application object exists (then there is no main loop to
// move to and the object stays where it was made).
QThread* mainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app ? app->thread() : nullptr;
}
} // namespace

void SingletonRegistry::add(std::function<void()> reset) {
    const std::lock_guard<std::mutex> lock(registryMutex());
    resets().push_back(std::move(reset));
}

void SingletonRegistry::resetAll() {
    // The background jobs use the singletons (a door list written into the contacts): they end
    // before any singleton goes.
    GlobalQueue::waitForAll();
    // Newest first: a singleton made later may hold on to an earlier one.
    std::vector<std::function<void()>> list;
    {
        const std::lock_guard<std::mutex> lock(registryMutex());
        list = std::move(resets());
        resets().clear();
    }
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
}

void SingletonRegistry::prepareThread() {
    QThread* main = mainThread();
    if (!main || QThread::currentThread() == main || QAbstractEventDispatcher::instance()) return;
    // A thread not started by QThread (std::thread) has no event dispatcher, and a timer started
    // there fails: making an event loop object gives the thread one, so the constructor's timers
    // register and then move to the main thread with the object.
    QEventLoop giveTheThreadADispatcher;
}

void SingletonRegistry::adoptOnMainThread(QObject* object) {
    QThread* main = mainThread();
    if (!main || object->thread() == main) return;
    // Qt moves the children along, restarts their running timers there and hands the events
    // already posted to them (queued calls, zero-delay single shots) to the main loop.
    object->moveToThread(main);
}
