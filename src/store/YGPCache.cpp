/*
 * Puts one interface for bytes, images and archivable values over a memory tier and a disk tier.
 * Images and values are first turned into bytes, and each key is encoded before it goes to a tier,
 * so both tiers know an entry by the same name. Lookups go to the disk tier, which asks memory
 * itself; dataForKey() decodes the key on the way back, and the image and value lookups build on
 * it.
 */
#include "YGPCache.h"

#include "YGPCacheDisk.h"
#include "YGPCacheMemory.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/Singleton.h"

#include <QBuffer>
#include <QImageWriter>

namespace {
QByteArray jpegData(const QImage& image) {
    // A null image and a failed encoding both give empty bytes, which the disk tier does not
    // write, so an entry already on disk under that key stays.
    if (image.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    return writer.write(image) ? bytes : QByteArray();
}
} // namespace

YGPCache* YGPCache::sharedCache() {
    return Singleton<YGPCache>::instance();
}

YGPCache::YGPCache()
    : YGPCache(QString::fromLatin1(YGPCacheDisk::kDefaultDirectory)) {}

// The memory tier is shared and not owned: caches on different folders still use the same memory
// entries. The disk tier belongs to this object.
YGPCache::YGPCache(const QString& directory)
    : m_cacheMemory(YGPCacheMemory::sharedMemory())
    , m_cacheDisk(std::make_unique<YGPCacheDisk>(directory)) {}

// Defined here because unique_ptr needs the complete YGPCacheDisk to delete it, and the header
// only declares that class.
YGPCache::~YGPCache() = default;

QString YGPCache::encodedKey(const QString& key) {
    if (key.isEmpty()) return key;
    // Everything but letters, digits and the URL's own characters is escaped, and so are the path
    // characters: no key reaches outside the folder or names "." or "..".
    QString encoded = Foundation::percentEncode(key, QByteArrayLiteral(":/"));
    // Has to follow the percent-encoding: done before, the "%" of "%2E" would itself be escaped.
    // The key ".." ends up as "%2E%2E".
    encoded.replace(QLatin1Char('.'), QLatin1String("%2E"));
    // Nor does a key take the time-out list's place.
    if (encoded == QLatin1String(YGPCacheDisk::kTimeoutListName))
        encoded.replace(0, 1, QStringLiteral("%59"));
    return encoded;
}

QString YGPCache::decodedKey(const QString& encoded) {
    // The disk tier answers a refused key with a null text, which becomes an empty, non-null one
    // here.
    return encoded.isEmpty() ? QString(QLatin1String("")) : Foundation::percentDecode(encoded);
}

void YGPCache::setDataToDiskWithData(const QByteArray& data, const QString& key) {
    m_cacheDisk->setData(data, encodedKey(key));
}

void YGPCache::setDataToMemoryWithData(const QByteArray& data, const QString& key) {
    m_cacheMemory->setData(data, encodedKey(key));
}

void YGPCache::dataForKey(const QString& key, DataBlock block) {
    m_cacheDisk->dataForKey(encodedKey(key),
                            [block = std::move(block)](const QByteArray& data, const QString& found) {
                                if (block) block(data, decodedKey(found));
                            });
}

void YGPCache::setImageToDiskWithImage(const QImage& image, const QString& key) {
    setDataToDiskWithData(jpegData(image), key);
}

void YGPCache::setImageToMemoryWithImage(const QImage& image, const QString& key) {
    setDataToMemoryWithData(jpegData(image), key);
}

void YGPCache::imageForKey(const QString& key, ImageBlock block) {
    dataForKey(key, [block = std::move(block)](const QByteArray& data, const QString& found) {
        // Bytes that are no readable image give a null image, just as a miss does, so the caller
        // cannot tell the two apart.
        if (block) block(data.isEmpty() ? QImage() : QImage::fromData(data), found);
    });
}

void YGPCache::setObjectToDisk(const QVariant& object, const QString& key) {
    // A value that cannot be archived gives empty bytes, and the disk tier then writes nothing.
    setDataToDiskWithData(KeyedArchiver::archivedDataWithRootObject(object), key);
}

void YGPCache::setObjectToMemory(const QVariant& object, const QString& key) {
    setDataToMemoryWithData(KeyedArchiver::archivedDataWithRootObject(object), key);
}

void YGPCache::objectForKey(const QString& key, ObjectBlock block) {
    dataForKey(key, [block = std::move(block)](const QByteArray& data, const QString& found) {
        if (block) block(data.isEmpty() ? QVariant() : KeyedArchiver::unarchiveObjectWithData(data), found);
    });
}

void YGPCache::removeDiskCacheDataForKey(const QString& key) {
    // The disk tier drops the memory copy as well; otherwise the next lookup would still be
    // answered from memory.
    m_cacheDisk->removeDataForKey(encodedKey(key));
}

void YGPCache::removeDiskAllData() {
    m_cacheDisk->removeAllData();
}

void YGPCache::removeMemoryCacheDataForKey(const QString& key) {
    m_cacheMemory->removeDataForKey(encodedKey(key));
}

void YGPCache::removeMemoryAllData() {
    m_cacheMemory->removeAllData();
}

bool YGPCache::isDataExistOnDiskForKey(const QString& key) {
    // Asks about the file alone; a value held just in memory gives false.
    return m_cacheDisk->isDataExistOnDiskForKey(encodedKey(key));
}

bool YGPCache::containsMemoryObjectForKey(const QString& key) {
    return m_cacheMemory->containsDataForKey(encodedKey(key));
}

float YGPCache::diskCacheSize() {
    return m_cacheDisk->diskCacheSize();
}

quint64 YGPCache::diskCacheFileCount() {
    return m_cacheDisk->diskCacheFileCount();
}
