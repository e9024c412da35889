/*
 * Exercises a cache with a memory tier in front of a folder of files, and the time list that
 * decides which files have expired. A lookup tries memory first, then the disk, copies what it
 * finds there into memory, and hands the answer to a callback on the main thread. Many tests ask
 * whether a key is on disk right after writing it: the question is answered after the write, so
 * the folder can then be inspected directly. Expiry runs when a cache is made, which is why those
 * tests pin the clock, prepare the folder and then construct a cache of their own.
 */
#include "store/YGPCache.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DataRoot.h"
#include "store/YGPCacheDisk.h"
#include "store/YGPCacheMemory.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QThread>
#include <atomic>
#include <optional>
#include <thread>

namespace {
// `came` keeps a lookup that never answered apart from one that answered with no data; both leave
// `data` null.
struct Answer {
    bool came = false;
    bool onMainThread = false;
    QByteArray data;
    QString key;
};

// Looks `key` up and waits for the answer on the main thread.
Answer lookUp(YGPCache* cache, const QString& key) {
    Answer answer;
    // The wait after this call keeps the main thread's event loop running, which the answer needs
    // in order to arrive. A plain blocking wait would hold it back.
    cache->dataForKey(key, [&](const QByteArray& data, const QString& found) {
        answer = {true, QThread::currentThread() == qApp->thread(), data, found};
    });
    (void)QTest::qWaitFor([&] { return answer.came; }, 5000); // the caller checks answer.came
    return answer;
}

// Looks `key` up as an image, and as an archived object; each waits for its answer (a null
// image or an invalid value when none came).
QImage imageOf(YGPCache* cache, const QString& key) {
    // The optional separates "not answered yet" from an answer that is a null image, so the wait
    // also ends when nothing is found.
    std::optional<QImage> found;
    cache->imageForKey(key, [&found](const QImage& answer, const QString&) { found = answer; });
    (void)QTest::qWaitFor([&] { return found.has_value(); }, 5000);
    return found.value_or(QImage());
}
QVariant objectOf(YGPCache* cache, const QString& key) {
    // An invalid value is itself a possible answer, so the optional records whether one has come.
    std::optional<QVariant> found;
    cache->objectForKey(key, [&found](const QVariant& answer, const QString&) { found = answer; });
    (void)QTest::qWaitFor([&] { return found.has_value(); }, 5000);
    return found.value_or(QVariant());
}

QString folder() {
    return DataRoot::caches() + QStringLiteral("/YLCache");
}

QStringList folderEntries() {
    return QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

QJsonObject timeList() {
    QFile file(folder() + QStringLiteral("/YGPCacheAttributeList"));
    // A list that is missing or cannot be opened reads as empty, so an empty result alone does not
    // prove that the file exists.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// A fixed moment in UTC makes ages depend on the clock the tests move and not on the machine's
// time or zone.
const QDateTime kMorning(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC);
} // namespace

class YGPCacheTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // Every key is one file inside the folder, and a lookup hands the caller's own key back.
    void keysAreOneFileInTheFolder_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fileName");
        // Characters with a meaning in paths are written as % and their hexadecimal code: "/" as
        // %2F and ":" as %3A.
        QTest::newRow("slash and colon") << "bill/2024:05"
                                         << "bill%2F2024%3A05";
        // The dots are encoded too, so neither ".." nor the slash is left for the file system to
        // follow.
        QTest::newRow("a way out") << "../x"
                                   << "%2E%2E%2Fx";
        QTest::newRow("dots") << ".."
                              << "%2E%2E";
        // The first letter is encoded (Y is %59), so an entry with this key cannot overwrite the
        // time list lying in the same folder.
        QTest::newRow("the time list's name") << "YGPCacheAttributeList"
                                              << "%59GPCacheAttributeList";
        // The percent sign is encoded itself, which keeps keys apart: "a/b" becomes "a%2Fb", while
        // a key spelt "a%2Fb" becomes "a%252Fb".
        QTest::newRow("percent and blank") << "50% off"
                                           << "50%25%20off";
        // Each of the three UTF-8 bytes of a character is encoded, so two characters give six
        // codes.
        QTest::newRow("Chinese") << "账单"
                                 << "%E8%B4%A6%E5%8D%95";
    }
    void keysAreOneFileInTheFolder() {
        QFETCH(QString, key);
        QFETCH(QString, fileName);
        YGPCache* cache = YGPCache::sharedCache();
        cache->setDataToDiskWithData("bytes", key);
        QVERIFY(cache->isDataExistOnDiskForKey(key));
        const QStringList entries = folderEntries();
        // Compared as sets because the order of the entries does not matter; the entry and the
        // time list must be the whole content.
        QCOMPARE(QSet<QString>(entries.cbegin(), entries.cend()),
                 QSet<QString>({fileName, QStringLiteral("YGPCacheAttributeList")}));
        // A key such as "../x" taken literally would leave a file here, beside the cache folder.
        QCOMPARE(QDir(DataRoot::caches()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("YLCache")});
        // The time list is keyed by the encoded file name and not by the caller's key.
        QVERIFY(timeList().contains(fileName));

        const Answer answer = lookUp(cache, key);
        QVERIFY(answer.came);
        QVERIFY(answer.onMainThread);
        QCOMPARE(answer.data, QByteArray("bytes"));
        QCOMPARE(answer.key, key);
    }

