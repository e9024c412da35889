/*
 * Loads pictures by address from a memory cache, then from a file on disk, then by download. Loads
 * of one address that overlap share a run: loadImageWithURL() adds a waiter under the address's
 * key, and the run ends in finishLoad(), which answers all its waiters. Caches, counters and
 * waiters are handled on the main thread; a load's file access and decoding go to GlobalQueue, and
 * the picture comes back through MainQueue. Low-priority downloads wait while a normal one runs.
 * setImageWithURL() uses the same path and ties the answer to a label.
 */
#include "RemoteImageLoader.h"

#include "platform/foundation/DataRoot.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/ImageData.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/OutsideItem.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/StoredFile.h"
#include "platform/foundation/Timer.h"
#include "platform/net/HttpClient.h"
#include "platform/net/WebAddress.h"
#include "platform/ui/views/Screen.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMovie>
#include <utility>

namespace {

// The address a view is loading now, so that a load it was given earlier does not overwrite it.
constexpr char kViewUrlProperty[] = "remoteImageLoaderUrl";
// Decoded images kept in memory, counted in bytes.
constexpr qsizetype kMemoryCacheBytes = 64 * 1024 * 1024;

// No larger than any page shows a picture (read on the main thread): a photo of a phone's full
// resolution is decoded at that size rather than refused.
QSize pictureBound() {
    const int side = Screen::pictureSide();
    return {side, side};
}

HttpError notAnImage(const QUrl& url) {
    return HttpError(HttpError::Kind::BadReply, HttpError::kCannotDecodeContentCode,
                     QStringLiteral("The data at %1 is no image.").arg(Log::url(url)));
}

// Writes the file whole or not at all, making the cache folder when needed.
void writeFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    StoredFile::write(path, data);
}

} // namespace

RemoteImageLoader* RemoteImageLoader::shared() {
    return Singleton<RemoteImageLoader>::instance();
}

RemoteImageLoader::RemoteImageLoader()
    : m_downloader(new HttpClient(QString(), this))
    , m_memory(kMemoryCacheBytes) {
    m_downloader->setReplyFormat(HttpClient::ReplyFormat::Data);
    // Any content type: whether the bytes are a picture is what decides.
    m_downloader->setAcceptableContentTypes({});
    m_downloader->setTimeoutInterval(kDownloadTimeout);
}

RemoteImageLoader::~RemoteImageLoader() = default;

QString RemoteImageLoader::diskCacheFolder() {
    return DataRoot::caches() + u'/' + kDiskCacheFolderName;
}

void RemoteImageLoader::setHTTPHeaderValue(const QByteArray& value, const QByteArray& field) {
    m_downloader->setRequestHeader(field, value);
}

QByteArray RemoteImageLoader::valueForHTTPHeaderField(const QByteArray& field) const {
    return m_downloader->requestHeader(field);
}

// One spelling of the address serves as the key in memory, for waiters and for failed loads, as
// the request's address and, hashed, as the file name. A key built another way would miss the
// caches.
QString RemoteImageLoader::keyFor(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded);
}

// The hash gives a name of 32 hex digits with no separators, so a key full of slashes still names
// one file directly in the folder.
QString RemoteImageLoader::cachePathForKey(const QString& key) const {
    return diskCacheFolder() + u'/' + Foundation::md5Hex(key);
}

