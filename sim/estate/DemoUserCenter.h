#pragma once

#include "sim/estate/DemoWallet.h"
#include "sim/mall/DemoMallOrders.h"

class AdvertServerSim;
class DemoEstateServer;
class DemoMallServer;

// The user centre's figures of the demo accounts: the mall API server answers
// "member/userCenterData" for the account named by "userId" in the village "villageId", counting
// from the demo mall as it stands: "proCount" the pieces of the account's cart in the village (as
// "shoppingCart/queryShoppingCartProductNum" counts them), "orderCount" its product orders of the
// village in progress (W, A, P: what "我的订单" lists first), and the message counts "base" and
// "messageCount" from the estate's unread counts (DemoMessages); an account that is not in the
// estate gets code 300. The advert server answers the wallet's paths ("cash/total",
// "cash/record", "cash/paycode") from the demo mall's wallets (DemoWallet).
namespace DemoUserCenter {

inline constexpr int kUnknownUserCode = 300;

// `orders`: the orders the mall serves (none: no orders to count). The wallets' records, which
// cash won at a door adds to (DemoWallet::credit()).
DemoWallet::Book serve(const DemoEstateServer* estate, DemoMallServer* mallApi, AdvertServerSim* advert,
                       DemoMallOrders::Book orders);

} // namespace DemoUserCenter
