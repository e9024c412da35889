/*
 * Shows a scrolling page: a band of five shortcuts above two panels filled from the server, the
 * brand merchants of the selected village and the service categories. viewDidLoad creates the
 * containers once and then starts both requests; a change of village and a pull down run the same
 * two requests again. A usable reply is stored as a list, its panel's children and height are
 * rebuilt from it, and layoutContent restacks the page. A tile's tag is a base plus its index in
 * the stored list, so list and tiles have to be replaced together. The login flag is cached and
 * read again whenever the page appears, because the shortcuts to the estate pages are gated by it.
 */
#include "LSLivingViewController.h"

#include "AutoShowView.h"
#include "HouseGate.h"
#include "LSViewController.h"
#include "PagePush.h"
#include "account/FEPopupMenuController.h"
#include "account/UserCenterHost.h"
#include "mall/catalog/brands/LSPVPinPaiViewController.h"
#include "mall/catalog/product/LSSearchController.h"
#include "mall/catalog/services/LSPVLivingServiceViewController.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "property/LA_ContactTubeViewController.h"
#include "property/PVKQWebViewController.h"
#include "property/PropertyLook.h"
#include "property/PropertyScenes.h"
#include "shell/BasePageSupport.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/PVEnlargeTouchArea.h"
#include "ui/Rbtn.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <iterator>

