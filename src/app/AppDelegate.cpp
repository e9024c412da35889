#include "AppDelegate.h"

#include "door/DoorListViewController.h"
#include "door/DoorScenes.h"
#include "door/PVFirstPageHelper.h"
#include "door/PVNewOpenDoorRedVC.h"
#include "gateway/PVSHCommonMSg.h"
#include "net/UserAPI.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/MQTTClient.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "platform/net/Reachability.h"
#include "platform/services/AlipayClient.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/LocalNotificationCenter.h"
#include "platform/services/MapManager.h"
#include "platform/services/WeChatLink.h"
#include "platform/services/WeChatResponse.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationBarAppearance.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/StatusBar.h"
#include "platform/ui/views/Window.h"
#include "shell/LSTabBarViewController.h"
#include "store/NotificationNames.h"
#include "store/ObjectStore.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/RequestIndicator.h"

#include <QCoreApplication>
#include <QEvent>
#include <QUdpSocket>
#include <cstdio>
#include <functional>
#include <utility>

namespace {
// The hosts the two internet watchers are named after (no host is ever probed; see Reachability).
const QString kProbeHost = QStringLiteral("www.baidu.com");
const QString kSecondProbeHost = QStringLiteral("www.apple.com");

const QString kRemoteNotificationKey = QString::fromLatin1(UIApplication::LaunchOptionsRemoteNotificationKey);

// Whom the smart-home link serves: "<user name>@<house key>", empty without a bound house.
QString smartHomeLinkOwner() {
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    if (codec->getUserInfoAndBindInfo().value(QStringLiteral("bind")).toList().isEmpty()) return {};
    return codec->getUserName() + QLatin1Char('@') + codec->getSHUserID();
}
// Calls `then` once, when the window first draws (the first paint of any widget in it); it goes
// with the window.
class FirstPaint final : public QObject {
public:
    FirstPaint(QWidget* window, std::function<void()> then)
        : QObject(window)
        , m_window(window)
        , m_then(std::move(then)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window && m_then) {
            qApp->removeEventFilter(this);
            std::exchange(m_then, nullptr)();
            deleteLater();
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void()> m_then;
};
} // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate() {
    // The MQTT clients' threads run handlers that reach this object: they end first.
    qDeleteAll(findChildren<MQTTClient*>(Qt::FindDirectChildrenOnly));
}

AppDelegate* AppDelegate::shared() {
    return Singleton<AppDelegate>::instance();
}

// --- launch ---------------------------------------------------------------------------------------

void AppDelegate::launchStep(int step) {
    if (m_launchStepObserver) m_launchStepObserver(step);
}

void AppDelegate::connectApplicationCallbacks() {
    UIApplication* application = UIApplication::shared();
    application->setRemoteNotificationHandlers(
        this, [this](const QByteArray& token) { didRegisterForRemoteNotificationsWithDeviceToken(token); },
        [this](const QString& error) { didFailToRegisterForRemoteNotificationsWithError(error); });
    // The app's own scheme comes in through the plain entry (which also clears the badge); the
    // returns of other apps (WeChat, Alipay) through the one that names where they come from.
    application->setOpenURLHandler(this, [this](const QUrl& url, const QString& sourceApplication) {
        if (url.scheme().compare(kAppURLScheme, Qt::CaseInsensitive) == 0) return handleOpenURL(url);
        return openURL(url, sourceApplication, QVariant());
    });
    LocalNotificationCenter::shared()->setReceiveHandler(
        this, [this](const LocalNotification& notification) { didReceiveLocalNotification(notification); });
}

// The launch: each named step below runs the launch's numbered steps in their fixed order (the
// step observer sees every number after its step).
bool AppDelegate::didFinishLaunchingWithOptions(const QVariantMap& launchOptions) {
    connectApplicationCallbacks();
    prepareKeyboardAndStore();
    observePushServiceAndWebPage();
    resetLinkAndDoorState();
    startPushService(launchOptions);
    restoreLoginAndStartLink();
    makeDoorHelpers();
    watchNetwork();
    installCrashLoggerAndStatusBar();
    startOutsideServicesAndDoorPages();
    configureIndicatorsAndAnalytics();
    startLoggingWatcher();
    observeDoorButton();
    prepareTabsAndShowWindow();
    clearBadgeAndLocalNotifications();

    // 30. The one-time silent re-login after the update.
    autoLoginInNewVersion();
    launchStep(30);

    // 31. The launch image; its 2 s count from the first frame, with the root in under it.
    showLaunchImage();
    launchStep(31);
    return true;
}

