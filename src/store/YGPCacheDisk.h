#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class SerialQueue;
class YGPCacheMemory;

// The disk tier of the two-tier cache: one file per (already encoded) key in a folder under the
// Caches directory, and the time-out list "YGPCacheAttributeList" beside them, a pretty-printed
// JSON object from each key to the time of its last disk write ("%f" seconds since the reference
// date), rewritten whole at every write. Entries 48 hours old or older are deleted when a disk
// tier is made (once per process for the shared one); a file without a list entry never expires.
// A list entry whose key names no file of the folder (a damaged or altered list) is dropped and
// logged: its path is never deleted.
//
// The work runs on a serial queue of its own ("YGPCacheDiskIOQueue"): writes and removals are
// queued; the existence, size and count queries wait for the queue and must not be called from
// it. A lookup asks the shared memory tier first (waiting for its queue: the disk queue may wait
// for the memory queue, never the reverse), copies what it reads from disk into memory, and
// answers on the main thread. File errors are not reported: a failed read answers without data.
class YGPCacheDisk final {
public:
    using Block = std::function<void(const QByteArray& data, const QString& key)>;

    static constexpr const char* kDefaultDirectory = "YLCache";
    static constexpr const char* kTimeoutListName = "YGPCacheAttributeList";
    static constexpr double kDefaultTimeoutInterval = 172800; // 48 hours

    // Whether a key names a file of its own in the folder: not empty, not "." nor "..", no path
    // separator, no "..", no NUL, and not the time-out list's name. Keys coming in and keys read
    // back from the list both pass this check; a disk tier does nothing with any other.
    static bool isFileKey(const QString& key);

    static YGPCacheDisk* sharedDisk();
    YGPCacheDisk();
    explicit YGPCacheDisk(const QString& directory);
    ~YGPCacheDisk();
    YGPCacheDisk(const YGPCacheDisk&) = delete;
    YGPCacheDisk& operator=(const YGPCacheDisk&) = delete;

    double timeoutInterval() const { return m_timeoutInterval; }
    QString cacheDiskPath() const { return m_cacheDiskPath; }
    YGPCacheMemory* memoryCache() const { return m_memoryCache; }

    // Keys that are no file key (isFileKey) and empty data are ignored.
    void setData(const QByteArray& data, const QString& key);
    // An empty key or another that is no file key answers at once, on the calling thread, with no
    // data and no key; any other key answers on the main thread with the data (null when there is
    // none) and the key.
    void dataForKey(const QString& key, Block block);
    // Deletes the key's file and forgets it in memory; its list entry stays.
    void removeDataForKey(const QString& key);
    // Deletes everything in the folder, the time-out list included; memory is not touched.
    void removeAllData();
    bool isDataExistOnDiskForKey(const QString& key);
    // The size of the folder's files in megabytes (bytes / 1048576); 0 without a folder.
    float diskCacheSize();
    // Every item in the folder, the time-out list included.
    quint64 diskCacheFileCount();

private:
    void ygp_initMethodWithCacheDirectory(const QString& directory);
    static QString ygp_CacheDirectory(const QString& directory);
    QString ygp_filePathWithKey(const QString& key) const;
    QVariantMap getTimeoutList() const;
    void addTimeoutListForKey(const QString& key);
    void clearTimeoutDiskFile();
    void cacheTimeListForData(const QVariantMap& list) const;

    double m_timeoutInterval = kDefaultTimeoutInterval;
    QString m_cacheDiskPath;
    YGPCacheMemory* m_memoryCache = nullptr;
    // Last: destroyed first, after the jobs queued on it have run.
    std::unique_ptr<SerialQueue> m_diskIoQueue;
};
