#include "MapGeoCodeSearch.h"

#include "Geocoder.h"
#include "platform/foundation/Singleton.h"

namespace {
// The test side's settings, back to their defaults when tests reset the singletons.
struct MapServiceState {
    bool refuses = false;
};

MapServiceState* mapServiceState() {
    return Singleton<MapServiceState>::instance();
}
} // namespace

MapGeoCodeSearch::MapGeoCodeSearch(QObject* parent)
    : QObject(parent)
    , m_geocoder(new Geocoder(this)) {}

void MapGeoCodeSearch::setSimulatedRefusal(bool refuses) {
    mapServiceState()->refuses = refuses;
}

bool MapGeoCodeSearch::reverseGeoCode(double latitude, double longitude) {
    const Location location(latitude, longitude);
    if (mapServiceState()->refuses || !location.isValid()) return false;
    return m_geocoder->reverseGeocodeLocation(
        location, [this](const QList<Placemark>& placemarks, const QString& error) {
            int code = kNoError;
            if (placemarks.isEmpty()) code = error == Geocoder::kNoResultError ? kResultNotFound : kError;
            // The delegate may drop this search: call a copy.
            const Delegate delegate = m_delegate;
            if (delegate) delegate(this, code == kNoError ? placemarks.first() : Placemark(), code);
        });
}
