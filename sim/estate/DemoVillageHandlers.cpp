/*
 * Finds villages by distance or by name and walks a village's structure one level at a time.
 * nearby() and search() scan the estate's villages and give the same record form; structure()
 * takes a node's level and id and lists its children, whose ids and level a client can send back
 * to go deeper.
 */
#include "sim/estate/DemoVillageHandlers.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

namespace {

// What the estate says when it refuses (code 300).
const QString kBadLocation = QStringLiteral("定位信息有误");
const QString kNoStructure = QStringLiteral("没有找到对应的楼栋信息");

constexpr double kDefaultRadiusKm = 3;
constexpr double kEarthRadiusKm = 6371;

// The haversine formula for the great-circle distance. One degree of latitude gives 6371 * pi /
// 180, about 111.2 km, so the default radius of 3 km spans about 0.027 degrees.
double distanceKm(double lat1, double lng1, double lat2, double lng2) {
    const double dLat = qDegreesToRadians(lat2 - lat1);
    const double dLng = qDegreesToRadians(lng2 - lng1);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(qDegreesToRadians(lat1)) *
                                                                   std::cos(qDegreesToRadians(lat2)) *
                                                                   std::sin(dLng / 2) * std::sin(dLng / 2);
    // Rounding can push the root slightly above 1, where asin() gives NaN; such a village would
    // then fail the radius comparison and drop out.
    return 2 * kEarthRadiusKm * std::asin(std::min(1.0, std::sqrt(a)));
}

QVariantMap villageRecord(const DemoEstate::Village& village) {
    return {{QStringLiteral("id"), village.id},
            {QStringLiteral("des"), village.des},
            {QStringLiteral("pos"), village.pos},
            {QStringLiteral("lat"), village.lat},
            {QStringLiteral("lng"), village.lng}};
}

} // namespace

SimResponse DemoVillageHandlers::nearby(const QVariantMap& fields) {
    const std::optional<double> lat = numberField(fields, QStringLiteral("lat"));
    const std::optional<double> lng = numberField(fields, QStringLiteral("lng"));
    // The limits themselves are valid: latitude 90 and longitude 180 pass. Missing or unreadable
    // numbers are refused in the same way.
    if (!lat || !lng || std::abs(*lat) > 90 || std::abs(*lng) > 180) return refuse(kBadLocation);
    const std::optional<double> given = numberField(fields, QStringLiteral("radius"));
    // A missing, unreadable, zero or negative radius falls back to the default instead of causing
    // a refusal.
    const double radius = given && *given > 0 ? *given : kDefaultRadiusKm;
    QList<QPair<double, DemoEstate::Village>> near;
    for (const DemoEstate::Village& village : m_estate.villages()) {
        // The distance is kept beside the village for sorting and is not part of the reply.
        const double distance = distanceKm(*lat, *lng, village.lat, village.lng);
        if (distance <= radius) near.append({distance, village});
    }
    // A stable sort keeps villages at equal distance in the estate's order.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QVariantList result;
    for (const auto& entry : near)
        result.append(villageRecord(entry.second));
    return ok(result);
}

SimResponse DemoVillageHandlers::search(const QVariantMap& fields) {
    // A missing "des" reads as empty text, which every name contains, so the whole list comes
    // back.
    const QString name = text(fields, QStringLiteral("des")).trimmed();
    QVariantList result;
    for (const DemoEstate::Village& village : m_estate.villages())
        if (village.des.contains(name, Qt::CaseInsensitive)) result.append(villageRecord(village));
    return ok(result);
}

SimResponse DemoVillageHandlers::structure(const QVariantMap& fields) {
    const std::optional<qint64> pid = idField(fields, QStringLiteral("pid"));
    const std::optional<qint64> type = idField(fields, QStringLiteral("type"));
    // The range check must precede the cast to Level below. Houses are outside it, since this path
    // lists what lies below a node.
    if (!pid || !type || *type < int(Level::Village) || *type > int(Level::Floor))
        return refuse(kNoStructure);
    const std::optional<DemoEstate::Node> node = m_estate.node(Level(*type), *pid);
    // An unknown village has its own message; an unknown node of the other levels gets the general
    // one.
    if (!node) return refuse(*type == int(Level::Village) ? DemoEstateService::kNoVillage : kNoStructure);
    QVariantList entries;
    for (const DemoEstate::Node& child : m_estate.children(*node))
        entries.append(QVariantMap{{QStringLiteral("id"), child.id}, {QStringLiteral("des"), child.des}});
    // The children's level is asked of the node rather than computed as type + 1, so the client
    // should use this value for its next request.
    return ok(QVariantMap{{QStringLiteral("type"), int(m_estate.childLevel(*node))},
                          {QStringLiteral("result"), entries}});
}
