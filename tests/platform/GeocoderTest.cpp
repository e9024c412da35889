/*
 * Checks reverse geocoding against a simulated table of places: which placemark or error a
 * position gets, when the answer arrives, and what cancelling, deletion or a places file changes.
 * Searches are given a handler that writes into a GeocodeAnswer on the test's stack, and the test
 * then waits for its call count to rise. The places, the chosen error and the request log belong
 * to the Geocoder class rather than to one geocoder, so the tests depend on init for a common
 * starting state.
 */
#include "platform/services/Geocoder.h"
#include "platform/foundation/Timer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

namespace {
// Counts calls instead of keeping a flag, so that a second answer to the same search would show up
// as 2.
struct GeocodeAnswer {
    int calls = 0;
    QList<Placemark> placemarks;
    QString error;
    bool onMainThread = false;
};

// The handler keeps the bare pointer, so the answer must still exist whenever the geocoder may
// call it.
Geocoder::CompletionHandler recordGeocodeInto(GeocodeAnswer* answer) {
    return [answer](const QList<Placemark>& placemarks, const QString& error) {
        ++answer->calls;
        answer->placemarks = placemarks;
        answer->error = error;
        answer->onMainThread = QThread::currentThread() == qApp->thread();
    };
}

// Only position and name vary; the address parts are fixed, so a test can compare them with
// constants whichever place was found.
Placemark place(double lat, double lng, const QString& name) {
    return {Location(lat, lng),       name,
            QStringLiteral("浙江省"), QStringLiteral("杭州市"),
            QStringLiteral("西湖区"), QStringLiteral("文三路")};
}
} // namespace

class GeocoderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before every test function and every data row. The variable is unset so
    // that a places file named in the environment cannot replace the default table.
    void init() {
        qunsetenv(Geocoder::kPlacesVariable);
        TestSupport::freshState();
        Timer::setRate(10);
    }

    void aPositionGetsTheNearestPlaceWithinReach_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<QString>("name"); // empty: no placemark
        QTest::addColumn<QString>("error");
        // 0.001 degrees of latitude is about 111 m.
        QTest::newRow("on the place") << 30.276 << 120.153 << "路口" << QString();
        // 0.003 degrees from the first place but 0.001 from the second, so the second wins
        // although it comes later in the table.
        QTest::newRow("nearer the second") << 30.279 << 120.153 << "花园" << QString();
        // 0.005 degrees, about 555 m, from the second place still counts; the next row is 0.020
        // degrees, about 2.2 km, away and finds nothing.
        QTest::newRow("just within reach") << 30.285 << 120.153 << "花园" << QString();
        QTest::newRow("out of reach") << 30.300 << 120.153 << QString() << Geocoder::kNoResultError;
        QTest::newRow("not a position") << 91.0 << 0.0 << QString() << Geocoder::kInvalidLocationError;
    }
    void aPositionGetsTheNearestPlaceWithinReach() {
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(QString, name);
        QFETCH(QString, error);
        Geocoder::setSimulatedPlaces(
            {place(30.276, 120.153, QStringLiteral("路口")), place(30.280, 120.153, QStringLiteral("花园"))});
        Geocoder geocoder;
        GeocodeAnswer answer;
        // True means only that the search was accepted: the row with latitude 91 gets it too and
        // learns of its error through the handler.
        QVERIFY(geocoder.reverseGeocodeLocation(Location(lat, lng), recordGeocodeInto(&answer)));
        QVERIFY(geocoder.isGeocoding());
        // The handler must not run inside the call itself; the answer needs the event loop, which
        // QTRY_COMPARE runs below.
        QCOMPARE(answer.calls, 0);
        QTRY_COMPARE(answer.calls, 1);
        QVERIFY(answer.onMainThread);
        QVERIFY(!geocoder.isGeocoding());
        QCOMPARE(answer.error, error);
        QCOMPARE(answer.placemarks.size(), name.isEmpty() ? 0 : 1);
        if (!name.isEmpty()) {
            // first() needs a non-empty list, hence the guard on the rows that expect no
            // placemark.
            const Placemark found = answer.placemarks.first();
            QCOMPARE(found.name, name);
            QCOMPARE(found.province, QStringLiteral("浙江省"));
            QCOMPARE(found.city, QStringLiteral("杭州市"));
            QCOMPARE(found.district, QStringLiteral("西湖区"));
            QCOMPARE(found.street, QStringLiteral("文三路"));
            // For the row at 30.279 this is 30.279, not the 30.280 of the place that gave the
            // name.
            QCOMPARE(found.location.latitude(), lat); // the position asked about
        }
        // Searches that end in an error are logged as well, and a count of 1 holds only if the
        // rows before left nothing in the log.
        QCOMPARE(Geocoder::requestedLocations().size(), 1);
    }

    void theDefaultTableKnowsTheDefaultPosition() {
        Geocoder geocoder;
        GeocodeAnswer answer;
        geocoder.reverseGeocodeLocation(Location(30.276, 120.153), recordGeocodeInto(&answer));
        QTRY_COMPARE(answer.calls, 1);
        QCOMPARE(answer.placemarks.size(), 1);
        QCOMPARE(answer.placemarks.first().name, QStringLiteral("文三路与教工路口"));
    }

    void aChosenErrorFailsEveryAnswerUntilCleared() {
        Geocoder geocoder;
        GeocodeAnswer failed;
        // Set before the search starts, and without naming a geocoder: the error applies to the
        // class.
        Geocoder::setSimulatedError(QStringLiteral("network"));
        geocoder.reverseGeocodeLocation(Location(30.276, 120.153), recordGeocodeInto(&failed));
        QTRY_COMPARE(failed.calls, 1);
        QCOMPARE(failed.error, QStringLiteral("network"));
        QVERIFY(failed.placemarks.isEmpty());
        Geocoder::setSimulatedError(QString());
        // A new answer starts again at 0 calls, so the wait below cannot be met by the failed
        // search.
        GeocodeAnswer found;
        geocoder.reverseGeocodeLocation(Location(30.276, 120.153), recordGeocodeInto(&found));
        QTRY_COMPARE(found.calls, 1);
        QCOMPARE(found.placemarks.size(), 1);
    }

    void oneSearchAtATimeAndCancel() {
        Geocoder geocoder;
        GeocodeAnswer first;
        GeocodeAnswer refused;
        QVERIFY(geocoder.reverseGeocodeLocation(Location(30.276, 120.153), recordGeocodeInto(&first)));
        // The second search is turned down by the return value alone; its handler is never called,
        // as the last check confirms.
        QVERIFY(!geocoder.reverseGeocodeLocation(Location(30.276, 120.153), recordGeocodeInto(&refused)));
        geocoder.cancelGeocode();
        // No event loop has run since cancelGeocode, so the cancelled search is answered within
        // that call, unlike a normal one.
        QCOMPARE(first.calls, 1);
        QCOMPARE(first.error, Geocoder::kCancelledError);
        QVERIFY(!geocoder.isGeocoding());
        QVERIFY(TestSupport::waitForTimers(&geocoder)); // the cancelled answer's time has come
        QCOMPARE(first.calls, 1);
        QCOMPARE(refused.calls, 0);
    }

    void aGeocoderGoneFirstAnswersNobody() {
        GeocodeAnswer answer;
        // On the heap so that it can be destroyed while the search is still pending and the answer
        // it would write to still exists.
        auto* geocoder = new Geocoder;
        geocoder->reverseGeocodeLocation(Location(30.276, 120.153), recordGeocodeInto(&answer));
        delete geocoder; // its answer's timer goes with it
        QVERIFY(TestSupport::runQueued());
        QCOMPARE(answer.calls, 0);
    }

    void theSandboxGivesAPlacesFile_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("name"); // empty: the file is refused and the default kept
        QTest::newRow("one place")
            << QByteArray(R"([{"lat": 22.54, "lng": 114.06, "name": "福田口岸", "province": "广东省",
                              "city": "深圳市", "district": "福田区", "street": "福华路"}])")
            << "福田口岸";
        QTest::newRow("not an array") << QByteArray(R"({"lat": 1})") << QString();
        QTest::newRow("no position") << QByteArray(R"([{"name": "x"}])") << QString();
    }
    void theSandboxGivesAPlacesFile() {
        QFETCH(QByteArray, json);
        QFETCH(QString, name);
        const QString path = TestSupport::dataRoot() + QStringLiteral("/places.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(json);
        // Closing writes out what is buffered, before readPlaces opens the same path.
        file.close();
        QString error;
        const auto read = Geocoder::readPlaces(path, &error);
        // Exactly one of the two is set: places without an error text, or an error text without
        // places.
        QCOMPARE(read.has_value(), !name.isEmpty());
        QCOMPARE(error.isEmpty(), !name.isEmpty());

        qputenv(Geocoder::kPlacesVariable, path.toLocal8Bit());
        // Must come before the call that logs. It also makes the message a requirement, since Qt
        // Test fails a test whose expected message never arrives.
        if (name.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("NESTWICK_PLACES=")));
        const QList<Placemark> places = Geocoder::simulatedPlaces();
        // Unset before the comparisons, because a failed QCOMPARE returns at once and would leave
        // the variable set.
        qunsetenv(Geocoder::kPlacesVariable);
        // The default table and the valid file both hold one place, so the size cannot tell them
        // apart; the name does.
        QCOMPARE(places.size(), 1);
        QCOMPARE(places.first().name, name.isEmpty() ? QStringLiteral("文三路与教工路口") : name);
        if (!name.isEmpty()) QCOMPARE(places.first().street, QStringLiteral("福华路"));
    }
};

NW_TEST(GeocoderTest)

#include "GeocoderTest.moc"
