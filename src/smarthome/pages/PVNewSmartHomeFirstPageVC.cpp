/*
 * Shows the current house with its link state, rooms and shortcuts, and opens the pages behind
 * them. Each appearance empties the grids and, if a gateway is set up, listens and asks it for the
 * house. The answer is written to the store first and the grids are filled from there, so a
 * missing answer can show the same data from an earlier time. Shortcuts are kept as raw rows,
 * which state messages change, and as records rebuilt from the rows for drawing and tapping. A tap
 * opens a page or sends an act through the gate, which has the house read again when an act stays
 * unsettled.
 */
#include "PVNewSmartHomeFirstPageVC.h"

#include "FirstPageTileCell.h"
#include "GatewayAct.h"
#include "GatewayStateRead.h"
#include "PVSHFirstPageTitleView.h"
#include "SmartHomePageSupport.h"
#include "SmartHomePagesScenes.h"
#include "account/FEPopupMenuController.h"
#include "gateway/HouseTitle.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/PVSHScene.h"
#include "gateway/SmartHomeLinkScenes.h"
#include "gateway/SmartHomePageInputs.h"
#include "gateway/SmartHomeTypes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/ResidentCancel.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/CollectionView.h"
#include "platform/ui/lists/CollectionViewFlowLayout.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "shell/LSTabBarViewController.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "store/CurrentHouse.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "ui/StatusMessage.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <optional>
#include <utility>

using namespace SmartHomePageSupport;

namespace {
const QString kRemoteConnectError = QStringLiteral("REMOTECONNECTERROR");
const QString kAddTileText = QStringLiteral("添加");

constexpr int kStateHeight = 36;
constexpr int kHeaderHeight = 40;
constexpr int kButtonsHeight = 64;
constexpr int kBottomBarHeight = 70;
constexpr int kRoomRowHeight = 68;
constexpr int kShortCutRowHeight = 85;
constexpr int kRoomPicture = 36;
constexpr int kShortCutPicture = 44;
constexpr int kSideMargin = 15;

// The reuse identifiers and tags of the room tiles by column.
struct RoomTile {
    const char* identifier;
    int tag;
};
constexpr RoomTile kRoomTiles[] = {{"roomCell00", 100}, {"roomCell01", 110}, {"roomCell02", 120}};
const QString kShortCutCell = QStringLiteral("shortCutCollectionCell");

// The grid has four tiles to a row, so 0 and 4 are the left column, 3 and 7 the right, and the
// others the middle. sizeForItemAtIndexPath widens the same four edge items; the two have to
// agree.
const RoomTile& roomTileFor(int item) {
    if (item == 0 || item == 4) return kRoomTiles[0];
    if (item == 3 || item == 7) return kRoomTiles[2];
    return kRoomTiles[1];
}

// The fixed text and picture digit of the four house-wide items.
struct HouseAction {
    QString controlType;
    QString text;
    QString digit;
    // Serves twice in tapShortCut: as the command that is sent and as the answer type the act
    // waits for.
    QString command;
};
const QList<HouseAction>& houseActions() {
    // Built once and kept for the life of the program, so the pointers houseAction returns into it
    // stay valid.
    static const QList<HouseAction> actions{
        {ControlType::Arm, QStringLiteral("布防"), QStringLiteral("2"), QStringLiteral("OKA")},
        {ControlType::Disarm, QStringLiteral("撤防"), QStringLiteral("3"), QStringLiteral("OKU")},
        {ControlType::AllOn, QStringLiteral("全开"), QStringLiteral("0"), QStringLiteral("ALO")},
        {ControlType::AllOff, QStringLiteral("全关"), QStringLiteral("1"), QStringLiteral("ALN")},
    };
    return actions;
}
const HouseAction* houseAction(const QString& controlType) {
    for (const HouseAction& action : houseActions())
        if (action.controlType == controlType) return &action;
    // Null means that the type is none of the four; callers use this as their test.
    return nullptr;
}

// The command answers the page shows the text of.
bool isCommandAnswer(const QString& type) {
    static const QStringList types{"ALO", "ALN", "OKU", "OKA", "HDD", "HDT", "HAL", "HDS"};
    return types.contains(type);
}

// The panel of a curtain or an infrared device; none for a device without one.
std::optional<SceneName> panelFor(const PVSHDevice& device) {
    // A curtain is known by its control type; for the other devices the code type decides whether
    // there is an infrared panel.
    if (device.contrl_type() == ControlType::Curtain) return SharedScenes::kCurtainPanel;
    return infraredPanel(device.codeType());
}

QString defaultsText(const QString& key) {
    return UserDefaults::standardUserDefaults()->stringForKey(key);
}
} // namespace

PVNewSmartHomeFirstPageVC::PVNewSmartHomeFirstPageVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

PVNewSmartHomeFirstPageVC::~PVNewSmartHomeFirstPageVC() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void PVNewSmartHomeFirstPageVC::registerNibAndSegues() {
    Nib::registerNib(PVSHFirstPageTitleView::kNibName, [] { return new PVSHFirstPageTitleView; });
    // These have to be registered before the page appears, since it performs its segues by these
    // identifiers and loads its title view by the nib name above. The add-room and records pages
    // are not listed because pushFromStoryboard creates them directly.
    const std::pair<QString, SceneName> segues[] = {
        {kToAddGateway, SmartHomeLinkScenes::kAddGateway},
        {kToRoomList, SmartHomePagesScenes::kRoomList},
        {kToRoomDevices, SmartHomePagesScenes::kRoomDevices},
        {kToSceneList, SmartHomePagesScenes::kSceneList},
        {kToAnFang, SharedScenes::kAnFangDeviceList},
        {kToAddShortCut, SmartHomePagesScenes::kAddShortcut},
    };
    for (const auto& [segue, scene] : segues)
        StoryboardSegue::registerSegue(segue, scene);
}

