/*
 * Runs the mall's home page as one scroll view: a banner at the top, then entry tiles, a notice
 * line, a merchants' band and a flash-sale panel in a container. viewDidLoad builds the parts and
 * then sends the requests; their replies store records and heights, and layoutContent stacks the
 * parts anew whenever a height changes. The merchants' answer, good or bad, also refreshes the
 * panel. Notices are kept by the app delegate and read afresh at each use. m_isLogin is a copy of
 * the stored login flag, renewed on load, refresh and appearance.
 */
#include "LSViewController.h"

#include "AdvertBanner.h"
#include "AutoShowView.h"
#include "HouseGate.h"
#include "LSAdViewController.h"
#include "LSAdvertiseNetHelper.h"
#include "LS_Home_JuHuaSuanControllerViewController.h"
#include "MallBarLook.h"
#include "PagePush.h"
#include "account/HomeTabDuties.h"
#include "account/UserCenterHost.h"
#include "mall/catalog/MallCatalogScenes.h"
#include "mall/catalog/product/LSSearchController.h"
#include "mall/catalog/services/LSPVLivingServiceViewController.h"
#include "mall/member/MallPageSupport.h"
#include "mall/order/LSCartCount.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/MallRequest.h"
#include "net/ServerAddress.h"
#include "net/ShownFor.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/lists/BannerCarousel.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/StatusBar.h"
#include "platform/ui/views/Tag.h"
#include "property/PVGongGaoViewController.h"
#include "property/PVKQWebViewController.h"
#include "property/PVWebViewVC.h"
#include "property/PropertyScenes.h"
#include "shell/LSRequestObj.h"
#include "shell/LSTabBarViewController.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/Rbtn.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <iterator>

namespace {
// What the home tab writes to the shared board's `more` each time it appears.
const QString kMoreOnHome = QStringLiteral("2");
const int kNoticeHeight = 36;
const double kNoticeInterval = 2.0;

// The process-wide slot of the user-centre drawer: the latest home page's.
QPointer<FEPopupMenuController>& homeDrawerSlot() {
    // A QPointer, so the slot reads null once its drawer is deleted. It is returned by reference
    // because installTitleBar writes through it.
    static QPointer<FEPopupMenuController> slot;
    return slot;
}

QVariantList messageList() {
    // A list that was never stored counts as an empty one, so callers need to test for emptiness
    // alone.
    return PVAppDelegate::shared()->getFirstPsgeNotificationMsg().value_or(QVariantList());
}

QLabel* noticeLabel() {
    auto* label = new QLabel;
    label->setFont(Font::systemFontOfSize(13));
    label->setStyleSheet(QStringLiteral("QLabel { color: rgb(128, 128, 128); }"));
    return label;
}

// One row of the tile table. The tag names the tile's widget and selects its action in btnPressed,
// so a new row needs a case there. The title is read as UTF-8 and the picture name as Latin-1.
struct EntryTile {
    int tag;
    const char* title;
    const char* picture;
};
// The eight tiles, in their order on the page.
const EntryTile kTiles[] = {
    {1000, "投诉建议", "LSViewController_TouSuJianYi"},
    {1001, "报事报修", "LSViewController_BaoShiBaoXiu"},
    {1002, "意见征集", "LSViewController_YiJianZhengJi"},
    {1003, "业务咨询", "LSViewController_YeWuZiXun"},
    {1004, "社区超市", "LSViewController_shequchaoshi"},
    {1005, "水果生鲜", "LSViewController_shuiguoshegnxian"},
    {1006, "上门服务", "LSViewController_shagnmenfuwu"},
    {1007, "房屋租售", "LSViewController_jingqingqidai"},
};

// A frame of computed points on Qt's whole-pixel grid.
QRect pixels(double x, double y, double width, double height) {
    // Rounds the edges and takes the size from them, so neighbouring frames meet without a gap or
    // an overlap. Four tiles on a width of 375 are 93.75 each; their edges fall at 0, 94, 188, 281
    // and 375, which gives widths of 94, 94, 93 and 94.
    const int left = static_cast<int>(std::lround(x));
    const int top = static_cast<int>(std::lround(y));
    return QRect(left, top, static_cast<int>(std::lround(x + width)) - left,
                 static_cast<int>(std::lround(y + height)) - top);
}

// The mall API server's "code" as an integer (200 or "200").
int codeOf(const QVariantMap& reply) {
    // Text that is not a number gives 0, which fails the comparison with 200.
    return Foundation::describe(reply.value(QStringLiteral("code"))).toInt();
}
} // namespace

QColor LSViewController::accentColor() {
    return MallBarLook::accentColor();
}

// Keeps the proportion 153 to 320: a width of 375 gives about 179.3.
double LSViewController::bannerHeight(double width) {
    return width * 153 / 320;
}

