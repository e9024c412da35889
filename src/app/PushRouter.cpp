/*
 * Takes push and local notification callbacks and turns a remote payload into either a
 * message-list entry or an opened page. The remote callbacks meet in pushCancle, which chooses by
 * the stored active flag, so setPushFlagsActive has to be kept in step with the app's state. In
 * front, the message is counted, listed and announced; otherwise its "type" picks a page, which is
 * pushed after two timed steps. Payloads also go to the shared push client, while local
 * notifications never enter the routing.
 */
#include "PushRouter.h"

#include "platform/foundation/DataRoot.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/LocalNotificationCenter.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "property/PVGongGaoViewController.h"
#include "property/PVKQWebViewController.h"
#include "property/PropertyScenes.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"

#include <QDir>
#include <QLabel>
#include <optional>

namespace {

// The message kinds that go into the message list, and the notice list each of the three
// message-list kinds opens.
const QStringList& listedKinds() {
    // "9" is absent here because networkDidReceiveMessageSelf lets it through with a test of its
    // own.
    static const QStringList kinds = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("8"),
                                      QStringLiteral("10")};
    return kinds;
}

// An empty result means the kind has no notice list, and openMessagePage then tries sceneForKind.
// For example, "8" gives typeNum "1", while "2" gives an empty string.
QString noticeListType(const QString& kind) {
    if (kind == QLatin1String("0")) return QStringLiteral("0");
    if (kind == QLatin1String("8")) return QStringLiteral("1");
    if (kind == QLatin1String("9")) return QStringLiteral("2");
    return {};
}

// Consulted only after noticeListType came back empty. With nullopt here too, the message opens no
// page.
std::optional<SceneName> sceneForKind(const QString& kind) {
    if (kind == QLatin1String("1")) return PropertyScenes::kAdvice;
    if (kind == QLatin1String("2")) return PropertyScenes::kRepairList;
    if (kind == QLatin1String("3")) return PropertyScenes::kComplaintList;
    if (kind == QLatin1String("4")) return SharedScenes::kFeedbackList;
    if (kind == QLatin1String("10")) return PropertyScenes::kMessageCenter;
    return std::nullopt;
}

UIApplication::NotificationTypes allTypes() {
    return UIApplication::NotificationTypeAlert | UIApplication::NotificationTypeBadge |
           UIApplication::NotificationTypeSound;
}

// The texts go into one arg() call, which fills the places in a single pass, so a "%2" inside a
// message body is not taken for a placeholder.
QString notificationLog(const char* head, const PushNotification& n) {
    return QString::fromUtf8(head) +
           QStringLiteral("{\nbody:%1，\ntitle:%2,\nsubtitle:%3,\nbadge：%4，\nsound：%5，\nuserInfo：%6\n}")
               .arg(n.body, n.title, n.subtitle, Foundation::describe(n.badge), n.sound,
                    Log::describe(n.userInfo));
}
} // namespace

// The delegate is held as a plain pointer and used without a null check, so it must be non-null
// and outlive the router's use of it.
PushRouter::PushRouter(PVAppDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate) {}

// --- push service ---------------------------------------------------------------------------------

void PushRouter::installHandlers() {
    PushClient* push = PushClient::shared();
    push->setPresentationHandler(this,
                                 [this](const PushNotification& n, PushClient::PresentationCompletion done) {
                                     willPresentNotification(n, done);
                                 });
    push->setResponseHandler(this, [this](const PushNotification& n, std::function<void()> done) {
        didReceiveNotificationResponse(n, done);
    });
}

void PushRouter::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken) {
    PushClient::shared()->registerDeviceToken(deviceToken);
}

void PushRouter::didFailToRegisterForRemoteNotificationsWithError(const QString& error) {
    Q_UNUSED(error);
}

