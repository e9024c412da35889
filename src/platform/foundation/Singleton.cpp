#include "Singleton.h"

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
} // namespace

void SingletonRegistry::add(std::function<void()> reset) {
    const std::lock_guard<std::mutex> lock(registryMutex());
    resets().push_back(std::move(reset));
}

void SingletonRegistry::resetAll() {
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
