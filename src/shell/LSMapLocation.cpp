/*
 * Runs a location service and a geocode search, each created anew per request as a child of this
 * object and held in a QPointer. Positions and failures go out as notifications, addresses through
 * the one stored callback. A position or a failure asks the service to stop, and the stop report
 * releases it.
 */
#include "LSMapLocation.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/services/LocationManager.h"
#include "platform/services/MapCoordinateConverter.h"
#include "platform/services/MapGeoCodeSearch.h"

LSMapLocation* LSMapLocation::shareInstancetype() {
    return Singleton<LSMapLocation>::instance();
}

void LSMapLocation::startLocationManager() {
    if (m_locationService) {
        // The delegate goes first: after deleteLater() the old service lives on until the event
        // loop runs and could still report here.
        m_locationService->setDelegate(nullptr);
        m_locationService->deleteLater();
    }
    m_locationService = new LocationManager(this);
    m_locationService->setDelegate(this);
    m_locationService->startUpdatingLocation();
}

void LSMapLocation::stopLocationManager() {
    if (m_locationService) m_locationService->stopUpdatingLocation();
}

void LSMapLocation::locationManagerDidUpdateLocation(LocationManager*, const Location& location) {
    NotificationCenter::defaultCenter()->post(kAddressLocation, QVariant::fromValue(location));
    stopLocationManager();
}

void LSMapLocation::locationManagerDidFailWithError(LocationManager*, LocationManager::Error) {
    NotificationCenter::defaultCenter()->post(kErrorLocation);
    stopLocationManager();
}

void LSMapLocation::locationManagerDidStopUpdatingLocation(LocationManager* manager) {
    // A late stop report from a service that has already been replaced must not release the
    // current one.
    if (manager != m_locationService) return;
    m_locationService->setDelegate(nullptr);
    m_locationService->deleteLater();
    m_locationService = nullptr;
}

void LSMapLocation::beginReverseGeocodeWith(Location::Coordinate coordinate, ReverseCallback success) {
    delete m_geocodesearch;
    m_reverseCallback = std::move(success);
    m_geocodesearch = new MapGeoCodeSearch(this);
    m_geocodesearch->setDelegate([this](MapGeoCodeSearch* search, const Placemark& result, int errorCode) {
        if (search != m_geocodesearch) return;
        // The callback is moved out and the members are cleared before it runs, so it may start
        // the next search without losing that search's state.
        ReverseCallback callback = std::move(m_reverseCallback);
        m_reverseCallback = nullptr;
        search->setDelegate(nullptr);
        search->deleteLater();
        m_geocodesearch = nullptr;
        if (errorCode == MapGeoCodeSearch::kNoError && callback) callback(result);
    });
    if (m_geocodesearch->reverseGeoCode(coordinate.latitude, coordinate.longitude)) return;
    // Dropping the refused search makes isGeocoding() answer false again.
    delete m_geocodesearch;
    m_reverseCallback = nullptr;
}

Location::Coordinate LSMapLocation::convertToCommonDatum(Location::Coordinate coordinate) {
    const Location::Coordinate forward =
        MapCoordinateConverter::convert(coordinate, MapCoordinateConverter::Gps);
    // With latitude 30.000 and forward 30.002 this gives 29.998. The result is as good as the
    // shift is equal at both points.
    return {2 * coordinate.latitude - forward.latitude, 2 * coordinate.longitude - forward.longitude};
}
