#include "SubmittedOrderSearch.h"

#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "platform/ui/controls/ProgressHUD.h"

#include <utility>

namespace {
// The first page of the list, as the order list asks it.
constexpr int kPageSize = 10;
} // namespace

SubmittedOrderSearch::SubmittedOrderSearch(QString path, QVariantMap filter)
    : m_path(std::move(path))
    , m_filter(std::move(filter)) {}

std::optional<QVariantList> SubmittedOrderSearch::ordersIn(const QVariant& reply) {
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return std::nullopt;
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    if (data.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant result = data.toMap().value(ReplyEnvelope::Result);
    if (result.typeId() != QMetaType::QVariantList) return std::nullopt;
    return result.toList();
}

QVariantList SubmittedOrderSearch::madeSince(const QVariantList& listed, const QStringList& seen) {
    ActDoubt doubt(ActDoubt::byFields({QStringLiteral("id")}), ActDoubt::Listing::NewestFirst);
    QVariantList seenOrders;
    for (const QString& id : seen)
        seenOrders << QVariantMap{{QStringLiteral("id"), id}};
    doubt.noteBefore(seenOrders);
    doubt.sent([](const QVariantMap&) { return true; });
    return doubt.madeSince(listed);
}

HttpTask* SubmittedOrderSearch::read(const QObject* page, Listed listed) {
    QVariantMap fields = IdentityFields::mallUserNow(m_filter);
    fields.insert(QStringLiteral("pageNo"), 1);
    fields.insert(QStringLiteral("pageSize"), kPageSize);
    const QPointer<const QObject> alive(page);
    return AppHTTPClient::sharePravo()->postMethod(
        m_path, fields,
        [alive, listed](const QVariant& reply) {
            if (alive) listed(ordersIn(reply));
        },
        [alive, listed](const QString&) {
            if (alive) listed(std::nullopt);
        },
        false);
}

HttpTask* SubmittedOrderSearch::readSeen(const QObject* page, Read done) {
    return read(page, [this, done](const std::optional<QVariantList>& orders) {
        if (orders) m_doubt.noteBefore(*orders);
        done(orders.has_value());
    });
}

HttpTask* SubmittedOrderSearch::findMade(const QObject* page, Matches matches, Found found) {
    return read(page, [this, matches, found](const std::optional<QVariantList>& orders) {
        // In doubt until the orders are read: a failed read keeps it.
        m_doubt.sent(matches);
        m_doubt.unknown();
        const ActDoubt::Settled settled = m_doubt.settle(orders);
        found(orders.has_value(), settled.made);
    });
}

void SubmittedOrderSearch::inDoubt(Matches isSent, const QString& lostText) {
    m_doubt.sent(std::move(isSent));
    m_doubt.unknown();
    m_lostText = lostText;
}

void SubmittedOrderSearch::reread(const QObject* page, ActGate::Settled settled,
                                  std::function<void(const QVariantMap&)> made) {
    const QString lostText = std::exchange(m_lostText, QString());
    HttpTask* request = read(page, [this, settled, made, lostText](const std::optional<QVariantList>& orders) {
        // While the orders are not read, whether the order was made stays unknown: the next tap
        // reads again.
        const ActDoubt::Settled doubt = m_doubt.settle(orders);
        settled(orders.has_value());
        if (!orders) {
            if (!lostText.isEmpty()) ProgressHUD::showError(MallPageSupport::kNetworkError);
        } else if (doubt.verdict == ActDoubt::Verdict::WentThrough) {
            made(doubt.made);
        } else if (!lostText.isEmpty()) {
            ProgressHUD::showError(lostText); // no order was made
        }
    });
    if (!lostText.isEmpty()) ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}
