#pragma once

#include "YGPMemoryCacheNode.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class SerialQueue;

// The memory tier of the two-tier cache: bytes by (already encoded) key, on a serial queue of its
// own ("YGPCacheMemoryIOQueue"). Writes and removals are queued; lookups and queries wait for the
// queue, so they must not be called from it.
//
// Rarely used entries go by recency and access count: every lookup that finds data counts as an
// access; once 35 keys have been accessed the least recently accessed one is dropped, and an
// access that follows a pause of 300 s or more drops every key idle that long that was accessed
// no more often than the least accessed key. Entries written but never looked up stay until they
// are removed. The whole tier is emptied when the phone warns of low memory and when the app
// resigns active or terminates.
class YGPCacheMemory final : public QObject {
    Q_OBJECT
public:
    static constexpr quint64 memoryCacheCountLimit = 35;
    static constexpr double kIdlePurgeSeconds = 300;

    static YGPCacheMemory* sharedMemory();
    YGPCacheMemory();
    ~YGPCacheMemory() override;

    // Empty keys and empty data are ignored. A write is not an access.
    void setData(const QByteArray& data, const QString& key);
    // The data, or a null buffer; an empty key gives none. Counts as an access when found.
    QByteArray objectForKey(const QString& key);
    void removeAllData();
    void removeDataForKey(const QString& key);
    bool containsDataForKey(const QString& key);

    // The access bookkeeping as it stands (each waits for the queue).
    QStringList recentlyAccessedKeys();
    quint64 minAccessedCount();

private:
    void observeApplication();
    // Records an access to `key`; runs on the queue.
    void timeoutObjForKey(const QString& key);
    void forget(const QString& key);

    QHash<QString, QByteArray> m_cacheData;
    QStringList m_recentlyAccessedKeys; // most recently accessed first
    QHash<QString, YGPMemoryCacheNode> m_recentlyNode;
    double m_recentlyHandleTime;
    quint64 m_minAccessedCount = 1;
    // Last: destroyed first, after the jobs queued on it have run.
    std::unique_ptr<SerialQueue> m_memoryIoQueue;
};