void AppDelegate::prepareKeyboardAndStore() {
    // 1. No keyboard manager and no toolbar above the keyboard.
    KeyboardManager::shared()->setEnabled(false);
    KeyboardManager::shared()->setAutoToolbarEnabled(false);
    launchStep(1);

    // 2. The object store on its file, opened when a page first reads or writes it.
    ObjectStore::useStoreNamed(ObjectStore::DefaultStoreName);
    launchStep(2);
}

void AppDelegate::observePushServiceAndWebPage() {
    // 3. The push service's connection notifications (nothing to do) and the web page opener.
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, QString::fromLatin1(PushClient::NetworkDidSetupNotification),
                        [this](const Notification& n) { networkDidSetup(n); });
    center->addObserver(this, QString::fromLatin1(PushClient::NetworkDidCloseNotification),
                        [this](const Notification& n) { networkDidClose(n); });
    center->addObserver(this, QString::fromLatin1(PushClient::NetworkDidRegisterNotification),
                        [this](const Notification& n) { networkDidRegister(n); });
    center->addObserver(this, QString::fromLatin1(PushClient::NetworkDidLoginNotification),
                        [this](const Notification& n) { networkDidLogin(n); });
    center->addObserver(this, QString::fromLatin1(PushClient::NetworkDidReceiveMessageNotification),
                        [this](const Notification& n) { networkDidReceiveMessage(n); });
    center->addObserver(this, NotificationNames::PushWeb, [this](const Notification& n) { pushtoWeb(n); });
    launchStep(3);
}

void AppDelegate::resetLinkAndDoorState() {
    // 4. Link and door state.
    m_initMqttFlag.store(true);
    m_bConnected.store(false);
    m_serverRoomOrScene = QString();
    m_noNetWork = false;
    m_sendData = QString();
    m_isWiFiOpenDoor = true;
    m_loginFlag = true;
    launchStep(4);
}

void AppDelegate::startPushService(const QVariantMap& launchOptions) {
    // 5. The push service.
    initPush(launchOptions);
    Log::write(QStringLiteral("已经设置成功了！！！！！"));
    m_notificationLaunchOptions = launchOptions;
    launchStep(5);

    // 6. A clean icon.
    UIApplication* application = UIApplication::shared();
    application->setApplicationIconBadgeNumber(1);
    application->setApplicationIconBadgeNumber(0);
    PushClient::shared()->resetBadge();
    launchStep(6);
}

void AppDelegate::restoreLoginAndStartLink() {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();

    // 7. The login state follows the stored user.
    if (!UserInfoHelper::share()->getUserId().isEmpty()) {
        MQTTLogin();
        defaults->setBool(true, UserDefaultsKeys::IsLogin);
    } else {
        defaults->setBool(false, UserDefaultsKeys::IsLogin);
    }
    launchStep(7);

    // 8. Whether the current house has a gateway: unknown counts as no.
    const QString apExists = defaults->stringForKey(UserDefaultsKeys::IsAPExist);
    if (apExists != QLatin1String("0") && apExists != QLatin1String("1"))
        defaults->setObject(QStringLiteral("0"), UserDefaultsKeys::IsAPExist);
    defaults->synchronize();
    launchStep(8);

    // 9. The link is chosen again after each login and change of house.
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::MQTTReLogin,
                                                     [this](const Notification& n) { MQTTLogin(&n); });
    launchStep(9);

    // 10. The gateway broadcast listener.
    startUpdServer();
    launchStep(10);
}

void AppDelegate::makeDoorHelpers() {
    // 11. The red-packet page.
    m_openDoorRedVC = new PVNewOpenDoorRedVC(this);
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::OpenOpenDoorRed,
                                                     [this](const Notification& n) { appOpenDoorRed(n); });
    launchStep(11);

    // 12. The door Wi-Fi client.
    m_firstPageHelper = new PVFirstPageHelper(this);
    m_firstPageHelper->setDelegate(this);
    m_doorData = QVariantMap();
    launchStep(12);
}

