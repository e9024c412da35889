/*
 * Shows one service product with its pictures, price, remark and description pictures, and changes
 * its count in the merchant's cart on the server. The details load once, as the view loads, while
 * the cart lines are read through the cart gate on each appearance. A plus or minus passes the
 * gate, goes to the server, and only on success alters the local figures. m_goods is this
 * product's single goods object: the price row, the chosen lines and the totals work on it, so
 * cart reads update it in place and never replace it.
 */
#include "CS_productDetViewController.h"

#include "CS_containerViewController.h"
#include "CS_goodsNameCell.h"
#include "CS_shangImgViewCell.h"
#include "CS_shopNumTableViewCell.h"
#include "MenuItemCell.h"
#include "OrderDetailListView.h"
#include "ShopCartView.h"
#include "mall/member/MallPageSupport.h"
#include "mall/order/LSGoodsViewController.h"
#include "mall/order/Mall_ShopCarViewController.h"
#include "mall/order/newSubmitOrderViewController.h"
#include "net/AppHTTPClient.h"
#include "net/FailedRequest.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/ServerAddress.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/services/RemoteImageLoader.h"
#include "platform/services/RemoteImageSizes.h"
#include "platform/ui/controls/GestureRecognizer.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/PageControl.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/StatusBar.h"
#include "platform/ui/views/Window.h"
#include "shell/LSClassIfication.h"
#include "shell/PVAppDelegate.h"
#include "ui/C_lableHight.h"
#include "ui/StatusMessage.h"
#include "ui/StrikeThroughLabel.h"
#include "ui/UIAlertTool.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRegion>
#include <QUrl>
#include <algorithm>

namespace {
const QString kDetailRefused = QStringLiteral("获取失败");
const QString kDetailFailed = QStringLiteral("网络异常");
const QString kChangeFailed = QStringLiteral("操作失败");
const QString kClosureCustomMessage = QStringLiteral("当前商户处于停业修整中，暂不能提交定制化服务需求！");
constexpr int kFlyingSide = 20;

// Server address and path are joined as they are, with no separator added, so an empty path yields
// the bare server address.
QUrl imageAddress(const QString& path) {
    return QUrl(ServerAddress::imageServer() + path);
}
} // namespace

CS_productDetViewController::CS_productDetViewController(QObject* parent)
    : PVBaseViewController(parent) {}

CS_productDetViewController::~CS_productDetViewController() {
    // The table is cut off from the page first, so that nothing it does while the view is torn
    // down can call back into a page that is being destroyed.
    if (m_shangTable) {
        m_shangTable->setDataSource(nullptr);
        m_shangTable->setDelegate(nullptr);
    }
    // The overlay bar hangs on the window and not in the page's view, so the page has to delete it
    // itself.
    delete m_navView;
}

bool CS_productDetViewController::isClosure() const {
    // Only this one status closes the merchant; a missing or different value counts as open.
    return m_storeStatus == MenuItemCell::kClosure;
}

void CS_productDetViewController::showClosureAlert(const QString& message) {
    UIAlertTool::shared()->showAlertView(this, MenuItemCell::kClosureTitle, message, QStringLiteral("确定"),
                                         QString(), {}, {});
}

