#include "components/LSLargeImageViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Window.h"
#include "support/SimFixture.h"
#include "support/TestSupport.h"

#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QTest>

namespace {
// The viewer over a 320 × 480 screen, showing a 640 × 480 picture of a loopback image server.
struct Viewer {
    SimFixture images{EndpointTable::Server::Image};
    Window window;
    LSLargeImageViewController* page = new LSLargeImageViewController;
    QObject context;
    int closeRequests = 0;
    Viewer() {
        images->script("GET", "/upload/p.png",
                       SimResponse::bytes(TestSupport::png(Qt::red, QSize(640, 480)), "image/png"));
        NotificationCenter::defaultCenter()->addObserver(&context, LSLargeImageViewController::kRemoveLarge,
                                                         [this](const Notification&) { ++closeRequests; });
        page->setImageUrl(QStringLiteral("/upload/p.png"));
        window.setRootViewController(page);
        window.show();
        QTRY_COMPARE(picture()->size(), QSize(320, 240));
    }
    QLabel* picture() const { return page->largeImageView(); }
    void tap() {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          picture()->mapTo(&window, QPoint(100, 100)));
    }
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
        QVERIFY(!v.picture()->pixmap().isNull());
        QVERIFY(v.page->scrollView()->contentSize() != QSizeF(320, 240)); // 240 fits: left alone
        QCOMPARE(v.images->requests().size(), 1);
    }

    void doubleTapsDoubleOnceAndNeverClose() {
        Viewer v;
        v.tap();
        v.tap();
        QCOMPARE(v.picture()->size(), QSize(640, 480));
        QCOMPARE(v.page->scrollView()->contentSize(), QSizeF(640, 480));
        v.tap();
        v.tap();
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
};

NW_TEST(LSLargeImageViewControllerTest)
#include "LSLargeImageViewControllerTest.moc"
