/*
 * Builds a scrolling mall page in code (banner, search field, entry buttons, four advert tiles, a
 * container for templates) and turns taps into page pushes. viewDidLoad makes the views first,
 * then hands them to the base class and to three helpers, and starts the loads last, so replies
 * find their views in place. The helpers hold the adverts, the templates and the refresh logic;
 * many methods here just forward to them. Sizes come from two height constraints, whose changes
 * rerun layoutScene. Appearing and disappearing set the bar's look and run or pause the banner's
 * timer.
 */
#include "LSShopGoodsViewController.h"

#include "AdvertBanner.h"
#include "LSAwayWeakViewController.h"
#include "LSHeRecommendsViewController.h"
#include "LSJuHuaSuanController.h"
#include "LSPVTryViewController.h"
#include "LSTop10ViewController.h"
#include "MallAdverts.h"
#include "MallBarLook.h"
#include "MallHomeRefresh.h"
#include "MallRedirect.h"
#include "MallTemplateStack.h"
#include "PagePush.h"
#include "SeparatorLine.h"
#include "account/UserCenterHost.h"
#include "mall/catalog/product/LSSearchController.h"
#include "mall/catalog/types/PVMallTypeVC.h"
#include "net/ShownFor.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Watched.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/StatusBar.h"
#include "platform/ui/views/Tag.h"
#include "shell/LSTabBarViewController.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "ui/LSTapImageView.h"
#include "ui/LSTapView.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace {
// The tiles' pictures until their adverts' images come.
const QString& kGroupBuyPlaceholder = MallAdverts::kGroupBuyPlaceholder;
const QString& kRecommendPlaceholder = MallAdverts::kRecommendPlaceholder;
const QString& kTopPlaceholder = MallAdverts::kTopPlaceholder;
const QString& kNewPlaceholder = MallAdverts::kNewPlaceholder;
const QString& kCategoryPlaceholder = MallAdverts::kCategoryPlaceholder;
const QColor kPageGrey(248, 248, 248);
const QColor kContainerGrey(249, 249, 249);
// Design lengths on a 320-point screen.
const double kSearchRowHeight = 46;
// layoutScene multiplies this and the tiles' height by scale(): on a 375-point screen 74 becomes
// 86.7, rounded to 87, and 180 becomes 210.9, rounded to 211. The search row above is used
// unscaled, so it stays 46 on any screen.
const double kEntryRowDesignHeight = 74;
const double kTilesDesignHeight = 180;
const int kSectionGap = 10;

// The tag picks the branch in btnClickAction and is also part of the button's object name; the
// title is UTF-8 text, decoded when the button is made.
struct Entry {
    int tag;
    const char* title;
};
// The order here is the order on screen from left to right. layoutScene divides the row by the
// number of buttons made from this table, so it must not be empty, and a new row also needs its
// case in btnClickAction.
const Entry kEntries[] = {
    {LSShopGoodsViewController::kCategoriesTag, "全部分类"},
    {LSShopGoodsViewController::kGroupBuyTag, "团购"},
    {LSShopGoodsViewController::kEightPmTag, "晚八点"},
    {LSShopGoodsViewController::kTryTag, "试试手气"},
};

// Rounds to the nearest whole point, halves away from zero, so 187.5 gives 188.
int points(double value) {
    return static_cast<int>(std::lround(value));
}

double scale() {
    return Screen::width() / 320.0;
}
} // namespace

// The refresh helper receives the other two as arguments. Members are initialised in the order of
// their declaration, not of this list, so m_adverts and m_templates have to be declared before
// m_refresh.
LSShopGoodsViewController::LSShopGoodsViewController(QObject* parent)
    : NLMainTableViewController(parent)
    , m_templates(new MallTemplateStack(this))
    , m_adverts(new MallAdverts(this))
    , m_refresh(new MallHomeRefresh(this, m_adverts, m_templates)) {
    setTitle(kTitle);
}

LSShopGoodsViewController::~LSShopGoodsViewController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

// --- the scene ---

