#include "LSShopGoodsViewController.h"

#include "AdvertBanner.h"
#include "LSAdViewController.h"
#include "LSAdvertiseNetHelper.h"
#include "LSAwayWeakViewController.h"
#include "LSHeRecommendsViewController.h"
#include "LSJuHuaSuanController.h"
#include "LSPVTryViewController.h"
#include "LSTemplateViewA.h"
#include "LSTemplateViewB.h"
#include "LSTemplateViewC.h"
#include "LSTemplateViewD.h"
#include "LSTemplateViewE.h"
#include "LSTop10ViewController.h"
#include "MallBarLook.h"
#include "SeparatorLine.h"
#include "account/UserCenterHost.h"
#include "mall/catalog/MallCatalogScenes.h"
#include "mall/catalog/product/LSSearchController.h"
#include "mall/catalog/product/LSSecondViewController.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/catalog/types/PVMallTypeVC.h"
#include "net/FailedRequest.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Watched.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/StatusBar.h"
#include "platform/ui/views/Tag.h"
#include "platform/ui/views/Window.h"
#include "shell/LSGetHotClass.h"
#include "shell/LSRequestObj.h"
#include "shell/LSTabBarViewController.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/LSTapImageView.h"
#include "ui/LSTapView.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace {
const QString kHtml = QStringLiteral("HTML");
const QString kCategory = QStringLiteral("CATEGORY");
const QString kList = QStringLiteral("LIST");
const QString kDetail = QStringLiteral("DETAIL");
const double kBannerInterval = 5;
// The tiles' pictures until their adverts' images come.
const QString kGroupBuyPlaceholder = QStringLiteral("Mall_tuanGouMoren");
const QString kRecommendPlaceholder = QStringLiteral("Mall_tuiJianMoren");
const QString kTopPlaceholder = QStringLiteral("Mall_top10Moren");
const QString kNewPlaceholder = QStringLiteral("Mall_xinPingMoren");
const QString kCategoryPlaceholder = QStringLiteral("moren_temp80W74H");
const QColor kPageGrey(248, 248, 248);
const QColor kContainerGrey(249, 249, 249);
// Design lengths on a 320-point screen.
const double kBannerDesignHeight = 153;
const double kSearchRowHeight = 46;
const double kEntryRowDesignHeight = 74;
const double kTilesDesignHeight = 180;
const int kSectionGap = 10;

struct Entry {
    int tag;
    const char* title;
};
const Entry kEntries[] = {
    {LSShopGoodsViewController::kCategoriesTag, "全部分类"},
    {LSShopGoodsViewController::kGroupBuyTag, "团购"},
    {LSShopGoodsViewController::kEightPmTag, "晚八点"},
    {LSShopGoodsViewController::kTryTag, "试试手气"},
};

int points(double value) {
    return static_cast<int>(std::lround(value));
}

double scale() {
    return Screen::width() / 320.0;
}

bool isTemplateView(const QWidget* view) {
    return qobject_cast<const LSTemplateTileView*>(view) || qobject_cast<const LSTemplateViewE*>(view);
}
} // namespace

std::optional<int> LSShopGoodsViewController::gapAbove(const QString& templateNum) {
    if (templateNum == QLatin1String("temp00")) return 13;
    static const QStringList tiled = {QStringLiteral("temp01"), QStringLiteral("temp02"),
                                      QStringLiteral("temp03"), QStringLiteral("temp04")};
    if (tiled.contains(templateNum)) return 5;
    return std::nullopt;
}

LSShopGoodsViewController::LSShopGoodsViewController(QObject* parent)
    : NLMainTableViewController(parent) {
    setTitle(kTitle);
}

LSShopGoodsViewController::~LSShopGoodsViewController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

// --- the scene ---