// Five buttons or more count as two rows. Above a width of 375 a fixed part and a growing part are
// added: eight buttons at 414 give 155 + 0.104 * 80 + 20 = 183.32, while at 375 the height stays
// 155.
double LSViewController::buttonViewHeightFor(double width, int buttons) {
    const bool two = buttons >= 5;
    double height = two ? 155 : 68;
    if (width > 375) height += two ? (width / 375 - 1) * 80 + 20 : (width / 375 - 1) * 40 + 10;
    return height;
}

// Height of one tile. At a width of 414 it is 80 + 0.104 * 40 + 10 = 94.16; up to 375 it is 80.
double LSViewController::buttonHeight(double width) {
    return width > 375 ? 80 + (width / 375 - 1) * 40 + 10 : 80;
}

// Grows in proportion above 375: a width of 414 gives 414 * 13 / 375, about 14.35.
double LSViewController::buttonTitleFontSize(double width) {
    return width > 375 ? width * 13 / 375 : 13;
}

// A width of 375 gives 180 + 20 = 200. layoutContent reserves this height while the band exists.
double LSViewController::merchantBandHeight(double width) {
    return width * 0.48 + 20;
}

LSViewController::LSViewController(QObject* parent)
    : LSBaseViewController(parent) {
    setTitle(QStringLiteral("首页"));
    m_isLogin = UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin);
    // The app's duties observe the login, logout and registration from here on.
    m_duties = new HomeTabDuties(this);
    connect(m_duties, &HomeTabDuties::loggedOut, this, &LSViewController::loggedOut);
    connect(m_duties, &HomeTabDuties::loggedIn, this, &LSViewController::loggedIn);
    connect(m_duties, &HomeTabDuties::guideClosed, this, &LSViewController::appearAfterGuide);
}

LSViewController::~LSViewController() = default;

void LSViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    if (NavigationController* nav = navigationController()) {
        // A translucent bar with a clear overlay lets the banner show through behind it until
        // scrolling changes the look.
        nav->navigationBar()->setTranslucent(true);
        nav->navigationBar()->setOverlayColor(Qt::transparent);
    }
    auto* scroll = new ScrollView(view());
    scroll->setObjectName(QStringLiteral("baseScrollerView"));
    scroll->setGeometry(view()->rect());
    // The scroll view fills the page's view at every size.
    view()->installEventFilter(this);
    scroll->setAlwaysBounceVertical(true);
    scroll->setBackgroundColor(QColor(248, 248, 248));
    scroll->setDelegate(this);
    m_baseScrollerView = scroll;

    installTitleBar();
    m_duties->markTabBar();
    setTitle(QStringLiteral("首页"));
    m_duties->clearReminders();

    QPointer<LSViewController> self(this);
    // The header's action holds a QPointer, so a pull that is handled after the page has gone does
    // nothing.
    scroll->setRefreshHeader(new RefreshHeader([self] {
        if (self) self->pullToRefresh();
    }));

    // The order matters. The tiles and the notice line are children of the container, and setting
    // up the notices already runs layoutContent, which raises the banner without a null check;
    // container and banner must therefore exist by then.
    setUpContainerView();
    setUpAdImageView();
    setUpButtonViewWithArry();
    nitifiCenterViewInit();
    setUpNotificationViewWithHeigh(kNoticeHeight, messageList());
    m_nitifiCenterView->setChickResult([self](qint64 position) {
        if (self) self->chickNotificationView(static_cast<int>(position));
    });
    // The line follows the message list from now on, also while the first-launch guide shows
    // (an alarm may come meanwhile): one registration for the page's life.
    NotificationCenter::defaultCenter()->addObserver(
        this, NotificationNames::ScrollDisplay, [this](const Notification& n) { ScrollDisplayUpdate(n); });
    // Until the merchants answer, the panel sits under the notice line.
    setUpJuHuaSuanWithView();
    layoutContent();

    getAdvertiseImageIsFirst(true);
    getImageWithArray();
    // The banner, the merchants and the flash-sale panel are the village's, whoever is logged in:
    // under another village they go (a tap would open the other village's) and the chosen one's
    // are asked for, with its cart count. A login that keeps the village keeps them.
    auto* village = new ShownFor(
        this, ShownFor::Scope::VillageOnly,
        [this] {
            showBannerWait();
            dropPinShowView();
        },
        [this] { reFreshData(); });
    // "ChangeCommunity" for the village shown loads it again.
    village->askAgainOn(NotificationNames::ChangeCommunity);
    LSCartCount::followChoice(this);
    loadData();
    m_duties->refreshContacts();
}

