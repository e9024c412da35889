#pragma once

#include "Location.h"

// The map service's conversion of a coordinate of another datum into its own (forward only).
// There is no map service here: the conversion adds an offset that tests and the sandbox set
// (setSimulatedOffset(); kDefaultOffset until then, the size of the service's usual shift).
class MapCoordinateConverter final {
public:
    // The kinds of coordinate the service converts from.
    enum CoordinateType { Common = 0, Gps = 1 };

    static constexpr Location::Coordinate kDefaultOffset{0.006, 0.0065};

    static Location::Coordinate convert(Location::Coordinate coordinate, CoordinateType from);

    // Test and sandbox side: degrees of latitude and longitude added by convert().
    static void setSimulatedOffset(Location::Coordinate offset);
};
