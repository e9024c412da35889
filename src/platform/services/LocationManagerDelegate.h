/*
 * Gives each report of a location manager an empty default, so a client overrides just the ones it
 * needs. A fix ends in either an update or an error, while permission and stop reports come
 * separately.
 */
#pragma once

#include "Location.h"
#include "LocationManager.h"

// What a location manager tells its delegate, on the main thread. Every operation is optional.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;

    virtual void locationManagerDidUpdateLocation(LocationManager* manager, const Location& location) {
        (void)manager;
        (void)location;
    }
    // The manager's updating flag stays as it was after a failure.
    virtual void locationManagerDidFailWithError(LocationManager* manager, LocationManager::Error error) {
        (void)manager;
        (void)error;
    }
    virtual void locationManagerDidChangeAuthorization(LocationManager* manager,
                                                       LocationManager::AuthorizationStatus status) {
        (void)manager;
        (void)status;
    }
    // Not sent when only a one-shot request was dropped.
    virtual void locationManagerDidStopUpdatingLocation(LocationManager* manager) { (void)manager; }
};
