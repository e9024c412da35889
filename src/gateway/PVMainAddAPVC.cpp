/*
 * Finds out how the current house's gateway can be reached and opens the home page or the first
 * login to match. The add button runs searchAp(), which checks the login and the bound house and
 * then picks queryCloud(), scanAP() or a direct jump by the network type. On Wi-Fi the two run one
 * after the other: the cloud's answer is stored through PVSHAPHelper, and probeEnded() reads it
 * back when no gateway answers. The link mode in PVAppDelegate is the other state the steps share,
 * so it has to be set before the next page opens.
 */
#include "PVMainAddAPVC.h"

#include "HouseTitle.h"
#include "PVAPTypeTester.h"
#include "PVFirstApPwdVC.h"
#include "PVSHAPHelper.h"
#include "PVSHCommonMSg.h"
#include "SmartHomeBottomBar.h"
#include "SmartHomeLinkScenes.h"
#include "SmartHomeNames.h"
#include "net/AppHTTPClient.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/StoryboardSegue.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/LSTabBarViewController.h"
#include "shell/PVAppDelegate.h"
#include "shell/UserCenterDrawer.h"
#include "ui/StatusMessage.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {
// The page's layout around the content: the navigation bar and status bar (64) with the bottom
// bar (62) above and below, and the content's own height.
constexpr qreal kScreenChrome = 126;
// Covers the three parts layoutContent() stacks: the picture from 0 to 120, the tip from 130 to
// 154 and the button from 171 to 215. Moving one of them means checking this sum.
constexpr qreal kContentHeight = 215;
constexpr int kButtonHeight = 44;

// Every add-gateway page's drawer: the newest page's.
QPointer<ViewController>& drawerSlot() {
    // A QPointer clears itself when the drawer is destroyed, so a page that outlives the drawer
    // finds null here and not a dangling pointer.
    static QPointer<ViewController> slot;
    return slot;
}

UserCenterDrawer* sharedDrawer() {
    // Gives null for an empty slot as well as for a controller of another type, so callers need
    // just one test.
    return dynamic_cast<UserCenterDrawer*>(drawerSlot().data());
}

} // namespace

PVMainAddAPVC::PVMainAddAPVC(QObject* parent)
    : ViewController(parent) {
    setHidesBottomBarWhenPushed(true);
    // The content is placed from the navigation bar's lower edge, whether the bar is translucent
    // (as the tab first shows the page) or opaque (after a page of the stack has made it so).
    setProperty("extendsUnderTopBar", false);
}

PVMainAddAPVC::~PVMainAddAPVC() {
    // The registered callback captures this. Removing it here covers a page that is destroyed
    // without viewWillDisappear() having run.
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVMainAddAPVC::registerNibAndSegues() {
    // Has to run before the page first appears: loadTitleView() loads the nib by this name, and
    // openHomePage() and probeEnded() perform the segues by these identifiers.
    Nib::registerNib(PVSHMainTitleView::kNibName, [] { return new PVSHMainTitleView; });
    StoryboardSegue::registerSegue(kToHomePage, SharedScenes::kSmartHomeFirstPage);
    StoryboardSegue::registerSegue(kToFirstLogin, SmartHomeLinkScenes::kFirstLogin);
}

ViewController* PVMainAddAPVC::drawer() {
    return drawerSlot();
}

// --- view ------------------------------------------------------------------------------------------

void PVMainAddAPVC::loadView() {
    // Builds the widgets without their final positions. Those depend on the root's width and on
    // m_contentViewHeight, so layoutContent() sets them later.
    auto* root = new QWidget;
    root->resize(Screen::size());
    root->setStyleSheet(QStringLiteral("background-color: rgb(244, 244, 244);"));
    m_contentView = new QWidget(root);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    auto* picture = new QLabel(m_contentView);
    picture->setObjectName(QStringLiteral("gatewayPicture"));
    picture->setPixmap(Image::named(QStringLiteral("SH_addAPImage")));
    picture->setScaledContents(true);
    picture->setGeometry(0, 0, 0, 0);
    auto* tip = new QLabel(QStringLiteral("您还没有添加智能网关"), m_contentView);
    tip->setObjectName(QStringLiteral("tipLabel"));
    tip->setAlignment(Qt::AlignCenter);
    tip->setStyleSheet(QStringLiteral("color: rgb(120, 120, 120); font-size: 14px;"));
    m_addButton = new QPushButton(QStringLiteral("添加网关"), m_contentView);
    m_addButton->setObjectName(QStringLiteral("addAPButton"));
    m_addButton->setStyleSheet(
        QStringLiteral("QPushButton { background-color: rgb(255, 153, 0); color: white;"
                       " border: none; border-radius: 4px; font-size: 16px; }"));
    QObject::connect(m_addButton, &QPushButton::clicked, this, [this] { searchAp(m_addButton); });
    setView(root);
    // Installed after the resize above, so that resize triggers no layout; the first one comes
    // from viewWillAppear() or from a later resize of the root.
    root->installEventFilter(this);
}

// Places everything from the root's current width, so it can be called again at any time; without
// a loaded view it does nothing. With a width of 375 the picture starts at x = 127 (255 / 2 in
// whole numbers), and the tip and the button are 335 wide.
void PVMainAddAPVC::layoutContent() {
    QWidget* root = viewIfLoaded();
    if (!root || !m_contentView) return;
    const int width = root->width();
    m_contentView->setGeometry(0, int(m_contentViewHeight), width, int(kContentHeight));
    // The button is a direct child too but matches neither name below, so it is placed on its own
    // after the loop.
    const auto children = m_contentView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->objectName() == QLatin1String("gatewayPicture"))
            child->setGeometry((width - 120) / 2, 0, 120, 120);
        else if (child->objectName() == QLatin1String("tipLabel"))
            child->setGeometry(20, 130, width - 40, 24);
    }
    m_addButton->setGeometry(20, int(kContentHeight) - kButtonHeight, width - 40, kButtonHeight);
}

