// AppDelegate: the application's delegate object, its roles, the life cycle and the URLs that
// reach the app. The roles are classes of their own (AppLaunch, LinkChoice, BrokerSession,
// PushRouter, DoorHandlers, GatewayBroadcastListener).
#include "AppDelegate.h"

#include "AppLaunch.h"
#include "BrokerSession.h"
#include "DoorHandlers.h"
#include "GatewayBroadcastListener.h"
#include "LinkChoice.h"
#include "PushRouter.h"

#include "gateway/PVSHCommonMSg.h"
#include "net/UserAPI.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/net/MQTTClient.h"
#include "platform/net/Reachability.h"
#include "platform/services/AlipayClient.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/WeChatLink.h"
#include "platform/services/WeChatResponse.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "store/CurrentHouse.h"
#include "store/NotificationNames.h"
#include "store/ObjectStore.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/RequestIndicator.h"

#include <cstdio>
#include <memory>

// LinkChoice receives the broker session's raw pointer, so the session must exist first. Members
// are made in the order of their declaration in the header, not of this list, so that order must
// not be changed.
AppDelegate::AppDelegate()
    : m_brokerSession(std::make_unique<BrokerSession>(this, this))
    , m_pushRouter(std::make_unique<PushRouter>(this, this))
    , m_linkChoice(std::make_unique<LinkChoice>(this, m_brokerSession.get(), this))
    , m_doorHandlers(std::make_unique<DoorHandlers>(this, this))
    , m_broadcastListener(std::make_unique<GatewayBroadcastListener>(this, this))
    , m_launch(std::make_unique<AppLaunch>(this)) {
    // The Wi-Fi open-door page takes the window from the launch image too.
    AppLaunch* launch = m_launch.get();
    m_doorHandlers->setTakingWindowHandler([launch] { launch->dropLaunchImage(); });
}

AppDelegate::~AppDelegate() = default;

AppDelegate* AppDelegate::shared() {
    return Singleton<AppDelegate>::instance();
}

bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap& launchOptions) {
    return m_launch->didFinishLaunchingWithOptions(launchOptions);
}

QLabel* AppDelegate::launchImaView() const {
    return m_launch->launchImaView();
}

void AppDelegate::initPush(const QVariantMap& launchOptions) {
    // The handlers go in before the base class sets up push, so that whatever arrives during the
    // setup already has a receiver.
    m_pushRouter->installHandlers();
    PVAppDelegate::initPush(launchOptions);
}

void AppDelegate::MQTTLoginServer() {
    m_brokerSession->MQTTLoginServer();
}

void AppDelegate::sendData(const QString& text, bool againSend) {
    m_brokerSession->sendData(text, againSend);
}

// --- life cycle ------------------------------------------------------------------------------------

void AppDelegate::applicationDidEnterBackground() {
    // Clamping keeps a stored count beyond the range of int from wrapping round to a wrong or
    // negative badge.
    const int unread = Numbers::clampToInt(
        UserDefaults::standardUserDefaults()->integerForKey(UserDefaultsKeys::UnReadMsgNum));
    UIApplication::shared()->setApplicationIconBadgeNumber(unread);
    PushClient::shared()->setBadge(unread);
    PushRouter::setPushFlagsActive(false);
    // Posted last, so an observer finds the badges and the push flags already updated.
    NotificationCenter::defaultCenter()->post(NotificationNames::AppDelegateLive);
}

void AppDelegate::applicationWillEnterForeground() {
    // With no network kept there is nothing to compare against, so returning to the app changes
    // nothing.
    if (m_wifiDic.isEmpty()) return;
    const QVariantMap now = getWifiMac();
    // One difference is enough: a second access point with the same SSID but another BSSID counts
    // as a change of network.
    if (now.value(QStringLiteral("BSSID")) != m_wifiDic.value(QStringLiteral("BSSID")) ||
        now.value(QStringLiteral("SSID")) != m_wifiDic.value(QStringLiteral("SSID"))) {
        m_linkChoice->reachabilityChangedApp();
        m_wifiAndWifi = true;
    }
}

