#include "LSShopViewController.h"

#include "LSProductDetailController.h"
#include "LSSearchNoResultController.h"
#include "ProductActivityStrip.h"
#include "ProductBuyBar.h"
#include "ProductCartGate.h"
#include "ProductDetailRows.h"
#include "ProductListLink.h"
#include "ProductPicturePager.h"
#include "ProductPurchaseLook.h"
#include "ProductReturnPage.h"
#include "ShopDetailOrderLines.h"
#include "ShopDetailViews.h"
#include "mall/catalog/countdown/LSTimeLabelWithDay.h"
#include "mall/member/LSEvaluateController.h"
#include "mall/order/CartChangeGate.h"
#include "mall/order/LSCartButton.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "net/MallProductFields.h"
#include "platform/app/Dialer.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/StatusBar.h"
#include "platform/ui/views/Window.h"
#include "shell/LSRequestObj.h"
#include "store/UserInfoHelper.h"
#include "ui/PageOnStack.h"
#include "ui/PicAndTextActionSheet.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>

namespace {
const QString kChosenPrefix = QStringLiteral("已选: ");
const QColor kShopBarOverlay = QColor(255, 255, 255, int(0.12 * 255 + 0.5));

// The parts of a comma-separated list of paths; none for an empty text.
QStringList paths(const QString& joined) {
    return joined.isEmpty() ? QStringList() : joined.split(QLatin1Char(','));
}

// The views' figures.
constexpr int kInfoHeight = ProductInfoPanel::kHeight;
constexpr int kGap = 8;
constexpr int kClassHeight = 31;
const QColor kPageGrey = QColor::fromRgbF(0.973f, 0.973f, 0.973f);
} // namespace

using namespace ShopDetailViews;

LSShopViewController::LSShopViewController(QObject* parent)
    : NLMainTableViewController(parent)
    , m_requests(new ProductRequests(this))
    , m_cartGate(new ProductCartGate(this)) {
    // The page lays out below the navigation bar, translucent or not.
    setProperty("extendsUnderTopBar", false);
}

LSShopViewController::~LSShopViewController() = default;

qint64 LSShopViewController::remainTime(const QVariantMap& entity, const QString& serverTime) {
    if (Values::text(entity, "ifPlatformActivities") != QLatin1String("Y")) return 0;
    const QString state = Values::text(entity, "activitiesState");
    const char* until = state == QLatin1String("has_begun")   ? "activitiesEndTime"
                        : state == QLatin1String("not_start") ? "activitiesStartTime"
                                                              : nullptr;
    if (!until) return 0;
    const QDateTime now = DateFormatter::parse(serverTime, kTimeFormat);
    const QDateTime then = DateFormatter::parse(Values::text(entity, until), kTimeFormat);
    if (!now.isValid() || !then.isValid()) return 0;
    return qMax<qint64>(0, now.secsTo(then));
}

QString LSShopViewController::lookText(const QVariant& lookNumber) {
    return ProductInfoPanel::lookText(lookNumber);
}

QString LSShopViewController::pageText(int current, int total) {
    return ProductPicturePager::pageText(current, total);
}

void LSShopViewController::viewDidLoad() {
    NLMainTableViewController::viewDidLoad();
    m_selectMutArr.clear();
    buildBarItems();
    setIsShopCtrl(true);
    setScrollView1(m_scrollView);
    setLikeVew(m_tempContentView);
    setLikeHeightConstraint(m_heightConstraint);
    setScrollContentSize(0);
}

void LSShopViewController::viewWillAppear(bool animated) {
    NLMainTableViewController::viewWillAppear(animated);
    if (NavigationController* nav = navigationController()) {
        NavigationBar* bar = nav->navigationBar();
        bar->setTranslucent(true);
        bar->setProperty("shadowHidden", true);
        bar->setOverlayColor(kShopBarOverlay);
    }
    setReflushMallDataNeedBlock(m_reflushMallDataBlock);
    getSportsDescription();
    initViews();
}

void LSShopViewController::viewWillDisappear(bool animated) {
    NLMainTableViewController::viewWillDisappear(animated);
    // A load that runs is dropped: the page loads again when it shows.
    m_requests->leave();
    StatusBar::shared()->setStyle(StatusBar::Style::Default);
    // The discount badge is turned again by the next layout.
    if (m_strip) m_strip->unturnDiscount();
    if (NavigationController* nav = navigationController()) {
        NavigationBar* bar = nav->navigationBar();
        bar->setTranslucent(false);
        bar->setProperty("shadowHidden", QVariant());
        bar->resetOverlay();
    }
}

