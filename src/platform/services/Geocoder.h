#pragma once

#include "Location.h"
#include "Placemark.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// Reverse geocoding: the address of a position. One request at a time per geocoder; the answer
// comes on the main thread, kAnswerSeconds after the call on the platform's timer rate, to the
// completion (dropped with the geocoder).
//
// The addresses come from a small table of places that tests and the sandbox set: a position
// within kMatchMetres of a place gets that place's address (the nearest one), with the position
// asked for as its location; any other position gets no placemark and kNoResultError, as a
// position out at sea does on the phone.
// - setSimulatedPlaces() replaces the table; setSimulatedError() makes every answer fail with that
//   error until it is set back to an empty text.
// - NESTWICK_PLACES names a JSON file that replaces the table at start: an array of objects with
//   "lat", "lng", "name", "province", "city", "district" and "street". Without it the table holds
//   the sandbox's demo estate: 浙江省 杭州市 西湖区 文三路, 文三路与教工路口.
class Geocoder final : public QObject {
    Q_OBJECT
public:
    using CompletionHandler = std::function<void(const QList<Placemark>& placemarks, const QString& error)>;

    static constexpr double kAnswerSeconds = 0.3;
    static constexpr double kMatchMetres = 1000;
    static constexpr const char* kPlacesVariable = "NESTWICK_PLACES";
    static inline const QString kNoResultError = QStringLiteral("no address was found for the position");
    static inline const QString kInvalidLocationError = QStringLiteral("the position is not valid");
    static inline const QString kCancelledError = QStringLiteral("the search was cancelled");

    explicit Geocoder(QObject* parent = nullptr);

    // Starts a search; false (and the completion is never called) while another search of this
    // geocoder is running.
    bool reverseGeocodeLocation(const Location& location, CompletionHandler completion);
    bool isGeocoding() const { return m_running; }
    // Ends the running search: its completion gets no placemark and kCancelledError, at once.
    void cancelGeocode();

    // Test and sandbox side.
    static void setSimulatedPlaces(const QList<Placemark>& places);
    static QList<Placemark> simulatedPlaces();
    static void setSimulatedError(const QString& error);
    // The places read from a NESTWICK_PLACES file; nothing (and *error) when it cannot be used.
    static std::optional<QList<Placemark>> readPlaces(const QString& path, QString* error = nullptr);
    // Every position asked about in this process, oldest first.
    static QList<Location> requestedLocations();

private:
    void answer(const Location& location);

    bool m_running = false;
    int m_generation = 0;
    CompletionHandler m_completion;
};