void AppDelegate::applicationDidBecomeActive() {
    cancleLocalNotification(QStringLiteral("newEdit"));
    m_doorData = QVariantMap();
    if (UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) {
        // "notNetwork" passes as well as the two Wi-Fi answers; with any other answer, neither the
        // listener nor the door probe is started.
        const QString net = PVSHCommonMSg::share()->GetCurrntNet();
        if (net == QLatin1String("localWifi") || net == QLatin1String("wifi") ||
            net == QLatin1String("notNetwork")) {
            m_broadcastListener->startUpdServer();
            // Without a first-page helper just the probe is left out; the listener has already
            // been started.
            if (PVFirstPageHelper* helper = m_doorHandlers->firstPageHelper()) helper->wifiOpenRequse(0);
        }
    }
    // Outside the login test, so the flags set in applicationDidEnterBackground() are reversed for
    // logged-out users too.
    PushRouter::setPushFlagsActive(true);
}

void AppDelegate::applicationWillTerminate() {
    // There may be no client, for instance when no broker link was made. The completion handler
    // only logs, and the store is cleaned up in either case.
    if (m_client)
        m_client->disconnectWithCompletionHandler(
            [](int) { Log::write(Log::broker(), QStringLiteral("MQTT is disconnected")); });
    ObjectStore::cleanUp();
}

// --- URLs ------------------------------------------------------------------------------------------

bool AppDelegate::openURL(const QUrl& url, const QString& sourceApplication, const QVariant& annotation) {
    Q_UNUSED(sourceApplication);
    Q_UNUSED(annotation);
    // parse() sees every URL first and ignores those with a foreign host, so the WeChat test below
    // can follow without an else.
    parse(url, UIApplication::shared());
    // QUrl lower-cases the scheme, so this prefix matches only while the app id is written in
    // lower case. A match returns the WeChat link's own answer; every other URL is answered with
    // true, whether or not anything used it.
    if (url.toString().startsWith(QStringLiteral("%1://pay/").arg(kWeChatAppId)))
        return WeChatLink::shared()->handleOpenURL(
            url, [this](const WeChatResponse& response) { onResp(response); });
    return true;
}

bool AppDelegate::handleOpenURL(const QUrl& url) {
    parse(url, UIApplication::shared());
    // This comparison also relies on QUrl's lower-case scheme: a capital letter in kAppURLScheme
    // would stop it from matching.
    if (url.scheme() == kAppURLScheme) UIApplication::shared()->setApplicationIconBadgeNumber(0);
    return true;
}

void AppDelegate::parse(const QUrl& url, UIApplication* application) {
    Q_UNUSED(application);
    // The host alone decides; the scheme is not looked at.
    if (url.host() != QLatin1String(AlipayClient::ResultHost)) return;
    // The callback captures nothing and passes the result on as a notification, so the paying page
    // needs no link to this delegate.
    AlipayClient::shared()->processOrderWithPaymentResult(url, [](const QVariantMap& result) {
        Log::write(QStringLiteral("result = %1").arg(Log::describe(result)));
        NotificationCenter::defaultCenter()->post(NotificationNames::AliPayAmount, result);
    });
}

void AppDelegate::onResp(const WeChatResponse& response) {
    // Authorisation and message responses end with their log line; only a payment goes on past the
    // switch.
    switch (response.kind) {
    case WeChatResponse::Kind::Auth:
        Log::write(QStringLiteral("WeChat authorisation response: code %1").arg(response.errCode));
        return;
    case WeChatResponse::Kind::SendMessage:
        Log::write(QStringLiteral("WeChat message response: code %1").arg(response.errCode));
        return;
    case WeChatResponse::Kind::Pay:
        break;
    }
    // Everything but Success counts as unpaid, so a payment the user cancels reports "payState"
    // false just like one that failed.
    const bool paid = response.errCode == WeChatResponse::Success;
    // A failure is logged and still goes on to the callback below, so the waiting sheet hears of
    // it too. With no callback stored, the response ends here.
    if (!paid)
        Log::write(QStringLiteral("WeChat Pay failed: error code %1, %2")
                       .arg(response.errCode)
                       .arg(response.errStr.isEmpty() ? QStringLiteral("(no text)") : response.errStr));
    // A copy: the callback may store the next payment's callback in its place while it runs. The
    // result names its payment, so that a sheet takes only its own.
    if (const auto callback = m_payOutResult)
        callback(
            QVariantMap{{QStringLiteral("payState"), paid}, {QStringLiteral("prepayid"), response.prepayId}});
}
