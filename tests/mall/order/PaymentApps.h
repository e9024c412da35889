#pragma once

#include "app/AppDelegate.h"
#include "platform/app/UIApplication.h"
#include "platform/services/WeChatLink.h"

// The payment apps' way back into the app, as at launch: the app's delegate receives the URLs
// that open the app (the Alipay and WeChat returns) and is registered with the WeChat link. Make it
// before the page stack, so that the delegate the pages see is the app's own.
struct PaymentApps {
    AppDelegate* delegate = AppDelegate::shared();

    PaymentApps() {
        WeChatLink::shared()->registerApp(AppDelegate::kWeChatAppId, AppDelegate::kWeChatDescription);
        UIApplication::shared()->setOpenURLHandler(
            delegate,
            [d = delegate](const QUrl& url, const QString& source) { return d->openURL(url, source, {}); });
    }
};