void LSShopGoodsViewController::viewDidLoad() {
    NLMainTableViewController::viewDidLoad();
    // Comes ahead of all that follows, since the later steps use the scroller, the banner, the
    // tiles and the constraints made here.
    makeScene();
    m_scroller->setDelegate(this);
    // The constraint starts at the design height for 320 points and is scaled in place: a height
    // of 160 would become 187.5 on a 375-point screen. Running this a second time would scale the
    // scaled value again.
    m_adImageScrollViewHeight->setConstant(m_adImageScrollViewHeight->constant() * Screen::width() / 320);
    auto* placeholder = new QLabel(m_adImageScrollView);
    placeholder->setObjectName(QStringLiteral("bannerPlaceholder"));
    placeholder->setScaledContents(true);
    placeholder->setPixmap(Image::named(AdvertBanner::kPlaceholder));
    placeholder->setGeometry(MallAdverts::bannerFrame());
    // The closure is stored in the banner, so it holds a guarded pointer, which turns null when
    // the page is destroyed, and tests it before use.
    QPointer<LSShopGoodsViewController> page(this);
    m_adImageScrollView->setTapAction([page](int index) {
        if (page) page->m_adverts->openBannerPage(index);
    });
    m_drawer = UserCenterHost::attachDrawer(this);
    m_scroller->setBackgroundColor(kPageGrey);
    decorateTiles();
    // The adverts, the templates and the suggested products are the selected village's: under
    // another village they go at once (a tap would open the other village's) and the chosen one's
    // load, at once or as the page shows again.
    auto* village = new ShownFor(
        this, ShownFor::Scope::VillageOnly,
        [this] {
            // The adverts, templates and products are emptied first and reLayoutViews comes last,
            // so the layout works on the emptied list and not on the previous village's products.
            m_adverts->showWaiting();
            m_templates->clear();
            setDatas({});
            reLayoutViews();
        },
        [this] { reFreshData(); });
    // "ChangeCommunity" for the village shown loads it again.
    village->askAgainOn(NotificationNames::ChangeCommunity);
    showTypeBtn();
    setIsPVCSCtrl(true);
    setScrollContentSize(0);
    setScrollView1(m_scroller);
    setLikeVew(m_tempContentView);
    m_tempContentView->setAttribute(Qt::WA_StyledBackground);
    m_tempContentView->setStyleSheet(QStringLiteral("#tempContentView { background: rgb(249, 249, 249); }"));
    // Hands the base class the constraint that sets the container's height. Whoever changes its
    // constant reruns layoutScene through the connection made in makeScene, which moves the end of
    // the scroll range too.
    setLikeHeightConstraint(m_contentSIzeHeight);
    QPointer<LSShopGoodsViewController> self(this);
    m_scroller->setRefreshHeader(new RefreshHeader([self] {
        if (self) self->m_refresh->pulled();
    }));
    // The first loads start once the views, the container and the base class's scroll setup are
    // ready. The three are separate calls, and nothing here waits for one before starting the
    // next.
    getAdvertiseImageIsFirst(true);
    getNeedData();
    getTemplateDatas();
    // Holds until the page is about to appear: viewWillAppear makes the bar translucent again.
    if (NavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    // A guarded copy, taken by value, so the closure needs no access to the page. It yields null
    // once the drawer is gone, and would not notice another drawer being put into m_drawer later.
    QPointer<FEPopupMenuController> drawer = m_drawer;
    UserCenterHost::forwardEdgePans(
        this, [drawer] { return drawer.data(); }, UserCenterHost::kTabEdge);
    // A last pass for the complete scene. The constraints call layoutScene when their value
    // changes, which need not have happened by now; on a 320-point screen the banner's scaling
    // leaves its height as it was.
    layoutScene();
}

// The scroller has to exist before the two top views, which take its content view as parent, and
// both must be built before the helpers receive pointers to their pictures.
void LSShopGoodsViewController::makeScene() {
    auto* scroll = new ScrollView(view());
    scroll->setObjectName(QStringLiteral("scroller"));
    scroll->setGeometry(view()->rect());
    scroll->setAlwaysBounceVertical(true);
    view()->installEventFilter(this);
    m_scroller = scroll;
    m_topView = makeTopView();
    m_topView2 = makeTopView2();
    m_tempContentView = new QWidget(scroll->contentView());
    m_tempContentView->setObjectName(QStringLiteral("tempContentView"));
    m_contentSIzeHeight = new LayoutConstraint(0, this);
    // Connected while the height is still 0, so the first change of the container's height already
    // lays the scene out.
    connect(m_contentSIzeHeight, &LayoutConstraint::constantChanged, this, [this] { layoutScene(); });
    m_templates->setContainer(m_tempContentView);
    // The list goes by position: the banner, the four tile pictures (group buying, recommended,
    // hot sellers, weekly new), then the picture beside the entry buttons. Keep that order when
    // changing the tiles.
    m_adverts->setPictures({m_adImageScrollView, m_imageView0, m_tuijianImgView, m_hotSellImgView,
                            m_weekProImgView, m_imageViewG1});
}

QWidget* LSShopGoodsViewController::makeTopView() {
    auto* top = new QWidget(m_scroller->contentView());
    top->setObjectName(QStringLiteral("topView"));
    top->setAttribute(Qt::WA_StyledBackground);
    top->setStyleSheet(QStringLiteral("#topView { background: white; }"));
    m_adImageScrollViewHeight = new LayoutConstraint(MallAdverts::kBannerDesignHeight, this);
    auto* banner = new BannerCarousel(top);
    banner->setObjectName(QStringLiteral("adImageScrollView"));
    m_adImageScrollView = banner;
    connect(m_adImageScrollViewHeight, &LayoutConstraint::constantChanged, this, [this] { layoutScene(); });

    auto* search = new QLineEdit(top);
    search->setObjectName(QStringLiteral("searchField"));
    search->setPlaceholderText(QStringLiteral("搜索商品"));
    // The field serves as a button. It takes no focus, and the event filter installed below
    // catches the press before the field handles it.
    search->setFocusPolicy(Qt::NoFocus);
    search->setFont(Font::systemFontOfSize(13));
    search->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(242, 242, 242); border: none; "
                                         "border-radius: 14px; padding-left: 12px; }"));
    search->installEventFilter(this);
    m_searchField = search;

    for (const Entry& entry : kEntries) {
        auto* button = new QPushButton(QString::fromUtf8(entry.title), top);
        button->setObjectName(QStringLiteral("entryButton%1").arg(entry.tag));
        Tag::set(button, entry.tag);
        button->setFlat(true);
        button->setFont(Font::systemFontOfSize(13));
        button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(51, 51, 51); border: none; }"));
        // With the page as the connection's context, Qt drops the connection when the page is
        // destroyed, so capturing the bare pointer is enough here, unlike in the stored closures
        // elsewhere.
        connect(button, &QPushButton::clicked, this, [this, button] { btnClickAction(button); });
        m_entryButtons << button;
    }
    m_imageViewG1 = new LSTapImageView(top);
    m_imageViewG1->setObjectName(QStringLiteral("imageViewG1"));
    m_imageViewG1->setScaledContents(true);
    m_imageViewG1->setPixmap(Image::named(kCategoryPlaceholder));
    return top;
}

