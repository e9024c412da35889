// The resident's wallet, cards, reviews and addresses as their pages read them, each row filled as
// its list shows it (the cash row made once and reused; the cards' rows handed out and taken back
// by a table of the input's own, as a card list reuses them while it scrolls). The first byte
// chooses the reply (its value modulo 8, then modulo the kinds: "0" to "3" in the corpus), the rest
// is the body:
// 0 the wallet's cash records ("cash/record": "result"."result"), PVNewPaymnetDetailCell;
// 1 the coupon cards ("result"."result"): CardRecord's texts and tags, the valid and the expired
//   list's rows (CardRows);
// 2 the orders to review ("data"."resultList" of product orders, "data"."result" of service
//   orders, each with its items);
// 3 the delivery addresses ("data": the villages' groups, or one village's list): DeliveryAddress's
//   id and default, and the address an order page keeps after reading them again.
// Whatever the body, nothing crashes, and the address kept is one of the list (none only for an
// empty list or one of no addresses), the one kept before when the list still has it.
#include "MallReplies.h"
#include "ServerReply.h"
#include "mall/member/CardCell.h"
#include "mall/member/CardRecord.h"
#include "mall/member/CardRows.h"
#include "mall/member/DeliveryAddress.h"
#include "mall/member/PVNewPaymnetDetailCell.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Values.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"
#include "platform/ui/views/Screen.h"

#include <QScopeGuard>
#include <algorithm>

namespace {
enum Kind { Wallet, Cards, Reviews, Addresses, kKinds };

// The coupon cards as one of the two card lists shows them (the valid list, or the expired list):
// the cards are the rows of a table as large as the page, and every row is scrolled into view, so
// that the table hands out its row views and takes them back as it does for a person scrolling.
// The table and the rows it made go with the input.
class CardList final : public TableViewDataSource, public TableViewDelegate {
public:
    CardList(bool expired, const QVariantList& cards)
        : m_expired(expired)
        , m_cards(cards) {
        m_table.resize(Screen::width(), Screen::height());
        CardRows::registerRows(&m_table);
        m_table.setDataSource(this);
        m_table.setDelegate(this);
    }

    void showEveryRow() { FUZZ_CHECK(MallReplies::showEveryRow(&m_table, this, int(m_cards.size()))); }

    int numberOfRowsInSection(TableView*, int) override { return int(m_cards.size()); }
    TableViewCell* cellForRowAtIndexPath(TableView* table, const IndexPath& indexPath) override {
        const QVariantMap card = m_cards.value(indexPath.row).toMap();
        return m_expired ? CardRows::expiredRow(table, indexPath, card)
                         : CardRows::validRow(table, indexPath, card);
    }
    std::optional<qreal> heightForRowAtIndexPath(TableView*, const IndexPath&) override {
        return CardCell::kHeight;
    }

private:
    const bool m_expired;
    const QVariantList m_cards;
    TableView m_table;
};

// The cash row, as its list reuses it, for the process.
struct Rows {
    PVNewPaymnetDetailCell cash;
};

void showCash(Rows* rows, const QVariantList& list) {
    for (const QVariant& entry : list) {
        const QVariantMap record = entry.toMap();
        PVNewPaymnetDetailCell::amountText(record);
        PVNewPaymnetDetailCell::balanceText(record);
        rows->cash.setRecord(record);
    }
    // Back to an empty row: no record of this input is held into the next one.
    rows->cash.setRecord({});
}

void showCards(const QVariantList& list) {
    for (const QVariant& entry : list) {
        const QVariantMap card = entry.toMap();
        CardRecord::kindText(card);
        CardRecord::validityText(card);
        CardRecord::expiryTag(card);
    }
    for (const bool expired : {false, true})
        CardList(expired, list).showEveryRow();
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
    // The picture loads that the rows start end with the input, before they reach the network.
    const auto loadsEnded = qScopeGuard(Fuzz::endPictureLoads);
    const std::optional<Fuzz::KindOfReply> input = Fuzz::successReply(data, size, kKinds);
    if (!input) return 0;
    const QVariantMap& envelope = input->envelope;
    const QVariantList page =
        envelope.value(ReplyEnvelope::Result).toMap().value(ReplyEnvelope::Result).toList();
    const QVariantList list = envelope.value(ReplyEnvelope::Data).toList();
    switch (input->kind) {
    case Wallet:
        showCash(rows, page);
        break;
    case Cards:
        showCards(page);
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