namespace {
// The shortcut band: five tiles a fifth of the screen wide, the icon over its caption.
constexpr int kShortcutTop = 12;
constexpr int kShortcutHeight = 80;
constexpr int kCaptionHeight = 20;
// 12 above the tiles, 80 of tile and 8 below make a band of 100.
constexpr int kShortcutBand = kShortcutTop + kShortcutHeight + 8;
constexpr int kPanelGap = 10;
// Brand tiles.
constexpr double kPinPaiTileHeight = 85;
// The 85-point tile plus a 10-point gap to the next row; pinPaiHeight and the tile frames both
// count in this step.
constexpr double kPinPaiRow = 95;
// Where the first brand row starts: the 28-point header strip of addPanelHeader and 10 points of
// air.
constexpr double kPanelTop = 38;
const QSize kBadgeSize(66, 55);

using BasePageSupport::frameOf;

// One slot for the whole process, overwritten each time a page of this class loads its view. Being
// a QPointer it turns null when the drawer is destroyed, so readers get null and not a dangling
// pointer.
QPointer<FEPopupMenuController>& livingDrawerSlot() {
    static QPointer<FEPopupMenuController> slot;
    return slot;
}

// The level runs from 0 (black) to 1 (white); 0.973 gives about 248 of 255, the same grey as the
// page's background.
QColor grey(double level) {
    return QColor::fromRgbF(float(level), float(level), float(level));
}

// Takes direct children only: deleting a child also deletes its descendants, so a recursive list
// would go on to hold pointers already freed. The deletion is immediate, which lets the caller add
// new tiles straight afterwards.
void removeChildren(QWidget* panel) {
    for (QWidget* child : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete child;
}

// A remote picture into `view`, cut to cover it; the placeholder stays when it fails.
void loadCovering(QLabel* view, const QVariant& path, const QString& placeholder) {
    // The placeholder is cut to the view's present size, so the caller has to set the geometry
    // before calling.
    view->setPixmap(PropertyLook::aspectFill(Image::named(placeholder).toImage(), view->size()));
    const QUrl url(ServerAddress::imageServer() + Foundation::textOf(path));
    // A rebuild of the panel may delete the label while its picture is still loading; the guarded
    // pointer then makes the late reply do nothing.
    QPointer<QLabel> target(view);
    RemoteImageLoader::shared()->loadImageWithURL(
        url, view, [target](const QImage& image, const HttpError&, const QUrl&) {
            if (target && !image.isNull()) target->setPixmap(PropertyLook::aspectFill(image, target->size()));
        });
}
} // namespace

// Two tiles to a row, with an odd last tile taking a row of its own: 3 merchants give (3 + 1) / 2
// = 2 rows, 2 × 95 + 38 = 228. From 5 on the height stays at three rows, 3 × 95 + 38 = 323. No
// merchants means no panel, header included.
double LSLivingViewController::pinPaiHeight(int count) {
    if (count <= 0) return 0;
    if (count >= 5) return 323;
    return ((count + 1) / 2) * kPinPaiRow + kPanelTop;
}

// Up to 4 categories stand in one row, 5 or more in the taller form. Above a width of 375 the
// height grows with the screen: at 414 one row gives 108 + 0.104 × 40 + 10, about 122, and two
// rows 178 + 0.104 × 80 + 20, about 206. At exactly 375 nothing is added.
double LSLivingViewController::feiLeiHeight(double width, int count) {
    if (count <= 0) return 0;
    const bool two = count >= 5;
    double height = two ? 178 : 108;
    if (width > 375) height += two ? (width / 375 - 1) * 80 + 20 : (width / 375 - 1) * 40 + 10;
    return height;
}

LSLivingViewController::LSLivingViewController(QObject* parent)
    : LSBaseViewController(parent) {
    setTitle(kTitle);
}

LSLivingViewController::~LSLivingViewController() = default;

// Null before a page of this class has loaded its view and after the drawer is gone, so callers
// check the result.
FEPopupMenuController* LSLivingViewController::sharedDrawer() {
    return livingDrawerSlot();
}

void LSLivingViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    // Every later picture load of the app sends this "Accept".
    RemoteImageLoader::shared()->setHTTPHeaderValue(kImageAccept, QByteArrayLiteral("Accept"));
    m_drawer = UserCenterHost::attachDrawer(this);
    // Published before the edge pans are forwarded below, since those are given sharedDrawer as
    // the way to find the drawer.
    livingDrawerSlot() = m_drawer;
    customTitleView();
    // The panels depend on the selected village, so both requests are repeated when it changes.
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::ChangeCommunity,
                                                     [this](const Notification&) { reFreshData(); });
    // Hands over the accessor and not the pointer, so the drawer can be looked up when it is
    // needed and a replaced or destroyed one is not held on to.
    UserCenterHost::forwardEdgePans(this, &LSLivingViewController::sharedDrawer, UserCenterHost::kTabEdge);

    auto* scroll = new ScrollView(view());
    scroll->setObjectName(QStringLiteral("scrollerView"));
    scroll->setGeometry(view()->rect());
    scroll->setAlwaysBounceVertical(true);
    scroll->setBackgroundColor(QColor(248, 248, 248));
    // The scroll view is placed by hand and no layout follows the page's size; eventFilter does
    // that from here on.
    view()->installEventFilter(this);
    m_scrollerView = scroll;

    auto* band = new QWidget(scroll->contentView());
    band->setObjectName(QStringLiteral("shortcutView"));
    MallPageSupport::fillBackground(band, Qt::white);
    m_shortcutView = band;
    struct Shortcut {
        const char* name;
        const char* icon;
        const char* title;
        // Each entry carries the member function its tile runs, so a new shortcut needs only a row
        // here, as long as the fifth-of-the-screen tile width in shortcut() still fits the count.
        void (LSLivingViewController::*action)(QAbstractButton*);
    };
    static const Shortcut shortcuts[] = {
        {"compliantShortcut", "live_complaint", "投诉建议", &LSLivingViewController::clickCompliant},
        {"repairShortcut", "live_repair", "报事报修", &LSLivingViewController::clickRepair},
        {"adviceShortcut", "live_advice", "意见征集", &LSLivingViewController::clickAdvice},
        {"lifePayShortcut", "live_lifePay", "生活缴费", &LSLivingViewController::clickLifePay},
        {"kuaiDiShortcut", "live_kuaidi", "联系物管", &LSLivingViewController::clickKuaiDi},
    };
    // The index is also the column, so the order of the table is the order on screen.
    for (int i = 0; i < int(std::size(shortcuts)); ++i) {
        const Shortcut& entry = shortcuts[i];
        QPushButton* tile =
            shortcut(entry.name, QString::fromLatin1(entry.icon), QString::fromUtf8(entry.title), i);
        const auto action = entry.action;
        connect(tile, &QPushButton::clicked, this, [this, tile, action] { (this->*action)(tile); });
    }

    auto* pinPai = new QWidget(scroll->contentView());
    pinPai->setObjectName(QStringLiteral("pinPaiView"));
    MallPageSupport::fillBackground(pinPai, Qt::white);
    m_pinPaiView = pinPai;
    auto* feiLei = new QWidget(scroll->contentView());
    feiLei->setObjectName(QStringLiteral("feiLeiView"));
    MallPageSupport::fillBackground(feiLei, Qt::white);
    m_feiLeiView = feiLei;
    // Has to come after the band and both panels exist, because layoutContent returns early while
    // one of them is missing.
    layoutContent();

    m_tableArry.clear();
    loadData();
    QPointer<LSLivingViewController> self(this);
    // The header is attached after the first load has been started; endRefreshing copes with a
    // missing header, so a reply does not depend on this order. The callback holds a guarded
    // pointer because the header belongs to the scroll view, not to this controller.
    scroll->setRefreshHeader(new RefreshHeader([self] {
        if (self) self->pullToRefresh();
    }));
}

