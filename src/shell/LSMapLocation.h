#pragma once

#include "platform/services/Location.h"
#include "platform/services/LocationManagerDelegate.h"
#include "platform/services/Placemark.h"

#include <QObject>
#include <QPointer>
#include <functional>

class LocationManager;
class MapGeoCodeSearch;

// The location helper over the map and location client: the current position once, reverse
// geocoding of a coordinate, and the conversion from the client's datum to the common one.
// - startLocationManager(): a new location service (replacing any earlier one); the first
//   position is posted as "addressLocation" (object: the Location), a failure as
//   "errorLocation" (no object); either stops the service, which is then released.
// - beginReverseGeocodeWith(): one search at a time (a new one replaces the running one); the
//   callback hears a found address only; a failed search, or one the client refuses to start,
//   calls nothing.
class LSMapLocation final : public QObject, private LocationManagerDelegate {
    Q_OBJECT
public:
    static inline const QString kAddressLocation = QStringLiteral("addressLocation");
    static inline const QString kErrorLocation = QStringLiteral("errorLocation");

    using ReverseCallback = std::function<void(const Placemark& result)>;

    static LSMapLocation* shareInstancetype();
    LSMapLocation() = default;

    void startLocationManager();
    void stopLocationManager();
    void beginReverseGeocodeWith(Location::Coordinate coordinate, ReverseCallback success);

    // The client's own datum back to the common one: the input mirrored across the client's
    // forward shift, 2·p − forward(p).
    static Location::Coordinate convertToCommonDatum(Location::Coordinate coordinate);

    bool isLocating() const { return !m_locationService.isNull(); }
    bool isGeocoding() const { return !m_geocodesearch.isNull(); }

private:
    void locationManagerDidUpdateLocation(LocationManager* manager, const Location& location) override;
    void locationManagerDidFailWithError(LocationManager* manager, LocationManager::Error error) override;
    void locationManagerDidStopUpdatingLocation(LocationManager* manager) override;

    QPointer<LocationManager> m_locationService;
    QPointer<MapGeoCodeSearch> m_geocodesearch;
    ReverseCallback m_reverseCallback;
};
