#pragma once

#include "door/DoorListViewController.h"
#include "door/PVFirstPageHelper.h"
#include "door/PVFirstPageHelperDelegate.h"
#include "door/PVNewOpenDoorRedVC.h"
#include "door/PVOpenDoorVC.h"
#include "platform/app/UIApplication.h"
#include "platform/net/Reachability.h"
#include "platform/services/LocalNotification.h"
#include "platform/services/PushClient.h"
#include "shell/PVAppDelegate.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <optional>

class MapManager;
class NavigationController;
class QHostAddress;
class ViewController;
struct Notification;
struct WeChatResponse;

// The application's delegate: the app's launch, its life cycle, the URLs and push messages that
// reach it, and the handlers that reach the feature folders. One for the process (shared()); the
// app-wide state that pages read and set is its base class's (shell/PVAppDelegate.h), which is all
// that pages see of it.
//
// Launch (didFinishLaunchingWithOptions, in AppDelegateLaunch.cpp): every service starts in a
// fixed order, a launch image covers the window, the root tab bar goes in under it with tab 1
// selected once the image's first frame is complete, and 2 s later tab 0 shows and a push message
// that launched the app is opened. A user who updates to version 3.0.2 while logged in is logged
// in again once, silently (autoLoginInNewVersion).
//
// Push messages: a message that arrives while the app is in front raises the unread total and
// goes into the message list file ("firstPageNotificationMsg.plist" in Documents, written
// atomically; a device alarm also shows the top banner). A message the user taps from the
// background opens its page on the selected tab after 0.35 s, unless it is open there already.
//
// The smart-home link (MQTTLogin, the link choice, the gateway broadcast listener) and the door
// objects are started here.
class AppDelegate final : public PVAppDelegate, public PVFirstPageHelperDelegate {
    Q_OBJECT
public:
    // The outside services' keys and the app's own URL scheme.
    static inline const QString kWeChatAppId = QStringLiteral("wx5e21d7f04c8b3a9e");
    static inline const QString kWeChatDescription = QStringLiteral("testweiMM");
    static inline const QString kAnalyticsAppKey = QStringLiteral("b41e9a07c3d5f28e6a190bc4");
    static inline const QString kMapKey = QStringLiteral("Nw7bQ2xKc9sT4dVh1mLp6rYe");
    static inline const QString kAppURLScheme = QStringLiteral("nestwick");
    // The version whose first launch logs a logged-in user in again.
    static inline const QString kAutoLoginVersion = QStringLiteral("3.0.2");
    // Times, in seconds.
    static constexpr double kLaunchImageSeconds = 2.0;
    static constexpr double kOpenMessageDelay = 0.2;
    static constexpr double kPushMessagePageDelay = 0.15;

    AppDelegate();
    ~AppDelegate() override;

    // The application's delegate, made on first use; from then on PVAppDelegate::shared() too.
    static AppDelegate* shared();

    // --- the application's life cycle (ApplicationDelegate) ---