// Watches the page's own view for resizes and lets the event travel on through the base class; it
// consumes nothing itself. Only the scroll view's frame follows, while the content keeps the
// widths taken from Screen::width().
bool LSLivingViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view() && m_scrollerView)
        m_scrollerView->setGeometry(view()->rect());
    return LSBaseViewController::eventFilter(watched, event);
}

// A tile of the shortcut band in its column: the icon over its caption.
QPushButton* LSLivingViewController::shortcut(const char* name, const QString& icon, const QString& title,
                                              int column) {
    // Whole-number division: a 375-point screen gives tiles of 75, one of 414 gives 82 and leaves
    // 4 points free at the right edge.
    const int width = Screen::width() / 5;
    auto* tile = new QPushButton(m_shortcutView);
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
    // The caption lies over the button; without this it would take the taps meant for the tile.
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFont(Font::systemFontOfSize(13));
    caption->setStyleSheet(QStringLiteral("color: rgb(51,51,51);"));
    // 80 − 20 − 4 puts the caption at 56 inside the tile, leaving 4 points under it.
    caption->setGeometry(0, kShortcutHeight - kCaptionHeight - 4, width, kCaptionHeight);
    // Qt keeps a child hidden when it is added to a parent already on screen, so it is shown
    // explicitly.
    tile->show();
    return tile;
}

// The band, then each panel that has items 10 below the one before; the scroll range follows.
void LSLivingViewController::layoutContent() {
    if (!m_scrollerView || !m_shortcutView || !m_pinPaiView || !m_feiLeiView) return;
    const int width = Screen::width();
    m_shortcutView->setGeometry(0, 0, width, kShortcutBand);
    // Starts at 100 + 10 = 110. With a brand panel of 228 the categories begin at 110 + 228 + 10 =
    // 348; with an empty one they move up to 110, because a height of 0 adds no gap either.
    double y = kShortcutBand + kPanelGap;
    m_pinPaiView->setGeometry(frameOf(0, y, width, m_pinPaiVIewHeight));
    if (m_pinPaiVIewHeight > 0) y += m_pinPaiVIewHeight + kPanelGap;
    m_feiLeiView->setGeometry(frameOf(0, y, width, m_feiLeiViewHeight));
    y += m_feiLeiViewHeight;
    // The range ends 10 points under the last panel; with both panels empty it is 110 + 10 = 120.
    m_scrollerView->setContentSize(QSizeF(width, y + kPanelGap));
}

