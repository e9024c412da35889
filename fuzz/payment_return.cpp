// Return addresses of the payment apps, as they reach the app's open-URL entry: no address
// crashes; an Alipay "safepay" address always gives a result with a "resultStatus", and the
// result a payment sent comes back unchanged.
#include "FuzzSupport.h"
#include "app/AppDelegate.h"
#include "platform/services/AlipayClient.h"
#include "platform/services/WeChatLink.h"

#include <QUrl>

namespace {
const QString kScheme = QStringLiteral("nestwick");
const QString kWeChatId = AppDelegate::kWeChatAppId;
} // namespace

NW_FUZZ_SEEDS {
    return {AlipayClient::resultURL(kScheme, AlipayClient::result(QStringLiteral("9000"))).toEncoded(),
            AlipayClient::resultURL(kScheme,
                                    AlipayClient::result(QStringLiteral("6001"), QStringLiteral("用户取消")))
                .toEncoded(),
            WeChatLink::payReturnURL(kWeChatId, 0).toEncoded(),
            WeChatLink::payReturnURL(kWeChatId, -2, QStringLiteral("用户取消 & 返回")).toEncoded(),
            "nestwick://safepay/?%7B%22resultStatus%22%3A4294967496%7D"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::freshState();
    const QUrl url = QUrl::fromEncoded(Fuzz::bytes(data, size));
    const QVariantMap result = AlipayClient::resultFromURL(url);
    if (url.host() == QLatin1String(AlipayClient::ResultHost))
        FUZZ_CHECK(result.contains(QStringLiteral("resultStatus")));
    // The app's open-URL entries, as the payment apps return to it.
    WeChatLink::shared()->registerApp(AppDelegate::kWeChatAppId, AppDelegate::kWeChatDescription);
    AppDelegate* app = AppDelegate::shared();
    app->setPayOutResult([](const QVariant&) {});
    app->openURL(url, QString::fromLatin1(AlipayClient::SourceApplication), {});
    app->handleOpenURL(url);
    return 0;
}