    // The launch sequence; answers YES.
    bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions) override;
    void applicationWillResignActive() override {}
    // The icon badge and the push service's badge show "UnReadMsgNum"; push flags "background";
    // "appDelegateLive" is posted.
    void applicationDidEnterBackground() override;
    // On another Wi-Fi network than the one kept in wifiDic: the reachability handler runs and
    // wifiAndWifi is set.
    void applicationWillEnterForeground() override;
    // The weekly reminder goes, doorData is cleared, the gateway listener and the door probe start
    // again while logged in with a local network, and the push flags become "active".
    void applicationDidBecomeActive() override;
    // The MQTT link is closed and the object store cleaned up.
    void applicationWillTerminate() override;

    // For tests: called after each of the launch's numbered steps (1 to 31) with its number.
    void setLaunchStepObserver(std::function<void(int step)> observer) {
        m_launchStepObserver = std::move(observer);
    }

    // --- URLs ---

    // Another app opens this one: the Alipay return is handed on, a WeChat return goes to the
    // WeChat link; YES otherwise.
    bool openURL(const QUrl& url, const QString& sourceApplication, const QVariant& annotation);
    // A URL of the app's own scheme "nestwick" also clears the icon badge; YES.
    bool handleOpenURL(const QUrl& url);
    // The Alipay return (host "safepay"): the result is logged and posted as "aliPayAmount".
    void parse(const QUrl& url, UIApplication* application);
    // The WeChat link's answer: a pay response goes to payOutResult as {"payState": YES or NO,
    // "prepayid": the prepay id of the payment it answers}.
    void onResp(const WeChatResponse& response);

    // --- the launch image ---

    // The launch image over the window while it is up (named "launchImaView"), else nullptr.
    QLabel* launchImaView() const override { return m_launchImaView; }
    // Ends the launch image: tab 0, the image goes, a launching push message is opened; then
    // launchImageEnded() is emitted.
    void stopSilentLogin(QTimer* timer);

    // The one-time silent re-login after the update to 3.0.2.
    void autoLoginInNewVersion();

    // The logging watcher: writes the network state of the notification's watcher to the
    // standard output ("\nwifi", "\n3g/2G" or "\n无网络").
    void reachabilityChanged(const Notification& notification);
    void updateInterfaceWithReachability(Reachability* reachability);
    void registerAnalytics();
    // The watchers the launch starts: the internet (reach), the local Wi-Fi (wifiReach) and a
    // second internet host that only logs (hostReach).
    Reachability* reach() const { return m_reach; }
    Reachability* wifiReach() const { return m_wifiReach; }
    Reachability* hostReach() const { return m_hostReach; }
    // The door objects made at launch.
    PVNewOpenDoorRedVC* openDoorRedVC() const { return m_openDoorRedVC; }
    PVFirstPageHelper* firstPageHelper() const { return m_firstPageHelper; }
    DoorListViewController* doorListVC() const { return m_doorListVC; }
    PVOpenDoorVC* wifiOpenDoor() const { return m_wifiOpenDoor; }
    MapManager* mapManager() const { return m_mapManager; }
    // The gateway broadcast listener (startUpdServer); nullptr before the launch.
    QUdpSocket* udpSocket() const { return m_udpSocket; }

    // --- push messages and the message list file ---

    // The push service with the app's handlers for what it presents and what the user taps.
    void initPush(const QVariantMap& launchOptions) override;
    // The router: a message in front is counted and listed, one tapped from the background opens
    // its page; then all local notifications go and the icon badge is cleared.
    void pushCancle(const QVariantMap& payload);
    // The in-front handler.
    void networkDidReceiveMessageSelf(const QVariantMap& payload);
    // YES when a page on the navigation stack is of the page's class (or a subclass). The notice
    // list counts only with the same typeNum: the three message lists share one class.
    bool isCruuentViewController(NavigationController* navigationController, ViewController* page) const;
    // Observer of "pushWeb": the web page with the notification's "url" on the selected tab.
    void pushtoWeb(const Notification& notification);
    // Push and notification callbacks of the platform.
    void didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken);
    void didFailToRegisterForRemoteNotificationsWithError(const QString& error);
    void didReceiveRemoteNotification(const QVariantMap& payload);
    void didReceiveRemoteNotification(const QVariantMap& payload, std::function<void()> completionHandler);
    void willPresentNotification(const PushNotification& notification,
                                 const PushClient::PresentationCompletion& completionHandler);
    void didReceiveNotificationResponse(const PushNotification& notification,
                                        const std::function<void()>& completionHandler);
    void didReceiveLocalNotification(const LocalNotification& notification);

    // The push service's connection notifications and the map service's network state: nothing.
    void networkDidSetup(const Notification&) {}
    void networkDidClose(const Notification&) {}
    void networkDidRegister(const Notification&) {}
    void networkDidLogin(const Notification&) {}
    void networkDidReceiveMessage(const Notification&) {}
    void onGetNetworkState(int error) { Q_UNUSED(error); }

    // --- the smart-home link ---

    // Observer of "MQTTReLogin" (also called at launch with a stored user): chooses the link for
    // the current house.
    void MQTTLogin(const Notification* notification = nullptr);
    // The link choice.
    void scanSerViceAp(const QVariant& argument = {});
    // The MQTT link (AppDelegateMqtt.cpp). MQTTLoginServer connects the link for the current
    // house and user (nothing without a bound house); initWithHouseID connects the client of
    // "<user name>@<house key>": a new one, the same one again for the same user and house, or a
    // new one in place of another house's or another account's: at once, or, when a connect is
    // under way, once it has ended.
    void MQTTLoginServer() override;
    void initWithHouseID(const QString& userName, const QString& houseKey);
    // Publishes on the client id, or keeps the text pending and connects; the pending text goes
    // once it has been sent again.
    using PVAppDelegate::sendData;
    void sendData(const QString& text, bool againSend) override;
    // (Re)starts the listener for the gateway's broadcasts.
    void startUpdServer();
    // The listener's receive callback: one broadcast. Only the current house's count: "DSC" and
    // "CRE" are posted as "MQTT" (whatever "isAPExist" holds), "NTC" and "ABS" shown, any other
    // type is an alarm (stored once per alarm time; "BCM" also banner, message list and unread).
    void udpSocketDidReceiveData(const QByteArray& data, const QHostAddress& address);
    // The MQTT message handler's step on the main thread: a payload that is no JSON object is
    // dropped, any other message ends the wait and, while the house has a known gateway, reaches
    // the pages.
    void receiveMqttMessage(const QByteArray& payload, const QString& houseKey);
    // Observer of the reachability-changed notification of every watcher.
    void reachabilityChangedApp(const Notification* notification = nullptr);

    // --- doors ---

    // Observer of "pushDoorVC" (the bottom bar's door button): the door-key pop-up, or the login
    // page when nobody is logged in.
    void appPushCart(const Notification& notification);
    // Observer of "OpenOpenDoorRed": the red-packet page over the window's root.
    void appOpenDoorRed(const Notification& notification);
    // The door module's answer to the probe made when the app becomes active: a stored door of
    // the selected village makes the Wi-Fi open-door page the window's root.
    void didWiFiRequestReturnWith(const QByteArray& reply) override;