// Creates the title view on the first call and returns the same one later, but reads the login
// flag on each call. Logged out, the title is reset to the prompt to choose a village; logged in,
// the text is left as it is.
PVCustomTitleView* LSLivingViewController::customTitleView() {
    if (!m_customTitleView) {
        QPointer<LSLivingViewController> self(this);
        m_customTitleView = UserCenterHost::makeTitleView(this, [self](QAbstractButton* sender) {
            if (self) self->navTabarTouchAction(sender);
        });
    }
    m_isLogin = UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin);
    if (!m_isLogin) m_customTitleView->setTitleLableText(PVCustomTitleView::kChooseVillage);
    return m_customTitleView;
}

void LSLivingViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    // The user may have logged in or out on another page since the last appearance, and the cached
    // flag is what openEstatePage hands to the gate.
    m_isLogin = UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin);
    customTitleView()->setNeedsDisplay();
}

// The button's tag decides: the drawer, the search page or, for any other tag, the choice of
// village. A missing drawer makes the first a no-op.
void LSLivingViewController::navTabarTouchAction(QAbstractButton* sender) {
    Log::write(QStringLiteral("%1---").arg(sender ? sender->objectName() : QStringLiteral("none")));
    switch (Tag::of(sender)) {
    case PVCustomTitleView::kUserCenterTag:
        if (FEPopupMenuController* drawer = sharedDrawer()) drawer->toucheShow();
        return;
    case PVCustomTitleView::kProductTag:
        push(new LSSearchController);
        return;
    default:
        UserCenterHost::openVillageChoice(this, {});
    }
}

// --- the shortcuts ---

void LSLivingViewController::clickCompliant(QAbstractButton*) {
    openEstatePage(PropertyScenes::kComplaintList);
}

void LSLivingViewController::clickRepair(QAbstractButton*) {
    openEstatePage(PropertyScenes::kRepairList);
}

void LSLivingViewController::clickAdvice(QAbstractButton*) {
    openEstatePage(PropertyScenes::kAdvice);
}

// Shared by the three estate shortcuts. The gate comes first, so no page is created when it
// refuses.
void LSLivingViewController::openEstatePage(const SceneName& scene) {
    if (!HouseGate::passes(this, m_isLogin)) return;
    push(Storyboard::instantiate(scene));
}

// Opens without a login or house check, unlike its neighbours in the band. The address is set
// before the push so that the page has it when it is shown.
void LSLivingViewController::clickLifePay(QAbstractButton*) {
    auto* page = new PVKQWebViewController;
    page->setUrlSt(ServerAddress::lifePaymentPage());
    push(page);
}

void LSLivingViewController::clickKuaiDi(QAbstractButton*) {
    // True means the login is being asked for instead, so the tap ends here.
    if (isGoToLoginVC()) return;
    push(new LA_ContactTubeViewController);
}

void LSLivingViewController::gotoLogin() {
    HouseGate::presentLogin(this);
}

void LSLivingViewController::push(ViewController* page) {
    PagePush::onStackOf(this, page);
}

// --- the panels' ways out ---

void LSLivingViewController::clickPinPaiMore() {
    auto* page = new LSPVPinPaiViewController;
    // Read at the moment of the tap, so the page opens for the village selected now, even if the
    // tiles were loaded for another.
    page->setVid(UserInfoHelper::share()->getSelectVillageId());
    push(page);
}

// Turns the tile's tag back into an index: the base plus 2 is the third merchant. A tag outside
// the current list is ignored.
void LSLivingViewController::clickPinPaiBtn(int tag) {
    const int index = tag - kPinPaiTagBase;
    if (index < 0 || index >= m_imageArr.size()) return;
    AutoShowView::openMerchant(this, m_imageArr.at(index).toMap());
}