void PushRouter::didReceiveRemoteNotification(const QVariantMap& payload) {
    LocalNotificationCenter::shared()->cancelAllLocalNotifications();
    pushCancle(payload);
    PushClient::shared()->handleRemoteNotification(payload);
}

void PushRouter::didReceiveRemoteNotification(const QVariantMap& payload,
                                              std::function<void()> completionHandler) {
    PushClient::shared()->handleRemoteNotification(payload);
    pushCancle(payload);
    // Called once routing is done, though a page being opened is still waiting on its timers at
    // this point. An empty function is allowed.
    if (completionHandler) completionHandler(); // no new data
}

void PushRouter::willPresentNotification(const PushNotification& notification,
                                         const PushClient::PresentationCompletion& completionHandler) {
    if (notification.remote) {
        PushClient::shared()->handleRemoteNotification(notification.userInfo);
        pushCancle(notification.userInfo);
    } else {
        Log::write(Log::push(), notificationLog("iOS10 前台收到本地通知:", notification));
    }
    // Local and remote notifications alike are presented with alert, badge and sound; the branch
    // above affects just the routing.
    if (completionHandler) completionHandler(allTypes());
}

void PushRouter::didReceiveNotificationResponse(const PushNotification& notification,
                                                const std::function<void()>& completionHandler) {
    if (notification.remote) {
        PushClient::shared()->handleRemoteNotification(notification.userInfo);
        pushCancle(notification.userInfo);
    } else {
        Log::write(Log::push(), notificationLog("iOS10 收到本地通知:", notification));
    }
    if (completionHandler) completionHandler();
}

void PushRouter::didReceiveLocalNotification(const LocalNotification& notification) {
    UIApplication* application = UIApplication::shared();
    // The badge drops by one but stops at zero: 3 becomes 2, and 0 stays 0 instead of becoming -1.
    application->setApplicationIconBadgeNumber(qMax(0, application->applicationIconBadgeNumber() - 1));
    PushClient::shared()->showLocalNotificationAtFront(notification, PVAppDelegate::kPushAppKey);
}

// --- the router ------------------------------------------------------------------------------------

void PushRouter::setPushFlagsActive(bool active) {
    // pushCancle tests whether the active key exists, not what it holds, so the inactive state has
    // to be expressed by removing the key; storing "0" would still count as active.
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    if (active) {
        defaults->setObject(QStringLiteral("1"), UserDefaultsKeys::IsPushFromActive);
        defaults->removeObjectForKey(UserDefaultsKeys::IsPushFromBackground);
    } else {
        defaults->setObject(QStringLiteral("1"), UserDefaultsKeys::IsPushFromBackground);
        defaults->removeObjectForKey(UserDefaultsKeys::IsPushFromActive);
    }
    defaults->synchronize();
}

void PushRouter::pushCancle(const QVariantMap& payload) {
    if (UserDefaults::standardUserDefaults()->objectForKey(UserDefaultsKeys::IsPushFromActive).isValid()) {
        networkDidReceiveMessageSelf(payload);
    } else {
        setPushFlagsActive(false);
        const QString kind = Foundation::describe(payload.value(QStringLiteral("type")));
        // The stack is taken now, so the page goes to the tab selected when the message was
        // handled, even if another is selected during the delay. The guarded pointer turns null if
        // that stack is destroyed meanwhile.
        QPointer<NavigationController> navigation(m_delegate->selectedNavigationController());
        Timer::after(kOpenMessageDelay, this,
                     [this, kind, navigation] { openMessagePage(kind, navigation); });
    }
    LocalNotificationCenter::shared()->cancelAllLocalNotifications();
    // Passing through 1 makes the final 0 a real change even when the badge already stood at 0.
    UIApplication::shared()->setApplicationIconBadgeNumber(1);
    UIApplication::shared()->setApplicationIconBadgeNumber(0);
}

