#pragma once

class AdvertServerSim;
class DemoEstateServer;
class MallApiServerSim;

// The user centre's figures of the demo accounts (their "userCenter" in the demo estate): the mall
// API server answers "member/userCenterData" (cart and orders from the figures, the message
// counts "base" and "messageCount" from the estate's unread counts, DemoMessages) and the advert server
// "cash/total" (the wallet) from them, for the account named by "userId" / "uid"; an account
// that is not in the estate gets code 300.
namespace DemoUserCenter {

inline constexpr int kUnknownUserCode = 300;

void serve(const DemoEstateServer* estate, MallApiServerSim* mallApi, AdvertServerSim* advert);

} // namespace DemoUserCenter
