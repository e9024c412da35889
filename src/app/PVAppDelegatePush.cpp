// PVAppDelegate: push messages, the top banner, the message list file, the web page opener and
// the local notifications.
#include "PVAppDelegate.h"

#include "PlaceholderPage.h"
#include "platform/Animation.h"
#include "platform/DataRoot.h"
#include "platform/DateFormatter.h"
#include "platform/Font.h"
#include "platform/Foundation.h"
#include "platform/LocalNotificationCenter.h"
#include "platform/Log.h"
#include "platform/NavigationController.h"
#include "platform/NotificationCenter.h"
#include "platform/PropertyList.h"
#include "platform/Screen.h"
#include "platform/Storyboard.h"
#include "platform/TabBarController.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "property/PVGongGaoViewController.h"
#include "property/PVKQWebViewController.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"

#include <QDir>
#include <QLabel>

namespace {
// The value under "key" in the weekly reminder's userInfo, by which locationNotification finds an
// earlier reminder.
const QString kNewEditKey = QStringLiteral("newEdit");

// The message kinds that go into the message list, and the notice list each of the three
// message-list kinds opens.
const QStringList& listedKinds() {
    // Kind "9" goes into the message list as well but is not named here:
    // networkDidReceiveMessageSelf tests for it separately, since it also raises the top banner.
    static const QStringList kinds = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                                      QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("8"),
                                      QStringLiteral("10")};
    return kinds;
}

// Kind and typeNum are different numberings: kind "8" opens list "1" and kind "9" opens list "2".
// An empty result sends openMessagePage on to sceneForKind.
QString noticeListType(const QString& kind) {
    if (kind == QLatin1String("0")) return QStringLiteral("0");
    if (kind == QLatin1String("8")) return QStringLiteral("1");
    if (kind == QLatin1String("9")) return QStringLiteral("2");
    return {};
}

// The identifiers belong to "MainStoryboard". No kind here is also in noticeListType, and an empty
// result means that the kind opens no page.
QString sceneForKind(const QString& kind) {
    if (kind == QLatin1String("1")) return QStringLiteral("AdviceVC");
    if (kind == QLatin1String("2")) return QStringLiteral("RepairVC");
    if (kind == QLatin1String("3")) return QStringLiteral("PVComplaintViewController");
    if (kind == QLatin1String("4")) return QStringLiteral("PVFeedbackListViewController");
    if (kind == QLatin1String("10")) return QStringLiteral("LSMyMessageViewController");
    return {};
}

UIApplication::NotificationTypes allTypes() {
    return UIApplication::NotificationTypeAlert | UIApplication::NotificationTypeBadge |
           UIApplication::NotificationTypeSound;
}

// The six values go in through one arg call, which replaces all markers in a single pass, so a
// "%2" inside a message body stays plain text.
QString notificationLog(const char* head, const PushNotification& n) {
    return QString::fromUtf8(head) +
           QStringLiteral("{\nbody:%1，\ntitle:%2,\nsubtitle:%3,\nbadge：%4，\nsound：%5，\nuserInfo：%6\n}")
               .arg(n.body, n.title, n.subtitle, Foundation::describe(n.badge), n.sound,
                    Foundation::describe(n.userInfo));
}
} // namespace

// --- push service ---------------------------------------------------------------------------------

void PVAppDelegate::initPush(const QVariantMap& launchOptions) {
    PushClient* push = PushClient::shared();
    // Both handlers are set before setup receives the launch options, so a message delivered from
    // then on finds them in place.
    push->setPresentationHandler(this,
                                 [this](const PushNotification& n, PushClient::PresentationCompletion done) {
                                     willPresentNotification(n, done);
                                 });
    push->setResponseHandler(this, [this](const PushNotification& n, std::function<void()> done) {
        didReceiveNotificationResponse(n, done);
    });
    push->registerForRemoteNotificationTypes(allTypes());
    push->setup(launchOptions, kPushAppKey, kPushChannel, true, QString());
    // The registration ID is asked for, but the answer is not used.
    push->registrationID([](int, const QString&) {});
}

void PVAppDelegate::updatePush(const QSet<QString>& tags, const QString& alias) {
    // The answer may come after the delegate is gone; the QPointer then turns the callback into a
    // no-op.
    QPointer<PVAppDelegate> self(this);
    PushClient::shared()->setTags(tags, alias, [self](int code, const QSet<QString>& t, const QString& a) {
        if (self) self->tagsAliasCallback(code, t, a);
    });
}

void PVAppDelegate::tagsAliasCallback(int iResCode, const QSet<QString>& tags, const QString& alias) {
    // A QSet has no fixed order; sorting makes the same tags give the same log line each time.
    QStringList sorted(tags.cbegin(), tags.cend());
    sorted.sort();
    Log::write(QStringLiteral("rescode: %1, \ntags: %2, \nalias: %3\n")
                   .arg(iResCode)
                   .arg(Foundation::describe(QVariant(sorted)), alias));
}

