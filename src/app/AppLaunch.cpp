#include "AppLaunch.h"

#include "AppDelegate.h"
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
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "platform/net/Reachability.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/LocalNotificationCenter.h"
#include "platform/services/MapManager.h"
#include "platform/services/WeChatLink.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/StatusBar.h"
#include "platform/ui/views/Window.h"
#include "shell/LSTabBarViewController.h"
#include "store/CurrentHouse.h"
#include "store/NotificationNames.h"
#include "store/ObjectStore.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/RequestIndicator.h"

#include <QCoreApplication>
#include <QEvent>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

namespace {
// Whom the smart-home link serves: "<user name>@<house key>", empty without a bound house.
QString smartHomeLinkOwner() {
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    if (UserInfoHelper::share()->getBindInfo().isEmpty()) return {};
    return codec->getUserName() + QLatin1Char('@') + codec->getSHUserID();
}

// The hosts the two internet watchers are named after (no host is ever probed; see Reachability).
const QString kProbeHost = QStringLiteral("www.baidu.com");
const QString kSecondProbeHost = QStringLiteral("www.apple.com");

const QString kRemoteNotificationKey = QString::fromLatin1(UIApplication::LaunchOptionsRemoteNotificationKey);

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

AppLaunch::AppLaunch(AppDelegate* app)
    : QObject(app)
    , m_app(app) {}

void AppLaunch::launchStep(int step) {
    if (m_launchStepObserver) m_launchStepObserver(step);
}

void AppLaunch::connectApplicationCallbacks() {
    UIApplication* application = UIApplication::shared();
    PushRouter* push = m_app->pushRouter();
    application->setRemoteNotificationHandlers(
        push,
        [push](const QByteArray& token) { push->didRegisterForRemoteNotificationsWithDeviceToken(token); },
        [push](const QString& error) { push->didFailToRegisterForRemoteNotificationsWithError(error); });
    // The app's own scheme comes in through the plain entry (which also clears the badge); the
    // returns of other apps (WeChat, Alipay) through the one that names where they come from.
    AppDelegate* app = m_app;
    application->setOpenURLHandler(app, [app](const QUrl& url, const QString& sourceApplication) {
        if (url.scheme().compare(AppDelegate::kAppURLScheme, Qt::CaseInsensitive) == 0)
            return app->handleOpenURL(url);
        return app->openURL(url, sourceApplication, QVariant());
    });
    LocalNotificationCenter::shared()->setReceiveHandler(push, [push](const LocalNotification& notification) {
        push->didReceiveLocalNotification(notification);
    });
}

// The launch: each named step below runs the launch's numbered steps in their fixed order (the
// step observer sees every number after its step).
bool AppLaunch::didFinishLaunchingWithOptions(const QVariantMap& launchOptions) {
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

void AppLaunch::prepareKeyboardAndStore() {
    // 1. No keyboard manager and no toolbar above the keyboard.
    KeyboardManager::shared()->setEnabled(false);
    KeyboardManager::shared()->setAutoToolbarEnabled(false);
    launchStep(1);

    // 2. The object store on its file, opened when a page first reads or writes it.
    ObjectStore::useStoreNamed(ObjectStore::DefaultStoreName);
    launchStep(2);
}

void AppLaunch::observePushServiceAndWebPage() {
    // 3. The push service's connection notifications (nothing to do) and the web page opener.
    NotificationCenter* center = NotificationCenter::defaultCenter();
    PushRouter* push = m_app->pushRouter();
    center->addObserver(push, QString::fromLatin1(PushClient::NetworkDidSetupNotification),
                        [push](const Notification& n) { push->networkDidSetup(n); });
    center->addObserver(push, QString::fromLatin1(PushClient::NetworkDidCloseNotification),
                        [push](const Notification& n) { push->networkDidClose(n); });
    center->addObserver(push, QString::fromLatin1(PushClient::NetworkDidRegisterNotification),
                        [push](const Notification& n) { push->networkDidRegister(n); });
    center->addObserver(push, QString::fromLatin1(PushClient::NetworkDidLoginNotification),
                        [push](const Notification& n) { push->networkDidLogin(n); });
    center->addObserver(push, QString::fromLatin1(PushClient::NetworkDidReceiveMessageNotification),
                        [push](const Notification& n) { push->networkDidReceiveMessage(n); });
    center->addObserver(push, NotificationNames::PushWeb,
                        [push](const Notification& n) { push->pushtoWeb(n); });
    launchStep(3);
}

void AppLaunch::resetLinkAndDoorState() {
    // 4. Link and door state.
    m_app->setInitMqttFlag(true);
    m_app->setBConnected(false);
    m_app->setServerRoomOrScene(QString());
    m_app->setNoNetWork(false);
    m_app->setSendData(QString());
    m_app->setIsWiFiOpenDoor(true);
    m_app->setLoginFlag(true);
    launchStep(4);
}

void AppLaunch::startPushService(const QVariantMap& launchOptions) {
    // 5. The push service.
    m_app->initPush(launchOptions);
    Log::write(QStringLiteral("已经设置成功了！！！！！"));
    m_app->setNotificationLaunchOptions(launchOptions);
    launchStep(5);

    // 6. A clean icon.
    UIApplication* application = UIApplication::shared();
    application->setApplicationIconBadgeNumber(1);
    application->setApplicationIconBadgeNumber(0);
    PushClient::shared()->resetBadge();
    launchStep(6);
}

void AppLaunch::restoreLoginAndStartLink() {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();

    // 7. The login state follows the stored user.
    if (!UserInfoHelper::share()->getUserId().isEmpty()) {
        m_app->linkChoice()->MQTTLogin();
        defaults->setBool(true, UserDefaultsKeys::IsLogin);
    } else {
        defaults->setBool(false, UserDefaultsKeys::IsLogin);
    }
    launchStep(7);

    // 8. Whether the current house has a gateway: unknown counts as no.
    const QString apExists = CurrentHouse::apExists();
    if (apExists != QLatin1String("0") && apExists != QLatin1String("1"))
        CurrentHouse::setAPExists(QStringLiteral("0"));
    defaults->synchronize();
    launchStep(8);

    // 9. The link is chosen again after each login and change of house.
    LinkChoice* link = m_app->linkChoice();
    NotificationCenter::defaultCenter()->addObserver(link, NotificationNames::MQTTReLogin,
                                                     [link](const Notification& n) { link->MQTTLogin(&n); });
    launchStep(9);

    // 10. The gateway broadcast listener.
    m_app->broadcastListener()->startUpdServer();
    launchStep(10);
}

void AppLaunch::makeDoorHelpers() {
    // 11. The red-packet page.
    m_app->doorHandlers()->makeRedPacketPage();
    launchStep(11);

    // 12. The door Wi-Fi client.
    m_app->doorHandlers()->makeWiFiClient();
    launchStep(12);
}

void AppLaunch::watchNetwork() {
    // 13. Network changes reach the smart-home link.
    LinkChoice* link = m_app->linkChoice();
    NotificationCenter::defaultCenter()->addObserver(
        link, QString::fromLatin1(Reachability::kReachabilityChangedNotification),
        [link](const Notification& n) { link->reachabilityChangedApp(&n); });
    launchStep(13);

    // 14. The internet and local Wi-Fi watchers.
    m_reach = Reachability::reachabilityWithHostName(kProbeHost, m_app);
    m_wifiReach = Reachability::reachabilityForLocalWiFi(m_app);
    m_wifiReach->startNotifier();
    m_reach->startNotifier();
    launchStep(14);
}

void AppLaunch::installCrashLoggerAndStatusBar() {
    // 15. Uncaught exceptions are logged ("CRASH: %@", "Stack Trace: %@").
    CrashLogger::install();
    launchStep(15);

    // 16. The status bar, in the default style.
    StatusBar::shared()->setHidden(false);
    StatusBar::shared()->setStyle(StatusBar::Style::Default);
    launchStep(16);
}

void AppLaunch::startOutsideServicesAndDoorPages() {
    // 17. The map service's manager, the door-key pop-up and the Wi-Fi open-door page.
    m_mapManager = MapManager::shared();
    m_app->doorHandlers()->makePages();
    launchStep(17);

    // 18. The WeChat link.
    WeChatLink::shared()->registerApp(AppDelegate::kWeChatAppId, AppDelegate::kWeChatDescription);
    launchStep(18);

    // 19. The map service.
    m_mapManager->start(AppDelegate::kMapKey, this, {[this](int error) { onGetNetworkState(error); }, {}});
    launchStep(19);
}

void AppLaunch::configureIndicatorsAndAnalytics() {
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

void AppLaunch::startLoggingWatcher() {
    // 24. The logging watcher, on a second host.
    NotificationCenter::defaultCenter()->addObserver(
        this, QString::fromLatin1(Reachability::kReachabilityChangedNotification),
        [this](const Notification& n) { reachabilityChanged(n); });
    m_hostReach = Reachability::reachabilityWithHostName(kSecondProbeHost, m_app);
    m_hostReach->startNotifier();
    updateInterfaceWithReachability(m_hostReach);
    launchStep(24);
}

void AppLaunch::observeDoorButton() {
    // 25. The bottom bar's door button.
    DoorHandlers* door = m_app->doorHandlers();
    NotificationCenter::defaultCenter()->addObserver(door, NotificationNames::PushDoorVC,
                                                     [door](const Notification& n) { door->appPushCart(n); });
    launchStep(25);
}

void AppLaunch::prepareTabsAndShowWindow() {
    // 26. No tab change made yet; "number" is 0.
    m_app->setPreSelectedIndex(0);
    UserDefaults::standardUserDefaults()->setInteger(0, UserDefaultsKeys::Number);
    launchStep(26);

    // 27. The window, white, key and visible. Its root tab bar goes in under the launch image
    // (step 31) once the image's first frame is complete: the first frame never waits for the
    // pages it hides.
    m_app->ensureWindow();
    Animation::setBackgroundColor(m_app->window(), Qt::white);
    m_app->window()->makeKeyAndVisible();
    launchStep(27);

    // 28. The navigation-bar look (bars made already pick it up).
    PVAppDelegate::applyNavigationBarAppearance();
    launchStep(28);
}

void AppLaunch::clearBadgeAndLocalNotifications() {
    // 29. No badge, no pending local notification.
    UIApplication::shared()->setApplicationIconBadgeNumber(0);
    LocalNotificationCenter::shared()->cancelAllLocalNotifications();
    launchStep(29);
}

void AppLaunch::showLaunchImage() {
    m_app->ensureWindow();
    Window* window = m_app->window();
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
        image->setPixmap(Image::drawnAt(name, Screen::size(), window->devicePixelRatioF()));
        image->setAutoFillBackground(true);
        QPalette palette = image->palette();
        palette.setColor(QPalette::Window, Qt::white);
        image->setPalette(palette);
    }
    window->addOverlay(image);
    image->show();
    m_launchImaView = image;
    // The first frame is the image alone. It is complete at the loop's turn after the window's
    // paint; the pages go in under the image at the turn after that, so that nothing asked for at
    // the first frame (a close, a quit) waits for them, and then the image's 2 s start.
    new FirstPaint(window, [this] {
        Q_EMIT firstFrameDrawn();
        QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, [this] { launchImageDrawn(); }); });
    });
}

