// The resident's wallet, cards, reviews and addresses as their pages read them, each row filled as
// its list shows it (the row views made once, as the lists reuse them). The first byte chooses the
// reply (its value modulo 8, then modulo the kinds: "0" to "3" in the corpus), the rest is the body:
// 0 the wallet's cash records ("cash/record": "result"."result"), PVNewPaymnetDetailCell;
// 1 the coupon cards ("result"."result"): CardRecord's texts and tags, the valid and the expired
//   list's rows (CardRows);
// 2 the orders to review ("data"."resultList" of product orders, "data"."result" of service
//   orders, each with its items);
// 3 the delivery addresses ("data": the villages' groups, or one village's list): DeliveryAddress's
//   id and default, and the address an order page keeps after reading them again.
// Whatever the body, nothing crashes, and the address kept is one of the list (none only for an
// empty list or one of no addresses), the one kept before when the list still has it.
#include "FuzzSupport.h"
#include "mall/member/CardRecord.h"
#include "mall/member/CardRows.h"
#include "mall/member/DeliveryAddress.h"
#include "mall/member/PVNewPaymnetDetailCell.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/lists/TableView.h"

#include <algorithm>

namespace {
// Inputs between two launches of the app (see Fuzz::relaunchEvery).
constexpr int kInputsPerLaunch = 64;

enum Kind { Wallet, Cards, Reviews, Addresses, kKinds };

// The row views, as the lists reuse them: one of each kind, for the process.
struct Rows {
    PVNewPaymnetDetailCell cash;
    TableView cards;
    Rows() { CardRows::registerRows(&cards); }
};

void showCash(Rows* rows, const QVariantList& list) {
    for (const QVariant& entry : list) {
        const QVariantMap record = entry.toMap();
        PVNewPaymnetDetailCell::amountText(record);
        PVNewPaymnetDetailCell::balanceText(record);
        rows->cash.setRecord(record);
    }
}

// Each card fills a row of the valid and of the expired list. The table hands out a new cell for
// each (nothing scrolls here to give one back), so the cells go when the input is done, and with
// them the picture loads that would fill them: an input leaves no row behind for the next.
void showCards(Rows* rows, const QVariantList& list) {
    for (int row = 0; row < list.size(); ++row) {
        const QVariantMap card = list.at(row).toMap();
        CardRecord::kindText(card);
        CardRecord::validityText(card);
        CardRecord::expiryTag(card);
        delete CardRows::validRow(&rows->cards, {0, row}, card);
        delete CardRows::expiredRow(&rows->cards, {0, row}, card);
    }
}

void showReviews(const QVariant& data) {
    // Product orders ("resultList", their items "arrAPPProductOrderItem") or service orders
    // ("result", their "items").
    const QVariantMap page = data.toMap();
    const QVariantList orders =
        page.value(QStringLiteral("resultList")).toList() + page.value(QStringLiteral("result")).toList();
    for (const QVariant& entry : orders) {
        const QVariantMap order = entry.toMap();
        Values::text(order, "orderId");
        for (const char* items : {"arrAPPProductOrderItem", "items"})
            for (const QVariant& item : order.value(QLatin1String(items)).toList()) {
                Values::textOrEmpty(item.toMap(), "productName");
                Values::textOrEmpty(item.toMap(), "productImg");
            }
    }
}

void keepAddress(const QVariantList& addresses) {
    for (const QVariant& address : addresses) {
        DeliveryAddress::idOf(address.toMap());
        DeliveryAddress::isDefault(address.toMap());
    }
    // An order page with the first address chosen, and with one the list no longer holds.
    const QVariantMap first = addresses.value(0).toMap();
    for (const QVariantMap& current : {first, QVariantMap{{DeliveryAddress::Id, QStringLiteral("gone")}}}) {
        const QVariantMap kept = DeliveryAddress::keptOrDefault(addresses, current);
        if (addresses.isEmpty()) FUZZ_CHECK(kept.isEmpty());
        if (!kept.isEmpty()) FUZZ_CHECK(addresses.contains(kept));
        const QString id = DeliveryAddress::idOf(current);
        const bool stillThere = std::any_of(addresses.cbegin(), addresses.cend(), [&id](const QVariant& a) {
            return DeliveryAddress::idOf(a.toMap()) == id;
        });
        if (!id.isEmpty() && stillThere) FUZZ_CHECK(DeliveryAddress::idOf(kept) == id);
    }
}

// The addresses of every village (a list of {"villageName", "vid", "data"}), or of one village.
void keepAddresses(const QVariantList& list) {
    for (const QVariant& entry : list) {
        const QVariantMap group = entry.toMap();
        Values::textOrEmpty(group, "villageName");
        const QVariantList addresses = group.value(DeliveryAddress::GroupData).toList();
        keepAddress(addresses);
    }
    keepAddress(list);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rows* rows = [] {
        Fuzz::freshState();
        Fuzz::keepRequestsOnLoopback();
        return new Rows;
    }();
    // The rows' picture downloads end with the clients that started them.
    Fuzz::relaunchEvery(kInputsPerLaunch);
    const std::optional<Fuzz::Choice> input = Fuzz::choose(data, size, kKinds);
    if (!input) return 0;
    QVariant reply;
    if (!HttpClient::decodeBody(input->rest, true, &reply)) return 0;
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return 0;
    const QVariantMap envelope = reply.toMap();
    const QVariantList page =
        envelope.value(ReplyEnvelope::Result).toMap().value(ReplyEnvelope::Result).toList();
    const QVariantList list = envelope.value(ReplyEnvelope::Data).toList();
    switch (input->kind) {
    case Wallet:
        showCash(rows, page);
        break;
    case Cards:
        showCards(rows, page);
        break;
    case Reviews:
        showReviews(envelope.value(ReplyEnvelope::Data));
        break;
    case Addresses:
        keepAddresses(list);
        break;
    }
    return 0;
}
