#include "Singleton.h"

#include <vector>

namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}
} // namespace

void SingletonRegistry::add(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void SingletonRegistry::resetAll() {
    // Newest first: a singleton made later may hold on to an earlier one.
    auto list = std::move(resets());
    resets().clear();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        (*it)();
}