// Second step of the background route. Kind "0" makes a notice list with typeNum "0", "3"
// instantiates the complaint scene, and an unknown kind such as "7" ends without a page.
void PushRouter::openMessagePage(const QString& kind, const QPointer<NavigationController>& navigation) {
    ViewController* page = nullptr;
    const QString typeNum = noticeListType(kind);
    if (!typeNum.isEmpty()) {
        auto* list = new PVGongGaoViewController;
        list->setTypeNum(typeNum);
        page = list;
    } else if (const std::optional<SceneName> scene = sceneForKind(kind)) {
        page = Storyboard::instantiate(*scene);
    }
    if (!page) return; // a kind that opens nothing
    page->setHidesBottomBarWhenPushed(true);
    // The page is built before this test because the duplicate check compares its class and
    // typeNum with those on the stack. Nothing owns it yet, so it is deleted here when it will not
    // be shown.
    if (!navigation || isCruuentViewController(navigation, page)) {
        delete page;
        return;
    }
    // Until the push, the page hangs on this pointer alone. If the stack disappears during the
    // delay, the callback deletes the page, which would otherwise leak.
    QPointer<ViewController> made(page);
    Timer::after(kPushMessagePageDelay, this, [made, navigation] {
        if (!made) return;
        if (!navigation) {
            delete made.data();
            return;
        }
        navigation->pushViewController(made, true);
    });
}

bool PushRouter::isCruuentViewController(NavigationController* navigationController,
                                         ViewController* page) const {
    if (!navigationController || !page) return false;
    const auto* list = qobject_cast<PVGongGaoViewController*>(page);
    for (ViewController* open : navigationController->viewControllers()) {
        // The test runs one way: an open page of the same class or a subclass matches, an open
        // page of a base class does not.
        if (!open || !open->metaObject()->inherits(page->metaObject())) continue;
        // The notice, system-message and alarm lists are one class: a list is open only when the
        // same list is.
        if (list && qobject_cast<PVGongGaoViewController*>(open)->typeNum() != list->typeNum()) continue;
        return true;
    }
    // Also reached when the same list class is open with a different typeNum, so a "1" list can be
    // pushed over a "0" list.
    return false;
}

void PushRouter::countUnreadMessage() {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    const qlonglong unread = defaults->integerForKey(UserDefaultsKeys::UnReadMsgNum);
    // Stored with the defaults' next write (at most a save interval away), not by a write of its
    // own: a flood of messages costs a few writes a second, not one each.
    defaults->setObject(QString::number(Numbers::saturatedAdd(unread, 1)), UserDefaultsKeys::UnReadMsgNum);
}

void PushRouter::networkDidReceiveMessageSelf(const QVariantMap& payload) {
    // Counting comes before the kind is checked, so a message of an unlisted kind still raises the
    // unread total.
    countUnreadMessage();
    const QString kind = Foundation::describe(payload.value(QStringLiteral("type")));
    if (kind != QLatin1String("9") && !listedKinds().contains(kind)) return;
    const QString alert = PushNotification::fromPayload(payload).body;
    // Appended before the post below, so that the announcement follows the change to the list.
    m_delegate->appendToMessageList({{QStringLiteral("msg"), alert}, {QStringLiteral("type"), kind}});
    NotificationCenter::defaultCenter()->post(NotificationNames::ScrollDisplay);
    // Kind "9" is the one that also shows the banner, with the same text that went into the list.
    if (kind == QLatin1String("9")) m_delegate->pushNotificationFromTop(alert);
}

// --- the web page ---------------------------------------------------------------------------------

void PushRouter::pushtoWeb(const Notification& notification) {
    NavigationController* navigation = m_delegate->selectedNavigationController();
    // Tested before the page is made, so leaving here has nothing to free. A notification without
    // "url" still opens the page, with an empty address.
    if (!navigation) return;
    auto* web = new PVKQWebViewController;
    web->setUrlSt(notification.userInfo.value(QStringLiteral("url")).toString());
    navigation->pushViewController(web, true);
}
