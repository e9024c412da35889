#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <type_traits>

class QObject;

// Process-wide singletons, as the app expects them, with one switch for tests: resetAll()
// destroys every instance made so far, so that the next access makes a fresh one.
// The first instance() makes the object once even when several threads ask at the same moment
// (the phone's one-time guard); resetAll() is for tests, between them, on the main thread.
// A QObject singleton lives on the main thread whichever thread asks first: its timers and
// queued calls run in the main event loop, as the app's code expects.
class SingletonRegistry final {
public:
    static void add(std::function<void()> reset);
    static void resetAll();

    // Called on the thread that makes a QObject singleton, around its constructor, before anyone
    // else can see the object: prepareThread() lets timers that the constructor starts register
    // on a thread not started by QThread, and adoptOnMainThread() moves the object, its children
    // and their running timers and queued calls to the main thread.
    static void prepareThread();
    static void adoptOnMainThread(QObject* object);
};

template <class T> class Singleton {
public:
    static T* instance() {
        T* object = s_instance.load(std::memory_order_acquire);
        if (object) return object;
        std::lock_guard<std::mutex> lock(s_creating);
        object = s_instance.load(std::memory_order_relaxed);
        if (!object) {
            if constexpr (std::is_base_of_v<QObject, T>) SingletonRegistry::prepareThread();
            object = new T();
            if constexpr (std::is_base_of_v<QObject, T>) SingletonRegistry::adoptOnMainThread(object);
            s_instance.store(object, std::memory_order_release);
            // One entry in the registry however often reset() makes the object go.
            if (!s_registered.exchange(true))
                SingletonRegistry::add([] {
                    s_registered.store(false);
                    delete s_instance.exchange(nullptr);
                });
        }
        return object;
    }

    // Destroys this one instance, if made, so that the next access makes a fresh one; for a
    // program that keeps the rest of the app (a fuzz target), on the main thread.
    static void reset() { delete s_instance.exchange(nullptr); }

private:
    static inline std::atomic<T*> s_instance{nullptr};
    static inline std::mutex s_creating;
    static inline std::atomic<bool> s_registered{false};
};
