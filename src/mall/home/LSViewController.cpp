#include "LSViewController.h"

#include "account/PVchangeResidentialViewController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "shell/LogoutCleanUp.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"

#include <QLabel>

namespace {
const int kNoticeTop = 64;
const int kNoticeHeight = 30;
} // namespace

LSViewController::LSViewController(QObject* parent)
    : LSBaseViewController(parent) {
    setTitle(QStringLiteral("首页"));
    m_isLogin = UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, NotificationNames::LoginOut, [this](const Notification& n) { loginOut(n); });
    center->addObserver(this, NotificationNames::LoginOk, [this](const Notification& n) { loginOk(n); });
    center->addObserver(this, NotificationNames::ScrollDisplay,
                        [this](const Notification& n) { ScrollDisplayUpdate(n); });
    center->addObserver(this, NotificationNames::RegistOK,
                        [this](const Notification& n) { registerSucess(n); });
    m_notices = PVAppDelegate::shared()->getFirstPsgeNotificationMsg().value_or(QVariantList());
}

LSViewController::~LSViewController() = default;

void LSViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    auto* line = new QLabel(view());
    line->setObjectName(QStringLiteral("noticeLine"));
    line->setFont(Font::systemFontOfSize(13));
    line->setGeometry(15, kNoticeTop, Screen::width() - 30, kNoticeHeight);
    line->show();
    m_noticeLine = line;
    rebuildNoticeLine();
}

void LSViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    // Every service of the home tab works for a selected village: ask for one until there is one.
    if (UserDefaults::standardUserDefaults()->objectForKey(UserDefaultsKeys::SelectVillage).isValid()) return;
    toChangeResidentialVC();
}

void LSViewController::toChangeResidentialVC() {
    pushVillagePicker(QStringLiteral("firstVC"));
}

void LSViewController::registerSucess(const Notification& notification) {
    Q_UNUSED(notification);
    if (!navigationController()) return;
    if (UserDefaults::standardUserDefaults()->objectForKey(UserDefaultsKeys::SelectVillage).isValid()) {
        ViewController* bind =
            Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("BindingHouseVC"));
        if (bind) navigationController()->pushViewController(bind, true);
        return;
    }
    pushVillagePicker(QStringLiteral("bindVC"));
}

void LSViewController::pushVillagePicker(const QString& mode) {
    if (!navigationController()) return;
    auto* picker = qobject_cast<PVchangeResidentialViewController*>(Storyboard::instantiate(
        QStringLiteral("MainStoryboard"), QStringLiteral("ChangeResidentialViewController")));
    if (!picker) return;
    picker->setToVc(mode);
    picker->setBlock([](const QString&, const QString&) {});
    navigationController()->pushViewController(picker, true);
}

void LSViewController::loginOut(const Notification& notification) {
    Q_UNUSED(notification);
    setTitle(QStringLiteral("请选择小区"));
    m_doorList.clear();
    m_isLogin = false;
    UserDefaults::standardUserDefaults()->setObject(QVariantMap(), UserDefaultsKeys::DidGetDeviceMess);
    LogoutCleanUp::clearLoggedInState();
}

void LSViewController::loginOk(const Notification& notification) {
    Q_UNUSED(notification);
    PVAppDelegate* delegate = PVAppDelegate::shared();
    if (!delegate->loginFlag()) return;
    delegate->setLoginFlag(false);
    m_isLogin = true;
}

void LSViewController::ScrollDisplayUpdate(const Notification& notification) {
    Q_UNUSED(notification);
    m_notices = PVAppDelegate::shared()->getFirstPsgeNotificationMsg().value_or(QVariantList());
    rebuildNoticeLine();
}

QString LSViewController::noticeText() const {
    return m_notices.isEmpty() ? QString() : m_notices.last().toMap().value(QStringLiteral("msg")).toString();
}

void LSViewController::rebuildNoticeLine() {
    if (m_noticeLine) m_noticeLine->setText(noticeText());
}
