/*
 * Answers location requests from one simulated state shared by the process. A start or a one-shot
 * request first settles the permission in askIfNeeded and then schedules a fix; when its timer
 * runs, deliverFix reads the state as it stands at that moment and reports a position or an error.
 * Each manager keeps its own delegate, updating flag, last position and generation number, and a
 * stop or a newer request raises that number to silence a fix still on its way.
 */
#include "LocationManager.h"

#include "LocationManagerDelegate.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"

#include <QTimer>

namespace {
using LocationAuthorization = LocationManager::AuthorizationStatus;

// Where the phone is and what the person allowed: one state for every manager of the process.
struct LocationState {
    LocationState() {
        // An unset or blank variable counts as no choice and is not logged.
        const QString value = qEnvironmentVariable(LocationManager::kLocationVariable).trimmed();
        if (!value.isEmpty() && !apply(value))
            Log::write(QStringLiteral("location: %1=%2 is not \"<latitude>,<longitude>\", \"failed\", "
                                      "\"denied\", \"restricted\" or \"notDetermined\"; the default is used")
                           .arg(QLatin1String(LocationManager::kLocationVariable), value));
    }

    // Changes nothing when it returns false, so the defaults survive a bad value. The words match
    // in any letter case.
    bool apply(const QString& value) {
        const QString word = value.toLower();
        if (word == QLatin1String("denied")) {
            status = LocationAuthorization::Denied;
        } else if (word == QLatin1String("restricted")) {
            status = LocationAuthorization::Restricted;
        } else if (word == QLatin1String("notdetermined")) {
            status = LocationAuthorization::NotDetermined;
        } else if (word == QLatin1String("failed")) {
            failed = true;
        } else {
            const QStringList parts = value.split(QLatin1Char(','));
            bool latOk = false;
            bool lngOk = false;
            // value() gives an empty string for a missing part, so text without a comma fails the
            // number check instead of reading past the list. "30.5, 120" is accepted, "95,10" is
            // refused for its latitude and "1,2,3" for its count.
            const double lat = parts.value(0).trimmed().toDouble(&latOk);
            const double lng = parts.value(1).trimmed().toDouble(&lngOk);
            const Location place(lat, lng);
            if (parts.size() != 2 || !latOk || !lngOk || !place.isValid()) return false;
            location = place;
        }
        return true;
    }

    LocationAuthorization status = LocationAuthorization::AuthorizedWhenInUse;
    // Copied into status when a manager asks while that is NotDetermined; setting it alone changes
    // no permission.
    LocationAuthorization answer = LocationAuthorization::AuthorizedWhenInUse;
    Location location{LocationManager::kDefaultLatitude, LocationManager::kDefaultLongitude};
    // Outranks the position in deliverFix until a new simulated position clears it.
    bool failed = false;
    double desiredAccuracy = LocationManager::AccuracyBest;
    double distanceFilter = LocationManager::DistanceFilterNone;
    int authorizationRequests = 0;
    int fixRequests = 0;
};

LocationState* locationState() {
    return Singleton<LocationState>::instance();
}
} // namespace

LocationManager::LocationManager(QObject* parent)
    : QObject(parent) {}

LocationManager::~LocationManager() = default;

void LocationManager::setDelegate(LocationManagerDelegate* delegate) {
    m_delegate = delegate;
}

LocationManager::AuthorizationStatus LocationManager::authorizationStatus() {
    return locationState()->status;
}

bool LocationManager::isAuthorized(AuthorizationStatus status) {
    return status == LocationAuthorization::AuthorizedAlways ||
           status == LocationAuthorization::AuthorizedWhenInUse;
}

double LocationManager::desiredAccuracy() {
    return locationState()->desiredAccuracy;
}

void LocationManager::setDesiredAccuracy(double metres) {
    locationState()->desiredAccuracy = metres;
}

double LocationManager::distanceFilter() {
    return locationState()->distanceFilter;
}