void LSViewController::installTitleBar() {
    m_drawer = UserCenterHost::attachDrawer(this);
    // The newest home page takes over the slot, and code that asks sharedDrawer from then on gets
    // this page's drawer.
    homeDrawerSlot() = m_drawer;
    QPointer<LSViewController> self(this);
    m_customTitleView = UserCenterHost::makeTitleView(this, [self](QAbstractButton* sender) {
        if (self) self->navTabarTouchAction(sender);
    });
    // Passes the function that reads the slot rather than the drawer itself, so the drawer can be
    // looked up when a pan needs it.
    UserCenterHost::forwardEdgePans(this, &LSViewController::sharedDrawer, UserCenterHost::kTabEdge);
}

FEPopupMenuController* LSViewController::sharedDrawer() {
    return homeDrawerSlot();
}

void LSViewController::navTabarTouchAction(QAbstractButton* sender) {
    Log::write(QStringLiteral("%1---").arg(sender ? sender->objectName() : QStringLiteral("none")));
    switch (Tag::of(sender)) {
    case PVCustomTitleView::kUserCenterTag:
        if (FEPopupMenuController* drawer = sharedDrawer()) drawer->toucheShow();
        return;
    case PVCustomTitleView::kProductTag:
        chaButtonClick();
        return;
    // A press that carries neither tag leads to choosing a village. Logged in, it opens the choice
    // at once; otherwise the duties object takes over.
    default:
        if (m_isLogin)
            UserCenterHost::openVillageChoice(this, {});
        else
            m_duties->toChangeResidentialVC();
    }
}

void LSViewController::chaButtonClick() {
    push(new LSSearchController);
}

bool LSViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view() && m_baseScrollerView)
        m_baseScrollerView->setGeometry(view()->rect());
    // The resize is only observed here; the base class decides whether the event goes on to the
    // view.
    return LSBaseViewController::eventFilter(watched, event);
}

// --- the scroll content ---

void LSViewController::setUpContainerView() {
    auto* container = new QWidget(m_baseScrollerView->contentView());
    container->setObjectName(QStringLiteral("containerView"));
    // 372 is also the least height that layoutContent gives the container.
    container->setGeometry(0, 0, Screen::width(), 372);
    container->show();
    m_containerView = container;
}

void LSViewController::setUpAdImageView() {
    const double width = Screen::width();
    // A child of the scroll content and not of the container, whose top it covers. layoutContent
    // leaves the space free and raises the banner over it.
    auto* banner = new BannerCarousel(m_baseScrollerView->contentView());
    banner->setObjectName(QStringLiteral("adImageScrollView"));
    banner->setGeometry(pixels(0, 0, width, bannerHeight(width)));
    banner->setInterval(kBannerInterval);
    QPointer<LSViewController> self(this);
    banner->setTapAction([self](int index) {
        if (self) self->openAdvert(index);
    });
    // Covers the banner until the first pictures arrive, the default one included; showAdImages
    // then removes it.
    auto* placeholder = new QLabel(banner);
    placeholder->setObjectName(QStringLiteral("bannerPlaceholder"));
    placeholder->setScaledContents(true);
    placeholder->setPixmap(Image::named(AdvertBanner::kPlaceholder));
    placeholder->setGeometry(banner->rect());
    banner->show();
    m_adImageScrollView = banner;
    m_bannerPlaceholder = placeholder;
}

void LSViewController::setUpButtonViewWithArry() {
    const double width = Screen::width();
    const int count = static_cast<int>(std::size(kTiles));
    m_buttonViewHeight = buttonViewHeightFor(width, count);
    auto* buttons = new QWidget(m_containerView);
    buttons->setObjectName(QStringLiteral("butotnView"));
    MallPageSupport::fillBackground(buttons, Qt::white);
    m_butotnView = buttons;

    const double tileWidth = width / 4;
    const double tileHeight = buttonHeight(width);
    QFont titleFont = Font::systemFontOfSize(13);
    titleFont.setPointSizeF(buttonTitleFontSize(width));
    for (int i = 0; i < count; ++i) {
        const EntryTile& entry = kTiles[i];
        // Four tiles to a row, rows 80 apart: tile 5 stands in column 1 of row 1, at x = width / 4
        // and y = 80.
        const QRect frame = pixels((i % 4) * tileWidth, (i / 4) * 80.0, tileWidth, tileHeight);
        auto* tile = new Rbtn(frame, buttons);
        tile->setObjectName(QStringLiteral("entryButton%1").arg(entry.tag));
        Tag::set(tile, entry.tag);
        // The picture shows aspect-fit (the tile's own layout); the title sits 25 above the bottom.
        tile->setImage(Image::named(QString::fromLatin1(entry.picture)));
        tile->setTitle(QString::fromUtf8(entry.title));
        QLabel* title = tile->titleLable();
        title->setObjectName(QStringLiteral("tileTitle"));
        title->setAlignment(Qt::AlignCenter);
        title->setFont(titleFont);
        title->setStyleSheet(QStringLiteral("color: rgb(17, 17, 17);"));
        // In a tile 80 high the title runs from 55 to 70, which leaves 10 clear below it.
        title->setGeometry(0, frame.height() - 25, frame.width(), 15);
        const int tag = entry.tag;
        tile->addTarget(
            this, [this, tag](Rbtn*) { btnPressed(tag); }, Rbtn::kControlEventTouchUpInside);
    }
    buttons->show();
}

