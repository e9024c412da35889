/*
 * Sets the shared badge number and checks the value read back, the shown state and the change
 * signal, with the fresh state before each test putting the one shared object back to zero.
 */
#include "platform/ApplicationBadge.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

class ApplicationBadgeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void keepsWhatIsSetAndShowsOnlyAboveZero_data() {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<bool>("shown");
        QTest::newRow("3") << qint64(3) << true;
        QTest::newRow("1") << qint64(1) << true;
        QTest::newRow("0") << qint64(0) << false;
        QTest::newRow("-2, kept as it is") << qint64(-2) << false;
    }
    void keepsWhatIsSetAndShowsOnlyAboveZero() {
        QFETCH(qint64, number);
        QFETCH(bool, shown);
        ApplicationBadge* badge = ApplicationBadge::shared();
        // Starting from 7, which no row uses, makes each row a real change; from the initial 0 the
        // row with 0 would send no signal and the count of 1 would fail.
        badge->setApplicationIconBadgeNumber(7);
        QSignalSpy changed(badge, &ApplicationBadge::applicationIconBadgeNumberChanged);
        badge->setApplicationIconBadgeNumber(number);
        QCOMPARE(badge->applicationIconBadgeNumber(), number);
        QCOMPARE(badge->isShown(), shown);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<qint64>(), number);
    }

    void startsAtZeroAndReportsOnlyChanges() {
        ApplicationBadge* badge = ApplicationBadge::shared();
        QCOMPARE(badge->applicationIconBadgeNumber(), 0);
        QVERIFY(!badge->isShown());
        QSignalSpy changed(badge, &ApplicationBadge::applicationIconBadgeNumberChanged);
        badge->setApplicationIconBadgeNumber(0);
        QCOMPARE(changed.count(), 0);
        badge->setApplicationIconBadgeNumber(4);
        // The second 4 equals the current number, so the count stays at one signal for two calls.
        badge->setApplicationIconBadgeNumber(4);
        QCOMPARE(changed.count(), 1);
    }
};

NW_TEST(ApplicationBadgeTest)
#include "ApplicationBadgeTest.moc"