// Makes a tile with its two labels at fixed places and a picture showing the placeholder. The
// picture comes back through the image pointer and has no frame yet; layoutScene places it,
// because its size depends on the tile's. Qt parents own the widgets, so the guarded pointer
// merely refers to the picture.
LSTapView* LSShopGoodsViewController::makeTile(QWidget* parent, const char* name, const QString& title,
                                               const QString& subtitle, const QColor& color,
                                               const QString& placeholder, QPointer<QLabel>* image) {
    auto* tile = new LSTapView(parent);
    tile->setObjectName(QLatin1String(name));
    auto* titleLabel = new QLabel(title, tile);
    titleLabel->setObjectName(QStringLiteral("%1Title").arg(QLatin1String(name)));
    titleLabel->setFont(Font::systemFontOfSize(15));
    titleLabel->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(color.name()));
    titleLabel->setGeometry(10, 8, 140, 20);
    auto* subLabel = new QLabel(subtitle, tile);
    subLabel->setFont(Font::systemFontOfSize(11));
    subLabel->setStyleSheet(QStringLiteral("QLabel { color: rgb(153, 153, 153); }"));
    subLabel->setGeometry(10, 28, 140, 16);
    auto* picture = new QLabel(tile);
    picture->setScaledContents(true);
    picture->setPixmap(Image::named(placeholder));
    *image = picture;
    // Called by hand because the tile is built in code, and after the labels and the picture have
    // been added to it.
    tile->awakeFromNib();
    return tile;
}

