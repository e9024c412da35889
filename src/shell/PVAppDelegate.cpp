/*
 * Keeps the one delegate that pages share, and through it the app window, the root tab bar, the
 * pending MQTT command, the message list, the push tags and the weekly reminder. A delegate
 * registers itself on construction, and shared() hands out the newest one or makes one. The window
 * comes from setWindow or is made on demand by ensureWindow, and m_ownsWindow records which, so
 * that only a window made here is deleted here. The link methods only log and store, leaving the
 * real connection to a derived class. Message list calls pass straight to MessageListFile.
 */
#include "PVAppDelegate.h"

#include "LSTabBarViewController.h"
#include "ShellScenes.h"
#include "TopBanner.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Singleton.h"
#include "platform/net/Reachability.h"
#include "platform/services/LocalNotificationCenter.h"
#include "platform/services/PushClient.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationBarAppearance.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "store/NotificationNames.h"

namespace {
const QString kNewEditKey = QStringLiteral("newEdit");

// The newest delegate made is the shared one (the application's own, once it exists). Read from
// the MQTT thread too, hence atomic.
std::atomic<PVAppDelegate*> s_current{nullptr};
} // namespace

PVAppDelegate::PVAppDelegate() {
    s_current.store(this);
}

// Clears the shared pointer only if it still names this delegate, so an older one going away does
// not unregister a newer one. The exchange overwrites its first argument on failure, hence the
// local copy of this.
PVAppDelegate::~PVAppDelegate() {
    PVAppDelegate* self = this;
    s_current.compare_exchange_strong(self, nullptr);
    if (m_ownsWindow) delete m_window.data();
}

PVAppDelegate* PVAppDelegate::shared() {
    if (PVAppDelegate* current = s_current.load()) return current;
    // The constructor registers the new instance in s_current, so later calls return above.
    return Singleton<PVAppDelegate>::instance();
}

bool PVAppDelegate::didFinishLaunchingWithOptions(const QVariantMap& launchOptions) {
    m_notificationLaunchOptions = launchOptions;
    return true;
}

void PVAppDelegate::setWindow(Window* window) {
    // Setting the same window again must change nothing: going on would delete an owned window and
    // then store the pointer to it.
    if (m_window == window) return;
    if (m_ownsWindow) delete m_window.data();
    m_window = window;
    m_ownsWindow = false;
}

void PVAppDelegate::setClient(MQTTClient* client) {
    // A client that already has a parent keeps it. Qt requires the client and this delegate to
    // live in the same thread for setParent.
    if (client && !client->parent()) client->setParent(this);
    m_client = client;
}

void PVAppDelegate::sendData(const QString& text, bool againSend) {
    Log::write(QStringLiteral("MQTT link: not started; the command is kept pending"));
    // A resend carries the command that is already pending, so only a new text is stored,
    // replacing the earlier one.
    if (!againSend) m_sendData = text;
}

void PVAppDelegate::MQTTLoginServer() {
    Log::write(QStringLiteral("MQTT link: not started"));
}

void PVAppDelegate::closeMqttLinkAtHome() {
    MQTTClient* client = m_client;
    if (!client) return;
    // There is no link to disconnect yet, so the pending command is dropped at once and the flag
    // leaves the closing to the next accepted connect.
    if (!client->connected()) {
        m_sendData.clear();
        m_closeOnConnect = true;
        return;
    }
    // The handler may run after the delegate is gone, so it holds a guarded pointer. On this path
    // the pending command is cleared only when the disconnect completes.
    const QPointer<PVAppDelegate> target(this);
    client->disconnectWithCompletionHandler([target](int) {
        Log::write(QStringLiteral("本地连接，断开远程mqtt disconneted!"));
        if (target) target->setSendData(QString());
    });
}

void PVAppDelegate::invalidateReSendMsgTimer() {
    if (QTimer* timer = m_reSendMsgTimer.data()) {
        timer->stop();
        // Deferred deletion lets this be called from the timer's own timeout handler.
        timer->deleteLater();
    }
    // Forgotten at once, so reSendMsgTimer() does not return a timer that is waiting to be
    // deleted.
    m_reSendMsgTimer = nullptr;
}

void PVAppDelegate::ensureWindow() {
    if (m_window) return;
    m_window = new Window;
    m_window->setWindowTitle(QStringLiteral("nestwick"));
    m_ownsWindow = true;
}

void PVAppDelegate::setTabbarcontrollerAsRoot() {
    ensureWindow();
    auto* tabbar = qobject_cast<LSTabBarViewController*>(Storyboard::instantiate(ShellScenes::kTableBar));
    if (!tabbar) {
        Log::write(
            QStringLiteral("setTabbarcontrollerAsRoot: the \"TableBar\" scene of \"Main\" made no tab bar"));
        // The window made above stays, but gets no new root and is not shown from here; m_tabbarVC
        // keeps its earlier value.
        return;
    }
    m_tabbarVC = tabbar;
    Animation::setBackgroundColor(tabbar->view(), QColor(248, 248, 248));
    tabbar->setSelectedIndex(1);
    m_window->setRootViewController(tabbar);
    m_window->makeKeyAndVisible();
}