// --- view ------------------------------------------------------------------------------------------

void PVNewSmartHomeFirstPageVC::loadView() {
    PVBaseViewController::loadView();
    QWidget* root = view();
    root->setStyleSheet(QStringLiteral("background-color: rgb(244, 244, 244);"));

    m_networkStateImgOutlet = new QLabel(root);
    m_networkStateImgOutlet->setObjectName(QStringLiteral("networkStateImgOutlet"));
    m_networkStateImgOutlet->setScaledContents(true);
    m_networkStateLblOutlet = new QLabel(root);
    m_networkStateLblOutlet->setObjectName(QStringLiteral("networkStateLblOutlet"));

    m_scrollViewOutlet = new ScrollView(root);
    m_scrollViewOutlet->setObjectName(QStringLiteral("scrollViewOutlet"));
    m_scrollViewOutlet->setAlwaysBounceVertical(true);
    QWidget* content = m_scrollViewOutlet->contentView();

    // A tap opens the room list; a finger that lands there and drags pulls the page (a press alone
    // opens nothing).
    m_roomTitleViewOutlet = new QWidget(content);
    new TapGestureRecognizer(m_roomTitleViewOutlet, [this](GestureRecognizer*) { roomTitleViewTap(); });
    m_roomTitleViewOutlet->setObjectName(QStringLiteral("roomTitleViewOutlet"));
    auto* roomTitle = new QLabel(QStringLiteral("房间"), m_roomTitleViewOutlet);
    roomTitle->setGeometry(kSideMargin, 0, 120, kHeaderHeight);
    m_roomNumLblOutlet = new QLabel(m_roomTitleViewOutlet);
    m_roomNumLblOutlet->setObjectName(QStringLiteral("roomNumLblOutlet"));
    m_roomNumLblOutlet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Right-aligned in a box of 160 that ends one margin before the screen's edge: on a width of
    // 375 it runs from 200 to 360.
    m_roomNumLblOutlet->setGeometry(Screen::width() - 160 - kSideMargin, 0, 160, kHeaderHeight);

    // Both grids lie at full height inside the scroll view, which does the scrolling for them.
    // Spacing is zero because the item widths are worked out to fill a row exactly.
    auto makeGrid = [content](const QString& name) {
        auto* layout = new CollectionViewFlowLayout;
        layout->setMinimumInteritemSpacing(0);
        layout->setMinimumLineSpacing(0);
        auto* grid = new CollectionView(layout, content);
        grid->setObjectName(name);
        grid->setScrollEnabled(false);
        grid->setBackgroundColor(Qt::transparent);
        return grid;
    };
    m_roomCollectionViewOutlet = makeGrid(QStringLiteral("roomCollectionViewOutlet"));
    for (const RoomTile& tile : kRoomTiles) {
        // Copied into the factory, so each column's cells carry their own tag.
        const int tag = tile.tag;
        m_roomCollectionViewOutlet->registerCellFactory(
            QLatin1String(tile.identifier), [tag] { return new FirstPageTileCell(tag, kRoomPicture); });
    }
    m_shortCutTitleView = new QLabel(QStringLiteral("快捷方式"), content);
    m_shortCutTitleView->setContentsMargins(kSideMargin, 0, 0, 0);
    m_shortCutCollectionViewOutlet = makeGrid(QStringLiteral("shortCutCollectionViewOutlet"));
    // One class is data source and delegate of both grids. Its methods tell them apart by this tag
    // and treat a grid without it as the room grid.
    Tag::set(m_shortCutCollectionViewOutlet, kShortCutGridTag);
    m_shortCutCollectionViewOutlet->registerCellFactory(
        kShortCutCell, [] { return new FirstPageTileCell(kShortCutGridTag, kShortCutPicture); });

    m_buttonsView = new QWidget(content);
    auto* scene = new QPushButton(QStringLiteral("场景"), m_buttonsView);
    scene->setObjectName(QStringLiteral("sceneButton"));
    QObject::connect(scene, &QPushButton::clicked, this, [this, scene] { chickSceneBtnListern(scene); });
    auto* anFang = new QPushButton(QStringLiteral("安防"), m_buttonsView);
    anFang->setObjectName(QStringLiteral("anFangButton"));
    QObject::connect(anFang, &QPushButton::clicked, this, [this, anFang] { chickAnFangBtnListern(anFang); });
    // Three margins are taken off: left, between and right. On a width of 375 each button is 165
    // wide; the first spans 15 to 180, the second 195 to 360.
    const int half = (Screen::width() - 3 * kSideMargin) / 2;
    scene->setGeometry(kSideMargin, 10, half, kButtonsHeight - 20);
    anFang->setGeometry(2 * kSideMargin + half, 10, half, kButtonsHeight - 20);
}

