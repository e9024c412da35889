// The app's own small files, damaged or altered in any way. The first byte chooses the file (its
// value modulo 8, then modulo the kinds: "0" or "1" in the corpus), the rest is its content:
// 0 the mall's search history ("Documents/SearchRecord.plist", SearchRecord): read, a keyword
//   searched, written and read back;
// 1 a file of the key-value cache's disk tier (YGPCache), read back as data, as a picture, as an
//   archived object and as the position a slide view keeps there (YLSlideView::pointFromString).
// Whatever the content, nothing crashes; after a search the history reads back as it was written
// (a new keyword in front of at most nine earlier ones); the cache gives the file's bytes exactly;
// and a position read is written and read back the same.
#include "FuzzSupport.h"
#include "mall/catalog/product/SearchRecord.h"
#include "platform/foundation/DataRoot.h"
#include "store/YGPCache.h"
#include "store/YGPCacheDisk.h"
#include "store/YGPCacheMemory.h"
#include "ui/YLSlideView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

namespace {
enum Kind { SearchHistory, CacheFile, kKinds };

const QString kKeyword = QStringLiteral("苹果");

void searchHistory(const QByteArray& content) {
    Fuzz::writeDataFile(QStringLiteral("Documents/") + SearchRecord::kFileName, content);
    // As the search page keeps it: a keyword in the history moves to the front (a tap on its
    // row), a new one goes in front of the first nine.
    const QStringList records = SearchRecord::read();
    const bool known = records.contains(kKeyword);
    const QStringList searched =
        known ? SearchRecord::movedToFront(records, kKeyword) : SearchRecord::withNewest(records, kKeyword);
    if (!known) FUZZ_CHECK(searched.size() <= SearchRecord::kMaxEntries);
    SearchRecord::write(searched);
    FUZZ_CHECK(SearchRecord::read() == searched);
}

// Waits on the main thread for the cache's answer to `ask`.
template <typename Ask> void answered(Ask ask) {
    bool done = false;
    ask([&done] { done = true; });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    FUZZ_CHECK(done);
}

void cacheFile(YGPCache* cache, const QByteArray& content) {
    // A key of its own for each input: the tiers keep what they read.
    static quint64 inputs = 0;
    const QString key = QStringLiteral("%1").arg(++inputs);
    QDir().mkpath(cache->cacheDisk()->cacheDiskPath());
    QFile file(cache->cacheDisk()->cacheDiskPath() + QLatin1Char('/') + YGPCache::encodedKey(key));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
    file.close();

    QByteArray read;
    answered([&](auto done) {
        cache->dataForKey(key, [&read, done](const QByteArray& data, const QString&) {
            read = data;
            done();
        });
    });
    FUZZ_CHECK(read == content);
    if (const std::optional<QPointF> point = YLSlideView::pointFromString(QString::fromUtf8(read)))
        FUZZ_CHECK(YLSlideView::pointFromString(YLSlideView::stringFromPoint(*point)) == point);
    answered([&](auto done) { cache->imageForKey(key, [done](const QImage&, const QString&) { done(); }); });
    answered(
        [&](auto done) { cache->objectForKey(key, [done](const QVariant&, const QString&) { done(); }); });
    cache->removeDiskCacheDataForKey(key);
    cache->removeMemoryCacheDataForKey(key);
    // The removals are queued: waiting for the two tiers' queues (a query waits for its tier's)
    // keeps them in this input, and the queues' threads running for the next.
    cache->cacheDisk()->isDataExistOnDiskForKey(YGPCache::encodedKey(key));
    cache->cacheDisk()->memoryCache()->containsDataForKey(YGPCache::encodedKey(key));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static YGPCache* cache = [] {
        Fuzz::freshState();
        return YGPCache::sharedCache();
    }();
    const std::optional<Fuzz::Choice> input = Fuzz::choose(data, size, kKinds);
    if (!input) return 0;
    if (input->kind == SearchHistory)
        searchHistory(input->rest);
    else
        cacheFile(cache, input->rest);
    return 0;
}