QWidget* LSShopGoodsViewController::makeTopView2() {
    auto* tiles = new QWidget(m_scroller->contentView());
    tiles->setObjectName(QStringLiteral("topView2"));
    tiles->setAttribute(Qt::WA_StyledBackground);
    tiles->setStyleSheet(QStringLiteral("#topView2 { background: white; }"));
    m_juHuaSuanView =
        makeTile(tiles, "juHuaSuanView", QStringLiteral("团购"), QStringLiteral("邻里拼团更实惠"),
                 QColor::fromRgbF(0.984f, 0.098f, 0.149f), kGroupBuyPlaceholder, &m_imageView0);
    m_tuiJianView =
        makeTile(tiles, "tuiJianView", QStringLiteral("推荐商品"), QStringLiteral("精选好物"),
                 QColor::fromRgbF(0.976f, 0.506f, 0.035f), kRecommendPlaceholder, &m_tuijianImgView);
    m_hotSellView = makeTile(tiles, "hotSellView", QStringLiteral("热销榜"), QStringLiteral("大家都在买"),
                             QColor::fromRgbF(1.0f, 0.541f, 0.714f), kTopPlaceholder, &m_hotSellImgView);
    m_weekProductView =
        makeTile(tiles, "weekProductView", QStringLiteral("每周新品"), QStringLiteral("新鲜上架"),
                 QColor::fromRgbF(1.0f, 0.533f, 0.463f), kNewPlaceholder, &m_weekProImgView);
    QPointer<LSShopGoodsViewController> self(this);
    // Each tile keeps its block, so the blocks share a guarded pointer to the page and do nothing
    // once it is destroyed.
    m_juHuaSuanView->setTapBlock([self] {
        if (self) self->clickJuHuaSuan();
    });
    m_tuiJianView->setTapBlock([self] {
        if (self) self->tuijianAcion();
    });
    m_hotSellView->setTapBlock([self] {
        if (self) self->hotSellAction();
    });
    m_weekProductView->setTapBlock([self] {
        if (self) self->weekProdcut();
    });
    return tiles;
}

// The right and bottom edges chosen here are the inner borders of the tile grid: beside the tall
// left tile, under the upper right one and between the two small ones. A change of the arrangement
// in layoutScene needs a matching change here.
void LSShopGoodsViewController::decorateTiles() {
    new SeparatorLine(m_topView2, m_topView2, SeparatorLine::Place::AlongTop);
    new SeparatorLine(m_juHuaSuanView, m_juHuaSuanView, SeparatorLine::Place::AlongRight, 5, 0);
    new SeparatorLine(m_tuiJianView, m_tuiJianView, SeparatorLine::Place::AlongBottom, 0, 5);
    new SeparatorLine(m_hotSellView, m_hotSellView, SeparatorLine::Place::AlongRight);
}

