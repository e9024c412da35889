#pragma once

#include "platform/foundation/Clock.h"

#include <QString>
#include <QtGlobal>

// The memory tier's record of one accessed key: when the access that made it happened (seconds
// since the reference date, from the platform's clock) and how often the key has been accessed.
class YGPMemoryCacheNode final {
public:
    YGPMemoryCacheNode() = default;
    // Stamps accessedTime with the current time.
    YGPMemoryCacheNode(const QString& key, quint64 accessedCount)
        : key(key)
        , accessedTime(Clock::timeIntervalSinceReferenceDate())
        , accessedCount(accessedCount) {}

    QString key;
    double accessedTime = 0;
    quint64 accessedCount = 0;
};
