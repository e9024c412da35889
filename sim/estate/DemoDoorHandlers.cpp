/*
 * Answers the two door requests of a village's residents. Both read "vid" from the request, fetch
 * a copy of that village from the estate and ask DemoEstateService which villages the account
 * belongs to. Opening a door also spends one packet of its prize: the estate holds how many a door
 * has, m_given holds how many it has handed out. That count lives in this object alone, so it
 * starts at zero with each new one.
 */
#include "sim/estate/DemoDoorHandlers.h"

#include "platform/foundation/Log.h"
#include "sim/estate/DemoPrizeFiles.h"

#include <QJsonObject>

namespace {

// What the estate says when it refuses (code 300).
const QString kNoHouseThere = QStringLiteral("您在该小区没有绑定房屋，无法开门");
const QString kNotThisVillagesDoor = QStringLiteral("该门禁不属于当前小区");

} // namespace

SimResponse DemoDoorHandlers::doors(const Account& account, const QVariantMap& fields) {
    const std::optional<DemoEstate::Village> place = village(fields);
    if (!place) return refuse(DemoEstateService::kNoVillage);
    QVariantList result;
    // For a known village, someone without a house there gets a success with an empty list, while
    // openDoor refuses the same person.
    if (isResident(account.id, place->id)) {
        for (const DemoEstate::Door& door : place->doors)
            result.append(QVariantMap{{QStringLiteral("did"), door.did},
                                      {QStringLiteral("des"), door.des},
                                      {QStringLiteral("type"), door.type},
                                      {QStringLiteral("species"), door.species},
                                      {QStringLiteral("phone"), door.phone}});
    }
    return ok(result);
}

SimResponse DemoDoorHandlers::openDoor(const Account& account, const QVariantMap& fields) {
    const std::optional<DemoEstate::Village> place = village(fields);
    if (!place) return refuse(DemoEstateService::kNoVillage);
    if (!isResident(account.id, place->id)) return refuse(kNoHouseThere);
    // Without a usable "did" the loop skips each door, so the request ends in the same refusal as
    // a door of another village.
    const std::optional<qint64> did = idField(fields, QStringLiteral("did"));
    for (const DemoEstate::Door& door : place->doors) {
        if (!did || door.did != *did) continue;
        // A packet is given once: with the door's last one gone, the opening wins nothing.
        int& given = m_given[door.did];
        // With 2 packets the first two openings see 0 and 1 and win; the third sees 2 and gets
        // nulls. A door not opened before starts at 0, because QHash creates the missing entry
        // with that value.
        const bool packetLeft = given < door.packets;
        if (packetLeft) ++given;
        const QJsonObject prize = packetLeft ? DemoPrizeFiles::expand(door.prize, m_service.origin())
                                             : QJsonObject{{QStringLiteral("card"), QJsonValue::Null},
                                                           {QStringLiteral("cash"), QJsonValue::Null}};
        QStringList won;
        // A null card or cash is not an object, so it is neither logged as won nor paid.
        if (prize.value(QStringLiteral("card")).isObject()) won << QStringLiteral("a coupon");
        if (prize.value(QStringLiteral("cash")).isObject()) {
            // "现金已存入您的钱包": the cash is in the wallet's records and total from now on.
            const double yuan =
                prize.value(QStringLiteral("cash")).toObject().value(QStringLiteral("price")).toDouble();
            m_service.payCashPrize(account.id, yuan);
            won << QStringLiteral("%1 yuan in cash").arg(yuan);
        }
        Log::write(QStringLiteral("demo estate: %1 opened %2 (%3) over the network, won %4")
                       .arg(account.username, door.des)
                       .arg(door.did)
                       .arg(won.isEmpty() ? QStringLiteral("nothing") : won.join(QStringLiteral(" and "))));
        // The answer is the same expanded prize that was paid and logged, so the three agree.
        return ok(prize.toVariantMap());
    }
    return refuse(kNotThisVillagesDoor);
}

std::optional<DemoEstate::Village> DemoDoorHandlers::village(const QVariantMap& fields) const {
    const std::optional<qint64> vid = idField(fields, QStringLiteral("vid"));
    return vid ? m_estate.village(*vid) : std::nullopt;
}

bool DemoDoorHandlers::isResident(qint64 uid, qint64 vid) const {
    return m_service.villagesOf(uid).contains(vid);
}
