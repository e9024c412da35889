#include "platform/services/LocalNotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>

namespace {
LocalNotification
notification(const QVariantMap& userInfo, const QDateTime& fireDate,
             LocalNotification::RepeatInterval repeat = LocalNotification::RepeatInterval::None) {
    LocalNotification n;
    n.fireDate = fireDate;
    n.repeatInterval = repeat;
    n.alertBody = QStringLiteral("亲，连接门口机等设备WIFI，不用流量秒开");
    n.soundName = QString::fromLatin1(LocalNotification::DefaultSoundName);
    n.userInfo = userInfo;
    return n;
}

QVariantMap info(const QString& key, const QVariant& value) {
    return {{key, value}};
}

QList<quint64> identities(const QList<LocalNotification>& list) {
    QList<quint64> ids;
    for (const LocalNotification& n : list)
        ids.append(n.identity);
    return ids;
}
} // namespace

class LocalNotificationCenterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void scheduledAreListedAndCancelledByIdentityOrUserInfo() {
        LocalNotificationCenter* center = LocalNotificationCenter::shared();
        const QDateTime later = QDateTime::currentDateTime().addDays(3);
        const quint64 a = center->scheduleLocalNotification(
            notification(info(QStringLiteral("key"), QStringLiteral("newEdit")), later));
        const quint64 b = center->scheduleLocalNotification(
            notification(info(QStringLiteral("newEdit"), QStringLiteral("1")), later));
        const quint64 c = center->scheduleLocalNotification(
            notification({{QStringLiteral("newEdit"), QStringLiteral("2")},
                          {QStringLiteral("key"), QStringLiteral("newEdit")}},
                         later, LocalNotification::RepeatInterval::Week));
        const quint64 d = center->scheduleLocalNotification(
            notification(info(QStringLiteral("key"), QStringLiteral("other")), later));
        QCOMPARE(identities(center->scheduledLocalNotifications()), (QList<quint64>{a, b, c, d}));
        const LocalNotification listed = center->scheduledLocalNotifications().at(2);
        QCOMPARE(listed.repeatInterval, LocalNotification::RepeatInterval::Week);
        QCOMPARE(listed.alertBody, QStringLiteral("亲，连接门口机等设备WIFI，不用流量秒开"));
        QCOMPARE(listed.fireDate, later);
        QCOMPARE(center->nextFireDate(c), later);

        // The first one holding a value for the key, and no other.
        QVERIFY(center->cancelFirstWithUserInfoKey(QStringLiteral("newEdit")));
        QCOMPARE(identities(center->scheduledLocalNotifications()), (QList<quint64>{a, c, d}));
        // Every one whose value under the key matches.
        QCOMPARE(center->cancelAllWithUserInfoValue(QStringLiteral("key"), QStringLiteral("newEdit")), 2);
        QCOMPARE(identities(center->scheduledLocalNotifications()), QList<quint64>{d});
        QVERIFY(!center->cancelFirstWithUserInfoKey(QStringLiteral("newEdit")));
        QCOMPARE(center->cancelAllWithUserInfoValue(QStringLiteral("key"), QStringLiteral("newEdit")), 0);

        // By the identity a listed copy carries.
        QVERIFY(center->cancelLocalNotification(center->scheduledLocalNotifications().first()));
        QVERIFY(!center->cancelLocalNotification(d));
        QVERIFY(center->scheduledLocalNotifications().isEmpty());
        QVERIFY(!center->nextFireDate(d).isValid());