    void aMemoryHitLeavesTheDiskAlone() {
        YGPCache* cache = YGPCache::sharedCache();
        cache->setDataToMemoryWithData("in memory", QStringLiteral("k"));
        const Answer answer = lookUp(cache, QStringLiteral("k"));
        QVERIFY(answer.onMainThread);
        QCOMPARE(answer.data, QByteArray("in memory"));
        QCOMPARE(answer.key, QStringLiteral("k"));
        QVERIFY(!cache->isDataExistOnDiskForKey(QStringLiteral("k")));
        // The list file is there although no entry was written: making the cache writes it, still
        // without entries.
        QCOMPARE(folderEntries(), QStringList{QStringLiteral("YGPCacheAttributeList")});
        QVERIFY(timeList().isEmpty());
    }

    void aDiskHitIsCopiedIntoMemory() {
        YGPCache* cache = YGPCache::sharedCache();
        cache->setDataToDiskWithData("on disk", QStringLiteral("k"));
        QVERIFY(cache->isDataExistOnDiskForKey(QStringLiteral("k")));
        // Writing to disk does not fill memory; the lookup that follows does.
        QVERIFY(!cache->containsMemoryObjectForKey(QStringLiteral("k")));
        QCOMPARE(lookUp(cache, QStringLiteral("k")).data, QByteArray("on disk"));
        QVERIFY(cache->containsMemoryObjectForKey(QStringLiteral("k")));
        // The second lookup is answered from memory: the file is no longer needed.
        QVERIFY(QFile::remove(folder() + QStringLiteral("/k")));
        QCOMPARE(lookUp(cache, QStringLiteral("k")).data, QByteArray("on disk"));
        // A key found nowhere answers without data.
        const Answer none = lookUp(cache, QStringLiteral("nowhere"));
        QVERIFY(none.came);
        // Null data is how a caller learns that the key is in neither tier.
        QVERIFY(none.data.isNull());
        QCOMPARE(none.key, QStringLiteral("nowhere"));
    }

