/*
 * Runs the shell helpers against simulated platform services and checks what they give back. Each
 * test sets up the simulated answer first, then calls the helper and compares its return value,
 * the notifications it posts or what its callback receives. The location and geocoding answers
 * arrive later, so those tests poll until the helper reports that it is idle.
 */
#include "platform/app/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/services/Geocoder.h"
#include "platform/services/LocationManager.h"
#include "platform/services/MapCoordinateConverter.h"
#include "platform/services/MapGeoCodeSearch.h"
#include "shell/LSMapLocation.h"
#include "shell/LSVersionHelper.h"
#include "support/TestSupport.h"

#include <QTest>

namespace {
Placemark place(double lat, double lng, const QString& name) {
    Placemark p;
    p.location = Location(lat, lng);
    p.name = name;
    p.city = QStringLiteral("杭州市");
    return p;
}

// The names of the notifications posted, with the object's position when it is a location.
struct Posted {
    QStringList names;
    QList<Location> locations;
    // Declared last and so destroyed first, while the lists the callbacks write to still exist. As
    // a QObject it also keeps Posted from being copied, which matters because the callbacks
    // capture this.
    QObject context;
    Posted() {
        for (const QString& name : {LSMapLocation::kAddressLocation, LSMapLocation::kErrorLocation})
            NotificationCenter::defaultCenter()->addObserver(&context, name, [this](const Notification& n) {
                names << n.name;
                // A notification without a position adds only its name, so locations can be
                // shorter than names.
                if (n.object.canConvert<Location>()) locations << n.object.value<Location>();
            });
    }
};
} // namespace

class CoreHelpersTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        TestSupport::freshState();
        Timer::setRate(20);
    }

    void versionKinds_data() {
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<std::optional<QString>>("number");
        QTest::newRow("0: short version") << qint64(0) << std::optional<QString>(QStringLiteral("4.1.0"));
        QTest::newRow("1: build") << qint64(1) << std::optional<QString>(QStringLiteral("410"));
        // Kinds other than 0 and 1 expect an empty optional, not an empty string.
        QTest::newRow("2: none") << qint64(2) << std::optional<QString>();
        QTest::newRow("-1: none") << qint64(-1) << std::optional<QString>();
    }
    void versionKinds() {
        QFETCH(qint64, kind);
        QFETCH(std::optional<QString>, number);
        // Both numbers are set for each row, so reading the wrong key shows: kind 1 must give 410,
        // not 4.1.0.
        Bundle::mainBundle()->setInfoDictionaryValue(QLatin1String(Bundle::ShortVersionStringKey), "4.1.0");
        Bundle::mainBundle()->setInfoDictionaryValue(QLatin1String(Bundle::VersionKey), "410");
        QCOMPARE(LSVersionHelper::defaultHelper()->getVersionNumber(kind), number);
    }

    void locatesOnceThenStops() {
        Posted posted;
        LocationManager::setSimulatedLocation(Location(30.1, 120.2));
        LSMapLocation::shareInstancetype()->startLocationManager();
        QTRY_COMPARE(posted.names, QStringList{LSMapLocation::kAddressLocation});
        QCOMPARE(posted.locations.first().latitude(), 30.1);
        QTRY_VERIFY(!LSMapLocation::shareInstancetype()->isLocating());

        LocationManager::setSimulatedFailure();
        LSMapLocation::shareInstancetype()->startLocationManager();
        // The list still holds the name from the first run, so the second run's outcome is the
        // second entry.
        QTRY_COMPARE(posted.names.size(), 2);
        QCOMPARE(posted.names.last(), LSMapLocation::kErrorLocation);
        QTRY_VERIFY(!LSMapLocation::shareInstancetype()->isLocating());
    }

    void reverseGeocoding_data() {
        QTest::addColumn<double>("lat");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("a known place") << 30.2 << false << QStringList{"文一路口"};
        QTest::newRow("no address there: nothing") << 10.0 << false << QStringList{};
        // Same latitude as the first row, so only the refusal can silence the callback.
        QTest::newRow("the client refuses: nothing") << 30.2 << true << QStringList{};
    }
    void reverseGeocoding() {
        QFETCH(double, lat);
        QFETCH(bool, refused);
        QFETCH(QStringList, heard);
        Geocoder::setSimulatedPlaces({place(30.2, 120.1, QStringLiteral("文一路口"))});
        // Set for rows without a refusal too, so each row states its own value.
        MapGeoCodeSearch::setSimulatedRefusal(refused);
        QStringList names;
        LSMapLocation* helper = LSMapLocation::shareInstancetype();
        helper->beginReverseGeocodeWith({lat, 120.1}, [&](const Placemark& result) { names << result.name; });
        // Two rows expect no callback at all, so the wait watches the helper's state instead of
        // names.
        QTRY_VERIFY(!helper->isGeocoding()); // answered (or refused) and released
        QCOMPARE(names, heard);
    }

    void commonDatumMirrorsTheForwardShift() {
        // The two offsets differ in size and sign, so swapped axes would show. The conversion
        // subtracts them: 30.0 becomes 29.996 and 120.0 becomes 120.002.
        MapCoordinateConverter::setSimulatedOffset({0.004, -0.002});
        const Location::Coordinate common = LSMapLocation::convertToCommonDatum({30.0, 120.0});
        QCOMPARE(common.latitude, 30.0 - 0.004);
        QCOMPARE(common.longitude, 120.0 + 0.002);
    }
};

NW_TEST(CoreHelpersTest)
#include "CoreHelpersTest.moc"