void PVAppDelegate::applyNavigationBarAppearance() {
    NavigationBarAppearance* look = NavigationBar::appearance();
    look->setTranslucent(true);
    look->setTintColor(Qt::white);
    // In 0 to 255 terms this is 255, 192, 0, and the title colour below is 48, 32, 28.
    look->setBarTintColor(QColor::fromRgbF(1.0f, 0.753f, 0.0f, 1.0f));
    look->setTitleColor(QColor::fromRgbF(0.188f, 0.125f, 0.11f, 1.0f));
    QFont title = Font::systemFontOfSize(16);
    title.setBold(true);
    look->setTitleFont(title);
}

NavigationController* PVAppDelegate::selectedNavigationController() const {
    if (!m_window) return nullptr;
    auto* tabs = qobject_cast<TabBarController*>(m_window->rootViewController());
    if (!tabs) return nullptr; // the Wi-Fi open-door page holds the window
    return qobject_cast<NavigationController*>(tabs->selectedViewController());
}

QVariantMap PVAppDelegate::getWifiMac() const {
    return Reachability::currentWiFiInfo();
}

// --- the message list file -------------------------------------------------------------------------

QString PVAppDelegate::messageListFilePath() {
    return MessageListFile::path();
}

bool PVAppDelegate::writeFirstPageMsg(const QVariantList& messages) {
    return m_messageListFile.write(messages);
}

std::optional<QVariantList> PVAppDelegate::getFirstPsgeNotificationMsg() const {
    return m_messageListFile.read();
}

void PVAppDelegate::appendToMessageList(const QVariantMap& entry) {
    m_messageListFile.append(entry);
}

// --- the top banner --------------------------------------------------------------------------------

void PVAppDelegate::pushNotificationFromTop(const QString& text) {
    TopBanner::showText(m_window ? m_window.data() : Window::keyWindow(), text);
    // This takes the weekly reminder with it, until locationNotification() schedules it again.
    LocalNotificationCenter::shared()->cancelAllLocalNotifications();
}

// --- the push service ------------------------------------------------------------------------------

void PVAppDelegate::initPush(const QVariantMap& launchOptions) {
    PushClient* push = PushClient::shared();
    push->registerForRemoteNotificationTypes(UIApplication::NotificationTypeAlert |
                                             UIApplication::NotificationTypeBadge |
                                             UIApplication::NotificationTypeSound);
    push->setup(launchOptions, kPushAppKey, kPushChannel, true, QString());
    push->registrationID([](int, const QString&) {});
}

void PVAppDelegate::updatePush(const QSet<QString>& tags, const QString& alias) {
    QPointer<PVAppDelegate> self(this);
    PushClient::shared()->setTags(tags, alias, [self](int code, const QSet<QString>& t, const QString& a) {
        if (self) self->tagsAliasCallback(code, t, a);
    });
}

void PVAppDelegate::tagsAliasCallback(int iResCode, const QSet<QString>& tags, const QString& alias) {
    // A QSet has no fixed order; sorting makes the same tags log the same way each time.
    QStringList sorted(tags.cbegin(), tags.cend());
    sorted.sort();
    // The last two values go in through one arg() call, so a "%3" inside the tags text is not
    // replaced by the alias.
    Log::write(QStringLiteral("rescode: %1, \ntags: %2, \nalias: %3\n")
                   .arg(iResCode)
                   .arg(Log::describe(QVariant(sorted)), alias));
}

void PVAppDelegate::logoutToRoot(const QVariant& first, const QVariant& second) {
    Q_UNUSED(first);
    Q_UNUSED(second);
    NotificationCenter::defaultCenter()->post(NotificationNames::DeleteBadgeFor);
    updatePush({}, QString());
}

// --- local notifications ---------------------------------------------------------------------------

void PVAppDelegate::cancleLocalNotification(const QString& key) {
    // The key is the name of a userInfo entry, not its value: the weekly reminder is stored under
    // "key", with "newEdit" as the value.
    LocalNotificationCenter::shared()->cancelFirstWithUserInfoKey(key);
}

void PVAppDelegate::locationNotification() {
    LocalNotificationCenter* center = LocalNotificationCenter::shared();
    for (const LocalNotification& scheduled : center->scheduledLocalNotifications()) {
        // A notification without this entry yields an empty text and is left alone. Removing the
        // earlier reminders first keeps repeated calls from piling up duplicates.
        if (scheduled.userInfo.value(QStringLiteral("key")).toString() != kNewEditKey) continue;
        Log::write(QStringLiteral("%1.....:").arg(scheduled.description()));
        center->cancelLocalNotification(scheduled);
    }
    LocalNotification reminder;
    reminder.fireDate = DateFormatter::parse(QStringLiteral("11:30:00"), QStringLiteral("HH:mm:ss"));
    reminder.timeZone = QTimeZone::systemTimeZone();
    reminder.repeatInterval = LocalNotification::RepeatInterval::Week;
    reminder.alertBody = QStringLiteral("亲，连接门口机等设备WIFI，不用流量秒开");
    reminder.soundName = QString::fromLatin1(LocalNotification::DefaultSoundName);
    reminder.userInfo = {{QStringLiteral("key"), kNewEditKey}};
    center->scheduleLocalNotification(reminder);
    Log::write(QStringLiteral("本地通知：%1").arg(reminder.description()));
}