void PVNewSmartHomeFirstPageVC::layoutContent() {
    // Stacks the parts from top to bottom using the grid heights that numberOfItemsInSection last
    // worked out, which is why it is called again after the grids are reloaded. It does nothing
    // until the scroll view exists.
    if (!m_scrollViewOutlet) return;
    const int width = Screen::width();
    m_networkStateImgOutlet->setGeometry(kSideMargin, (kStateHeight - 20) / 2, 20, 20);
    m_networkStateLblOutlet->setGeometry(kSideMargin + 26, 0, width - 2 * kSideMargin, kStateHeight);
    // Leaves the state line above and the bottom bar's area below free: a view 667 high gives 667
    // - 36 - 70 = 561. The lower bound of 0 keeps a very small view from giving a negative height.
    m_scrollViewOutlet->setGeometry(0, kStateHeight, width,
                                    qMax(0, view()->height() - kStateHeight - kBottomBarHeight));
    int y = 0;
    m_roomTitleViewOutlet->setGeometry(0, y, width, kHeaderHeight);
    y += kHeaderHeight;
    m_roomCollectionViewOutlet->setGeometry(0, y, width, m_roomCollectionViewHeight);
    y += m_roomCollectionViewHeight;
    m_shortCutTitleView->setGeometry(0, y, width, kHeaderHeight);
    y += kHeaderHeight;
    m_shortCutCollectionViewOutlet->setGeometry(kSideMargin, y, width - 2 * kSideMargin,
                                                m_shortCutColletionViewHeight);
    y += m_shortCutColletionViewHeight;
    m_buttonsView->setGeometry(0, y, width, kButtonsHeight);
    // With three rooms and three shortcuts the content is 40 + 68 + 40 + 85 + 64 = 297 high; with
    // four of each both grids take a second row and it is 450.
    m_scrollViewOutlet->setContentSize(QSizeF(width, y + kButtonsHeight));
}

void PVNewSmartHomeFirstPageVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    // The title view's user button takes the left of the bar: the page shows no back button.
    navigationItem()->setLeftBarButtonItem(nullptr);
    navigationItem()->setHidesBackButton(true);
    m_drawer = new FEPopupMenuController;
    m_drawer->showInViewController(this);
    auto* pan = new PanGestureRecognizer(view(), [this](GestureRecognizer* recognizer) {
        panAction(static_cast<PanGestureRecognizer*>(recognizer));
    });
    // The pan covers the whole view, so it must not take the touches from the grids and buttons
    // under it.
    pan->setCancelsTouchesInView(false);
    // The gate runs readHouse when it has to learn the real state after an act that was not
    // settled.
    m_gate = new ActGate(this, [this](ActGate::Settled settled) { readHouse(std::move(settled)); });
    // A pull's indicator goes away after kRefreshEndDelay at the latest, and sooner when the
    // answer, the end of the wait or a cancel calls homeEndRefreshing.
    m_scrollViewOutlet->setRefreshHeader(new RefreshHeader([this] {
        refreshData();
        Timer::after(kRefreshEndDelay, this, [this] { homeEndRefreshing(); });
    }));
    layoutContent();
}

bool PVNewSmartHomeFirstPageVC::eventFilter(QObject* watched, QEvent* event) {
    if (watched == viewIfLoaded() && event->type() == QEvent::Resize) layoutContent();
    return PVBaseViewController::eventFilter(watched, event);
}

void PVNewSmartHomeFirstPageVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // The title view lives in the navigation bar, which the tab root pages may have hidden.
    if (NavigationController* bar = navigationController()) bar->setNavigationBarHidden(false);
    if (auto* nav = qobject_cast<MLNavigationController*>(navigationController())) {
        // Dragging back is switched off while this page shows, as it uses the drag for its drawer;
        // the earlier setting is kept for viewWillDisappear to put back.
        m_navCouldDragBack = nav->canDragBack();
        nav->setCanDragBack(false);
    }
    slideBottomBar(this, true);
    if (TabBarController* tabs = tabBarController()) tabs->tabBar()->setHidden(true);
    m_roomCollectionViewOutlet->setDataSource(this);
    m_roomCollectionViewOutlet->setDelegate(this);
    m_shortCutCollectionViewOutlet->setDataSource(this);
    m_shortCutCollectionViewOutlet->setDelegate(this);
    // Has to come before initTitle, which writes the house's name into the title view made here.
    loadTitleView();
    initTitle();
    // Taken before the lists are emptied, so that a cancelled refresh can bring back what the page
    // showed when it was left.
    const Shown before = shown();
    m_roomArrMsg.clear();
    m_shortCutArr.clear();
    m_shortCutCollectionDataArr.clear();
    m_roomCollectionViewOutlet->reloadData();
    m_shortCutCollectionViewOutlet->reloadData();
    showRoomCount();
    layoutContent();
    // Without a gateway the page stops here: it neither listens nor asks, and the grids hold only
    // their add tiles.
    if (defaultsText(UserDefaultsKeys::IsAPExist) != QLatin1String("1")) {
        StoryboardSegue::performSegueWithIdentifier(this, kToAddGateway, this);
        return;
    }
    // The listeners go in before the request is sent, so its answer and the end of its wait find
    // them in place.
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, PVSHCommonMSg::kMQTT, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, PVSHCommonMSg::kLocal, [this](const Notification& n) { mqttAndLocal(n); });
    center->addObserver(this, kRemoteConnectError, [this](const Notification& n) { remoteConnectError(n); });
    center->addObserver(this, NotificationNames::CurrentHouseChanged,
                        [this](const Notification&) { followHouse(); });
    refresh(before);
}