void PVAppDelegate::logoutToRoot(const QVariant& first, const QVariant& second) {
    Q_UNUSED(first);
    Q_UNUSED(second);
    NotificationCenter::defaultCenter()->post(NotificationNames::DeleteBadgeFor);
    // An empty set and an empty alias take the place of the user's own; the outcome reaches the
    // log through tagsAliasCallback.
    updatePush({}, QString());
}

void PVAppDelegate::didRegisterForRemoteNotificationsWithDeviceToken(const QByteArray& deviceToken) {
    PushClient::shared()->registerDeviceToken(deviceToken);
}

void PVAppDelegate::didFailToRegisterForRemoteNotificationsWithError(const QString& error) {
    Q_UNUSED(error);
}

// Here the message is routed before the push service handles it; the form with a completion
// handler does it the other way round.
void PVAppDelegate::didReceiveRemoteNotification(const QVariantMap& payload) {
    LocalNotificationCenter::shared()->cancelAllLocalNotifications();
    pushCancle(payload);
    PushClient::shared()->handleRemoteNotification(payload);
}

void PVAppDelegate::didReceiveRemoteNotification(const QVariantMap& payload,
                                                 std::function<void()> completionHandler) {
    PushClient::shared()->handleRemoteNotification(payload);
    pushCancle(payload);
    if (completionHandler) completionHandler(); // no new data
}

void PVAppDelegate::willPresentNotification(const PushNotification& notification,
                                            const PushClient::PresentationCompletion& completionHandler) {
    // Only remote messages reach the router; a local notification is just written to the log.
    if (notification.remote) {
        PushClient::shared()->handleRemoteNotification(notification.userInfo);
        pushCancle(notification.userInfo);
    } else {
        Log::write(notificationLog("iOS10 前台收到本地通知:", notification));
    }
    // Runs for both kinds of notification and asks for alert, badge and sound, so the message is
    // also presented while the app is in front.
    if (completionHandler) completionHandler(allTypes());
}

void PVAppDelegate::didReceiveNotificationResponse(const PushNotification& notification,
                                                   const std::function<void()>& completionHandler) {
    // A tap alone does not open a page: pushCancle still decides by the stored push flags.
    if (notification.remote) {
        PushClient::shared()->handleRemoteNotification(notification.userInfo);
        pushCancle(notification.userInfo);
    } else {
        Log::write(notificationLog("iOS10 收到本地通知:", notification));
    }
    if (completionHandler) completionHandler();
}

void PVAppDelegate::didReceiveLocalNotification(const LocalNotification& notification) {
    UIApplication* application = UIApplication::shared();
    // The qMax keeps the badge from going below zero: 3 becomes 2, while 0 would give -1 and stays
    // 0.
    application->setApplicationIconBadgeNumber(qMax(0, application->applicationIconBadgeNumber() - 1));
    PushClient::shared()->showLocalNotificationAtFront(notification, kPushAppKey);
}

// --- the router ------------------------------------------------------------------------------------

