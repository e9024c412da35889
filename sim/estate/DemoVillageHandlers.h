#pragma once

#include "sim/estate/DemoEstateHandlers.h"

// The demo estate's village paths: the villages near a place or by name, and the structure of a
// village (its buildings, units, floors and houses) a level at a time.
class DemoVillageHandlers final : public DemoEstateHandlers {
public:
    using DemoEstateHandlers::DemoEstateHandlers;

    // The villages within "radius" km (3 when not given) of "lat", "lng", nearest first.
    SimResponse nearby(const QVariantMap& fields);
    // The villages whose name holds "des" (all of them for an empty one), in the estate's order.
    SimResponse search(const QVariantMap& fields);
    // The children of node "pid" of level "type": {"type": their level, "result": [{"id", "des"}]}.
    SimResponse structure(const QVariantMap& fields);
};