QString CS_productDetViewController::remarkOf(const QVariantMap& record) {
    const QVariant value = record.value(QStringLiteral("remark"));
    // Null, numbers and other types read as no remark, which also removes the remark row from the
    // table.
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// Sorts the reply into three outcomes: a code other than Success returns the untouched Detail, a
// Success whose data is no map is Unread, and a map is Read. Only the last one fills the record,
// pictures and descriptions.
CS_productDetViewController::Detail CS_productDetViewController::detailIn(const QVariant& reply) {
    Detail detail;
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return detail;
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    if (!MallPageSupport::isMap(data)) {
        detail.outcome = Detail::Outcome::Unread;
        return detail;
    }
    detail.outcome = Detail::Outcome::Read;
    detail.record = data.toMap();
    // Every piece between commas is a picture, empty ones too; a value that is no text is none.
    const QVariant pictures = detail.record.value(QStringLiteral("detailImgs"));
    // "a.jpg,,b.jpg" gives three entries, the middle one being the server address alone. The
    // header therefore has as many pages as there are pieces.
    if (pictures.typeId() == QMetaType::QString)
        for (const QString& piece : pictures.toString().split(u','))
            detail.pictures << ServerAddress::imageServer() + piece;
    const QVariant description = detail.record.value(QStringLiteral("description"));
    if (MallPageSupport::isList(description)) detail.descriptions = description.toList();
    return detail;
}

QString CS_productDetViewController::salesText(const QVariantMap& record) {
    return QStringLiteral("已售%1份").arg(Numbers::saturatedInteger(record.value(QStringLiteral("sales"))));
}

// Prices arrive in fen and are shown in yuan, so 1250 fen stands for 12.5 yuan. The unit is a text
// of its own beside the current price but part of the struck-through original price.
CS_productDetViewController::PriceTexts CS_productDetViewController::priceTexts(const QVariantMap& record) {
    const QString unit = Foundation::textOf(record.value(QStringLiteral("unit")));
    return {QStringLiteral("¥") + Money::fromFen(record, "price").yuanText(),
            QStringLiteral("/") + unit,
            QStringLiteral("￥") + Money::fromFen(record, "marketPrice").yuanText() +
                QStringLiteral("/") + unit};
}

QUrl CS_productDetViewController::descriptionPicture(const QVariantMap& entry) {
    return imageAddress(Foundation::textOf(entry.value(QStringLiteral("image"))));
}

// Turns cart lines into the list of chosen goods and refreshes `own` along the way. With A chosen
// at 2 units and `own` not chosen at 3, the result holds only A, while `own` still takes count 3
// so that its row can show it.
GoodsModelList CS_productDetViewController::chosenLines(const QVariantList& items, const GoodsModelPtr& own) {
    GoodsModelList chosenLines;
    // Start from nothing in the cart: if no line names this product, these values stand and an old
    // count does not survive the read.
    own->orderCount = 0;
    own->isSelected = false;
    for (const QVariant& entry : items) {
        const QVariantMap item = entry.toMap();
        const bool chosen = CS_containerViewController::isChosen(item.value(QStringLiteral("selected")));
        auto line = std::make_shared<GoodsModel>();
        line->goodsID = Foundation::textOf(item.value(QStringLiteral("productId")));
        line->cartID = Foundation::textOf(item.value(QStringLiteral("id")));
        line->goodsIcon = Foundation::textOf(item.value(QStringLiteral("listImg")));
        line->goodsName = Foundation::textOf(item.value(QStringLiteral("productName")));
        line->goodsSalePrice = Money::fromFen(item, "productPrice");
        line->goodsDesc = Foundation::textOf(item.value(QStringLiteral("description")));
        line->goodsUnit = Foundation::textOf(item.value(QStringLiteral("productUnit")));
        line->orderCount =
            Numbers::clampToInt(Numbers::saturatedInteger(item.value(QStringLiteral("buyNumber"))));
        line->isSelected = chosen;
        // The line for this product is swapped for `own` itself, not a copy.
        // m_orderArray.contains(m_goods) compares pointers, so a separate object with the same id
        // would be missed there and the product could be listed twice.
        if (CS_containerViewController::sameId(line->goodsID, own->goodsID)) {
            own->cartID = line->cartID;
            own->orderCount = line->orderCount;
            own->isSelected = chosen;
            line = own;
        }
        // This comes after the update of `own`, because an unselected line still has to pass on
        // its count.
        if (!chosen) continue;
        // Of several chosen lines for one product the first stays, and the server's order is kept.
        const bool known =
            std::any_of(chosenLines.cbegin(), chosenLines.cend(), [&line](const GoodsModelPtr& listed) {
                return CS_containerViewController::sameId(listed->goodsID, line->goodsID);
            });
        if (!known) chosenLines.append(line);
    }
    return chosenLines;
}

// A value of the details as text; before they arrive (or without it) the opener's value, so that
// a request never carries an empty id.
QString CS_productDetViewController::detailText(const char* key, const QString& fallback) const {
    // An empty text counts as missing, so a record that holds the key without a value also gives
    // the opener's value.
    const QString text = Foundation::textOf(m_storeDic.value(QLatin1String(key)));
    return text.isEmpty() ? fallback : text;
}

// --- the page ---

void CS_productDetViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::size());
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(QColor::fromRgbF(0.973f, 0.973f, 0.973f)));
    // The table ends where the basket bar begins, so its last row is not hidden behind the bar.
    m_shangTable = new TableView(view);
    m_shangTable->setObjectName(QStringLiteral("shangTable"));
    m_shangTable->setGeometry(0, 0, view->width(), view->height() - ShopCartView::kHeight);
    setView(view);
}

void CS_productDetViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    const int width = view()->width();
    const int height = view()->height();
    m_shangTable->setDataSource(this);
    m_shangTable->setDelegate(this);
    m_shangTable->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_productImageList.clear();

    m_shopCartView =
        new ShopCartView(QRect(0, height - ShopCartView::kHeight, width, ShopCartView::kHeight), view());
    m_shopCartView->setParent(view());
    m_shopCartView->show();
    connect(m_shopCartView->payButton(), &QPushButton::clicked, this,
            &CS_productDetViewController::submitAction);
    connect(m_shopCartView->dingZhiButton(), &QPushButton::clicked, this,
            &CS_productDetViewController::dingZhiAction);
    connect(m_shopCartView->shopCartBtn(), &QPushButton::clicked, this,
            &CS_productDetViewController::shopCartClicked);
    m_shopCartView->setOrderArray({});

    // The factories return the base type, hence the casts. The identifiers must match those
    // cellForRowAtIndexPath asks for, since it casts each dequeued cell straight to its class.
    m_shangTable->registerCellFactory(CS_goodsNameCell::kIdentifier, [] {
        return static_cast<TableViewCell*>(
            Nib::load<CS_goodsNameCell>(QLatin1String(CS_goodsNameCell::kNibName)));
    });
    m_shangTable->registerCellFactory(CS_shopNumTableViewCell::kIdentifier, [] {
        return static_cast<TableViewCell*>(
            Nib::load<CS_shopNumTableViewCell>(QLatin1String(CS_shopNumTableViewCell::kNibName)));
    });
    m_shangTable->registerCellFactory(CS_shangImgViewCell::kIdentifier, [] {
        return static_cast<TableViewCell*>(
            Nib::load<CS_shangImgViewCell>(QLatin1String(CS_shangImgViewCell::kNibName)));
    });
    m_shangTable->registerCellFactory(kRemarkIdentifier, [] {
        return new TableViewCell(TableViewCell::Style::Default, kRemarkIdentifier);
    });

    // The page's own goods line stands for this product among the chosen lines.
    if (!m_goods) {
        // An opener may hand in its own goods object, which then carries count and price here;
        // without one a bare line with only the product id is made.
        m_goods = std::make_shared<GoodsModel>();
        m_goods->goodsID = m_pidStr;
    }
    m_shopCartView->setBadgeValue(m_totalOrders);
    const QString productId = m_goods->goodsID;
    // Any line with this product's id is taken out and m_goods is put at the end. The opener's
    // list may hold a different object for the same product, and counting on both would split the
    // figures. Null entries are left alone.
    m_orderArray.erase(std::remove_if(m_orderArray.begin(), m_orderArray.end(),
                                      [&productId](const GoodsModelPtr& line) {
                                          return line &&
                                                 CS_containerViewController::sameId(line->goodsID, productId);
                                      }),
                       m_orderArray.end());
    m_orderArray.append(m_goods);
    // The opener's chosen lines and totals are shown straight away and stand until the first cart
    // read replaces them.
    m_shopCartView->setOrderArray(m_orderArray);
    m_shopCartView->setTotalPrice(m_totalPrice);
    // The gate reads the cart through loadShopCart and learns the result from `settled`. It has to
    // exist before viewWillAppear, which asks it for a refresh.
    m_cartGate = new CartChangeGate(
        this, [this](CartChangeGate::Settled settled) { loadShopCart(std::move(settled)); });
    loadDetail();

    // The header starts as an empty view of full height, so the rows below do not move when
    // buildHeader fills it later.
    m_headView = new QWidget;
    m_headView->setObjectName(QStringLiteral("headView"));
    m_headView->resize(width, kHeaderHeight);
    m_shangTable->setTableHeaderView(m_headView);
}

