#pragma once

#include "sim/estate/DemoEstateHandlers.h"

// The demo estate's office paths (DemoOffice): a village's phone numbers, and the residents' app
// feedback (the user's list, deleting one, sending one).
class DemoOfficeHandlers final : public DemoEstateHandlers {
public:
    using DemoEstateHandlers::DemoEstateHandlers;

    // The estate office's phone numbers of a village: its text as the file has it, or null.
    SimResponse officePhones(const QVariantMap& fields);
    SimResponse feedbackList(const Account& account, const QVariantMap& fields);
    SimResponse deleteFeedback(const QVariantMap& fields);
    // "other/feedback" names the user "uId".
    SimResponse sendFeedback(const QVariantMap& fields);
};
