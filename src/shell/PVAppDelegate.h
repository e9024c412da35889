#pragma once

#include "LSTabBarViewController.h"
#include "MessageListFile.h"
#include "platform/app/ApplicationDelegate.h"
#include "platform/net/MQTTClient.h"
#include "platform/ui/views/Window.h"
#include "store/CurrentHouse.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <optional>

class NavigationController;

// The application delegate as every page sees it: the window and the root tab bar, the app-wide
// state that pages and services of every subsystem read and set (the login flag, the door and
// Wi-Fi records, the smart-home link's flags, the payment callback), the message list file and the
// top banner. One for the process (shared()).
//
// The app's launch, life cycle, URLs, push routing and the handlers that reach the feature folders
// live in the application's own delegate (src/app), which derives from this class and makes itself
// the shared one when it is made. Until then (tests of a single folder) shared() is a plain
// instance of this class: the state is all there, the launch does nothing.
class PVAppDelegate : public QObject, public ApplicationDelegate {
    Q_OBJECT
public:
    // The push service's keys.
    static inline const QString kPushAppKey = QStringLiteral("3e91c0b5d27a64f8e0c15d93");
    static inline const QString kPushChannel = QStringLiteral("Publish channel");

    PVAppDelegate();
    ~PVAppDelegate() override;

    // The application's delegate: the one the app made, else a plain one made on first use.
    static PVAppDelegate* shared();

