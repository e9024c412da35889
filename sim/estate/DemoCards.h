#pragma once

#include <QDate>

class AdvertServerSim;
class DemoMall;

// The coupon cards of the demo mall on the advert and wallet server (multipart POST below "/ci"):
// - "user/card/list" ("uid", "status" "0" valid or "1" used and expired, "cname" a merchant's
//   name or empty, "pageNo", "pageSize"): {"result": that page, "pageNo", "totalPage"};
// - "seller/list" ("uid", "status"): the merchants of those cards with their counts
//   [{"companyname", "num"}], in the order their first card comes;
// - "user/card/info" ("cid"): the card's full record; "user/card/dele" ("cid"): the card leaves
//   every list and count ({"code" 200, "msg"}); an unknown "cid" gets code 300 with "msg";
// - "seller/detial" ("aduid"): the merchant {"sname", "introduce", "stores"}; code 300 for an
//   unknown one.
// Card dates count from `today`; "{web}" and "{image}" in a card are the web and image servers'
// origins when it is served. An account without cards has none.
namespace DemoCards {

void serve(const DemoMall& mall, AdvertServerSim* advert, const QDate& today);

} // namespace DemoCards
