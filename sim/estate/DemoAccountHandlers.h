#pragma once

#include "sim/estate/DemoEstateHandlers.h"

// The demo estate's account paths: login and registration, the SMS codes for them, the password
// (forgotten, checked, changed) and the phone number change.
class DemoAccountHandlers final : public DemoEstateHandlers {
public:
    using DemoEstateHandlers::DemoEstateHandlers;

    SimResponse login(const QVariantMap& fields);
    SimResponse registerUser(const QVariantMap& fields);
    // "uid" "0": a code for a new account; "-1": for a forgotten password; any other: for that account.
    SimResponse sendAccountCode(const QVariantMap& fields);
    SimResponse resetPassword(const QVariantMap& fields);
    // Whether "password" is the account's password: the account is the owner's already.
    SimResponse checkPassword(const Account& account, const QVariantMap& fields);
    // "oldPwd" must be the password; "newPwd" takes its place for the next login.
    SimResponse changePassword(const Account& account, const QVariantMap& fields);
    // A code to the new number "phone" of the account; a number another account has is refused.
    SimResponse sendPhoneChangeCode(const Account& account, const QVariantMap& fields);
    // Moves the account of "oldPhone" to "newPhone", with its "password" and the code sent there.
    SimResponse changePhone(const QVariantMap& fields);

private:
    QVariantMap loginResult(const Account& account, const QString& token) const;
};
