#pragma once

#include "LSTabBarViewController.h"
#include "door/DoorListViewController.h"
#include "door/PVFirstPageHelper.h"
#include "door/PVFirstPageHelperDelegate.h"
#include "door/PVNewOpenDoorRedVC.h"
#include "platform/ApplicationDelegate.h"
#include "platform/LocalNotification.h"
#include "platform/PushClient.h"
#include "platform/Reachability.h"
#include "platform/UIApplication.h"
#include "platform/Window.h"
#include "smarthome/link/MQTTClient.h"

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

// The application object: the app's launch, its life cycle, the URLs and push messages that reach
// it, and the app-wide state that pages of every service read and set. One for the process
// (shared()); pages reach it through their base page's getAppDelegate().
//
// Launch (didFinishLaunchingWithOptions): every service starts in a fixed order (see the .cpp),
// the root tab bar goes into the window with tab 1 selected, a launch image covers it for 2 s, and
// then tab 0 shows and a push message that launched the app is opened. A user who updates to
// version 3.0.2 while logged in is logged in again once, silently (autoLoginInNewVersion).
//
// Push messages: a message that arrives while the app is in front raises the unread total and
// goes into the message list file ("firstPageNotificationMsg.plist" in Documents, written
// atomically; a device alarm also shows the top banner). A message the user taps from the
// background opens its page on the selected tab after 0.35 s, unless it is open there already.
//
// The smart-home link (MQTTLogin, the link choice, the gateway broadcast listener) and the door
// objects are started here; their own services build on this class.
class PVAppDelegate : public QObject, public ApplicationDelegate, public PVFirstPageHelperDelegate {
    Q_OBJECT
public:
    // The outside services' keys and the app's own URL scheme.
    static inline const QString kPushAppKey = QStringLiteral("3e91c0b5d27a64f8e0c15d93");
    static inline const QString kPushChannel = QStringLiteral("Publish channel");
    static inline const QString kWeChatAppId = QStringLiteral("wx5e21d7f04c8b3a9e");
    static inline const QString kWeChatDescription = QStringLiteral("testweiMM");
    static inline const QString kAnalyticsAppKey = QStringLiteral("b41e9a07c3d5f28e6a190bc4");
    static inline const QString kMapKey = QStringLiteral("Nw7bQ2xKc9sT4dVh1mLp6rYe");
    static inline const QString kAppURLScheme = QStringLiteral("nestwick");
    // The version whose first launch logs a logged-in user in again.
    static inline const QString kAutoLoginVersion = QStringLiteral("3.0.2");
    // The message list file in Documents.
    static inline const QString kMessageListFileName = QStringLiteral("firstPageNotificationMsg.plist");
    // Times, in seconds.
    static constexpr double kLaunchImageSeconds = 2.0;
    static constexpr double kOpenMessageDelay = 0.2;
    static constexpr double kPushMessagePageDelay = 0.15;
    static constexpr double kBannerSlideIn = 0.2;
    static constexpr double kBannerStay = 2.0;
    static constexpr double kBannerSlideOut = 4.0;
    static constexpr int kBannerHeight = 20;

    PVAppDelegate();
    ~PVAppDelegate() override;

    static PVAppDelegate* shared();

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
    // The WeChat link's answer: a pay response goes to payOutResult as {"payState": YES or NO}.
    void onResp(const WeChatResponse& response);

    // --- the window, the root tab bar and the launch image ---

    // The app's window; the delegate owns one it made itself.
    Window* window() const { return m_window; }
    void setWindow(Window* window);

    LSTabBarViewController* tabbarVC() const { return m_tabbarVC; }
    void setTabbarVC(LSTabBarViewController* tabbarVC) { m_tabbarVC = tabbarVC; }

    // Makes the window when there is none, puts a new root tab bar into it (its background
    // 248/255 grey, tab 1 selected) and shows the window as the key window.
    void setTabbarcontrollerAsRoot();

    // The navigation-bar look of the whole app: translucent, white tint, amber bar, dark bold
    // title of size 16.
    static void applyNavigationBarAppearance();

    // The launch image over the window while it is up (named "launchImaView"), else nullptr.
    QLabel* launchImaView() const { return m_launchImaView; }
    // Ends the launch image: tab 0, the image goes, a launching push message is opened.
    void stopSilentLogin(QTimer* timer);

    // The one-time silent re-login after the update to 3.0.2.
    void autoLoginInNewVersion();

    // The logging watcher: writes the network state of the notification's watcher to the
    // standard output ("\nwifi", "\n3g/2G" or "\n无网络").
    void reachabilityChanged(const Notification& notification);
    void updateInterfaceWithReachability(Reachability* reachability);
    void registerAnalytics();
    // {"SSID", "BSSID"} of the current Wi-Fi network; empty when there is none.
    QVariantMap getWifiMac() const;

