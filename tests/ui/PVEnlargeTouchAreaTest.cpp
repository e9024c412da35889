/*
 * Tests a button that takes clicks in a margin around its frame while the frame itself stays as it
 * was. The click tests place the button on a page, send mouse events to the page's window and
 * count the clicked signals, so Qt's own choice of the receiving widget is part of what is tested.
 * The last test checks the rectangle arithmetic directly, with no window.
 */
#include "ui/PVEnlargeTouchArea.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

class PVEnlargeTouchAreaTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    // Clicks through the window, so each lands on whatever widget is under it.
    void clicksAroundTheButton_data() {
        QTest::addColumn<qreal>("margin"); // on every side; negative: none set
        QTest::addColumn<QPoint>("point"); // in the page; the button is at (60, 60), 40 × 40
        QTest::addColumn<bool>("coverWithLabel");
        QTest::addColumn<int>("clicks");
        QTest::newRow("inside, no margins") << -1.0 << QPoint(80, 80) << false << 1;
        QTest::newRow("8 right, no margins") << -1.0 << QPoint(108, 80) << false << 0;
        // Margins of 0 are really set here, unlike the row before, and must behave as if there
        // were none.
        QTest::newRow("8 right, margins 0") << 0.0 << QPoint(108, 80) << false << 0;
        QTest::newRow("inside, margins 10") << 10.0 << QPoint(80, 80) << false << 1;
        // The button ends at 60 + 40 = 100, so margins of 10 reach to 110: a click at 108 counts
        // and one at 112 does not.
        QTest::newRow("8 right, margins 10") << 10.0 << QPoint(108, 80) << false << 1;
        QTest::newRow("8 left, margins 10") << 10.0 << QPoint(52, 80) << false << 1;
        QTest::newRow("8 above, margins 10") << 10.0 << QPoint(80, 52) << false << 1;
        QTest::newRow("8 below, margins 10") << 10.0 << QPoint(80, 108) << false << 1;
        QTest::newRow("8 outside the corner, margins 10") << 10.0 << QPoint(108, 108) << false << 1;
        QTest::newRow("12 right, margins 10") << 10.0 << QPoint(112, 80) << false << 0;
        QTest::newRow("8 right over a label, margins 10") << 10.0 << QPoint(108, 80) << true << 1;
    }
    void clicksAroundTheButton() {
        QFETCH(qreal, margin);
        QFETCH(QPoint, point);
        QFETCH(bool, coverWithLabel);
        QFETCH(int, clicks);
        QWidget page;
        page.resize(200, 200);
        auto* button = new PVEnlargeTouchArea(&page);
        button->setGeometry(60, 60, 40, 40);
        if (margin >= 0) button->setEnlargeEdgeWithTop(margin, margin, margin, margin);
        // The label is created after the button and so lies above it in the stacking order. It
        // starts at x = 100, covering the right margin, yet the button must still get the click.
        if (coverWithLabel) (new QLabel(QStringLiteral("价格"), &page))->setGeometry(100, 60, 60, 40);
        QSignalSpy clicked(button, &QPushButton::clicked);
        page.show();
        // The window has to be exposed before mouse events are sent to it, or they may not be
        // delivered.
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QTest::mouseClick(page.windowHandle(), Qt::LeftButton, Qt::NoModifier, point);
        QCOMPARE(clicked.count(), clicks);
        QCOMPARE(button->geometry(), QRect(60, 60, 40, 40)); // the frame never grows
        QVERIFY(!button->isDown());
    }

    void pressInTheMarginReleasedFarAwayIsNoClick() {
        QWidget page;
        page.resize(200, 200);
        auto* button = new PVEnlargeTouchArea(&page);
        button->setGeometry(60, 60, 40, 40);
        button->setEnlargeEdgeWithTop(10, 10, 10, 10);
        QSignalSpy clicked(button, &QPushButton::clicked);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));

        QTest::mousePress(page.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(105, 80));
        QVERIFY(button->isDown());
        // (180, 180) is far beyond the margin's end at 110. The release must still reach the
        // button, or it would stay down.
        QTest::mouseRelease(page.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(180, 180));
        QCOMPARE(clicked.count(), 0);
        QVERIFY(!button->isDown());
    }

    void enlargedRectangle() {
        PVEnlargeTouchArea button;
        button.resize(40, 20);
        QVERIFY(!button.enlargeEdges());
        QCOMPARE(button.enlargedRect(), QRectF(0, 0, 40, 20));
        button.setEnlargeEdgeWithTop(1, 2, 3, 4);
        // The margins are given as top, right, bottom, left. So x = -4, y = -1, width = 4 + 40 + 2
        // = 46 and height = 1 + 20 + 3 = 24.
        QCOMPARE(button.enlargedRect(), QRectF(-4, -1, 46, 24));
        // The area ends at y = 23 and x = 42, so 22.5 is still inside and 42.5 on the next line is
        // outside.
        QVERIFY(button.hitTest(QPointF(-3.5, 22.5)));
        QVERIFY(!button.hitTest(QPointF(42.5, 10)));
        // Only the size of the content rectangle is used; its origin is dropped.
        QCOMPARE(button.imageRectForContentRect(QRect(3, 4, 30, 10)), QRect(0, 0, 30, 10));
    }
};

NW_TEST(PVEnlargeTouchAreaTest)

#include "PVEnlargeTouchAreaTest.moc"
