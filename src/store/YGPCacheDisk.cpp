/*
 * Stores each entry as a file named by its key in one folder, next to a JSON list of the times at
 * which the entries were written. Work on the files is queued on one serial queue, so jobs never
 * overlap and the list can be read, changed and rewritten without losing an entry. Expired files
 * are cleared once, when the object is created and before that queue has work. Lookups try the
 * shared memory tier first, fill it from disk on a miss and answer on the main queue.
 */
#include "YGPCacheDisk.h"

#include "YGPCacheMemory.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DataRoot.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/StoredFile.h"
#include "platform/foundation/Timer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// A list value as a number: a text reads by its number ("%f"), anything else that is no number 0.
double timeOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double time = value.toString().trimmed().toDouble(&ok);
        // An unreadable time becomes 0, the reference date itself, so the entry looks very old and
        // is cleared unless the time-out is longer than all the time since then.
        return ok ? time : 0;
    }
    return value.canConvert<double>() ? value.toDouble() : 0;
}
} // namespace

bool YGPCacheDisk::isFileKey(const QString& key) {
    // Keys are refused here, not escaped: "a.b" passes, but "a..b" does not, as any ".." is turned
    // down. The list's own name is refused so that no entry can overwrite it.
    return !key.isEmpty() && key != QLatin1String(".") && !key.contains(QLatin1String("..")) &&
           !key.contains(QLatin1Char('/')) && !key.contains(QLatin1Char('\\')) && !key.contains(QChar(0)) &&
           key != QLatin1String(kTimeoutListName);
}

YGPCacheDisk* YGPCacheDisk::sharedDisk() {
    return Singleton<YGPCacheDisk>::instance();
}

YGPCacheDisk::YGPCacheDisk()
    : YGPCacheDisk(QString::fromLatin1(kDefaultDirectory)) {}

YGPCacheDisk::YGPCacheDisk(const QString& directory) {
    ygp_initMethodWithCacheDirectory(directory);
}

YGPCacheDisk::~YGPCacheDisk() = default;

void YGPCacheDisk::ygp_initMethodWithCacheDirectory(const QString& directory) {
    m_cacheDiskPath = ygp_CacheDirectory(directory);
    m_diskIoQueue = std::make_unique<SerialQueue>(QStringLiteral("YGPCacheDiskIOQueue"));
    m_memoryCache = YGPCacheMemory::sharedMemory();
    // The clearing below compares ages with this interval and looks in the folder set above, so
    // both must be set by then.
    m_timeoutInterval = kDefaultTimeoutInterval;
    // Before any job of this tier is queued, on the creating thread.
    clearTimeoutDiskFile();
}

QString YGPCacheDisk::ygp_CacheDirectory(const QString& directory) {
    const QString path = DataRoot::caches() + QLatin1Char('/') + directory;
    // A file of that name is no folder either: the attempt fails and says so.
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path)) {
        // Taken straight after the failed attempt, because qt_error_string() describes the last
        // system error and a later call could replace it.
        const QString error = QStringLiteral("%1 (%2)").arg(path, qt_error_string());
        Log::write(Foundation::formatted(QStringLiteral("创建文件目录失败 %@"), {error}));
    }
    // Returned even when the folder could not be made; the object is still usable, but lookups
    // find no files there.
    return path;
}

QString YGPCacheDisk::ygp_filePathWithKey(const QString& key) const {
    return m_cacheDiskPath + QLatin1Char('/') + key;
}

