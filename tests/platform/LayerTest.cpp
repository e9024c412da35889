#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Font.h"
#include "support/TestSupport.h"

#include <QFontInfo>
#include <QGraphicsBlurEffect>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QtMath>

namespace {
QImage render(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

int darkPixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 200 && c.red() < 80 && c.green() < 80 && c.blue() < 80) ++count;
        }
    return count;
}
} // namespace

class LayerTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void oneLayerPerWidget() {
        QWidget widget;
        QCOMPARE(Layer::existing(&widget), nullptr);
        Layer* layer = Layer::of(&widget);
        QVERIFY(layer);
        QCOMPARE(Layer::of(&widget), layer);
        QCOMPARE(Layer::existing(&widget), layer);
        QCOMPARE(layer->borderColor(), QColor(Qt::black)); // the phone's default, shown only with a width
        QCOMPARE(layer->borderWidth(), 0.0);
    }

    void backgroundUnderAndBorderOverTheWidgetsOwnPainting() {
        QLabel label(QStringLiteral("WWW"));
        label.setGeometry(0, 0, 120, 40);
        label.setAlignment(Qt::AlignCenter);
        label.setFont(Font::systemFontOfSize(30));
        QPalette palette = label.palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label.setPalette(palette);
        Layer* layer = Layer::of(&label);
        layer->setBackgroundColor(Qt::red);
        layer->setBorderWidth(2);
        layer->setBorderColor(Qt::blue);
        layer->setCornerRadius(10);

        const QImage image = render(&label);
        QCOMPARE(image.pixelColor(60, 1), QColor(Qt::blue));            // the border on top
        QCOMPARE(image.pixelColor(5, 20).rgb(), QColor(Qt::red).rgb()); // background beside the text
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);                    // outside the rounded corner
        QVERIFY(darkPixels(image) > 20);                                // the label still drew its text
    }

    void contentPainterReplacesTheWidgetsPaintingAndIsClipped() {
        QLabel label(QStringLiteral("WWW"));
        label.setGeometry(0, 0, 120, 40);
        label.setFont(Font::systemFontOfSize(30));
        Layer* layer = Layer::of(&label);
        layer->setCornerRadius(12);
        layer->setContentPainter([&label](QPainter& painter) { painter.fillRect(label.rect(), Qt::green); });

        QImage image = render(&label);
        QCOMPARE(darkPixels(image), 0);
        QCOMPARE(image.pixelColor(0, 0), QColor(Qt::green)); // not clipped without masksToBounds

        layer->setMasksToBounds(true);
        image = render(&label);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(60, 20), QColor(Qt::green));
    }

    void rotationTurnsTheViewBeyondItsFrame() {
        QWidget parent;
        parent.resize(100, 100);
        auto* bar = new QWidget(&parent);
        bar->setGeometry(30, 45, 40, 10); // centre (50, 50)
        Layer* layer = Layer::of(bar);
        layer->setBackgroundColor(Qt::red);
        const auto isRed = [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.alpha() > 200; };
        QImage image = render(&parent);
        QVERIFY(isRed(image.pixelColor(35, 50)));
        QVERIFY(!isRed(image.pixelColor(50, 35)));

        layer->setRotation(M_PI / 2); // upright now, reaching above and below its frame
        image = render(&parent);
        QVERIFY(!isRed(image.pixelColor(35, 50)));
        QVERIFY(isRed(image.pixelColor(50, 35)));
        QVERIFY(isRed(image.pixelColor(50, 65)));

        layer->setRotation(2 * M_PI); // a whole turn is none
        QCOMPARE(layer->rotation(), 0.0);
        QVERIFY(!bar->graphicsEffect());
        QVERIFY(isRed(render(&parent).pixelColor(35, 50)));
    }

    void rotationIsKeptWithinOneTurn_data() {
        QTest::addColumn<qreal>("set");
        QTest::addColumn<qreal>("kept");
        QTest::newRow("quarter back") << -M_PI / 2 << 1.5 * M_PI;
        QTest::newRow("one and a half turns") << 3 * M_PI << M_PI;
        QTest::newRow("two turns") << 4 * M_PI << 0.0;
    }
    void rotationIsKeptWithinOneTurn() {
        QFETCH(qreal, set);
        QFETCH(qreal, kept);
        QWidget widget;
        Layer::of(&widget)->setRotation(set);
        QVERIFY(qAbs(Layer::of(&widget)->rotation() - kept) < 1e-9);
    }

    void aViewWithAnotherEffectIsNotTurned() {
        QWidget widget;
        auto* blur = new QGraphicsBlurEffect;
        widget.setGraphicsEffect(blur);
        Layer::of(&widget)->setRotation(M_PI);
        QCOMPARE(widget.graphicsEffect(), blur);
    }

    void fontSizesAreInScreenPoints_data() {
        QTest::addColumn<qreal>("size");
        QTest::newRow("14") << 14.0;
        QTest::newRow("15.456") << 15.456;
        QTest::newRow("10") << 10.0;
    }
    void fontSizesAreInScreenPoints() {
        QFETCH(qreal, size);
        const QFont font = Font::systemFontOfSize(size);
        QCOMPARE(Font::pointSize(font), size);
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.italic());
        // One point is one logical pixel of the window.
        QCOMPARE(QFontInfo(font).pixelSize(), qRound(size));
        QFont pixelFont;
        pixelFont.setPixelSize(int(size));
        QCOMPARE(Font::pointSize(pixelFont), qreal(int(size)));
    }
};

NW_TEST(LayerTest)

#include "LayerTest.moc"