void LSViewController::nitifiCenterViewInit() {
    const int width = Screen::width();
    auto* banner = new CycleNotificationView(m_containerView);
    banner->setObjectName(QStringLiteral("noticeLine"));
    MallPageSupport::fillBackground(banner, Qt::white);
    banner->setGeometry(0, 0, width, kNoticeHeight);

    auto* separator = new QWidget(banner);
    MallPageSupport::fillBackground(separator, QColor(217, 217, 217));
    separator->setGeometry(0, 0, width, 1);

    auto* ignore = new QPushButton(QStringLiteral("忽略   "), banner);
    // setUpNotificationViewWithHeigh finds the button by this name to bring it back to the front,
    // so the two must stay equal.
    ignore->setObjectName(QStringLiteral("noticeIgnoreBtn"));
    // Ends 10 points before the right edge: on a width of 375 it runs from 335 to 365.
    ignore->setGeometry(width - 40, 0, 30, kNoticeHeight);
    ignore->setFont(Font::systemFontOfSize(12));
    ignore->setFocusPolicy(Qt::NoFocus);
    ignore->setStyleSheet(QStringLiteral(
        "QPushButton { border: none; padding: 0; background: transparent; color: rgb(153, 153, 153); }"));
    connect(ignore, &QPushButton::clicked, this, &LSViewController::deleteNitifiCenter);
    banner->show();
    m_nitifiCenterView = banner;
}

// Top to bottom from the banner's bottom: the tiles, 0.5 gap, the notice line, 10 gap, the
// merchants' band (while shown), 10 gap, the panel's host and 15 below it; the container (at
// least 372 high) and with it the scroll range follow.
void LSViewController::layoutContent() {
    // Can be called while the page is still being built, or before its view is loaded; without
    // these three parts there is nothing to stack.
    if (!m_containerView || !m_butotnView || !m_nitifiCenterView) return;
    const double width = Screen::width();
    // y stays a fraction throughout and is rounded per frame by pixels, so rounding does not add
    // up down the page. At a width of 375 with notices, no merchants and a panel 100 high: 179.3 +
    // 155.5 + 36 + 10 + 100 + 15, about 495.8, and the scroll range becomes 496.
    double y = bannerHeight(width);
    m_butotnView->setGeometry(pixels(0, y, width, m_buttonViewHeight));
    y += m_buttonViewHeight + 0.5;
    m_nitifiCenterView->setGeometry(pixels(0, y, width, m_noticeHeight));
    y += m_noticeHeight;
    // Without the band its gap of 10 goes too, so the panel moves up with no hole left.
    if (m_pinPaiShowView) {
        y += 10;
        m_pinPaiShowView->setGeometry(pixels(0, y, width, merchantBandHeight(width)));
        y += merchantBandHeight(width);
    }
    if (m_juHuaSuanHost) {
        y += 10;
        m_juHuaSuanHost->setGeometry(pixels(0, y, width, m_juHuaSuanHeight));
        // The panel's view is resized along with its host, but only after it has been loaded, so
        // that laying out the page does not ask for it early.
        if (m_juHuaSuanViewController && m_juHuaSuanViewController->isViewLoaded())
            m_juHuaSuanViewController->view()->setGeometry(m_juHuaSuanHost->rect());
        y += m_juHuaSuanHeight;
    }
    // The minimum counts while little is shown: at a width of 320, without notices and before the
    // host exists, the parts need 153 + 155.5 + 15 = 323.5 and the container still gets 372.
    const double height = qMax(372.0, y + 15);
    m_containerView->setGeometry(pixels(0, 0, width, height));
    // Rounded up so that the last fraction of a point can be scrolled into view.
    m_baseScrollerView->setContentSize(QSizeF(width, std::ceil(height)));
    // The banner lies over the container's clear top.
    m_adImageScrollView->raise();
}

// --- the banner ---

void LSViewController::getAdvertiseImageIsFirst(bool isFirst) {
    Q_UNUSED(isFirst);
    QPointer<LSViewController> self(this);
    LSAdvertiseNetHelper::getAdvertiseImage(
        0,
        [self](const QVariant& reply) {
            if (!self) return;
            const QVariantMap envelope = reply.toMap();
            // Compared as text, so the number 200 and the string "200" both pass.
            if (Foundation::describe(envelope.value(QStringLiteral("code"))) != QLatin1String("200")) {
                self->showDefaultAd();
                return;
            }
            // Ends a pull as soon as a good reply is in. The default-banner branches do not end
            // it; the timer in pullToRefresh does.
            self->homeEndRefreshing();
            const QVariant data = envelope.value(QStringLiteral("data"));
            if (data.typeId() != QMetaType::QVariantMap) return; // the banner keeps what it shows
            const QList<LSADImage> records =
                LSADImage::recordsFromList(data.toMap().value(QStringLiteral("resultList")));
            // A list without one advert (null, missing, empty, or nothing but non-dictionaries)
            // shows the default banner rather than an empty one.
            if (records.isEmpty()) {
                self->showDefaultAd();
                return;
            }
            // Stored along with the pictures because openAdvert looks up the tapped page's record
            // in m_images; the two must describe the same adverts.
            self->m_images = records;
            self->adImageViewCongfig(records);
        },
        [self](const FailedRequest&) {
            if (self) self->showDefaultAd();
        });
}

