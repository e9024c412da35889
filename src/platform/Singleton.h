#pragma once

#include <functional>

// Process-wide singletons, as the app expects them, with one switch for tests: resetAll()
// destroys every instance made so far, so that the next access makes a fresh one.
// The registry takes additions from any thread; instance() itself makes no lock, so a singleton
// that background jobs may reach first wraps it in a lock of its own (see ContactStore::shared()).
class SingletonRegistry final {
public:
    static void add(std::function<void()> reset);
    static void resetAll();
};

template <class T> class Singleton {
public:
    static T* instance() {
        if (!s_instance) {
            s_instance = new T();
            SingletonRegistry::add([] {
                delete s_instance;
                s_instance = nullptr;
            });
        }
        return s_instance;
    }

private:
    static inline T* s_instance = nullptr;
};