// Frames of the scene for the screen width; the container follows its height constraint and the
// scroll range follows the container.
void LSShopGoodsViewController::layoutScene() {
    // The constraints' signals can arrive while the scene is still being built, when there is
    // nothing to place yet.
    if (!m_scroller || !m_topView) return;
    const int width = Screen::width();
    const double s = scale();
    const int bannerHeight = points(m_adImageScrollViewHeight->constant());
    m_adImageScrollView->setGeometry(0, 0, width, bannerHeight);
    int y = bannerHeight;
    m_searchField->setGeometry(12, y + 9, width - 24, points(kSearchRowHeight) - 18);
    y += points(kSearchRowHeight);
    const int rowHeight = points(kEntryRowDesignHeight * s);
    const int tileWidth = points(80 * s);
    // Whole-number division. At 375 points the picture takes 94 (93.75 rounded) and the four
    // buttons share 281, 70 each, which leaves one spare point before the picture.
    const int buttonWidth = (width - tileWidth) / static_cast<int>(m_entryButtons.size());
    for (int i = 0; i < m_entryButtons.size(); ++i)
        m_entryButtons.at(i)->setGeometry(i * buttonWidth, y, buttonWidth, rowHeight);
    m_imageViewG1->setGeometry(width - tileWidth, y, tileWidth, rowHeight);
    y += rowHeight;
    m_topView->setGeometry(0, 0, width, y);
    y += kSectionGap;

    const int tilesHeight = points(kTilesDesignHeight * s);
    m_topView2->setGeometry(0, y, width, tilesHeight);
    // The last tile in each direction takes the remainder, so odd sizes leave no gap. At 375
    // points the left tile gets 187 and the right side 188, split into 94 and 94; a height of 211
    // is split into 105 above and 106 below.
    const int half = width / 2;
    const int quarter = (width - half) / 2;
    m_juHuaSuanView->setGeometry(0, 0, half, tilesHeight);
    m_tuiJianView->setGeometry(half, 0, width - half, tilesHeight / 2);
    m_hotSellView->setGeometry(half, tilesHeight / 2, quarter, tilesHeight - tilesHeight / 2);
    m_weekProductView->setGeometry(half + quarter, tilesHeight / 2, width - half - quarter,
                                   tilesHeight - tilesHeight / 2);
    // Puts the largest square that fits into the tile's lower right corner, keeping 50 points of
    // height for the labels and the margin, and never a negative side. A tile of 188 by 105 gives
    // min(168, 55) = 55, placed at x 123 and y 44, just where the subtitle ends (28 + 16).
    const auto placePicture = [](LSTapView* tile, QLabel* picture) {
        const int side = qMax(0, qMin(tile->width() - 20, tile->height() - 50));
        picture->setGeometry(tile->width() - side - 10, tile->height() - side - 6, side, side);
    };
    placePicture(m_juHuaSuanView, m_imageView0);
    placePicture(m_tuiJianView, m_tuijianImgView);
    placePicture(m_hotSellView, m_hotSellImgView);
    placePicture(m_weekProductView, m_weekProImgView);
    y += tilesHeight + kSectionGap;

    // The container is placed last, below everything else, so its height is all that is needed to
    // finish the scroll range.
    const int contentHeight = points(m_contentSIzeHeight->constant());
    m_tempContentView->setGeometry(0, y, width, contentHeight);
    m_scroller->setContentSize(QSizeF(width, y + contentHeight));
}

bool LSShopGoodsViewController::eventFilter(QObject* watched, QEvent* event) {
    // The field never takes the keyboard: a press goes to the gate, which pushes the search page.
    if (event->type() == QEvent::MouseButtonPress && isWatched(watched, m_searchField)) {
        // The returned false is not needed here: returning true from the filter swallows the
        // press, so the field does not receive it.
        textFieldShouldBeginEditing(m_searchField);
        return true;
    }
    // A resize changes the scroller's frame alone. The contents are measured from the screen's
    // width in layoutScene, not from this view.
    if (isViewLoaded() && watched == view() && event->type() == QEvent::Resize && m_scroller)
        m_scroller->setGeometry(view()->rect());
    return NLMainTableViewController::eventFilter(watched, event);
}

// --- the title bar, the fade ---

void LSShopGoodsViewController::showTypeBtn() {
    QPointer<LSShopGoodsViewController> self(this);
    m_customTitleView = UserCenterHost::makeTitleView(this, [self](QAbstractButton* sender) {
        if (self) self->navTabarTouchAction(sender);
    });
}

void LSShopGoodsViewController::navTabarTouchAction(QAbstractButton* sender) {
    switch (Tag::of(sender)) {
    case PVCustomTitleView::kUserCenterTag:
        if (m_drawer) m_drawer->toucheShow();
        return;
    case PVCustomTitleView::kProductTag:
        push(new LSSearchController);
        return;
    default:
        // Any tag other than the two above lands here, so a new title-bar button opens the village
        // choice until it gets its own case.
        UserCenterHost::openVillageChoice(this, {});
    }
}