void CS_productDetViewController::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    StatusBar::shared()->setStyle(StatusBar::Style::Default);
    NavigationController* navigation = navigationController();
    if (navigation) {
        navigation->setNavigationBarHidden(true);
        QWidget* navigationView = navigation->view();
        // The height is taken with the navigation bar hidden and kept for viewWillDisappear, which
        // sets the navigation view back to it.
        m_navHeight = navigationView->height();
        navigationView->setGeometry(0, 0, navigationView->width(), m_navHeight);
    }
    // A bar left from an earlier appearance is removed before a new one is laid over the window,
    // so two never lie on top of each other.
    delete m_navView;
    m_navView = makeNavView();
    if (PVAppDelegate* app = getAppDelegate())
        if (Window* window = app->window()) window->addOverlay(m_navView);
    // The basket as the server holds it, whichever way the page came (back) on top.
    m_cartGate->refresh();
}

void CS_productDetViewController::viewWillDisappear(bool animated) {
    PVBaseViewController::viewWillDisappear(animated);
    StatusBar::shared()->setStyle(StatusBar::Style::Default);
    NavigationController* own = navigationController();
    // The stack to restore is the one in the selected tab if there is one, otherwise the page's
    // own; the two differ when the tab changes as the page leaves.
    NavigationController* selected = own;
    if (TabBarController* tabs = tabBarController())
        if (auto* tabNavigation = qobject_cast<NavigationController*>(tabs->selectedViewController()))
            selected = tabNavigation;
    if (selected) {
        // The width comes from the page's own stack when it still has one. A m_navHeight of 0
        // means nothing was measured, and the present height is kept.
        const int width = own ? own->view()->width() : selected->view()->width();
        selected->view()->setGeometry(0, 0, width,
                                      m_navHeight > 0 ? m_navHeight : selected->view()->height());
        selected->setNavigationBarHidden(false);
    }
    // Its back button may be what led here: the bar goes once the tap has been handled.
    if (m_navView) {
        m_navView->hide();
        m_navView->deleteLater();
        m_navView = nullptr;
    }
    // The opener gets the units and total as they stand whenever the page goes out of view, also
    // when another page is pushed over it.
    if (m_returnOrderAndPrice) m_returnOrderAndPrice(m_totalOrders, m_totalPrice);
}

// The see-through bar over the top of the pictures: a 20-point strip and a 44-point bar, each
// white at 12 %, with the back button.
QWidget* CS_productDetViewController::makeNavView() {
    const int width = Screen::width();
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("navView"));
    bar->setGeometry(0, 0, width, kOverlayHeight);
    // Both parts are children of the bar and go with it. Alpha 31 of 255 is about 12 %, and
    // WA_StyledBackground is needed for a plain QWidget to paint its style sheet background.
    const auto strip = [bar, width](int y, int height) {
        auto* part = new QWidget(bar);
        part->setAttribute(Qt::WA_StyledBackground);
        part->setStyleSheet(QStringLiteral("QWidget { background: rgba(255, 255, 255, 31); }"));
        part->setGeometry(0, y, width, height);
        return part;
    };
    strip(0, 20);
    // The clear top strip covers y 0 to 20 and the button's strip 20 to 64; the 40-point button
    // sits 2 points inside the latter.
    QWidget* navigationBar = strip(20, 44);
    auto* back = new QPushButton(navigationBar);
    back->setObjectName(QStringLiteral("navBackButton"));
    back->setGeometry(0, 2, 40, 40);
    back->setFlat(true);
    back->setFocusPolicy(Qt::NoFocus);
    back->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    back->setIcon(QIcon(Image::named(QStringLiteral("shopDetail_fanHui"))));
    back->setIconSize(QSize(40, 40));
    connect(back, &QPushButton::clicked, this, &CS_productDetViewController::goBack);
    setBackAction([this] { goBack(); }); // the drag back goes this way too
    return bar;
}