bool PVMainAddAPVC::eventFilter(QObject* watched, QEvent* event) {
    // The event is only observed: the base class still decides whether it is consumed, so the view
    // gets its normal resize handling.
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    return ViewController::eventFilter(watched, event);
}

void PVMainAddAPVC::viewDidLoad() {
    ViewController::viewDidLoad();
    if (ViewController* made = Storyboard::instantiate(SharedScenes::kUserCenterDrawer)) {
        // Only a real UserCenterDrawer is shown and put in the shared slot. A controller of
        // another type has no other owner yet and is deleted here.
        if (auto* drawer = dynamic_cast<UserCenterDrawer*>(made)) {
            drawer->showInViewController(this);
            drawerSlot() = made;
        } else {
            delete made;
        }
    }
    auto* pan = new PanGestureRecognizer(view(), [this](GestureRecognizer* recognizer) {
        panAction(static_cast<PanGestureRecognizer*>(recognizer));
    });
    // Without this, a touch that the pan recognizes would be taken away from the widgets under it,
    // the add button among them.
    pan->setCancelsTouchesInView(false);
}

void PVMainAddAPVC::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    SmartHomeBottomBar::slide(this, true);
    if (TabBarController* tabs = tabBarController()) tabs->tabBar()->setHidden(true);
    // The title view lives in the navigation bar, which the tab root pages may have hidden.
    if (NavigationController* nav = navigationController()) nav->setNavigationBarHidden(false);
    // Must come before initTitle(), which writes the house name into the label of the view made
    // here.
    loadTitleView();
    // Added on each appearance and removed in viewWillDisappear(), so a message that arrives while
    // another page covers this one does not open the home page.
    NotificationCenter::defaultCenter()->addObserver(this, PVSHCommonMSg::kMQTT,
                                                     [this](const Notification& n) { mqtt(n); });
    initTitle();
    // Centres the content in the space between the bars. A screen 667 high gives (667 - 126 - 215)
    // * 0.5 = 163. It must be computed before layoutContent(), which uses it as the top edge.
    m_contentViewHeight = (Screen::height() - kScreenChrome - kContentHeight) * 0.5;
    layoutContent();
}

void PVMainAddAPVC::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    if (TabBarController* tabs = tabBarController()) tabs->tabBar()->setHidden(true);
    // Undoes the slide from viewWillAppear() only while the smart-home tab's button is still the
    // selected one. The cast gives null when there is no tab bar controller or it is of another
    // class, and the bottom bar is then left alone.
    auto* tabs = qobject_cast<LSTabBarViewController*>(tabBarController());
    if (tabs && tabs->selectedButton() &&
        Tag::of(tabs->selectedButton()) == LSTabBarViewController::kSmartHomeTag)
        SmartHomeBottomBar::slide(this, false);
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVMainAddAPVC::loadTitleView() {
    auto* title = Nib::load<PVSHMainTitleView>(PVSHMainTitleView::kNibName);
    // Leaves m_customTitleView as it was, null on the first appearance, which is why initTitle()
    // tests it before use.
    if (!title) return;
    m_customTitleView = title;
    new TapGestureRecognizer(title->titleViewOutlet(), [this](GestureRecognizer*) { changeSHMianTitle(); });
    new TapGestureRecognizer(title->backViewOutlet(), [this](GestureRecognizer*) { backViewListern(); });
    title->setGeometry(0, 0, Screen::width(), 44);
    navigationItem()->setTitleView(title);
    navigationItem()->setHidesBackButton(true);
}