void LSShopGoodsViewController::scrollViewDidScroll(ScrollView* scrollView) {
    if (scrollView == m_scroller) applyScrollLook();
}

// Derives the bar's look from the current offset instead of the movement, so it can be called
// without a scroll, as viewWillAppear does for a page that returns already scrolled down.
void LSShopGoodsViewController::applyScrollLook() {
    if (m_scroller) MallBarLook::applyForOffset(this, m_scroller->contentOffset().y(), m_customTitleView);
}

void LSShopGoodsViewController::viewWillAppear(bool animated) {
    NLMainTableViewController::viewWillAppear(animated);
    NavigationController* nav = navigationController();
    if (nav && nav->isNavigationBarHidden()) nav->setNavigationBarHidden(false, animated);
    StatusBar::shared()->setStyle(StatusBar::Style::LightContent);
    // This and the translucency set a fixed starting state, and applyScrollLook then adjusts it to
    // the offset. In the opposite order the fixed values would be set over the look for the
    // offset.
    if (m_customTitleView) m_customTitleView->changeTitleStyleWithBool(true);
    if (nav) nav->navigationBar()->setTranslucent(true);
    applyScrollLook();
    if (m_scroller) m_scroller->setBounces(true);
    // Undoes the pause made in viewDidDisappear. The wait of one interval gives the picture on
    // show its full time before the banner moves on. A banner without a timer is skipped.
    if (m_adImageScrollView && m_adImageScrollView->timer())
        Timer::resumeTimerAfterTimeInterval(m_adImageScrollView->timer(), m_adImageScrollView->interval());
    if (m_customTitleView) {
        // Checked at each appearance, because the login state may have changed while another page
        // was on top. Logged in, the title text is left alone.
        if (!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin))
            m_customTitleView->setTitleLableText(PVCustomTitleView::kChooseVillage);
        m_customTitleView->setNeedsDisplay();
    }
}

void LSShopGoodsViewController::viewWillDisappear(bool animated) {
    NLMainTableViewController::viewWillDisappear(animated);
    // Towards the home tab, which shares the look, the bar stays as it is.
    MallBarLook::restoreUnlessTab(this, LSTabBarViewController::kButtonTagBase, m_customTitleView);
}

void LSShopGoodsViewController::viewDidDisappear(bool animated) {
    NLMainTableViewController::viewDidDisappear(animated);
    // Stops the banner from turning while the page is out of sight; viewWillAppear resumes it.
    if (m_adImageScrollView && m_adImageScrollView->timer()) Timer::pauseTimer(m_adImageScrollView->timer());
}

// --- the entries ---

void LSShopGoodsViewController::push(ViewController* page, bool hidesBottomBar) {
    PagePush::onStackOf(this, page, hidesBottomBar);
}

void LSShopGoodsViewController::btnClickAction(QAbstractButton* sender) {
    switch (Tag::of(sender)) {
    case kCategoriesTag: {
        // Disabled before the push, so a quick second tap cannot put a second category page on the
        // stack. The timer enables it again after kCategoriesPause, and the guarded pointer covers
        // a button destroyed in the meantime.
        sender->setEnabled(false);
        push(new PVMallTypeVC, true);
        QPointer<QAbstractButton> button(sender);
        Timer::after(kCategoriesPause, this, [button] {
            if (button) button->setEnabled(true);
        });
        return;
    }
    case kGroupBuyTag:
        push(new LSJuHuaSuanController(false));
        return;
    case kEightPmTag:
        // The same page as for group buying; the flag is what tells the two entries apart.
        push(new LSJuHuaSuanController(true));
        return;
    case kTryTag: {
        // The link and title are those known at the moment of the tap, and the page stores them.
        // If the link is still empty, the page opens all the same and its wheel action does
        // nothing.
        auto* page = new LSPVTryViewController;
        page->setStringUrl(tryUrl());
        page->setStringTitleName(tryTitle());
        push(page);
        return;
    }
    default:
        return;
    }
}