void PVNewSmartHomeFirstPageVC::followHouse() {
    // The title follows at once; the smart-home tab puts up the page of another account or house.
    initTitle();
    // The line tells the link commands go over: a link chosen since (the gateway found at home
    // after the broker was chosen, say) shows at once.
    if (PVAppDelegate::shared()->serverOrWifi() != m_lineLink) showLinkModeState();
}

void PVNewSmartHomeFirstPageVC::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (auto* nav = qobject_cast<MLNavigationController*>(navigationController()))
        nav->setCanDragBack(m_navCouldDragBack);
    // The bottom bar is slid only while the smart-home tab is the selected one; with another tab,
    // or none, it is left as it is.
    auto* tabs = qobject_cast<LSTabBarViewController*>(tabBarController());
    if (tabs && tabs->selectedButton() &&
        Tag::of(tabs->selectedButton()) == LSTabBarViewController::kSmartHomeTag)
        slideBottomBar(this, false);
}

void PVNewSmartHomeFirstPageVC::loadTitleView() {
    // A new title view is loaded at each appearance and m_customTitleView follows it. If none can
    // be loaded, the earlier one stays in use.
    auto* title = Nib::load<PVSHFirstPageTitleView>(PVSHFirstPageTitleView::kNibName);
    if (!title) return;
    m_customTitleView = title;
    new TapGestureRecognizer(title->titleViewOutlet(),
                             [this](GestureRecognizer*) { changeSHFirstPageTitle(); });
    new TapGestureRecognizer(title->handleViewOutlet(), [this](GestureRecognizer*) { handleViewListern(); });
    QObject::connect(title->ownerBtnOutlet(), &QPushButton::clicked, this, [this] { backViewListern(); });
    title->setGeometry(0, 0, Screen::width(), 44);
    navigationItem()->setTitleView(title);
}

// --- title and link state -------------------------------------------------------------------------

void PVNewSmartHomeFirstPageVC::initTitle() {
    const HouseTitle::Title title = HouseTitle::current();
    // The chooser gets its own text, which may differ from the one in the label, so it is kept
    // until changeSHFirstPageTitle needs it.
    m_houseTitleText = title.chooserText;
    if (m_customTitleView) m_customTitleView->titleLabel()->setText(title.shown);
}

void PVNewSmartHomeFirstPageVC::setLinkState(const QString& imageName, const QString& text) {
    // The name is kept beside the picture because a pixmap cannot give it back, and shown() needs
    // it to restore the line.
    m_networkStateImageName = imageName;
    m_networkStateImgOutlet->setPixmap(Image::named(imageName));
    m_networkStateLblOutlet->setText(text);
}

void PVNewSmartHomeFirstPageVC::showLinkModeState() {
    // Remembered so that followHouse redraws the line only when the link has changed since. A link
    // other than kLinkServer is shown as the home network.
    m_lineLink = PVAppDelegate::shared()->serverOrWifi();
    if (PVAppDelegate::shared()->serverOrWifi() == PVAppDelegate::kLinkServer)
        setLinkState(QStringLiteral("SH_network_3G"), kInternetOnline);
    else
        setLinkState(QStringLiteral("SH_network_Wifi"), kLanOnline);
}

void PVNewSmartHomeFirstPageVC::showRoomCount() {
    // Fills a copy of the "%d" pattern. The number counts all the house's rooms, also those for
    // which the grid has no tile.
    m_roomNumLblOutlet->setText(
        QString(kRoomCount).replace(QLatin1String("%d"), QString::number(m_roomArrMsg.size())));
}

void PVNewSmartHomeFirstPageVC::remoteConnectError(const Notification& notification) {
    Q_UNUSED(notification);
    // Nothing posts it; the link state shown stays as it is.
    if (PVAppDelegate::shared()->serverOrWifi() == PVAppDelegate::kLinkServer)
        Log::write(QStringLiteral("remote link error while on the server link"));
}

// --- refresh and answers ---------------------------------------------------------------------------

void PVNewSmartHomeFirstPageVC::refreshData() {
    // For a pull, a cancel goes back to what is on screen now; viewWillAppear passes the content
    // from before it emptied the lists.
    refresh(shown());
}

// Asks the gateway for the house's data and keeps `before` until the request is answered, runs out
// or is cancelled. With no gateway linked it opens the add-gateway page instead and asks nothing.
void PVNewSmartHomeFirstPageVC::refresh(const Shown& before) {
    if (PVAppDelegate::shared()->serverOrWifi() == PVAppDelegate::kLinkNullAP) {
        StoryboardSegue::performSegueWithIdentifier(this, kToAddGateway, this);
        return;
    }
    m_beforeRefresh = before;
    // 取消 ends the refresh's wait as a cancel (its late answer is dropped).
    const QPointer<PVNewSmartHomeFirstPageVC> self(this);
    PVSHCommonMSg::showCommandWait([self] {
        if (self) self->refreshCancelled();
    });
    showLinkModeState();
    PVSHCommonMSg::share()->getSmartHomeFirstPageData(QString(), QString());
}

void PVNewSmartHomeFirstPageVC::refreshCancelled() {
    homeEndRefreshing();
    // Before its first answer the page showed nothing: the wait's end shows the stored copy.
    const std::optional<Shown> before = std::exchange(m_beforeRefresh, std::nullopt);
    if (before && m_filled) show(*before);
}

