#include "OutsideItem.h"

#include "Log.h"

void OutsideItem::logDropped(const QLoggingCategory& area, const QString& what) noexcept {
    try {
        Log::write(area, QStringLiteral("%1 dropped: no memory to read it").arg(what));
    } catch (const std::bad_alloc&) {
        // Not even the line fits: the item is gone all the same.
    }
}