void LSLivingViewController::clickFeiLeiMore() {
    auto* page = new LSPVLivingServiceViewController;
    page->setVid(UserInfoHelper::share()->getSelectVillageId());
    push(page);
}

// Works like the "more" button of this panel, but also passes the tapped category's id so that the
// page opens on it. The index is checked against the list as for the brands.
void LSLivingViewController::btnPressed(int tag) {
    const int index = tag - kFeiLeiTagBase;
    if (index < 0 || index >= m_tableArry.size()) return;
    auto* page = new LSPVLivingServiceViewController;
    page->setVid(UserInfoHelper::share()->getSelectVillageId());
    page->setCategoryId(Foundation::textOf(m_tableArry.at(index).toMap().value(QStringLiteral("id"))));
    push(page);
}

// --- loading ---

void LSLivingViewController::reFreshData() {
    loadData();
}

void LSLivingViewController::loadData() {
    getButtonWithArray();
    getImageWithArray();
}

// The timer bounds how long the refresh header stays: only the categories' reply ends it early,
// and that reply may be slow. The merchants' request does not touch the header.
void LSLivingViewController::pullToRefresh() {
    getButtonWithArray();
    getImageWithArray();
    QPointer<LSLivingViewController> self(this);
    Timer::after(kEndRefreshSeconds, this, [self] {
        if (self) self->endRefreshing();
    });
}

// Called by the categories' reply and by the timer, in either order; the isRefreshing check makes
// the second call harmless, as it does for loads that were not started by a pull.
void LSLivingViewController::endRefreshing() {
    if (!m_scrollerView) return;
    if (RefreshHeader* header = m_scrollerView->refreshHeader(); header && header->isRefreshing())
        header->endRefreshing();
}

// Asks for the categories without any fields, so neither village nor login is needed here. A
// failure leaves both the stored list and the tiles untouched, which keeps tags and list in step.
void LSLivingViewController::getButtonWithArray() {
    QPointer<LSLivingViewController> self(this);
    MallRequest::send(AppHTTPClient::sharePravoCookie(), QStringLiteral("POST"), kCategoriesPath, QVariant(),
                      [self](const QVariant& reply, const FailedRequest& failure) {
                          if (!self) return;
                          // Before the outcome is looked at, so a failed load ends the refresh as
                          // well.
                          self->endRefreshing();
                          if (failure.isFailure() || ReplyEnvelope::code(reply) != ReplyEnvelope::Success)
                              return; // the panel keeps what it shows
                          // A "data" that is no list holds no categories.
                          self->m_tableArry = Values::list(reply.toMap(), ReplyEnvelope::Data);
                          // An empty list is passed on too: it removes the old tiles and folds the
                          // panel away.
                          self->setUpFeiLeiViewWithArry(self->m_tableArry);
                      });
}

void LSLivingViewController::getImageWithArray() {
    const QString vid = UserInfoHelper::share()->getSelectVillageId();
    // Without a selected village nothing is sent, and the brand panel stays as it is.
    if (vid.isEmpty()) return;
    const QVariantMap fields =
        IdentityFields::merchantsVillage(vid, {{QStringLiteral("pageNo"), QStringLiteral("1")},
                                               {QStringLiteral("pageSize"), QString::number(kMaxPinPai)}});
    QPointer<LSLivingViewController> self(this);
    MallRequest::send(AppHTTPClient::sharePravo(), QStringLiteral("POST"), LSViewController::kMerchantsPath,
                      fields, [self](const QVariant& reply, const FailedRequest& failure) {
                          if (!self) return;
                          // Cleared before the outcome is known: unlike the categories, a failed
                          // merchants' load empties the panel, and the categories move up into its
                          // place.
                          self->m_imageArr.clear();
                          if (!failure.isFailure() && ReplyEnvelope::code(reply) == ReplyEnvelope::Success)
                              self->m_imageArr = Values::list(
                                  reply.toMap().value(ReplyEnvelope::Data).toMap(), ReplyEnvelope::Result);
                          self->setUpPinPaiViewWithArry(self->m_imageArr);
                      });
}