    // The tab index before the last tab change made through the tab bar's selectTab.
    int preSelectedIndex() const { return m_preSelectedIndex; }
    void setPreSelectedIndex(int index) { m_preSelectedIndex = index; }

    // --- app-wide state that pages and services read and set (the launch gives them their start
    // values). Plain values, touched on the main thread, except bConnected (the MQTT thread). ---

    // The login or a binding changed; the home tab reloads when it finds it set.
    bool loginFlag() const { return m_loginFlag; }
    void setLoginFlag(bool value) { m_loginFlag = value; }
    // The options the app was launched with (a push message that launched it, say).
    QVariantMap notificationLaunchOptions() const { return m_notificationLaunchOptions; }
    void setNotificationLaunchOptions(const QVariantMap& options) { m_notificationLaunchOptions = options; }
    // The root tab bar kept aside while the Wi-Fi open-door page is the window's root.
    LSTabBarViewController* wifiTabbarVC() const { return m_wifiTabbarVC; }
    void setWifiTabbarVC(LSTabBarViewController* tabbarVC) { m_wifiTabbarVC = tabbarVC; }
    // The door met over the estate Wi-Fi (a door row), or empty.
    QVariantMap doorData() const { return m_doorData; }
    void setDoorData(const QVariantMap& door) { m_doorData = door; }
    bool isWiFiOpenDoor() const { return m_isWiFiOpenDoor; }
    void setIsWiFiOpenDoor(bool value) { m_isWiFiOpenDoor = value; }
    // The last Wi-Fi network seen ({"SSID", "BSSID"}), or empty.
    QVariantMap wifiDic() const { return m_wifiDic; }
    void setWifiDic(const QVariantMap& wifi) { m_wifiDic = wifi; }
    bool wifiAndWifi() const { return m_wifiAndWifi; }
    void setWifiAndWifi(bool value) { m_wifiAndWifi = value; }
    // The smart-home link mode: "server", "wifi", "nullAP" or "noNetWork" (empty before the first
    // link choice).
    QString serverOrWifi() const { return m_serverOrWifi; }
    void setServerOrWifi(const QString& mode) { m_serverOrWifi = mode; }
    bool noNetWork() const { return m_noNetWork; }
    void setNoNetWork(bool value) { m_noNetWork = value; }
    bool initMqttFlag() const { return m_initMqttFlag; }
    void setInitMqttFlag(bool value) { m_initMqttFlag = value; }
    // The smart-home command kept for sending again after a reconnect.
    QString sendData() const { return m_sendData; }
    void setSendData(const QString& text) { m_sendData = text; }
    QString serverRoomOrScene() const { return m_serverRoomOrScene; }
    void setServerRoomOrScene(const QString& text) { m_serverRoomOrScene = text; }
    bool changRoomFlag() const { return m_changRoomFlag; }
    void setChangRoomFlag(bool value) { m_changRoomFlag = value; }
    // The MQTT link is connected (set on the MQTT client's own thread).
    bool bConnected() const { return m_bConnected.load(); }
    void setBConnected(bool value) { m_bConnected.store(value); }
    // The one gateway reply timer; stop() or delete it to invalidate it.
    QTimer* reSendMsgTimer() const { return m_reSendMsgTimer; }
    void setReSendMsgTimer(QTimer* timer) { m_reSendMsgTimer = timer; }
    // The MQTT link's client and its client id; none until the link connects.
    MQTTClient* client() const { return m_client; }
    void setClient(MQTTClient* client);
    QString clientID() const { return m_clientID; }
    void setClientID(const QString& clientID) { m_clientID = clientID; }
    // Receives the WeChat Pay result.
    std::function<void(const QVariant&)> payOutResult() const { return m_payOutResult; }
    void setPayOutResult(std::function<void(const QVariant&)> callback) {
        m_payOutResult = std::move(callback);
    }

    // The watchers the launch starts: the internet (reach), the local Wi-Fi (wifiReach) and a
    // second internet host that only logs (hostReach).
    Reachability* reach() const { return m_reach; }
    Reachability* wifiReach() const { return m_wifiReach; }
    Reachability* hostReach() const { return m_hostReach; }
    // The door objects made at launch.
    PVNewOpenDoorRedVC* openDoorRedVC() const { return m_openDoorRedVC; }
    PVFirstPageHelper* firstPageHelper() const { return m_firstPageHelper; }
    DoorListViewController* doorListVC() const { return m_doorListVC; }
    ViewController* wifiOpenDoor() const { return m_wifiOpenDoor; }
    MapManager* mapManager() const { return m_mapManager; }
    // The gateway broadcast listener (startUpdServer); nullptr before the launch.
    QUdpSocket* udpSocket() const { return m_udpSocket; }