void CS_productDetViewController::goBack() {
    // A busy display belonging to this page is taken down first, so it does not stay over the page
    // below.
    ProgressHUD::dismiss(this);
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    navigation->popViewControllerAnimated(true);
    // The bar was hidden for this page alone, so the stack gets it back for the page now on top.
    navigation->setNavigationBarHidden(false);
}

// --- the details ---

void CS_productDetViewController::loadDetail() {
    // The reply may come after the page has gone, so the callback holds a QPointer and does
    // nothing once it is null.
    const QPointer<CS_productDetViewController> self(this);
    HttpTask* request = LSClassIfication::getSportsDescription(
        kDetailPath,
        {{QStringLiteral("pid"), m_pidStr},
         {QStringLiteral("pName"), m_pNameStr},
         {QStringLiteral("mName"), m_mNameStr}},
        [self](const QVariant& reply, const FailedRequest& failure) {
            if (!self) return;
            if (!failure.isFailure()) {
                self->detailReply(reply);
            } else if (failure.error.isCancelled()) {
                // The resident gave up waiting: the page stays.
                ProgressHUD::dismiss(self);
            } else {
                // A failed load only shows a message; m_hasDetail stays false, so the price row
                // keeps its texts blank.
                ProgressHUD::showError(kDetailFailed, MallPageSupport::kErrorSeconds);
            }
        });
    // The request is handed to the busy display, so giving up the wait can cancel it; that case
    // returns above as a cancelled error.
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

// A refused or unreadable reply leaves the page's data untouched. Only a record that was read
// fills the name, price and remark rows, the header and the description rows.
void CS_productDetViewController::detailReply(const QVariant& reply) {
    const Detail detail = detailIn(reply);
    if (detail.outcome == Detail::Outcome::Refused) {
        ProgressHUD::showError(kDetailRefused, MallPageSupport::kErrorSeconds);
        return;
    }
    if (detail.outcome == Detail::Outcome::Unread) {
        StatusMessage::show(MallPageSupport::kUpdating);
        return;
    }
    m_storeDic = detail.record;
    m_hasDetail = true;
    m_productImageList << detail.pictures;
    buildHeader();
    m_descArr = detail.descriptions;
    // Besides the heights this redraws the table and ends the busy display, on both of its ways
    // out, so a successful load depends on it for both.
    loadDescriptionHeights();
    // The count is set after buildHeader because that call deletes the old page control and makes
    // a new one.
    m_pageControl->setNumberOfPages(int(m_productImageList.size()));
}

// Lays the pictures side by side, each as wide as the header, in a paging strip. The old strip is
// deleted first together with its picture labels, so a rebuild starts clean of earlier pictures
// and taps.
void CS_productDetViewController::buildHeader() {
    const int width = m_headView->width();
    delete m_scroView;
    m_scroView = new ScrollView(m_headView);
    m_scroView->setObjectName(QStringLiteral("scroView"));
    m_scroView->setGeometry(0, 0, width, kHeaderHeight);
    for (int i = 0; i < m_productImageList.size(); ++i) {
        auto* picture = new QLabel(m_scroView->contentView());
        picture->setObjectName(QStringLiteral("headerPicture%1").arg(i));
        picture->setScaledContents(true);
        picture->setGeometry(i * width, 0, width, kHeaderHeight);
        RemoteImageLoader::shared()->setImageWithURL(picture, QUrl(m_productImageList.at(i)),
                                                     Image::named(QStringLiteral("producXPlayHimg")));
        // The recognizer belongs to the picture label and goes with it when the strip is rebuilt.
        new TapGestureRecognizer(picture, [this](GestureRecognizer*) { didSelect(); });
    }
    // The content is one header width per picture: three pictures at width 375 make 1125, and
    // paging stops at 0, 375 and 750.
    m_scroView->setContentSize(QSizeF(qreal(width) * m_productImageList.size(), kHeaderHeight));
    m_scroView->setPagingEnabled(true);
    m_scroView->setShowsHorizontalScrollIndicator(false);
    m_scroView->setDelegate(this);
    m_scroView->show();
    delete m_pageControl;
    // Made after the strip, so it lies above it as the later sibling and its dots stay visible
    // over the pictures.
    m_pageControl = new PageControl(m_headView);
    m_pageControl->setObjectName(QStringLiteral("pageControl"));
    m_pageControl->setGeometry(0, 222, 80, 20);
    m_pageControl->setCurrentPageIndicatorTintColor(MallPageSupport::kAccent);
    m_pageControl->setPageIndicatorTintColor(Qt::gray);
    m_pageControl->show();
}

void CS_productDetViewController::scrollViewDidEndDecelerating(ScrollView* scrollView) {
    // Scrolling of the description table or of any other view must not move the picture dots.
    if (scrollView != m_scroView || !m_pageControl) return;
    // An offset of 750 at a screen width of 375 selects page 2, the third picture, as pages count
    // from 0.
    m_pageControl->setCurrentPage(int(scrollView->contentOffset().x() / Screen::width()));
}

// Every description row is as high as its picture at the window's width. Until the last height is
// known the rows count 370 (as a picture that did not load), so a redraw in between (the cart
// lines may come first) reads a height for each row.
void CS_productDetViewController::loadDescriptionHeights() {
    // One height per description from the start, so rows and heights agree even if the table is
    // redrawn before the sizes arrive.
    m_imageViewHeights = QList<qreal>(m_descArr.size(), kFailedPictureHeight);
    // Without descriptions no size request is made, so the redraw and the end of the busy display
    // have to happen here.
    if (m_descArr.isEmpty()) {
        m_shangTable->reloadData();
        ProgressHUD::dismiss(this);
        return;
    }
    // The addresses follow the order of m_descArr, because the sizes are matched to the rows by
    // position.
    QList<QUrl> addresses;
    for (const QVariant& entry : std::as_const(m_descArr))
        addresses << descriptionPicture(entry.toMap());
    const QPointer<CS_productDetViewController> self(this);
    RemoteImageSizes::load(addresses, this, [self](const QList<QSize>& sizes) {
        if (!self) return;
        const qreal windowWidth = Screen::width();
        // Both lists bound the loop, so a different number of sizes cannot write past the heights.
        for (qsizetype i = 0; i < sizes.size() && i < self->m_imageViewHeights.size(); ++i) {
            const QSize size = sizes.at(i);
            // A 600 by 300 picture at window width 375 gets 300 × (375 / 600) = 187.5. An invalid
            // size or zero width keeps the fallback height and avoids dividing by zero.
            if (size.isValid() && size.width() > 0)
                self->m_imageViewHeights[i] = size.height() * (windowWidth / size.width());
        }
        self->m_shangTable->reloadData();
        ProgressHUD::dismiss(self);
    });
}

// --- the merchant's cart lines: the basket ---

void CS_productDetViewController::loadShopCart(const CartChangeGate::Settled& settled) {
    // Reads this merchant's lines for the current user and village. Each outcome that reaches a
    // living page reports to `settled`, since the gate waits for that report before it treats the
    // lines as known.
    const QVariantMap body = IdentityFields::mallUserAndVillageNow(
        {{QStringLiteral("selectedType"), QStringLiteral("-1")}, {QStringLiteral("merchantId"), m_merchID}});
    const QPointer<CS_productDetViewController> self(this);
    AppHTTPClient::sharePravoCookie()->postMethod(
        CS_containerViewController::kCartPath, body,
        [self, settled](const QVariant& reply) {
            if (self) self->cartLinesReply(reply, settled);
        },
        [self, settled](const QString&) {
            if (!self) return;
            // The gate hears of the failure before the message is shown, so the basket no longer
            // counts as known and checkout stays held back.
            settled(false);
            ProgressHUD::showError(MallPageSupport::kNetworkError, MallPageSupport::kErrorSeconds);
        },
        false);
}

void CS_productDetViewController::cartLinesReply(const QVariant& reply,
                                                 const CartChangeGate::Settled& settled) {
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    const int code = ReplyEnvelope::code(reply);
    // A JSON null is an empty basket, as on the merchant page; a reply without "data" is read by
    // its code.
    if (Foundation::isNull(data) || code == ReplyEnvelope::Success) {
        // A null or missing record becomes an empty list, which empties the chosen lines and sets
        // this product's count and the totals to zero.
        const QVariantList items = Values::list(data.toMap(), "items");
        loadOrderArray(items);
        judgeIsSelectOrNoSelectWith(items);
        // The gate is released last, when lines, count and totals all come from this reply; a
        // change let through earlier would be overwritten by it.
        settled(true);
        return;
    }
    // The figures on screen stay as they were, but the gate is told that they are not confirmed,
    // whichever failure this is.
    settled(false);
    if (code == ReplyEnvelope::LoginTakenOver) {
        ProgressHUD::dismiss(this);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, true);
        return;
    }
    ProgressHUD::showError(CS_containerViewController::kCartFailed, MallPageSupport::kErrorSeconds);
}

