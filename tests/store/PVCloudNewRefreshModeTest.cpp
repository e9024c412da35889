/*
 * Checks when the stored refresh record makes village data due for a refresh. A test selects a
 * village through UserInfoHelper, writes a record for village A, moves the clock that init pins to
 * noon, and asks isRefresh. Both parts of the record count: it has to name the selected village,
 * and its age has to lie between zero and one day. Otherwise a refresh is due.
 */
#include "store/PVCloudNewRefreshMode.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "store/UserInfoHelper.h"
#include "support/TestSupport.h"

#include <QTest>

class PVCloudNewRefreshModeTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Clock::setNow(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
    }

    void dueByVillageAndAge_data() {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<double>("ago"); // seconds since the record of village A (by the clock)
        QTest::addColumn<bool>("due");
        QTest::newRow("A, two days and an hour ago") << "A" << 2 * 86400.0 + 3600 << true;
        QTest::newRow("A, an hour ago") << "A" << 3600.0 << false;
        // The limit itself still counts as fresh: at 86400 seconds nothing is due, at 86401 it is.
        QTest::newRow("A, exactly a day ago") << "A" << 86400.0 << false;
        QTest::newRow("A, a day and a second ago") << "A" << 86401.0 << true;
        QTest::newRow("B, an hour ago") << "B" << 3600.0 << true;
        QTest::newRow("no village selected") << "" << 3600.0 << true;
        // The clock set back since the record: its age is unknown.
        QTest::newRow("A, clock set back a minute") << "A" << -60.0 << true;
        QTest::newRow("A, clock set back a day") << "A" << -86400.0 << true;
    }
    void dueByVillageAndAge() {
        QFETCH(QString, selected);
        QFETCH(double, ago);
        QFETCH(bool, due);
        if (!selected.isEmpty())
            UserInfoHelper::share()->saveSelectVillageDic({{"vid", selected}, {"des", "x"}});
        // Stepping back first dates the record in the past: for 3600 it is written at 11:00 and
        // read at 12:00. For -60 it is written at 12:01, ahead of the reading time.
        Clock::advance(-ago);
        PVCloudNewRefreshMode::share()->saveRefreshDateAndVillageIdWith(QStringLiteral("A"));
        Clock::advance(ago);
        QCOMPARE(PVCloudNewRefreshMode::share()->isRefresh(), due);
    }

    void aMissingOrForeignRecordIsDue() {
        UserInfoHelper::share()->saveSelectVillageDic({{"vid", "A"}, {"des", "x"}});
        QVERIFY(PVCloudNewRefreshMode::share()->isRefresh());
        UserDefaults::standardUserDefaults()->setObject(QVariantMap{{"villageId", "A"}},
                                                        PVCloudNewRefreshMode::kRecordKey);
        QVERIFY(PVCloudNewRefreshMode::share()->isRefresh()); // no date
        PVCloudNewRefreshMode::share()->saveRefreshDateAndVillageIdWith(QStringLiteral("A"));
        QVERIFY(!PVCloudNewRefreshMode::share()->isRefresh());
    }
};

NW_TEST(PVCloudNewRefreshModeTest)
#include "PVCloudNewRefreshModeTest.moc"
