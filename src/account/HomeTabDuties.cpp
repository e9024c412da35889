#include "HomeTabDuties.h"

#include "PVchangeResidentialViewController.h"
#include "UserCenterHost.h"
#include "door/PVSavePhoneNumHelper.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/app/Bundle.h"
#include "platform/app/UIApplication.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/services/LocalNotificationCenter.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/navigation/ViewController.h"
#include "platform/ui/views/Tag.h"
#include "shell/LSTabbarButton.h"
#include "shell/LogoutCleanUp.h"
#include "shell/PVAppDelegate.h"
#include "shell/PVFirstViewController.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/SharedScenes.h"

HomeTabDuties::HomeTabDuties(ViewController* page)
    : QObject(page)
    , m_page(page) {
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, NotificationNames::LoginOut, [this](const Notification& n) { loginOut(n); });
    center->addObserver(this, NotificationNames::LoginOk, [this](const Notification& n) { loginOk(n); });
    center->addObserver(this, NotificationNames::RegistOK,
                        [this](const Notification& n) { registerSucess(n); });
}

QSet<QString> HomeTabDuties::get_mobile_tags(const QString& alias) {
    return {alias};
}

// --- at load ---

void HomeTabDuties::markTabBar() {
    TabBarController* tabs = m_page ? m_page->tabBarController() : nullptr;
    QWidget* mark = tabs ? Tag::find(tabs->view(), kTabBarMarkTag) : nullptr;
    if (!mark) return;
    if (auto* button = qobject_cast<LSTabbarButton*>(mark))
        button->setSelected(true);
    else
        mark->setProperty("selected", true);
}

void HomeTabDuties::clearReminders() {
    LocalNotificationCenter::shared()->cancelAllLocalNotifications();
    // Set first, so that the change reaches the home screen.
    UIApplication::shared()->setApplicationIconBadgeNumber(1);
    UIApplication::shared()->setApplicationIconBadgeNumber(0);
}

void HomeTabDuties::refreshContacts() {
    // The helper serialises its own work.
    GlobalQueue::async([] { PVSavePhoneNumHelper::share()->saveAllPhoneNum(); });
}

// --- at each appearance ---

bool HomeTabDuties::customSetupStartVC() {
    const QString version = Bundle::mainBundle()->shortVersionString();
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    if (defaults->stringForKey(UserDefaultsKeys::LoginMsg) == version) {
        // The appearance goes on, with the steps an earlier guide made the page skip.
        m_guideShowing = false;
        return false;
    }
    defaults->setObject(version, UserDefaultsKeys::LoginMsg);
    defaults->synchronize();
    showCustomIntro();
    return true;
}

void HomeTabDuties::showCustomIntro() {
    if (!m_page) return;
    auto* guide = new PVFirstViewController(PVFirstViewController::nibNameForScreen());
    m_guideShowing = true;
    // The guide is presented while the page is still coming on screen, so closing it does not
    // always bring a new appearance: then its end runs the skipped steps.
    QPointer<HomeTabDuties> self(this);
    connect(guide, &QObject::destroyed, this, [self] {
        if (!self || !self->m_guideShowing || !self->m_page) return;
        if (!self->m_page->isViewLoaded() || !self->m_page->view()->isVisible()) return;
        self->m_guideShowing = false;
        Q_EMIT self->guideClosed();
    });
    m_page->presentViewController(guide, false);
}

void HomeTabDuties::checkVillage() {
    if (!UserDefaults::standardUserDefaults()->objectForKey(UserDefaultsKeys::SelectVillage).isValid())
        toChangeResidentialVC();
}

void HomeTabDuties::toChangeResidentialVC() {
    if (m_page) UserCenterHost::openVillagePicker(m_page, PVchangeResidentialViewController::kFirstVC);
}

// The app delegate logs the push service's answer.
void HomeTabDuties::registerPushTags() {
    const QString userName = UserInfoHelper::share()->getUserName();
    if (userName.isEmpty()) return;
    const QString alias = kPushAliasPrefix + userName;
    PVAppDelegate::shared()->updatePush(get_mobile_tags(alias), alias);
}

// --- the account ---

void HomeTabDuties::registerSucess(const Notification& notification) {
    Q_UNUSED(notification);
    NavigationController* nav = m_page ? m_page->navigationController() : nullptr;
    if (!nav) return;
    if (UserDefaults::standardUserDefaults()->objectForKey(UserDefaultsKeys::SelectVillage).isValid()) {
        ViewController* bind = Storyboard::instantiate(SharedScenes::kBindingHouse);
        if (bind) nav->pushViewController(bind, true);
        return;
    }
    UserCenterHost::openVillagePicker(m_page, PVchangeResidentialViewController::kBindVC);
}

void HomeTabDuties::loginOut(const Notification& notification) {
    Q_UNUSED(notification);
    Q_EMIT loggedOut();
    LogoutCleanUp::clearLoggedInState(true);
}

void HomeTabDuties::loginOk(const Notification& notification) {
    Q_UNUSED(notification);
    PVAppDelegate* delegate = PVAppDelegate::shared();
    if (!delegate->loginFlag()) return;
    delegate->setLoginFlag(false);
    Q_EMIT loggedIn();
    loadDoorLists();
}

// One quiet request per distinct bound village, sent in the bind list's order from the main
// thread (the HTTP client lives there); each code-200 answer becomes that village's door rows.
void HomeTabDuties::loadDoorLists() {
    UserInfoHelper* user = UserInfoHelper::share();
    const QString userId = user->getUserId();
    for (const QString& villageId : PVSavePhoneNumHelper::getBindVillageArryWithHouses(user->getBindInfo())) {
        UserAPI::getVillageDeviceWithUserId(
            userId, villageId, [villageId](const QVariant& reply, const HttpError& error) {
                // Quiet: its answer leaves whatever busy indicator another wait shows.
                if (error.isError() || ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return;
                PVDoorShortKeyAPI::share()->saveFirstPageClockMsg(
                    Values::list(reply.toMap(), ReplyEnvelope::Result), villageId);
            });
    }
}