// The chosen lines are the chosen cart lines, in their order; this product's line is the page's
// own goods, which takes the line's count and choice (count 0 and not chosen without one).
void CS_productDetViewController::loadOrderArray(const QVariantList& items) {
    // m_goods is updated inside this call, so the table redraw below already shows the new count
    // in the price row.
    m_orderArray = chosenLines(items, m_goods);
    m_shopCartView->detailListView()->setObjects(m_orderArray);
    m_shangTable->reloadData();
}

// The totals come from the raw cart lines and replace whatever the page had counted itself, so
// local differences end with each read.
void CS_productDetViewController::judgeIsSelectOrNoSelectWith(const QVariantList& items) {
    const auto [count, total] = CS_containerViewController::selectedTotals(items);
    m_totalOrders = count;
    m_totalPrice = total;
    showTotals();
}

// The bar keeps its own copies of count, lines and total, so every change of the three fields has
// to end here.
void CS_productDetViewController::showTotals() {
    m_shopCartView->setBadgeValue(m_totalOrders);
    m_shopCartView->setOrderArray(m_orderArray);
    m_shopCartView->setTotalPrice(m_totalPrice);
}

// --- plus and minus ---

void CS_productDetViewController::addInShopingCar() {
    // Login comes first, then the closure check, and only then the gate, so a refused tap does not
    // open a change that nobody would end.
    if (isGoToLoginVC()) return;
    if (isClosure()) {
        showClosureAlert(MenuItemCell::kClosureBuyMessage);
        return;
    }
    // One change runs at a time. The running flag is tested before begin(), so a second tap does
    // not reach the gate, and a tap the gate turns away is dropped.
    if (m_cartRequestRunning || !m_cartGate->begin()) return;
    // The flight starts with the tap and does not wait for the server; the figures change only in
    // cartChanged, after the server has accepted.
    flyToBasket();
    changeCart(1);
}

