/*
 * Checks coordinates and measures the great-circle distance between two of them with the haversine
 * formula, working in radians.
 */
#include "Location.h"

#include <QtMath>
#include <cmath>

bool Location::Coordinate::isValid() const {
    // Both limits are inclusive; a default coordinate fails because it holds NaN.
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 &&
           std::abs(longitude) <= 180;
}

Location::Location(double latitude, double longitude, const QDateTime& timestamp)
    : m_coordinate{latitude, longitude}
    , m_timestamp(timestamp) {}

double Location::distanceFrom(const Location& other) const {
    constexpr double kEarthRadius = 6371008.8; // metres
    const double lat1 = qDegreesToRadians(latitude());
    const double lat2 = qDegreesToRadians(other.latitude());
    const double dLat = lat2 - lat1;
    const double dLng = qDegreesToRadians(other.longitude() - longitude());
    const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                     std::cos(lat1) * std::cos(lat2) * std::sin(dLng / 2) * std::sin(dLng / 2);
    // For nearly opposite points rounding can lift the root just above 1, where asin would give
    // NaN.
    return 2 * kEarthRadius * std::asin(std::min(1.0, std::sqrt(h)));
}