void LSShopViewController::viewDidDisappear(bool animated) {
    NLMainTableViewController::viewDidDisappear(animated);
    // The call menu does not outlive the page on screen.
    if (m_sheet) m_sheet->deleteLater();
}

void LSShopViewController::initViews() {
    if (footerViewNoare()) footerViewNoare()->raise();
    if (m_specificationCode.isEmpty() || !m_attributeLabel) return;
    QString chosen = kChosenPrefix;
    for (const QString& name : m_specificationName.split(QLatin1Char(',')))
        chosen += QStringLiteral(" ") + name;
    m_attributeLabel->setText(chosen);
}

// --- loading ---

void LSShopViewController::getSportsDescription() {
    const QString productId = Foundation::textOf(m_productId);
    if (productId.isEmpty()) {
        // Nothing to ask for (the exercise tiles open the page without a product).
        loadFailed(kLoadFailed);
        return;
    }
    const QVariantMap fields{{QStringLiteral("productId"), productId},
                             {QStringLiteral("activitiesId"), Foundation::textOf(m_activitiesId)},
                             {QStringLiteral("skuCode"), Foundation::textOf(m_skuCode)}};
    m_requests->loadProduct(fields,
                            [this](const ProductRequests::Product& product) { productLoaded(product); });
}

void LSShopViewController::loadFailed(const QString& message) {
    // The bar takes no touches until a load succeeds.
    if (footerViewNoare()) footerViewNoare()->setEnabled(false);
    ProgressHUD::showError(message, kErrorSeconds);
}

void LSShopViewController::productLoaded(const ProductRequests::Product& product) {
    if (product.failed()) {
        loadFailed(product.failure);
        return;
    }
    footerViewNoare()->setEnabled(true);
    QVariantMap record = product.record;
    m_isSingle = Values::text(record, "isSingle");
    m_phoneStr = product.phone;
    record.insert(QStringLiteral("remainTime"), remainTime(record, product.serverTime));
    m_productSpecificationsDic = product.record;
    reloadViewDatas(record);
}

void LSShopViewController::reloadViewDatas(const QVariantMap& record) {
    // 1. The choice row: only for a product of several kinds.
    m_classView->hide();
    if (m_isSingle == QLatin1String("Y")) {
        m_classViewHeight->setConstant(0);
    } else {
        m_classViewHeight->setConstant(31);
        m_classView->show();
    }
    // 2.
    m_dataDic = record;
    getNeedData();
    // 3. The panel: name, prices, viewers, reviews, sales and stock.
    const QVariantMap chosen = m_attribute.value(MallProductFields::kEntries).toMap();
    m_info->show(record, m_isSingle == QLatin1String("Y"), chosen);
    // 4.
    const QString activity = Values::text(record, "activitiesType");
    m_shopType = activity == QLatin1String("ht")    ? kGroupBuy
                 : activity == QLatin1String("wbd") ? kEightPm
                                                    : kNormalProduct;
    // 5.
    m_bar->setCartAllowed(Values::text(record, "ifAddShoppingCart") == QLatin1String("Y"));
    // 6. The purchase state: without an activity quota to ask, the first kind's platform number.
    const QVariantMap first = ShopDetailOrderLines::firstEntry(record);
    const bool quotaApplies = !UserInfoHelper::share()->getUserId().isEmpty() &&
                              Values::text(record, "ifPlatformActivities") == QLatin1String("Y");
    if (quotaApplies) {
        getProductLimitCount(Values::text(first, "skuCode"), Values::text(record, "activitiesId"));
    } else {
        m_dataDic.insert(QStringLiteral("limitCount"), first.value(QStringLiteral("defaultPlatformNumber")));
        layoutProductView(record);
        ProgressHUD::dismiss(this);
    }
    // 7.
    LSRequestObj::defaultHelper()->setShopUrl(Values::text(record, "listImg"));
    // 8.
    if (m_shopType == kEightPm || m_shopType == kGroupBuy) {
        // The activity sells one entry, the one the page was opened with: its choice is the one
        // shown (not every entry the product has); without such an entry, every entry's.
        const QVariantList entries = Values::list(m_productSpecificationsDic, MallProductFields::kEntries);
        const QString sku = Foundation::textOf(m_skuCode);
        QVariantList shown;
        for (const QVariant& entry : entries)
            if (!sku.isEmpty() && Values::text(entry.toMap(), "skuCode") == sku) shown << entry;
        if (shown.isEmpty()) shown = entries;
        QString names = kChosenPrefix;
        for (const QVariant& entry : shown)
            names += QStringLiteral(" ") + Values::text(entry.toMap(), "groupName");
        m_attributeLabel->setText(names);
    }
    // 9.
    m_imageArray = paths(Values::text(record, "detailImg"));
    m_titleImgArray = paths(Values::text(record, "displayImg"));
    // 10.
    m_pictures->showPictures(m_titleImgArray, picturePageWidth());
}

