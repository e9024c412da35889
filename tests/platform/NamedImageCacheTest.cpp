/*
 * Exercises the named image cache by storing small solid-colour images and reading them back
 * through the same name. The checks cover the returned pixels and also the file on disk, since the
 * cache must map each name to one PNG directly inside its own folder. Each test, and each data
 * row, starts from the fresh state set up in init(), so a null image on first lookup means a miss
 * and not a leftover.
 */
#include "platform/services/NamedImageCache.h"
#include "platform/foundation/DataRoot.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>

class NamedImageCacheTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void imageCacheKeepsOnePngPerName() {
        const QString name = QStringLiteral("upload/head/2024/a.jpg");
        QVERIFY(NamedImageCache::getImageFromCacheWithName(name).isNull());
        QImage image(20, 10, QImage::Format_ARGB32);
        image.fill(QColor(10, 200, 30));
        NamedImageCache::cacheImageIntoFileWithName(name, image);
        const QImage back = NamedImageCache::getImageFromCacheWithName(name);
        QCOMPARE(back.size(), image.size());
        // Exact equality holds only because PNG is lossless; storing by the name's .jpg suffix
        // could shift the colour.
        QCOMPARE(back.pixelColor(3, 3), QColor(10, 200, 30));

        const QFileInfo file(NamedImageCache::getCacheImagePathWithName(name));
        QVERIFY(file.exists());
        QVERIFY(file.fileName().endsWith(QStringLiteral(".png")));
        // The slashes in the name must not become subfolders: the file's parent is the cache
        // folder itself, not upload/head/2024 below it.
        QCOMPARE(file.absolutePath(), QDir(NamedImageCache::imageCacheFolder()).absolutePath());
        QVERIFY(file.absolutePath().startsWith(DataRoot::caches()));

        // A newer image replaces the older one.
        image.fill(Qt::black);
        NamedImageCache::cacheImageIntoFileWithName(name, image);
        QCOMPARE(NamedImageCache::getImageFromCacheWithName(name).pixelColor(3, 3), QColor(Qt::black));
    }

    // No picture name, no picture: nothing is read or written (no file named ".png").
    void emptyNameHasNoCacheFile() {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        NamedImageCache::cacheImageIntoFileWithName(QString(), image);
        QVERIFY(NamedImageCache::getImageFromCacheWithName(QString()).isNull());
        // QDir::Hidden matters here, as a file named ".png" starts with a dot and a plain Files
        // listing would skip it on Unix.
        QVERIFY(QDir(NamedImageCache::imageCacheFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    void cacheNamesStayInsideTheFolder_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << "../../escaped";
        QTest::newRow("absolute") << "/tmp/x";
        // This is "a/b" with its slash percent-escaped. An encoding that escaped slashes but left
        // "%" alone would give both names the same file, which the last check of the test rules
        // out.
        QTest::newRow("escape-like") << "a%2Fb";
    }
    void cacheNamesStayInsideTheFolder() {
        QFETCH(QString, name);
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        NamedImageCache::cacheImageIntoFileWithName(name, image);
        const QFileInfo file(NamedImageCache::getCacheImagePathWithName(name));
        QVERIFY(file.exists());
        QCOMPARE(file.absolutePath(), QDir(NamedImageCache::imageCacheFolder()).absolutePath());
        QVERIFY(!NamedImageCache::getImageFromCacheWithName(name).isNull());
        // Two names never share a file.
        QVERIFY(NamedImageCache::getCacheImagePathWithName(name) !=
                NamedImageCache::getCacheImagePathWithName(QStringLiteral("a/b")));
    }
};

NW_TEST(NamedImageCacheTest)
#include "NamedImageCacheTest.moc"