void LSViewController::adImageViewCongfig(const QList<LSADImage>& images) {
    const double width = Screen::width();
    m_imageViews = AdvertBanner::picturesFor(images, pixels(0, 0, width, bannerHeight(width)));
    m_adImageScrollView->setDefaultImageMode(false);
    // The number of dots is the number of records, and a tap's page index is turned into a record
    // by AdvertBanner::recordOfPage, so page and record indexes should not be mixed.
    showAdImages(static_cast<int>(images.size()));
}

// Shows one built-in picture with a tap action of its own. The records are cleared so that no
// advert from an earlier reply stays behind it.
void LSViewController::showDefaultAd() {
    m_imageViews.clear();
    m_images.clear();
    m_adImageScrollView->setDefaultImageMode(true);
    const double width = Screen::width();
    QPointer<LSViewController> self(this);
    m_imageViews << AdvertBanner::defaultPicture(pixels(0, 0, width, bannerHeight(width)), [self] {
        if (self) self->defaultBannerTapAction();
    });
    showAdImages(1);
}

// Stands in between a change of village and the new adverts. The old records go at once, and the
// waiting picture gets no tap action, so the former village's adverts can no longer be opened.
void LSViewController::showBannerWait() {
    m_images.clear();
    m_adImageScrollView->setDefaultImageMode(false);
    const double width = Screen::width();
    m_imageViews = {AdvertBanner::waitingPicture(pixels(0, 0, width, bannerHeight(width)))};
    showAdImages(1);
}

void LSViewController::showAdImages(int dots) {
    if (m_bannerPlaceholder) m_bannerPlaceholder->deleteLater();
    AdvertBanner::show(m_adImageScrollView, m_imageViews, dots, kBannerInterval);
}

void LSViewController::openAdvert(int index) {
    const LSADImage* record = AdvertBanner::recordOfPage(m_images, index);
    // An advert without a redirect path is a picture only, and a tap on it opens nothing.
    if (!record || record->redirectpath.isEmpty()) return;
    auto* page = new LSAdViewController;
    page->setAdvertiseUrl(record->redirectpath);
    page->setTitle(record->contentName);
    push(page, true);
}

void LSViewController::defaultBannerTapAction() {
    auto* page = new LSAdViewController;
    page->setAdvertiseUrl(ServerAddress::partnerArticlePage());
    page->setTitle(kPartnerTitle);
    push(page, true);
}

// --- entry tiles ---

void LSViewController::push(ViewController* page, bool hidesBottomBar) {
    PagePush::onStackOf(this, page, hidesBottomBar);
}

void LSViewController::gotoLogin() {
    HouseGate::presentLogin(this);
}

void LSViewController::btnPressed(int tag) {
    switch (tag) {
    case 1000:
    case 1001:
    case 1002: {
        // The three property pages share one gate; when it refuses, nothing is pushed.
        if (!HouseGate::passes(this, m_isLogin)) return;
        // The order follows the tags: 1001 takes entry 1, the repair list. A tile added to this
        // group must keep both in step.
        static const QList<SceneName> scenes{PropertyScenes::kComplaintList, PropertyScenes::kRepairList,
                                             PropertyScenes::kAdvice};
        push(Storyboard::instantiate(scenes.at(tag - 1000)));
        return;
    }
    case 1003: {
        auto* page = new PVKQWebViewController;
        page->setUrlSt(ServerAddress::businessConsultationPage());
        page->setIsFromYw(true);
        push(page);
        return;
    }
    case 1004:
        // Pushes no page: the switch is requested by a notification that carries 1.
        NotificationCenter::defaultCenter()->post(NotificationNames::TabbarSeletedButton, 1);
        return;
    case 1005:
        // The list page gets no argument here; its product type is left in the shared request
        // object, and that has to happen before the page is made.
        LSRequestObj::defaultHelper()->setProductType(QStringLiteral("0101"));
        push(Storyboard::instantiate(MallCatalogScenes::kProductList), true);
        return;
    case 1006: {
        auto* page = new LSPVLivingServiceViewController;
        // Read at the moment of the tap, so the page gets the village chosen now and not the one
        // from when the tiles were built.
        page->setVid(UserInfoHelper::share()->getSelectVillageId());
        page->setCategoryId(QVariant());
        page->setTagIndex(0);
        push(page);
        return;
    }
    case 1007: {
        auto* page = new PVWebViewVC;
        page->setUrlSt(ServerAddress::houseRentAndSalePage());
        push(page);
        return;
    }
    default:
        return;
    }
}

