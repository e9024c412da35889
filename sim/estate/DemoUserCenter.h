#pragma once

class AdvertServerSim;
class DemoEstateServer;
class MallApiServerSim;

// The user centre's figures of the demo accounts (their "userCenter" in the demo estate): the mall
// API server answers "member/userCenterData" (cart and orders from the figures, the message
// counts "base" and "messageCount" from the estate's unread counts, DemoMessages) for the account
// named by "userId"; an account that is not in the estate gets code 300. The advert server answers
// the wallet's paths ("cash/total", "cash/record", "cash/paycode") from the demo mall's wallets
// (DemoWallet).
namespace DemoUserCenter {

inline constexpr int kUnknownUserCode = 300;

void serve(const DemoEstateServer* estate, MallApiServerSim* mallApi, AdvertServerSim* advert);

} // namespace DemoUserCenter
