#pragma once

#include "platform/services/LocalNotification.h"
#include "platform/services/PushClient.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>

class NavigationController;
class PVAppDelegate;
class ViewController;
struct Notification;

// Push messages and their routing to pages. A message that arrives while the app is in front
// raises the unread total and goes into the message list file ("firstPageNotificationMsg.plist"
// in Documents, written atomically; a device alarm also shows the top banner). A message the user
// taps from the background opens its page on the selected tab after 0.35 s, unless it is open
// there already. Also the web page opener ("pushWeb") and the local notifications the push
// service shows.
class PushRouter final : public QObject {
    Q_OBJECT
public:
    // Times, in seconds.
    static constexpr double kOpenMessageDelay = 0.2;
    static constexpr double kPushMessagePageDelay = 0.15;

    // `delegate` keeps the window's tabs, the message list and the top banner.
    explicit PushRouter(PVAppDelegate* delegate, QObject* parent = nullptr);

    // Hands the push service the handlers for what it presents and what the user taps.
    void installHandlers();
    // The router: a message in front is counted and listed, one tapped from the background opens
    // its page; then all local notifications go and the icon badge is cleared.
    void pushCancle(const QVariantMap& payload);
    // The in-front handler.
    void networkDidReceiveMessageSelf(const QVariantMap& payload);
    // true when a page on the navigation stack is of the page's class (or a subclass). The notice
    // list counts only with the same typeNum: the three message lists share one class.
    bool isCruuentViewController(NavigationController* navigationController, ViewController* page) const;
    // Observer of "pushWeb": the web page with the notification's "url" on the selected tab.
    void pushtoWeb(const Notification& notification);
    // "isPushFromActive" (in front) or "isPushFromBackground" is set, the other removed.
    static void setPushFlagsActive(bool active);
    // Adds 1 to the unread total ("UnReadMsgNum") and writes it out.
    static void countUnreadMessage();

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

    // The push service's connection notifications: nothing.
    void networkDidSetup(const Notification&) {}
    void networkDidClose(const Notification&) {}
    void networkDidRegister(const Notification&) {}
    void networkDidLogin(const Notification&) {}
    void networkDidReceiveMessage(const Notification&) {}

private:
    void openMessagePage(const QString& kind, const QPointer<NavigationController>& navigation);

    PVAppDelegate* m_delegate;
};