void AppDelegate::watchNetwork() {
    // 13. Network changes reach the smart-home link.
    NotificationCenter::defaultCenter()->addObserver(
        this, QString::fromLatin1(Reachability::kReachabilityChangedNotification),
        [this](const Notification& n) { reachabilityChangedApp(&n); });
    launchStep(13);

    // 14. The internet and local Wi-Fi watchers.
    m_reach = Reachability::reachabilityWithHostName(kProbeHost, this);
    m_wifiReach = Reachability::reachabilityForLocalWiFi(this);
    m_wifiReach->startNotifier();
    m_reach->startNotifier();
    launchStep(14);
}

void AppDelegate::installCrashLoggerAndStatusBar() {
    // 15. Uncaught exceptions are logged ("CRASH: %@", "Stack Trace: %@").
    CrashLogger::install();
    launchStep(15);

    // 16. The status bar, in the default style.
    StatusBar::shared()->setHidden(false);
    StatusBar::shared()->setStyle(StatusBar::Style::Default);
    launchStep(16);
}

void AppDelegate::startOutsideServicesAndDoorPages() {
    // 17. The map service's manager, the door-key pop-up and the Wi-Fi open-door page.
    m_mapManager = MapManager::shared();
    m_doorListVC = new DoorListViewController(this);
    ViewController* wifiOpenDoor = Storyboard::instantiate(DoorScenes::kOpenDoor);
    m_wifiOpenDoor = qobject_cast<PVOpenDoorVC*>(wifiOpenDoor);
    if (!m_wifiOpenDoor) delete wifiOpenDoor;
    if (m_wifiOpenDoor) m_wifiOpenDoor->setParent(this); // kept and shown again
    launchStep(17);

    // 18. The WeChat link.
    WeChatLink::shared()->registerApp(kWeChatAppId, kWeChatDescription);
    launchStep(18);

    // 19. The map service.
    m_mapManager->start(kMapKey, this, {[this](int error) { onGetNetworkState(error); }, {}});
    launchStep(19);
}

void AppDelegate::configureIndicatorsAndAnalytics() {
    // 20. The HTTP client's network-activity indicator.
    NetworkActivityIndicator::setEnabled(true);
    launchStep(20);

    // 21. The busy indicator fades in and out.
    ProgressHUD::setPresentationStyle(ProgressHUD::PresentationStyle::Fade);
    launchStep(21);

    // 22. Shake to edit.
    UIApplication::shared()->setApplicationSupportsShakeToEdit(true);
    launchStep(22);

    // 23. Usage analytics.
    registerAnalytics();
    launchStep(23);
}

void AppDelegate::startLoggingWatcher() {
    // 24. The logging watcher, on a second host.
    NotificationCenter::defaultCenter()->addObserver(
        this, QString::fromLatin1(Reachability::kReachabilityChangedNotification),
        [this](const Notification& n) { reachabilityChanged(n); });
    m_hostReach = Reachability::reachabilityWithHostName(kSecondProbeHost, this);
    m_hostReach->startNotifier();
    updateInterfaceWithReachability(m_hostReach);
    launchStep(24);
}

void AppDelegate::observeDoorButton() {
    // 25. The bottom bar's door button.
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::PushDoorVC,
                                                     [this](const Notification& n) { appPushCart(n); });
    launchStep(25);
}

void AppDelegate::prepareTabsAndShowWindow() {
    // 26. No tab change made yet; "number" is 0.
    m_preSelectedIndex = 0;
    UserDefaults::standardUserDefaults()->setInteger(0, UserDefaultsKeys::Number);
    launchStep(26);

    // 27. The window, white, key and visible. Its root tab bar goes in under the launch image
    // (step 31) once the image's first frame is complete: the first frame never waits for the
    // pages it hides.
    ensureWindow();
    Animation::setBackgroundColor(m_window, Qt::white);
    m_window->makeKeyAndVisible();
    launchStep(27);

    // 28. The navigation-bar look (bars made already pick it up).
    applyNavigationBarAppearance();
    launchStep(28);
}

