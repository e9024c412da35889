/*
 * Checks the geometry, property, dictionary, image and destruction helpers that pages share,
 * through calls on small widgets, generated pictures and files written by the test itself. Each
 * slot builds its own objects, and init() resets the shared test state before it, so no slot
 * relies on another having run. Holder offers a typed view property for the subview slot, and
 * twoColours a picture whose halves can be told apart after scaling or cutting. Where a helper
 * logs, the expected message is registered before the call, because QTest::ignoreMessage only
 * matches output that comes later and fails the slot if it never comes.
 */
#include "platform/ui/lists/TableViewCell.h"
#include "support/TestSupport.h"
#include "ui/DataStorage.h"
#include "ui/LSCurrentImage.h"
#include "ui/LSLogDealloc.h"
#include "ui/LogDealloc.h"
#include "ui/SplitImageIntoTwoParts.h"
#include "ui/UIViewExtension.h"
#include "ui/c_testRunTime.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {
// A view with a property of a view type, as pages declare their parts.
class Holder final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QLabel* titleLabel MEMBER m_titleLabel)
public:
    QLabel* titleLabel() const { return m_titleLabel; }

private:
    // Nothing in the class assigns this. MEMBER lets setProperty() write it directly, so a
    // non-null value shows that the helper went through the property system.
    QLabel* m_titleLabel = nullptr;
};

// Red on the left half, blue on the right half.
QImage twoColours(int width, int height) {
    // The pixels start uninitialised, so the two fills below must cover the whole image between
    // them.
    QImage image(width, height, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, Qt::red);
    // Subtracting width / 2 gives the spare column of an odd width to blue: a width of 5 yields 2
    // red and 3 blue columns, with no gap.
    painter.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    return image;
}
} // namespace

// The small extensions of views, objects and images that pages of several services call.
class PlatformExtensionsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void frameSettersKeepTheOtherParts() {
        QWidget parent;
        parent.resize(300, 200);
        auto* view = new QWidget(&parent);
        view->setGeometry(10, 20, 100, 40);

        UIViewExtension::setWidth(view, 60);
        QCOMPARE(view->geometry(), QRect(10, 20, 60, 40));
        UIViewExtension::setHeight(view, 30);
        QCOMPARE(view->geometry(), QRect(10, 20, 60, 30));
        UIViewExtension::setX(view, 5);
        UIViewExtension::setY(view, 7);
        QCOMPARE(view->geometry(), QRect(5, 7, 60, 30));
        UIViewExtension::setSize(view, QSize(80, 20));
        QCOMPARE(view->geometry(), QRect(5, 7, 80, 20));

        // The centre is the middle of the frame, and each centre setter keeps the other coordinate.
        QCOMPARE(UIViewExtension::centerX(view), 45.0);
        // 7 + 20 / 2 = 17. QRect::center() would not do here: its right edge is x + width - 1,
        // which gives 44 instead of 45 for the horizontal centre.
        QCOMPARE(UIViewExtension::centerY(view), 17.0);
        // The setter moves the view and leaves its size alone: a centre of 100 with height 20 puts
        // the top at 100 - 10 = 90.
        UIViewExtension::setCenterY(view, 100);
        QCOMPARE(view->geometry(), QRect(5, 90, 80, 20));
        QCOMPARE(UIViewExtension::centerX(view), 45.0);
        UIViewExtension::setCenterX(view, 150);
        QCOMPARE(view->geometry(), QRect(110, 90, 80, 20));

