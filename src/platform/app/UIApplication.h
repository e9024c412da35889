#pragma once

#include "ApplicationDelegate.h"
#include "platform/foundation/ApplicationNotifications.h"
#include "platform/foundation/BoundHandler.h"

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

// The application object's services that the app delegate and pages use: the icon badge, the
// registration for remote notifications, the launch options, the URLs that open the app, and
// the shake-to-edit switch. One per process (shared()); reset with the other singletons.
//
// The phone's OS stands behind these; here the state is kept and the OS's side is played by the
// operations under "Test and sandbox side":
// - registerForRemoteNotifications() answers on the main thread, after the call returns, with the
//   device token (setDeviceToken(); by default one made with the application object) or, once,
//   the failure that setNextRegistrationError() chose.
// - receiveURL() is another app (a payment app returning, or ./run) opening this app with a URL.
//   The URL reaches the open-URL handler on the main thread; URLs that come before the app has
//   set its handler wait for it, as a URL that launches the app waits for the launch to end.
// - setLaunchOptions() gives the options that the app's launch handler reads (PushClient's
//   launch delivery puts a message in them).
// - openURL() is this app asking the phone to open a URL: the app's own page in the phone's
//   settings (OpenSettingsURLString) opens; "tel:" and "telprompt:" go to the dialer; nothing else
//   can be opened here. Every request is recorded (openedURLs()) and logged with its answer, and
//   is an act (ActObserver), opened or not.
//
// Life cycle: the app's delegate (setDelegate(); UIApplicationMain sets it) hears the moves
// between the states active, inactive and background. transitionTo() makes the move the way the
// phone does, through the states in between: from the background to active the delegate hears
// will-enter-foreground and then did-become-active; from active to the background
// will-resign-active and then did-enter-background. terminate() tells it the app ends (once).
// UIApplicationMain drives them from the window system; tests and the sandbox call them directly.
// Besides the delegate, code that is not the delegate (caches) hears three of these moves as
// app-wide notifications on the default NotificationCenter, posted on the main thread after the
// delegate's handler: will-resign-active, will-terminate and the memory warning, which the phone
// sends when it runs short of memory (didReceiveMemoryWarning() plays it).
class UIApplication final : public QObject {
    Q_OBJECT
public:
    // The kinds of user notification an app registers for (and the ways a notification that
    // arrives while the app is in front may be presented).
    enum NotificationType {
        NotificationTypeNone = 0,
        NotificationTypeBadge = 1 << 0,
        NotificationTypeSound = 1 << 1,
        NotificationTypeAlert = 1 << 2,
    };
    Q_DECLARE_FLAGS(NotificationTypes, NotificationType)

    // Launch options key of the remote-notification payload that launched the app.
    static constexpr const char* LaunchOptionsRemoteNotificationKey = "remoteNotification";
    // The URL of this app's own page in the phone's settings (permissions such as location).
    static constexpr const char* OpenSettingsURLString = "app-settings:";

    // The notifications of the life cycle and of the phone's memory (object: the application).
    static constexpr const char* WillResignActiveNotification = ApplicationNotifications::WillResignActive;
    static constexpr const char* WillTerminateNotification = ApplicationNotifications::WillTerminate;
    static constexpr const char* DidReceiveMemoryWarningNotification =
        ApplicationNotifications::DidReceiveMemoryWarning;

    using OpenURLHandler = std::function<bool(const QUrl& url, const QString& sourceApplication)>;
    using DeviceTokenHandler = std::function<void(const QByteArray& deviceToken)>;
    using RegistrationFailureHandler = std::function<void(const QString& error)>;

    struct ReceivedURL {
        QUrl url;
        QString sourceApplication;
        bool handled = false; // the open-URL handler's answer
    };

    // A URL this app asked the phone to open, and whether it could be opened.
    struct OpenedURL {
        QUrl url;
        bool opened = false;
    };
    enum class State { Active, Inactive, Background };

    static UIApplication* shared();
    UIApplication();

    ApplicationDelegate* delegate() const { return m_delegate; }
    void setDelegate(ApplicationDelegate* delegate) { m_delegate = delegate; }
    // Inactive until the app is launched and made active.
    State applicationState() const { return m_state; }
    // Moves to `state` (nothing when the app is there already), calling the delegate on the way.
    void transitionTo(State state);
    // The app ends: the delegate hears will-terminate, the first time only.
    void terminate();
    bool isTerminated() const { return m_terminated; }
    // The phone is short of memory: posts DidReceiveMemoryWarningNotification (tests, the sandbox).
    void didReceiveMemoryWarning();

    // The number on the app icon; never below 0 (a negative number is taken as 0).
    int applicationIconBadgeNumber() const { return m_badgeNumber; }
    void setApplicationIconBadgeNumber(int number);

    void registerForRemoteNotifications(NotificationTypes types);
    void unregisterForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return m_registeredForRemote; }
    NotificationTypes remoteNotificationTypes() const { return m_remoteTypes; }
    // Where the answer to registerForRemoteNotifications() goes (the delegate's callbacks).
    void setRemoteNotificationHandlers(QObject* context, DeviceTokenHandler didRegister,
                                       RegistrationFailureHandler didFail);

    void setOpenURLHandler(QObject* context, OpenURLHandler handler);

    // Asks the phone to open `url` (see above); false when it cannot be opened.
    bool openURL(const QUrl& url);
    QList<OpenedURL> openedURLs() const { return m_openedURLs; }

    QVariantMap launchOptions() const { return m_launchOptions; }

    bool applicationSupportsShakeToEdit() const { return m_shakeToEdit; }
    void setApplicationSupportsShakeToEdit(bool supports) { m_shakeToEdit = supports; }

    // Test and sandbox side.
    void receiveURL(const QUrl& url, const QString& sourceApplication = {});
    QList<ReceivedURL> receivedURLs() const { return m_receivedURLs; }
    int pendingURLCount() const { return int(m_pendingURLs.size()); }
    void setLaunchOptions(const QVariantMap& options) { m_launchOptions = options; }
    void setDeviceToken(const QByteArray& token) { m_deviceToken = token; }
    void setNextRegistrationError(const QString& error);
    QByteArray deviceToken() const { return m_deviceToken; }

Q_SIGNALS:
    void applicationStateChanged(UIApplication::State state);
    // On every set, also to the same number: setting 1 and then 0 is how apps clear the icon.
    void badgeNumberSet(int number);
    void urlReceived(const QUrl& url, bool handled);
    // After every openURL(), also for URLs that could not be opened.
    void urlOpened(const QUrl& url, bool opened);

private:
    void deliverPendingURLs();
    void postNotification(const char* name);

    int m_badgeNumber = 0;
    bool m_registeredForRemote = false;
    NotificationTypes m_remoteTypes;
    BoundHandler<void(const QByteArray&)> m_didRegister;
    BoundHandler<void(const QString&)> m_didFail;
    QByteArray m_deviceToken;
    QString m_nextRegistrationError;
    BoundHandler<bool(const QUrl&, const QString&)> m_openURL;
    QList<ReceivedURL> m_pendingURLs;
    QList<ReceivedURL> m_receivedURLs;
    bool m_deliveryQueued = false;
    QList<OpenedURL> m_openedURLs;
    QVariantMap m_launchOptions;
    bool m_shakeToEdit = true;
    ApplicationDelegate* m_delegate = nullptr;
    State m_state = State::Inactive;
    bool m_terminated = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(UIApplication::NotificationTypes)
