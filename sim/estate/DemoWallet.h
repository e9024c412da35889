#pragma once

#include "sim/mall/DemoMall.h"

#include <QDateTime>
#include <QHash>
#include <memory>

class AdvertServerSim;
class DemoEstateServer;

// The demo accounts' cash wallets on the advert and wallet server, from the demo mall's "wallets"
// (newest record first), for the account named by "uid":
//
// - "cash/record" ("status" "-1" all, "0" expenses, "1" income; "pageNo", "pageSize"):
//   {"result": [that page], "pageNo", "totalPage"}; a filter without records answers a null list
//   with totalPage 0; a page past the last, or a page number or size below 1, gets code 300 with
//   its reason in "ErrorInfo";
// - "cash/paycode": {"pwd": a new 12-digit code at every request};
// - "cash/total": the newest record's balance, 0 without records.
//
// An account that is not in the estate gets code 300. The records change in memory only: cash won
// at a door (credit()) is a new income record on top, its balance the last one's plus the win.
namespace DemoWallet {

inline constexpr int kUnknownUserCode = 300;
inline constexpr int kPayCodeLength = 12;
// The event of an income won at a door, as the seeded records name it.
inline const QString kDoorPrizeEvent = QStringLiteral("开门红包");

// Every account's records by account id, newest first: what the wallet's paths answer from.
using Book = std::shared_ptr<QHash<qint64, QVariantList>>;

// The records of one filter ("status" as the app sends it), newest first.
QVariantList filtered(const QVariantList& records, const QString& status);

// Serves the paths from a book made of the mall's wallets; the book, for credit().
Book serve(const DemoEstateServer* estate, const DemoMall& mall, AdvertServerSim* advert);

// An income of `yuan` for the account at `when`: a new newest record {event, "price", "type" "1",
// "balance" (the last balance plus `yuan`, to the fen), "time" "yyyy-MM-dd HH:mm:ss"}.
void credit(const Book& book, qint64 uid, double yuan, const QString& event, const QDateTime& when);

} // namespace DemoWallet
