#include "platform/services/RemoteImageLoader.h"
#include "platform/foundation/Singleton.h"
#include "platform/services/RemoteImageSizes.h"
#include "sim/http/SimHttpServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QLabel>
#include <QMovie>
#include <QTemporaryDir>
#include <QTest>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

QByteArray png(const QColor& colour) {
    return TestSupport::png(colour, QSize(6, 4));
}

// Two frames of 4 by 4, red then blue.
const QByteArray kTwoFrameGif =
    QByteArray::fromHex("47494638396104000400f00000ff000000000021f904000a00000021ff0b4e45"
                        "545343415045322e3003010000002c0000000004000400000204848f09050021"
                        "f904000a0000002c0000000004000400800000ff0000000204848f0905003b");

struct Loaded {
    int calls = 0;
    QImage image;
    HttpError error;
    RemoteImageLoader::Completion record() {
        return [this](const QImage& i, const HttpError& e, const QUrl&) {
            ++calls;
            image = i;
            error = e;
        };
    }
};

// Tells whether a file was opened since the last look (inotify), to show that nothing read it.
class OpenWatch final {
public:
    explicit OpenWatch(const QString& path)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd >= 0) m_watch = inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~OpenWatch() {
        if (m_fd >= 0) close(m_fd);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool isWatching() const { return m_watch >= 0; }
    bool opened() const {
        alignas(inotify_event) char events[4096];
        return read(m_fd, events, sizeof events) > 0;
    }

private:
    int m_fd = -1;
    int m_watch = -1;
};

} // namespace