        center->scheduleLocalNotification(notification({}, later));
        center->scheduleLocalNotification(notification({}, later, LocalNotification::RepeatInterval::Day));
        center->cancelAllLocalNotifications();
        QVERIFY(center->scheduledLocalNotifications().isEmpty());
    }

    void nextFiringFollowsTheRepeat_data() {
        QTest::addColumn<QDateTime>("fireDate");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<QDateTime>("next");
        const QDateTime now(QDate(2024, 3, 13), QTime(12, 0)); // a Wednesday
        const int week = int(LocalNotification::RepeatInterval::Week);
        const int day = int(LocalNotification::RepeatInterval::Day);
        const int none = int(LocalNotification::RepeatInterval::None);
        // A time parsed alone lands on a day long past: the weekly one comes on that weekday.
        QTest::newRow("weekly from a Saturday in 2000")
            << QDateTime(QDate(2000, 1, 1), QTime(11, 30)) << QByteArray() << week
            << QDateTime(QDate(2024, 3, 16), QTime(11, 30));
        QTest::newRow("weekly, today's time has passed")
            << QDateTime(QDate(2024, 3, 13), QTime(11, 30)) << QByteArray() << week
            << QDateTime(QDate(2024, 3, 20), QTime(11, 30));
        QTest::newRow("weekly, first date ahead")
            << QDateTime(QDate(2024, 3, 14), QTime(9, 0)) << QByteArray() << week
            << QDateTime(QDate(2024, 3, 14), QTime(9, 0));
        QTest::newRow("daily") << QDateTime(QDate(2024, 3, 1), QTime(11, 30)) << QByteArray() << day
                               << QDateTime(QDate(2024, 3, 14), QTime(11, 30));
        QTest::newRow("exactly now") << now << QByteArray() << week << now;
        QTest::newRow("once, passed: at once") << QDateTime(QDate(2024, 3, 1), QTime(8, 0)) << QByteArray()
                                               << none << QDateTime(QDate(2024, 3, 1), QTime(8, 0));
        QTest::newRow("no date: now") << QDateTime() << QByteArray() << week << now;
        QTest::newRow("wall clock in a zone")
            << QDateTime(QDate(2024, 3, 14), QTime(11, 30), Qt::UTC) << QByteArray("Asia/Shanghai") << none
            << QDateTime(QDate(2024, 3, 14), QTime(11, 30), QTimeZone("Asia/Shanghai"));
    }
    void nextFiringFollowsTheRepeat() {
        QFETCH(QDateTime, fireDate);
        QFETCH(QByteArray, zone);
        QFETCH(int, repeat);
        QFETCH(QDateTime, next);
        LocalNotification n = notification({}, fireDate, LocalNotification::RepeatInterval(repeat));
        if (!zone.isEmpty()) n.timeZone = QTimeZone(zone);
        const QDateTime now(QDate(2024, 3, 13), QTime(12, 0));
        QCOMPARE(n.nextFireDate(now), next);
    }

    void weeklyFiresAgainAndAgainAtTheTimerRate() {
        Timer::setRate(1e7); // a week of timer time in about 60 ms
        LocalNotificationCenter* center = LocalNotificationCenter::shared();
        QObject delegate;
        QList<LocalNotification> received;
        center->setReceiveHandler(&delegate, [&](const LocalNotification& n) { received.append(n); });
        const QDateTime first = QDateTime::currentDateTime().addDays(1);
        const quint64 id = center->scheduleLocalNotification(
            notification(info(QStringLiteral("key"), QStringLiteral("newEdit")), first,
                         LocalNotification::RepeatInterval::Week));

        QTRY_VERIFY_WITH_TIMEOUT(received.size() >= 3, 5000);
        const QList<LocalNotificationCenter::Firing> firings = center->firings();
        QCOMPARE(firings.at(0).date, first);
        QCOMPARE(firings.at(1).date, first.addDays(7));
        QCOMPARE(firings.at(2).date, first.addDays(14));
        QCOMPARE(received.first().identity, id);
        QCOMPARE(received.first().userInfo.value(QStringLiteral("key")).toString(),
                 QStringLiteral("newEdit"));
        QCOMPARE(identities(center->scheduledLocalNotifications()), QList<quint64>{id}); // still scheduled

        QVERIFY(center->cancelLocalNotification(id));
        const int count = int(received.size());
        bool twoWeeksLater = false;
        Timer::after(14 * 86400.0, this, [&] { twoWeeksLater = true; });
        QTRY_VERIFY(twoWeeksLater);
        QCOMPARE(int(received.size()), count);
    }

    void oneOffFiresOnceAndIsNoLongerScheduled() {
        LocalNotificationCenter* center = LocalNotificationCenter::shared();
        QSignalSpy fired(center, &LocalNotificationCenter::fired);
        int calls = 0;
        center->setReceiveHandler(nullptr, [&](const LocalNotification&) {
            ++calls;
            // The centre is settled before the app hears: the firing one is gone already.
            QVERIFY(center->scheduledLocalNotifications().isEmpty());
        });
        const quint64 id =
            center->scheduleLocalNotification(notification({}, QDateTime::currentDateTime().addSecs(-60)));
        QCOMPARE(calls, 0); // never inside the call
        QTRY_COMPARE(calls, 1);
        QCOMPARE(fired.size(), 1);
        QCOMPARE(fired.first().first().toULongLong(), id);
        QVERIFY(!center->fire(id));
    }

    void longWaitsArriveAtTheirDate() {
        Timer::setRate(1e7); // 45 days: more than one QTimer can count, in a few hundred ms
        LocalNotificationCenter* center = LocalNotificationCenter::shared();
        const QDateTime date = QDateTime::currentDateTime().addDays(45);
        center->scheduleLocalNotification(notification({}, date));
        QTRY_COMPARE_WITH_TIMEOUT(center->firings().size(), 1, 5000);
        QCOMPARE(center->firings().first().date, date);
    }

    void handlerGoesWithItsContextAndFireRunsAtOnce() {
        LocalNotificationCenter* center = LocalNotificationCenter::shared();
        int calls = 0;
        auto* delegate = new QObject;
        center->setReceiveHandler(delegate, [&](const LocalNotification&) { ++calls; });
        const quint64 id = center->scheduleLocalNotification(notification(
            {}, QDateTime::currentDateTime().addDays(2), LocalNotification::RepeatInterval::Day));
        QVERIFY(center->fire(id));
        QCOMPARE(calls, 1);
        QCOMPARE(center->nextFireDate(id), center->firings().first().date.addDays(1));
        delete delegate;
        QVERIFY(center->fire(id));
        QCOMPARE(calls, 1);
        QCOMPARE(center->firings().size(), 2);
    }
};

NW_TEST(LocalNotificationCenterTest)

#include "LocalNotificationCenterTest.moc"
