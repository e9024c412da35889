/*
 * Lists an account's owner verification requests and takes new ones, with all state kept in the
 * DemoEstate passed in. Listing starts from the house a request stores and climbs parent by parent
 * to collect the names. Submitting goes the other way: it checks that the ids sent form one chain
 * from village to house, then stores only the house id. That is enough, because the levels above
 * can be found again from the house.
 */
#include "sim/estate/DemoOwnerAudits.h"

#include "platform/foundation/Foundation.h"

#include <QStringList>
#include <algorithm>

namespace {

using Level = DemoEstate::Level;

const QString kIncomplete = QStringLiteral("请填写完整的认证信息");
const QString kAlreadyPending = QStringLiteral("该房间已有待审核的认证申请");

// A request field as text without surrounding blanks; a repeated field gives its first value.
QString trimmedText(const QVariantMap& fields, const QString& key) {
    const QVariant value = fields.value(key);
    // An empty list gives an empty text here, which submit treats as a field not filled in.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().value(0);
    return value.toString().trimmed();
}

// Eleven decimal digits of any script.
bool hasElevenDigits(const QString& text) {
    return text.size() == 11 && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The node's name, or nothing when there is no such node.
QString nameOf(const DemoEstate& estate, Level level, qint64 id) {
    const std::optional<DemoEstate::Node> node = estate.node(level, id);
    return node ? node->des : QString();
}

// Whether the ids name one chain of the structure down to the house.
bool namesOneRoom(const DemoEstate& estate, const QVariantMap& fields) {
    // Looks the node up by number but compares its parent as text, so a parent id must be written
    // as the estate prints it: "7" matches parent 7, "07" does not. An id that is no number is
    // looked up as 0 and then rejected through ok.
    const auto parentIs = [&estate](Level level, const QString& id, const QString& parentId) {
        bool ok = false;
        const std::optional<DemoEstate::Node> node = estate.node(level, id.toLongLong(&ok));
        return ok && node && QString::number(node->parentId) == parentId;
    };
    const QString village = trimmedText(fields, QStringLiteral("villageId"));
    const QString phase = trimmedText(fields, QStringLiteral("verId"));
    const QString building = trimmedText(fields, QStringLiteral("buildingId"));
    // The conversion is unchecked because the next level compares its parent with the text itself:
    // "x" is looked up as 0 but can never equal a printed id.
    const std::optional<DemoEstate::Village> v = estate.village(village.toLongLong());
    if (!v) return false;
    // With phases the chain is village, phase, building. Without them the building hangs directly
    // below the village and the phase must be sent as "0", since submit refuses an empty field.
    const bool top =
        v->hasPhases ? parentIs(Level::Phase, phase, village) && parentIs(Level::Building, building, phase)
                     : phase == QLatin1String("0") && parentIs(Level::Building, building, village);
    return top && parentIs(Level::Unit, trimmedText(fields, QStringLiteral("unitId")), building) &&
           parentIs(Level::Floor, trimmedText(fields, QStringLiteral("floorId")),
                    trimmedText(fields, QStringLiteral("unitId"))) &&
           parentIs(Level::House, trimmedText(fields, QStringLiteral("houseId")),
                    trimmedText(fields, QStringLiteral("floorId")));
}

QVariant orNull(const QString& text) {
    return text.isEmpty() ? Foundation::null() : QVariant(text);
}

} // namespace

namespace DemoOwnerAudits {

QVariantList list(const DemoEstate& estate, qint64 uid) {
    QVariantList out;
    for (const DemoEstate::OwnerAudit& audit : estate.ownerAuditsOf(uid)) {
        const std::optional<DemoEstate::Node> house = estate.node(Level::House, audit.hid);
        // A request whose house the estate does not know is left out, while a missing level above
        // the house only leaves its name empty.
        if (!house) continue;
        const std::optional<DemoEstate::Node> floor = estate.node(Level::Floor, house->parentId);
        const std::optional<DemoEstate::Node> unit =
            floor ? estate.node(Level::Unit, floor->parentId) : std::nullopt;
        const std::optional<DemoEstate::Node> building =
            unit ? estate.node(Level::Building, unit->parentId) : std::nullopt;
        const std::optional<DemoEstate::Village> village = estate.village(house->villageId);
        QString buildingName = building ? building->des : QString();
        // Only with phases is the building's parent a phase. Its name goes in front without a
        // separator: "P1" and "B2" give "P1B2".
        if (building && village && village->hasPhases)
            buildingName.prepend(nameOf(estate, Level::Phase, building->parentId));
        // Prepending reverses the order in which the estate gives the requests. The reason is
        // shown only for audit 2 and is null for any other state, even if one is stored.
        out.prepend(QVariantMap{
            {QStringLiteral("id"), audit.id},
            {QStringLiteral("villageName"), village ? village->des : QString()},
            {QStringLiteral("buildingName"), buildingName},
            {QStringLiteral("unitName"), unit ? unit->des : QString()},
            {QStringLiteral("floorName"), floor ? floor->des : QString()},
            {QStringLiteral("houseName"), house->des},
            {QStringLiteral("auditorName"), orNull(audit.auditorName)},
            {QStringLiteral("ownerName"), audit.ownerName},
            {QStringLiteral("phoneOne"), audit.phone},
            {QStringLiteral("createTime"), audit.createTime},
            {QStringLiteral("audit"), audit.audit},
            {QStringLiteral("reason"), audit.audit == 2 ? orNull(audit.reason) : Foundation::null()}});
    }
    return out;
}

// Gives the refusal, or nothing once the request is stored. The checks run from the cheap ones on
// the fields to those that search the estate, and the first failure decides the answer.
std::optional<QString> submit(DemoEstate& estate, qint64 uid, const QVariantMap& fields,
                              const QDateTime& now) {
    const QStringList keys{QStringLiteral("villageId"),  QStringLiteral("verId"),
                           QStringLiteral("buildingId"), QStringLiteral("unitId"),
                           QStringLiteral("floorId"),    QStringLiteral("houseId"),
                           QStringLiteral("ownerName"),  QStringLiteral("phone")};
    for (const QString& key : keys)
        if (trimmedText(fields, key).isEmpty()) return kIncomplete;
    const QString phone = trimmedText(fields, QStringLiteral("phone"));
    if (!hasElevenDigits(phone)) return DemoEstate::kBadPhone;
    if (!namesOneRoom(estate, fields)) return DemoEstate::kNoHouse;
    // namesOneRoom has already shown that this id is a number and names a house.
    const qint64 hid = trimmedText(fields, QStringLiteral("houseId")).toLongLong();
    const QList<DemoEstate::OwnerAudit> made = estate.ownerAuditsOf(uid);
    // Only a request by the same account for the same house with audit 0 blocks a new one; after a
    // decision the account may ask again.
    if (std::any_of(made.cbegin(), made.cend(),
                    [hid](const DemoEstate::OwnerAudit& a) { return a.hid == hid && a.audit == 0; }))
        return kAlreadyPending;
    DemoEstate::OwnerAudit audit;
    audit.uid = uid;
    audit.hid = hid;
    audit.ownerName = trimmedText(fields, QStringLiteral("ownerName"));
    audit.phone = phone;
    audit.createTime = DemoEstate::estateTime(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    estate.addOwnerAudit(audit);
    return std::nullopt;
}

} // namespace DemoOwnerAudits