// The remote-image loader: the memory and disk caches in front of the downloads, the shared
// download headers, image views, and animated GIFs.
class RemoteImageLoaderTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<SimHttpServer> m_server;

    QUrl url(const QString& path) const { return m_server->url(path); }

    Loaded load(const QUrl& address, RemoteImageLoader::Options options = RemoteImageLoader::RetryFailed) {
        Loaded loaded;
        RemoteImageLoader::shared()->loadImageWithURL(address, this, loaded.record(), options);
        [[maybe_unused]] const bool done = QTest::qWaitFor([&] { return loaded.calls > 0; }, 5000);
        return loaded;
    }

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        m_server = std::make_unique<SimHttpServer>();
        QVERIFY(m_server->listen());
        m_server->script("GET", "/red.png", SimResponse::bytes(png(Qt::red), "image/png"));
        m_server->script("GET", "/blue.png", SimResponse::bytes(png(Qt::blue), "image/png"));
        m_server->script("GET", "/text", SimResponse::text(QStringLiteral("not a picture")));
        m_server->script("GET", "/gone.png", SimResponse::text(QStringLiteral("gone"), 404));
    }
    void cleanup() { m_server.reset(); }

    // Downloaded once: then from memory, and after a restart of the app from the disk folder.
    void cachesServeWhatWasDownloaded() {
        Loaded first = load(url("/red.png"));
        QCOMPARE(first.calls, 1);
        QVERIFY(!first.error);
        QCOMPARE(first.image.pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(m_server->requests("/red.png").size(), 1);

        QCOMPARE(load(url("/red.png")).image.pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(m_server->requests("/red.png").size(), 1);

        SingletonRegistry::resetAll(); // a new process: the memory cache is empty
        QCOMPARE(load(url("/red.png")).image.pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(m_server->requests("/red.png").size(), 1);

        // The folder holds one file; its size is what the settings page shows.
        RemoteImageLoader* loader = RemoteImageLoader::shared();
        QCOMPARE(loader->getDiskCount(), 1);
        QCOMPARE(loader->getSize(), png(Qt::red).size());
        QVERIFY(RemoteImageLoader::diskCacheFolder().startsWith(TestSupport::dataRoot()));
        loader->clearDisk();
        loader->clearMemory();
        QCOMPARE(loader->getSize(), 0);
        QVERIFY(load(url("/red.png")).image.pixelColor(1, 1) == QColor(Qt::red));
        QCOMPARE(m_server->requests("/red.png").size(), 2);
    }

    void failuresComeBackAsErrors_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::newRow("no picture") << "/text" << int(HttpError::Kind::BadReply);
        QTest::newRow("404") << "/gone.png" << int(HttpError::Kind::HttpStatus);
    }
    void failuresComeBackAsErrors() {
        QFETCH(QString, path);
        QFETCH(int, kind);
        const Loaded loaded = load(url(path));
        QCOMPARE(loaded.calls, 1);
        QVERIFY(loaded.image.isNull());
        QCOMPARE(int(loaded.error.kind()), kind);
        QCOMPARE(RemoteImageLoader::shared()->getDiskCount(), 0);
    }

    // Without RetryFailed an address that failed fails at once, until a download of it succeeds.
    void retryFailed() {
        QVERIFY(load(url("/gone.png")).error);
        QCOMPARE(m_server->requests("/gone.png").size(), 1);
        QVERIFY(load(url("/gone.png"), {}).error);
        QCOMPARE(m_server->requests("/gone.png").size(), 1);
        m_server->script("GET", "/gone.png", SimResponse::bytes(png(Qt::red), "image/png"));
        QVERIFY(!load(url("/gone.png"), RemoteImageLoader::RetryFailed).error);
        QCOMPARE(m_server->requests("/gone.png").size(), 2);
        QVERIFY(!load(url("/gone.png"), {}).error); // from the cache now
    }

    // RefreshCached downloads again; when that fails the cached copy answers.
    void refreshCached() {
        QCOMPARE(load(url("/red.png")).image.pixelColor(1, 1), QColor(Qt::red));
        m_server->script("GET", "/red.png", SimResponse::bytes(png(Qt::blue), "image/png"));
        const RemoteImageLoader::Options refresh =
            RemoteImageLoader::RetryFailed | RemoteImageLoader::RefreshCached;
        QCOMPARE(load(url("/red.png"), refresh).image.pixelColor(1, 1), QColor(Qt::blue));
        QCOMPARE(m_server->requests("/red.png").size(), 2);
        m_server->script("GET", "/red.png", SimResponse::text(QStringLiteral("gone"), 404));
        const Loaded fallback = load(url("/red.png"), refresh);
        QVERIFY(!fallback.error);
        QCOMPARE(fallback.image.pixelColor(1, 1), QColor(Qt::blue));
        QCOMPARE(m_server->requests("/red.png").size(), 3);
    }

    // A low-priority download starts once no other download runs.
    void lowPriorityWaits() {
        SimResponse late = SimResponse::bytes(png(Qt::red), "image/png");
        late.delayMs = 300;
        m_server->script("GET", "/red.png", late);
        QStringList order;
        RemoteImageLoader* loader = RemoteImageLoader::shared();
        loader->loadImageWithURL(url("/red.png"), this,
                                 [&order](const QImage&, const HttpError&, const QUrl&) { order << "red"; });
        QTRY_COMPARE(m_server->requests("/red.png").size(), 1);
        loader->loadImageWithURL(
            url("/blue.png"), this,
            [&order](const QImage&, const HttpError&, const QUrl&) { order << "blue"; },
            RemoteImageLoader::LowPriority);
        // Blue answers at once and red late: blue can only come second when it waited.
        QTRY_COMPARE(order.size(), 2);
        QCOMPARE(order, (QStringList{"red", "blue"}));
    }

    // A header set once goes with every later download, also one that turns out to be no picture.
    void sharedHeaderStaysOnceSet() {
        RemoteImageLoader* loader = RemoteImageLoader::shared();
        load(url("/red.png"));
        QVERIFY(m_server->lastRequest().header("Accept") != QByteArray("text/html,*/*;q=0.8"));
        loader->setHTTPHeaderValue("text/html,*/*;q=0.8", "Accept");
        load(url("/blue.png"));
        QCOMPARE(m_server->lastRequest().header("Accept"), QByteArray("text/html,*/*;q=0.8"));
        load(url("/text"));
        QCOMPARE(m_server->lastRequest().header("Accept"), QByteArray("text/html,*/*;q=0.8"));
        QCOMPARE(loader->valueForHTTPHeaderField("Accept"), QByteArray("text/html,*/*;q=0.8"));
    }

    // The view shows the placeholder at once, then the picture; a later address for the same view
    // wins over an earlier one that comes back after it.
    void imageViewShowsTheNewestAddress() {
        m_server->script("GET", "/slow.png", SimResponse::bytes(png(Qt::green), "image/png").withDelay(300));
        QLabel view;
        QPixmap placeholder(2, 2);
        placeholder.fill(Qt::yellow);
        RemoteImageLoader* loader = RemoteImageLoader::shared();
        int slowCalls = 0;
        loader->setImageWithURL(&view, url("/slow.png"), placeholder,
                                [&](const QImage&, const HttpError&, const QUrl&) { ++slowCalls; });
        QCOMPARE(view.pixmap().toImage().pixelColor(0, 0), QColor(Qt::yellow));
        bool blue = false;
        loader->setImageWithURL(&view, url("/blue.png"), placeholder,
                                [&](const QImage&, const HttpError&, const QUrl&) { blue = true; });
        QTRY_VERIFY(blue);
        QCOMPARE(view.pixmap().toImage().pixelColor(1, 1), QColor(Qt::blue));
        // A second load of the slow address joins the running one and is told after the view's.
        QCOMPARE(load(url("/slow.png")).image.pixelColor(1, 1), QColor(Qt::green));
        QCOMPARE(m_server->requests("/slow.png").size(), 1);
        QCOMPARE(slowCalls, 0);
        QCOMPARE(view.pixmap().toImage().pixelColor(1, 1), QColor(Qt::blue));
    }

    // A load whose context has gone calls nobody.
    void goneContextIsNotCalled() {
        auto* context = new QObject;
        int calls = 0;
        RemoteImageLoader::shared()->loadImageWithURL(
            url("/red.png"), context, [&](const QImage&, const HttpError&, const QUrl&) { ++calls; });
        delete context;
        QTRY_COMPARE(RemoteImageLoader::shared()->getDiskCount(), 1);
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(calls, 0);
    }

    // The sizes of several pictures come once, by position, after the last one is known; a
    // picture that did not load has no size, and the loaded ones are cached for their views.
    void sizesComeOnceTheLastIsKnown() {
        m_server->script("GET", "/wide.png",
                         SimResponse::bytes(TestSupport::png(Qt::green, QSize(30, 10)), "image/png"));
        m_server->script(
            "GET", "/late.png",
            SimResponse::bytes(TestSupport::png(Qt::red, QSize(5, 20)), "image/png").withDelay(200));
        QList<QList<QSize>> reports;
        RemoteImageSizes::load({url("/late.png"), url("/wide.png"), url("/gone.png"), url("/wide.png")}, this,
                               [&](const QList<QSize>& sizes) { reports << sizes; });
        QCOMPARE(reports.size(), 0);
        QTRY_COMPARE(reports.size(), 1);
        QCOMPARE(reports.first(), (QList<QSize>{QSize(5, 20), QSize(30, 10), QSize(), QSize(30, 10)}));
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(reports.size(), 1);
        QCOMPARE(m_server->requests("/wide.png").size(), 1);
        QVERIFY(
            !RemoteImageLoader::shared()->imageFromMemoryCacheForKey(url("/late.png").toString()).isNull());

        // None: an empty list, still after the call; a context that went is not called.
        RemoteImageSizes::load({}, this, [&](const QList<QSize>& sizes) { reports << sizes; });
        QCOMPARE(reports.size(), 1);
        QTRY_COMPARE(reports.size(), 2);
        QVERIFY(reports.last().isEmpty());
        auto* context = new QObject;
        RemoteImageSizes::load({url("/blue.png")}, context,
                               [&](const QList<QSize>& sizes) { reports << sizes; });
        delete context;
        // The picture comes and is cached; whatever it queued runs; nobody is told.
        QTRY_VERIFY(
            !RemoteImageLoader::shared()->imageFromMemoryCacheForKey(url("/blue.png").toString()).isNull());
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(reports.size(), 2);
    }

    // The addresses come from outside data: one that names a picture of the machine (a local
    // file), inline data or a resource compiled into the app shows nothing and reads nothing, and
    // a web address that redirects to a local file does not get there either; a picture on the
    // web still loads. "{file}" stands for a red picture's path, "{data}" for the same picture in
    // base64 and "{web}" for the simulator's address.
    void onlyWebAddressesLoad_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loads");
        QTest::newRow("local file") << "file://{file}" << false;
        QTest::newRow("inline data") << "data:image/png;base64,{data}" << false;
        QTest::newRow("resource") << "qrc:/sim/samples/garden.png" << false;
        QTest::newRow("redirect to a local file") << "{web}/to-file.png" << false;
        QTest::newRow("web") << "{web}/red.png" << true;
    }
    void onlyWebAddressesLoad() {
        QFETCH(QString, address);
        QFETCH(bool, loads);
        QTemporaryDir elsewhere; // outside the data root, as any picture of the machine
        const QString picture = elsewhere.filePath(QStringLiteral("private.png"));
        QVERIFY(TestSupport::writeFile(picture, png(Qt::red)));
        QVERIFY(!QImage(QStringLiteral(":/sim/samples/garden.png")).isNull());
        const QString fileAddress = QUrl::fromLocalFile(picture).toString();
        m_server->script("GET", "/to-file.png",
                         SimResponse::text(QString(), 302).withHeader("Location", fileAddress.toUtf8()));
        const QUrl target(address.replace(QLatin1String("{file}"), picture)
                              .replace(QLatin1String("{data}"), QString::fromLatin1(png(Qt::red).toBase64()))
                              .replace(QLatin1String("{web}"), m_server->origin()));
        const OpenWatch watch(picture);
        QVERIFY(watch.isWatching());

        QLabel view;
        QPixmap placeholder(2, 2);
        placeholder.fill(Qt::yellow);
        Loaded loaded;
        RemoteImageLoader::shared()->setImageWithURL(&view, target, placeholder, loaded.record());
        QTRY_COMPARE(loaded.calls, 1);
        const QColor shown = view.pixmap().toImage().pixelColor(1, 1);
        if (loads) {
            QVERIFY(!loaded.error);
            QCOMPARE(shown, QColor(Qt::red));
            return;
        }
        QVERIFY(loaded.error);
        QVERIFY(loaded.image.isNull());
        QCOMPARE(shown, QColor(Qt::yellow));
        QCOMPARE(RemoteImageLoader::shared()->getDiskCount(), 0);
        QVERIFY(RemoteImageLoader::shared()->imageFromMemoryCacheForKey(target.toString()).isNull());
        QVERIFY(!watch.opened());
        // The watch sees an open when there is one.
        QFile file(picture);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(watch.opened());
    }

    void animatedGifsPlay() {
        QObject owner;
        QMovie* movie = RemoteImageLoader::animatedGIFWithData(kTwoFrameGif, &owner);
        QVERIFY(movie);
        QCOMPARE(movie->frameCount(), 2);
        QCOMPARE(movie->state(), QMovie::Running);
        QCOMPARE(movie->currentImage().pixelColor(1, 1), QColor(Qt::red));
        QVERIFY(!RemoteImageLoader::animatedGIFWithData(QByteArray("no gif"), &owner));
        QVERIFY(!RemoteImageLoader::animatedGIFNamed(QStringLiteral("no_such_picture"), &owner));
    }
};

NW_TEST(RemoteImageLoaderTest)

#include "RemoteImageLoaderTest.moc"