// --- the panels ---

QPushButton* LSLivingViewController::addPanelHeader(QWidget* panel, const QString& title) {
    const int width = Screen::width();
    auto* strip = new QWidget(panel);
    MallPageSupport::fillBackground(strip, Qt::white);
    strip->setGeometry(0, 0, width, 28);
    auto* line = new QWidget(strip);
    MallPageSupport::fillBackground(line, grey(0.973));
    line->setGeometry(0, 27, width, 1);
    auto* label = new QLabel(title, strip);
    label->setObjectName(QStringLiteral("panelTitle"));
    label->setFont(Font::systemFontOfSize(13));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(grey(0.204).name()));
    label->setGeometry(11, 4, 100, 20);
    auto* more = new QPushButton(QStringLiteral("更多>>"), strip);
    more->setObjectName(QStringLiteral("moreButton"));
    more->setFocusPolicy(Qt::NoFocus);
    more->setFont(Font::systemFontOfSize(12));
    more->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; "
                                       "text-align: right; color: %1; }")
                            .arg(grey(0.6).name()));
    // 100 points wide from width − 110, so the right-aligned text ends 10 points from the screen's
    // edge.
    more->setGeometry(width - 110, 4, 100, 20);
    strip->show();
    return more;
}

// Rebuilds the panel from nothing. Height and layout are settled before the check for an empty
// list, so an empty reply still closes the gap the panel left.
void LSLivingViewController::setUpPinPaiViewWithArry(const QVariantList& list) {
    if (!m_pinPaiView) return;
    removeChildren(m_pinPaiView);
    m_pinPaiVIewHeight = pinPaiHeight(int(list.size()));
    layoutContent();
    if (list.isEmpty()) return;
    connect(addPanelHeader(m_pinPaiView, QStringLiteral("品牌推荐")), &QPushButton::clicked, this,
            &LSLivingViewController::clickPinPaiMore);
    const double w = Screen::width();
    // Two tiles and three gaps of 10 fill the width: at 375 each is 172.5 wide, the left one at 10
    // and the right one at 192.5.
    const double tileWidth = (w - 30) / 2;
    for (int i = 0; i < qMin(int(list.size()), kMaxPinPai); ++i) {
        const QVariantMap merchant = list.at(i).toMap();
        // Even indexes go left, odd ones right, and i / 2 is the row: index 3 stands right at 38 +
        // 95 = 133.
        const QRect frame = frameOf(i % 2 == 0 ? 10 : tileWidth + 20, kPanelTop + kPinPaiRow * (i / 2),
                                    tileWidth, kPinPaiTileHeight);
        auto* tile = new PVEnlargeTouchArea(m_pinPaiView);
        tile->setObjectName(QStringLiteral("pinPaiTile"));
        tile->setFocusPolicy(Qt::NoFocus);
        tile->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
        tile->setGeometry(frame);
        Tag::set(tile, kPinPaiTagBase + i);
        auto* picture = new QLabel(tile);
        picture->setObjectName(QStringLiteral("pinPaiImage"));
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Has to precede loadCovering, which cuts the placeholder to the label's size.
        picture->setGeometry(tile->rect());
        Layer::of(picture)->setCornerRadius(8);
        Layer::of(picture)->setMasksToBounds(true);
        loadCovering(picture, merchant.value(QStringLiteral("img")), AutoShowView::kPlaceholder);
        const int tag = kPinPaiTagBase + i;
        connect(tile, &QPushButton::clicked, this, [this, tag] { clickPinPaiBtn(tag); });
        tile->show();

        const QString status = Foundation::textOf(merchant.value(QStringLiteral("status")));
        QString badge;
        if (status == QLatin1String("CLOSURE")) badge = QStringLiteral("liveService_stop");
        if (status == QLatin1String("CLOSE")) badge = QStringLiteral("liveService_rest");
        // An open shop, or one with an unknown or missing status, gets no badge; the tile is
        // already complete at this point.
        if (badge.isEmpty()) continue;
        // A child of the panel and not of the tile, so it is placed in the panel's coordinates at
        // the tile's top left corner and raised above it. Being transparent to the mouse, it lets
        // taps through to the tile.
        auto* mark = new QLabel(m_pinPaiView);
        mark->setObjectName(QStringLiteral("pinPaiBadge"));
        mark->setProperty("imageName", badge);
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->setScaledContents(true);
        mark->setPixmap(Image::named(badge));
        mark->setGeometry(QRect(frame.topLeft(), kBadgeSize));
        mark->show();
        mark->raise();
    }
}

