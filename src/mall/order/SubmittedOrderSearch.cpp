#include "SubmittedOrderSearch.h"

#include "OrderFields.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "store/UserInfoHelper.h"

#include <utility>

namespace {
// The first page of the list, as the order list asks it.
constexpr int kPageSize = 10;
} // namespace

SubmittedOrderSearch::SubmittedOrderSearch(Listing listing)
    : m_listing(std::move(listing)) {}

SubmittedOrderSearch::SubmittedOrderSearch(QString path, QVariantMap filter)
    : SubmittedOrderSearch(Listing{&AppHTTPClient::sharePravo, std::move(path),
                                   [filter = std::move(filter)] {
                                       QVariantMap fields = IdentityFields::mallUserNow(filter);
                                       fields.insert(QStringLiteral("pageNo"), 1);
                                       fields.insert(QStringLiteral("pageSize"), kPageSize);
                                       return fields;
                                   },
                                   &SubmittedOrderSearch::ordersIn, QStringLiteral("id")}) {}

SubmittedOrderSearch SubmittedOrderSearch::productOrders() {
    return SubmittedOrderSearch(Listing{
        &AppHTTPClient::sharePravoCookie, QStringLiteral("productOrders"),
        [] {
            return IdentityFields::productOrdersBuyer(
                UserInfoHelper::share()->getUserId(),
                IdentityFields::mallVillageNow({{QStringLiteral("isHistory"), QStringLiteral("false")},
                                                {QStringLiteral("start"), 0},
                                                {QStringLiteral("count"), kPageSize}}));
        },
        &SubmittedOrderSearch::productOrdersIn, OrderFields::kOrderId});
}

std::optional<QVariantList> SubmittedOrderSearch::ordersIn(const QVariant& reply) {
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return std::nullopt;
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    if (data.typeId() != QMetaType::QVariantMap) return std::nullopt;
    const QVariant result = data.toMap().value(ReplyEnvelope::Result);
    if (result.typeId() != QMetaType::QVariantList) return std::nullopt;
    return result.toList();
}

std::optional<QVariantList> SubmittedOrderSearch::productOrdersIn(const QVariant& reply) {
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return std::nullopt;
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    if (data.typeId() != QMetaType::QVariantList) return std::nullopt;
    return data.toList();
}

QStringList SubmittedOrderSearch::idsOf(const QVariantList& orders) const {
    QStringList ids;
    for (const QVariant& order : orders)
        ids << Values::textOrEmpty(order.toMap(), m_listing.idKey);
    return ids;
}

QVariantList SubmittedOrderSearch::madeSince(const QVariantList& listed, const QStringList& seen) {
    return madeSince(listed, seen, QStringLiteral("id"));
}

QVariantList SubmittedOrderSearch::madeSince(const QVariantList& listed, const QStringList& seen,
                                             const QString& idKey) {
    QVariantList made;
    for (const QVariant& order : listed) {
        // The newest order seen before: it and every order below it were there already.
        if (seen.contains(Values::textOrEmpty(order.toMap(), idKey))) break;
        made << order;
    }
    return made;
}

HttpTask* SubmittedOrderSearch::read(const QObject* page, Listed listed) {
    const QPointer<const QObject> alive(page);
    const auto ordersOf = m_listing.ordersIn;
    return m_listing.client()->postMethod(
        m_listing.path, m_listing.fields(),
        [alive, listed, ordersOf](const QVariant& reply) {
            if (alive) listed(ordersOf(reply));
        },
        [alive, listed](const QString&) {
            if (alive) listed(std::nullopt);
        },
        false);
}

HttpTask* SubmittedOrderSearch::readSeen(const QObject* page, Read done) {
    return read(page, [this, done](const std::optional<QVariantList>& orders) {
        if (orders) m_seen = idsOf(*orders);
        done(orders.has_value());
    });
}

HttpTask* SubmittedOrderSearch::findMade(const QObject* page, Matches matches, Found found) {
    return read(page, [this, matches, found](const std::optional<QVariantList>& orders) {
        if (!orders) {
            found(false, {});
            return;
        }
        const QVariantList made = madeSince(*orders, m_seen.value_or(QStringList()), m_listing.idKey);
        m_seen = idsOf(*orders);
        for (const QVariant& order : made)
            if (matches && matches(order.toMap())) {
                found(true, order.toMap());
                return;
            }
        found(true, {});
    });
}

void SubmittedOrderSearch::inDoubt(Matches isSent, const QString& lostText) {
    m_isSent = std::move(isSent);
    m_lostText = lostText;
}

void SubmittedOrderSearch::reread(const QObject* page, ActGate::Settled settled,
                                  std::function<void(const QVariantMap&)> made, std::function<void()> none) {
    const QString lostText = std::exchange(m_lostText, QString());
    HttpTask* request =
        findMade(page, m_isSent, [this, settled, made, none, lostText](bool read, const QVariantMap& order) {
            if (!read) {
                // Whether the order was made stays unknown: the next tap reads again.
                settled(false);
                if (!lostText.isEmpty()) ProgressHUD::showError(MallPageSupport::kNetworkError);
                return;
            }
            m_isSent = {};
            settled(true);
            if (!order.isEmpty()) {
                made(order);
                return;
            }
            if (!lostText.isEmpty()) ProgressHUD::showError(lostText); // no order was made
            if (none) none();
        });
    if (!lostText.isEmpty()) ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}
