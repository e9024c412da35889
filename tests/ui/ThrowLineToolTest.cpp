/*
 * Checks the animation that throws a picture along a curve into a cart and then tells a delegate.
 * Each test takes a tool from sharedTool(), sets its delegate, starts a flight and waits for the
 * landing, or interrupts the flight and checks that no landing is reported. The log lines
 * "1------" for a finished flight and "0------" for an interrupted one are checked as well.
 */
#include "ui/ThrowLineTool.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/animation/Animation.h"
#include "support/TestSupport.h"

#include <QAbstractAnimation>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <cmath>

namespace {
// A page that adds products to its cart.
struct CartPage : ThrowLineToolDelegate {
    // A list and not a flag, so that a second report of the same picture would show up.
    QList<QWidget*> landed;
    void animationDidFinishWithView(QWidget* view) override { landed << view; }
};

// The picture belongs to the screen; a test deletes it by hand only after deleting it early or
// taking it off the screen.
QLabel* productPicture(QWidget* screen) {
    auto* picture = new QLabel(screen);
    picture->setGeometry(0, 0, 20, 20);
    picture->show();
    return picture;
}
} // namespace

class ThrowLineToolTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        // Set after freshState(), so that no reset there can undo it.
        Timer::setRate(10);
    }

    void pictureFliesIntoTheCartAndThePageHears() {
        QWidget screen;
        screen.resize(375, 667);
        screen.show();
        QLabel* picture = productPicture(&screen);
        CartPage page;
        ThrowLineTool* tool = ThrowLineTool::sharedTool();
        tool->setDelegate(&page);
        // Announced before the flight because QTest matches messages as they arrive; the test
        // fails if the message never comes.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^1------$")));
        tool->throwObject(picture, QPointF(300, 500), QPointF(40, 620));
        QCOMPARE(tool->showingView(), picture);
        // Nothing may be reported from within throwObject() itself; the landing comes later, from
        // the event loop.
        QVERIFY(page.landed.isEmpty());
        QTRY_COMPARE(page.landed, QList<QWidget*>{picture});
        // At the cart, moved by (25, 25), turned along the curve's last stretch, which comes from
        // the second control point (120, 300); not faded.
        QCOMPARE(Animation::currentCenter(picture), QPoint(65, 645));
        // atan2(345, -55) is about 1.73 radians, or 99 degrees: y grows downwards, so the picture
        // ends heading down and slightly left.
        const qreal tangent = std::atan2(645.0 - 300, 65.0 - 120);
        QVERIFY(qAbs(Animation::currentRotation(picture) - tangent) < 0.01);
        QCOMPARE(Animation::currentAlpha(picture), 1.0);
        QVERIFY(picture->isVisible()); // the page removes it
    }

    void twoQuickFlightsReportToTheirOwnPages() {
        QWidget screen;
        screen.resize(375, 667);
        QLabel* first = productPicture(&screen);
        QLabel* second = productPicture(&screen);
        CartPage firstPage;
        CartPage secondPage;
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^1------$")));
        // Each call covers a single message, so two flights need two.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^1------$")));
        ThrowLineTool* firstTool = ThrowLineTool::sharedTool();
        firstTool->setDelegate(&firstPage);
        firstTool->throwObject(first, QPointF(300, 500), QPointF(40, 620));
        ThrowLineTool* secondTool = ThrowLineTool::sharedTool();
        // Despite its name, sharedTool() gives a different tool while the first is in flight. With
        // a single one, the second setDelegate() would redirect the first landing to the wrong
        // page.
        QVERIFY(secondTool != firstTool);
        secondTool->setDelegate(&secondPage);
        secondTool->throwObject(second, QPointF(300, 400), QPointF(40, 620));
        QTRY_COMPARE(firstPage.landed, QList<QWidget*>{first});
        QTRY_COMPARE(secondPage.landed, QList<QWidget*>{second});
        // Both flights have gone after their end: nothing is left to report again.
        QTRY_VERIFY(first->findChildren<QAbstractAnimation*>().isEmpty());
        QTRY_VERIFY(second->findChildren<QAbstractAnimation*>().isEmpty());
        // Counted only after the animations are gone, when a late second report would already have
        // arrived.
        QCOMPARE(firstPage.landed.size(), 1);
        QCOMPARE(secondPage.landed.size(), 1);
    }

    void anInterruptedFlightReportsNothing_data() {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("picture deleted") << true;
        QTest::newRow("picture taken off the page") << false;
    }
    void anInterruptedFlightReportsNothing() {
        QFETCH(bool, destroyed);
        QWidget screen;
        // QPointer becomes null when the picture is deleted, which lets the checks below serve
        // both rows.
        QPointer<QLabel> picture = productPicture(&screen);
        CartPage page;
        ThrowLineTool* tool = ThrowLineTool::sharedTool();
        tool->setDelegate(&page);
        tool->throwObject(picture, QPointF(300, 500), QPointF(40, 620));
        // Announced after the start and just before the interruption, which is what has to produce
        // the message.
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^0------$")));
        if (destroyed)
            delete picture;
        else
            picture->setParent(nullptr);
        // The flight ended there (it reports "0"), and no flight is left to land later.
        QVERIFY(TestSupport::runQueued());
        if (picture) QVERIFY(picture->findChildren<QAbstractAnimation*>().isEmpty());
        QVERIFY(page.landed.isEmpty());
        // A picture taken off the screen has no parent left to delete it. In the other row the
        // pointer is null and this does nothing.
        delete picture;
    }
};

NW_TEST(ThrowLineToolTest)
#include "ThrowLineToolTest.moc"
