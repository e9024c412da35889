/*
 * Runs the first login of a gateway: it sends the typed password with the gateway's address, and
 * on success stores the house data and moves on to the home page. The request goes out through
 * PVSHCommonMSg and its result comes back as a "Local" notification, which mqttAndLocal sorts by
 * type. m_sendFlag ties the two ends together: connect() lowers it for the time of a request, and
 * each way a request can end raises it again. The address has to be set before the button is
 * pressed.
 */
#include "PVFirstApPwdVC.h"

#include "PVSHAPHelper.h"
#include "PVSHCommonMSg.h"
#include "SmartHomeBottomBar.h"
#include "SmartHomeFirstPageRole.h"
#include "SmartHomeNames.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "shell/PVAppDelegate.h"
#include "store/PVDoorShortKeyAPI.h"
#include "ui/Bootstrap.h"
#include "ui/PageOnStack.h"
#include "ui/SharedScenes.h"
#include "ui/StatusMessage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr QSize kBackButtonSize(11, 20);
constexpr int kSide = 20;
constexpr int kRowHeight = 44;

} // namespace

PVFirstApPwdVC::PVFirstApPwdVC(QObject* parent)
    : PVBaseViewController(parent) {
    // Set in the constructor so that it already holds when the page is pushed.
    setHidesBottomBarWhenPushed(true);
}

PVFirstApPwdVC::~PVFirstApPwdVC() {
    // The observer's handler captures `this`, so it must not outlive the page, even if the page is
    // destroyed without viewWillDisappear having run.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVFirstApPwdVC::loadView() {
    auto* root = new QWidget;
    root->resize(Screen::size());
    root->setStyleSheet(QStringLiteral("background-color: rgb(244, 244, 244);"));
    const int width = Screen::width();
    auto* wifiTitle = new QLabel(QStringLiteral("当前WiFi:"), root);
    wifiTitle->setGeometry(kSide, 30, 80, kRowHeight);
    m_wifiNameOutlet = new QLabel(root);
    m_wifiNameOutlet->setObjectName(QStringLiteral("wifiNameOutlet"));
    // The label ends at the same right edge as the rows below: at a width of 375 it is 255 wide
    // and runs from 100 to 355.
    m_wifiNameOutlet->setGeometry(kSide + 80, 30, width - 2 * kSide - 80, kRowHeight);
    m_pwdTxf = new QLineEdit(root);
    m_pwdTxf->setObjectName(QStringLiteral("pwdTxf"));
    m_pwdTxf->setPlaceholderText(QStringLiteral("请输入网关密码"));
    m_pwdTxf->setEchoMode(QLineEdit::Password);
    m_pwdTxf->setGeometry(kSide, 30 + kRowHeight + 10, width - 2 * kSide, kRowHeight);
    m_pwdTxf->setStyleSheet(QStringLiteral("background-color: white; border: 1px solid rgb(220, 220, 220);"
                                           " padding-left: 8px;"));
    m_nextBtnOutlet = new QPushButton(QStringLiteral("下一步"), root);
    m_nextBtnOutlet->setObjectName(QStringLiteral("nextBtnOutlet"));
    // The password row covers 84 to 128 and the button starts at 158, which leaves a gap of 30.
    m_nextBtnOutlet->setGeometry(kSide, 30 + 2 * kRowHeight + 40, width - 2 * kSide, kRowHeight);
    m_nextBtnOutlet->setStyleSheet(QStringLiteral("color: white; font-size: 16px;"));
    // The qualified name is needed: this class has its own connect(QPushButton*), which hides
    // QObject::connect inside its methods.
    QObject::connect(m_nextBtnOutlet, &QPushButton::clicked, this, [this] { connect(m_nextBtnOutlet); });
    setView(root);
}

void PVFirstApPwdVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    QPalette palette = m_pwdTxf->palette();
    palette.setColor(QPalette::Text, QColor(60, 60, 60));
    palette.setColor(QPalette::Highlight, Qt::lightGray);
    m_pwdTxf->setPalette(palette);
    setBackBarButton(kBackButtonSize);
    setTitle(kTitle);
    const QString ssid = PVSHCommonMSg::share()->getWifiSSID();
    m_wifiNameOutlet->setText(ssid.isEmpty() ? kNoWifiName : ssid);
    Bootstrap::setBackgroundColor(m_nextBtnOutlet, QColor(255, 153, 0), Bootstrap::StateNormal);
    Bootstrap::addDefaultStyleWithHighlighted(m_nextBtnOutlet, true, 3);
}

void PVFirstApPwdVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    SmartHomeBottomBar::slide(this, false);
    NotificationCenter::defaultCenter()->addObserver(this, PVSHCommonMSg::kLocal,
                                                     [this](const Notification& n) { mqttAndLocal(n); });
    ProgressHUD::dismiss(this);
    // An answer that came while the page was hidden was not heard, since the observer was removed.
    // Without this reset the flag could stay down and the button would do nothing for good.
    m_sendFlag = true;
}

void PVFirstApPwdVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVFirstApPwdVC::connect(QPushButton* sender) {
    Q_UNUSED(sender);
    if (!m_sendFlag) return;
    const QString password = m_pwdTxf->text();
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    // This return comes before the flag is lowered, so the next press works straight away.
    if (password.isEmpty()) {
        StatusMessage::show(kEnterPassword);
        return;
    }
    // Cancelling drops a late answer and frees the button for another try.
    const QPointer<PVFirstApPwdVC> self(this);
    ProgressHUD::show({}, SmartHomeNames::kWaitStatus, [self] {
        PVSHCommonMSg::share()->setRequestTimeOut(true);
        // The indicator may outlast the page, hence the guarded pointer; the codec is told of the
        // cancel in either case.
        if (self) self->m_sendFlag = true;
    });
    // Lowered before the send: a notification posted during the call raises the flag, and lowering
    // it afterwards would undo that and block the button.
    m_sendFlag = false;
    PVAppDelegate::shared()->setNoNetWork(false);
    codec->getSmartHomeFirstPageData(m_macStr, password);
}

// Messages of other types also arrive as "Local"; they are ignored and leave the flag as it is.
void PVFirstApPwdVC::mqttAndLocal(const Notification& notification) {
    const QString type = Foundation::textOf(notification.userInfo.value(QStringLiteral("MT")));
    if (type == QLatin1String("CNT")) {
        didConnectApWithDic(notification.userInfo);
    } else if (type == QLatin1String("NoAPReply")) {
        m_sendFlag = true;
        StatusMessage::show(kCheckNetwork);
    }
}

// The text and the result code are handled separately. With "RS" "201" and a text, the text shows
// for 1 s and the login still goes through; with another code, such as "500", the text shows and
// the page stays, with nothing stored and the link mode unchanged.
void PVFirstApPwdVC::didConnectApWithDic(const QVariantMap& dic) {
    m_sendFlag = true;
    const QString text = Foundation::textOf(dic.value(QStringLiteral("TT")));
    if (text.isEmpty())
        ProgressHUD::dismiss(this);
    else
        ProgressHUD::showError(text, 1.0);
    const QString rs = Foundation::textOf(dic.value(QStringLiteral("RS")));
    if (rs != QLatin1String("200") && rs != QLatin1String("201")) return;
    PVSHAPHelper::saveAPExists(QStringLiteral("1"));
    // A missing "DA" reads as an empty map, so the steps below still run, with an invalid value
    // for "UF".
    const QVariantMap da = dic.value(QStringLiteral("DA")).toMap();
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    store->SaveOrUpdateSmartHomeRoomData(Values::list(da, "CR"), da.value(QStringLiteral("UF")));
    store->SaveSmartHomeShortCut(Values::list(da, "CD"));
    // Set before the page change, so the home page already finds the link on the home network.
    PVAppDelegate::shared()->setServerOrWifi(PVAppDelegate::kLinkWifi);
    NavigationController* nav = navigationController();
    // Without a navigation controller only the page change is skipped; the login has been recorded
    // by now.
    if (!nav) return;
    // The home page lives in a folder above this one: found by its role, made by its scene name.
    if (ViewController* page = PageOnStack::lowest<SmartHomeFirstPageRole>(nav)) {
        // Going back to the existing home page avoids a second one on the stack and removes the
        // pages above it, this one included.
        nav->popToViewController(page, true);
        return;
    }
    if (ViewController* home = Storyboard::instantiate(SharedScenes::kSmartHomeFirstPage))
        nav->pushViewController(home, true);
}
