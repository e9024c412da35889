/*
 * Runs the gateway's password login page and hands over to the settings menu once the gateway
 * accepts. A tap on the button sends the typed password through the shared PVAPSetHelper; the
 * answer does not return to the caller but arrives as a "Local" notification, is moved to a later
 * event loop turn and ends in didSetAPWith. The page observes "Local" only between viewWillAppear
 * and viewWillDisappear. m_serverIP has to be set before the tap, because the send and the menu
 * both take the address from it.
 */
#include "PVAPSetingVC.h"

#include "GatewayPageParts.h"
#include "PVAPSetHelper.h"
#include "PVNewAPSetHomePageVC.h"
#include "PVSHCommonMSg.h"
#include "SmartHomeLinkScenes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "ui/Bootstrap.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PVAPSetingVC::PVAPSetingVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVAPSetingVC::~PVAPSetingVC() = default;

void PVAPSetingVC::loadView() {
    auto* view = new QWidget;
    view->setGeometry(Screen::bounds());
    Animation::setBackgroundColor(view, GatewayPageParts::kPageColor);
    auto* wifiTitle = new QLabel(QStringLiteral("当前WiFi"), view);
    wifiTitle->setFont(Font::systemFontOfSize(14));
    wifiTitle->setGeometry(15, 15, 80, 30);
    m_apNameLbl = new QLabel(view);
    m_apNameLbl->setObjectName(QStringLiteral("apNameLbl"));
    // A network name is foreign text: with QLabel's automatic format, a name such as "<b>x</b>"
    // would be drawn as markup instead of as written.
    m_apNameLbl->setTextFormat(Qt::PlainText);
    m_apNameLbl->setFont(Font::systemFontOfSize(14));
    // Leaves 15 at the right edge: on a view 375 wide the label is 265 wide and runs from 95 to
    // 360.
    m_apNameLbl->setGeometry(95, 15, view->width() - 110, 30);
    m_apPasswdText =
        GatewayPageParts::addFieldRow(view, 55, QStringLiteral("网关密码"), QStringLiteral("apPasswdText"),
                                      QStringLiteral("请输入网关登录密码"), true);
    m_saveBtnOutlet =
        GatewayPageParts::addMainButton(view, 55 + GatewayPageParts::kRowHeight + 30, QStringLiteral("登录"),
                                        QStringLiteral("saveBtnOutlet"));
    setView(view);
}

void PVAPSetingVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(QStringLiteral("家庭网关设置"));
    QPalette palette = m_apPasswdText->palette();
    palette.setColor(QPalette::Highlight, Qt::lightGray);
    m_apPasswdText->setPalette(palette);
    PVAPSetHelper::installShared();
    const QString ssid = PVSHCommonMSg::share()->getWifiSSID();
    m_apNameLbl->setText(ssid.isEmpty() ? kNoWifiName : ssid);
    Bootstrap::addDefaultStyleWithHighlighted(m_saveBtnOutlet, true, 3);
    connect(m_saveBtnOutlet, &QPushButton::clicked, this, [this] { saveBtnListern(m_saveBtnOutlet); });
}

void PVAPSetingVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    NotificationCenter::defaultCenter()->addObserver(this, PVSHCommonMSg::kLocal,
                                                     [this](const Notification& note) {
                                                         // The menu is pushed from a queued call, so the post
                                                         // that delivered the answer has finished by then.
                                                         // The answer is copied into the call because `note`
                                                         // is only a reference, and `self` guards against the
                                                         // page having gone in between.
                                                         const QPointer<PVAPSetingVC> self(this);
                                                         QMetaObject::invokeMethod(
                                                             this,
                                                             [self, message = note.userInfo] {
                                                                 if (self) self->didSetAPWith(message);
                                                             },
                                                             Qt::QueuedConnection);
                                                     });
}

void PVAPSetingVC::viewWillDisappear(bool animated) {
    // Once the menu covers this page, answers to the menu's own messages must not reach
    // didSetAPWith, which would open a second menu or show the login error.
    NotificationCenter::defaultCenter()->removeObserver(this, PVSHCommonMSg::kLocal);
    PVBaseViewController::viewWillDisappear(animated);
}

void PVAPSetingVC::touchesBegan() {
    PVBaseViewController::touchesBegan();
    viewTapped();
}

void PVAPSetingVC::viewTapped() {
    m_apPasswdText->clearFocus();
}

void PVAPSetingVC::saveBtnListern(QAbstractButton*) {
    PVAPSetHelper* channel = PVAPSetHelper::shared();
    if (!channel) channel = PVAPSetHelper::installShared();
    // A new message replaces the connection, so sending again here would lose the answer still
    // due.
    if (channel->isWaiting()) return;
    channel->apsetRestart(PVAPSetHelper::kLogin, m_apPasswdText->text(),
                          PVSHCommonMSg::share()->getSHUserID(), m_serverIP);
}

std::optional<QVariantMap> PVAPSetingVC::settingsOf(const QVariantMap& message) {
    // An empty optional means another kind of answer; a login without "DA" still gives a map, an
    // empty one, so the menu opens with no settings rather than the error showing.
    if (Foundation::textOf(message.value(QStringLiteral("MT"))) != PVAPSetHelper::kLogin) return {};
    return message.value(QStringLiteral("DA")).toMap();
}

void PVAPSetingVC::didSetAPWith(const QVariantMap& message) {
    const std::optional<QVariantMap> settings = settingsOf(message);
    if (!settings) {
        ProgressHUD::showError(kLoginFailed, 1.0);
        return;
    }
    auto* menu =
        qobject_cast<PVNewAPSetHomePageVC*>(Storyboard::instantiate(SmartHomeLinkScenes::kApSetHome));
    if (!menu || !navigationController()) {
        // Without a navigation controller nothing would take ownership of the new menu, so it is
        // deleted here; deleting a null pointer does nothing.
        delete menu;
        return;
    }
    menu->setDaDic(*settings);
    // The menu gets the password from the gateway's answer, not from the text field.
    menu->setNetWorkPasswd(Foundation::textOf(settings->value(QStringLiteral("PW"))));
    menu->setTcpServerIP(m_serverIP);
    navigationController()->pushViewController(menu, true);
}