void AppLaunch::launchImageDrawn() {
    // The Wi-Fi open-door page may hold the window already: it makes a tab bar of its own when
    // it goes.
    if (!m_app->tabbarVC() && !m_app->window()->rootViewController()) {
        m_app->setTabbarcontrollerAsRoot();
        if (m_app->tabbarVC()) Q_EMIT rootTabBarReady();
    }
    delete m_launchTimer.data();
    m_launchTimer =
        Timer::scheduledTimer(kLaunchImageSeconds, false, this, [this] { stopSilentLogin(m_launchTimer); });
}

void AppLaunch::dropLaunchImage() {
    if (!m_launchImaView) return;
    m_launchImaView->hide();
    m_launchImaView->deleteLater();
    m_launchImaView = nullptr;
}

void AppLaunch::stopSilentLogin(QTimer* timer) {
    if (LSTabBarViewController* tabs = m_app->tabbarVC()) tabs->setSelectedIndex(0);
    if (timer) {
        timer->stop();
        timer->deleteLater();
    }
    if (m_launchImaView) m_launchImaView->deleteLater();
    m_launchImaView = nullptr;

    const QVariant payload = m_app->notificationLaunchOptions().value(kRemoteNotificationKey);
    if (payload.typeId() == QMetaType::QVariantMap) {
        PushRouter::setPushFlagsActive(false);
        m_app->pushRouter()->didReceiveRemoteNotification(payload.toMap());
    }
    Q_EMIT launchImageEnded();
}

// --- the silent re-login ---------------------------------------------------------------------------

void AppLaunch::autoLoginInNewVersion() {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    if (defaults->boolForKey(UserDefaultsKeys::HasAutoLogin302) ||
        !defaults->boolForKey(UserDefaultsKeys::IsLogin) ||
        Bundle::mainBundle()->shortVersionString() != kAutoLoginVersion)
        return;

    const QString userName = UserInfoHelper::share()->getUserName();
    const QString pwd = UserInfoHelper::share()->getPwd();
    QPointer<AppDelegate> self(m_app);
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

// --- the logging watcher and analytics ----------------------------------------------------------

void AppLaunch::reachabilityChanged(const Notification& notification) {
    if (auto* watcher = qobject_cast<Reachability*>(notification.objectPointer()))
        updateInterfaceWithReachability(watcher);
}

void AppLaunch::updateInterfaceWithReachability(Reachability* reachability) {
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

void AppLaunch::registerAnalytics() {
    AnalyticsClient* analytics = AnalyticsClient::shared();
    analytics->startWithAppkey(AppDelegate::kAnalyticsAppKey, AnalyticsClient::ReportPolicy::SendInterval);
    analytics->setEncryptEnabled(true);
}
