/*
 * Builds an Account from the "user" map inside the stored record; a "user" of any other type
 * counts as an empty map, which leaves an account whose isEmpty() is true.
 */
#include "Account.h"

#include "platform/foundation/Values.h"

Account Account::fromStored(const QVariantMap& record) {
    const QVariant stored = record.value(QStringLiteral("user"));
    const QVariantMap user = stored.typeId() == QMetaType::QVariantMap ? stored.toMap() : QVariantMap();
    Account account;
    account.m_userId = Values::textOrEmpty(user, "id");
    account.m_name = Values::text(user, "username");
    account.m_phone = Values::text(user, "phone");
    account.m_token = Values::text(user, "token");
    return account;
}