PVNewSmartHomeFirstPageVC::Shown PVNewSmartHomeFirstPageVC::shown() const {
    // The lists are copied as values, so emptying the members afterwards leaves this copy whole.
    // The shortcut records are left out, since refreshShortCut rebuilds them from the rows.
    return {m_roomArrMsg, m_shortCutArr, m_networkStateImageName, m_networkStateLblOutlet->text()};
}

// The lists are set first, because the reloads, the count and the layout all read them.
void PVNewSmartHomeFirstPageVC::show(const Shown& shown) {
    m_roomArrMsg = shown.rooms;
    m_shortCutArr = shown.shortCuts;
    setLinkState(shown.linkImage, shown.linkText);
    m_roomCollectionViewOutlet->reloadData();
    refreshShortCut();
    showRoomCount();
    layoutContent();
}

void PVNewSmartHomeFirstPageVC::homeEndRefreshing() {
    if (m_scrollViewOutlet && m_scrollViewOutlet->refreshHeader())
        m_scrollViewOutlet->refreshHeader()->endRefreshing();
}

// Sorts the messages of both channels by their "MT". Only CNT, DSC and NoAPReply can change what
// the grids hold; the rest show a text or take down the busy indicator.
void PVNewSmartHomeFirstPageVC::mqttAndLocal(const Notification& notification) {
    const QVariantMap& message = notification.userInfo;
    const QString type = Foundation::textOf(message.value(QStringLiteral("MT")));
    if (type == QLatin1String("DSC")) {
        deviceStateDidChange(message);
    } else if (type == QLatin1String("CNT")) {
        Log::write(QStringLiteral("首页数据：") + Log::describe(message));
        showLinkModeState();
        homeEndRefreshing();
        didConnectApWithDic(message);
    } else if (isCommandAnswer(type)) {
        // Only the answer's text is shown here; a shortcut's state changes when a DSC message
        // reports it.
        showAnswerText(message);
    } else if (type == QLatin1String("NoAPReply")) {
        // Done before the cause is looked at, so the pull indicator goes away after a cancel as
        // well.
        homeEndRefreshing();
        // The end of a wait the resident cancelled is no failure: the page keeps what it shows
        // (the stored copy when it has shown none yet), and the link's state.
        if (ResidentCancel::delivering()) {
            if (!m_filled) didNoAPReplyWithDic(message);
            return;
        }
        setLinkState(QStringLiteral("SH_netWorkError"), kOffline);
        didNoAPReplyWithDic(message);
    } else {
        ProgressHUD::dismiss(this);
    }
}

// Takes the gateway's answer for the house. On "200" or "201" the data is stored and then read
// back, and on "600" the stored data is shown as it is. With another code the rooms stay empty and
// the shortcuts keep what they had.
void PVNewSmartHomeFirstPageVC::didConnectApWithDic(const QVariantMap& dic) {
    showAnswerText(dic);
    // An answered refresh can no longer be cancelled, so its earlier content is dropped.
    m_beforeRefresh.reset();
    m_filled = true;
    m_roomArrMsg.clear();
    const QString rs = Foundation::textOf(dic.value(QStringLiteral("RS")));
    const QVariantMap da = dic.value(QStringLiteral("DA")).toMap();
    if (rs == QLatin1String("200") || rs == QLatin1String("201")) {
        Log::write(QStringLiteral("首页刷新数据"));
        PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
        // Saving has to come before fillRoomsFromStore, which reads only the store; the shortcuts
        // below follow the same order.
        store->SaveOrUpdateSmartHomeRoomData(Values::list(da, "CR"), da.value(QStringLiteral("UF")));
        fillRoomsFromStore();
        store->SaveSmartHomeShortCut(Values::list(da, "CD"));
        fillShortCutsFromStore();
    } else if (rs == QLatin1String("600")) {
        fillRoomsFromStore();
        fillShortCutsFromStore();
    } else {
        m_roomCollectionViewOutlet->reloadData();
    }
    // Comes after the branches, since the count and the grid heights depend on the lists they
    // leave.
    showRoomCount();
    layoutContent();
}

// Shows the stored house when the wait ended without an answer. From here on the page counts as
// filled, so a later cancel keeps its content.
void PVNewSmartHomeFirstPageVC::didNoAPReplyWithDic(const QVariantMap& dic) {
    Q_UNUSED(dic);
    m_beforeRefresh.reset();
    m_filled = true;
    fillRoomsFromStore();
    fillShortCutsFromStore();
    // The hint to check the gateway appears only when the shared room list is empty; otherwise the
    // busy indicator is simply taken down.
    if (sharedRoomArr().isEmpty())
        StatusMessage::show(kCheckGateway);
    else
        ProgressHUD::dismiss(this);
    showRoomCount();
    layoutContent();
}

void PVNewSmartHomeFirstPageVC::deviceStateDidChange(const QVariantMap& message) {
    // The raw rows are changed first, because refreshShortCut builds the records from them.
    applyShortcutState(m_shortCutArr, message);
    refreshShortCut();
}

