#pragma once

#include "platform/net/HttpError.h"

#include <QByteArray>
#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>

class HttpClient;
class QLabel;
class QMovie;

// The remote-image loader the pages use for pictures on the operator's servers: an image comes
// from the memory cache, else from the disk cache, else from the network, and every downloaded
// image is kept in both caches under its address.
//
// - Disk cache: one file per image in diskCacheFolder() ("RemoteImageCache" under the data
//   root's caches), the folder that the app's own named cache files share (the settings page
//   shows and clears the whole folder: getSize(), clearDisk()).
// - Downloader: one shared downloader for the whole app. A header set with setHTTPHeaderValue()
//   goes with every later download, until it is set again (the phone's shared downloader keeps
//   its header fields the same way). Downloads time out after 15 s without traffic.
// - Threads: reading and decoding run on the global queue; completions and image views are
//   served on the main thread, always after the call that asked has returned, and only while the
//   context (or the image view) still exists.
// - Animated GIFs of the app's resources (":/images/<name>.gif") play as a QMovie.
class RemoteImageLoader final : public QObject {
    Q_OBJECT
public:
    // (image, no error) or (null image, error); the address that was loaded.
    using Completion = std::function<void(const QImage& image, const HttpError& error, const QUrl& url)>;

    static constexpr double kDownloadTimeout = 15;

    // How a load treats earlier failures, its turn and the cached copy:
    // - RetryFailed: an address whose download failed before is tried again (without it, such an
    //   address fails at once until a download of it succeeds);
    // - LowPriority: the download waits until no download without this option runs;
    // - RefreshCached: the image is downloaded again even when a copy is cached; the cached copy
    //   answers only when that download fails.
    enum Option { RetryFailed = 0x1, LowPriority = 0x2, RefreshCached = 0x4 };
    Q_DECLARE_FLAGS(Options, Option)
    static inline const QString kDiskCacheFolderName = QStringLiteral("RemoteImageCache");

    static RemoteImageLoader* shared();
    RemoteImageLoader();
    ~RemoteImageLoader() override;

    static QString diskCacheFolder();

    // The shared downloader's header fields. An empty value removes the field.
    void setHTTPHeaderValue(const QByteArray& value, const QByteArray& field);
    QByteArray valueForHTTPHeaderField(const QByteArray& field) const;

    // The image at `url`, from a cache or downloaded (and then cached). Data that is no image is
    // an error of kind BadReply. Only http and https addresses load (WebAddress): any other is an
    // error of kind Network with code -1002, and nothing is read for it.
    void loadImageWithURL(const QUrl& url, QObject* context, Completion completion,
                          Options options = RetryFailed);
    // Shows `placeholder` in the view at once and the image once it is loaded; a failed load
    // leaves the placeholder. A later call for the same view replaces this one: its image and
    // completion are then dropped. The completion runs after the view was set.
    void setImageWithURL(QLabel* imageView, const QUrl& url, const QPixmap& placeholder,
                         Completion completion = {}, Options options = RetryFailed);

    // --- the caches ---

    QImage imageFromMemoryCacheForKey(const QString& key) const;
    // Reads the file now, on the calling thread.
    QImage imageFromDiskCacheForKey(const QString& key) const;
    QString cachePathForKey(const QString& key) const;
    // Keeps the image in memory and its data (PNG of the image when no data is given) on disk.
    void storeImage(const QImage& image, const QByteArray& data, const QString& key);
    // The bytes and the number of files in the disk cache folder.
    qint64 getSize() const;
    int getDiskCount() const;
    void clearMemory();
    // Removes every file of the disk cache folder.
    void clearDisk();

    // --- animated pictures ---

    // A playing movie of the resource ":/images/<name>.gif", or nullptr when there is none.
    static QMovie* animatedGIFNamed(const QString& name, QObject* parent = nullptr);
    // A playing movie of GIF data, or nullptr when the data is no image.
    static QMovie* animatedGIFWithData(const QByteArray& data, QObject* parent = nullptr);

private:
    struct Waiter {
        QPointer<QObject> context;
        bool hasContext = false;
        Completion completion;
    };

    void finishLoad(const QUrl& url, const QImage& image, const HttpError& error);
    // Ends the load of `url` with a network error, after the call that asked has returned.
    void failLater(const QUrl& url, int code, const QString& description);
    void download(const QUrl& url, bool lowPriority);
    void downloadFinished(bool lowPriority);
    // The cached copy (memory, else disk) of a refreshed address whose download failed.
    QImage cachedCopy(const QString& key) const;
    static QString keyFor(const QUrl& url);

    HttpClient* m_downloader;
    QCache<QString, QImage> m_memory;
    QHash<QString, QList<Waiter>> m_waiting; // by key: the loads running for that address
    QSet<QString> m_failed;                  // by key: addresses whose last download failed
    QHash<QString, bool> m_refreshing;       // by key: loads that skipped the caches
    int m_normalDownloads = 0;               // downloads without LowPriority running now
    QList<QUrl> m_lowPriorityQueue;          // low-priority downloads waiting for their turn
};

Q_DECLARE_OPERATORS_FOR_FLAGS(RemoteImageLoader::Options)
