#include "LSViewController.h"

#include "account/FEPopupMenuController.h"
#include "account/PVchangeResidentialViewController.h"
#include "account/UserCenterHost.h"
#include "net/ServerAddress.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "property/PVWebViewVC.h"
#include "shell/LogoutCleanUp.h"
#include "shell/PVAppDelegate.h"
#include "shell/PVFirstViewController.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "ui/CycleNotificationView.h"

#include <QLabel>
#include <QPushButton>

namespace {
const int kNoticeTop = 64;
const int kNoticeHeight = 36;
const double kNoticeInterval = 2.0;

QVariantList messageList() {
    return PVAppDelegate::shared()->getFirstPsgeNotificationMsg().value_or(QVariantList());
}

QLabel* noticeLabel() {
    auto* label = new QLabel;
    label->setFont(Font::systemFontOfSize(13));
    label->setStyleSheet(QStringLiteral("QLabel { color: rgb(128, 128, 128); }"));
    return label;
}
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
}

LSViewController::~LSViewController() = default;

void LSViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    const UserCenterHost::TitleBar bar = UserCenterHost::installTabTitleBar(this);
    m_drawer = bar.drawer;
    m_customTitleView = bar.titleView;
    nitifiCenterViewInit();
    setUpNotificationViewWithHeigh(kNoticeHeight, messageList());
    setUpEntryButtons();
}

// The entry tiles built so far: 1007, the house rent and sale site.
void LSViewController::setUpEntryButtons() {
    const int width = Screen::width() / 4;
    auto* tile = new QPushButton(view());
    tile->setObjectName(QStringLiteral("entryButton1007"));
    tile->setFocusPolicy(Qt::NoFocus);
    tile->setIcon(QIcon(Image::named(QStringLiteral("LSViewController_jingqingqidai"))));
    tile->setIconSize(QSize(40, 40));
    tile->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; padding-bottom: 25px; }"));
    tile->setGeometry(0, kNoticeTop + kNoticeHeight + 10, width, 80);
    auto* title = new QLabel(QStringLiteral("房屋租售"), tile);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    title->setAlignment(Qt::AlignCenter);
    title->setFont(Font::systemFontOfSize(13));
    title->setStyleSheet(QStringLiteral("color: rgb(17,17,17);"));
    title->setGeometry(0, 80 - 25, width, 15);
    tile->show();
    connect(tile, &QPushButton::clicked, this, [this] { btnPressed(1007); });
}

void LSViewController::btnPressed(int tag) {
    if (tag != 1007 || !navigationController()) return;
    auto* page = new PVWebViewVC;
    page->setUrlSt(ServerAddress::houseRentAndSalePage());
    navigationController()->pushViewController(page, true);
}

void LSViewController::nitifiCenterViewInit() {
    const int width = Screen::width();
    auto* banner = new CycleNotificationView(view());
    banner->setObjectName(QStringLiteral("noticeLine"));
    banner->setAutoFillBackground(true);
    QPalette palette = banner->palette();
    palette.setColor(QPalette::Window, Qt::white);
    banner->setPalette(palette);
    banner->setGeometry(0, kNoticeTop, width, kNoticeHeight);

    auto* separator = new QWidget(banner);
    separator->setAutoFillBackground(true);
    palette.setColor(QPalette::Window, QColor(217, 217, 217));
    separator->setPalette(palette);
    separator->setGeometry(0, 0, width, 1);

    auto* ignore = new QPushButton(QStringLiteral("忽略   "), banner);
    ignore->setObjectName(QStringLiteral("noticeIgnoreBtn"));
    ignore->setGeometry(width - 40, 0, 30, kNoticeHeight);
    ignore->setFont(Font::systemFontOfSize(12));
    ignore->setFocusPolicy(Qt::NoFocus);
    ignore->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; padding: 0; background: transparent; color: rgb(153, 153, 153); }"));
    connect(ignore, &QPushButton::clicked, this, &LSViewController::deleteNitifiCenter);
    banner->show();
    m_nitifiCenterView = banner;
}

