#include "LSLivingViewController.h"

#include "HouseGate.h"
#include "account/FEPopupMenuController.h"
#include "account/UserCenterHost.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "property/LA_ContactTubeViewController.h"
#include "store/UserDefaultsKeys.h"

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
    const UserCenterHost::TitleBar bar = UserCenterHost::installTabTitleBar(this);
    m_drawer = bar.drawer;
    m_customTitleView = bar.titleView;
    m_compliantShortcut =
        shortcut("compliantShortcut", QStringLiteral("live_complaint"), QStringLiteral("投诉建议"), 0);
    m_repairShortcut =
        shortcut("repairShortcut", QStringLiteral("live_repair"), QStringLiteral("报事报修"), 1);
    m_adviceShortcut =
        shortcut("adviceShortcut", QStringLiteral("live_advice"), QStringLiteral("意见征集"), 2);
    connect(m_compliantShortcut, &QPushButton::clicked, this,
            [this] { clickCompliant(m_compliantShortcut); });
    connect(m_repairShortcut, &QPushButton::clicked, this, [this] { clickRepair(m_repairShortcut); });
    connect(m_adviceShortcut, &QPushButton::clicked, this, [this] { clickAdvice(m_adviceShortcut); });
    m_kuaiDiShortcut =
        shortcut("kuaiDiShortcut", QStringLiteral("live_kuaidi"), QStringLiteral("联系物管"), 3);
    connect(m_kuaiDiShortcut, &QPushButton::clicked, this, [this] { clickKuaiDi(m_kuaiDiShortcut); });
}

// A tile of the shortcut row in its column: the icon over its caption.
QPushButton* LSLivingViewController::shortcut(const char* name, const QString& icon, const QString& title,
                                              int column) {
    const int width = Screen::width() / 4;
    auto* tile = new QPushButton(view());
    tile->setObjectName(QString::fromLatin1(name));
    tile->setFocusPolicy(Qt::NoFocus);
    tile->setIcon(QIcon(Image::named(icon)));
    tile->setIconSize(QSize(36, 36));
    // The icon stands in the space above the caption.
    tile->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; padding-bottom: %1px; }")
            .arg(kCaptionHeight));
    tile->setGeometry(column * width, kShortcutTop, width, kShortcutHeight);
    auto* caption = new QLabel(title, tile);
    caption->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFont(Font::systemFontOfSize(13));
    caption->setStyleSheet(QStringLiteral("color: rgb(51,51,51);"));
    caption->setGeometry(0, kShortcutHeight - kCaptionHeight - 4, width, kCaptionHeight);
    tile->show();
    return tile;
}

void LSLivingViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    if (m_customTitleView) m_customTitleView->setNeedsDisplay();
    m_isLogin = UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin);
}

bool LSLivingViewController::passesGate() {
    return HouseGate::passes(this, m_isLogin);
}

void LSLivingViewController::clickCompliant(QAbstractButton*) {
    openEstatePage(QStringLiteral("PVComplaintViewController"));
}

void LSLivingViewController::clickRepair(QAbstractButton*) {
    openEstatePage(QStringLiteral("RepairVC"));
}

void LSLivingViewController::clickAdvice(QAbstractButton*) {
    openEstatePage(QStringLiteral("AdviceVC"));
}

void LSLivingViewController::openEstatePage(const QString& scene) {
    if (!passesGate()) return;
    ViewController* page = Storyboard::instantiate(kMainStoryboard, scene);
    if (page && navigationController()) navigationController()->pushViewController(page, true);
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
    HouseGate::presentLogin(this);
}