void LSShopGoodsViewController::viewDidLoad() {
    NLMainTableViewController::viewDidLoad();
    makeScene();
    m_scroller->setDelegate(this);
    m_adImageScrollViewHeight->setConstant(m_adImageScrollViewHeight->constant() * Screen::width() / 320);
    auto* placeholder = new QLabel(m_adImageScrollView);
    placeholder->setObjectName(QStringLiteral("bannerPlaceholder"));
    placeholder->setScaledContents(true);
    placeholder->setPixmap(Image::named(AdvertBanner::kPlaceholder));
    placeholder->setGeometry(bannerFrame());
    QPointer<LSShopGoodsViewController> page(this);
    m_adImageScrollView->setTapAction([page](int index) {
        if (page) page->openAdvert(index);
    });
    m_drawer = UserCenterHost::attachDrawer(this);
    m_scroller->setBackgroundColor(kPageGrey);
    decorateTiles();
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::ChangeCommunity,
                                                     [this](const Notification&) { reFreshData(); });
    showTypeBtn();
    setIsPVCSCtrl(true);
    setScrollContentSize(0);
    setScrollView1(m_scroller);
    setLikeVew(m_tempContentView);
    m_tempContentView->setAttribute(Qt::WA_StyledBackground);
    m_tempContentView->setStyleSheet(QStringLiteral("#tempContentView { background: rgb(249, 249, 249); }"));
    setLikeHeightConstraint(m_contentSIzeHeight);
    QPointer<LSShopGoodsViewController> self(this);
    m_scroller->setRefreshHeader(new RefreshHeader([self] {
        if (self) self->pullToRefresh();
    }));
    getAdvertiseImageIsFirst(true);
    getNeedData();
    getTemplateDatas();
    if (NavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    QPointer<FEPopupMenuController> drawer = m_drawer;
    UserCenterHost::forwardEdgePans(
        this, [drawer] { return drawer.data(); }, UserCenterHost::kTabEdge);
    layoutScene();
}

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
    connect(m_contentSIzeHeight, &LayoutConstraint::constantChanged, this, [this] { layoutScene(); });
}

QWidget* LSShopGoodsViewController::makeTopView() {
    auto* top = new QWidget(m_scroller->contentView());
    top->setObjectName(QStringLiteral("topView"));
    top->setAttribute(Qt::WA_StyledBackground);
    top->setStyleSheet(QStringLiteral("#topView { background: white; }"));
    m_adImageScrollViewHeight = new LayoutConstraint(kBannerDesignHeight, this);
    auto* banner = new BannerCarousel(top);
    banner->setObjectName(QStringLiteral("adImageScrollView"));
    m_adImageScrollView = banner;
    connect(m_adImageScrollViewHeight, &LayoutConstraint::constantChanged, this, [this] { layoutScene(); });

    auto* search = new QLineEdit(top);
    search->setObjectName(QStringLiteral("searchField"));
    search->setPlaceholderText(QStringLiteral("搜索商品"));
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
        connect(button, &QPushButton::clicked, this, [this, button] { btnClickAction(button); });
        m_entryButtons << button;
    }
    m_imageViewG1 = new LSTapImageView(top);
    m_imageViewG1->setObjectName(QStringLiteral("imageViewG1"));
    m_imageViewG1->setScaledContents(true);
    m_imageViewG1->setPixmap(Image::named(kCategoryPlaceholder));
    return top;
}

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

void LSShopGoodsViewController::decorateTiles() {
    new SeparatorLine(m_topView2, m_topView2, SeparatorLine::Place::AlongTop);
    new SeparatorLine(m_juHuaSuanView, m_juHuaSuanView, SeparatorLine::Place::AlongRight, 5, 0);
    new SeparatorLine(m_tuiJianView, m_tuiJianView, SeparatorLine::Place::AlongBottom, 0, 5);
    new SeparatorLine(m_hotSellView, m_hotSellView, SeparatorLine::Place::AlongRight);
}

// Frames of the scene for the screen width; the container follows its height constraint and the
// scroll range follows the container.
void LSShopGoodsViewController::layoutScene() {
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
    const int buttonWidth = (width - tileWidth) / static_cast<int>(m_entryButtons.size());
    for (int i = 0; i < m_entryButtons.size(); ++i)
        m_entryButtons.at(i)->setGeometry(i * buttonWidth, y, buttonWidth, rowHeight);
    m_imageViewG1->setGeometry(width - tileWidth, y, tileWidth, rowHeight);
    y += rowHeight;
    m_topView->setGeometry(0, 0, width, y);
    y += kSectionGap;

    const int tilesHeight = points(kTilesDesignHeight * s);
    m_topView2->setGeometry(0, y, width, tilesHeight);
    const int half = width / 2;
    const int quarter = (width - half) / 2;
    m_juHuaSuanView->setGeometry(0, 0, half, tilesHeight);
    m_tuiJianView->setGeometry(half, 0, width - half, tilesHeight / 2);
    m_hotSellView->setGeometry(half, tilesHeight / 2, quarter, tilesHeight - tilesHeight / 2);
    m_weekProductView->setGeometry(half + quarter, tilesHeight / 2, width - half - quarter,
                                   tilesHeight - tilesHeight / 2);
    const auto placePicture = [](LSTapView* tile, QLabel* picture) {
        const int side = qMax(0, qMin(tile->width() - 20, tile->height() - 50));
        picture->setGeometry(tile->width() - side - 10, tile->height() - side - 6, side, side);
    };
    placePicture(m_juHuaSuanView, m_imageView0);
    placePicture(m_tuiJianView, m_tuijianImgView);
    placePicture(m_hotSellView, m_hotSellImgView);
    placePicture(m_weekProductView, m_weekProImgView);
    y += tilesHeight + kSectionGap;

    const int contentHeight = points(m_contentSIzeHeight->constant());
    m_tempContentView->setGeometry(0, y, width, contentHeight);
    m_scroller->setContentSize(QSizeF(width, y + contentHeight));
}