void RemoteImageLoader::loadImageWithURL(const QUrl& url, QObject* context, Completion completion,
                                         Options options) {
    const QString key = keyFor(url);
    QList<Waiter>& waiters = m_waiting[key];
    // The waiter is added before any check, so that refusals reach it through finishLoad() too.
    // Whether a context was given is stored apart, because a null QPointer alone cannot tell "none
    // given" from "destroyed since".
    waiters.append(Waiter{QPointer<QObject>(context), context != nullptr, std::move(completion)});
    // A load that joins a running one takes that run's result; its own options are not looked at.
    if (waiters.size() > 1) return; // the running load serves this one too

    if (!url.isValid() || url.isEmpty()) {
        failLater(url, HttpError::kUnknownCode, QStringLiteral("no address"));
        return;
    }
    // The addresses come from outside data: a picture of the app's own (a resource, a local file)
    // or inline data is never read for them.
    if (!WebAddress::isWeb(url)) {
        Log::write(QStringLiteral("image loader: refused a \"%1:\" address").arg(url.scheme()));
        failLater(url, HttpError::kUnsupportedURLCode, QStringLiteral("unsupported URL"));
        return;
    }
    // After a failed load, a plain load of the same address ends here without touching the
    // network; RetryFailed lets it through, and a success then takes the key off the list.
    if (!(options & RetryFailed) && m_failed.contains(key)) {
        failLater(url, HttpError::kUnknownCode, QStringLiteral("failed before"));
        return;
    }
    const QPointer<RemoteImageLoader> self(this);
    const bool lowPriority = options & LowPriority;
    if (options & RefreshCached) {
        // Noted so that finishLoad() can fall back on the cached picture if the download fails.
        m_refreshing.insert(key, true);
        download(url, lowPriority);
        return;
    }
    // Even a picture at hand is answered through the queue, so a completion does not run inside
    // the call that asked for it. The QImage is copied out, sharing its pixels, because the cache
    // may delete its object before then.
    if (QImage* cached = m_memory.object(key)) {
        const QImage image = *cached;
        MainQueue::async([self, url, image] {
            if (self) self->finishLoad(url, image, HttpError());
        });
        return;
    }
    const QString path = cachePathForKey(key);
    // The bound is worked out here, on the calling thread, and handed over by value. The worker
    // only passes self along; it is tested and used back on the main thread.
    GlobalQueue::async([self, url, path, lowPriority, bound = pictureBound()] {
        QFile file(path);
        const QImage image = file.open(QIODevice::ReadOnly)
                                 ? OutsideItem::read(Log::areaOf(__FILE__), QStringLiteral("a cached picture"),
                                                     [&] { return ImageData::imageWithData(file.readAll(), bound); })
                                       .value_or(QImage())
                                 : QImage();
        MainQueue::async([self, url, image, lowPriority] {
            if (!self) return;
            // A missing file and one that does not decode both give a null image, and both lead to
            // a download.
            if (image.isNull()) {
                self->download(url, lowPriority);
                return;
            }
            // The cache owns the new QImage and counts its pixel bytes, not its file size: 1000 x
            // 1000 at 4 bytes a pixel costs 4,000,000. An entry above the whole limit is deleted
            // at once, so the waiters get the local image rather than the cache's.
            self->m_memory.insert(keyFor(url), new QImage(image), image.sizeInBytes());
            self->finishLoad(url, image, HttpError());
        });
    });
}

// Queued for the same reason as a memory hit: the caller has returned before its completion runs.
void RemoteImageLoader::failLater(const QUrl& url, int code, const QString& description) {
    const QPointer<RemoteImageLoader> self(this);
    const HttpError error(HttpError::Kind::Network, code, description);
    MainQueue::async([self, url, error] {
        if (self) self->finishLoad(url, QImage(), error);
    });
}

void RemoteImageLoader::download(const QUrl& url, bool lowPriority) {
    // With one normal download running, a low-priority one is only noted here. downloadFinished()
    // calls download() for it again once the count is 0.
    if (lowPriority && m_normalDownloads > 0) {
        m_lowPriorityQueue << url;
        return;
    }
    if (!lowPriority) ++m_normalDownloads;
    const QPointer<RemoteImageLoader> self(this);
    const QString path = cachePathForKey(keyFor(url));
    m_downloader->GET(keyFor(url), QVariant(),
                      [self, url, path, lowPriority](const QVariant& reply, const HttpError& error) {
                          if (!self) return;
                          if (error) {
                              // The count goes down before the completions run, so a load started
                              // by one of them sees the new count. Every path after the increment
                              // must come through downloadFinished() once, or low-priority loads
                              // would wait for ever.
                              self->downloadFinished(lowPriority);
                              self->finishLoad(url, QImage(), error);
                              return;
                          }
                          const QByteArray data = reply.toByteArray();
                          // A download counts as running until its picture is decoded, so
                          // waiting low-priority ones start only after it has answered.
                          GlobalQueue::async([self, url, path, data, lowPriority, bound = pictureBound()] {
                              // Decoded first, so that data which is no picture never reaches the
                              // disk. What is written is the downloaded bytes, not the picture
                              // reduced to the bound.
                              const QImage image = ImageData::imageWithData(data, bound);
                              if (!image.isNull()) writeFile(path, data);
                              MainQueue::async([self, url, image, lowPriority] {
                                  if (!self) return;
                                  self->downloadFinished(lowPriority);
                                  if (image.isNull()) {
                                      self->finishLoad(url, image, notAnImage(url));
                                      return;
                                  }
                                  self->m_memory.insert(keyFor(url), new QImage(image), image.sizeInBytes());
                                  self->finishLoad(url, image, HttpError());
                              });
                          });
                      });
}

void RemoteImageLoader::downloadFinished(bool lowPriority) {
    // With two normal downloads running, the first to end leaves 1 and the queue waits; the second
    // leaves 0 and the queue starts. Low-priority downloads were not counted, so they take nothing
    // off.
    if (!lowPriority) --m_normalDownloads;
    if (m_normalDownloads > 0) return;
    // Moved out before the loop, since download() may add to the queue while it is being walked.
    const QList<QUrl> waiting = std::exchange(m_lowPriorityQueue, {});
    for (const QUrl& url : waiting)
        download(url, true);
}

QImage RemoteImageLoader::cachedCopy(const QString& key) const {
    const QImage memory = imageFromMemoryCacheForKey(key);
    return memory.isNull() ? imageFromDiskCacheForKey(key) : memory;
}

