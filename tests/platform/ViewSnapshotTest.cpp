#include "platform/ui/views/ViewSnapshot.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/ScreenScale.h"
#include "support/TestSupport.h"

#include <QTest>
#include <QWidget>

// A view's opaque picture: its size at the screen's scale, what the view draws, black where it
// draws nothing, and nothing for an empty size.
class ViewSnapshotTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void drawsTheViewOnBlack_data() {
        QTest::addColumn<QSize>("profile");
        QTest::newRow("two pixels a point") << Screen::kProfile375x667;
        QTest::newRow("three pixels a point") << Screen::kProfile414x736;
    }
    void drawsTheViewOnBlack() {
        QFETCH(QSize, profile);
        Screen::setProfile(profile);
        QWidget view;
        view.resize(40, 20);
        auto* red = new QWidget(&view); // the left half red, the right half left transparent
        red->setGeometry(0, 0, 20, 20);
        Layer::of(red)->setBackgroundColor(Qt::red);
        const QPixmap picture = ViewSnapshot::opaqueImage(&view, QSize(30, 20));
        const int scale = ScreenScale::scale();
        QCOMPARE(picture.size(), QSize(30, 20) * scale);
        QCOMPARE(picture.devicePixelRatio(), qreal(scale));
        const QImage image = picture.toImage();
        QVERIFY(!image.hasAlphaChannel() || image.pixelColor(0, 0).alpha() == 255);
        QCOMPARE(image.pixelColor(5 * scale, 10 * scale), QColor(Qt::red));
        QCOMPARE(image.pixelColor(25 * scale, 10 * scale), QColor(Qt::black));
    }

    void emptySizeOrNoViewGivesNothing() {
        QWidget view;
        view.resize(10, 10);
        QVERIFY(ViewSnapshot::opaqueImage(&view, QSize(0, 10)).isNull());
        QVERIFY(ViewSnapshot::opaqueImage(nullptr, QSize(10, 10)).isNull());
    }
};

NW_TEST(ViewSnapshotTest)
#include "ViewSnapshotTest.moc"
