#include "PVAppDelegatePay.h"

#include "PVAppDelegate.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Numbers.h"
#include "platform/services/WeChatLink.h"

#include <limits>

namespace PVAppDelegatePay {

void getpayOutResultB(std::function<void(const QVariant&)> callback) {
    PVAppDelegate::shared()->setPayOutResult(std::move(callback));
}

bool sendPay_demoWith(const QVariantMap& dic) {
    Log::write(QStringLiteral("+++++ 微信支付发起在这里+++++"));
    WeChatLink* link = WeChatLink::shared();
    WeChatPayRequest request;
    request.openID = link->appId();
    request.partnerId = kWeChatPartnerId;
    request.prepayId = Foundation::textOf(dic.value(QStringLiteral("prepayid")));
    request.nonceStr = Foundation::textOf(dic.value(QStringLiteral("noncestr")));
    // The server sends the time stamp as text or as a number; WeChat takes it as a 32-bit number
    // (a value out of that range stops at its ends).
    request.timeStamp =
        quint32(qBound<qint64>(0, Numbers::saturatedInteger(dic.value(QStringLiteral("timestamp"))),
                               std::numeric_limits<quint32>::max()));
    request.package = kWeChatPackage;
    request.sign = Foundation::textOf(dic.value(QStringLiteral("sign")));
    return link->sendReq(request);
}

} // namespace PVAppDelegatePay