void PVAppDelegate::setPushFlagsActive(bool active) {
    // Setting one flag removes the other, so at most one is present after a call. pushCancle tests
    // whether the "active" flag exists, not its value, so clearing it means removing it rather
    // than storing "0".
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

// The result is nullptr without a window, without a tab bar as its root, or when the selected tab
// holds no navigation controller, so callers must check it.
NavigationController* PVAppDelegate::selectedNavigationController() const {
    if (!m_window) return nullptr;
    auto* tabs = qobject_cast<TabBarController*>(m_window->rootViewController());
    if (!tabs) return nullptr; // the Wi-Fi open-door page holds the window
    return qobject_cast<NavigationController*>(tabs->selectedViewController());
}

void PVAppDelegate::pushCancle(const QVariantMap& payload) {
    if (UserDefaults::standardUserDefaults()->objectForKey(UserDefaultsKeys::IsPushFromActive).isValid()) {
        networkDidReceiveMessageSelf(payload);
    } else {
        // From here on further messages take this opening path too, until setPushFlagsActive(true)
        // runs.
        setPushFlagsActive(false);
        const QString kind = Foundation::describe(payload.value(QStringLiteral("type")));
        // The target is taken now, so a tab change during the delay does not move the page to
        // another tab; the QPointer covers a controller that goes away meanwhile.
        QPointer<NavigationController> navigation(selectedNavigationController());
        // This delay of 0.2 s and the 0.15 s in openMessagePage add up to the 0.35 s between tap
        // and page.
        Timer::after(kOpenMessageDelay, this,
                     [this, kind, navigation] { openMessagePage(kind, navigation); });
    }
    LocalNotificationCenter::shared()->cancelAllLocalNotifications();
    // Going through 1 makes the step to 0 a real change even when the badge already showed 0.
    UIApplication::shared()->setApplicationIconBadgeNumber(1);
    UIApplication::shared()->setApplicationIconBadgeNumber(0);
}

// Builds the page for a kind and pushes it after a short delay. Kind "8" gives typeNum "1" and so
// a notice list; kind "2" has no typeNum and gives the "RepairVC" scene.
void PVAppDelegate::openMessagePage(const QString& kind, const QPointer<NavigationController>& navigation) {
    ViewController* page = nullptr;
    const QString typeNum = noticeListType(kind);
    if (!typeNum.isEmpty()) {
        auto* list = new PVGongGaoViewController;
        list->setTypeNum(typeNum);
        page = list;
    } else if (const QString scene = sceneForKind(kind); !scene.isEmpty()) {
        page = Storyboard::instantiate(QStringLiteral("MainStoryboard"), scene);
    }
    if (!page) return; // a kind that opens nothing
    page->setHidesBottomBarWhenPushed(true);
    // The page has to exist before this test, because isCruuentViewController compares its class
    // and its typeNum or identifier. It is still owned here, so it is deleted when it is not going
    // to be pushed.
    if (!navigation || isCruuentViewController(navigation, page)) {
        delete page;
        return;
    }
    // Both objects can go away during the delay, so each is checked again; a page whose navigation
    // controller is gone has nobody to take it and is deleted.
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

bool PVAppDelegate::isCruuentViewController(NavigationController* navigationController,
                                            ViewController* page) const {
    if (!navigationController || !page) return false;
    const auto* list = qobject_cast<PVGongGaoViewController*>(page);
    const auto* standIn = qobject_cast<PlaceholderPage*>(page);
    for (ViewController* open : navigationController->viewControllers()) {
        // The inherits test is true for the same class and for subclasses of the page's class, but
        // not for its base classes. It also ensures that the casts of the open page below succeed.
        if (!open || !open->metaObject()->inherits(page->metaObject())) continue;
        // The notice, system-message and alarm lists are one class: a list is open only when the
        // same list is.
        if (list && qobject_cast<PVGongGaoViewController*>(open)->typeNum() != list->typeNum()) continue;
        // Objects of PlaceholderPage share one class in the same way, so the identifier decides:
        // two with different identifiers are different pages.
        if (standIn && qobject_cast<PlaceholderPage*>(open)->identifier() != standIn->identifier()) continue;
        return true;
    }
    return false;
}

void PVAppDelegate::networkDidReceiveMessageSelf(const QVariantMap& payload) {
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    // The total is stored as text, so "4" becomes "5". It is raised before the kind is looked at,
    // and a message of an unlisted kind therefore counts as unread without entering the list.
    const qlonglong unread = defaults->integerForKey(UserDefaultsKeys::UnReadMsgNum);
    defaults->setObject(QString::number(unread + 1), UserDefaultsKeys::UnReadMsgNum);
    defaults->synchronize();

    const QString kind = Foundation::describe(payload.value(QStringLiteral("type")));
    if (kind != QLatin1String("9") && !listedKinds().contains(kind)) return;
    const QString alert = PushNotification::fromPayload(payload).body;
    // The entry is written before ScrollDisplay is posted, so an observer that reads the list file
    // then can find the new message.
    appendToMessageList({{QStringLiteral("msg"), alert}, {QStringLiteral("type"), kind}});
    NotificationCenter::defaultCenter()->post(NotificationNames::ScrollDisplay);
    if (kind == QLatin1String("9")) pushNotificationFromTop(alert);
}

// --- the top banner --------------------------------------------------------------------------------

void PVAppDelegate::pushNotificationFromTop(const QString& text) {
    // The app's own window comes first and the key window is the fallback; with neither there is
    // no banner, and only the cancelling at the end runs.
    Window* window = m_window ? m_window.data() : Window::keyWindow();
    if (window) {
        const int width = Screen::width();
        auto* banner = new QWidget;
        banner->setObjectName(QStringLiteral("topBanner"));
        // The banner starts just above the top edge, at y = -20 with its height of 20, so the
        // slide to y = 0 brings it fully into view.
        banner->setGeometry(0, -kBannerHeight, width, kBannerHeight);
        Animation::setBackgroundColor(banner, QColor::fromRgbF(1.0, 192.0 / 255.0, 0.0, 1.0));
        auto* label = new QLabel(text, banner);
        label->setObjectName(QStringLiteral("topBannerLabel"));
        label->setGeometry(0, 0, width, kBannerHeight);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Font::systemFontOfSize(12));
        label->setStyleSheet(
            QStringLiteral("QLabel { color: white; background-color: rgba(52, 52, 52, 255); }"));
        window->addOverlay(banner);
        banner->show();
        Animation::animate(kBannerSlideIn, {Animation::frame(banner, QRect(0, 0, width, kBannerHeight))});
        QPointer<QWidget> shown(banner);
        // The 2 s count from the start of the slide-in, which takes 0.2 s itself, so the banner
        // rests for about 1.8 s. With the 4 s slide-out it is gone about 6 s after it appeared.
        Timer::after(kBannerStay, banner, [shown, width] {
            Animation::animate(kBannerSlideOut,
                               {Animation::frame(shown, QRect(0, -kBannerHeight, width, kBannerHeight))},
                               [shown] {
                                   // The banner may already have been destroyed, hence the check;
                                   // deleteLater leaves the deletion to the event loop instead of
                                   // doing it inside the animation's own callback.
                                   if (shown) shown->deleteLater();
                               });
        });
    }
    LocalNotificationCenter::shared()->cancelAllLocalNotifications();
}

// --- the message list file -------------------------------------------------------------------------

QString PVAppDelegate::messageListFilePath() {
    return QDir(DataRoot::documents()).filePath(kMessageListFileName);
}

bool PVAppDelegate::writeFirstPageMsg(const QVariantList& messages) {
    // A failed write is logged and reported, but appendToMessageList does not read the result: the
    // message is then missing from the list, while ScrollDisplay and the banner still follow.
    const bool written = PropertyList::writeFile(messageListFilePath(), messages);
    if (!written) Log::write(QStringLiteral("message list: could not write %1").arg(messageListFilePath()));
    return written;
}

std::optional<QVariantList> PVAppDelegate::getFirstPsgeNotificationMsg() const {
    const QVariant stored = PropertyList::readFile(messageListFilePath());
    // A stored empty list is returned as a list; only a missing file or other content gives
    // nullopt, so callers can tell the two apart.
    if (stored.typeId() != QMetaType::QVariantList) return std::nullopt;
    return stored.toList();
}

// The whole list is read, extended and written back for each message, and nothing here limits its
// length. A missing file, or one without a list, starts a new list that holds just this entry.
void PVAppDelegate::appendToMessageList(const QVariantMap& entry) {
    QVariantList messages = getFirstPsgeNotificationMsg().value_or(QVariantList());
    messages.append(entry);
    writeFirstPageMsg(messages);
}

// --- web page and local notifications --------------------------------------------------------------

void PVAppDelegate::pushtoWeb(const Notification& notification) {
    // The page is made only after the navigation controller is found, so the early return has
    // nothing to free.
    NavigationController* navigation = selectedNavigationController();
    if (!navigation) return;
    auto* web = new PVKQWebViewController;
    // A notification without "url" gives an empty string, and the page is pushed all the same.
    web->setUrlSt(notification.userInfo.value(QStringLiteral("url")).toString());
    navigation->pushViewController(web, true);
}

// The argument is the name of a userInfo entry, not its value: the weekly reminder, {"key":
// "newEdit"}, is found with "key".
void PVAppDelegate::cancleLocalNotification(const QString& key) {
    LocalNotificationCenter::shared()->cancelFirstWithUserInfoKey(key);
}

void PVAppDelegate::locationNotification() {
    LocalNotificationCenter* center = LocalNotificationCenter::shared();
    // Every earlier reminder is cancelled, not just the first, so repeated calls do not pile them
    // up; notifications with another "key" value are left alone.
    for (const LocalNotification& scheduled : center->scheduledLocalNotifications()) {
        if (scheduled.userInfo.value(QStringLiteral("key")).toString() != kNewEditKey) continue;
        Log::write(QStringLiteral("%1.....:").arg(scheduled.description()));
        center->cancelLocalNotification(scheduled);
    }
    LocalNotification reminder;
    // Only a time of day is given, so the date comes from the parser; the weekly repeat then
    // counts from that date.
    reminder.fireDate = DateFormatter::parse(QStringLiteral("11:30:00"), QStringLiteral("HH:mm:ss"));
    reminder.timeZone = QTimeZone::systemTimeZone();
    reminder.repeatInterval = LocalNotification::RepeatInterval::Week;
    reminder.alertBody = QStringLiteral("亲，连接门口机等设备WIFI，不用流量秒开");
    reminder.soundName = QString::fromLatin1(LocalNotification::DefaultSoundName);
    // Without this entry the next call would not recognise the reminder and would schedule a
    // second one beside it.
    reminder.userInfo = {{QStringLiteral("key"), kNewEditKey}};
    center->scheduleLocalNotification(reminder);
    Log::write(QStringLiteral("本地通知：%1").arg(reminder.description()));
}