void RemoteImageLoader::finishLoad(const QUrl& url, const QImage& loaded, const HttpError& loadError) {
    const QString key = keyFor(url);
    QImage image = loaded;
    HttpError error = loadError;
    // take() also clears the mark, so the next load of this address is not treated as a refresh;
    // for a key without a mark it gives false.
    const bool refreshed = m_refreshing.take(key);
    if (!image.isNull()) {
        // An empty or invalid address is not recorded as failed below, as it is refused before the
        // list is looked at.
        m_failed.remove(key);
    } else if (url.isValid() && !url.isEmpty()) {
        m_failed.insert(key);
        // A refresh that failed falls back on the copy it skipped.
        if (refreshed) {
            const QImage cached = cachedCopy(key);
            if (!cached.isNull()) {
                image = cached;
                error = HttpError();
            }
        }
    }
    // Taken out before any completion runs: one that loads the same address again then starts a
    // new run instead of joining the list being answered here.
    const QList<Waiter> waiters = m_waiting.take(key);
    for (const Waiter& waiter : waiters) {
        // A waiter whose context has been destroyed is passed over; one that gave no context is
        // still answered.
        if (waiter.hasContext && !waiter.context) continue;
        if (waiter.completion) waiter.completion(image, error, url);
    }
}

void RemoteImageLoader::setImageWithURL(QLabel* imageView, const QUrl& url, const QPixmap& placeholder,
                                        Completion completion, Options options) {
    if (!imageView) return;
    imageView->setPixmap(placeholder);
    // Set before the load starts, as the answer is compared with it. If a label showing A is given
    // B meanwhile, A's late answer finds B here and changes no picture, nor is its completion
    // called.
    imageView->setProperty(kViewUrlProperty, url);
    const QPointer<QLabel> view(imageView);
    loadImageWithURL(
        url, imageView,
        [view, completion = std::move(completion)](const QImage& image, const HttpError& error,
                                                   const QUrl& loaded) {
            if (!view || view->property(kViewUrlProperty).toUrl() != loaded) return;
            // On a failure the placeholder stays, and the completion learns of the error.
            if (!image.isNull()) view->setPixmap(QPixmap::fromImage(image));
            if (completion) completion(image, error, loaded);
        },
        options);
}

QImage RemoteImageLoader::imageFromMemoryCacheForKey(const QString& key) const {
    const QImage* image = m_memory.object(key);
    return image ? *image : QImage();
}

// Reads the file on the calling thread, at its stored size, and does not put the picture into the
// memory cache.
QImage RemoteImageLoader::imageFromDiskCacheForKey(const QString& key) const {
    return QImage(cachePathForKey(key));
}

void RemoteImageLoader::storeImage(const QImage& image, const QByteArray& data, const QString& key) {
    if (image.isNull()) return;
    m_memory.insert(key, new QImage(image), image.sizeInBytes());
    // Given data is kept byte for byte, in its own format; only without any is the picture encoded
    // as PNG. Both caches are filled under the same key.
    writeFile(cachePathForKey(key), data.isEmpty() ? ImageData::pngData(image) : data);
}

qint64 RemoteImageLoader::getSize() const {
    qint64 bytes = 0;
    // Hidden files and subfolders are included, the same selection as in getDiskCount(), so size
    // and count describe the same files. A missing folder gives 0.
    QDirIterator it(diskCacheFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        bytes += it.fileInfo().size();
    }
    return bytes;
}

int RemoteImageLoader::getDiskCount() const {
    int count = 0;
    QDirIterator it(diskCacheFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

void RemoteImageLoader::clearMemory() {
    m_memory.clear();
}

// The folder is made again, empty, right after its removal. The memory cache is left alone, so
// pictures held there are still answered without a download.
void RemoteImageLoader::clearDisk() {
    QDir(diskCacheFolder()).removeRecursively();
    QDir().mkpath(diskCacheFolder());
}

QMovie* RemoteImageLoader::animatedGIFNamed(const QString& name, QObject* parent) {
    if (name.isEmpty()) return nullptr;
    QString path = QStringLiteral(":/images/") + name;
    // "wait" and "wait.gif" both open ":/images/wait.gif". The comparison minds case, so
    // "wait.GIF" becomes "wait.GIF.gif".
    if (!path.endsWith(QLatin1String(".gif"))) path += QLatin1String(".gif");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    return animatedGIFWithData(file.readAll(), parent);
}

QMovie* RemoteImageLoader::animatedGIFWithData(const QByteArray& data, QObject* parent) {
    // QMovie reads from the device for as long as it plays and does not own it, so the buffer has
    // to live as long as the movie. Made its child below, it is deleted with it, also when the
    // data is refused.
    auto* buffer = new QBuffer;
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    auto* movie = new QMovie(buffer, QByteArrayLiteral("gif"), parent);
    buffer->setParent(movie);
    if (!movie->isValid()) {
        delete movie;
        return nullptr;
    }
    // Frames are kept once decoded, so later loops need not decode them again. The movie is
    // returned already running; without a parent it is the caller's to delete.
    movie->setCacheMode(QMovie::CacheAll);
    movie->start();
    return movie;
}