Q_SIGNALS:
    // The window has painted for the first time (the launch image; any widget's paint counts, as
    // a window covered by opaque children gets none of its own).
    void firstFrameDrawn();
    // The root tab bar has gone into the window under the launch image.
    void rootTabBarReady();
    // The launch image has gone and tab 0 shows (what the person sees first after a start).
    void launchImageEnded();

private:
    // The launch's steps, in the order didFinishLaunchingWithOptions runs them; each reports its
    // numbered steps to the step observer.
    void connectApplicationCallbacks();
    void prepareKeyboardAndStore();
    void observePushServiceAndWebPage();
    void resetLinkAndDoorState();
    void startPushService(const QVariantMap& launchOptions);
    void restoreLoginAndStartLink();
    void makeDoorHelpers();
    void watchNetwork();
    void installCrashLoggerAndStatusBar();
    void startOutsideServicesAndDoorPages();
    void configureIndicatorsAndAnalytics();
    void startLoggingWatcher();
    void observeDoorButton();
    void prepareTabsAndShowWindow();
    void clearBadgeAndLocalNotifications();
    void showLaunchImage();
    // The window has drawn its first frame with the launch image: the root tab bar goes in under
    // the image and the image's 2 s start.
    void launchImageDrawn();
    void launchStep(int step);
    void setPushFlagsActive(bool active);
    void openMessagePage(const QString& kind, const QPointer<NavigationController>& navigation);
    void queryCloudForGateway(bool thenProbe);
    void receiveAlarm(const QString& type, const QVariantMap& message);
    // Adds 1 to the unread total ("UnReadMsgNum") and writes it out.
    void countUnreadMessage();
    MQTTClient* makeMqttClient(const QString& clientID);
    // The handler of every connect result: the first connect's, or the same house's, which also
    // sends the pending text again.
    MQTTClient::ConnectionHandler connectHandler(MQTTClient* client, bool sameHouse);
    // After a connect has ended: when the identity asked for meanwhile is another than the
    // client's, the client of the identity of now replaces it (answers true then).
    bool followIdentity();
    // Disconnects the client for good (no house to link to).
    void closeMqttLink();

    std::function<void(int)> m_launchStepObserver;
    QPointer<QLabel> m_launchImaView;
    QPointer<QTimer> m_launchTimer;
    QPointer<Reachability> m_reach;
    QPointer<Reachability> m_wifiReach;
    QPointer<Reachability> m_hostReach;
    QPointer<PVNewOpenDoorRedVC> m_openDoorRedVC;
    QPointer<PVFirstPageHelper> m_firstPageHelper;
    QPointer<DoorListViewController> m_doorListVC;
    QPointer<PVOpenDoorVC> m_wifiOpenDoor;
    MapManager* m_mapManager = nullptr;
    QPointer<QUdpSocket> m_udpSocket;
};
