#include "platform/ui/Image.h"
#include "support/TestSupport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QPainter>
#include <QTest>

// A picture stretched with its caps kept.
class ImageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // The corners stay as drawn (red caps of 4 points) while the middle (blue) fills the rest.
    void stretchedKeepsTheCaps() {
        QPixmap picture(24, 24);
        picture.setDevicePixelRatio(2.0); // 12 × 12 points, caps of 4 points = 8 pixels
        picture.fill(Qt::red);
        {
            QPainter painter(&picture);
            painter.fillRect(QRect(4, 4, 4, 4), Qt::blue); // in points
        }
        const QPixmap stretched = Image::stretched(picture, QMargins(4, 4, 4, 4), QSize(100, 40));
        QCOMPARE(stretched.deviceIndependentSize().toSize(), QSize(100, 40));
        const QImage image = stretched.toImage();
        QCOMPARE(image.pixelColor(2, 2), QColor(Qt::red));     // a corner
        QCOMPARE(image.pixelColor(198, 78), QColor(Qt::red));  // the opposite corner
        QCOMPARE(image.pixelColor(100, 40), QColor(Qt::blue)); // the middle, stretched
        QCOMPARE(image.pixelColor(100, 2), QColor(Qt::red));   // the top edge, stretched
        QVERIFY(Image::stretched(QPixmap(), QMargins(1, 1, 1, 1), QSize(10, 10)).isNull());
        QVERIFY(Image::stretched(picture, QMargins(1, 1, 1, 1), QSize()).isNull());
    }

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

NW_TEST(ImageTest)
#include "ImageTest.moc"