QVariantMap YGPCacheDisk::getTimeoutList() const {
    QFile file(ygp_filePathWithKey(QString::fromLatin1(kTimeoutListName)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // A missing or damaged list reads as empty. Files it named then have no time and are not
    // cleared by age until they are written again.
    return document.isObject() ? document.object().toVariantMap() : QVariantMap();
}

void YGPCacheDisk::cacheTimeListForData(const QVariantMap& list) const {
    StoredFile::write(ygp_filePathWithKey(QString::fromLatin1(kTimeoutListName)),
                      QJsonDocument(QJsonObject::fromVariantMap(list)).toJson(QJsonDocument::Indented));
}

void YGPCacheDisk::addTimeoutListForKey(const QString& key) {
    // Reads, changes and rewrites the whole list, so it must run on the I/O queue, as it does from
    // setData(); two such updates at once would lose one.
    QVariantMap list = getTimeoutList();
    list.insert(key, QString::asprintf("%f", Clock::timeIntervalSinceReferenceDate()));
    cacheTimeListForData(list);
}

void YGPCacheDisk::clearTimeoutDiskFile() {
    QVariantMap list = getTimeoutList();
    const double now = Clock::timeIntervalSinceReferenceDate();
    // Keys are collected first and removed after the loop, since changing the map while walking it
    // would upset the iteration.
    QStringList expired;
    for (auto it = list.cbegin(); it != list.cend(); ++it) {
        if (!isFileKey(it.key())) {
            // Read back from a file that may be damaged or altered: checked as keys coming in are.
            Log::write(QStringLiteral("cache: the time-out list names no file of the cache: %1")
                           .arg(Log::describe(it.key())));
            expired.append(it.key());
        } else if (now - timeOf(it.value()) >= m_timeoutInterval) {
            // An age equal to the interval is already expired: with an interval of 100, an entry
            // written at 500 goes at 600 and stays at 599. A time in the future, after the clock
            // was set back, gives a negative age and stays.
            QFile::remove(ygp_filePathWithKey(it.key()));
            expired.append(it.key());
        }
    }
    for (const QString& key : std::as_const(expired))
        list.remove(key);
    cacheTimeListForData(list);
}

void YGPCacheDisk::setData(const QByteArray& data, const QString& key) {
    // Empty data is ignored and does not clear the entry; a file already stored under the key
    // stays.
    if (!isFileKey(key) || data.isEmpty()) return;
    // Returns before the file is written. The job holds its own data and key but only a pointer to
    // this object.
    m_diskIoQueue->async([this, data, key] {
        // A file not written (a full disk) keeps its old time: it expires as it would have.
        if (StoredFile::write(ygp_filePathWithKey(key), data)) addTimeoutListForKey(key);
    });
}

void YGPCacheDisk::dataForKey(const QString& key, Block block) {
    // A refused key is answered at once on the calling thread, any other later on the main queue,
    // so a caller must cope with its block running before this returns.
    if (!isFileKey(key)) {
        if (block) block({}, {});
        return;
    }
    m_diskIoQueue->async([this, key, block = std::move(block)] {
        QByteArray data = m_memoryCache->objectForKey(key);
        // Tests for null, not for empty: null means that memory has no entry.
        if (data.isNull()) {
            QFile file(ygp_filePathWithKey(key));
            if (file.open(QIODevice::ReadOnly)) {
                data = file.readAll();
                // A read that broke off may have left part of the file in data, so it is dropped
                // and reported as a miss instead of being kept in memory.
                if (file.error() == QFileDevice::NoError)
                    m_memoryCache->setData(data, key);
                else
                    data = QByteArray();
            }
        }
        if (block) MainQueue::async([block, data, key] { block(data, key); });
    });
}

void YGPCacheDisk::removeDataForKey(const QString& key) {
    if (!isFileKey(key)) return;
    m_diskIoQueue->async([this, key] {
        // The key's time stays in the list until it expires; removing the absent file then does
        // nothing.
        QFile::remove(ygp_filePathWithKey(key));
        m_memoryCache->removeDataForKey(key);
    });
}

void YGPCacheDisk::removeAllData() {
    m_diskIoQueue->async([this] {
        QDir folder(m_cacheDiskPath);
        // The time-out list lies in this folder too, so the times go together with the files.
        const QFileInfoList entries =
            folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo& entry : entries) {
            // A link to a folder is removed as a link; going into it would delete files outside
            // the cache.
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
    });
}

bool YGPCacheDisk::isDataExistOnDiskForKey(const QString& key) {
    // The empty key would name the folder itself, which is no entry.
    if (!isFileKey(key)) return false;
    bool exists = false;
    // Waits its turn on the serial queue, so writes queued earlier are done before the check. The
    // captured local is still alive, as the call returns after the job has run.
    m_diskIoQueue->sync([&] { exists = QFileInfo::exists(ygp_filePathWithKey(key)); });
    return exists;
}

float YGPCacheDisk::diskCacheSize() {
    qint64 bytes = 0;
    m_diskIoQueue->sync([&] {
        // Adds up files only, in subfolders too, and the time-out list is one of them.
        QDirIterator files(m_cacheDiskPath, QDir::Files | QDir::Hidden | QDir::System,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            files.next();
            bytes += files.fileInfo().size();
        }
    });
    // From bytes to units of 1024 * 1024: 1572864 bytes give 1.5.
    return float(double(bytes) / (1024.0 * 1024.0));
}

quint64 YGPCacheDisk::diskCacheFileCount() {
    quint64 count = 0;
    m_diskIoQueue->sync([&] {
        // Unlike the size, this counts folders as well as files. One stored value normally gives
        // 2: its own file and the time-out list.
        QDirIterator items(m_cacheDiskPath,
                           QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (items.hasNext()) {
            items.next();
            ++count;
        }
    });
    return count;
}
