#pragma once

#include "sim/estate/DemoEstate.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The estate office's owner verification in the demo estate: the requests an account made
// ("owner/audit/info") and a new request ("upload/owner/info").
namespace DemoOwnerAudits {

// The account's requests, newest first, as the list gives them: "id", "villageName",
// "buildingName" (with the phase, where the village has phases), "unitName", "floorName",
// "houseName", "auditorName" (null while pending), "ownerName", "phoneOne", "createTime", "audit"
// and "reason" (null unless refused).
QVariantList list(const DemoEstate& estate, qint64 uid);

// Takes a request of the account: "villageId", "verId" (the phase, "0" in a village without
// phases), "buildingId", "unitId", "floorId", "houseId", "ownerName" and "phone", which must name
// one room of the estate's structure; it is then pending, made at `now`. The refusal, or nothing.
std::optional<QString> submit(DemoEstate& estate, qint64 uid, const QVariantMap& fields,
                              const QDateTime& now);

} // namespace DemoOwnerAudits