// --- the notice line ---

void LSViewController::setUpNotificationViewWithHeigh(int height, const QVariantList& list) {
    // Gives the line its height and fills it; an empty list folds it to 0 again and starts no
    // rotation, which leaves the first label for ScrollDisplayUpdate to have made later.
    changeNotificationHeight(height);
    if (list.isEmpty()) {
        m_isFlagNotiFicationMore = false;
        changeNotificationHeight(0);
        return;
    }
    m_nitifiCenterView->setTimerWithTimeInterval(kNoticeInterval, noticeLabel(), list, true, true);
    // True stands for a rotation over several messages. ScrollDisplayUpdate reads it to tell
    // whether a longer list needs the rotation started again.
    m_isFlagNotiFicationMore = list.size() > 1;
    // The dismiss button stays in front of the text.
    if (auto* ignore = m_nitifiCenterView->findChild<QPushButton*>(QStringLiteral("noticeIgnoreBtn")))
        ignore->raise();
}

void LSViewController::changeNotificationHeight(int height) {
    // Goes through layoutContent because the band, the panel and the scroll range below all depend
    // on this height.
    m_noticeHeight = height;
    layoutContent();
}

void LSViewController::ScrollDisplayUpdate(const Notification& notification) {
    Q_UNUSED(notification);
    if (!m_nitifiCenterView) return; // the view is not loaded yet: it reads the list when it is
    const QVariantList list = messageList();
    QLabel* first = m_nitifiCenterView->firstLabel();
    // With nothing to show, the line folds to 0 and its label is emptied, so no old text appears
    // when it opens again.
    if (list.isEmpty()) {
        changeNotificationHeight(0);
        m_isFlagNotiFicationMore = false;
        if (first) first->setText(QString());
        return;
    }
    // No label means that the line has not been set up with a message so far, so the whole setup
    // runs instead of a change of text.
    if (!first) {
        m_isFlagNotiFicationMore = false;
        setUpNotificationViewWithHeigh(kNoticeHeight, list);
        return;
    }
    // The line may have been folded to 0 by an earlier dismissal, so its height is restored before
    // the new texts go in.
    changeNotificationHeight(kNoticeHeight);
    m_nitifiCenterView->changeTextArrMsg(list);
    first->setText(CycleNotificationView::entryText(list.first(), true));
    // Going from one message to two starts the rotation; going from three to two does not, because
    // the flag says it is already running and a second start is not wanted.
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

void LSViewController::chickNotificationView(int index) {
    // The list is read afresh: a notice dismissed or replaced meanwhile opens nothing.
    const QVariantList list = messageList();
    // The index comes from the texts on the line, while the list has just been read and may be
    // shorter.
    if (index < 0 || index >= list.size()) return;
    const QString type = Foundation::textOf(list.at(index).toMap().value(QStringLiteral("type")));
    // Maps a message's type to the type number of the notice page: type "9" opens it with "2". The
    // types handled below have pages of their own, and an unknown type opens nothing.
    static const QHash<QString, QString> messageLists{{QStringLiteral("9"), QStringLiteral("2")},
                                                      {QStringLiteral("0"), QStringLiteral("0")},
                                                      {QStringLiteral("8"), QStringLiteral("1")}};
    if (messageLists.contains(type)) {
        auto* page = new PVGongGaoViewController;
        page->setTypeNum(messageLists.value(type));
        push(page);
    } else if (type == QLatin1String("3")) {
        push(Storyboard::instantiate(PropertyScenes::kComplaintList));
    } else if (type == QLatin1String("2")) {
        push(Storyboard::instantiate(PropertyScenes::kRepairList), true);
    } else if (type == QLatin1String("1")) {
        push(Storyboard::instantiate(PropertyScenes::kAdvice), true);
    } else if (type == QLatin1String("10")) {
        push(Storyboard::instantiate(PropertyScenes::kMessageCenter));
    }
}

void LSViewController::deleteNitifiCenter() {
    Log::write(QStringLiteral("忽略通知-----"));
    // A copy: removing from it leaves the stored list as it is until writeFirstPageMsg at the end.
    QVariantList list = messageList();
    const qint64 shown = m_nitifiCenterView ? m_nitifiCenterView->encollLocation() : -1;
    // The position can lie past the end when the stored list has shrunk since the line last took
    // it; then no message is removed, and the line and the store both get the list as it is.
    if (shown >= 0 && shown < list.size()) list.removeAt(shown);
    if (m_nitifiCenterView) m_nitifiCenterView->changeTextArrMsg(list);
    if (list.isEmpty()) changeNotificationHeight(0);
    // Dismissing one of two messages leaves one and clears the flag, so the next longer list
    // starts the rotation again in ScrollDisplayUpdate.
    m_isFlagNotiFicationMore = list.size() > 1;
    PVAppDelegate::shared()->writeFirstPageMsg(list);
}

// --- merchants and the flash-sale panel ---

void LSViewController::getImageWithArray() {
    const QString vid = UserInfoHelper::share()->getSelectVillageId();
    // Without a village no request goes out, and neither the band nor the panel is touched.
    if (vid.isEmpty()) return;
    // One page of at most six merchants is asked for; no further page follows.
    const QVariantMap fields =
        IdentityFields::merchantsVillage(vid, {{QStringLiteral("pageNo"), QStringLiteral("1")},
                                               {QStringLiteral("pageSize"), QStringLiteral("6")}});
    QPointer<LSViewController> self(this);
    // The merchants are the village's: once another village is chosen, the request layer drops its
    // answer (RequestRule).
    MallRequest::send(AppHTTPClient::sharePravo(), QStringLiteral("POST"), kMerchantsPath, fields,
                      [self](const QVariant& reply, const FailedRequest& failure) {
                          if (!self) return;
                          // A failed request may bring no reply at all. toMap() then gives an
                          // empty map, so reading on does no harm and the checks below send it to
                          // the failure branch.
                          const QVariantMap envelope = reply.toMap();
                          const QVariant data = envelope.value(QStringLiteral("data"));
                          const QVariant result = data.toMap().value(QStringLiteral("result"));
                          // No merchants (a village without any) show no band, as a failure.
                          if (failure.isFailure() || codeOf(envelope) != 200 ||
                              data.typeId() != QMetaType::QVariantMap ||
                              result.typeId() != QMetaType::QVariantList || result.toList().isEmpty()) {
                              self->removePinShowView();
                              return;
                          }
                          self->m_pinPaiArry = result.toList();
                          self->setUpPinPaiShowView();
                      });
}

void LSViewController::setUpPinPaiShowView() {
    const double width = Screen::width();
    // Made once and then filled again on later replies; dropPinShowView resets the pointer, after
    // which the next merchants get a new band.
    if (!m_pinPaiShowView) {
        m_pinPaiShowView =
            new AutoShowView(this, pixels(0, 0, width, merchantBandHeight(width)), m_containerView);
        m_pinPaiShowView->setObjectName(QStringLiteral("pinPaiShowView"));
    }
    m_pinPaiShowView->setImageArray(m_pinPaiArry);
    m_pinPaiShowView->show();
    // The band is made at y = 0. Laying out first gives it its real place before it reloads, and
    // moves the panel below it.
    layoutContent();
    m_pinPaiShowView->reload();
    setUpJuHuaSuanWithView();
}

void LSViewController::removePinShowView() {
    dropPinShowView();
    setUpJuHuaSuanWithView();
}

// Removes the band but does not refresh the panel, unlike removePinShowView. A change of village
// uses this one, because the merchants' answer that follows refreshes the panel in either case.
void LSViewController::dropPinShowView() {
    if (m_pinPaiShowView) {
        m_pinPaiArry.clear();
        m_pinPaiShowView->setImageArray({});
        m_pinPaiShowView->reload();
        m_pinPaiShowView->hide();
        // Deleted later, so work still in progress in the band can finish. The pointer is cleared
        // now, since layoutContent below must no longer count the band: at a width of 375 this
        // gives back 200 + 10 points.
        m_pinPaiShowView->deleteLater();
        m_pinPaiShowView = nullptr;
    }
    layoutContent();
}

// Makes the panel and its host on the first call; later calls find them and mainly ask the panel
// for new data. It runs on load and after each answer for the merchants.
void LSViewController::setUpJuHuaSuanWithView() {
    if (!m_juHuaSuanViewController) {
        m_juHuaSuanViewController = new LS_Home_JuHuaSuanControllerViewController(false, this);
        m_juHuaSuanViewController->setMyParentVC(this);
    }
    if (!m_juHuaSuanHost) {
        auto* host = new QWidget(m_containerView);
        host->setObjectName(QStringLiteral("juHuaSuanHost"));
        Tag::set(host, kHostTag);
        host->show();
        m_juHuaSuanHost = host;
        QPointer<LSViewController> self(this);
        // The panel reports the height it needs, and the page stores it and stacks its parts
        // again. The callback is set once, together with the host.
        m_juHuaSuanViewController->setCalculateJuHuaHeight([self](double height) {
            if (!self) return;
            self->m_juHuaSuanHeight = height;
            self->layoutContent();
        });
    }
    QWidget* panel = m_juHuaSuanViewController->view();
    panel->setParent(m_juHuaSuanHost);
    // Qt hides a widget that is given a new parent, so the panel must be shown after the move.
    panel->show();
    layoutContent();
    m_juHuaSuanViewController->refreshDataForLSView();
}

// --- cart count, refresh, village change ---

void LSViewController::loadData() {
    m_isLogin = UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin);
    // Without a login there is no user whose cart could be counted, so no query is sent.
    if (!m_isLogin) return;
    getUserShopCarGoodsNum(UserInfoHelper::share()->getUserId(),
                           UserInfoHelper::share()->getSelectVillageId());
}