// --- title and drawer ------------------------------------------------------------------------------

void PVMainAddAPVC::initTitle() {
    // Read again on each appearance, so a house changed in the chooser shows up on return. The
    // title has two texts: one goes on the label, the other is kept for changeSHMianTitle() to
    // hand to the chooser.
    const HouseTitle::Title title = HouseTitle::current();
    m_isChooseRoomIDStr = title.chooserText;
    if (m_customTitleView) m_customTitleView->titleLabel()->setText(title.shown);
}

void PVMainAddAPVC::changeSHMianTitle() {
    HouseTitle::openChooser(this, m_isChooseRoomIDStr, QStringLiteral("0"));
}

void PVMainAddAPVC::backViewListern() {
    if (UserCenterDrawer* drawer = sharedDrawer()) drawer->toucheShow();
}

// Lets a pan move the drawer only once it has touched the left edge. A pan at x = 30 sets the
// flag, and its later points, say x = 200, pass because the flag is set; a pan that begins at 200
// with the flag clear is dropped. This class clears the flag only through setIsCanScroll().
void PVMainAddAPVC::panAction(PanGestureRecognizer* pan) {
    const qreal x = pan->locationInView(view()).x();
    if (x < kPanEdge && !m_isCanScroll) m_isCanScroll = true;
    if (x > kPanEdge && !m_isCanScroll) return;
    if (UserCenterDrawer* drawer = sharedDrawer()) drawer->panAction(pan);
}

// --- the add action --------------------------------------------------------------------------------

void PVMainAddAPVC::searchAp(QPushButton* sender) {
    Q_UNUSED(sender);
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    const QVariantMap user = codec->getUserInfoAndBindInfo();
    // Both checks come before the busy indicator is shown, so these early returns leave no
    // indicator behind.
    if (user.isEmpty()) {
        StatusMessage::show(kLoginFirst);
        return;
    }
    if (Values::list(user, "bind").isEmpty()) {
        StatusMessage::show(HouseTitle::kBindVillageFirst);
        return;
    }
    // Cancelling ends the wait; a probe under way goes on. The cloud query shows its own wait, whose
    // cancel stops it.
    ProgressHUD::showClosable(SmartHomeNames::kWaitStatus);
    PVAppDelegate* app = PVAppDelegate::shared();
    // The default for the branches below; only the local Wi-Fi branch replaces it before going on.
    app->setServerOrWifi(PVAppDelegate::kLinkServer);
    const QString net = codec->GetCurrntNet();
    if (net == QLatin1String("localWifi")) {
        app->setServerOrWifi(PVAppDelegate::kLinkWifi);
        scanAP();
    } else if (net == QLatin1String("notNetwork")) {
        StatusMessage::show(kNetworkFailure);
    } else if (net == QLatin1String("3G")) {
        // Here any stored value but "0" counts as a known gateway, whereas probeEnded() asks for
        // exactly "1". Mobile data never leads to a probe, as the phone is not on the home
        // network.
        if (PVSHAPHelper::apExists() == QLatin1String("0")) {
            queryCloud(false);
        } else {
            ProgressHUD::dismiss(this);
            MQTTLoginServer();
            openHomePage();
        }
    } else {
        // Any other network name is handled as Wi-Fi with internet access.
        queryCloud(true);
    }
}

bool PVMainAddAPVC::gatewayKnown(const QVariant& reply) {
    // A reply that is not a map converts to an empty one, so "ret" is then simply absent and no
    // separate type check is needed.
    return Foundation::describe(reply.toMap().value(QStringLiteral("ret"))) == QLatin1String("200");
}

