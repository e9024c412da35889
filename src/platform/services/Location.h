#pragma once

#include <QDateTime>
#include <QMetaType>

// A position of the phone as the location services give it: a coordinate (degrees, WGS 84) and
// the time it was taken. A default-made location has an invalid coordinate.
class Location final {
public:
    struct Coordinate {
        double latitude = qQNaN();
        double longitude = qQNaN();
        // Both numbers, latitude within ±90 and longitude within ±180.
        bool isValid() const;
    };

    Location() = default;
    Location(double latitude, double longitude, const QDateTime& timestamp = QDateTime::currentDateTimeUtc());

    Coordinate coordinate() const { return m_coordinate; }
    double latitude() const { return m_coordinate.latitude; }
    double longitude() const { return m_coordinate.longitude; }
    QDateTime timestamp() const { return m_timestamp; }
    bool isValid() const { return m_coordinate.isValid(); }

    // The distance in metres over the earth's surface (a sphere of the mean radius).
    double distanceFrom(const Location& other) const;

private:
    Coordinate m_coordinate;
    QDateTime m_timestamp;
};

Q_DECLARE_METATYPE(Location)
