/*
 * Sends the product page's requests and boils the replies down to plain values. The read functions
 * are static and only interpret a reply; the load and ask methods send, and check that the
 * receiver still exists before they call back. Loading the product is exclusive: m_productLoad
 * gives each load a ticket, so the callback of one replaced by loadProduct() or dropped by leave()
 * ends without calling `done`. The quota and similar goods requests have no ticket, so a later one
 * does not replace an earlier one.
 */
#include "ProductRequests.h"

#include "mall/member/MallPageSupport.h"
#include "net/FailedRequest.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpTask.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/ViewController.h"
#include "shell/LSClassIfication.h"
#include "shell/LSGetHotClass.h"

ProductRequests::ProductRequests(ViewController* page)
    : QObject(page)
    , m_page(page) {}

ProductRequests::Product ProductRequests::readProduct(const QVariant& reply, const FailedRequest& failure) {
    Product product;
    if (failure.isFailure()) {
        product.failure = kLoadFailed;
        return product;
    }
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) {
        const QString message = ReplyEnvelope::message(reply);
        product.failure = message.isEmpty() ? kLoadFailed : message;
        return product;
    }
    // A step that is missing or not a map turns into an empty map, so a malformed reply ends at
    // the isMap check with kLoadFailed.
    const QVariantMap result =
        reply.toMap().value(ReplyEnvelope::Data).toMap().value(QStringLiteral("resultMapList")).toMap();
    const QVariant entity = result.value(QStringLiteral("productInfoEntity"));
    if (!MallPageSupport::isMap(entity)) {
        product.failure = kLoadFailed;
        return product;
    }
    product.record = entity.toMap();
    product.serverTime = Values::text(result, "serverTime");
    product.phone = Values::text(result, "phone");
    return product;
}

std::optional<QString> ProductRequests::readQuota(const QVariant& reply) {
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return std::nullopt;
    const QVariant list =
        reply.toMap().value(ReplyEnvelope::Data).toMap().value(QStringLiteral("resultList"));
    // An empty or missing list gives nullopt, which askQuota() does not pass on; of a longer list
    // the first entry alone is read.
    if (list.typeId() != QMetaType::QVariantList || list.toList().isEmpty()) return std::nullopt;
    const QVariantMap first = list.toList().constFirst().toMap();
    const QVariant perUser = first.value(QStringLiteral("activitiesPreferentialNumber"));
    // A limit needs a number other than -1 and the activity marked "Y". 5 allowed and 2 bought
    // then give "3"; without the "Y" the same numbers give "-1", which
    // ProductPurchaseLook::quotaUsedUp() takes as no limit.
    const bool limited = Numbers::saturatedInteger(perUser) != -1 &&
                         Values::text(first, "ifPlatformActivities") == QLatin1String("Y");
    const qint64 left =
        Numbers::saturatedSubtract(Numbers::saturatedInteger(perUser),
                                   Numbers::saturatedInteger(first.value(QStringLiteral("userBuyNumber"))));
    return limited ? QString::number(left) : QStringLiteral("-1");
}

// Callers have three results to tell apart: an empty list for a failed or refused request, nullopt
// for an accepted reply without a list, else the products.
std::optional<QVariantList> ProductRequests::readSameType(const QVariant& reply,
                                                          const FailedRequest& failure) {
    if (failure.isFailure() || ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return QVariantList();
    const QVariant products =
        reply.toMap().value(ReplyEnvelope::Data).toMap().value(QStringLiteral("resultList"));
    if (products.typeId() != QMetaType::QVariantList) return std::nullopt;
    return products.toList();
}

void ProductRequests::loadProduct(const QVariantMap& fields, std::function<void(const Product&)> done) {
    // A load still running gives way to this one.
    const LatestRequest::Ticket ticket = m_productLoad.next();
    // The new ticket is taken before the cancel, so a callback the cancelled load may still make
    // is already out of date.
    if (m_loading) m_loading->cancel();
    const QPointer<ProductRequests> self(this);
    m_loading = LSClassIfication::getSportsDescription(
        kProductPath, fields, [self, ticket, done](const QVariant& reply, const FailedRequest& failure) {
            if (self && self->m_productLoad.isNewest(ticket)) done(readProduct(reply, failure));
        });
    ProgressHUD::showWaitFor({m_loading}, MallPageSupport::kBusy);
}

void ProductRequests::leave() {
    // Left while the product loads: the load is dropped (the page loads again when it shows) and
    // its busy indicator does not stay over the next page.
    if (!m_loading || !m_loading->isRunning()) return;
    // Tickets are dropped before the cancel for the same reason as in loadProduct().
    m_productLoad.dropAll();
    m_loading->cancel();
    ProgressHUD::dismissShownOver(m_page);
}

void ProductRequests::askQuota(const QString& skuCode, const QString& activitiesId,
                               std::function<void(const QString&)> answered) {
    const QVariantMap fields = IdentityFields::mallUserNow(
        {{QStringLiteral("skuCode"), QVariantList{skuCode}}, {QStringLiteral("activitiesId"), activitiesId}});
    const QPointer<ViewController> page(m_page);
    LSClassIfication::getOnSaleProductsCount(
        fields,
        [page, answered](const QVariant& reply) {
            ProgressHUD::dismiss(page);
            if (!page) return;
            // A failed request or a reply without a quota closes the busy indicator but leaves
            // `answered` uncalled, so the caller must not wait for it.
            if (const std::optional<QString> limitCount = readQuota(reply)) answered(*limitCount);
        },
        [page](const FailedRequest&) { ProgressHUD::dismiss(page); });
}

void ProductRequests::askSameType(const QString& productTypeCode,
                                  std::function<void(const std::optional<QVariantList>&)> done) {
    const QVariantMap fields =
        IdentityFields::mallVillageNow({{QStringLiteral("recommendType"), QStringLiteral("interested")},
                                        {QStringLiteral("productType"), productTypeCode}});
    const QPointer<ProductRequests> self(this);
    LSGetHotClass::getAllActivity(fields, [self, done](const QVariant& reply, const FailedRequest& failure) {
        // Both are checked, since `done` may use the page; with either gone the reply is dropped.
        if (self && self->m_page) done(readSameType(reply, failure));
    });
}
