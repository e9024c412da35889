#pragma once

#include "sim/mall/DemoMall.h"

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
// An account that is not in the estate gets code 300.
namespace DemoWallet {

inline constexpr int kUnknownUserCode = 300;
inline constexpr int kPayCodeLength = 12;

// The records of one filter ("status" as the app sends it), newest first.
QVariantList filtered(const QVariantList& records, const QString& status);

void serve(const DemoEstateServer* estate, const DemoMall& mall, AdvertServerSim* advert);

} // namespace DemoWallet
