#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>

// The application delegate's WeChat Pay operations that the pay sheet calls. The result callback
// is the delegate's payOutResult (PVAppDelegate::shared()), which the delegate's WeChat response
// handler answers with {"payState": true or false, "prepayid": the payment's prepay id}; the request
// goes out through the WeChat link.
// They stand beside the delegate rather than in its header, which most of the app includes.
namespace PVAppDelegatePay {

// The merchant that WeChat Pay pays, and the package of every pay request.
inline const QString kWeChatPartnerId = QStringLiteral("1630582417");
inline const QString kWeChatPackage = QStringLiteral("Sign=WXPay");

// Stores the callback as the delegate's payOutResult; it stays until the next payment replaces it.
void getpayOutResultB(std::function<void(const QVariant&)> callback);
// Logs "+++++ 微信支付发起在这里+++++" and sends a WeChat Pay request made from the server's pay
// request fields {"prepayid", "noncestr", "timestamp" (a number or its text), "sign"}, for the
// application id the app registered with the WeChat link. False when the link refused it (nothing
// comes back then).
bool sendPay_demoWith(const QVariantMap& dic);

} // namespace PVAppDelegatePay
