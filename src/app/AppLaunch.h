#pragma once

#include "platform/net/Reachability.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <functional>

class AppDelegate;
class MapManager;
struct Notification;

// The app's launch: every service starts in a fixed order, a launch image covers the window, the
// root tab bar goes in under it with tab 1 selected once the image's first frame is complete, and
// 2 s later tab 0 shows and a push message that launched the app is opened. A user who updates to
// version 3.0.2 while logged in is logged in again once, silently (autoLoginInNewVersion). Also
// the network watchers the launch starts and the logging watcher.
class AppLaunch final : public QObject {
    Q_OBJECT
public:
    // The version whose first launch logs a logged-in user in again.
    static inline const QString kAutoLoginVersion = QStringLiteral("3.0.2");
    // Times, in seconds.
    static constexpr double kLaunchImageSeconds = 2.0;

    // Launches `app`, which owns this and the roles the launch starts.
    explicit AppLaunch(AppDelegate* app);

    // The launch sequence; answers true.
    bool didFinishLaunchingWithOptions(const QVariantMap& launchOptions);

    // For tests: called after each of the launch's numbered steps (1 to 31) with its number.
    void setLaunchStepObserver(std::function<void(int step)> observer) {
        m_launchStepObserver = std::move(observer);
    }

    // The launch image over the window while it is up (named "launchImaView"), else nullptr.
    QLabel* launchImaView() const { return m_launchImaView; }
    // Takes the launch image down at once (a page has taken the window).
    void dropLaunchImage();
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
    MapManager* mapManager() const { return m_mapManager; }
    // The map service's network state: nothing.
    void onGetNetworkState(int error) { Q_UNUSED(error); }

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

    AppDelegate* m_app;
    std::function<void(int)> m_launchStepObserver;
    QPointer<QLabel> m_launchImaView;
    QPointer<QTimer> m_launchTimer;
    QPointer<Reachability> m_reach;
    QPointer<Reachability> m_wifiReach;
    QPointer<Reachability> m_hostReach;
    MapManager* m_mapManager = nullptr;
};
