// AppDelegate: the application's delegate object, the one-time silent re-login, the life cycle,
// the URLs that reach the app and the logging watcher. The launch is AppDelegateLaunch.cpp's.
#include "AppDelegate.h"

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

namespace {
// Whom the smart-home link serves: "<user name>@<house key>", empty without a bound house.
QString smartHomeLinkOwner() {
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    if (UserInfoHelper::share()->getBindInfo().isEmpty()) return {};
    return codec->getUserName() + QLatin1Char('@') + codec->getSHUserID();
}
} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    // The MQTT clients' threads run handlers that reach this object: they end first.
    qDeleteAll(findChildren<MQTTClient*>(Qt::FindDirectChildrenOnly));
}

AppDelegate* AppDelegate::shared() {
    return Singleton<AppDelegate>::instance();
}

// --- the silent re-login ---------------------------------------------------------------------------

void AppDelegate::autoLoginInNewVersion() {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    if (defaults->boolForKey(UserDefaultsKeys::HasAutoLogin302) ||
        !defaults->boolForKey(UserDefaultsKeys::IsLogin) ||
        Bundle::mainBundle()->shortVersionString() != kAutoLoginVersion)
        return;

    const QString userName = UserInfoHelper::share()->getUserName();
    const QString pwd = UserInfoHelper::share()->getPwd();
    QPointer<AppDelegate> self(this);
    // The request puts up the busy indicator; a login nobody asked for must not leave it over the
    // window, nor take down the indicator of a wait the person started meanwhile.
    const auto loginShowing = std::make_shared<quint64>(0); // 0: the login showed nothing
    const quint64 before = ProgressHUD::showing();
    RequestIndicator::show(UserAPI::loginNewWithPhone(
        userName, pwd, UserAPI::UUIDUserId(),
        [self, userName, pwd, loginShowing](const QVariant& reply, const HttpError& error) {
            if (*loginShowing) ProgressHUD::dismissShowing(*loginShowing);
            if (!self) return;
            const QVariantMap envelope = reply.toMap();
            const QVariant result = envelope.value(QStringLiteral("result"));
            if (error ||
                Foundation::describe(envelope.value(QStringLiteral("code"))) != QLatin1String("200") ||
                result.typeId() != QMetaType::QVariantMap) {
                Log::write(QStringLiteral("silent re-login: not logged in again; next launch tries again"));
                return;
            }
            // The launch chose the link for the stored user: it is chosen again only for another
            // user or house, so that one launch makes one link choice and one connect.
            const QString linkOwnerBefore = smartHomeLinkOwner();
            QVariantMap record = result.toMap();
            record.insert(QStringLiteral("userName"), userName);
            record.insert(QStringLiteral("pwd"), pwd);
            // A record that cannot be kept is no login: the stored one stays, and so does the
            // rest, until the next launch tries again.
            if (!UserInfoHelper::share()->saveUserInfoWith(record)) {
                Log::write(
                    QStringLiteral("silent re-login: the record cannot be kept; next launch tries again"));
                return;
            }

            UserDefaults* standard = UserDefaults::standardUserDefaults();
            standard->setBool(true, UserDefaultsKeys::HasAutoLogin302);
            standard->setBool(true, UserDefaultsKeys::IsLogin);
            standard->setObject(userName, UserDefaultsKeys::UserName);
            standard->setObject(record.value(QStringLiteral("user")).toMap().value(QStringLiteral("phone")),
                                UserDefaultsKeys::UserPhone);
            standard->synchronize();
            const QVariantList binds = Values::list(record, "bind");
            if (!binds.isEmpty()) CurrentHouse::moveTo(binds.first().toMap());

            if (smartHomeLinkOwner() != linkOwnerBefore)
                NotificationCenter::defaultCenter()->post(NotificationNames::MQTTReLogin);
            self->setLoginFlag(true);
            NotificationCenter::defaultCenter()->post(NotificationNames::LoginOk);
            const QString alias = QStringLiteral("A_") + userName;
            self->updatePush({alias}, alias);
            PushClient::shared()->registerForRemoteNotificationTypes(UIApplication::NotificationTypeAlert |
                                                                     UIApplication::NotificationTypeBadge |
                                                                     UIApplication::NotificationTypeSound);
        }));
    if (ProgressHUD::showing() != before) *loginShowing = ProgressHUD::showing();
}