// --- the pictures ---

void LSShopViewController::pageConfig(int current, int total) {
    m_pictures->pageConfig(current, total);
}

int LSShopViewController::picturePageWidth() {
    const QWidget* window = view()->window();
    return window && window->width() > 0 ? window->width() : view()->width();
}

// --- guess you like ---

void LSShopViewController::getNeedData() {
    m_requests->askSameType(Values::text(m_dataDic, "productTypeCode"),
                            [this](const std::optional<QVariantList>& products) {
                                if (products) {
                                    setDatas(*products);
                                    scrollView2()->reloadData();
                                }
                                reLayoutViews();
                            });
}

// --- back ---

void LSShopViewController::popAction() {
    if (m_reflushMallDataBlock) m_reflushMallDataBlock(m_selectMutArr);
    if (m_sheet) m_sheet->deleteLater();
    NavigationController* nav = navigationController();
    if (!nav) return;
    // Back to the nearest page that opens products: a product list, the search's empty result,
    // the cart, the advert page or the mall home.
    if (ViewController* page =
            PageOnStack::nearest<ProductListPage, LSSearchNoResultController, Mall_ShopCarViewController,
                                 ProductReturnPage>(nav, this)) {
        nav->popToViewController(page, true);
        return;
    }
    nav->popViewControllerAnimated(true);
}

// --- the views: the outer scroll view with the picture pager, the panel under it, the choice row
// and the container of the "guess you like" grid; the navigation bar's back and cart buttons ---

void LSShopViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(kPageGrey));
    setView(view);
    buildContent();
    // The bottom bar: the call button and the purchases.
    m_bar = new ProductBuyBar(this, m_cartGate);
    connect(m_bar.data(), &ProductBuyBar::askOnlineTapped, this, &LSShopViewController::askOnlineClick);
    connect(m_bar.data(), &ProductBuyBar::sameTypeTapped, this, [this] { showOtherProducts(buyButton()); });
}

void LSShopViewController::buildContent() {
    const int width = view()->width();
    m_scrollView = new ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setGeometry(0, 0, width, view()->height() - kFooterHeight);
    m_scrollView->setAlwaysBounceVertical(true);
    m_content = new QWidget(m_scrollView->contentView());
    m_content->setObjectName(QStringLiteral("shopContent"));

    m_pictures = new ProductPicturePager(m_content, width, this);
    connect(m_pictures->scrollerView(), &ScrollView::didEndDecelerating, this,
            [this] { m_pictures->pagerStopped(picturePageWidth()); });

    // Over the pictures: the activity strip along their foot, the activity-over overlay across
    // them and the group buy's turned discount badge at their top right. The page indicator stays
    // in front of the strip.
    m_strip = new ProductActivityStrip(m_content, width, kPagerHeight, this);
    connect(m_strip.data(), &ProductActivityStrip::countdownRanOut, this,
            &LSShopViewController::countdownRanOut);
    m_pictures->showPageView()->raise();

    m_info = new ProductInfoPanel(m_content, kPagerHeight, width, this);

    m_classView = namedPanel(m_content, "classView", QStringLiteral("white"));
    m_classViewHeight = new LayoutConstraint(kClassHeight, this);
    m_attributeLabel = styledLabel(m_classView, "attributeLabel", 13, QStringLiteral("rgb(51, 51, 51)"));
    m_attributeLabel->setGeometry(12, 0, width - 40, kClassHeight);
    m_attributeLabel->setText(kChooseHint);
    QPushButton* choose = clearButton(m_classView, "classButton");
    choose->setGeometry(0, 0, width, kClassHeight);
    connect(choose, &QPushButton::clicked, this, &LSShopViewController::clickToSelectType);
    m_classView->hide();

    // The rows below the choice row: the detail pictures and the reviews.
    m_detailRows = new ProductDetailRows(m_content, width, this);
    connect(m_detailRows.data(), &ProductDetailRows::detailTapped, this,
            &LSShopViewController::showDetailView);
    connect(m_detailRows.data(), &ProductDetailRows::commentTapped, this,
            &LSShopViewController::clickComment);

    m_tempContentView = new QWidget(m_content);
    m_tempContentView->setObjectName(QStringLiteral("tempContentView"));
    m_heightConstraint = new LayoutConstraint(0, this);
    connect(m_classViewHeight.data(), &LayoutConstraint::constantChanged, this,
            &LSShopViewController::layoutContent);
    connect(m_heightConstraint.data(), &LayoutConstraint::constantChanged, this,
            &LSShopViewController::layoutContent);
    layoutContent();
}