// There is no closure check here: units can still be taken out of the cart of a closed merchant.
void CS_productDetViewController::custFromShopingCar() {
    if (isGoToLoginVC()) return;
    if (m_cartRequestRunning || !m_cartGate->begin()) return;
    changeCart(-1);
}

// Sends a round label from the plus button to the basket button, both mapped into the page's view.
// The page owns the label until animationDidFinishWithView deletes it.
void CS_productDetViewController::flyToBasket() {
    auto* flying = new QLabel(view());
    flying->setObjectName(QStringLiteral("shopAnimationView"));
    flying->setPixmap(Image::named(QStringLiteral("ShopAnimationImg")));
    flying->setScaledContents(true);
    flying->resize(kFlyingSide, kFlyingSide);
    flying->setMask(QRegion(0, 0, kFlyingSide, kFlyingSide, QRegion::Ellipse));
    flying->show();
    // The plus button is known only once the price row has been drawn; without it the flight
    // starts at the view's top left corner.
    QPointF from;
    if (m_addBtn && m_productNameView)
        from = m_productNameView->mapTo(view(), m_addBtn->geometry().topLeft());
    QPushButton* basket = m_shopCartView->shopCartBtn();
    const QPointF to = m_shopCartView->mapTo(view(), basket->geometry().topLeft());
    ThrowLineTool* tool = ThrowLineTool::sharedTool();
    // The throwing tool is shared between pages, so this page names itself as delegate before each
    // throw.
    tool->setDelegate(this);
    tool->throwObject(flying, from, to);
}

void CS_productDetViewController::animationDidFinishWithView(QWidget* view) {
    delete view;
    m_shopCartView->bounceShopCartBtn();
}

// Sends one unit more or less to the server. The caller must have passed the gate's begin(), and
// each reply or failure here ends that change with accepted() or unsettled().
void CS_productDetViewController::changeCart(int step) {
    m_cartRequestRunning = true;
    ProgressHUD::show();
    // buyNumber is the difference and not the new count, so repeating a request whose answer was
    // lost could count twice; that is why such cases read the cart again.
    const QVariantMap fields = IdentityFields::mallUserAndVillageNow(
        {{QStringLiteral("productId"), detailText("id", m_pidStr)},
         {QStringLiteral("merchantId"), detailText("merchantId", m_merchID)},
         {QStringLiteral("buyNumber"), step > 0 ? QStringLiteral("1") : QStringLiteral("-1")}});
    const QPointer<CS_productDetViewController> self(this);
    AppHTTPClient::sharePravoCookie()->postMethod(
        MenuItemCell::kAddPath, fields,
        [self, step](const QVariant& reply) {
            if (!self) return;
            // The flag is cleared ahead of the outcome handling, whichever way the reply goes, or
            // later taps would stay blocked.
            self->m_cartRequestRunning = false;
            const int code = ReplyEnvelope::code(reply);
            if (code == ReplyEnvelope::Success) {
                ProgressHUD::dismiss(self);
                // The local figures are updated before the gate is told, so the next change or
                // read starts from finished values.
                self->cartChanged(step);
                self->m_cartGate->accepted();
            } else if (code == ReplyEnvelope::LoginTakenOver) {
                ProgressHUD::dismiss(self);
                // With the login taken over by another device, the new read waits for the next
                // change, and the resident sees the login alert first.
                self->m_cartGate->unsettled(CartChangeGate::ReadAgain::AtNextChange);
                UIAlertTool::showLoginOutAlertView(self, {}, {}, true);
            } else {
                ProgressHUD::showError(kChangeFailed, 1.0);
                self->m_cartGate->unsettled();
            }
        },
        [self](const QString&) {
            if (!self) return;
            self->m_cartRequestRunning = false;
            ProgressHUD::showError(kChangeFailed, 1.0);
            // The server may have taken the change although its answer never came, so the count on
            // screen is in doubt and the gate is told so.
            self->m_cartGate->unsettled();
        },
        false);
}

