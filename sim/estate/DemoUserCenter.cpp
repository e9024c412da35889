/*
 * Answers the user centre's request on the mall API server with figures gathered from the cart,
 * the orders and the estate's messages, then has DemoWallet set up the wallet paths on the advert
 * server. The figures are worked out anew for each request. The wallet book is returned so that
 * the caller can credit the same records that those paths read.
 */
#include "sim/estate/DemoUserCenter.h"

#include "sim/estate/AdvertServerSim.h"
#include "sim/estate/DemoEstateServer.h"
#include "sim/estate/DemoWallet.h"
#include "sim/mall/DemoMallServer.h"

#include <QPointer>

namespace DemoUserCenter {

namespace {
const QString kUnknownUser = QStringLiteral("用户不存在");

// Gives no account when the id is not a number, when the estate server is gone, or when the estate
// does not know the id.
std::optional<DemoEstate::Account> accountOf(const DemoEstateServer* estate, const QVariant& uid) {
    bool ok = false;
    const qint64 id = uid.toString().toLongLong(&ok);
    if (!ok || !estate) return std::nullopt;
    return estate->estate().account(id);
}
} // namespace

DemoWallet::Book serve(const DemoEstateServer* estate, DemoMallServer* mallApi, AdvertServerSim* advert,
                       DemoMallOrders::Book orders) {
    // The handler can outlive the estate server: QPointer then turns null, accountOf() finds
    // nothing and the request is refused. Once an account has been found, source is known to be
    // set, which the use of it further down relies on.
    QPointer<const DemoEstateServer> source(estate);
    mallApi->route(QStringLiteral("POST"), mallApi->fullPath(QStringLiteral("member/userCenterData")),
                   [source, mallApi, orders](const SimRequest& request) {
                       const auto account = accountOf(source, request.form.value(QStringLiteral("userId")));
                       if (!account)
                           return SimResponse::json(mallApi->messageEnvelope(kUnknownUserCode, kUnknownUser));
                       // Made from the parsed id and not from the form text, so "007" looks up the
                       // orders of "7".
                       const QString userId = QString::number(account->id);
                       const QString villageId = request.form.value(QStringLiteral("villageId")).toString();
                       // Without an order book the count is 0 and the other figures are still
                       // given.
                       const qsizetype inProgress =
                           orders ? DemoMallOrders::productOrders(*orders, userId, villageId,
                                                                  QStringLiteral("false"))
                                        .size()
                                  : 0;
                       // The message counts are the estate's unread counts, which reading the lists lowers.
                       const DemoMessages& messages = source->messages();
                       // "proCount" and "orderCount" are limited to the requested village, while
                       // the message counts are asked for by account alone.
                       const QVariantMap o2o{
                           {QStringLiteral("proCount"), mallApi->carts().cartCount(account->id, villageId)},
                           {QStringLiteral("orderCount"), inProgress},
                           {QStringLiteral("messageCount"), messages.mallUnread(account->id)}};
                       const QVariantMap data{{QStringLiteral("o2o"), o2o},
                                              {QStringLiteral("base"), messages.unreadText(account->id)}};
                       return SimResponse::json(mallApi->successEnvelope(data));
                   });
    // The wallet's figure and its records come from one source, the demo mall's wallets.
    return DemoWallet::serve(estate, mallApi->mall(), advert);
}

} // namespace DemoUserCenter
