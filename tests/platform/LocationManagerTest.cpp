#include "platform/services/LocationManager.h"
#include "platform/foundation/Timer.h"
#include "platform/services/LocationManagerDelegate.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

namespace {
using Status = LocationManager::AuthorizationStatus;

// A page that writes what its location manager told it: "fix lat,lng", "fail denied",
// "fail unknown", "status <n>", "stop"; and whether every call came on the main thread.
class RecordingDelegate : public QObject, public LocationManagerDelegate {
public:
    QStringList calls;
    bool allOnMainThread = true;
    // Lets the manager go inside its first callback, as a helper that releases it does.
    bool deleteManagerOnAnswer = false;

    void locationManagerDidUpdateLocation(LocationManager* manager, const Location& location) override {
        note(QStringLiteral("fix %1,%2").arg(location.latitude()).arg(location.longitude()));
        answered(manager);
    }
    void locationManagerDidFailWithError(LocationManager* manager, LocationManager::Error error) override {
        note(error == LocationManager::Error::Denied ? QStringLiteral("fail denied")
                                                     : QStringLiteral("fail unknown"));
        answered(manager);
    }
    void locationManagerDidChangeAuthorization(LocationManager*, Status status) override {
        note(QStringLiteral("status %1").arg(int(status)));
    }
    void locationManagerDidStopUpdatingLocation(LocationManager*) override { note(QStringLiteral("stop")); }

private:
    void note(const QString& call) {
        calls.append(call);
        allOnMainThread = allOnMainThread && QThread::currentThread() == qApp->thread();
    }
    void answered(LocationManager* manager) {
        if (deleteManagerOnAnswer) delete manager;
    }
};

enum class Setup { Position, Failure, Denied, Restricted };
} // namespace

Q_DECLARE_METATYPE(Setup)

class LocationManagerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        qunsetenv(LocationManager::kLocationVariable);
        TestSupport::freshState();
        Timer::setRate(10);
    }

    void startAnswersTheChosenStateLaterOnTheMainThread_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("answer");
        QTest::newRow("position") << Setup::Position << "fix 31.2,121.5";
        QTest::newRow("no position") << Setup::Failure << "fail unknown";
        QTest::newRow("denied") << Setup::Denied << "fail denied";
        QTest::newRow("restricted") << Setup::Restricted << "fail denied";
    }
    void startAnswersTheChosenStateLaterOnTheMainThread() {
        QFETCH(Setup, setup);
        QFETCH(QString, answer);
        LocationManager::setSimulatedLocation(Location(31.2, 121.5));
        if (setup == Setup::Failure) LocationManager::setSimulatedFailure();
        if (setup == Setup::Denied) LocationManager::setSimulatedAuthorizationStatus(Status::Denied);
        if (setup == Setup::Restricted) LocationManager::setSimulatedAuthorizationStatus(Status::Restricted);

        RecordingDelegate page;
        LocationManager manager;
        manager.setDelegate(&page);
        QElapsedTimer clock;
        clock.start();
        manager.startUpdatingLocation();
        QVERIFY(manager.isUpdatingLocation());
        QVERIFY(page.calls.isEmpty()); // never inside the call
        QTRY_COMPARE(page.calls, QStringList{answer});
        // Timed on the timer rate: half a second counted ten times faster.
        QVERIFY2(clock.elapsed() >= Timer::milliseconds(LocationManager::kFixSeconds) - 2,
                 qPrintable(QString::number(clock.elapsed())));
        QVERIFY(page.allOnMainThread);
        QCOMPARE(manager.location().isValid(), setup == Setup::Position);
        QCOMPARE(LocationManager::authorizationRequestCount(), 0);
    }

    void theFirstStartAsksThePersonOnce_data() {
        QTest::addColumn<Status>("answer");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("allowed while in use")
            << Status::AuthorizedWhenInUse << QStringList{"status 4", "fix 30.276,120.153"};
        QTest::newRow("not allowed") << Status::Denied << QStringList{"status 2", "fail denied"};
    }
    void theFirstStartAsksThePersonOnce() {
        QFETCH(Status, answer);
        QFETCH(QStringList, calls);
        LocationManager::setSimulatedAuthorizationStatus(Status::NotDetermined);
        LocationManager::setSimulatedAuthorizationAnswer(answer);
        RecordingDelegate page;
        LocationManager manager;
        manager.setDelegate(&page);
        manager.startUpdatingLocation();
        QCOMPARE(LocationManager::authorizationStatus(), answer);
        QTRY_COMPARE(page.calls, calls);

        manager.stopUpdatingLocation();
        manager.startUpdatingLocation();
        QTRY_COMPARE(page.calls.size(), calls.size() + 2);
        QCOMPARE(page.calls.mid(calls.size()), (QStringList{"stop", calls.last()}));
        QCOMPARE(LocationManager::authorizationRequestCount(), 1);
    }

    void stopDropsTheAnswerOnItsWay() {
        RecordingDelegate page;
        LocationManager manager;
        manager.setDelegate(&page);
        manager.stopUpdatingLocation(); // not updating: nothing to tell
        manager.startUpdatingLocation();
        manager.stopUpdatingLocation();
        QVERIFY(!manager.isUpdatingLocation());
        QVERIFY(page.calls.isEmpty());
        QVERIFY(TestSupport::waitForTimers(&manager)); // the dropped fix's time has come
        QCOMPARE(page.calls, QStringList{"stop"});
    }

    void requestLocationAnswersOnceWithoutUpdating() {
        LocationManager::setSimulatedLocation(Location(22.5, 114.05));
        RecordingDelegate page;
        LocationManager manager;
        manager.setDelegate(&page);
        manager.requestLocation();
        QVERIFY(!manager.isUpdatingLocation());
        QTRY_COMPARE(page.calls, QStringList{"fix 22.5,114.05"});
        QCOMPARE(manager.location().latitude(), 22.5);
        QCOMPARE(LocationManager::fixRequestCount(), 1);
    }

    void aManagerLetGoInItsCallbackOrADelegateGoneFirstIsSafe() {
        RecordingDelegate page;
        page.deleteManagerOnAnswer = true;
        QPointer<LocationManager> released = new LocationManager;
        released->setDelegate(&page);
        released->startUpdatingLocation();
        QTRY_COMPARE(page.calls.size(), 1);
        QVERIFY(released.isNull());

        auto* gone = new RecordingDelegate;
        LocationManager manager;
        manager.setDelegate(gone);
        manager.startUpdatingLocation();
        delete gone;
        QVERIFY(manager.delegate() == nullptr);
        QVERIFY(TestSupport::waitForTimers(&manager));
        QVERIFY(manager.location().isValid()); // the fix came; nobody to tell
    }

    // Set while one manager runs, they outlive it and are what a later manager finds; they do not
    // change the answers; a new process starts from the defaults again.
    void accuracyAndDistanceFilterAreKeptForTheProcess() {
        QCOMPARE(LocationManager::desiredAccuracy(), LocationManager::AccuracyBest);
        QCOMPARE(LocationManager::distanceFilter(), LocationManager::DistanceFilterNone);
        LocationManager::setSimulatedLocation(Location(31.2, 121.5));
        {
            LocationManager first;
            LocationManager::setDesiredAccuracy(LocationManager::AccuracyNearestTenMeters);
            LocationManager::setDistanceFilter(100);
        }
        RecordingDelegate page;
        LocationManager later;
        later.setDelegate(&page);
        later.startUpdatingLocation();
        QTRY_COMPARE(page.calls, QStringList{"fix 31.2,121.5"});
        QCOMPARE(LocationManager::desiredAccuracy(), LocationManager::AccuracyNearestTenMeters);
        QCOMPARE(LocationManager::distanceFilter(), 100.0);

        TestSupport::freshState();
        QCOMPARE(LocationManager::desiredAccuracy(), LocationManager::AccuracyBest);
        QCOMPARE(LocationManager::distanceFilter(), LocationManager::DistanceFilterNone);
    }

    void theSandboxChoosesThroughTheEnvironment_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QStringList>("calls");
        const QStringList home{"fix 30.276,120.153"};
        QTest::newRow("unset") << QByteArray() << Status::AuthorizedWhenInUse << home;
        QTest::newRow("position") << QByteArray(" 39.9, 116.4 ") << Status::AuthorizedWhenInUse
                                  << QStringList{"fix 39.9,116.4"};
        QTest::newRow("failed") << QByteArray("failed") << Status::AuthorizedWhenInUse
                                << QStringList{"fail unknown"};
        QTest::newRow("denied") << QByteArray("denied") << Status::Denied << QStringList{"fail denied"};
        QTest::newRow("restricted") << QByteArray("restricted") << Status::Restricted
                                    << QStringList{"fail denied"};
        QTest::newRow("not determined") << QByteArray("notDetermined") << Status::NotDetermined
                                        << QStringList{"status 4", "fix 30.276,120.153"};
        QTest::newRow("out of range") << QByteArray("95,10") << Status::AuthorizedWhenInUse << home;
        QTest::newRow("garbage") << QByteArray("here") << Status::AuthorizedWhenInUse << home;
    }
    void theSandboxChoosesThroughTheEnvironment() {
        QFETCH(QByteArray, value);
        QFETCH(Status, status);
        QFETCH(QStringList, calls);
        if (!value.isEmpty()) qputenv(LocationManager::kLocationVariable, value);
        if (value == "95,10" || value == "here")
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("NESTWICK_LOCATION=")));
        TestSupport::freshState();
        Timer::setRate(10);
        QCOMPARE(LocationManager::authorizationStatus(), status);
        RecordingDelegate page;
        LocationManager manager;
        manager.setDelegate(&page);
        manager.startUpdatingLocation();
        QTRY_COMPARE(page.calls, calls);
        qunsetenv(LocationManager::kLocationVariable);
    }
};

NW_TEST(LocationManagerTest)

#include "LocationManagerTest.moc"