void LocationManager::setDistanceFilter(double metres) {
    locationState()->distanceFilter = metres;
}

void LocationManager::requestWhenInUseAuthorization() {
    askIfNeeded();
}

void LocationManager::askIfNeeded() {
    LocationState* s = locationState();
    // With a settled status, allowed or not, nothing is asked, counted or reported.
    if (s->status != LocationAuthorization::NotDetermined) return;
    ++s->authorizationRequests;
    s->status = s->answer;
    Log::write(QStringLiteral("location: permission asked for, answered %1")
                   .arg(isAuthorized(s->answer) ? QStringLiteral("allowed") : QStringLiteral("not allowed")));
    // The new status holds as soon as the call returns; only the news waits for the event loop.
    // Keeping the answer by value means the delegate hears this one even if the state is changed
    // in between.
    const LocationAuthorization answered = s->status;
    QTimer::singleShot(0, this, [this, answered] {
        if (LocationManagerDelegate* d = m_delegate.get())
            d->locationManagerDidChangeAuthorization(this, answered);
    });
}

void LocationManager::startUpdatingLocation() {
    askIfNeeded();
    m_updating = true;
    scheduleFix();
}

// Shares the generation with the updates, so a request made while a fix is pending replaces that
// fix, and one answer comes instead of two.
void LocationManager::requestLocation() {
    askIfNeeded();
    scheduleFix();
}

void LocationManager::stopUpdatingLocation() {
    // Raised before the check below so that a pending one-shot request is dropped too, although no
    // stop is reported for it.
    ++m_generation;
    if (!m_updating) return;
    m_updating = false;
    // Later, so that a delegate may let the manager go when it hears of the stop.
    QTimer::singleShot(0, this, [this] {
        if (LocationManagerDelegate* d = m_delegate.get()) d->locationManagerDidStopUpdatingLocation(this);
    });
}

void LocationManager::scheduleFix() {
    ++locationState()->fixRequests;
    // Two quick starts on a new manager take generations 1 and 2; the first timer then finds 2
    // where it expects 1 and does nothing. Both still count as fix requests.
    const int generation = ++m_generation;
    Timer::after(kFixSeconds, this, [this, generation] {
        if (generation == m_generation) deliverFix();
    });
}

void LocationManager::deliverFix() {
    // The delegate may let this manager go in its callback: nothing touches it afterwards.
    const LocationState* s = locationState();
    LocationManagerDelegate* d = m_delegate.get();
    // Permission is checked before the failure flag, so a refusal hides a missing position. A
    // status that is still NotDetermined also ends as Denied.
    if (!isAuthorized(s->status)) {
        if (d) d->locationManagerDidFailWithError(this, Error::Denied);
        return;
    }
    if (s->failed || !s->location.isValid()) {
        if (d) d->locationManagerDidFailWithError(this, Error::LocationUnknown);
        return;
    }
    // Building a new Location stamps it with the time of delivery, not the time the simulated
    // place was set. It is stored first so that location() already gives it inside the callback.
    m_location = Location(s->location.latitude(), s->location.longitude());
    if (d) d->locationManagerDidUpdateLocation(this, m_location);
}

void LocationManager::setSimulatedLocation(const Location& location) {
    locationState()->location = location;
    locationState()->failed = false;
}

void LocationManager::setSimulatedFailure() {
    locationState()->failed = true;
}

void LocationManager::setSimulatedAuthorizationStatus(AuthorizationStatus status) {
    // Tells no delegate; the change callback comes from askIfNeeded alone.
    locationState()->status = status;
}

void LocationManager::setSimulatedAuthorizationAnswer(AuthorizationStatus answer) {
    locationState()->answer = answer;
}

int LocationManager::authorizationRequestCount() {
    return locationState()->authorizationRequests;
}

int LocationManager::fixRequestCount() {
    return locationState()->fixRequests;
}
