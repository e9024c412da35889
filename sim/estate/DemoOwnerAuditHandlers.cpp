/*
 * Passes the account's id and the request to the DemoOwnerAudits functions; submit reports a
 * refusal as a text, and no text means the request was stored.
 */
#include "sim/estate/DemoOwnerAuditHandlers.h"

#include "sim/estate/DemoOwnerAudits.h"

SimResponse DemoOwnerAuditHandlers::ownerAudits(const Account& account, const QVariantMap&) {
    return ok(DemoOwnerAudits::list(m_estate, account.id));
}

SimResponse DemoOwnerAuditHandlers::submitOwnerAudit(const Account& account, const QVariantMap& fields) {
    if (const std::optional<QString> refused =
            DemoOwnerAudits::submit(m_estate, account.id, fields, m_service.now()))
        return refuse(*refused);
    return ok(QVariantMap());
}