// On Wi-Fi the answer does not end the search: both outcomes store the flag and go on to scanAP().
// With "ret" 200 the flag is "1", and a probe without an answer still opens the home page through
// the server; with another code it is "0", and the same probe ends in the message to join the
// gateway's network. On mobile data the answer decides at once.
void PVMainAddAPVC::queryCloud(bool onWifi) {
    const QVariantMap body{{QStringLiteral("method"), QStringLiteral("query_ap")},
                           {QStringLiteral("house_id"), PVSHCommonMSg::share()->getSHUserID()}};
    const QPointer<PVMainAddAPVC> self(this);
    HttpTask* request = AppHTTPClient::shareSmartHomeBindAP()->postMethod(
        kCloudQueryPath, body,
        [self, onWifi](const QVariant& reply) {
            // The reply can arrive after the page is gone; the QPointer is null then and nothing
            // is touched.
            if (!self) return;
            const bool known = gatewayKnown(reply);
            if (known) {
                PVAppDelegate::shared()->setServerOrWifi(PVAppDelegate::kLinkServer);
                self->MQTTLoginServer();
                PVSHAPHelper::saveAPExists(QStringLiteral("1"));
            }
            if (onWifi) {
                // Needed on Wi-Fi only, because the mobile branch of searchAp() comes here just
                // when the stored value is already "0". It must be saved before scanAP(), whose
                // result is judged by it.
                if (!known) PVSHAPHelper::saveAPExists(QStringLiteral("0"));
                self->scanAP();
            } else if (known) {
                // The home page's first request shows and closes its own busy indicator.
                self->openHomePage();
            } else {
                StatusMessage::show(kJoinGateway);
            }
        },
        [self, onWifi](const QString& failure) {
            if (!self) return;
            Log::write(QStringLiteral("gateway query: %1").arg(failure));
            if (onWifi) {
                // On Wi-Fi a failed query counts as no known gateway, even over an earlier "1",
                // and the probe may still find one.
                PVSHAPHelper::saveAPExists(QStringLiteral("0"));
                self->scanAP();
            } else {
                StatusMessage::show(kNetworkFailure);
            }
        },
        false);
    ProgressHUD::showWaitFor({request}, SmartHomeNames::kWaitStatus);
}

void PVMainAddAPVC::scanAP() {
    // One tester serves all later taps. Connecting once matters: a connection per tap would run
    // probeEnded() several times for one probe. As a child of the page it is deleted with it.
    if (!m_tester) {
        m_tester = new PVAPTypeTester;
        m_tester->setParent(this);
        QObject::connect(m_tester, &PVAPTypeTester::probeEnded, this, &PVMainAddAPVC::probeEnded);
    }
    m_tester->testApConnectLocal(kProbeWait);
}

void PVMainAddAPVC::probeEnded(bool answered) {
    // The tester has set the link mode, "isAPExist" and the gateway's address.
    PVAppDelegate* app = PVAppDelegate::shared();
    // An answer settles the matter locally, whatever the cloud said; the link mode tells whether
    // the gateway still needs its first login.
    if (answered) {
        ProgressHUD::dismiss(this);
        if (app->serverOrWifi() == PVAppDelegate::kLinkNullAP)
            StoryboardSegue::performSegueWithIdentifier(this, kToFirstLogin, this);
        else
            openHomePage();
        return;
    }
    // No gateway answered nearby, but the house has one, so it is reached through the server. The
    // mode is set again because the local Wi-Fi branch had switched it to kLinkWifi.
    if (PVSHAPHelper::apExists() == QLatin1String("1")) {
        ProgressHUD::dismiss(this);
        app->setServerOrWifi(PVAppDelegate::kLinkServer);
        openHomePage();
        return;
    }
    StatusMessage::show(kJoinGateway);
}

void PVMainAddAPVC::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(sender);
    auto* firstLogin = qobject_cast<PVFirstApPwdVC*>(segue.destinationViewController());
    // The home page's segue passes through here too and must be left untouched. Without a stored
    // answer the first login opens with its macStr unset.
    if (segue.identifier() != kToFirstLogin || !firstLogin || !m_tester) return;
    const std::optional<QVariantMap> answer = m_tester->lastAnswer();
    if (answer) firstLogin->setMacStr(Foundation::textOf(answer->value(QStringLiteral("ip"))));
}

void PVMainAddAPVC::MQTTLoginServer() {
    PVAppDelegate::shared()->MQTTLoginServer();
}

// The common end of the search: reached from the stored flag, the cloud's answer, the probe and an
// incoming message.
void PVMainAddAPVC::openHomePage() {
    StoryboardSegue::performSegueWithIdentifier(this, kToHomePage, this);
}

void PVMainAddAPVC::mqtt(const Notification& notification) {
    Q_UNUSED(notification);
    // Posted on the main thread (the MQTT link hands its messages over before posting).
    openHomePage();
}