void LSShopGoodsViewController::clickJuHuaSuan() {
    push(new LSJuHuaSuanController(false));
}

void LSShopGoodsViewController::tuijianAcion() {
    push(new LSHeRecommendsViewController);
}

void LSShopGoodsViewController::hotSellAction() {
    push(new LSTop10ViewController);
}

void LSShopGoodsViewController::weekProdcut() {
    push(new LSAwayWeakViewController);
}

// Opens the search page and answers false, meaning that editing in the field must not begin. The
// field passed in makes no difference.
bool LSShopGoodsViewController::textFieldShouldBeginEditing(QLineEdit* textField) {
    Q_UNUSED(textField);
    push(new LSSearchController);
    return false;
}

// --- the redirect rule ---

void LSShopGoodsViewController::configAndPush(const QVariantMap& tile) {
    MallRedirect::openTile(this, tile);
}

void LSShopGoodsViewController::pushToCategory(const LSADImage& record) {
    MallRedirect::openRecord(this, record);
}

void LSShopGoodsViewController::pushToShopList(const QString& title) {
    MallRedirect::openShopList(this, title);
}

// --- the loads ---

void LSShopGoodsViewController::reFreshData() {
    // Reloads for a village change. A pull goes through the refresh helper's pulled() instead, so
    // a change meant for both belongs in that helper.
    m_refresh->reloadAll();
}

void LSShopGoodsViewController::homeEndRefreshing() {
    m_refresh->endRefreshing();
}

void LSShopGoodsViewController::getNeedData() {
    m_refresh->loadSuggestions();
}

// --- the templates ---

std::optional<int> LSShopGoodsViewController::gapAbove(const QString& templateNum) {
    return MallTemplateStack::gapAbove(templateNum);
}

QList<QWidget*> LSShopGoodsViewController::templateViews() const {
    return m_templates->views();
}

void LSShopGoodsViewController::getTemplateDatas() {
    m_templates->load();
}

void LSShopGoodsViewController::configOtherViews(const QList<LSADImage>& records) {
    m_templates->show(records);
}

void LSShopGoodsViewController::getViewFromTemplate(const LSADImage& record) {
    m_templates->add(record);
}

void LSShopGoodsViewController::removeTempView() {
    m_templates->clear();
}

// --- the adverts ---

QList<QLabel*> LSShopGoodsViewController::tileImages() const {
    // The four tiles' pictures, in the same order as in the list given to the adverts helper; the
    // banner and the picture beside the entry buttons are left out.
    return {m_imageView0, m_tuijianImgView, m_hotSellImgView, m_weekProImgView};
}

QList<LSADImage> LSShopGoodsViewController::adverts() const {
    return m_adverts->adverts();
}

QList<LSADImage> LSShopGoodsViewController::bannerRecords() const {
    return m_adverts->bannerRecords();
}

QString LSShopGoodsViewController::tryUrl() const {
    return m_adverts->tryUrl();
}

QString LSShopGoodsViewController::tryTitle() const {
    return m_adverts->tryTitle();
}

void LSShopGoodsViewController::getAdvertiseImageIsFirst(bool isFirst) {
    // The flag has no effect: a first load and a later one run the same way.
    Q_UNUSED(isFirst);
    m_adverts->load();
}

void LSShopGoodsViewController::adImageViewCongfig(const QList<LSADImage>& records, bool isUserCache) {
    Q_UNUSED(isUserCache);
    m_adverts->fillBanner(records);
}

void LSShopGoodsViewController::showDefaultAd() {
    m_adverts->showDefaultBanner();
}

void LSShopGoodsViewController::showAdImages(const QList<LSADImage>& records, bool isRefresh) {
    Q_UNUSED(isRefresh);
    m_adverts->showBannerPages(records);
}

void LSShopGoodsViewController::configAdViews(const QList<LSADImage>& records) {
    m_adverts->fillTiles(records);
}

void LSShopGoodsViewController::defaultBannerTapAction() {
    m_adverts->openDefaultBanner();
}

void LSShopGoodsViewController::clickChangeUrl() {
    m_adverts->openTry();
}
