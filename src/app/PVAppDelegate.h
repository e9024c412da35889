#pragma once

#include "LSTabBarViewController.h"
#include "platform/Window.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <functional>

// The application object: the app-wide state that pages of every service read and set. One for
// the process (shared()); pages reach it through their base page's getAppDelegate().
//
// It holds the window and the root tab bar. The launch puts the "TableBar" scene of "Main" into
// the window (setTabbarcontrollerAsRoot) after setting the app-wide navigation-bar look.
class PVAppDelegate : public QObject {
    Q_OBJECT
public:
    PVAppDelegate();
    ~PVAppDelegate() override;

    static PVAppDelegate* shared();

    // The app's window; the delegate owns one it made itself.
    Window* window() const { return m_window; }
    void setWindow(Window* window);

    LSTabBarViewController* tabbarVC() const { return m_tabbarVC; }
    void setTabbarVC(LSTabBarViewController* tabbarVC) { m_tabbarVC = tabbarVC; }

    // The tab index before the last tab change made through the tab bar's selectTab.
    int preSelectedIndex() const { return m_preSelectedIndex; }
    void setPreSelectedIndex(int index) { m_preSelectedIndex = index; }

    // App-wide state that pages and services read and set (the launch gives them their start
    // values). Plain values, touched on the main thread, except bConnected (the MQTT thread).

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
    // The MQTT link is connected (set on the MQTT client's own thread).
    bool bConnected() const { return m_bConnected.load(); }
    void setBConnected(bool value) { m_bConnected.store(value); }
    // Receives the WeChat Pay result.
    std::function<void(const QVariant&)> payOutResult() const { return m_payOutResult; }
    void setPayOutResult(std::function<void(const QVariant&)> callback) { m_payOutResult = std::move(callback); }

    // Makes the window when there is none, puts a new root tab bar into it (its background
    // 248/255 grey, tab 1 selected) and shows the window as the key window.
    void setTabbarcontrollerAsRoot();

    // The navigation-bar look of the whole app: translucent, white tint, amber bar, dark bold
    // title of size 16.
    static void applyNavigationBarAppearance();

private:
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
    std::atomic<bool> m_bConnected{false};
    std::function<void(const QVariant&)> m_payOutResult;
};