void LSShopViewController::layoutContent() {
    if (!m_content) return;
    const int width = view()->width();
    const int classY = kPagerHeight + kInfoHeight + kGap;
    const int classHeight = int(m_classViewHeight->constant());
    m_classView->setGeometry(0, classY, width, classHeight);
    const int rowsY = classY + classHeight + (classHeight > 0 ? kGap : 0);
    m_detailRows->view()->setGeometry(0, rowsY, width, 2 * ProductDetailRows::kRowHeight);
    const int gridY = rowsY + 2 * ProductDetailRows::kRowHeight + kGap;
    const int gridHeight = int(m_heightConstraint->constant());
    m_tempContentView->setGeometry(0, gridY, width, gridHeight);
    m_content->setGeometry(0, 0, width, gridY + gridHeight);
    m_scrollView->setContentSize(QSizeF(width, gridY + gridHeight));
}

// The page indicator sits at the pager's bottom right corner, above the activity strip while
// that shows, so it never covers the countdown.
void LSShopViewController::placePageIndicator() {
    const int strip = m_strip->timeStripShown() ? ProductActivityStrip::kStripHeight : 0;
    m_pictures->placeIndicator(view()->width(), strip);
}

void LSShopViewController::buildBarItems() {
    auto* back = new QPushButton;
    back->setObjectName(QStringLiteral("shopDetailBack"));
    back->setFocusPolicy(Qt::NoFocus);
    back->setFlat(true);
    back->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    back->setIcon(QIcon(Image::named(QStringLiteral("shopDetail_fanHui"))));
    back->setIconSize(QSize(30, 30));
    back->resize(40, 40);
    connect(back, &QPushButton::clicked, this, &LSShopViewController::popAction);
    setBackAction([this] { popAction(); }); // the drag back goes this way too
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(back, this));

    m_shopCartButton = new LSCartButton;
    m_shopCartButton->setObjectName(QStringLiteral("shopDetailCart"));
    m_shopCartButton->setFlat(true);
    m_shopCartButton->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    m_shopCartButton->setIcon(QIcon(Image::named(QStringLiteral("shopDetail_gwc"))));
    m_shopCartButton->setIconSize(QSize(30, 30));
    m_shopCartButton->resize(40, 44);
    BarButtonItem* cart = BarButtonItem::withCustomView(m_shopCartButton, this);
    cart->setProperty("barFrame", QRect(-42, 0, 40, 44));
    navigationItem()->setRightBarButtonItem(cart);
}

// --- the purchase state ---

bool LSShopViewController::quotaUsedUp(const QVariant& limitCount) {
    return ProductPurchaseLook::quotaUsedUp(limitCount);
}

// --- the quota ---

void LSShopViewController::getProductLimitCount(const QString& skuCode, const QString& activitiesId) {
    m_requests->askQuota(skuCode, activitiesId, [this](const QString& limitCount) {
        m_dataDic.insert(QStringLiteral("limitCount"), limitCount);
        layoutProductView(m_dataDic);
    });
}

// --- the bar ---

void LSShopViewController::reloadSell() {
    m_strip->hideOver();
    m_bar->offerSameType();
}

void LSShopViewController::reloadDown() {
    m_strip->hideOver();
    m_bar->offerSameTypeOffShelf();
}

void LSShopViewController::countdownRanOut() {
    const QPointer<LSShopViewController> self(this);
    Timer::after(kReloadDelay, this, [self] {
        if (self) self->getSportsDescription();
    });
}