void LSViewController::getUserShopCarGoodsNum(const QString& userId, const QString& villageId) {
    LSCartCount::query(userId, villageId);
}

// Asks for everything that depends on the village. The panel is missing here because the
// merchants' answer refreshes it.
void LSViewController::reFreshData() {
    loadData();
    getAdvertiseImageIsFirst(false);
    getImageWithArray();
}

void LSViewController::pullToRefresh() {
    reFreshData();
    QPointer<LSViewController> self(this);
    // Ends the pull after a fixed time whatever the replies do, which also covers a failed request
    // or one that never answers.
    Timer::after(kEndRefreshSeconds, this, [self] {
        if (self) self->homeEndRefreshing();
    });
}

void LSViewController::homeEndRefreshing() {
    if (!m_baseScrollerView) return;
    // Called from the banner's reply, the timer and the page's disappearance, so the header has
    // often stopped already; it is ended only while it still runs.
    if (RefreshHeader* header = m_baseScrollerView->refreshHeader(); header && header->isRefreshing())
        header->endRefreshing();
}

// --- the navigation bar's look ---

void LSViewController::scrollViewDidScroll(ScrollView* scrollView) {
    Q_UNUSED(scrollView);
    applyScrollLook();
}

void LSViewController::applyScrollLook() {
    // The look follows from the scroll offset alone, so it can be applied again at any time, as
    // viewWillAppear does.
    if (m_baseScrollerView)
        MallBarLook::applyForOffset(this, m_baseScrollerView->contentOffset().y(), m_customTitleView);
}

