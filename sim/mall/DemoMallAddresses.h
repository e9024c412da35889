#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>

class MallApiServerSim;

// Each demo account's delivery addresses ("addresses" in sim/demo-mall.json, by account id) and the
// region tree the estate picker walks ("regions", "countyVillages"), on the mall API server. The
// addresses change in memory only, for the life of the server:
//
// - "delivery/address/delivery/address/village/addresses" ("userId", "villageId"): the account's
//   addresses in the village, in order;
// - "delivery/address/load/addresses" ("userId"): all of them as groups {"villageName", "data"}, one
//   per village in the order of their first address;
// - "delivery/address/delete/one" ("id"): removes that address;
// - "delivery/address/update/one" (JSON, "id" and any of the other keys): changes only the keys
//   sent; "isDefault" "1" makes the owner's other addresses of that village "-1";
// - "delivery/address/add/address" (JSON): a new address of "userId" with a new "id" and
//   "isDefault" "-1", whatever was sent;
// - "ci/region/load/kids" ("pid"): the regions under it ("0" the provinces);
// - "ci/village/loadbycounty" ("countyId"): the district's villages (ids as numbers).
//
// An unknown address id gets code 300 with kNoSuchAddress; an account without addresses (guest)
// and an unknown region get empty lists.
namespace DemoMallAddresses {

inline constexpr int kRefusedCode = 300;
inline const QString kNoSuchAddress = QStringLiteral("地址不存在");

// The addresses by account id (each a list of address records), as the paths serve them; the
// order confirmation reads them.
using Book = std::shared_ptr<const QVariantMap>;

// Answers the paths above from the file (the compiled-in demo mall by default) and returns the
// addresses it serves; nothing when the file cannot be read.
Book serveBook(MallApiServerSim* mallApi, const QString& path = QString());
inline bool serve(MallApiServerSim* mallApi, const QString& path = QString()) {
    return serveBook(mallApi, path) != nullptr;
}

} // namespace DemoMallAddresses
