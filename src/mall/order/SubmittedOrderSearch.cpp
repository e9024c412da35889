/*
 * Finds out whether a submission with an unknown outcome made an order, by comparing two reads of
 * the order list. The read before the first submission fills m_doubt; inDoubt() adds how to
 * recognise the order sent, and reread() fetches the page again and lets m_doubt judge. The
 * Listing given at construction sets the client, path, fields and reply format, so the rest works
 * alike for both kinds of list. A reply that is not a proper list counts as unread, not as empty.
 */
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

// m_doubt takes its key from m_listing, not from the moved-out parameter; this relies on m_listing
// being declared, and so initialised, before it.
SubmittedOrderSearch::SubmittedOrderSearch(Listing listing)
    : m_listing(std::move(listing))
    , m_doubt(ActDoubt::byFields({m_listing.idKey})) {}

SubmittedOrderSearch::SubmittedOrderSearch(QString path, QVariantMap filter)
    : SubmittedOrderSearch(Listing{&AppHTTPClient::sharePravo, std::move(path),
                                   [filter = std::move(filter)] {
                                       QVariantMap fields = IdentityFields::mallUserNow(filter);
                                       // Inserted after the filter, so these replace a "pageNo" or
                                       // "pageSize" that the filter might carry.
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
    // The types are checked because toMap() and toList() turn other values into empty ones: a
    // malformed reply would then look like a list without orders and could wrongly show that none
    // was made.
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

// Runs the same steps as the live search on an ActDoubt of its own. With ids 2, 1 seen and 3, 2, 1
// listed, order 3 is new, and it is returned if isSent accepts it.
QVariantMap SubmittedOrderSearch::orderMade(const QVariantList& listed, const QVariantList& seen,
                                            const QString& idKey, const Matches& isSent) {
    ActDoubt doubt(ActDoubt::byFields({idKey}));
    doubt.noteBefore(seen);
    doubt.sent(isSent);
    doubt.unknown();
    return doubt.settle(listed).made;
}

HttpTask* SubmittedOrderSearch::read(const QObject* page, Listed listed) {
    const QPointer<const QObject> alive(page);
    // Copied out so that the reply callback needs only its own captures, not this object.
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
        // Passed on even when the read failed; `done` then hears false, and submitOnceSeen() calls
        // `unread` instead of sending.
        m_doubt.settle(orders);
        done(orders.has_value());
    });
}

void SubmittedOrderSearch::submitOnceSeen(const QObject* page, std::function<void()> send,
                                          std::function<void()> unread) {
    if (knowsSeen()) {
        send();
        return;
    }
    HttpTask* request = readSeen(page, [send, unread](bool read) { read ? send() : unread(); });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void SubmittedOrderSearch::inDoubt(Matches isSent, const QString& lostText) {
    m_doubt.sent(std::move(isSent));
    m_doubt.unknown();
    m_lostText = lostText;
}

void SubmittedOrderSearch::reread(const QObject* page, ActGate::Settled settled,
                                  std::function<void(const QVariantMap&)> made, std::function<void()> none) {
    // The text is taken out, so it serves one read: a further read for the same doubt starts with
    // an empty text and shows neither wait nor error from here.
    const QString lostText = std::exchange(m_lostText, QString());
    HttpTask* request = read(page, [this, settled, made, none, lostText](const std::optional<QVariantList>& orders) {
        const ActDoubt::Settled verdict = m_doubt.settle(orders);
        if (verdict.verdict == ActDoubt::Verdict::Unknown || !orders) {
            // Whether the order was made stays unknown: the next tap reads again.
            settled(false);
            if (!lostText.isEmpty()) ProgressHUD::showError(MallPageSupport::kNetworkError);
            return;
        }
        // The gate hears of the outcome before `made` runs, since that may take the page on to its
        // next step.
        settled(true);
        if (verdict.verdict == ActDoubt::Verdict::WentThrough) {
            made(verdict.made);
            return;
        }
        if (!lostText.isEmpty()) ProgressHUD::showError(lostText); // no order was made
        if (none) none();
    });
    if (!lostText.isEmpty()) ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}
