/*
 * Joins the current village and house ids into the key, and compares a message's key with it.
 */
#include "GatewayHouse.h"

#include "store/CurrentHouse.h"

namespace {
const int kHouseKeyLength = 20;
} // namespace

QString GatewayHouse::key() {
    const QString joined = CurrentHouse::villageId() + CurrentHouse::houseId();
    if (joined.size() >= kHouseKeyLength) return joined;
    // Seventeen characters get three zeros in front.
    return QString(kHouseKeyLength - joined.size(), QLatin1Char('0')) + joined;
}

bool GatewayHouse::answersCurrent(const QString& houseKey) {
    return houseKey.isEmpty() || houseKey == key();
}
