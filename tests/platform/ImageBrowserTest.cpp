/*
 * Opens the picture viewer over a shown 375 by 667 window and works its strip with a simulated
 * finger. ImageBrowser::show is handed no window, yet the viewer must turn up as a child of the
 * one init made, so that window has to exist first. Results are read from the strip's offset, the
 * current index and the offsets the delegate notes.
 */
#include "platform/ui/views/ImageBrowser.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/views/Window.h"
#include "support/TestSupport.h"
#include "ui/Finger.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

namespace {
struct Resting final : ImageBrowserDelegate {
    QList<QPointF> offsets;
    void renovateContent(qreal x, qreal y) override { offsets << QPointF(x, y); }
};

QList<QLabel*> pictures(int count, int width) {
    QList<QLabel*> views;
    for (int i = 0; i < count; ++i) {
        auto* view = new QLabel(QString::number(i));
        view->setGeometry(i * width, 0, width, 275);
        views << view;
    }
    return views;
}
} // namespace

// The full-screen pictures: the start picture, swipes that tell the delegate where they rest, and
// the tap that closes the viewer.
class ImageBrowserTest final : public QObject {
    Q_OBJECT
    std::unique_ptr<Window> m_window;

private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(50);
        m_window = std::make_unique<Window>();
        m_window->resize(375, 667);
        m_window->show();
    }
    void cleanup() { m_window.reset(); }

    void startsAtTheGivenPicture_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("shown");
        QTest::newRow("third") << 2 << 2;
        QTest::newRow("first") << 0 << 0;
        QTest::newRow("past the last") << 7 << 2;
        QTest::newRow("negative") << -1 << 0;
    }
    void startsAtTheGivenPicture() {
        QFETCH(int, start);
        QFETCH(int, shown);
        Resting delegate;
        // Starts outside 0 to 2 go to the nearer end: 7 shows picture 2 at offset 750, and -1
        // shows picture 0 at offset 0.
        ImageBrowser* browser = ImageBrowser::show(pictures(3, 375), start, &delegate);
        QCOMPARE(browser->parentWidget(), m_window.get());
        QCOMPARE(browser->geometry(), m_window->rect());
        QCOMPARE(browser->currentIndex(), shown);
        QCOMPARE(browser->strip()->contentOffset(), QPointF(375.0 * shown, 0));
        // The pictures came in at y = 0; the viewer centres them, (667 - 275) / 2 = 196 from the
        // top.
        QCOMPARE(browser->imageViews().at(1)->geometry(), QRect(375, (667 - 275) / 2, 375, 275));
        QVERIFY(delegate.offsets.isEmpty());
    }

    void swipeTellsTheRestingOffset() {
        Resting delegate;
        ImageBrowser* browser = ImageBrowser::show(pictures(3, 375), 2, &delegate);
        // Picture 2 rests at offset 750, so dragging right must end one picture back, at 375.
        Finger::drag(browser->strip(), QPoint(100, 300), QPoint(200, 0));
        QTRY_COMPARE(delegate.offsets.size(), 1);
        QCOMPARE(delegate.offsets.first(), QPointF(375, 0));
        QCOMPARE(browser->currentIndex(), 1);
    }

    void tapCloses() {
        // The QPointer turns null once the viewer is destroyed, which may come after the tap
        // returns, hence the retrying check. Closing must also work with no delegate.
        QPointer<ImageBrowser> browser = ImageBrowser::show(pictures(2, 375), 0, nullptr);
        Finger::tap(browser->strip());
        QTRY_VERIFY(!browser);
    }
};

NW_TEST(ImageBrowserTest)
#include "ImageBrowserTest.moc"