// Same order as the brand panel: old children out, height, layout, then the tiles. The height also
// depends on the screen's width here.
void LSLivingViewController::setUpFeiLeiViewWithArry(const QVariantList& list) {
    if (!m_feiLeiView) return;
    removeChildren(m_feiLeiView);
    const double w = Screen::width();
    const int count = int(list.size());
    m_feiLeiViewHeight = feiLeiHeight(w, count);
    layoutContent();
    if (list.isEmpty()) return;
    connect(addPanelHeader(m_feiLeiView, QStringLiteral("分类推荐")), &QPushButton::clicked, this,
            &LSLivingViewController::clickFeiLeiMore);
    const double tileWidth = w / 4;
    const double tileHeight = LSViewController::buttonHeight(w);
    QFont titleFont = Font::systemFontOfSize(13);
    titleFont.setPointSizeF(LSViewController::buttonTitleFontSize(w));
    for (int i = 0; i < qMin(count, kMaxFeiLei); ++i) {
        const QVariantMap category = list.at(i).toMap();
        // A single row stands at 30. With 5 or more, rows start at 20 and follow every 80: index 5
        // is in the second column at 1 × 80 + 20 = 100.
        const double y = count < 5 ? 30 : (i / 4) * 80.0 + 20;
        const QRect frame = frameOf((i % 4) * tileWidth, y, tileWidth, tileHeight);
        auto* tile = new Rbtn(frame, m_feiLeiView);
        tile->setObjectName(QStringLiteral("feiLeiTile"));
        Tag::set(tile, kFeiLeiTagBase + i);
        QLabel* picture = tile->imageView();
        Layer::of(picture)->setCornerRadius(19.5);
        Layer::of(picture)->setMasksToBounds(true);
        tile->setImage(Image::named(QStringLiteral("moren_button")));
        const QUrl url(ServerAddress::imageServer() +
                       Foundation::textOf(category.value(QStringLiteral("img"))));
        // Same guard as in loadCovering; the default picture set above remains when the load fails
        // or the tile has been replaced.
        QPointer<Rbtn> target(tile);
        RemoteImageLoader::shared()->loadImageWithURL(
            url, tile, [target](const QImage& image, const HttpError&, const QUrl&) {
                if (target && !image.isNull())
                    target->setImage(PropertyLook::aspectFill(image, target->imageView()->size()));
            });
        tile->setTitle(Foundation::textOf(category.value(QStringLiteral("categoryName"))));
        QLabel* title = tile->titleLable();
        title->setAlignment(Qt::AlignCenter);
        title->setFont(titleFont);
        title->setStyleSheet(QStringLiteral("color: %1;").arg(grey(0.067).name()));
        // The caption takes 15 points and ends 10 above the tile's bottom, whatever height the
        // screen's width gives the tile.
        title->setGeometry(0, frame.height() - 25, frame.width(), 15);
        // The handler captures the tag by value, so btnPressed looks the category up in the list
        // held at the time of the tap.
        const int tag = kFeiLeiTagBase + i;
        tile->addTarget(
            this, [this, tag](Rbtn*) { btnPressed(tag); }, Rbtn::kControlEventTouchUpInside);
        tile->show();
    }
}
