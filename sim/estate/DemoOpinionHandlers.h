#pragma once

#include "sim/estate/DemoEstateHandlers.h"

// The demo estate's complaint, suggestion and poll paths (DemoOpinions): the user's complaints and
// suggestions by pages, a new one with its photos, the polls of the user's villages by pages, and
// a vote.
class DemoOpinionHandlers final : public DemoEstateHandlers {
public:
    using DemoEstateHandlers::DemoEstateHandlers;

    // The user's complaints and suggestions, newest first, by pages:
    // {"pageNo", "totalPage", "total", "result": the page's records}.
    SimResponse complaintList(const Account& account, const QVariantMap& fields);
    // A complaint ("type" 0) or suggestion (1) to the office of a village where the user has a
    // house, with up to six photos, kept as "advice/<id>-<n>.jpg"; not answered yet.
    SimResponse submitComplaint(const Account& account, const QVariantMap& fields);
    // The polls of the user's villages by pages: {"pageNo", "totalPage", "result": the page's
    // records, or null when it holds none}.
    SimResponse pollList(const Account& account, const QVariantMap& fields);
    // A vote ("res", one "0"/"1" per option) of a resident of the poll's village; once only.
    SimResponse votePoll(const Account& account, const QVariantMap& fields);

private:
    // Stored files as absolute addresses.
    QString filePrefix() const;
};