// Puts the state from a DSC message into the rows it concerns and returns how many that was. Arm
// or Disarm reaches every Sensor row and AllOn or AllOff every Switch row, whatever their ids;
// another type needs both "CT" and "DI" to match. With two switches and a sensor in the list,
// AllOff sets both switches and returns 2.
int PVNewSmartHomeFirstPageVC::applyShortcutState(QVariantList& rows, const QVariantMap& message) {
    const QVariantMap da = message.value(QStringLiteral("DA")).toMap();
    const QString state = Foundation::textOf(da.value(QStringLiteral("DS")));
    const QString ct = Foundation::textOf(da.value(QStringLiteral("CT")));
    const QString di = Foundation::textOf(da.value(QStringLiteral("DI")));
    const bool security = ct == ControlType::Arm || ct == ControlType::Disarm;
    const bool allSwitches = ct == ControlType::AllOn || ct == ControlType::AllOff;
    int changed = 0;
    for (QVariant& entry : rows) {
        // toMap gives a copy, so the changed row has to be written back into the entry below.
        QVariantMap row = entry.toMap();
        const QString rowCt = Values::text(row, "CT");
        const bool hit = security      ? rowCt == ControlType::Sensor
                         : allSwitches ? rowCt == ControlType::Switch
                                       : rowCt == ct && Values::text(row, "DI") == di;
        if (!hit) continue;
        row.insert(QStringLiteral("DS"), state);
        entry = row;
        ++changed;
    }
    return changed;
}

void PVNewSmartHomeFirstPageVC::fillRoomsFromStore() {
    // Replaces the whole list; callers then update the room count and the layout themselves.
    m_roomArrMsg = roomsFromStore();
    for (const PVSHRoom::Ptr& room : std::as_const(m_roomArrMsg))
        Log::write(QStringLiteral("房间名称：") + room->class_name());
    m_roomCollectionViewOutlet->reloadData();
}

void PVNewSmartHomeFirstPageVC::fillShortCutsFromStore() {
    m_shortCutArr = shortcutsFromStore();
    refreshShortCut();
}

void PVNewSmartHomeFirstPageVC::refreshShortCut() {
    // Rebuilds one record per row in the same order, so an index means the same shortcut in both
    // lists. The cells and taps rely on this: they test the index against the rows and take the
    // record from here.
    m_shortCutCollectionDataArr.clear();
    for (const QVariant& entry : std::as_const(m_shortCutArr))
        m_shortCutCollectionDataArr.append(shortcutRecord(entry.toMap()));
    m_shortCutCollectionViewOutlet->reloadData();
    // One shortcut more or less can add or remove a row of tiles, which moves everything below it.
    layoutContent();
}

// --- grids -------------------------------------------------------------------------------------------

bool PVNewSmartHomeFirstPageVC::isRoomAddTile(int index) const {
    const int rooms = int(m_roomArrMsg.size());
    // The add tile follows the last room, so with three rooms it is index 3. Past kMaxRoomTiles it
    // stays at that index and the rooms beyond get no tile. numberOfItemsInSection has to use the
    // same limit.
    return rooms > kMaxRoomTiles ? index == kMaxRoomTiles : index == rooms;
}

int PVNewSmartHomeFirstPageVC::numberOfItemsInSection(CollectionView* collectionView, int section) {
    Q_UNUSED(section);
    if (Tag::of(collectionView) == kShortCutGridTag) {
        const int count = int(m_shortCutArr.size());
        // The add tile counts too: three shortcuts make four tiles and one row of 85, four make
        // five tiles and two rows, 170. layoutContent reads the height set here.
        m_shortCutColletionViewHeight = count < 4 ? kShortCutRowHeight : 2 * kShortCutRowHeight;
        return count + 1;
    }
    const int rooms = int(m_roomArrMsg.size());
    // The same step as for the shortcuts: three rooms and the add tile fit in one row of 68, a
    // fourth room opens the second, 136.
    m_roomCollectionViewHeight = rooms < 4 ? kRoomRowHeight : 2 * kRoomRowHeight;
    return rooms > kMaxRoomTiles ? kMaxRoomTiles + 1 : rooms + 1;
}

CollectionViewCell* PVNewSmartHomeFirstPageVC::cellForItemAtIndexPath(CollectionView* collectionView,
                                                                      const IndexPath& indexPath) {
    const int item = indexPath.item();
    if (Tag::of(collectionView) == kShortCutGridTag) {
        auto* cell = static_cast<FirstPageTileCell*>(
            collectionView->dequeueReusableCellWithReuseIdentifier(kShortCutCell, indexPath));
        // The index just past the rows is the add tile.
        if (item >= m_shortCutArr.size()) {
            cell->setTile(QStringLiteral("SH_firstPageAddShortCutBG"), kAddTileText);
            return cell;
        }
        const PVSHDevice::Ptr record = m_shortCutCollectionDataArr.value(item);
        // value() gives null for an index without a record; the cell is then returned without
        // being filled.
        if (!record) return cell;
        QVariantMap coder;
        record->encodeWithCoder(coder);
        // The copy takes the replacement icon below, so the record itself, which is also handed to
        // the add-shortcut page, keeps its own icon id.
        PVSHDevice::Ptr copy = PVSHDevice::initWithCoder(coder);
        if (record->isScene() == QLatin1String("0")) {
            QString image = copy->iconImgName();
            // When the device's own picture does not exist, icon "0" stands in for it.
            if (!Image::exists(image)) {
                copy->setIcon_id(QStringLiteral("0"));
                image = copy->iconImgName();
            }
            cell->setTile(image, copy->dev_name());
        } else if (const HouseAction* action = houseAction(copy->contrl_type())) {
            // The digit completes the picture's name: 布防 has "2", which gives
            // "SH_allOpenOrAllClose2.png".
            cell->setTile(QStringLiteral("SH_allOpenOrAllClose%1.png").arg(action->digit), action->text);
        }
        return cell;
    }
    // The cast holds because the factories of all three column identifiers make FirstPageTileCell.
    auto* cell = static_cast<FirstPageTileCell*>(collectionView->dequeueReusableCellWithReuseIdentifier(
        QLatin1String(roomTileFor(item).identifier), indexPath));
    if (isRoomAddTile(item)) {
        cell->setTile(QStringLiteral("SH_firstPageAddRoomBG"), kAddTileText);
        return cell;
    }
    const PVSHRoom::Ptr room = m_roomArrMsg.value(item);
    if (!room) return cell;
    cell->setTile(SmartHomePageSupport::roomIconName(room->icon_id()), room->class_name());
    return cell;
}

