#pragma once

#include "Placemark.h"

#include <QObject>
#include <QPointer>
#include <functional>

class Geocoder;

// The map service's reverse-geocoding search: the address of a coordinate, answered on the main
// thread to the delegate with an error code (0: found; kResultNotFound: no address there; kError:
// the search failed otherwise). It answers from the same places as the platform's Geocoder.
// A search runs one coordinate at a time: reverseGeoCode() refuses (false, and no answer ever
// comes) while one is running, for an invalid coordinate, and while tests or the sandbox make
// the service refuse (setSimulatedRefusal()).
class MapGeoCodeSearch final : public QObject {
    Q_OBJECT
public:
    enum ErrorCode { kNoError = 0, kResultNotFound = 1, kError = 2 };

    // (search, result, error code); the result is empty unless the code is kNoError.
    using Delegate = std::function<void(MapGeoCodeSearch* search, const Placemark& result, int errorCode)>;

    explicit MapGeoCodeSearch(QObject* parent = nullptr);

    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }

    bool reverseGeoCode(double latitude, double longitude);

    // Test and sandbox side.
    static void setSimulatedRefusal(bool refuses);

private:
    Geocoder* m_geocoder;
    Delegate m_delegate;
};
