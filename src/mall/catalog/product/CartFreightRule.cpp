/*
 * Fetches a village's delivery fee rule and keeps the last one accepted, with flags for whether
 * one is held and whether an ask is running.
 */
#include "CartFreightRule.h"

#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"

#include <QPointer>

CartFreightRule::CartFreightRule(QObject* parent)
    : QObject(parent) {}

void CartFreightRule::ask(const QString& villageId) {
    const QPointer<CartFreightRule> self(this);
    m_asking = true;
    MallRequest::send(AppHTTPClient::sharePravo(), QStringLiteral("POST"), kPath,
                      IdentityFields::mallVillage(MallRequest::text(villageId)),
                      [self](const QVariant& reply, const FailedRequest& failure) {
                          // The reply can come after this object is deleted; the QPointer is null
                          // then and no member is touched.
                          if (!self) return;
                          // Cleared before the checks below, so a failed or refused answer ends
                          // the asking too.
                          self->m_asking = false;
                          if (failure.isFailure()) return;
                          const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
                          if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success ||
                              !MallPageSupport::isMap(data))
                              return;
                          // Rule and flag are set before came(), so a slot that reads them at once
                          // finds the new rule.
                          self->m_rule = data.toMap();
                          self->m_known = true;
                          Q_EMIT self->came();
                      });
}

void CartFreightRule::forget() {
    m_rule.clear();
    m_known = false;
    m_asking = false;
}
