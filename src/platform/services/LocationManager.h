#pragma once

#include "Location.h"
#include "platform/foundation/InterfacePointer.h"

#include <QObject>
#include <QString>

class LocationManagerDelegate;

// The phone's location service for one client (a page makes one, sets its delegate and starts
// it). The answers go to the delegate on the main thread, after the call that asked for them has
// returned, kFixSeconds later on the platform's timer rate (Timer).
//
// There is no positioning here: tests and the sandbox choose where the phone is, or that it cannot
// find out, and what the person allowed:
// - setSimulatedLocation() / setSimulatedFailure(): each start (and each requestLocation())
//   delivers that position once, or fails with LocationUnknown. The phone does not move: an
//   updating manager gets no further positions until it is started again.
// - setSimulatedAuthorizationStatus(): the permission as it stands. Denied and Restricted make
//   every start fail with Error::Denied. NotDetermined: the first start (or
//   requestWhenInUseAuthorization()) asks the person, who answers setSimulatedAuthorizationAnswer()
//   (AuthorizedWhenInUse unless set); the delegate hears the new status.
// - NESTWICK_LOCATION sets both at start: "<latitude>,<longitude>" (allowed while in use, at that
//   position), "failed" (allowed, no position), "denied", "restricted" or "notDetermined".
//   Without it the phone is allowed while in use and stands at kDefaultLatitude, kDefaultLongitude
//   (the sandbox's demo estate).
// The desired accuracy and distance filter are kept for the whole process, as the phone's map
// client keeps them; they do not change the answers.
class LocationManager final : public QObject {
    Q_OBJECT
public:
    enum class AuthorizationStatus {
        NotDetermined,
        Restricted,
        Denied,
        AuthorizedAlways,
        AuthorizedWhenInUse
    };
    enum class Error { LocationUnknown, Denied };

    static constexpr double AccuracyBest = -1;
    static constexpr double AccuracyNearestTenMeters = 10;
    static constexpr double DistanceFilterNone = -1;

    static constexpr double kFixSeconds = 0.5;
    static constexpr double kDefaultLatitude = 30.276;
    static constexpr double kDefaultLongitude = 120.153;
    static constexpr const char* kLocationVariable = "NESTWICK_LOCATION";

    explicit LocationManager(QObject* parent = nullptr);
    ~LocationManager() override;

    static AuthorizationStatus authorizationStatus();
    static bool isAuthorized(AuthorizationStatus status);

    static double desiredAccuracy();
    static void setDesiredAccuracy(double metres);
    static double distanceFilter();
    static void setDistanceFilter(double metres);

    // Not owned. An object that is also a QObject is dropped when it is destroyed.
    LocationManagerDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(LocationManagerDelegate* delegate);

    // Asks the person when the status is not determined; otherwise does nothing.
    void requestWhenInUseAuthorization();
    // Starts finding the position; the delegate hears it (or the failure) once. Starting an
    // updating manager again starts a new fix.
    void startUpdatingLocation();
    // Ends the updates (and drops a one-shot answer still on its way): nothing more reaches the
    // delegate but locationManagerDidStopUpdatingLocation, after the call returns, when it was
    // updating.
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return m_updating; }
    // One position (or failure) and no more, without starting the updates.
    void requestLocation();
    // The last position this manager delivered (invalid before the first).
    Location location() const { return m_location; }

    // Test and sandbox side.
    static void setSimulatedLocation(const Location& location);
    static void setSimulatedFailure();
    static void setSimulatedAuthorizationStatus(AuthorizationStatus status);
    static void setSimulatedAuthorizationAnswer(AuthorizationStatus answer);
    // How often the person was asked for the permission in this process.
    static int authorizationRequestCount();
    // Starts and one-shot requests of every manager in this process.
    static int fixRequestCount();

private:
    void askIfNeeded();
    void scheduleFix();
    void deliverFix();

    InterfacePointer<LocationManagerDelegate> m_delegate;
    bool m_updating = false;
    int m_generation = 0; // a stop or a new start drops the answers still on their way
    Location m_location;
};
