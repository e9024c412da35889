/*
 * Carries a payment through as a round trip of URLs. registerApp() has to come first, because its
 * id both admits requests and becomes the scheme of the return URL. sendReq() takes the result
 * from the payment service or from the preset answer, packs it with payReturnURL() and passes it
 * to the application's URL entry; handleOpenURL() unpacks such a URL into a WeChatResponse.
 */
#include "WeChatLink.h"

#include "PaymentService.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Singleton.h"

#include <QTimer>
#include <QUrlQuery>

WeChatLink* WeChatLink::shared() {
    return Singleton<WeChatLink>::instance();
}

bool WeChatLink::registerApp(const QString& appId, const QString& description) {
    if (appId.isEmpty()) return false;
    m_appId = appId;
    m_description = description;
    return true;
}

bool WeChatLink::sendReq(const WeChatPayRequest& request) {
    if (!isRegistered()) {
        Log::write(QStringLiteral("WeChat link: pay request refused, the app is not registered"));
        return false;
    }
    // A request with an empty openID passes and is paid under the registered id; only a different,
    // non-empty id is refused.
    if (!request.openID.isEmpty() && request.openID != m_appId) {
        Log::write(
            QStringLiteral("WeChat link: pay request refused for application id %1").arg(request.openID));
        return false;
    }
    m_payRequests.append(request);
    const auto returnToApp = [](const QUrl& back) {
        UIApplication::shared()->receiveURL(back, QString::fromLatin1(SourceApplication));
    };
    if (PaymentService::isNamed()) {
        const QVariantMap payment{{QStringLiteral("appId"), m_appId},
                                  {QStringLiteral("partnerId"), request.partnerId},
                                  {QStringLiteral("prepayId"), request.prepayId},
                                  {QStringLiteral("nonceStr"), request.nonceStr},
                                  {QStringLiteral("timeStamp"), request.timeStamp},
                                  {QStringLiteral("package"), request.package},
                                  {QStringLiteral("sign"), request.sign}};
        // The callback holds its own copies of both ids, so the answer still names this payment if
        // registerApp() or another sendReq() runs before it arrives. A preset from
        // setNextPayResult() is not used up on this path.
        PaymentService::submit(
            QString::fromLatin1(PaymentApp), payment, this,
            [appId = m_appId, prepayId = request.prepayId,
             returnToApp](const std::optional<QVariantMap>& answer) {
                bool isNumber = false;
                // isNumber stays false without an answer as well as for a missing or non-numeric
                // errCode, so neither can pass as code 0, which means success.
                const int errCode = answer ? answer->value(QStringLiteral("errCode")).toInt(&isNumber) : 0;
                if (!isNumber) {
                    returnToApp(payReturnURL(appId, WeChatResponse::ErrorCommon,
                                             QStringLiteral("payment service unreachable"), prepayId));
                    return;
                }
                returnToApp(payReturnURL(appId, errCode, answer->value(QStringLiteral("errStr")).toString(),
                                         prepayId));
            });
        return true;
    }
    // No payment service: nothing can pay, unless a test chose the answer.
    const QUrl back = payReturnURL(m_appId, std::exchange(m_nextErrCode, WeChatResponse::ErrorCommon),
                                   std::exchange(m_nextErrStr, kNoService), request.prepayId);
    // The exchanges above have already put the defaults back, so a preset answer serves one
    // payment. The zero timer delivers the URL from the event loop, once sendReq() has returned.
    QTimer::singleShot(0, this, [back, returnToApp] { returnToApp(back); });
    return true;
}

bool WeChatLink::handleOpenURL(const QUrl& url, const ResponseHandler& onResp) {
    // QUrl turns a scheme into lower case, so an id with capitals would not match its own return
    // URL in an exact comparison.
    if (!isRegistered() || url.scheme().compare(m_appId, Qt::CaseInsensitive) != 0 ||
        url.host() != QLatin1String("pay"))
        return false;
    const QUrlQuery query(url);
    WeChatResponse response;
    response.kind = WeChatResponse::Kind::Pay;
    bool isNumber = false;
    response.errCode = query.queryItemValue(QStringLiteral("ret")).toInt(&isNumber);
    // A return without a readable code is no success.
    if (!isNumber) response.errCode = WeChatResponse::ErrorCommon;
    response.errStr = query.queryItemValue(QStringLiteral("errStr"), QUrl::FullyDecoded);
    response.returnKey = query.queryItemValue(QStringLiteral("returnKey"), QUrl::FullyDecoded);
    response.prepayId = query.queryItemValue(QStringLiteral("prepayId"), QUrl::FullyDecoded);
    // An empty handler is skipped, yet the URL still counts as handled.
    if (onResp) onResp(response);
    return true;
}

void WeChatLink::setNextPayResult(int errCode, const QString& errStr) {
    m_nextErrCode = errCode;
    m_nextErrStr = errStr;
}

// Empty texts are left out of the query, and handleOpenURL() reads a missing item back as an empty
// string. Code -2 with no text and prepay id p7 gives the query returnKey=&ret=-2&prepayId=p7.
QUrl WeChatLink::payReturnURL(const QString& appId, int errCode, const QString& errStr,
                              const QString& prepayId) {
    QUrl url;
    url.setScheme(appId);
    url.setHost(QStringLiteral("pay"));
    url.setPath(QStringLiteral("/"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("returnKey"), QString());
    query.addQueryItem(QStringLiteral("ret"), QString::number(errCode));
    if (!errStr.isEmpty()) query.addQueryItem(QStringLiteral("errStr"), errStr);
    if (!prepayId.isEmpty()) query.addQueryItem(QStringLiteral("prepayId"), prepayId);
    url.setQuery(query);
    return url;
}
