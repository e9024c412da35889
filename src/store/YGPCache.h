#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class YGPCacheDisk;
class YGPCacheMemory;

// The process-wide key-value cache with a memory tier (the shared YGPCacheMemory) and a disk tier
// (a YGPCacheDisk of its own on a folder under Caches, "YLCache" unless another is given). Data,
// images (as JPEG at full quality) and archivable values (as their keyed archive) are stored under
// text keys, in memory or on disk; a lookup asks memory first, then disk, and answers on the main
// thread with the value (or none) and the caller's own key.
//
// Every key is percent-escaped before it reaches a tier (".", ":", "/" and "%" included), so each
// key names exactly one file inside the folder, never one outside it nor the time-out list; the
// empty key stays empty and is ignored by writes, and a lookup with it answers at once, on the
// calling thread, with no value and the empty key.
class YGPCache final {
public:
    using DataBlock = std::function<void(const QByteArray& data, const QString& key)>;
    using ImageBlock = std::function<void(const QImage& image, const QString& key)>;
    using ObjectBlock = std::function<void(const QVariant& object, const QString& key)>;

    static YGPCache* sharedCache();
    YGPCache();
    explicit YGPCache(const QString& directory);
    ~YGPCache();
    YGPCache(const YGPCache&) = delete;
    YGPCache& operator=(const YGPCache&) = delete;

    YGPCacheMemory* cacheMemory() const { return m_cacheMemory; }
    YGPCacheDisk* cacheDisk() const { return m_cacheDisk.get(); }
    // Held for callers; the disk tier has its own.
    double timeoutInterval() const { return m_timeoutInterval; }
    void setTimeoutInterval(double seconds) { m_timeoutInterval = seconds; }

    void setDataToDiskWithData(const QByteArray& data, const QString& key);
    void setDataToMemoryWithData(const QByteArray& data, const QString& key);
    void dataForKey(const QString& key, DataBlock block);

    void setImageToDiskWithImage(const QImage& image, const QString& key);
    void setImageToMemoryWithImage(const QImage& image, const QString& key);
    void imageForKey(const QString& key, ImageBlock block);

    void setObjectToDisk(const QVariant& object, const QString& key);
    void setObjectToMemory(const QVariant& object, const QString& key);
    void objectForKey(const QString& key, ObjectBlock block);

    void removeDiskCacheDataForKey(const QString& key);
    void removeDiskAllData();
    void removeMemoryCacheDataForKey(const QString& key);
    void removeMemoryAllData();

    bool isDataExistOnDiskForKey(const QString& key);
    bool containsMemoryObjectForKey(const QString& key);
    float diskCacheSize();
    quint64 diskCacheFileCount();

    // The file name of a key, and back.
    static QString encodedKey(const QString& key);
    static QString decodedKey(const QString& encoded);

private:
    YGPCacheMemory* m_cacheMemory;
    std::unique_ptr<YGPCacheDisk> m_cacheDisk;
    double m_timeoutInterval = 0;
};