    // A plain delegate launches nothing.
    bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions) override;

    // --- the window and the root tab bar ---

    // The app's window; the delegate owns one it made itself.
    Window* window() const { return m_window; }
    void setWindow(Window* window);

    LSTabBarViewController* tabbarVC() const { return m_tabbarVC; }
    void setTabbarVC(LSTabBarViewController* tabbarVC) { m_tabbarVC = tabbarVC; }

    // Makes the window when there is none, puts a new root tab bar ("TableBar" of "Main") into it
    // (its background 248/255 grey, tab 1 selected) and shows the window as the key window.
    void setTabbarcontrollerAsRoot();

    // The navigation-bar look of the whole app: translucent, white tint, amber bar, dark bold
    // title of size 16.
    static void applyNavigationBarAppearance();

    // The launch image over the window while it is up (the application's delegate shows it at
    // launch), else nullptr.
    virtual QWidget* launchImaView() const { return nullptr; }

    // The navigation controller of the root tab bar's selected tab; nullptr while another page
    // (the Wi-Fi open-door page) holds the window.
    NavigationController* selectedNavigationController() const;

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
    // The smart-home link modes: commands go over the MQTT link ("server") or over TCP to the
    // gateway at home (every other mode); "nullAP": a gateway answered at home but has had no
    // first login; "noNetWork": the cloud knew no gateway for the house.
    static inline const QString kLinkServer = QStringLiteral("server");
    static inline const QString kLinkWifi = QStringLiteral("wifi");
    static inline const QString kLinkNullAP = QStringLiteral("nullAP");
    static inline const QString kLinkNoNetWork = QStringLiteral("noNetWork");
    // The smart-home link mode (empty before the first link choice); a change is logged. It is
    // the current house's (CurrentHouse::link), told with it to those who follow the house.
    QString serverOrWifi() const { return CurrentHouse::link(); }
    void setServerOrWifi(const QString& mode) { CurrentHouse::setLink(mode); }
    bool noNetWork() const { return m_noNetWork; }
    void setNoNetWork(bool value) { m_noNetWork = value; }
    bool initMqttFlag() const { return m_initMqttFlag.load(); }
    void setInitMqttFlag(bool value) { m_initMqttFlag.store(value); }
    // The pending smart-home command: kept while the MQTT link is down, for sending once it is
    // back (empty when none).
    QString sendData() const { return m_sendData; }
    void setSendData(const QString& text) { m_sendData = text; }
    // Publishes a command on the MQTT link, or (not connected) keeps it as the pending command
    // and connects; `againSend` is true when the pending command is sent again after a reconnect.
    // The application's delegate runs the link; a plain delegate only keeps the text pending.
    virtual void sendData(const QString& text, bool againSend);
    // Connects the MQTT link for the current house without waiting for it. The application's
    // delegate runs the link; a plain delegate does nothing.
    virtual void MQTTLoginServer();
    QString serverRoomOrScene() const { return m_serverRoomOrScene; }
    void setServerRoomOrScene(const QString& text) { m_serverRoomOrScene = text; }
    // The room-changed flag: the house chooser sets it when another current house is chosen.
    bool changRoomFlag() const { return m_changRoomFlag; }
    void setChangRoomFlag(bool value) { m_changRoomFlag = value; }
    // The MQTT link is connected (set on the MQTT client's own thread).
    bool bConnected() const { return m_bConnected.load(); }
    void setBConnected(bool value) { m_bConnected.store(value); }
    // The one gateway reply timer; stop() or delete it to invalidate it.
    QTimer* reSendMsgTimer() const { return m_reSendMsgTimer; }
    void setReSendMsgTimer(QTimer* timer) { m_reSendMsgTimer = timer; }
    // Stops the reply timer (it goes on the next turn) and forgets it. Main thread only.
    void invalidateReSendMsgTimer();
    // The MQTT link's client and its client id; none until the link connects. The delegate owns a
    // client that has no parent.
    MQTTClient* client() const { return m_client; }
    // The gateway answered at home: commands go over the home network and the MQTT link closes,
    // its pending command with it. A connected client disconnects now (until its next connect
    // this replaces its disconnection handling: bConnected stays); one not connected yet, a
    // connect or a reconnect under way, closes as soon as its connect is accepted.
    void closeMqttLinkAtHome();
    // The link was closed while it was not connected: the next accepted connect closes it again.
    bool closeOnConnect() const { return m_closeOnConnect; }
    void setCloseOnConnect(bool value) { m_closeOnConnect = value; }
    void setClient(MQTTClient* client);
    QString clientID() const { return m_clientID; }
    void setClientID(const QString& clientID) { m_clientID = clientID; }
    // Receives the WeChat Pay result.
    std::function<void(const QVariant&)> payOutResult() const { return m_payOutResult; }
    void setPayOutResult(std::function<void(const QVariant&)> callback) {
        m_payOutResult = std::move(callback);
    }

    // {"SSID", "BSSID"} of the current Wi-Fi network; empty when there is none.
    QVariantMap getWifiMac() const;

    // --- the message list file and the top banner ---

    // The message list file ("firstPageNotificationMsg.plist" in Documents): written whole and
    // atomically; read as the stored list, or nothing when the file is missing or holds no list.
    // The delegate keeps the list once read (MessageListFile).
    bool writeFirstPageMsg(const QVariantList& messages);
    std::optional<QVariantList> getFirstPsgeNotificationMsg() const;
    static QString messageListFilePath();
    // Adds one entry at the end of the message list (a new list when there is none).
    void appendToMessageList(const QVariantMap& entry);
    // The top banner (TopBanner) shows the text over the window: the banner there takes it, or one
    // slides in for it. Pending local notifications are cancelled.
    void pushNotificationFromTop(const QString& text);

    // --- the push service ---

    // Registers with the push service for alert, badge and sound notifications and starts it with
    // the launch options. The application's delegate also hands the service its handlers first.
    virtual void initPush(const QVariantMap& launchOptions);
    // Sets the push tags and alias; the result is logged.
    void updatePush(const QSet<QString>& tags, const QString& alias);
    void tagsAliasCallback(int iResCode, const QSet<QString>& tags, const QString& alias);
    // Posts "deleteBadgeFor" and clears the push tags and alias; the arguments are not read.
    void logoutToRoot(const QVariant& first = {}, const QVariant& second = {});

    // --- local notifications ---

    // Cancels the first scheduled local notification whose userInfo holds a value for `key`.
    void cancleLocalNotification(const QString& key);
    // Schedules the weekly Wi-Fi door reminder (11:30, userInfo {"key": "newEdit"}) in place of
    // any earlier one.
    void locationNotification();

protected:
    // Makes the window when there is none.
    void ensureWindow();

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
    bool m_noNetWork = false;
    std::atomic<bool> m_initMqttFlag{false};
    // The link was closed while it was not connected: a connect accepted later closes it again.
    bool m_closeOnConnect = false;
    QString m_sendData;
    QString m_serverRoomOrScene;
    bool m_changRoomFlag = false;
    std::atomic<bool> m_bConnected{false};
    QPointer<QTimer> m_reSendMsgTimer;
    QPointer<MQTTClient> m_client;
    QString m_clientID;
    std::function<void(const QVariant&)> m_payOutResult;
    // Reading the list keeps it: changed by the const read.
    mutable MessageListFile m_messageListFile;
};
