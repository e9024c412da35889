#include "LSLivingViewController.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "property/LA_ContactTubeViewController.h"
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
    m_repairShortcut = addShortcut(QStringLiteral("repairShortcut"), QStringLiteral("live_repair"),
                                   QStringLiteral("报事报修"), 0);
    connect(m_repairShortcut, &QPushButton::clicked, this, [this] { clickRepair(m_repairShortcut); });
    m_kuaiDiShortcut = addShortcut(QStringLiteral("kuaiDiShortcut"), QStringLiteral("live_kuaidi"),
                                   QStringLiteral("联系物管"), 1);
    connect(m_kuaiDiShortcut, &QPushButton::clicked, this, [this] { clickKuaiDi(m_kuaiDiShortcut); });
}

QPushButton* LSLivingViewController::addShortcut(const QString& name, const QString& icon,
                                                 const QString& caption, int column) {
    const int width = Screen::width() / 4;
    auto* shortcut = new QPushButton(view());
    shortcut->setObjectName(name);
    shortcut->setFocusPolicy(Qt::NoFocus);
    shortcut->setIcon(QIcon(Image::named(icon)));
    shortcut->setIconSize(QSize(36, 36));
    // The icon stands in the space above the caption.
    shortcut->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; padding-bottom: %1px; }")
            .arg(kCaptionHeight));
    shortcut->setGeometry(column * width, kShortcutTop, width, kShortcutHeight);
    auto* label = new QLabel(caption, shortcut);
    label->setObjectName(name + QStringLiteral("Caption"));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Font::systemFontOfSize(13));
    label->setStyleSheet(QStringLiteral("color: rgb(51,51,51);"));
    label->setGeometry(0, kShortcutHeight - kCaptionHeight - 4, width, kCaptionHeight);
    shortcut->show();
    return shortcut;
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

void LSLivingViewController::clickKuaiDi(QAbstractButton*) {
    if (isGoToLoginVC()) return;
    auto* phones = new LA_ContactTubeViewController;
    if (navigationController())
        navigationController()->pushViewController(phones, true);
    else
        delete phones;
}

void LSLivingViewController::gotoLogin() {
    if (ViewController* login = Storyboard::instantiate(kMainStoryboard, QStringLiteral("LoginNavi")))
        presentViewController(login, true);
}
