/*
 * Starts the one shared MapManager with chosen state codes and checks that the delegate's two
 * callbacks receive them from the event loop, after start() has returned. A delegate destroyed in
 * between hears nothing, while a later start still gets its answers. Because the manager is
 * shared, the checks on its started flag and start count depend on the reset in init().
 */
#include "platform/services/MapManager.h"
#include "support/TestSupport.h"

#include <QTest>

class MapManagerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestSupport::freshState(); }

    void startAnswersTheChosenStatesToTheDelegate_data() {
        QTest::addColumn<int>("network");
        QTest::addColumn<int>("permission");
        QTest::newRow("fine") << 0 << 0;
        QTest::newRow("no network") << 2 << 0;
        QTest::newRow("key refused") << 0 << -300;
    }
    void startAnswersTheChosenStatesToTheDelegate() {
        QFETCH(int, network);
        QFETCH(int, permission);
        MapManager* map = MapManager::shared();
        map->setNetworkState(network);
        map->setPermissionState(permission);
        QObject delegate;
        QList<int> networkStates;
        QList<int> permissionStates;
        QVERIFY(map->start(
            QStringLiteral("map-key"), &delegate,
            {[&](int e) { networkStates.append(e); }, [&](int e) { permissionStates.append(e); }}));
        QVERIFY(map->isStarted());
        QCOMPARE(map->key(), QStringLiteral("map-key"));
        QVERIFY(networkStates.isEmpty()); // after the call
        QTRY_COMPARE(networkStates, QList<int>{network});
        // Compared without waiting: by the time the network answer is seen, the permission answer
        // must have come too.
        QCOMPARE(permissionStates, QList<int>{permission});
    }

    void stopAndALostDelegate() {
        MapManager* map = MapManager::shared();
        // With nothing started, stop() reports false; after the starts below it reports true.
        QVERIFY(!map->stop());
        int calls = 0;
        auto* delegate = new QObject;
        map->start(QString(), delegate, {[&](int) { ++calls; }, [&](int) { ++calls; }});
        delete delegate; // the delegate went before the answer came
        QObject kept;
        // Adds 10 where the lost delegate's callbacks add 1, so a total of exactly 10 shows that
        // only this one ran. The permission callback is left empty, which start() must accept.
        map->start(QString(), &kept, {[&](int) { calls += 10; }, {}});
        QTRY_COMPARE(calls, 10);
        QCOMPARE(map->startCount(), 2);
        QVERIFY(map->stop());
        QVERIFY(!map->isStarted());
    }
};

NW_TEST(MapManagerTest)

#include "MapManagerTest.moc"
