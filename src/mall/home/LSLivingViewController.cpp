#include "LSLivingViewController.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "smarthome/link/PVSHCommonMSg.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

#include <QPushButton>

namespace {
const QString kMainStoryboard = QStringLiteral("MainStoryboard");
// The shortcut row sits under the navigation bar.
constexpr int kShortcutTop = 64 + 12;
constexpr int kShortcutSide = 80;
} // namespace

LSLivingViewController::LSLivingViewController(QObject* parent)
    : LSBaseViewController(parent) {
    setTitle(kTitle);
}

LSLivingViewController::~LSLivingViewController() = default;

void LSLivingViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    auto* shortcut = new QPushButton(QStringLiteral("报事报修"), view());
    shortcut->setObjectName(QStringLiteral("repairShortcut"));
    shortcut->setFocusPolicy(Qt::NoFocus);
    shortcut->setFont(Font::systemFontOfSize(13));
    shortcut->setIcon(QIcon(Image::named(QStringLiteral("live_repair"))));
    shortcut->setIconSize(QSize(36, 36));
    shortcut->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: rgb(51,51,51); }"));
    shortcut->setGeometry((Screen::width() / 4 - kShortcutSide) / 2, kShortcutTop, kShortcutSide, kShortcutSide);
    shortcut->show();
    connect(shortcut, &QPushButton::clicked, this, [this, shortcut] { clickRepair(shortcut); });
    m_repairShortcut = shortcut;
}

void LSLivingViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    m_isLogin = UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin);
}

bool LSLivingViewController::passesGate() {
    if (!m_isLogin) {
        gotoLogin();
        return false;
    }
    if (UserInfoHelper::share()->getUserInfoAndBindInfo().value(QStringLiteral("bind")).toList().isEmpty()) {
        PVSHCommonMSg::share()->showStutaMsg(kBindFirst);
        return false;
    }
    return true;
}

void LSLivingViewController::clickRepair(QAbstractButton*) {
    if (!passesGate()) return;
    ViewController* list = Storyboard::instantiate(kMainStoryboard, QStringLiteral("RepairVC"));
    if (list && navigationController()) navigationController()->pushViewController(list, true);
}

void LSLivingViewController::gotoLogin() {
    if (ViewController* login = Storyboard::instantiate(kMainStoryboard, QStringLiteral("LoginNavi")))
        presentViewController(login, true);
}
