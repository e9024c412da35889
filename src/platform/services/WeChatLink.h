#pragma once

#include "WeChatPayRequest.h"
#include "WeChatResponse.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

// The link to the WeChat app: the app registers with its application id, sends pay requests,
// and hands the URLs that the WeChat app returns with to handleOpenURL(), which reads the
// response and gives it to the app's response handler.
//
// The WeChat app does not exist here. sendReq() records the request and "opens" WeChat: after
// the call, on the main thread, the answer comes back the way it does on the phone, as a URL
// "<application id>://pay/?returnKey=&ret=<error code>&prepayId=<the payment's prepay id>" handed
// to the application's open-URL entry (UIApplication::receiveURL, source application
// SourceApplication), so that the answer names the payment it belongs to. With a payment service
// named in the environment (PaymentService), the request goes to it as {"appId", "partnerId",
// "prepayId", "nonceStr", "timeStamp", "package", "sign"} and the answer is only what it says
// ({"errCode", "errStr"}); a service that cannot be reached or does not answer gives ErrorCommon.
// Without one, the answer is a failure (ErrorCommon: nothing can pay) unless setNextPayResult()
// chose another for the next payment.
class WeChatLink final : public QObject {
    Q_OBJECT
public:
    using ResponseHandler = std::function<void(const WeChatResponse&)>;

    static constexpr const char* SourceApplication = "WeChat";
    // The payment app's name on the payment service.
    static constexpr const char* PaymentApp = "wechat";
    // The error text of a payment that nothing could pay.
    static inline const QString kNoService = QStringLiteral("no payment service");

    static WeChatLink* shared();

    // Refused (false) without an application id.
    bool registerApp(const QString& appId, const QString& description);
    bool isRegistered() const { return !m_appId.isEmpty(); }
    QString appId() const { return m_appId; }
    QString appDescription() const { return m_description; }

    // Refused (false, nothing opens) before registerApp() or for another application id.
    bool sendReq(const WeChatPayRequest& request);
    // A return URL of the WeChat app for the registered application id: the response goes to
    // `onResp` before the call returns, and the answer is true. Any other URL: false.
    bool handleOpenURL(const QUrl& url, const ResponseHandler& onResp);

    // Test and sandbox side.
    void setNextPayResult(int errCode, const QString& errStr = {});
    QList<WeChatPayRequest> payRequests() const { return m_payRequests; }
    static QUrl payReturnURL(const QString& appId, int errCode, const QString& errStr = {},
                             const QString& prepayId = {});

private:
    QString m_appId;
    QString m_description;
    QList<WeChatPayRequest> m_payRequests;
    int m_nextErrCode = WeChatResponse::ErrorCommon;
    QString m_nextErrStr = kNoService;
};
