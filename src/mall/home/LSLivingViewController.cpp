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

#include <QLabel>
#include <QPushButton>

namespace {
const QString kMainStoryboard = QStringLiteral("MainStoryboard");
// The shortcut row: tiles a quarter of the screen wide, the icon over its caption.
constexpr int kShortcutTop = 12;
constexpr int kShortcutHeight = 80;
constexpr int kCaptionHeight = 20;
} // namespace

LSLivingViewController::LSLivingViewController(QObject* parent)
    : LSBaseViewController(parent) {
    setTitle(kTitle);
}

LSLivingViewController::~LSLivingViewController() = default;

void LSLivingViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    const int column = Screen::width() / 4;
    auto* shortcut = new QPushButton(view());
    shortcut->setObjectName(QStringLiteral("repairShortcut"));
    shortcut->setFocusPolicy(Qt::NoFocus);
    shortcut->setIcon(QIcon(Image::named(QStringLiteral("live_repair"))));
    shortcut->setIconSize(QSize(36, 36));
    // The icon stands in the space above the caption.
    shortcut->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; padding-bottom: %1px; }")
            .arg(kCaptionHeight));
    shortcut->setGeometry(0, kShortcutTop, column, kShortcutHeight);
    auto* caption = new QLabel(QStringLiteral("报事报修"), shortcut);
    caption->setObjectName(QStringLiteral("repairShortcutCaption"));
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFont(Font::systemFontOfSize(13));
    caption->setStyleSheet(QStringLiteral("color: rgb(51,51,51);"));
    caption->setGeometry(0, kShortcutHeight - kCaptionHeight - 4, column, kCaptionHeight);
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