bool LSShopGoodsViewController::eventFilter(QObject* watched, QEvent* event) {
    // The field never takes the keyboard: a press goes to the gate, which pushes the search page.
    if (event->type() == QEvent::MouseButtonPress && isWatched(watched, m_searchField)) {
        textFieldShouldBeginEditing(m_searchField);
        return true;
    }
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
        UserCenterHost::openVillageChoice(this, {});
    }
}

void LSShopGoodsViewController::scrollViewDidScroll(ScrollView* scrollView) {
    if (scrollView == m_scroller) applyScrollLook();
}

void LSShopGoodsViewController::applyScrollLook() {
    if (m_scroller) MallBarLook::applyForOffset(this, m_scroller->contentOffset().y(), m_customTitleView);
}

void LSShopGoodsViewController::viewWillAppear(bool animated) {
    NLMainTableViewController::viewWillAppear(animated);
    NavigationController* nav = navigationController();
    if (nav && nav->isNavigationBarHidden()) nav->setNavigationBarHidden(false, animated);
    StatusBar::shared()->setStyle(StatusBar::Style::LightContent);
    if (m_customTitleView) m_customTitleView->changeTitleStyleWithBool(true);
    if (nav) nav->navigationBar()->setTranslucent(true);
    applyScrollLook();
    if (m_scroller) m_scroller->setBounces(true);
    if (m_adImageScrollView && m_adImageScrollView->timer())
        Timer::resumeTimerAfterTimeInterval(m_adImageScrollView->timer(), m_adImageScrollView->interval());
    if (m_customTitleView) {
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
    if (m_adImageScrollView && m_adImageScrollView->timer()) Timer::pauseTimer(m_adImageScrollView->timer());
}

// --- the entries ---

void LSShopGoodsViewController::push(ViewController* page, bool hidesBottomBar) {
    if (hidesBottomBar) page->setHidesBottomBarWhenPushed(true);
    if (NavigationController* nav = navigationController())
        nav->pushViewController(page, true);
    else
        delete page;
}

void LSShopGoodsViewController::btnClickAction(QAbstractButton* sender) {
    switch (Tag::of(sender)) {
    case kCategoriesTag: {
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
        push(new LSJuHuaSuanController(true));
        return;
    case kTryTag: {
        auto* page = new LSPVTryViewController;
        page->setStringUrl(m_tryUrl);
        page->setStringTitleName(m_tryTitle);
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

bool LSShopGoodsViewController::textFieldShouldBeginEditing(QLineEdit* textField) {
    Q_UNUSED(textField);
    push(new LSSearchController);
    return false;
}

// --- the redirect rule ---

void LSShopGoodsViewController::configAndPush(const QVariantMap& tile) {
    redirect(Foundation::textOf(tile.value(QStringLiteral("redirectType"))),
             Foundation::textOf(tile.value(QStringLiteral("redirectPath"))),
             Foundation::textOf(tile.value(QStringLiteral("productName"))),
             tile.value(QStringLiteral("productId")));
}

void LSShopGoodsViewController::pushToCategory(const LSADImage& record) {
    // A record's web page needs an address; a tile's opens even without one.
    if (record.redirectType == kHtml && record.redirectpath.isEmpty()) return;
    redirect(record.redirectType, record.redirectpath, record.contentName, record.redirectpath);
}

void LSShopGoodsViewController::redirect(const QString& type, const QString& path, const QString& title,
                                         const QVariant& productId) {
    if (type == kHtml) {
        auto* page = new LSAdViewController;
        page->setAdvertiseUrl(path);
        page->setTitle(title);
        push(page);
    } else if (type == kCategory) {
        LSRequestObj::defaultHelper()->setProductType(path);
        pushToShopList(title);
    } else if (type == kList) {
        auto* page =
            qobject_cast<LSSecondViewController*>(Storyboard::instantiate(MallCatalogScenes::kProductList));
        if (!page) return;
        page->setIsSearchResult(true);
        page->setKeyWord(path);
        page->setTitle(title);
        push(page, true);
    } else if (type == kDetail) {
        auto* page = new LSShopViewController;
        page->setShopType(LSShopViewController::kNormalProduct);
        page->setProductId(productId);
        push(page);
    }
}

void LSShopGoodsViewController::pushToShopList(const QString& title) {
    ViewController* page = Storyboard::instantiate(MallCatalogScenes::kProductList);
    if (!page) return;
    page->setTitle(title);
    push(page, true);
}

// --- the loads ---

void LSShopGoodsViewController::reFreshData() {
    setScrollContentSize(0);
    getAdvertiseImageIsFirst(false);
    getNeedData();
    getTemplateDatas();
}

void LSShopGoodsViewController::pullToRefresh() {
    setScrollContentSize(0);
    QPointer<LSShopGoodsViewController> self(this);
    Timer::after(kEndRefreshSeconds, this, [self] {
        if (self) self->homeEndRefreshing();
    });
    getAdvertiseImageIsFirst(false);
    getNeedData();
    getTemplateDatas();
}

void LSShopGoodsViewController::homeEndRefreshing() {
    if (!m_scroller) return;
    if (RefreshHeader* header = m_scroller->refreshHeader(); header && header->isRefreshing())
        header->endRefreshing();
}

void LSShopGoodsViewController::getNeedData() {
    const QVariantMap fields{{QStringLiteral("villageId"), UserInfoHelper::share()->getSelectVillageId()},
                             {QStringLiteral("recommendType"), kInterested}};
    QPointer<LSShopGoodsViewController> self(this);
    LSGetHotClass::getAllActivity(fields, [self](const QVariant& reply, const FailedRequest&) {
        if (!self) return;
        if (!reply.isValid()) {
            self->setDatas({});
        } else {
            const QVariantMap envelope = reply.toMap();
            const qint64 code = Numbers::saturatedInteger(envelope.value(QStringLiteral("code")));
            const QVariant data = envelope.value(QStringLiteral("data"));
            if (code == 200) {
                if (data.typeId() != QMetaType::QVariantMap) return; // nothing changes
                const QVariant list = data.toMap().value(QStringLiteral("resultList"));
                self->setDatas(list.typeId() == QMetaType::QVariantList ? list.toList() : QVariantList());
            } else {
                self->setDatas({});
            }
        }
        if (self->scrollView2()) self->scrollView2()->reloadData();
        self->reLayoutViews();
    });
}

void LSShopGoodsViewController::getTemplateDatas() {
    QPointer<LSShopGoodsViewController> self(this);
    LSAdvertiseNetHelper::getTemplateDatas(
        0,
        [self](const QVariant& reply) {
            if (!self) return;
            self->homeEndRefreshing();
            LSRequestObj::defaultHelper()->endRef(self->m_scroller, 0);
            const QVariantMap envelope = reply.toMap();
            if (Foundation::describe(envelope.value(QStringLiteral("code"))) != QLatin1String("200")) {
                self->removeTempView();
                return;
            }
            const QVariant data = envelope.value(QStringLiteral("data"));
            if (data.typeId() != QMetaType::QVariantMap) return; // the templates shown stay
            self->configOtherViews(
                LSADImage::recordsFromList(data.toMap().value(QStringLiteral("resultList"))));
        },
        [self](const FailedRequest&) {
            if (!self) return;
            self->removeTempView();
            LSRequestObj::defaultHelper()->endRef(self->m_scroller, 0);
        });
}

// --- the templates ---

QList<QWidget*> LSShopGoodsViewController::templateViews() const {
    QList<QWidget*> views;
    if (!m_tempContentView) return views;
    for (QWidget* child : m_tempContentView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (isTemplateView(child)) views << child;
    std::sort(views.begin(), views.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    return views;
}

void LSShopGoodsViewController::takeOutTemplates() {
    for (QWidget* view : templateViews()) {
        view->hide();
        view->setParent(nullptr);
        view->deleteLater();
    }
}

void LSShopGoodsViewController::configOtherViews(const QList<LSADImage>& records) {
    takeOutTemplates();
    setScrollContentSize(0);
    for (const LSADImage& record : records)
        getViewFromTemplate(record);
    reLayoutViews();
}

void LSShopGoodsViewController::getViewFromTemplate(const LSADImage& record) {
    const std::optional<int> gap = gapAbove(record.templateNum);
    if (!gap || !m_tempContentView) return;
    QWidget* view = nullptr;
    const QString& number = record.templateNum;
    LSTemplateTileView* tiled = nullptr;
    if (number == QLatin1String("temp00")) {
        LSTemplateViewE* picture = LSTemplateViewE::initWithFrame(QRect());
        if (picture) picture->showWithData(record, this);
        view = picture;
    } else if (number == QLatin1String("temp01")) {
        tiled = LSTemplateViewA::initWithFrame(QRect());
    } else if (number == QLatin1String("temp02")) {
        tiled = LSTemplateViewD::initWithFrame(QRect());
    } else if (number == QLatin1String("temp03")) {
        tiled = LSTemplateViewC::initWithFrame(QRect());
    } else {
        tiled = LSTemplateViewB::initWithFrame(QRect());
    }
    if (tiled) {
        tiled->showWithData(record, this);
        view = tiled;
    }
    if (!view) return;
    const int windowWidth = Window::keyWindow() ? Window::keyWindow()->width() : Screen::width();
    const int y = points(scrollContentSize()) + *gap;
    view->setGeometry(0, y, windowWidth, view->height());
    view->setParent(m_tempContentView);
    view->show();
    setScrollContentSize(scrollContentSize() + view->height() + *gap);
}

void LSShopGoodsViewController::removeTempView() {
    takeOutTemplates();
    setScrollContentSize(0);
    reLayoutViews();
}

// --- the adverts ---

QList<QLabel*> LSShopGoodsViewController::tileImages() const {
    return {m_imageView0, m_tuijianImgView, m_hotSellImgView, m_weekProImgView};
}

QRect LSShopGoodsViewController::bannerFrame() const {
    return QRect(0, 0, Screen::width(), points(Screen::width() * kBannerDesignHeight / 320));
}

void LSShopGoodsViewController::getAdvertiseImageIsFirst(bool isFirst) {
    Q_UNUSED(isFirst);
    m_imageViews.clear();
    QPointer<LSShopGoodsViewController> self(this);
    LSAdvertiseNetHelper::getAdvertiseImage(
        8,
        [self](const QVariant& reply) {
            if (!self) return;
            self->homeEndRefreshing();
            const QVariantMap envelope = reply.toMap();
            if (Foundation::describe(envelope.value(QStringLiteral("code"))) != QLatin1String("200")) {
                self->showDefaultAd();
                self->showAdImages({}, false);
                LSRequestObj::defaultHelper()->endRef(self->m_scroller, 0);
                return;
            }
            const QVariant data = envelope.value(QStringLiteral("data"));
            const QVariant list = data.toMap().value(QStringLiteral("resultList"));
            // A null list keeps the tiles and the try link; a missing one (below) clears them.
            if (data.typeId() != QMetaType::QVariantMap || Foundation::isNull(list)) {
                self->showDefaultAd();
                self->showAdImages({}, false);
                return;
            }
            self->m_adverts = LSADImage::recordsFromList(list);
            self->m_tryUrl = QStringLiteral("");
            self->m_tryTitle = QStringLiteral("");
            QList<LSADImage> banner;
            bool tryFound = false;
            for (const LSADImage& record : std::as_const(self->m_adverts)) {
                if (!tryFound && record.channelNum == QLatin1String("PVCS02")) {
                    tryFound = true;
                    // Texts as shown: a missing member is "".
                    self->m_tryUrl = record.redirectpath.isNull() ? QStringLiteral("") : record.redirectpath;
                    self->m_tryTitle = record.contentName.isNull() ? QStringLiteral("") : record.contentName;
                }
                if (record.channelNum == QLatin1String("PVCS01")) banner << record;
            }
            self->adImageViewCongfig(banner, false);
            self->configAdViews(self->m_adverts);
        },
        [self](const FailedRequest&) {
            if (!self) return;
            self->homeEndRefreshing();
            LSRequestObj::defaultHelper()->endRef(self->m_scroller, 0);
            self->showDefaultAd();
            self->showAdImages({}, false);
        });
}

void LSShopGoodsViewController::adImageViewCongfig(const QList<LSADImage>& records, bool isUserCache) {
    Q_UNUSED(isUserCache); // the pictures always come anew; the carousel drops the old pages
    m_bannerRecords = records;
    m_imageViews = AdvertBanner::picturesFor(records, bannerFrame());
    if (records.isEmpty()) {
        showDefaultAd();
        showAdImages(records, false);
        return;
    }
    m_adImageScrollView->setDefaultImageMode(false);
    showAdImages(records, false);
}

void LSShopGoodsViewController::showDefaultAd() {
    m_imageViews.clear();
    m_bannerRecords.clear();
    m_adImageScrollView->setDefaultImageMode(true);
    QPointer<LSShopGoodsViewController> self(this);
    m_imageViews << AdvertBanner::defaultPicture(bannerFrame(), [self] {
        if (self) self->defaultBannerTapAction();
    });
}

void LSShopGoodsViewController::showAdImages(const QList<LSADImage>& records, bool isRefresh) {
    Q_UNUSED(isRefresh);
    if (QLabel* placeholder = m_adImageScrollView->findChild<QLabel*>(QStringLiteral("bannerPlaceholder"),
                                                                      Qt::FindDirectChildrenOnly))
        delete placeholder;
    AdvertBanner::show(m_adImageScrollView, m_imageViews, static_cast<int>(records.size()), kBannerInterval);
}

void LSShopGoodsViewController::openAdvert(int index) {
    const LSADImage* record = AdvertBanner::recordOfPage(m_bannerRecords, index);
    if (record && !record->redirectpath.isEmpty()) openWebPage(record->redirectpath, record->contentName);
}

void LSShopGoodsViewController::defaultBannerTapAction() {
    openWebPage(ServerAddress::partnerArticlePage(), AdvertBanner::kPartnerTitle);
}

void LSShopGoodsViewController::clickChangeUrl() {
    if (!m_tryUrl.isEmpty()) openWebPage(m_tryUrl, m_tryTitle);
}

void LSShopGoodsViewController::openWebPage(const QString& address, const QString& title) {
    auto* page = new LSAdViewController;
    page->setAdvertiseUrl(address);
    page->setTitle(title);
    push(page, true);
}

void LSShopGoodsViewController::configAdViews(const QList<LSADImage>& records) {
    struct Tile {
        QLabel* picture;
        const QString& placeholder;
    };
    const Tile groupBuy{m_imageView0, kGroupBuyPlaceholder};
    const Tile recommend{m_tuijianImgView, kRecommendPlaceholder};
    const Tile top{m_hotSellImgView, kTopPlaceholder};
    const Tile weekly{m_weekProImgView, kNewPlaceholder};
    const Tile category{m_imageViewG1, kCategoryPlaceholder};
    for (const Tile& tile : {groupBuy, recommend, top, weekly, category})
        if (tile.picture) tile.picture->setPixmap(Image::named(tile.placeholder));
    const auto load = [](const Tile& tile, const QString& path) {
        // A record without a picture leaves the placeholder.
        if (!tile.picture || path.isEmpty()) return;
        RemoteImageLoader::shared()->setImageWithURL(tile.picture, QUrl(ServerAddress::imageServer() + path),
                                                     Image::named(tile.placeholder));
    };
    QPointer<LSShopGoodsViewController> self(this);
    for (LSADImage record : records) {
        const QString& code = record.channelNum;
        if (code == QLatin1String("PVCS09")) {
            load(groupBuy, record.url.isEmpty() ? record.contentImage : record.url);
        } else if (code == QLatin1String("PVCS10")) {
            if (!record.contentImage.isEmpty() && !record.contentImage.startsWith(QLatin1Char('/')))
                record.contentImage = QStringLiteral("/") + record.contentImage;
            load(recommend, record.contentImage);
        } else if (code == QLatin1String("PVCS11")) {
            load(top, record.contentImage);
        } else if (code == QLatin1String("PVCS12")) {
            load(weekly, record.contentImage);
        } else if (code == QLatin1String("PVCS03")) {
            load(category, record.contentImage);
            if (m_imageViewG1)
                m_imageViewG1->setTapBlock([self, record] {
                    if (self) self->pushToCategory(record);
                });
        }
    }
}