// The server took one unit more or less: the page works out its figures itself.
void CS_productDetViewController::cartChanged(int step) {
    // The count is altered before the totals, so the branches below work with the number of units
    // after the change.
    GoodsModel& goods = *m_goods;
    goods.orderCount += step;
    goods.goodsStock -= step;
    // The price row's controls are updated directly, without reloading the table. They are null
    // until that row has been drawn, hence the checks here and below.
    if (m_buyNumLable) m_buyNumLable->setText(QString::number(goods.orderCount));
    if (step > 0) {
        if (m_custBtn) {
            MallPageSupport::setButtonImage(m_custBtn, QStringLiteral("jian_sj"));
            m_custBtn->show();
        }
        if (m_addBtn) MallPageSupport::setButtonImage(m_addBtn, QStringLiteral("add"));
        // A selected line adds one unit. An unselected one enters with all its units: at 5 yuan
        // and going from 2 to 3 units, the totals gain 15 yuan and 3, and the line counts as
        // selected afterwards.
        if (goods.isSelected) {
            m_totalPrice += goods.goodsSalePrice;
            m_totalOrders += 1;
        } else {
            m_totalPrice += goods.goodsSalePrice * goods.orderCount;
            m_totalOrders += goods.orderCount;
            goods.isSelected = true;
        }
        // The comparison is by pointer, which works because chosenLines and viewDidLoad both put
        // m_goods itself into the list.
        if (!m_orderArray.contains(m_goods)) {
            m_orderArray.append(m_goods);
            if (isBuyAgain()) m_cartGate->refresh(); // once this change has ended
        }
    } else {
        if (m_addBtn) MallPageSupport::setButtonImage(m_addBtn, QStringLiteral("jia_sj"));
        if (m_custBtn) MallPageSupport::setButtonImage(m_custBtn, QStringLiteral("sub"));
        // At zero the row looks as cellForRowAtIndexPath would draw it: no minus button and no
        // number.
        if (goods.orderCount <= 0) {
            if (m_custBtn) m_custBtn->hide();
            if (m_buyNumLable) m_buyNumLable->clear();
        }
        // A selected line loses one unit. An unselected one going from 3 to 2 becomes selected and
        // adds its remaining 2 units to the totals; if nothing remains, the totals stay as they
        // are.
        if (goods.isSelected) {
            m_totalPrice -= goods.goodsSalePrice;
            m_totalOrders -= 1;
        } else if (goods.orderCount > 0) {
            if (!m_orderArray.contains(m_goods)) m_orderArray.append(m_goods);
            m_totalPrice += goods.goodsSalePrice * goods.orderCount;
            m_totalOrders += goods.orderCount;
            goods.isSelected = true;
        }
        // Removal comes last, after the totals have been settled, so that an emptied product is
        // not handed to checkout.
        if (goods.orderCount <= 0) m_orderArray.removeAll(m_goods);
    }
    showTotals();
}

// --- the basket bar ---

// The cart page; back from it (by its back button or the drag) the page reads the basket again as
// it shows, so it needs no figures handed back.
void CS_productDetViewController::shopCartClicked() {
    if (isGoToLoginVC()) return;
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    auto* cart = new Mall_ShopCarViewController;
    // The merchant id of the details is preferred; before they arrive the opener's id is used, so
    // the cart page can open at once.
    cart->setMerchID(detailText("merchantId", m_merchID));
    navigation->pushViewController(cart, true);
}

void CS_productDetViewController::dingZhiAction() {
    // The order is login, closure, then navigation; each step that stops the tap leaves the page
    // as it was.
    if (isGoToLoginVC()) return;
    if (isClosure()) {
        showClosureAlert(kClosureCustomMessage);
        return;
    }
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    auto* page = new LSGoodsViewController;
    page->setHidesBottomBarWhenPushed(true);
    page->setTitleStr(Foundation::textOf(m_storeDic.value(QStringLiteral("categoryName"))));
    page->setMerchantId(detailText("merchantId", m_merchID));
    navigation->pushViewController(page, true);
}

void CS_productDetViewController::submitAction() {
    // The closure message comes before the test of the basket, so a closed merchant is explained
    // even while the cart lines are unknown.
    if (isClosure()) {
        showClosureAlert(MenuItemCell::kClosureBuyMessage);
        return;
    }
    if (!m_cartGate->linesKnown()) return; // the basket is read again first
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    auto* page = new newSubmitOrderViewController;
    page->setOrderArray(m_orderArray);
    // Merchant id and name are the opener's values and not taken from the details, so checkout can
    // go ahead when the details failed to load.
    page->setStoreDic({{QStringLiteral("storeId"), m_merchID}, {QStringLiteral("storeName"), m_mNameStr}});
    page->setOrderPrice(m_totalPrice);
    navigation->pushViewController(page, true);
}

// --- the pictures full screen ---

void CS_productDetViewController::didSelect() {
    // Without pictures there is nothing to browse, for example when the record had no picture
    // text.
    if (m_productImageList.isEmpty()) return;
    const int width = Screen::width();
    QList<QLabel*> pictures;
    // New labels are made for the viewer, because those in the header belong to the strip and have
    // a different height.
    for (int i = 0; i < m_productImageList.size(); ++i) {
        auto* picture = new QLabel;
        picture->setScaledContents(true);
        picture->setGeometry(i * width, 0, width, kViewerPictureHeight);
        RemoteImageLoader::shared()->setImageWithURL(picture, QUrl(m_productImageList.at(i)),
                                                     Image::named(QStringLiteral("producXPlayHimg")));
        pictures << picture;
    }
    // The viewer opens at the picture the dots mark, or at the first one when there is no page
    // control.
    ImageBrowser::show(pictures, m_pageControl ? m_pageControl->currentPage() : 0, this);
}

// Moves the header to the picture at the given offset: at screen width 375 an x of 750 marks page
// 2. The strip jumps there without animation, and the dots are set here directly.
void CS_productDetViewController::renovateContent(qreal x, qreal y) {
    if (m_pageControl) m_pageControl->setCurrentPage(int(x / Screen::width()));
    if (m_scroView) m_scroView->setContentOffset(QPointF(x, y), false);
}

// --- the table ---