// --- appearance ---

void LSViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    StatusBar::shared()->setStyle(StatusBar::Style::LightContent);
    if (m_customTitleView) m_customTitleView->changeTitleStyleWithBool(true);
    if (NavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(true);
    // The bar's look may have been restored when the page was left, so it is worked out again for
    // the offset at which the page was left.
    applyScrollLook();
    // A login or logout may have happened on another page; btnPressed and the title bar decide by
    // this copy.
    m_isLogin = UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin);
    LSRequestObj::defaultHelper()->setMore(kMoreOnHome);
    // The rest of the appearance waits until the page comes on screen again after the guide.
    if (m_duties->customSetupStartVC()) return;
    // Without a guide these steps run now. With one they wait for guideClosed, which the
    // constructor connects to the same method.
    appearAfterGuide();
}

// The appearance steps that follow the guide check.
void LSViewController::appearAfterGuide() {
    m_duties->checkVillage();
    // The counterpart of the pause in viewDidDisappear. Waiting a full interval keeps the current
    // picture in view for a while before the first change.
    if (m_adImageScrollView && m_adImageScrollView->timer())
        Timer::resumeTimerAfterTimeInterval(m_adImageScrollView->timer(), kBannerInterval);
    if (m_customTitleView) m_customTitleView->setNeedsDisplay();
    m_duties->registerPushTags();
}

void LSViewController::viewWillDisappear(bool animated) {
    LSBaseViewController::viewWillDisappear(animated);
    // The panel's timer is stopped as soon as the page starts to leave, while the banner's is
    // paused once it has gone.
    if (m_juHuaSuanViewController) m_juHuaSuanViewController->stopTimerActiviView();
    // Towards the mall tab, which shares the look, the bar stays as it is.
    MallBarLook::restoreUnlessTab(this, LSTabBarViewController::kButtonTagBase + 1, m_customTitleView);
}

void LSViewController::viewDidDisappear(bool animated) {
    LSBaseViewController::viewDidDisappear(animated);
    if (m_adImageScrollView && m_adImageScrollView->timer()) Timer::pauseTimer(m_adImageScrollView->timer());
    // Closes a header that is still open, so the page does not come back with an old refresh
    // showing.
    homeEndRefreshing();
}

// --- login and logout ---

void LSViewController::loggedOut() {
    setTitle(PVCustomTitleView::kChooseVillage);
    // The title view keeps a text of its own, which setTitle is not relied on to change, so both
    // are set.
    if (m_customTitleView) m_customTitleView->setTitleLableText(PVCustomTitleView::kChooseVillage);
    m_doorList.clear();
    m_isLogin = false;
}

void LSViewController::loggedIn() {
    m_isLogin = true;
    // loadData reads the stored login flag again and overwrites the value above, so the cart count
    // is asked for only if the login is already stored.
    loadData();
}
