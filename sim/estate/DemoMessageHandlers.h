#pragma once

#include "sim/estate/DemoEstateHandlers.h"

// The demo estate's message paths (DemoMessages): the user's messages of one kind by pages, and
// the unread counts "notices,system,alarms".
class DemoMessageHandlers final : public DemoEstateHandlers {
public:
    using DemoEstateHandlers::DemoEstateHandlers;

    // The user's messages of one kind ("type" 0 notices, 1 system, 2 alarms) by pages; serving the
    // first page reads the kind.
    SimResponse messageList(const Account& account, const QVariantMap& fields);
    SimResponse unreadCounts(const Account& account, const QVariantMap& fields);
};