int CS_productDetViewController::numberOfRowsInSection(TableView*, int) {
    // The rows are name, price, the remark if there is one, then the descriptions. With a remark
    // and 3 descriptions that makes 6, without the remark 5; the cell and height methods must
    // split the rows the same way.
    return 2 + (remark().isEmpty() ? 0 : 1) + int(m_descArr.size());
}

TableViewCell* CS_productDetViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                  const IndexPath& indexPath) {
    const int row = indexPath.row;
    if (row == 0) {
        auto* cell = static_cast<CS_goodsNameCell*>(
            tableView->dequeueReusableCellWithIdentifier(CS_goodsNameCell::kIdentifier, indexPath));
        cell->goodsNameLabel()->setText(Foundation::textOf(m_storeDic.value(QStringLiteral("productName"))));
        // Until the details arrive the sales stay blank, so the page does not show a sales figure
        // it has not received.
        cell->salesNumLabel()->setText(m_hasDetail ? salesText(m_storeDic) : QString());
        return cell;
    }
    if (row == 1) {
        auto* cell = static_cast<CS_shopNumTableViewCell*>(
            tableView->dequeueReusableCellWithIdentifier(CS_shopNumTableViewCell::kIdentifier, indexPath));
        if (m_hasDetail) {
            const PriceTexts texts = priceTexts(m_storeDic);
            cell->priceLable()->setText(texts.price);
            cell->pricNumLable()->setText(texts.perUnit);
            cell->originalPriceLabel()->setText(texts.original);
            cell->originalPriceLabel()->setStrikeThroughEnabled(true);
        } else {
            // A reused cell could still hold older texts, so the labels are cleared and not just
            // left alone.
            cell->priceLable()->clear();
            cell->pricNumLable()->clear();
            cell->originalPriceLabel()->clear();
        }
        // The count comes from m_goods and not from the details, so the row is right after a cart
        // read even if the details are still loading.
        const int count = m_goods->orderCount;
        cell->custBtn()->setVisible(count > 0);
        cell->buyNumLable()->setText(count > 0 ? QString::number(count) : QString());
        // The controls of the row drawn last are remembered: cartChanged updates them in place,
        // and flyToBasket starts from the plus button.
        m_custBtn = cell->custBtn();
        m_addBtn = cell->addBtn();
        m_buyNumLable = cell->buyNumLable();
        m_productNameView = cell->contentView();
        // A reused cell may still be connected to this page from an earlier drawing; without the
        // disconnect one tap would run the handler twice.
        disconnect(m_custBtn, nullptr, this, nullptr);
        disconnect(m_addBtn, nullptr, this, nullptr);
        connect(m_custBtn, &QPushButton::clicked, this, &CS_productDetViewController::custFromShopingCar);
        connect(m_addBtn, &QPushButton::clicked, this, &CS_productDetViewController::addInShopingCar);
        return cell;
    }
    const QString note = remark();
    if (row == 2 && !note.isEmpty()) {
        TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kRemarkIdentifier, indexPath);
        QLabel* label = cell->textLabel();
        label->setWordWrap(true);
        // The size grows with screens wider than 375 and never falls below 14: width 750 gives 28.
        // heightForRowAtIndexPath measures with the same formula, so both must change together.
        label->setFont(Font::systemFontOfSize(14 * qMax(1.0, Screen::width() / 375.0)));
        label->setStyleSheet(QStringLiteral("QLabel { color: rgb(17, 17, 17); background: white; }"));
        label->setText(note);
        cell->setBackgroundColor(QColor::fromRgbF(0.973f, 0.973f, 0.973f));
        return cell;
    }
    // The first description is row 3 with a remark and row 2 without one; value() gives an empty
    // entry for an index outside the list.
    const int entry = row - (note.isEmpty() ? 2 : 3);
    const QVariantMap item = m_descArr.value(entry).toMap();
    auto* cell = static_cast<CS_shangImgViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(CS_shangImgViewCell::kIdentifier, indexPath));
    cell->imageTitle()->setText(Foundation::textOf(item.value(QStringLiteral("title"))));
    RemoteImageLoader::shared()->setImageWithURL(cell->shangImage(), descriptionPicture(item),
                                                 Image::named(QStringLiteral("producXLPayHImg")));
    // Laid out again at once, now that title and picture have been set on a cell that may be
    // reused.
    cell->layoutSubviews();
    return cell;
}

std::optional<qreal> CS_productDetViewController::heightForRowAtIndexPath(TableView*,
                                                                          const IndexPath& indexPath) {
    const int row = indexPath.row;
    if (row < 2) return kRowHeight;
    const QString note = remark();
    if (row == 2 && !note.isEmpty()) {
        const qreal fontSize = 14 * qMax(1.0, Screen::width() / 375.0);
        // The text is measured at the screen width less 30, and 20 is added as room above and
        // below it.
        return C_lableHight::getHeight(note, Screen::width() - 30, fontSize).height() + 20;
    }
    // The index is shifted exactly as in cellForRowAtIndexPath; a row without a stored height gets
    // the fallback for pictures that did not load.
    return m_imageViewHeights.value(row - (note.isEmpty() ? 2 : 3), kFailedPictureHeight);
}

std::optional<qreal> CS_productDetViewController::heightForHeaderInSection(TableView*, int) {
    return 0;
}

void CS_productDetViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // Rows have no action of their own, so the highlight is simply taken away again; buying works
    // through the buttons in the price row.
    tableView->deselectRowAtIndexPath(indexPath, true);
}