std::optional<QSizeF> PVNewSmartHomeFirstPageVC::sizeForItemAtIndexPath(CollectionView* collectionView,
                                                                        CollectionViewLayout* layout,
                                                                        const IndexPath& indexPath) {
    Q_UNUSED(layout);
    // On a width of 375 a tile is 345 / 4 = 86.25 wide. Four of them fill the shortcut grid, which
    // is set in by 15 on both sides. The room grid spans the full width, so its edge tiles take 15
    // more: 2 x 101.25 + 2 x 86.25 = 375.
    const qreal width = (Screen::width() - 30) / 4.0;
    if (Tag::of(collectionView) == kShortCutGridTag) return QSizeF(width, kShortCutRowHeight);
    const int item = indexPath.item();
    const bool edge = item == 0 || item == 3 || item == 4 || item == 7;
    return QSizeF(width + (edge ? 15 : 0), kRoomRowHeight);
}

std::optional<QMarginsF> PVNewSmartHomeFirstPageVC::insetForSectionAtIndex(CollectionView* collectionView,
                                                                           CollectionViewLayout* layout,
                                                                           int section) {
    Q_UNUSED(collectionView);
    Q_UNUSED(layout);
    Q_UNUSED(section);
    // No inset: the widths above already use up the whole row, and a margin would leave too little
    // for four tiles.
    return QMarginsF();
}

void PVNewSmartHomeFirstPageVC::didSelectItemAtIndexPath(CollectionView* collectionView,
                                                         const IndexPath& indexPath) {
    // A tile acts as a button, so it does not stay selected after the tap.
    collectionView->deselectItemAtIndexPath(indexPath, false);
    if (Tag::of(collectionView) == kShortCutGridTag)
        tapShortCut(indexPath.item());
    else
        tapRoom(indexPath.item());
}

// --- taps ---------------------------------------------------------------------------------------------

void PVNewSmartHomeFirstPageVC::tapShortCut(int index) {
    // Decides by the kind of shortcut, in this order: add tile, house-wide command, device with a
    // panel, scene, and last a plain device that is switched. The order matters because the last
    // step takes whatever the earlier ones let through.
    if (index >= m_shortCutArr.size()) {
        StoryboardSegue::performSegueWithIdentifier(this, kToAddShortCut, this);
        return;
    }
    const PVSHDevice::Ptr record = m_shortCutCollectionDataArr.value(index);
    if (!record) return;
    QVariantMap coder;
    record->encodeWithCoder(coder);
    const PVSHDevice::Ptr copy = PVSHDevice::initWithCoder(coder);
    PVSHCommonMSg* codec = PVSHCommonMSg::share();
    // A record marked as a scene that is not one of the four house-wide actions goes on to the
    // checks below.
    if (record->isScene() != QLatin1String("0")) {
        if (const HouseAction* action = houseAction(copy->contrl_type())) {
            const QString command = action->command;
            sendAct({command},
                    [codec, command] { codec->handleAlertOrUnalertOrAllOpenOrAllCloseScene(command); });
            return;
        }
    }
    // Curtains and infrared devices open their panel with the copy as its device; the tap itself
    // sends nothing.
    if (const std::optional<SceneName> panel = panelFor(*copy)) {
        pushFromStoryboard(*panel, copy);
        return;
    }
    const QString ct = copy->contrl_type();
    if (ct == ControlType::TimedScene || ct == ControlType::LinkageScene || ct == ControlType::CommonScene) {
        // handleScene takes a PVSHScene, so one is put together from the shortcut's fields.
        auto scene = std::make_shared<PVSHScene>();
        scene->setScene_type(ct);
        scene->setScene_id(copy->dev_id());
        scene->setScene_name(copy->dev_name());
        scene->setScene_icon(copy->icon_id());
        scene->setScene_status(copy->dev_status());
        scene->setIsShortCut(true);
        scene->setIsScene(QStringLiteral("1"));
        // Any of the three types may answer, as the command depends on the scene's kind.
        sendAct({QStringLiteral("HDS"), QStringLiteral("HDT"), QStringLiteral("HAL")},
                [codec, scene, ct] { codec->handleScene(scene, ct); });
        return;
    }
    // Only the Off state leads to On; On and any other value send Off.
    const QString state = copy->dev_status() == DeviceState::Off ? DeviceState::On : DeviceState::Off;
    sendAct({QStringLiteral("HDD")},
            [codec, id = copy->dev_id(), state] { codec->handleAllDevice(id, state); });
}

void PVNewSmartHomeFirstPageVC::sendAct(const QStringList& answerTypes, const std::function<void()>& send) {
    // The commands that shortcut taps send all pass through the gate here; the refresh request
    // does not.
    GatewayAct::start(m_gate, answerTypes, send);
}

