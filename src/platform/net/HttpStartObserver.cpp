/*
 * Keeps one process-wide callback, which set() replaces and started() calls on the caller's
 * thread; an empty one is skipped.
 */
#include "HttpStartObserver.h"

namespace {
HttpStartObserver::Observer& observer() {
    static HttpStartObserver::Observer current;
    return current;
}
} // namespace

void HttpStartObserver::set(Observer observer) {
    ::observer() = std::move(observer);
}

void HttpStartObserver::started(HttpTask* task) {
    if (const Observer& current = observer()) current(task);
}