    // --- push messages and the message list file ---

    // Registers with the push service for alert, badge and sound notifications and starts it with
    // the launch options.
    void initPush(const QVariantMap& launchOptions);
    // Sets the push tags and alias; the result is logged.
    void updatePush(const QSet<QString>& tags, const QString& alias);
    void tagsAliasCallback(int iResCode, const QSet<QString>& tags, const QString& alias);
    // Posts "deleteBadgeFor" and clears the push tags and alias; the arguments are not read.
    void logoutToRoot(const QVariant& first = {}, const QVariant& second = {});
    // The router: a message in front is counted and listed, one tapped from the background opens
    // its page; then all local notifications go and the icon badge is cleared.
    void pushCancle(const QVariantMap& payload);
    // The in-front handler.
    void networkDidReceiveMessageSelf(const QVariantMap& payload);
    // YES when a page on the navigation stack is of the page's class (or a subclass). The notice
    // list counts only with the same typeNum: the three message lists share one class.
    bool isCruuentViewController(NavigationController* navigationController, ViewController* page) const;
    // The top banner for a device alarm.
    void pushNotificationFromTop(const QString& text);
    // The message list file: written whole and atomically; read as the stored list, or nothing
    // when the file is missing or holds no list.
    bool writeFirstPageMsg(const QVariantList& messages);
    std::optional<QVariantList> getFirstPsgeNotificationMsg() const;
    static QString messageListFilePath();
    // Observer of "pushWeb": the web page with the notification's "url" on the selected tab.
    void pushtoWeb(const Notification& notification);
    // Cancels the first scheduled local notification whose userInfo holds a value for `key`.
    void cancleLocalNotification(const QString& key);
    // Schedules the weekly Wi-Fi door reminder (11:30, userInfo {"key": "newEdit"}) in place of
    // any earlier one.
    void locationNotification();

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
    // The MQTT connect for the current house (see the .cpp: not part of this build yet).
    void MQTTLoginServer();
    // (Re)starts the listener for the gateway's broadcasts.
    void startUpdServer();
    // Observer of the reachability-changed notification of every watcher.
    void reachabilityChangedApp(const Notification* notification = nullptr);

    // --- doors ---

    // Observer of "pushDoorVC" (the bottom bar's door button): the door-key pop-up, or the login
    // page when nobody is logged in.
    void appPushCart(const Notification& notification);
    // Observer of "OpenOpenDoorRed": the red-packet page over the window's root.
    void appOpenDoorRed(const Notification& notification);

private:
    void connectApplicationCallbacks();
    void ensureWindow();
    void showLaunchImage();
    void launchStep(int step);
    void setPushFlagsActive(bool active);
    void openMessagePage(const QString& kind, const QPointer<NavigationController>& navigation);
    NavigationController* selectedNavigationController() const;
    void appendToMessageList(const QVariantMap& entry);
    void startLanProbe();
    void queryCloudForGateway(bool thenProbe);
    void udpSocketDidReceiveData(const QByteArray& data, const QHostAddress& address);

    QPointer<Window> m_window;
    bool m_ownsWindow = false;
    QPointer<LSTabBarViewController> m_tabbarVC;
    int m_preSelectedIndex = 0;
    bool m_loginFlag = false;
    QVariantMap m_notificationLaunchOptions;
    QPointer<LSTabBarViewController> m_wifiTabbarVC;
    QVariantMap m_doorData;
    bool m_isWiFiOpenDoor = false;
    QVariantMap m_wifiDic;
    bool m_wifiAndWifi = false;
    QString m_serverOrWifi;
    bool m_noNetWork = false;
    bool m_initMqttFlag = false;
    QString m_sendData;
    QString m_serverRoomOrScene;
    bool m_changRoomFlag = false;
    std::atomic<bool> m_bConnected{false};
    QPointer<QTimer> m_reSendMsgTimer;
    QPointer<MQTTClient> m_client;
    QString m_clientID;
    std::function<void(const QVariant&)> m_payOutResult;

    std::function<void(int)> m_launchStepObserver;
    QPointer<QLabel> m_launchImaView;
    QPointer<QTimer> m_launchTimer;
    QPointer<Reachability> m_reach;
    QPointer<Reachability> m_wifiReach;
    QPointer<Reachability> m_hostReach;
    QPointer<PVNewOpenDoorRedVC> m_openDoorRedVC;
    QPointer<PVFirstPageHelper> m_firstPageHelper;
    QPointer<DoorListViewController> m_doorListVC;
    QPointer<ViewController> m_wifiOpenDoor;
    MapManager* m_mapManager = nullptr;
    QPointer<QUdpSocket> m_udpSocket;
};