    void emptyKeysAndDataAreIgnored() {
        YGPCache* cache = YGPCache::sharedCache();
        // An empty key or empty data makes the write do nothing, so a stored entry always has both
        // a name and content.
        cache->setDataToDiskWithData("x", QString());
        cache->setDataToDiskWithData(QByteArray(), QStringLiteral("k"));
        cache->setDataToMemoryWithData(QByteArray(), QStringLiteral("m"));
        QVERIFY(!cache->isDataExistOnDiskForKey(QString()));
        QVERIFY(!cache->isDataExistOnDiskForKey(QStringLiteral("k")));
        QVERIFY(!cache->containsMemoryObjectForKey(QStringLiteral("m")));
        // The empty key is answered at once, on the calling thread, with the empty text.
        bool answered = false;
        cache->dataForKey(QString(), [&](const QByteArray& data, const QString& key) {
            answered = true;
            QVERIFY(data.isNull());
            // The key went in as a null text and comes back empty but not null.
            QVERIFY(key.isEmpty() && !key.isNull());
        });
        // No event loop runs between the call and this check, so an answer queued for later would
        // fail here.
        QVERIFY(answered);
    }

    void imagesAndObjectsRoundTrip() {
        YGPCache* cache = YGPCache::sharedCache();
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(QColor(200, 40, 40));
        cache->setImageToDiskWithImage(image, QStringLiteral("picture"));
        QVERIFY(cache->isDataExistOnDiskForKey(QStringLiteral("picture")));
        QFile file(folder() + QStringLiteral("/picture"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("\xFF\xD8")); // JPEG
        const QImage found = imageOf(cache, QStringLiteral("picture"));
        QCOMPARE(found.size(), image.size());
        // JPEG is lossy, so a pixel from the middle of the even red is allowed to differ by 3.
        QVERIFY(qAbs(QColor(found.pixel(20, 15)).red() - 200) <= 3);

        const QVariantMap record{{QStringLiteral("month"), 5}, {QStringLiteral("paid"), true}};
        cache->setObjectToMemory(record, QStringLiteral("record"));
        // The number and the boolean must come back equal, so the object passes through an archive
        // that keeps its members' values.
        QCOMPARE(objectOf(cache, QStringLiteral("record")).toMap(), record);
    }

    // An image kept in memory only, an object archived on disk only; each read back by its kind.
    void imageInMemoryAndObjectOnDisk() {
        YGPCache* cache = YGPCache::sharedCache();
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(QColor(40, 40, 200));
        cache->setImageToMemoryWithImage(image, QStringLiteral("thumb"));
        QVERIFY(cache->containsMemoryObjectForKey(QStringLiteral("thumb")));
        // Keeping an image in memory must not leave a file behind.
        QVERIFY(!cache->isDataExistOnDiskForKey(QStringLiteral("thumb")));
        const QImage found = imageOf(cache, QStringLiteral("thumb"));
        QCOMPARE(found.size(), image.size());
        // The same tolerance as for the image on disk, so the test does not demand that memory
        // keeps exact pixels.
        QVERIFY(qAbs(QColor(found.pixel(10, 5)).blue() - 200) <= 3);

        const QVariantMap record{{QStringLiteral("month"), 6}, {QStringLiteral("paid"), false}};
        cache->setObjectToDisk(record, QStringLiteral("record"));
        QVERIFY(cache->isDataExistOnDiskForKey(QStringLiteral("record")));
        // Nothing is in memory yet, so the lookup below has to read the archive back from the
        // file.
        QVERIFY(!cache->containsMemoryObjectForKey(QStringLiteral("record")));
        QCOMPARE(objectOf(cache, QStringLiteral("record")).toMap(), record);
    }

    // The disk tier's shared instance: one for the process, on the cache's folder, apart from the
    // cache's own tier; what it writes the cache finds.
    void theSharedDiskTier() {
        YGPCacheDisk* disk = YGPCacheDisk::sharedDisk();
        QCOMPARE(YGPCacheDisk::sharedDisk(), disk);
        // These are two objects on one folder. What they share is the files, not any state in
        // memory.
        QVERIFY(disk != YGPCache::sharedCache()->cacheDisk());
        QCOMPARE(disk->cacheDiskPath(), YGPCache::sharedCache()->cacheDisk()->cacheDiskPath());
        QCOMPARE(disk->timeoutInterval(), YGPCacheDisk::kDefaultTimeoutInterval);
        disk->setData(QByteArray("shared"), QStringLiteral("plain"));
        QVERIFY(disk->isDataExistOnDiskForKey(QStringLiteral("plain")));
        // The cache has never seen this key, so it misses in memory and finds the file that the
        // other tier wrote.
        const Answer answer = lookUp(YGPCache::sharedCache(), QStringLiteral("plain"));
        QVERIFY(answer.came);
        QCOMPARE(answer.data, QByteArray("shared"));
    }

    // Each disk write rewrites the time list: pretty JSON, "%f" seconds since 2001-01-01 UTC.
    void theTimeListHoldsTheLastWrite() {
        // One day and a quarter of a second after the start of 2001, that is 86400.25 seconds,
        // written with six decimals as "86400.250000".
        Clock::setNow(QDateTime(QDate(2001, 1, 2), QTime(0, 0, 0, 250), Qt::UTC));
        YGPCache* cache = YGPCache::sharedCache();
        cache->setDataToDiskWithData("a", QStringLiteral("a"));
        QVERIFY(cache->isDataExistOnDiskForKey(QStringLiteral("a"))); // the write ran: it reads the clock
        // The second write comes 10 s later and rewrites the whole list. The first entry must keep
        // its own time: 86400.25 for "a" and 86410.25 for "b".
        Clock::advance(10);
        cache->setDataToDiskWithData("b", QStringLiteral("b"));
        QVERIFY(cache->isDataExistOnDiskForKey(QStringLiteral("b")));
        QFile file(folder() + QStringLiteral("/YGPCacheAttributeList"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("\n    \"")); // pretty-printed
        const QJsonObject list = QJsonDocument::fromJson(text).object();
        // The times are stored as JSON texts; toString() would give an empty text for a JSON
        // number.
        QCOMPARE(list.value("a").toString(), QStringLiteral("86400.250000"));
        QCOMPARE(list.value("b").toString(), QStringLiteral("86410.250000"));
    }

    // Entries 48 hours old or older go when a cache is made; younger ones and files without an
    // entry stay.
    void oldEntriesExpireAtCreation_data() {
        QTest::addColumn<double>("ageHours");
        QTest::addColumn<bool>("kept");
        QTest::newRow("47 h") << 47.0 << true;
        // 47.999 h are 172796.4 s, which is 3.6 s short of the limit of 172800 s.
        QTest::newRow("just under 48 h") << 47.999 << true;
        // Exactly 48 h is already expired: an age equal to the limit goes.
        QTest::newRow("48 h") << 48.0 << false;
        QTest::newRow("a month") << 720.0 << false;
    }
    void oldEntriesExpireAtCreation() {
        QFETCH(double, ageHours);
        QFETCH(bool, kept);
        Clock::setNow(kMorning);
        {
            // A cache of its own in an inner block, gone before the clock moves. The shared one
            // could not be made a second time to run the expiry again.
            YGPCache first;
            first.setDataToDiskWithData("old", QStringLiteral("entry"));
            // Makes sure the write has run before the clock is moved, because the write takes its
            // time from that clock.
            QVERIFY(first.isDataExistOnDiskForKey(QStringLiteral("entry")));
        }
        // Written past the cache, so the list has no time for it; such a file must stay at every
        // age in the table.
        QFile stray(folder() + QStringLiteral("/stray"));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write("no list entry");
        stray.close();

        Clock::advance(ageHours * 3600);
        YGPCache later;
        QCOMPARE(later.isDataExistOnDiskForKey(QStringLiteral("entry")), kept);
        // File and list entry go together, so an expired key leaves nothing behind in the list.
        QCOMPARE(timeList().contains("entry"), kept);
        QVERIFY(later.isDataExistOnDiskForKey(QStringLiteral("stray")));
        QCOMPARE(later.cacheDisk()->timeoutInterval(), 172800.0);
    }

    // An unreadable list counts as empty and a value that is no number as time 0 (long expired).
    void aDamagedTimeListLosesNothingElse() {
        // No cache exists yet to make the folder, so it is prepared by hand.
        QDir().mkpath(folder());
        QFile list(folder() + QStringLiteral("/YGPCacheAttributeList"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        // The closing brace is missing, so the text is not valid JSON and the list counts as
        // empty. The entry then has no time and cannot expire.
        list.write("{\"k\": \"soon\"");
        list.close();
        QFile entry(folder() + QStringLiteral("/k"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("kept");
        entry.close();
        YGPCache cache;
        QVERIFY(cache.isDataExistOnDiskForKey(QStringLiteral("k")));
        // Opening for writing cuts the old text off, so the list now holds valid JSON with a time
        // that is no number.
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("{\"k\": \"soon\"}");
        list.close();
        // A further cache is needed because expiry runs at creation; the one above has already
        // done its pass.
        YGPCache again;
        QVERIFY(!again.isDataExistOnDiskForKey(QStringLiteral("k")));
        QVERIFY(timeList().isEmpty());
    }

    // A list entry read back is checked as a key coming in: one that names a path outside the
    // folder is dropped, and nothing outside is deleted; a good expired entry beside it still goes.
    void listKeysNamingOtherPathsDeleteNothing_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("victim"); // relative to the data root
        // The folder is Library/Caches/YLCache below the data root, so two steps up lead to
        // Library.
        QTest::newRow("parent") << "../../victim"
                                << "Library/victim";
        // Going into "a" and out again costs one step, and the remaining two lead to Library as
        // above. The key does not begin with "..", so a check of its start alone would miss it.
        QTest::newRow("up inside") << "a/../../../victim"
                                   << "Library/victim";
        // The data root is known only at run time, so the row carries a placeholder that the test
        // replaces.
        QTest::newRow("absolute") << "@ROOT@/Documents/victim"
                                  << "Documents/victim";
    }
    void listKeysNamingOtherPathsDeleteNothing() {
        QFETCH(QString, key);
        QFETCH(QString, victim);
        key.replace(QStringLiteral("@ROOT@"), DataRoot::path());
        // Seen from 2024, an entry with time 0 is more than two decades old and so far past the 48
        // hours.
        Clock::setNow(kMorning);
        QDir().mkpath(folder() + QStringLiteral("/a")); // so that "a/.." resolves
        const QString victimPath = DataRoot::filePath(victim);
        QDir().mkpath(QFileInfo(victimPath).absolutePath());
        QFile file(victimPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{}");
        file.close();
        QFile good(folder() + QStringLiteral("/good"));
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write("old");
        good.close();
        // Both entries have the same expired time, so the key alone decides that one file is
        // deleted and the other left.
        QJsonObject damaged{{key, "0.000000"}, {"good", "0.000000"}};
        QFile list(folder() + QStringLiteral("/YGPCacheAttributeList"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(QJsonDocument(damaged).toJson());
        list.close();

        YGPCache cache;
        QVERIFY2(QFileInfo::exists(victimPath), qPrintable(victimPath));
        // This shows that the expiry really ran; without it the surviving victim would prove
        // nothing.
        QVERIFY(!QFileInfo::exists(folder() + QStringLiteral("/good")));
        // The entry with the foreign path is dropped from the list as well, although its file is
        // not touched.
        QVERIFY(timeList().isEmpty());
    }

    void aFolderThatCannotBeMadeIsLogged() {
        QFile blocker(folder());
        QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
        blocker.close();
        // A file in place of the folder is taken for no folder; making one fails.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^创建文件目录失败 .*YLCache")));
        YGPCache* cache = YGPCache::sharedCache();
        // The write has nowhere to go and is lost without reaching the caller as an error. The key
        // is then absent from the disk, and a lookup answers with null data.
        cache->setDataToDiskWithData("lost", QStringLiteral("k"));
        QVERIFY(!cache->isDataExistOnDiskForKey(QStringLiteral("k")));
        const Answer answer = lookUp(cache, QStringLiteral("k"));
        QVERIFY(answer.came);
        QVERIFY(answer.data.isNull());
    }

    void theThirtyFifthKeyEvictsTheFirst() {
        YGPCacheMemory* memory = YGPCacheMemory::sharedMemory();
        // Storing 35 entries evicts nothing by itself: the limit of 34 applies to keys that have
        // been looked up.
        for (int i = 0; i < 35; ++i)
            memory->setData("v", QStringLiteral("k%1").arg(i));
        // Looks up k0 to k33, which fills the list of accessed keys exactly to its limit.
        for (int i = 0; i < 34; ++i)
            QVERIFY(!memory->objectForKey(QStringLiteral("k%1").arg(i)).isNull());
        QCOMPARE(memory->recentlyAccessedKeys().size(), 34);
        // With 35 entries stored and 34 keys accessed, the first is still held.
        QVERIFY(memory->containsDataForKey(QStringLiteral("k0")));
        // The 35th accessed key pushes out the one whose access lies furthest back, k0, together
        // with its data.
        QCOMPARE(memory->objectForKey(QStringLiteral("k34")), QByteArray("v"));
        QVERIFY(!memory->containsDataForKey(QStringLiteral("k0")));
        const QStringList keys = memory->recentlyAccessedKeys();
        QCOMPARE(keys.size(), 34);
        // The latest access comes first, so the list runs from k34 down to k1.
        QCOMPARE(keys.first(), QStringLiteral("k34"));
        QCOMPARE(keys.last(), QStringLiteral("k1"));
        // The keys left in the list were looked up once each, so the lowest count is 1.
        QCOMPARE(memory->minAccessedCount(), quint64(1));
    }

    // A key looked up once and idle 300 s goes at the next access after a pause of 300 s; one
    // looked up twice stays, and so does an entry never looked up.
    void idleKeysArePurgedAfterAPause_data() {
        QTest::addColumn<double>("pause");
        QTest::addColumn<double>("accessBetween"); // seconds after the first accesses; 0: none
        QTest::addColumn<bool>("onceKept");
        // A pause just below 300 s purges nothing.
        QTest::newRow("299.9 s") << 299.9 << 0.0 << true;
        QTest::newRow("300 s") << 300.0 << 0.0 << false;
        // After the access at 200 s another 100 s pass. "once" has then been idle for 300 s, but
        // the pause since the last access of any key is 100 s, so no purge runs and it stays.
        QTest::newRow("an access in between") << 300.0 << 200.0 << true;
    }
    void idleKeysArePurgedAfterAPause() {
        QFETCH(double, pause);
        QFETCH(double, accessBetween);
        QFETCH(bool, onceKept);
        Clock::setNow(kMorning);
        YGPCacheMemory* memory = YGPCacheMemory::sharedMemory();
        // "later" exists to be looked up at the end, because a purge happens on an access and not
        // by itself when time passes.
        for (const char* key : {"twice", "once", "unread", "later"})
            memory->setData("v", QString::fromLatin1(key));
        memory->objectForKey(QStringLiteral("twice"));
        memory->objectForKey(QStringLiteral("twice"));
        // The counts are now 2 for "twice", 1 for "once" and none for "unread"; the purge takes
        // idle keys with a count of 1.
        memory->objectForKey(QStringLiteral("once"));
        if (accessBetween > 0) {
            Clock::advance(accessBetween);
            memory->objectForKey(QStringLiteral("twice"));
            // The remaining part, 300 - 200 = 100 s, so the total time is the same as in the row
            // without an access between.
            Clock::advance(pause - accessBetween);
        } else {
            Clock::advance(pause);
        }
        memory->objectForKey(QStringLiteral("later"));
        QCOMPARE(memory->containsDataForKey(QStringLiteral("once")), onceKept);
        // A purged key leaves the list of accessed keys along with its data.
        QCOMPARE(memory->recentlyAccessedKeys().contains(QStringLiteral("once")), onceKept);
        QVERIFY(memory->containsDataForKey(QStringLiteral("twice")));
        QVERIFY(memory->containsDataForKey(QStringLiteral("unread")));
    }

    // The phone's memory warning, resigning active and the end each empty the memory tier.
    void theApplicationEmptiesTheMemoryTier_data() {
        QTest::addColumn<QString>("event");
        QTest::newRow("memory warning") << "warning";
        QTest::newRow("resign active") << "resign";
        QTest::newRow("terminate") << "terminate";
    }
    void theApplicationEmptiesTheMemoryTier() {
        QFETCH(QString, event);
        YGPCache* cache = YGPCache::sharedCache();
        cache->setDataToMemoryWithData("m", QStringLiteral("m"));
        cache->setDataToDiskWithData("d", QStringLiteral("d"));
        // The lookup copies "d" into memory, so the tier holds one entry stored there directly and
        // one that came from disk.
        QCOMPARE(lookUp(cache, QStringLiteral("d")).data, QByteArray("d"));
        QVERIFY(cache->containsMemoryObjectForKey(QStringLiteral("d")));
        UIApplication* app = UIApplication::shared();
        if (event == "warning") {
            app->didReceiveMemoryWarning();
        } else if (event == "resign") {
            // The application must be active before it can resign. Becoming active leaves memory
            // as it is, which the next line checks.
            app->transitionTo(UIApplication::State::Active);
            QVERIFY(cache->containsMemoryObjectForKey(QStringLiteral("m")));
            // Moving from active to background includes resigning active, and that is what empties
            // the tier.
            app->transitionTo(UIApplication::State::Background);
        } else {
            app->terminate();
        }
        QVERIFY(!cache->containsMemoryObjectForKey(QStringLiteral("m")));
        QVERIFY(!cache->containsMemoryObjectForKey(QStringLiteral("d")));
        // The access list is emptied too, so no key stays listed without its data.
        QVERIFY(cache->cacheMemory()->recentlyAccessedKeys().isEmpty());
        // The disk tier is untouched, so "d" can still be found again after the event.
        QVERIFY(cache->isDataExistOnDiskForKey(QStringLiteral("d")));
    }

    void removalsTakeWhatTheySay() {
        YGPCache* cache = YGPCache::sharedCache();
        cache->setDataToDiskWithData("a", QStringLiteral("a"));
        cache->setDataToDiskWithData("b", QStringLiteral("b"));
        // Brings "a" into memory as well, so that the removal below has a copy in each tier to
        // take.
        QCOMPARE(lookUp(cache, QStringLiteral("a")).data, QByteArray("a"));
        // Despite its name this removes the key from memory too; otherwise a lookup would go on
        // answering with the removed data.
        cache->removeDiskCacheDataForKey(QStringLiteral("a"));
        QVERIFY(!cache->isDataExistOnDiskForKey(QStringLiteral("a")));
        QVERIFY(!cache->containsMemoryObjectForKey(QStringLiteral("a")));
        QVERIFY(timeList().contains("a")); // its list entry stays

        cache->setDataToMemoryWithData("m", QStringLiteral("m"));
        // Removing everything on disk deletes the time list with the entries, hence a count of 0
        // and not 1. Unlike the removal of one key, it leaves memory alone.
        cache->removeDiskAllData();
        QCOMPARE(cache->diskCacheFileCount(), quint64(0));
        QVERIFY(cache->containsMemoryObjectForKey(QStringLiteral("m")));
        cache->removeMemoryCacheDataForKey(QStringLiteral("m"));
        QVERIFY(!cache->containsMemoryObjectForKey(QStringLiteral("m")));
    }

    void sizeAndCountWalkTheFolder() {
        YGPCache* cache = YGPCache::sharedCache();
        cache->setDataToDiskWithData(QByteArray(1024 * 1024, 'a'), QStringLiteral("big"));
        cache->setDataToDiskWithData(QByteArray(512 * 1024, 'b'), QStringLiteral("half"));
        QCOMPARE(cache->diskCacheFileCount(), quint64(3)); // the time list counts
        // The list's size depends on its text, so it is read from the file instead of being fixed
        // here.
        const qint64 listBytes = QFileInfo(folder() + QStringLiteral("/YGPCacheAttributeList")).size();
        QVERIFY(listBytes > 0);
        // The size is in units of 1024 * 1024 bytes, here 1.5 plus the small share of the list.
        // Computing in double and narrowing to float at the end makes the exact comparison
        // possible.
        QCOMPARE(cache->diskCacheSize(), float(double(1536 * 1024 + listBytes) / 1048576.0));

        // With the folder gone, size and count must both be zero rather than report a failure.
        QVERIFY(QDir(folder()).removeRecursively());
        QCOMPARE(cache->diskCacheSize(), 0.0f);
        QCOMPARE(cache->diskCacheFileCount(), quint64(0));
    }

    // Writes and lookups from several threads at once: each answer arrives on the main thread
    // with its own key's data, and every entry ends up whole on disk.
    void manyThreadsAtOnce() {
        // Six threads with 40 keys each give 240 lookups; the odd keys, 20 per thread, go to disk,
        // which makes 120 files.
        constexpr int kThreads = 6;
        constexpr int kKeys = 40;
        // Atomic counters stay correct even if a callback ran on a worker thread, the very case
        // `offMain` is there to report.
        std::atomic<int> answers{0};
        std::atomic<int> wrong{0};
        std::atomic<int> offMain{0};
        QThread* main = QThread::currentThread();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The thread's number is captured by value because the loop changes `t` while the
            // threads are running.
            threads.emplace_back([&, t] {
                YGPCache* cache = YGPCache::sharedCache(); // made by whichever thread comes first
                for (int i = 0; i < kKeys; ++i) {
                    const QString key = QStringLiteral("t%1/k%2").arg(t).arg(i);
                    // The length grows with the key's number, so an answer that is cut short or
                    // belongs to another key shows up as a different value.
                    const QByteArray value = key.toUtf8().repeated(1 + i);
                    if (i % 2)
                        cache->setDataToDiskWithData(value, key);
                    else
                        cache->setDataToMemoryWithData(value, key);
                    // Key and value are captured by copy: the callback runs later, when this turn
                    // of the loop has ended and its locals are gone.
                    cache->dataForKey(key, [&, key, value](const QByteArray& data, const QString& found) {
                        if (data != value || found != key) ++wrong;
                        if (QThread::currentThread() != main) ++offMain;
                        ++answers;
                    });
                }
            });
        }
        // The main thread blocks here without running its event loop, so neither making the cache
        // nor starting a lookup may wait for it. The answers arrive during the timed comparison
        // below, which does process events.
        for (std::thread& thread : threads)
            thread.join();
        QTRY_COMPARE_WITH_TIMEOUT(answers.load(), kThreads * kKeys, 10000);
        QCOMPARE(wrong.load(), 0);
        QCOMPARE(offMain.load(), 0);
        YGPCache* cache = YGPCache::sharedCache();
        // 6 * 40 / 2 = 120 entries and the time list, 121 files in all. The list itself must hold
        // 120 times, so no write may lose another's entry.
        QCOMPARE(cache->diskCacheFileCount(), quint64(kThreads * kKeys / 2 + 1));
        QCOMPARE(timeList().size(), kThreads * kKeys / 2);
        for (int t = 0; t < kThreads; ++t) {
            // The name is joined from pieces because arg() would take the "%2" in "%2F" for a
            // placeholder.
            QFile file(folder() + QStringLiteral("/t") + QString::number(t) + QStringLiteral("%2Fk3"));
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Key number 3 was written 1 + 3 = 4 times over; for thread 0 that is "t0/k3" repeated
            // to 20 bytes.
            QCOMPARE(file.readAll(), QStringLiteral("t%1/k3").arg(t).toUtf8().repeated(4));
        }
    }
};

NW_TEST(YGPCacheTest)

#include "YGPCacheTest.moc"
