/*
 * Checks who gets a drag that begins on a button inside a scroll view. The same window, content
 * and drag are used for both kinds of view, so the class of the view is the only difference
 * between the rows.
 */
#include "ui/TouchPropagatedScrollView.h"
#include "Finger.h"
#include "support/TestSupport.h"

#include <QPushButton>
#include <QTest>

class TouchPropagatedScrollViewTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // A drag that starts on a button: the propagating view scrolls, a plain one leaves the drag to
    // the button.
    void dragFromAButton_data() {
        QTest::addColumn<bool>("propagates");
        QTest::newRow("touch-propagating") << true;
        QTest::newRow("plain scroll view") << false;
    }
    void dragFromAButton() {
        QFETCH(bool, propagates);
        QWidget window;
        window.resize(375, 300);
        ScrollView* scroll = propagates ? new TouchPropagatedScrollView(&window) : new ScrollView(&window);
        scroll->setGeometry(0, 0, 375, 300);
        // Content of 1000 in a view of 300 leaves 700 pixels to scroll, far more than the drag
        // needs.
        scroll->setContentSize(QSizeF(375, 1000));
        auto* button = new QPushButton(QStringLiteral("加入购物车"), scroll->contentView());
        button->setGeometry(20, 150, 200, 60);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&] { ++clicks; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Starts at the middle of the 200 x 60 button and moves 100 pixels up, which scrolls the
        // content forward.
        Finger::drag(button, QPoint(100, 30), QPoint(0, -100));
        if (propagates) {
            // Asks for only half of the 100 pixels, as part of the movement may pass before
            // scrolling begins.
            QVERIFY(scroll->contentOffset().y() > 50);
            QCOMPARE(clicks, 0);
            // The button saw the press first, so it must be released without a click and not stay
            // pressed.
            QVERIFY(!button->isDown());
        } else {
            QCOMPARE(scroll->contentOffset().y(), 0.0);
        }
    }
};

NW_TEST(TouchPropagatedScrollViewTest)
#include "TouchPropagatedScrollViewTest.moc"