void LSViewController::setUpNotificationViewWithHeigh(int height, const QVariantList& list) {
    changeNotificationHeight(height);
    if (list.isEmpty()) {
        m_isFlagNotiFicationMore = false;
        changeNotificationHeight(0);
        return;
    }
    m_nitifiCenterView->setTimerWithTimeInterval(kNoticeInterval, noticeLabel(), list, true, true);
    m_isFlagNotiFicationMore = list.size() > 1;
    // The dismiss button stays in front of the text.
    if (auto* ignore = m_nitifiCenterView->findChild<QPushButton*>(QStringLiteral("noticeIgnoreBtn")))
        ignore->raise();
}

void LSViewController::changeNotificationHeight(int height) {
    if (!m_nitifiCenterView) return;
    m_nitifiCenterView->setGeometry(0, kNoticeTop, Screen::width(), height);
}

void LSViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    if (m_customTitleView) m_customTitleView->setNeedsDisplay();
    // The rest of the appearance waits until the page comes on screen again after the guide.
    if (customSetupStartVC()) return;
    // Every service of the home tab works for a selected village: ask for one until there is one.
    if (UserDefaults::standardUserDefaults()->objectForKey(UserDefaultsKeys::SelectVillage).isValid()) return;
    toChangeResidentialVC();
}

bool LSViewController::customSetupStartVC() {
    const QString version = Bundle::mainBundle()->shortVersionString();
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    if (defaults->stringForKey(UserDefaultsKeys::LoginMsg) == version) return false;
    defaults->setObject(version, UserDefaultsKeys::LoginMsg);
    defaults->synchronize();
    showCustomIntro();
    return true;
}

void LSViewController::showCustomIntro() {
    presentViewController(new PVFirstViewController(PVFirstViewController::nibNameForScreen()), false);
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
    setTitle(PVCustomTitleView::kChooseVillage);
    if (m_customTitleView) m_customTitleView->setTitleLableText(PVCustomTitleView::kChooseVillage);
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
    if (!m_nitifiCenterView) return; // the view is not loaded yet: it reads the list when it is
    const QVariantList list = messageList();
    QLabel* first = m_nitifiCenterView->firstLabel();
    if (list.isEmpty()) {
        changeNotificationHeight(0);
        m_isFlagNotiFicationMore = false;
        if (first) first->setText(QString());
        return;
    }
    if (!first) {
        m_isFlagNotiFicationMore = false;
        setUpNotificationViewWithHeigh(kNoticeHeight, list);
        return;
    }
    changeNotificationHeight(kNoticeHeight);
    m_nitifiCenterView->changeTextArrMsg(list);
    first->setText(CycleNotificationView::entryText(list.first(), true));
    if (list.size() >= 2 && !m_isFlagNotiFicationMore) {
        // The rotation stopped when the list last held one message: start it again.
        m_isFlagNotiFicationMore = true;
        m_nitifiCenterView->repeadFuntion();
    } else if (list.size() == 1 && !m_isFlagNotiFicationMore && first->isHidden()) {
        // The banner has moved on from its first label, whose new text nobody sees: one change
        // (the last, with one message) brings the message in, instead of leaving a text that
        // may have been dismissed meanwhile.
        m_nitifiCenterView->repeadFuntion();
    }
}

void LSViewController::deleteNitifiCenter() {
    Log::write(QStringLiteral("忽略通知-----"));
    QVariantList list = messageList();
    const qint64 shown = m_nitifiCenterView ? m_nitifiCenterView->encollLocation() : -1;
    if (shown >= 0 && shown < list.size()) list.removeAt(shown);
    if (m_nitifiCenterView) m_nitifiCenterView->changeTextArrMsg(list);
    if (list.isEmpty()) changeNotificationHeight(0);
    m_isFlagNotiFicationMore = list.size() > 1;
    PVAppDelegate::shared()->writeFirstPageMsg(list);
}
