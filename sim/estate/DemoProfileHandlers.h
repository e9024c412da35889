#pragma once

#include "sim/estate/DemoEstateHandlers.h"

// The demo estate's profile paths: the account's sex, nickname and head picture, each changed by
// the account's owner ("password" its password); the next login gives the new values.
class DemoProfileHandlers final : public DemoEstateHandlers {
public:
    using DemoEstateHandlers::DemoEstateHandlers;

    SimResponse changeSex(const Account& account, const QVariantMap& fields);
    SimResponse changeAlias(const Account& account, const QVariantMap& fields);
    // The picture of the file part "file" becomes the account's head, kept as
    // "heads/<user name>-<n>.jpg"; "result" is that path.
    SimResponse changeHead(const Account& account, const QVariantMap& fields);

private:
    int m_headSerial = 0;
};
