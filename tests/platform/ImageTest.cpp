#include "platform/ui/views/Image.h"
#include "support/TestSupport.h"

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
};

NW_TEST(ImageTest)
#include "ImageTest.moc"
