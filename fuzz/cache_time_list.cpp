// The disk cache's time-out list ("YGPCacheAttributeList"), damaged or altered in any way: making
// a cache never crashes, deletes nothing outside the cache folder (nor the folder itself), and
// leaves a list that is a JSON object whose every key names a file of the folder.
#include "FuzzSupport.h"
#include "platform/foundation/DataRoot.h"
#include "store/YGPCache.h"
#include "store/YGPCacheDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QString kCacheFolder =
    QStringLiteral("Library/Caches/") + QLatin1String(YGPCacheDisk::kDefaultDirectory);
const QString kListFile = kCacheFolder + QLatin1Char('/') + QLatin1String(YGPCacheDisk::kTimeoutListName);
// Files outside the cache folder that a list entry could name.
const QStringList kOutsideFiles{QStringLiteral("victim"), QStringLiteral("Library/victim"),
                                QStringLiteral("Library/Caches/victim"), QStringLiteral("Documents/victim")};

QByteArray listBytes() {
    QFile file(DataRoot::filePath(kListFile));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

NW_FUZZ_SEEDS {
    {
        YGPCache cache;
        cache.setDataToDiskWithData("x", QStringLiteral("http://127.0.0.1/a.png"));
        cache.setDataToDiskWithData("y", QStringLiteral("user/info"));
        cache.isDataExistOnDiskForKey(QStringLiteral("user/info")); // waits for the writes
    }
    const QByteArray written = listBytes();
    return {written, "{\"../../victim\": \"0.000000\", \"good\": \"0\"}", "{\"/\": 0, \"..\": 0, \"\": 0}",
            "[]"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The disk tier changes nothing but its folder (and the files an entry could name, written
    // anew here): a first launch for it is no folder yet.
    static const bool started = (Fuzz::freshState(), true);
    Q_UNUSED(started);
    QDir(DataRoot::filePath(kCacheFolder)).removeRecursively();
    for (const QString& outside : kOutsideFiles)
        Fuzz::writeDataFile(outside, "kept");
    Fuzz::writeDataFile(kCacheFolder + QStringLiteral("/a/kept"), "kept");
    Fuzz::writeDataFile(kListFile, Fuzz::bytes(data, size));
    {
        YGPCacheDisk disk; // expires what the list names, at creation
        FUZZ_CHECK(QFileInfo(disk.cacheDiskPath()).isDir());
    }
    for (const QString& outside : kOutsideFiles)
        FUZZ_CHECK(QFileInfo::exists(DataRoot::filePath(outside)));
    FUZZ_CHECK(QFileInfo::exists(DataRoot::filePath(kCacheFolder + QStringLiteral("/a/kept"))));
    const QJsonDocument list = QJsonDocument::fromJson(listBytes());
    FUZZ_CHECK(list.isObject());
    for (const QString& key : list.object().keys())
        FUZZ_CHECK(YGPCacheDisk::isFileKey(key));
    return 0;
}
