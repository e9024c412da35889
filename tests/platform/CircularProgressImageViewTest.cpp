#include "platform/ui/views/CircularProgressImageView.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QPixmap>
#include <QTest>

namespace {
QPixmap solid(const QColor& colour, const QSize& size) {
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

QImage renderProgress(CircularProgressImageView& view) {
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}
} // namespace

// The round picture and its progress ring.
class CircularProgressImageViewTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // The picture fills the circle and nothing outside it; the ring runs along the edge in its
    // background colour, with the progress arc from the top clockwise over it.
    void ringAndPicture() {
        CircularProgressImageView view;
        view.resize(40, 40);
        view.setImage(solid(Qt::red, QSize(10, 20))); // a tall picture still covers the circle
        view.setRingWidth(4);
        view.setRingBackgroundColor(Qt::green);
        view.setProgressColor(Qt::blue);
        view.setProgress(0.25);
        const QImage image = renderProgress(view);
        QCOMPARE(image.pixelColor(20, 20), QColor(Qt::red));  // centre
        QCOMPARE(image.pixelColor(1, 1).alpha(), 0);          // outside the circle
        QCOMPARE(image.pixelColor(27, 3), QColor(Qt::blue));  // the first quarter, top right
        QCOMPARE(image.pixelColor(2, 20), QColor(Qt::green)); // the rest of the ring, left
        QCOMPARE(image.pixelColor(20, 37), QColor(Qt::green));
    }

    // Clear ring colours leave only the round picture; progress is kept within 0 ... 1.
    void clearRing() {
        CircularProgressImageView view;
        view.resize(40, 40);
        view.setImage(solid(Qt::red, QSize(8, 8)));
        view.setRingBackgroundColor(Qt::transparent);
        view.setProgressColor(Qt::transparent);
        view.setProgress(2);
        QCOMPARE(view.progress(), 1.0);
        const QImage image = renderProgress(view);
        QCOMPARE(image.pixelColor(2, 20), QColor(Qt::red));
        QCOMPARE(image.pixelColor(27, 3), QColor(Qt::red));
        view.setProgress(-1);
        QCOMPARE(view.progress(), 0.0);
    }
};

NW_TEST(CircularProgressImageViewTest)
#include "CircularProgressImageViewTest.moc"
