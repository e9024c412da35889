// AppDelegate: the launch: its numbered steps in their fixed order, and the launch image that
// covers the window until the first tab shows. The silent re-login the launch ends with is
// AppDelegate.cpp's.
#include "AppDelegate.h"

#include "door/DoorListViewController.h"
#include "door/DoorScenes.h"
#include "door/PVFirstPageHelper.h"
#include "door/PVNewOpenDoorRedVC.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "platform/net/Reachability.h"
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

#include <QCoreApplication>
#include <QEvent>
#include <functional>
#include <utility>

namespace {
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
    const QString apExists = CurrentHouse::apExists();
    if (apExists != QLatin1String("0") && apExists != QLatin1String("1"))
        CurrentHouse::setAPExists(QStringLiteral("0"));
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