        // The view already sits in the middle of its 300 × 200 parent, (300 - 80) / 2 = 110 and
        // (200 - 20) / 2 = 90, so aligning must not move it.
        UIViewExtension::alignHorizontal(view);
        UIViewExtension::alignVertical(view);
        QCOMPARE(view->geometry(), QRect(110, 90, 80, 20));
        // Resizing keeps the top left corner, which leaves the view off centre. Aligning then has
        // real work to do: (300 - 100) / 2 = 100 and (200 - 50) / 2 = 75.
        view->resize(100, 50);
        UIViewExtension::alignHorizontal(view);
        UIViewExtension::alignVertical(view);
        QCOMPARE(view->geometry(), QRect(100, 75, 100, 50));
    }

    void addSubviewStoresTheNewViewInTheProperty() {
        Holder holder;
        // The helper creates the view from the template argument, parents it and stores it under
        // the given name. Qt's parent ownership then frees it together with the holder.
        QLabel* label = UIViewExtension::addSubview<QLabel>(&holder, "titleLabel");
        QCOMPARE(holder.titleLabel(), label);
        QCOMPARE(label->parentWidget(), &holder);

        // A table cell takes it into its content view.
        TableViewCell cell;
        auto* button = UIViewExtension::addSubview<QPushButton>(&cell, "actionButton");
        QCOMPARE(button->parentWidget(), cell.contentView());
        QCOMPARE(cell.property("actionButton").value<QObject*>(), button);

        // A key path reaches the property of an object held in a property.
        Holder outer;
        Holder inner;
        // Holder declares no "inner" property, so this creates a dynamic one. It holds the object
        // as QObject*, the type through which the path is followed.
        outer.setProperty("inner", QVariant::fromValue<QObject*>(&inner));
        // The path decides only where the pointer is stored. The parent is still the view passed
        // in, so the label belongs to outer although inner refers to it.
        QLabel* deep = UIViewExtension::addSubview<QLabel>(&outer, "inner.titleLabel");
        QCOMPARE(inner.titleLabel(), deep);
        QCOMPARE(deep->parentWidget(), &outer);
    }

    // A door button carries its door's data and gives it back on a tap; each object its own.
    void dictionaryTravelsWithTheObject() {
        QPushButton first;
        QPushButton second;
        c_testRunTime::setTestRunTimeDic(&first, {{QStringLiteral("did"), QStringLiteral("7")}});
        QCOMPARE(c_testRunTime::testRunTimeDic(&first).value(QStringLiteral("did")),
                 QVariant(QStringLiteral("7")));
        // An object that was never given a dictionary reads as an empty map, so callers need no
        // separate check for that.
        QVERIFY(c_testRunTime::testRunTimeDic(&second).isEmpty());
        QCOMPARE(first.property("userInfo_Ext").toMap().value(QStringLiteral("did")),
                 QVariant(QStringLiteral("7")));
        c_testRunTime::setTestRunTimeDic(&first, {{QStringLiteral("did"), QStringLiteral("8")}});
        QCOMPARE(c_testRunTime::testRunTimeDic(&first).value(QStringLiteral("did")),
                 QVariant(QStringLiteral("8")));
    }

    void scaledImageIsStretchedAtScaleOne() {
        QImage photo = twoColours(200, 100);
        // A ratio of 2 makes the 200 × 100 pixels count as 100 × 50 points. The result must ignore
        // this and have exactly the requested number of pixels.
        photo.setDevicePixelRatio(2.0);
        const QImage scaled = LSCurrentImage::imageWithImageSimple(photo, QSize(50, 100));
        QCOMPARE(scaled.size(), QSize(50, 100));
        QCOMPARE(scaled.devicePixelRatio(), 1.0);
        // Stretched, not cropped: both halves are still there.
        QCOMPARE(scaled.pixelColor(5, 50), QColor(Qt::red));
        // The width shrinks by 200 / 50 = 4, so column 45 comes from about column 180 of the
        // source, and column 5 from about column 20.
        QCOMPARE(scaled.pixelColor(45, 50), QColor(Qt::blue));
    }

    void splitCutsAlongTheZigZag() {
        const QImage image = twoColours(200, 100);
        QTest::ignoreMessage(QtInfoMsg, "图片的宽度为200,高度为100");
        const auto [left, right] = SplitImageIntoTwoParts::splitImageIntoTwoParts(image);
        // The parts may be drawn at a higher pixel ratio, so the lookups below multiply points by
        // it. Both parts have the full size of the picture, not half its width.
        const qreal scale = left.devicePixelRatio();
        QCOMPARE(left.deviceIndependentSize(), QSizeF(200, 100));
        QCOMPARE(right.deviceIndependentSize(), QSizeF(200, 100));
        // Returns the alpha at a position in points: 255 where the part holds the picture, 0 where
        // it was cut away.
        auto at = [scale](const QImage& part, qreal x, qreal y) {
            return part.pixelColor(QPointF(x * scale, y * scale).toPoint()).alpha();
        };
        // The cut starts at x = 90 (w/2 - w/20) at the top and turns at x = 110 at y = 5.
        QCOMPARE(at(left, 85, 0), 255);
        QCOMPARE(at(right, 85, 0), 0);
        QCOMPARE(at(left, 97, 0), 0);
        QCOMPARE(at(right, 97, 0), 255);
        // Together with x = 97 above, this separates the zigzag from a straight cut at x = 100: 97
        // already belongs to the right part at the top, while 103 still belongs to the left one
        // five points lower.
        QCOMPARE(at(left, 103, 5), 255);
        QCOMPARE(at(right, 103, 5), 0);
        QCOMPARE(at(left, 115, 5), 0);
        QCOMPARE(at(right, 115, 5), 255);
        // Far from the cut each side shows the picture, the other nothing.
        QCOMPARE(left.pixelColor(QPoint(10, 50) * scale), QColor(Qt::red));
        QCOMPARE(at(right, 10, 50), 0);
        QCOMPARE(right.pixelColor(QPoint(190, 50) * scale), QColor(Qt::blue));
        QCOMPARE(at(left, 190, 50), 0);
    }

    void imageFromFileKeepsTheImagesOwnScale() {
        const QString dir = TestSupport::dataRoot();
        const QString png = dir + QStringLiteral("/photo.png");
        QVERIFY(twoColours(30, 20).save(png));
        const QImage image = DataStorage::imageFromFile(png);
        QCOMPARE(image.size(), QSize(30, 20));
        QCOMPARE(image.devicePixelRatio(), 1.0);

        const QString missing = dir + QStringLiteral("/missing.png");
        // The text must match the log exactly, including the full path, so it is built from the
        // same string that is passed to the helper.
        QTest::ignoreMessage(
            QtInfoMsg, qPrintable(QStringLiteral("file at %1 does not contain valid data").arg(missing)));
        QVERIFY(DataStorage::imageFromFile(missing).isNull());

        // The suffix promises a PNG but the content is plain text, so reading succeeds and
        // decoding is the step that fails.
        const QString text = dir + QStringLiteral("/notes.png");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        // QFile buffers writes. Without closing, the helper could find an empty file instead of
        // the text.
        file.close();
        QTest::ignoreMessage(QtInfoMsg, "could not initialize image from data");
        QVERIFY(DataStorage::imageFromFile(text).isNull());
    }

    void deallocMarkerIsAttachedOnceAndGoesWithTheObject() {
        auto* object = new QPushButton;
        LSLogDealloc::logOnDealloc(object);
        // The second call must find the marker of the first one. Two markers would show up as two
        // children below.
        LSLogDealloc::logOnDealloc(object);
        const QList<LogDealloc*> markers = object->findChildren<LogDealloc*>();
        QCOMPARE(markers.size(), 1);
        QCOMPARE(markers.first()->message(), QStringLiteral("QPushButton"));
        // QPointer turns null when the marker is destroyed, whereas the plain pointers in the list
        // dangle once the object is deleted.
        QPointer<LogDealloc> marker = markers.first();
        delete object;
        QVERIFY(marker.isNull());
    }
};

NW_TEST(PlatformExtensionsTest)
#include "PlatformExtensionsTest.moc"