void LSShopViewController::layoutProductView(const QVariantMap& record) {
    m_strip->paintBackgrounds();
    // Each layout starts from a bar that buys: a product that was sold out or off the shelf when
    // the page last showed it may be for sale now.
    m_bar->offerBuy();
    const ProductPurchaseLook look = ProductPurchaseLook::of(
        m_shopType, record, quotaUsedUp(m_dataDic.value(QStringLiteral("limitCount"))));
    if (look.badge.isEmpty())
        m_strip->hideBadge();
    else
        m_strip->showBadge(look.badge.constData());
    if (look.discount) m_strip->showDiscount(*look.discount);
    if (look.timeStripShown) m_strip->setTimeStripShown(*look.timeStripShown);
    if (look.countdownShown) m_strip->setCountdownShown(*look.countdownShown);
    if (!look.timeIcon.isEmpty()) m_strip->setTimeIcon(look.timeIcon.constData());
    if (look.over && look.over->isEmpty()) m_strip->hideOver();
    if (look.over && !look.over->isEmpty()) m_strip->showOver(look.over->constData());
    if (look.offer == ProductPurchaseLook::Offer::SameType) reloadSell();
    if (look.offer == ProductPurchaseLook::Offer::SameTypeOffShelf) reloadDown();
    if (look.buttons == ProductPurchaseLook::Buttons::All) m_bar->showAllButtons();
    if (look.buttons == ProductPurchaseLook::Buttons::Status)
        m_bar->showStatus(look.status, look.statusColour, look.statusIcon);
    if (look.countdown) m_strip->startCountdown(*look.countdown);
    placePageIndicator();
}

// --- the choice row, add to cart and buy now: the bottom bar's ---

void LSShopViewController::clickToSelectType() {
    m_bar->clickToSelectType();
}

void LSShopViewController::addToCart(QAbstractButton*) {
    m_bar->addToCart();
}

void LSShopViewController::click(QAbstractButton*) {
    m_bar->click();
}

// --- similar goods, the call menu, pictures, reviews ---

void LSShopViewController::showOtherProducts(QAbstractButton*) {
    ProductListLink::showSameType(this, m_dataDic);
}

void LSShopViewController::askOnlineClick() {
    Item item;
    item.setIcon(kPhoneIcon);
    item.setTitle(m_phoneStr);
    m_listData = {item};
    if (m_sheet) m_sheet->deleteLater();
    m_sheet = new PicAndTextActionSheet(m_listData, QString());
    m_sheet->setDelegate(this);
    m_sheet->showInView(view());
}

void LSShopViewController::didSelectIndex(qint64 index) {
    if (index < 0 || index >= m_listData.size()) return;
    const QString number = m_listData.at(index).title();
    // The platform's dialer offers the call (in place of a web view of no size).
    if (!number.isEmpty()) Dialer::shared()->openURL(QStringLiteral("tel:%1").arg(number));
}

void LSShopViewController::showDetailView() {
    NavigationController* nav = navigationController();
    if (!nav) return;
    auto* pictures = new LSProductDetailController;
    pictures->setImageUrls(m_imageArray);
    pictures->setTelNum(m_phoneStr);
    pictures->setShopDetail(this);
    pictures->setProductId(Values::text(m_dataDic, "productId"));
    pictures->setActivitId(Foundation::textOf(m_activitiesId));
    nav->pushViewController(pictures, true);
}

CartChangeGate* LSShopViewController::cartGate() {
    return m_cartGate->gate();
}

void LSShopViewController::clickComment() {
    NavigationController* nav = navigationController();
    if (!nav) return;
    nav->pushViewController(LSEvaluateController::initWithProductID(Foundation::textOf(m_productId)), true);
}

// --- the quantity field ---

bool LSShopViewController::textField(QLineEdit* field, int, int, const QString& replacementString) {
    return ProductBuyBar::textField(field, replacementString);
}

void LSShopViewController::textFieldDidEndEditing(QLineEdit* field) {
    ProductBuyBar::textFieldDidEndEditing(field);
}

// --- helpers no page calls ---

QString LSShopViewController::dateFormMatChange(const QString& time) {
    const QDateTime parsed = DateFormatter::parse(time, kTimeFormat);
    return parsed.isValid() ? DateFormatter::format(parsed, QStringLiteral("MM月dd日 HH点")) : QString();
}

QString LSShopViewController::configWithAttributeStr(const QString& text) {
    const qsizetype split = qMax<qsizetype>(0, text.size() - 3);
    return text.left(split).toHtmlEscaped() +
           QStringLiteral("<span style=\"color:#333333\">%1</span>").arg(text.mid(split).toHtmlEscaped());
}

void LSShopViewController::configLineView(QWidget* line) {
    ShopDetailViews::hairline(line);
}
