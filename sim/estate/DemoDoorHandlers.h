#pragma once

#include "sim/estate/DemoEstateHandlers.h"

// The demo estate's door paths: a village's door units, and an opening over the network with the
// door's prize (DemoPrizeFiles); both for residents of the village only.
class DemoDoorHandlers final : public DemoEstateHandlers {
public:
    using DemoEstateHandlers::DemoEstateHandlers;

    // The door units of village "vid" with their intercom numbers: all of them for a user with a
    // house there, none for anyone else.
    SimResponse doors(const Account& account, const QVariantMap& fields);
    // An opening over the network: the door's prize, for a resident of the door's village; cash in
    // it goes to the resident's wallet.
    SimResponse openDoor(const Account& account, const QVariantMap& fields);

private:
    // The village named by "vid".
    std::optional<DemoEstate::Village> village(const QVariantMap& fields) const;
    // Whether the account has a bound house in the village.
    bool isResident(qint64 uid, qint64 vid) const;
};
