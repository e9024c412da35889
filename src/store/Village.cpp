/*
 * Turns the stored dictionary of a village into a Village and back, using the same four keys both
 * ways, so what stored() writes fromStored() can read.
 */
#include "Village.h"

#include "platform/foundation/Values.h"

namespace {
const QString kId = QStringLiteral("vid");
const QString kName = QStringLiteral("des");
const QString kLatitude = QStringLiteral("lat");
const QString kLongitude = QStringLiteral("lng");
} // namespace

Village::Village(const QString& id, const QString& name, const QString& latitude, const QString& longitude)
    : m_id(id)
    , m_name(name)
    , m_latitude(latitude)
    , m_longitude(longitude) {}

Village Village::fromStored(const QVariantMap& stored) {
    return Village(Values::textOrEmpty(stored, kId), Values::text(stored, kName),
                   Values::text(stored, kLatitude), Values::text(stored, kLongitude));
}

QVariantMap Village::stored() const {
    // Holds all four keys even when a text is null or empty.
    return {{kId, m_id}, {kName, m_name}, {kLatitude, m_latitude}, {kLongitude, m_longitude}};
}
