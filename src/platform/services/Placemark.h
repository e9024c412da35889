#pragma once

#include "Location.h"

#include <QString>

// An address found for a position by reverse geocoding.
struct Placemark {
    Location location;
    QString name; // the place itself ("文三路与教工路口")
    QString province;
    QString city;
    QString district;
    QString street;
};