// Run by the gate to learn how the house stands. The gate gets the result in each case, also when
// the read failed or the page has gone; the grids are refilled only after a successful read.
void PVNewSmartHomeFirstPageVC::readHouse(std::function<void(bool)> settled) {
    const QPointer<PVNewSmartHomeFirstPageVC> self(this);
    GatewayStateRead::rooms(this, [self, settled = std::move(settled)](bool read) {
        // The shortcuts show the states the gateway reports, not the ones an unanswered act would
        // have set.
        if (self && read) {
            self->fillRoomsFromStore();
            // Done before the gate is told, since tapShortCut works out the next command from the
            // state shown: an old state would send the wrong one.
            self->fillShortCutsFromStore();
            self->showRoomCount();
            self->layoutContent();
        }
        settled(read);
    });
}

void PVNewSmartHomeFirstPageVC::tapRoom(int index) {
    if (isRoomAddTile(index)) {
        // Opened without a room, so the page adds a new one.
        pushFromStoryboard(SmartHomePagesScenes::kAddRoom);
        return;
    }
    const PVSHRoom::Ptr room = m_roomArrMsg.value(index);
    if (!room) return;
    // Written before the segue is performed, because prepareForSegue passes this shared value on
    // to the device page.
    sharedSelectRoomMsg() = QVariantMap{{QStringLiteral("class_id"), room->class_id()},
                                        {QStringLiteral("class_name"), room->class_name()},
                                        {QStringLiteral("class_type"), room->class_type()}};
    StoryboardSegue::performSegueWithIdentifier(this, kToRoomDevices, this);
}

void PVNewSmartHomeFirstPageVC::pushFromStoryboard(const SceneName& scene, const PVSHDevice::Ptr& device) {
    NavigationController* nav = navigationController();
    ViewController* page = Storyboard::instantiate(scene);
    if (!page || !nav) {
        // Without a navigation controller nobody takes over the new page, so it is freed here;
        // deleting null does nothing.
        delete page;
        return;
    }
    // The device is set before the push, so the page has it when it comes on screen. A page
    // without SmartHomePageInputs is pushed as it is.
    if (auto* inputs = dynamic_cast<SmartHomePageInputs*>(page); inputs && device)
        inputs->setSelectDev(device);
    nav->pushViewController(page, true);
}

void PVNewSmartHomeFirstPageVC::chickSceneBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    // Scenes are treated as a room of their own whose id and type are both SceneRoom; the security
    // button below does the same with SecurityRoom.
    sharedSelectRoomMsg() = QVariantMap{{QStringLiteral("class_id"), RoomType::SceneRoom},
                                        {QStringLiteral("class_name"), QStringLiteral("场景")},
                                        {QStringLiteral("class_type"), RoomType::SceneRoom}};
    StoryboardSegue::performSegueWithIdentifier(this, kToSceneList, this);
}

void PVNewSmartHomeFirstPageVC::chickAnFangBtnListern(QPushButton* sender) {
    Q_UNUSED(sender);
    sharedSelectRoomMsg() = QVariantMap{{QStringLiteral("class_id"), RoomType::SecurityRoom},
                                        {QStringLiteral("class_name"), QStringLiteral("安防")},
                                        {QStringLiteral("class_type"), RoomType::SecurityRoom}};
    StoryboardSegue::performSegueWithIdentifier(this, kToAnFang, this);
}

void PVNewSmartHomeFirstPageVC::roomTitleViewTap() {
    StoryboardSegue::performSegueWithIdentifier(this, kToRoomList, this);
}

void PVNewSmartHomeFirstPageVC::handleViewListern() {
    pushFromStoryboard(SmartHomePagesScenes::kRecords);
}

void PVNewSmartHomeFirstPageVC::backViewListern() {
    if (m_drawer) m_drawer->toucheShow();
}

void PVNewSmartHomeFirstPageVC::changeSHFirstPageTitle() {
    HouseTitle::openChooser(this, m_houseTitleText, QStringLiteral("1"));
}

void PVNewSmartHomeFirstPageVC::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(sender);
    // Destinations without SmartHomePageInputs get nothing, and the add-gateway segue matches none
    // of the branches below.
    auto* inputs = dynamic_cast<SmartHomePageInputs*>(segue.destinationViewController());
    if (!inputs) return;
    const QString id = segue.identifier();
    if (id == kToRoomDevices || id == kToSceneList || id == kToAnFang) {
        inputs->setRoomArr(sharedRoomArr());
        inputs->setSelectRoomMsg(sharedSelectRoomMsg());
    } else if (id == kToRoomList) {
        inputs->setRoomArrMsg(m_roomArrMsg);
        inputs->setRoomArr(sharedRoomArr());
    } else if (id == kToAddShortCut) {
        inputs->setRoomArr(sharedRoomArr());
        // Passes the records, not the raw rows that the state messages change.
        inputs->setShortCutArr(m_shortCutCollectionDataArr);
    }
}

void PVNewSmartHomeFirstPageVC::panAction(PanGestureRecognizer* pan) {
    const qreal x = pan->locationInView(view()).x();
    // Until a touch has been seen left of kPanEdge, moves to the right of it are ignored. Once one
    // has, the drawer follows the finger beyond the edge as well, so it can be pulled all the way
    // open.
    if (x < kPanEdge && !m_isCanScroll) m_isCanScroll = true;
    if (x > kPanEdge && !m_isCanScroll) return;
    if (m_drawer) m_drawer->panAction(pan);
}
