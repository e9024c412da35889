/*
 * Keeps bytes by key in a hash, with a recency list and a record per accessed key beside it, all
 * touched only in jobs on one serial queue, which does the work of a lock. Writes and removals are
 * queued and return at once, while lookups wait, so a lookup sees the writes its own thread queued
 * before it. A lookup that finds data updates the access records in the same job, and that step is
 * also where old entries are dropped.
 */
#include "YGPCacheMemory.h"

#include "platform/foundation/ApplicationNotifications.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"

#include <QCoreApplication>
#include <QThread>

YGPCacheMemory* YGPCacheMemory::sharedMemory() {
    return Singleton<YGPCacheMemory>::instance();
}

YGPCacheMemory::YGPCacheMemory()
    : m_recentlyHandleTime(Clock::timeIntervalSinceReferenceDate())
    , m_memoryIoQueue(std::make_unique<SerialQueue>(QStringLiteral("YGPCacheMemoryIOQueue"))) {
    // The notification centre lives on the main thread; a tier first used elsewhere signs up
    // there once it has moved (posted calls move with the object).
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        observeApplication();
    else
        QMetaObject::invokeMethod(this, &YGPCacheMemory::observeApplication, Qt::QueuedConnection);
}

YGPCacheMemory::~YGPCacheMemory() = default;

void YGPCacheMemory::observeApplication() {
    for (const char* name :
         {ApplicationNotifications::DidReceiveMemoryWarning, ApplicationNotifications::WillTerminate,
          ApplicationNotifications::WillResignActive})
        NotificationCenter::defaultCenter()->addObserver(this, QString::fromLatin1(name),
                                                         [this](const Notification&) { removeAllData(); });
}

void YGPCacheMemory::setData(const QByteArray& data, const QString& key) {
    if (key.isEmpty() || data.isEmpty()) return;
    // The job holds its own copies of the key and the bytes, so the caller's may change or go
    // before it runs.
    m_memoryIoQueue->async([this, data, key] { m_cacheData.insert(key, data); });
}

QByteArray YGPCacheMemory::objectForKey(const QString& key) {
    if (key.isEmpty()) return {};
    QByteArray data;
    m_memoryIoQueue->sync([&] {
        data = m_cacheData.value(key);
        // Empty data is refused on writing, so a null result means a missing key, and that gets no
        // access record.
        if (!data.isNull()) timeoutObjForKey(key);
    });
    return data;
}

void YGPCacheMemory::removeAllData() {
    m_memoryIoQueue->async([this] {
        m_cacheData.clear();
        m_recentlyAccessedKeys.clear();
        m_recentlyNode.clear();
    });
}

void YGPCacheMemory::removeDataForKey(const QString& key) {
    if (key.isEmpty()) return;
    m_memoryIoQueue->async([this, key] { forget(key); });
}

bool YGPCacheMemory::containsDataForKey(const QString& key) {
    bool contains = false;
    m_memoryIoQueue->sync([&] { contains = m_cacheData.contains(key); });
    return contains;
}

QStringList YGPCacheMemory::recentlyAccessedKeys() {
    QStringList keys;
    m_memoryIoQueue->sync([&] { keys = m_recentlyAccessedKeys; });
    return keys;
}

quint64 YGPCacheMemory::minAccessedCount() {
    quint64 count = 0;
    m_memoryIoQueue->sync([&] { count = m_minAccessedCount; });
    return count;
}

void YGPCacheMemory::forget(const QString& key) {
    m_cacheData.remove(key);
    m_recentlyNode.remove(key);
    m_recentlyAccessedKeys.removeOne(key);
}

void YGPCacheMemory::timeoutObjForKey(const QString& key) {
    const double now = Clock::timeIntervalSinceReferenceDate();
    const auto old = m_recentlyNode.constFind(key);
    const quint64 count = old == m_recentlyNode.constEnd() ? 1 : old->accessedCount + 1;
    m_recentlyAccessedKeys.removeOne(key);
    m_recentlyAccessedKeys.prepend(key);
    m_minAccessedCount = qMin(m_minAccessedCount, count);
    m_recentlyNode.insert(key, YGPMemoryCacheNode(key, count));

    // The key just accessed stands first, so it is not the one dropped: with 34 keys listed, a new
    // one makes 35, the last goes and 34 stay.
    if (quint64(m_recentlyAccessedKeys.size()) >= memoryCacheCountLimit)
        forget(m_recentlyAccessedKeys.last());

    // m_recentlyHandleTime still holds the previous access here (or the construction): accesses at
    // 0 s and 400 s purge at the second, while one every 100 s never starts a purge.
    if (now - m_recentlyHandleTime >= kIdlePurgeSeconds) {
        QStringList idle;
        for (const YGPMemoryCacheNode& node : std::as_const(m_recentlyNode))
            if (now - node.accessedTime >= kIdlePurgeSeconds && node.accessedCount <= m_minAccessedCount)
                idle.append(node.key);
        // The keys are gathered first because forget() removes from the very hash the loop above
        // walks.
        for (const QString& stale : std::as_const(idle))
            forget(stale);
    }
    m_recentlyHandleTime = now;
}
