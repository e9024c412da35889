#include "platform/ui/lists/RowStrip.h"
#include "Gestures.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// A vertical list of 300 x 400 over tall content, with a 300 x 66 strip at its top whose two 66-point
// actions lie beyond its width.
struct StripInList {
    ScrollView list;
    RowStrip* strip;
    QPushButton* action;
    StripInList() {
        list.resize(300, 400);
        list.setContentSize(QSizeF(300, 2000));
        strip = new RowStrip(list.contentView());
        strip->setGeometry(0, 0, 300, 66);
        strip->setActionsWidth(132);
        auto* row = new QLabel(QStringLiteral("row"), strip->contentView());
        row->setGeometry(0, 0, 300, 66);
        action = new QPushButton(QStringLiteral("action"), strip->contentView());
        action->setGeometry(300, 0, 66, 66);
        list.show();
    }
};
} // namespace

// The sideways strip of a list row: it settles open or closed, can be switched off, leaves vertical
// drags to the list and tells taps on its content apart from its buttons.
class RowStripTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(10);
    }

    void swipeSettlesOnTheNearerEnd_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("distance");
        QTest::addColumn<qreal>("settled");
        QTest::newRow("past half the actions") << true << 80 << 132.0;
        QTest::newRow("short of half") << true << 50 << 0.0;
        QTest::newRow("switched off") << false << 120 << 0.0;
    }
    void swipeSettlesOnTheNearerEnd() {
        QFETCH(bool, enabled);
        QFETCH(int, distance);
        QFETCH(qreal, settled);
        StripInList f;
        QCOMPARE(f.strip->contentSize(), QSizeF(432, 66));
        f.strip->setSwipeEnabled(enabled);
        Gestures::drag(f.strip, QPoint(250, 30), QPoint(250 - distance, 30));
        QTRY_COMPARE(f.strip->contentOffset().x(), settled);
        QCOMPARE(f.strip->isOpen(), settled > 0);
        QCOMPARE(f.list.contentOffset(), QPointF(0, 0));
    }

    void openStripClosesByASwipeBack() {
        StripInList f;
        f.strip->setContentOffset(QPointF(132, 0));
        Gestures::drag(f.strip, QPoint(50, 30), QPoint(200, 30));
        QTRY_COMPARE(f.strip->contentOffset().x(), 0.0);
    }

    // The finger starts on the strip; the strip moves up with the list, so each move is placed
    // where the finger is on the screen.
    void verticalDragScrollsTheList() {
        StripInList f;
        const QPoint start = f.strip->mapToGlobal(QPoint(150, 60));
        QTest::mousePress(f.strip, Qt::LeftButton, {}, QPoint(150, 60));
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(f.strip, f.strip->mapFromGlobal(start - QPoint(0, 50 * step / 4)));
        QTest::mouseRelease(f.strip, Qt::LeftButton, {}, f.strip->mapFromGlobal(start - QPoint(0, 50)), 200);
        QCOMPARE(f.list.contentOffset(), QPointF(0, 50));
        QCOMPARE(f.strip->contentOffset(), QPointF(0, 0));
    }

    void tapsOnTheContentOnly() {
        StripInList f;
        QSignalSpy tapped(f.strip, &RowStrip::contentTapped);
        QSignalSpy pressed(f.action, &QPushButton::clicked);
        QTest::mouseClick(f.strip, Qt::LeftButton, {}, QPoint(100, 30));
        QCOMPARE(tapped.count(), 1);
        f.strip->setContentOffset(QPointF(132, 0));
        QTest::mouseClick(f.action, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(tapped.count(), 1);
    }
};

NW_TEST(RowStripTest)
#include "RowStripTest.moc"
