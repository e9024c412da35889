#include "components/LSLargeImageViewController.h"
#include "net/ServerAddress.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"
#include "ui/Finger.h"

#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>

namespace {
QColor colourAtCentre(const QLabel* picture) {
    const QImage image = picture->pixmap().toImage();
    return image.pixelColor(image.rect().center());
}

// The viewer over a 320 × 480 screen, showing a 640 × 480 picture of a loopback image server.
struct Viewer {
    SimFixture images{EndpointTable::Server::Image};
    Window window;
    LSLargeImageViewController* page = new LSLargeImageViewController;
    QObject context;
    int closeRequests = 0;
    explicit Viewer(bool shown = true) {
        images->script("GET", "/upload/p.png",
                       SimResponse::bytes(TestSupport::png(Qt::red, QSize(640, 480)), "image/png"));
        NotificationCenter::defaultCenter()->addObserver(&context, LSLargeImageViewController::kRemoveLarge,
                                                         [this](const Notification&) { ++closeRequests; });
        window.setRootViewController(page);
        window.show();
        if (!shown) return;
        page->setImageUrl(QStringLiteral("/upload/p.png"));
        QTRY_COMPARE(picture()->size(), QSize(320, 240));
    }
    QLabel* picture() const { return page->largeImageView(); }
    void tap() {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          picture()->mapTo(&window, QPoint(100, 100)));
    }
    // A person's double tap, its taps 40 ms apart.
    void doubleTap() { TestSupport::doubleTap(picture(), {}, QPoint(100, 100)); }
    void pinch(Qt::NativeGestureType type, qreal value = 0) {
        const QPointF at(100, 100);
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, at, at,
                                  picture()->mapToGlobal(at), value, QPointF());
        QCoreApplication::sendEvent(picture(), &event);
    }
    // Zooms by `step` per event until the width stops changing; the width then.
    int pinchUntilItStops(qreal step) {
        pinch(Qt::BeginNativeGesture);
        int before = -1;
        for (int i = 0; i < 40 && picture()->width() != before; ++i) {
            before = picture()->width();
            pinch(Qt::ZoomNativeGesture, step);
        }
        pinch(Qt::EndNativeGesture);
        return picture()->width();
    }
};
} // namespace

// The large picture viewer: the picture of the image server a screen wide, a double tap that
// doubles it once and never closes, a pinch within its limits, a drag, and only the picture of the
// path it shows now.
class LSLargeImageViewControllerTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Screen::setProfile(Screen::kProfile320x480);
    }

    void shownAScreenWide() {
        Viewer v;
        QCOMPARE(v.picture()->pos(), QPoint(0, 0));
        QCOMPARE(colourAtCentre(v.picture()), QColor(Qt::red));
        QVERIFY(v.page->scrollView()->contentSize() != QSizeF(320, 240)); // 240 fits: left alone
        QCOMPARE(v.images->requests().size(), 1);
    }

    void doubleTapsDoubleOnceAndNeverClose() {
        Viewer v;
        v.doubleTap();
        QCOMPARE(v.picture()->size(), QSize(640, 480));
        QCOMPARE(v.page->scrollView()->contentSize(), QSizeF(640, 480));
        v.doubleTap();
        QCOMPARE(v.picture()->size(), QSize(640, 480));
        // A single tap closes once the double tap has failed; the double taps above never did.
        Timer::setRate(10);
        v.tap();
        QCOMPARE(v.closeRequests, 0);
        QTRY_COMPARE(v.closeRequests, 1);
    }

    void pinchLimits() {
        Viewer v;
        const int narrow = v.pinchUntilItStops(-0.1);
        QVERIFY2(narrow <= 160 && narrow > 100, qPrintable(QString::number(narrow)));
        QCOMPARE(v.picture()->x(), (320 - narrow) / 2);
        QCOMPARE(v.page->scrollView()->contentSize(), QSizeF(v.picture()->size()));
        const int wide = v.pinchUntilItStops(0.1);
        QVERIFY2(wide > 640, qPrintable(QString::number(wide)));
        QCOMPARE(v.picture()->pos(), QPoint(0, 0));
    }

    void aDragMovesIt() {
        Viewer v;
        const QPoint before = Animation::currentCenter(v.picture());
        Finger::drag(v.picture(), QPoint(100, 100), QPoint(40, 60));
        QCOMPARE(Animation::currentCenter(v.picture()), before + QPoint(40, 60));
        QCOMPARE(v.closeRequests, 0);
    }

    // A picture asked for a path the viewer no longer shows stays out, however late it comes.
    void aLatePictureOfAnEarlierPathIsNotShown() {
        Viewer v(false);
        v.images->script("GET", "/upload/old.png",
                         SimResponse::bytes(TestSupport::png(Qt::blue, QSize(640, 480)), "image/png").held());
        v.page->setImageUrl(QStringLiteral("/upload/old.png"));
        QVERIFY(v.images->waitForRequests(1));
        v.page->setImageUrl(QStringLiteral("/upload/p.png"));
        QTRY_COMPARE(colourAtCentre(v.picture()), QColor(Qt::red));
        // A load of the old path of the test's own, asked after the viewer's, ends after it.
        bool oldCame = false;
        RemoteImageLoader::shared()->loadImageWithURL(
            QUrl(ServerAddress::imageServer() + QStringLiteral("/upload/old.png")), &v.context,
            [&oldCame](const QImage& image, const HttpError&, const QUrl&) { oldCame = !image.isNull(); });
        QCOMPARE(v.images->releaseHeld(), 1);
        QTRY_VERIFY(oldCame);
        QCOMPARE(colourAtCentre(v.picture()), QColor(Qt::red));
    }
};

NW_TEST(LSLargeImageViewControllerTest)
#include "LSLargeImageViewControllerTest.moc"
