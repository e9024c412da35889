#pragma once

#include <QString>

// The current house of the smart-home side: its village id and house id as user defaults hold
// them ("chooseRoomVID", "chooseRoomID"), read at every call, so a change of house or a logout is
// seen at once. Both are "" when not set.
class CurrentHouse final {
public:
    static QString villageId();
    static QString houseId();
    // The store key of the house's smart-home rows: village id, "_", house id ("12_305"; "_" when
    // no house is chosen).
    static QString storeKey();
};