// --- life cycle ------------------------------------------------------------------------------------

void AppDelegate::applicationDidEnterBackground() {
    const int unread = Numbers::clampToInt(
        UserDefaults::standardUserDefaults()->integerForKey(UserDefaultsKeys::UnReadMsgNum));
    UIApplication::shared()->setApplicationIconBadgeNumber(unread);
    PushClient::shared()->setBadge(unread);
    setPushFlagsActive(false);
    NotificationCenter::defaultCenter()->post(NotificationNames::AppDelegateLive);
}

void AppDelegate::applicationWillEnterForeground() {
    if (m_wifiDic.isEmpty()) return;
    const QVariantMap now = getWifiMac();
    if (now.value(QStringLiteral("BSSID")) != m_wifiDic.value(QStringLiteral("BSSID")) ||
        now.value(QStringLiteral("SSID")) != m_wifiDic.value(QStringLiteral("SSID"))) {
        reachabilityChangedApp();
        m_wifiAndWifi = true;
    }
}

void AppDelegate::applicationDidBecomeActive() {
    cancleLocalNotification(QStringLiteral("newEdit"));
    m_doorData = QVariantMap();
    if (UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) {
        const QString net = PVSHCommonMSg::share()->GetCurrntNet();
        if (net == QLatin1String("localWifi") || net == QLatin1String("wifi") ||
            net == QLatin1String("notNetwork")) {
            startUpdServer();
            if (m_firstPageHelper) m_firstPageHelper->wifiOpenRequse(0);
        }
    }
    setPushFlagsActive(true);
}

void AppDelegate::applicationWillTerminate() {
    if (m_client)
        m_client->disconnectWithCompletionHandler(
            [](int) { Log::write(QStringLiteral("MQTT is disconnected")); });
    ObjectStore::cleanUp();
}

// --- URLs ------------------------------------------------------------------------------------------

bool AppDelegate::openURL(const QUrl& url, const QString& sourceApplication, const QVariant& annotation) {
    Q_UNUSED(sourceApplication);
    Q_UNUSED(annotation);
    parse(url, UIApplication::shared());
    if (url.toString().startsWith(QStringLiteral("%1://pay/").arg(kWeChatAppId)))
        return WeChatLink::shared()->handleOpenURL(
            url, [this](const WeChatResponse& response) { onResp(response); });
    return true;
}

bool AppDelegate::handleOpenURL(const QUrl& url) {
    parse(url, UIApplication::shared());
    if (url.scheme() == kAppURLScheme) UIApplication::shared()->setApplicationIconBadgeNumber(0);
    return true;
}

void AppDelegate::parse(const QUrl& url, UIApplication* application) {
    Q_UNUSED(application);
    if (url.host() != QLatin1String(AlipayClient::ResultHost)) return;
    AlipayClient::shared()->processOrderWithPaymentResult(url, [](const QVariantMap& result) {
        Log::write(QStringLiteral("result = %1").arg(Log::describe(result)));
        NotificationCenter::defaultCenter()->post(NotificationNames::AliPayAmount, result);
    });
}

void AppDelegate::onResp(const WeChatResponse& response) {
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
    const bool paid = response.errCode == WeChatResponse::Success;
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

// --- the logging watcher and analytics ----------------------------------------------------------

void AppDelegate::reachabilityChanged(const Notification& notification) {
    if (auto* watcher = qobject_cast<Reachability*>(notification.objectPointer()))
        updateInterfaceWithReachability(watcher);
}

void AppDelegate::updateInterfaceWithReachability(Reachability* reachability) {
    if (!reachability) return;
    QString text;
    switch (reachability->currentReachabilityStatus()) {
    case Reachability::ReachableViaWiFi:
        text = QStringLiteral("\nwifi");
        break;
    case Reachability::ReachableViaWWAN:
        text = QStringLiteral("\n3g/2G");
        break;
    case Reachability::NotReachable:
        text = QStringLiteral("\n无网络");
        break;
    }
    // The line ends with a newline, as every logged line does, so the next output starts a line
    // of its own.
    const QByteArray bytes = (text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void AppDelegate::registerAnalytics() {
    AnalyticsClient* analytics = AnalyticsClient::shared();
    analytics->startWithAppkey(kAnalyticsAppKey, AnalyticsClient::ReportPolicy::SendInterval);
    analytics->setEncryptEnabled(true);
}
