#pragma once

#include "sim/estate/DemoEstateHandlers.h"

// The demo estate's repair paths: the account's repair requests by pages, a new one for a bound
// house with its photos, and the stored files (DemoStoredFiles: the head pictures, the photos sent
// and our sample pictures) that the records name.
class DemoRepairHandlers final : public DemoEstateHandlers {
public:
    using DemoEstateHandlers::DemoEstateHandlers;

    // The user's requests, newest first, by pages of "pageSize" (10 when not given):
    // {"pageNo", "totalPage", "result": the page's records, or null when it holds none}.
    SimResponse repairList(const Account& account, const QVariantMap& fields);
    // A new request for one of the user's bound houses, filed in state 0 with its photos (the
    // file parts "file", at most three pictures), which are kept as "repair/<id>-<n>.jpg".
    SimResponse submitRepair(const Account& account, const QVariantMap& fields);
    // A stored file by "path" (an account's head picture as PNG, a repair photo, a sample picture;
    // "type" asks for a smaller copy and every copy is the file itself), 404 for any other path;
    // without "path" (a download by file name) the base server's default.
    SimResponse storedFile(const QVariantMap& fields);

private:
    QVariantMap repairRecord(const DemoEstate::Repair& repair) const;
};
