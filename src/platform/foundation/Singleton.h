#pragma once

#include <atomic>
#include <functional>
#include <mutex>

// Process-wide singletons, as the app expects them, with one switch for tests: resetAll()
// destroys every instance made so far, so that the next access makes a fresh one.
// The first instance() makes the object once even when several threads ask at the same moment
// (the phone's one-time guard); resetAll() is for tests, between them, on the main thread.
class SingletonRegistry final {
public:
    static void add(std::function<void()> reset);
    static void resetAll();
};

template <class T> class Singleton {
public:
    static T* instance() {
        T* object = s_instance.load(std::memory_order_acquire);
        if (object) return object;
        std::lock_guard<std::mutex> lock(s_creating);
        object = s_instance.load(std::memory_order_relaxed);
        if (!object) {
            object = new T();
            s_instance.store(object, std::memory_order_release);
            SingletonRegistry::add([] { delete s_instance.exchange(nullptr); });
        }
        return object;
    }

private:
    static inline std::atomic<T*> s_instance{nullptr};
    static inline std::mutex s_creating;
};
