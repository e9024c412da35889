/*
 * Turns a position into an address by looking it up in a table held in memory. A search marks its
 * geocoder as running, notes the position and arms a timer; when that fires, answer() picks the
 * place and hands the result to the completion. The table, the forced error and the list of
 * positions asked about are shared by all geocoders, while the running flag, generation and
 * completion belong to one. Cancelling answers at once and leaves the timer to find its generation
 * out of date.
 */
#include "Geocoder.h"

#include "LocationManager.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Read by answer() when the timer fires, not when the search starts, so places or an error set in
// between still affect a search that is waiting.
struct GeocoderState {
    GeocoderState() {
        // The default position of the location service has an address.
        places.append({Location(LocationManager::kDefaultLatitude, LocationManager::kDefaultLongitude),
                       QStringLiteral("文三路与教工路口"), QStringLiteral("浙江省"), QStringLiteral("杭州市"),
                       QStringLiteral("西湖区"), QStringLiteral("文三路")});
        const QString path = qEnvironmentVariable(Geocoder::kPlacesVariable);
        if (path.isEmpty()) return;
        QString error;
        // A file that can be used replaces the whole table, the default place included. An empty
        // array is such a file: it leaves no places, and valid positions then get kNoResultError.
        if (const auto read = Geocoder::readPlaces(path, &error))
            places = *read;
        else
            Log::write(QStringLiteral("geocoder: %1=%2 not used: %3; the default places are used")
                           .arg(QLatin1String(Geocoder::kPlacesVariable), path, error));
    }

    QList<Placemark> places;
    QString error;
    QList<Location> requested;
};

GeocoderState* geocoderState() {
    return Singleton<GeocoderState>::instance();
}

// Strict on purpose of telling a missing coordinate from 0: an absent key or a quoted "30.2" gives
// false and leaves *value as it was.
bool number(const QJsonObject& object, const QString& key, double* value) {
    const QJsonValue v = object.value(key);
    if (!v.isDouble()) return false;
    *value = v.toDouble();
    return true;
}
} // namespace

Geocoder::Geocoder(QObject* parent)
    : QObject(parent) {}

bool Geocoder::reverseGeocodeLocation(const Location& location, CompletionHandler completion) {
    if (m_running) return false;
    m_running = true;
    m_completion = std::move(completion);
    geocoderState()->requested.append(location);
    // Ties the timer to this search. Search 1 gets generation 1, a cancel raises it to 2 and the
    // next search gets 3; the first timer still fires with 1 and is ignored, although a search is
    // running again.
    const int generation = ++m_generation;
    Timer::after(kAnswerSeconds, this, [this, generation, location] {
        if (generation == m_generation) answer(location);
    });
    return true;
}

void Geocoder::answer(const Location& location) {
    const GeocoderState* s = geocoderState();
    QList<Placemark> found;
    // The forced error comes first, so it also hides kInvalidLocationError.
    QString error = s->error;
    if (error.isEmpty() && !location.isValid()) error = kInvalidLocationError;
    if (error.isEmpty()) {
        const Placemark* nearest = nullptr;
        // Starting at the limit drops places further away without a second test. A place at
        // exactly 1000 metres still matches, and of two equally near places the later in the table
        // wins.
        double nearestMetres = kMatchMetres;
        for (const Placemark& place : s->places) {
            const double metres = location.distanceFrom(place.location);
            if (metres <= nearestMetres) {
                nearest = &place;
                nearestMetres = metres;
            }
        }
        if (nearest) {
            Placemark placemark = *nearest;
            // Only the copy is changed; the table keeps the place's own position for later
            // searches.
            placemark.location = location;
            found.append(placemark);
        } else {
            error = kNoResultError;
        }
    }
    // Cleared before the completion runs, so that the completion can start the next search on this
    // same geocoder.
    m_running = false;
    // The completion may let this geocoder go: nothing touches it afterwards.
    const CompletionHandler completion = std::exchange(m_completion, {});
    if (completion) completion(found, error);
}

void Geocoder::cancelGeocode() {
    if (!m_running) return;
    m_running = false;
    // Without this, a search started right after the cancel would be answered by the old timer,
    // too early and for the old position.
    ++m_generation;
    const CompletionHandler completion = std::exchange(m_completion, {});
    if (completion) completion({}, kCancelledError);
}

void Geocoder::setSimulatedPlaces(const QList<Placemark>& places) {
    geocoderState()->places = places;
}

QList<Placemark> Geocoder::simulatedPlaces() {
    return geocoderState()->places;
}

void Geocoder::setSimulatedError(const QString& error) {
    geocoderState()->error = error;
}

QList<Location> Geocoder::requestedLocations() {
    return geocoderState()->requested;
}

// All or nothing: one bad entry rejects the file, so a caller never gets part of a table.
std::optional<QList<Placemark>> Geocoder::readPlaces(const QString& path, QString* error) {
    auto fail = [error](const QString& text) {
        if (error) *error = text;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return fail(QStringLiteral("cannot be read"));
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
    // Text that does not parse gives a null document, which is no array either, so it ends here
    // too.
    if (!document.isArray()) return fail(QStringLiteral("not a JSON array of places"));
    QList<Placemark> places;
    const QJsonArray array = document.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // An element that is no object becomes an empty one and fails the coordinate check below,
        // reported by its index counted from 0.
        const QJsonObject object = array.at(i).toObject();
        double lat = 0;
        double lng = 0;
        if (!number(object, QStringLiteral("lat"), &lat) || !number(object, QStringLiteral("lng"), &lng) ||
            !Location(lat, lng).isValid())
            return fail(QStringLiteral("place %1 has no valid \"lat\" and \"lng\"").arg(i));
        // Unlike the coordinates, a missing or non-text field is accepted and becomes an empty
        // text.
        auto text = [&object](const char* key) { return object.value(QLatin1String(key)).toString(); };
        places.append({Location(lat, lng), text("name"), text("province"), text("city"), text("district"),
                       text("street")});
    }
    return places;
}
