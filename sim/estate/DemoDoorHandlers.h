#pragma once

#include "sim/estate/DemoEstateHandlers.h"

#include <QHash>

// The demo estate's door paths: a village's door units, and an opening over the network with the
// door's prize (DemoPrizeFiles); both for residents of the village only. A door has so many
// packets of its prize: each goes to one opening, once, and once they are all given the door
// still opens but wins nothing.
class DemoDoorHandlers final : public DemoEstateHandlers {
public:
    using DemoEstateHandlers::DemoEstateHandlers;

    // The door units of village "vid" with their intercom numbers: all of them for a user with a
    // house there, none for anyone else.
    SimResponse doors(const Account& account, const QVariantMap& fields);
    // An opening over the network: the door's prize, for a resident of the door's village, while
    // the door has a packet left (else card and cash null); cash in it goes to the resident's
    // wallet.
    SimResponse openDoor(const Account& account, const QVariantMap& fields);

private:
    // The village named by "vid".
    std::optional<DemoEstate::Village> village(const QVariantMap& fields) const;
    // Whether the account has a bound house in the village.
    bool isResident(qint64 uid, qint64 vid) const;

    // The packets each door has given, by door id.
    QHash<qint64, int> m_given;
};
