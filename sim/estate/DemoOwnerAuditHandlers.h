#pragma once

#include "sim/estate/DemoEstateHandlers.h"

// The demo estate's owner verification paths (DemoOwnerAudits): the account's requests to have an
// owner verified, and a new one.
class DemoOwnerAuditHandlers final : public DemoEstateHandlers {
public:
    using DemoEstateHandlers::DemoEstateHandlers;

    // The user's requests, newest first.
    SimResponse ownerAudits(const Account& account, const QVariantMap& fields);
    // A new request, pending from now on.
    SimResponse submitOwnerAudit(const Account& account, const QVariantMap& fields);
};
