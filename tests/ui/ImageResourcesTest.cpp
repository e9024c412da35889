#include "platform/ui/views/Image.h"
#include "support/TestSupport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTest>

// Image over the app's own pictures (the resources this program links): the bound of the pictures
// named() keeps, and drawings made for one size.
class ImageResourcesTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // named() keeps what it made within its bound: once every picture of the app has been asked
    // for, more than the bound was made, the kept pixels stay within it, and the picture asked
    // for last comes from the cache.
    void namedKeepsItsPicturesWithinTheBound() {
        qsizetype made = 0;
        QPixmap last;
        QString lastName;
        QDirIterator pictures(QStringLiteral(":/images"), QDir::Files);
        while (pictures.hasNext()) {
            lastName = QFileInfo(pictures.next()).fileName();
            last = Image::named(lastName);
            made += qsizetype(last.width()) * last.height() * last.depth() / 8;
            QVERIFY(Image::namedCacheBytes() <= Image::kNamedCacheBytes);
        }
        QVERIFY(made > Image::kNamedCacheBytes);
        QVERIFY(!last.isNull());
        QCOMPARE(Image::named(lastName).cacheKey(), last.cacheKey());
    }

    // The launch picture is drawn for the size and ratio it is asked for; a bitmap's name gives
    // its picture as named() does, and nonsense gives none.
    void drawnAtRendersForTheGivenSize() {
        const QPixmap drawn = Image::drawnAt(QStringLiteral("Default-667h"), QSize(375, 667), 1.5);
        QCOMPARE(drawn.size(), QSize(563, 1001));
        QCOMPARE(drawn.devicePixelRatio(), 1.5);
        QCOMPARE(drawn.toImage().pixelColor(2, 2).alpha(), 255); // the drawing covers it all
        QVERIFY(Image::drawnAt(QStringLiteral("Default-667h"), QSize(), 1.0).isNull());
        QVERIFY(Image::drawnAt(QStringLiteral("Default-667h"), QSize(375, 667), 0).isNull());
        QVERIFY(Image::drawnAt(QStringLiteral("no such picture"), QSize(10, 10), 1.0).isNull());
    }
};

NW_TEST(ImageResourcesTest)
#include "ImageResourcesTest.moc"
