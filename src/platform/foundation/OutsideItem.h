#pragma once

#include <QLoggingCategory>
#include <QString>
#include <new>
#include <optional>
#include <type_traits>
#include <utility>

// One item that came from outside the app (a push message, a picture) costs that item alone when
// memory runs out while it is read: the allocation that fails (Qt's containers throw
// std::bad_alloc then) drops the item with a log line, and the app goes on with the next one.
namespace OutsideItem {

// Logs "`what` dropped: no memory to read it" under `area`; a log line that itself finds no
// memory is let go.
void logDropped(const QLoggingCategory& area, const QString& what) noexcept;

// What `read` gives, or nothing when an allocation failed within it (logged).
template <typename Read>
auto read(const QLoggingCategory& area, const QString& what, Read&& read)
    -> std::optional<std::invoke_result_t<Read>> {
    try {
        return std::forward<Read>(read)();
    } catch (const std::bad_alloc&) {
        logDropped(area, what);
        return std::nullopt;
    }
}

// Runs `step` for one item; false, logged, when an allocation failed within it.
template <typename Step>
bool run(const QLoggingCategory& area, const QString& what, Step&& step) {
    try {
        std::forward<Step>(step)();
        return true;
    } catch (const std::bad_alloc&) {
        logDropped(area, what);
        return false;
    }
}

} // namespace OutsideItem