void AppDelegate::clearBadgeAndLocalNotifications() {
    // 29. No badge, no pending local notification.
    UIApplication::shared()->setApplicationIconBadgeNumber(0);
    LocalNotificationCenter::shared()->cancelAllLocalNotifications();
    launchStep(29);
}

void AppDelegate::showLaunchImage() {
    ensureWindow();
    auto* image = new QLabel;
    image->setObjectName(QStringLiteral("launchImaView"));
    image->setGeometry(Screen::bounds());
    image->setScaledContents(true);
    // A label lets presses through to its parent, the window, never to the pages under it: the
    // image swallows every touch while it is up.
    QString name;
    switch (Screen::height()) {
    case 568:
        name = QStringLiteral("Default-568h");
        break;
    case 480:
        name = QStringLiteral("Default");
        break;
    case 667:
        name = QStringLiteral("Default-667h");
        break;
    case 736:
        name = QStringLiteral("Default-736h@3x");
        break;
    default:
        break;
    }
    if (!name.isEmpty()) {
        // Drawn once at the window's own size and pixel ratio (no scaling, nothing kept after the
        // image goes), on an opaque background: the window then paints only the image for its
        // first frame, not the pages under it.
        image->setPixmap(Image::drawnAt(name, Screen::size(), m_window->devicePixelRatioF()));
        image->setAutoFillBackground(true);
        QPalette palette = image->palette();
        palette.setColor(QPalette::Window, Qt::white);
        image->setPalette(palette);
    }
    m_window->addOverlay(image);
    image->show();
    m_launchImaView = image;
    // The first frame is the image alone. It is complete at the loop's turn after the window's
    // paint; the pages go in under the image at the turn after that, so that nothing asked for at
    // the first frame (a close, a quit) waits for them, and then the image's 2 s start.
    new FirstPaint(m_window, [this] {
        Q_EMIT firstFrameDrawn();
        QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { launchImageDrawn(); }); });
    });
}

void AppDelegate::launchImageDrawn() {
    // The Wi-Fi open-door page may hold the window already: it makes a tab bar of its own when
    // it goes.
    if (!m_tabbarVC && !m_window->rootViewController()) {
        setTabbarcontrollerAsRoot();
        if (m_tabbarVC) Q_EMIT rootTabBarReady();
    }
    delete m_launchTimer.data();
    m_launchTimer =
        Timer::scheduledTimer(kLaunchImageSeconds, false, this, [this] { stopSilentLogin(m_launchTimer); });
}

void AppDelegate::stopSilentLogin(QTimer* timer) {
    if (m_tabbarVC) m_tabbarVC->setSelectedIndex(0);
    if (timer) {
        timer->stop();
        timer->deleteLater();
    }
    if (m_launchImaView) m_launchImaView->deleteLater();
    m_launchImaView = nullptr;

    const QVariant payload = m_notificationLaunchOptions.value(kRemoteNotificationKey);
    if (payload.typeId() == QMetaType::QVariantMap) {
        setPushFlagsActive(false);
        didReceiveRemoteNotification(payload.toMap());
    }
    Q_EMIT launchImageEnded();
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

            UserDefaults* standard = UserDefaults::standardUserDefaults();
            standard->setBool(true, UserDefaultsKeys::HasAutoLogin302);
            standard->setBool(true, UserDefaultsKeys::IsLogin);
            standard->setObject(userName, UserDefaultsKeys::UserName);
            standard->setObject(record.value(QStringLiteral("user")).toMap().value(QStringLiteral("phone")),
                                UserDefaultsKeys::UserPhone);
            standard->synchronize();
            UserInfoHelper::share()->saveUserInfoWith(record);
            const QVariantList binds = record.value(QStringLiteral("bind")).toList();
            if (!binds.isEmpty()) {
                const QVariantMap first = binds.first().toMap();
                standard->setObject(Foundation::describe(first.value(QStringLiteral("hid"))),
                                    UserDefaultsKeys::ChooseRoomID);
                standard->setObject(Foundation::describe(first.value(QStringLiteral("vid"))),
                                    UserDefaultsKeys::ChooseRoomVID);
                standard->synchronize();
            }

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
