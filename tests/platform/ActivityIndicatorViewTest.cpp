/*
 * Checks when a spinner shows and what it paints, by starting and stopping it inside a shown
 * parent window. The parent sits on each test's stack and deletes the spinner with it.
 */
#include "platform/ui/views/ActivityIndicatorView.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QTest>

class ActivityIndicatorViewTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10);
    }

    void greyWheelSpinsAndHidesWhenStopped() {
        QWidget parent;
        auto* spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray, &parent);
        QCOMPARE(spinner->size(), QSize(20, 20));
        parent.show();
        QVERIFY(!spinner->isVisible()); // stopped from the start

        spinner->startAnimating();
        QVERIFY(spinner->isAnimating());
        QVERIFY(spinner->isVisible());
        const QImage first = spinner->grab().toImage();
        bool grey = false;
        for (int y = 0; y < first.height(); ++y)
            for (int x = 0; x < first.width(); ++x) {
                const QColor c = first.pixelColor(x, y);
                // A pixel counts when it is not fully transparent, its channels are equal and red
                // is below 200: 150, 150, 150 passes, while white or a light 240 grey does not.
                grey =
                    grey || (c.alpha() > 0 && c.red() == c.green() && c.green() == c.blue() && c.red() < 200);
            }
        QVERIFY(grey);
        // Grabs afresh on each poll, since a single grab could still catch the first frame.
        QTRY_VERIFY(spinner->grab().toImage() != first); // it turns

        spinner->stopAnimating();
        QVERIFY(!spinner->isAnimating());
        QVERIFY(!spinner->isVisible());
    }

    void keptOnScreenWhenTold() {
        QWidget parent;
        auto* spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::White, &parent);
        spinner->setHidesWhenStopped(false);
        parent.show();
        // Never started yet, but visible along with its parent.
        QVERIFY(spinner->isVisible());
        spinner->startAnimating();
        spinner->stopAnimating();
        QVERIFY(spinner->isVisible());
    }
};

NW_TEST(ActivityIndicatorViewTest)
#include "ActivityIndicatorViewTest.moc"
