#pragma once

#include "platform/app/UIApplication.h"
#include "shell/PVAppDelegate.h"

#include <QLabel>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <memory>

class AppLaunch;
class BrokerSession;
class DoorHandlers;
class GatewayBroadcastListener;
class LinkChoice;
class PushRouter;
struct WeChatResponse;

// The application's delegate: one for the process (shared()); the app-wide state that pages read
// and set is its base class's (shell/PVAppDelegate.h), which is all that pages see of it. It owns
// the window and the app's roles, each a class of its own, and wires them together:
//
// - the launch (AppLaunch): the services in their fixed order, the launch image, the one-time
//   silent re-login, the network watchers;
// - the link choice (LinkChoice): the home Wi-Fi or the broker for the current house;
// - the broker session (BrokerSession): the MQTT link;
// - push (PushRouter): push messages and the pages they open;
// - the door (DoorHandlers): the door button, the door module's answer, the red packet;
// - the broadcast (GatewayBroadcastListener): the gateway's unasked messages at home.
//
// The delegate itself keeps the life cycle and the URLs that reach the app.
class AppDelegate final : public PVAppDelegate {
    Q_OBJECT
public:
    // The outside services' keys and the app's own URL scheme.
    static inline const QString kWeChatAppId = QStringLiteral("wx5e21d7f04c8b3a9e");
    static inline const QString kWeChatDescription = QStringLiteral("testweiMM");
    static inline const QString kAnalyticsAppKey = QStringLiteral("b41e9a07c3d5f28e6a190bc4");
    static inline const QString kMapKey = QStringLiteral("Nw7bQ2xKc9sT4dVh1mLp6rYe");
    static inline const QString kAppURLScheme = QStringLiteral("nestwick");

    AppDelegate();
    ~AppDelegate() override;

    // The application's delegate, made on first use; from then on PVAppDelegate::shared() too.
    static AppDelegate* shared();

    // The app's roles.
    AppLaunch* launch() const { return m_launch.get(); }
    LinkChoice* linkChoice() const { return m_linkChoice.get(); }
    PushRouter* pushRouter() const { return m_pushRouter.get(); }
    DoorHandlers* doorHandlers() const { return m_doorHandlers.get(); }
    GatewayBroadcastListener* broadcastListener() const { return m_broadcastListener.get(); }

    // Makes the window when there is none (the launch shows it).
    using PVAppDelegate::ensureWindow;

    // --- the application's life cycle (ApplicationDelegate) ---

    // The launch sequence (AppLaunch); answers true.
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

    // --- URLs ---

    // Another app opens this one: the Alipay return is handed on, a WeChat return goes to the
    // WeChat link; true otherwise.
    bool openURL(const QUrl& url, const QString& sourceApplication, const QVariant& annotation);
    // A URL of the app's own scheme "nestwick" also clears the icon badge; true.
    bool handleOpenURL(const QUrl& url);
    // The Alipay return (host "safepay"): the result is logged and posted as "aliPayAmount".
    void parse(const QUrl& url, UIApplication* application);
    // The WeChat link's answer: a pay response goes to payOutResult as {"payState": true or false,
    // "prepayid": the prepay id of the payment it answers}.
    void onResp(const WeChatResponse& response);

    // --- the roles behind the shared delegate's operations ---

    // The launch image over the window while it is up (named "launchImaView"), else nullptr.
    QLabel* launchImaView() const override;
    // The push service with the router's handlers for what it presents and what the user taps.
    void initPush(const QVariantMap& launchOptions) override;
    // The broker session's connect and send.
    void MQTTLoginServer() override;
    using PVAppDelegate::sendData;
    void sendData(const QString& text, bool againSend) override;

private:
    // The roles, made with the delegate; the broker session goes last, ending its clients' threads
    // while the rest of the delegate still stands.
    std::unique_ptr<BrokerSession> m_brokerSession;
    std::unique_ptr<PushRouter> m_pushRouter;
    std::unique_ptr<LinkChoice> m_linkChoice;
    std::unique_ptr<DoorHandlers> m_doorHandlers;
    std::unique_ptr<GatewayBroadcastListener> m_broadcastListener;
    std::unique_ptr<AppLaunch> m_launch;
};
