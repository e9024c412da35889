/*
 * Shows one merchant in two tabs: a goods table with a basket bar below, and an embedded merchant
 * page whose load also supplies the notices. At an appearance or a pull-down the cart is read
 * first, and a good reply then loads page 1 of the goods, because new rows take their count and
 * choice from the cart lines in m_allShopCarArr. Paging loads goods without reading the cart and
 * reuses the records held in m_orderArray. loadView builds the table that viewDidLoad configures,
 * and viewDidLoad makes the basket bar and the gate that the cart reads need.
 */
#include "CS_containerViewController.h"

#include "CS_productDetViewController.h"
#include "CS_storeDetailViewController.h"
#include "OrderDetailListView.h"
#include "ShopCartView.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/animation/Animation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/EmbedSegue.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/AttributedText.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "ui/CycleNotificationView.h"
#include "ui/SharedScenes.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <algorithm>

namespace {
const QString kListFailed = QStringLiteral("列表获取失败");
const QString kMenuCellIdentifier = QStringLiteral("MenuItemCell");
const QColor kDarkTitle = QColor::fromRgbF(0.184f, 0.125f, 0.106f);
const QColor kGrey = QColor::fromRgbF(0.502f, 0.502f, 0.502f);
const QColor kFooterBlue = QColor::fromRgbF(0.098f, 0.298f, 0.42f);
constexpr int kFooterButtonHeight = 20;

// The style sheet is replaced whole, so a tab's earlier colour cannot linger when it gets a new
// one. The font is set apart from it.
void setTitleLook(QPushButton* button, const QColor& colour, qreal fontSize) {
    button->setFont(Font::systemFontOfSize(fontSize));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                              .arg(colour.name()));
}
} // namespace

CS_containerViewController::CS_containerViewController(QObject* parent)
    : PVBaseViewController(parent) {}

// Unhooks this object from the table first, so a table that lives on a little longer has no dead
// data source or delegate to call.
CS_containerViewController::~CS_containerViewController() {
    if (m_rightTableView) {
        m_rightTableView->setDataSource(nullptr);
        m_rightTableView->setDelegate(nullptr);
    }
}

void CS_containerViewController::pushMerchant(NavigationController* navigation, const QString& villageId,
                                              const QString& categoryId, const QVariant& storeId,
                                              const QVariant& storeStatus, const QVariant& titleStr) {
    if (!navigation) return;
    auto* page = qobject_cast<CS_containerViewController*>(Storyboard::instantiate(SharedScenes::kMerchant));
    if (!page) return;
    // The status is set after the store id on purpose: on a page whose view is loaded, setStoreId
    // with a different id clears m_storeStatus.
    page->setVillageId(villageId);
    page->setCategoryId(categoryId);
    page->setStoreId(Foundation::textOf(storeId));
    page->setStoreStatus(storeStatus);
    page->setTitleStr(Foundation::textOf(titleStr));
    navigation->pushViewController(page, true);
}

// Ids may arrive as numbers or as text, so two that both parse as integers are compared by value:
// "007" equals 7. If either does not parse, or overflows 64 bits, the texts must match exactly.
bool CS_containerViewController::sameId(const QVariant& a, const QVariant& b) {
    bool aNumber = false;
    bool bNumber = false;
    const qint64 aValue = Foundation::textOf(a).toLongLong(&aNumber);
    const qint64 bValue = Foundation::textOf(b).toLongLong(&bNumber);
    if (aNumber && bNumber) return aValue == bValue;
    return Foundation::textOf(a) == Foundation::textOf(b);
}

void CS_containerViewController::setStoreId(const QVariant& storeId) {
    // Compared before m_storeId is overwritten. While the view is not loaded there is nothing to
    // clear, and the id is merely stored for the first load.
    const bool other = isViewLoaded() && Foundation::textOf(storeId) != storeIdText();
    m_storeId = storeId;
    if (other) showOtherMerchant();
}

// Empties what belonged to the previous merchant but starts no cart or goods request itself;
// readBasket, as run by viewWillAppear, fetches those. It needs the basket bar and table to exist,
// hence the loaded-view test in setStoreId.
void CS_containerViewController::showOtherMerchant() {
    // Without this, a goods reply still under way for the previous merchant would count as the
    // newest and fill the table with the wrong rows.
    m_productsRequest.dropAll();
    m_pager.clear();
    m_pageNum = 1;
    m_dataArray.clear();
    m_noviArr.clear();
    m_orderArray.clear();
    // Unset rather than an empty list: no cart has been read for this merchant yet. cartLineFor
    // finds nothing in either case.
    m_allShopCarArr.reset();
    m_storeDic.clear();
    m_storeStatus = QVariant();
    m_totalOrders = 0;
    m_totalPrice = Money();
    showTotals();
    m_shopCartView->detailListView()->setObjects(m_orderArray);
    m_shopCartView->setOrderArray(m_orderArray);
    m_rightTableView->reloadData();
    // The last merchant's notices and its merchant tab go; the new one's come with its load.
    m_loadDataSuccess = false;
    m_noticeViewHeight = 0;
    layoutBelowNotices();
    if (m_storeDetaiVC) m_storeDetaiVC->showMerchant(storeIdText());
}

QString CS_containerViewController::storeIdText() const {
    return Foundation::textOf(m_storeId);
}

bool CS_containerViewController::isClosure() const {
    return Foundation::textOf(m_storeStatus) == MenuItemCell::kClosure;
}

void CS_containerViewController::showClosureAlert(const QString& message) {
    UIAlertTool::shared()->showAlertView(this, MenuItemCell::kClosureTitle, message, QStringLiteral("确定"),
                                         QString(), {}, {});
}

// --- the scene ---

void CS_containerViewController::loadView() {
    auto* view = new QWidget;
    // The subviews are placed by absolute geometry from this size, so it has to be set before they
    // are made.
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    setView(view);
    const int width = view->width();

    m_topView = new QWidget(view);
    m_topView->setObjectName(QStringLiteral("topView"));
    m_topView->setAttribute(Qt::WA_StyledBackground, true);
    m_topView->setStyleSheet(QStringLiteral("#topView { background: white; }"));
    m_topView->setGeometry(0, 0, width, kTopBarHeight);
    // Each tab takes half the width: at 320 points they start at 0 and 160. They end 2 points
    // above the bar's bottom, which leaves the strip where viewDidLoad puts the mark.
    const auto tab = [this, width](const char* name, const QString& title, int index) {
        auto* button = new QPushButton(title, m_topView);
        button->setObjectName(QLatin1String(name));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(index * (width / 2), 0, width / 2, kTopBarHeight - 2);
        setTitleLook(button, kDarkTitle, 13);
        connect(button, &QPushButton::clicked, this, [this, button] { goodsAction(button); });
        return button;
    };
    m_goodsBtn = tab("goodsBtn", QStringLiteral("商品"), 0);
    m_storeDetailBtn = tab("storeDetailBtn", QStringLiteral("商家"), 1);
    // goodsAction tells the tabs apart by this tag; a sender without it is treated as the goods
    // tab.
    Tag::set(m_storeDetailBtn, kStoreTag);

    m_noticeView = new QWidget(view);
    m_noticeView->setObjectName(QStringLiteral("noticeView"));
    m_noticeView->setAttribute(Qt::WA_StyledBackground, true);
    m_noticeView->setStyleSheet(QStringLiteral("#noticeView { background: white; }"));
    m_noticicationView = new CycleNotificationView(m_noticeView);
    m_noticicationView->setObjectName(QStringLiteral("noticicationView"));

    m_rightTableView = new TableView(view);
    m_rightTableView->setObjectName(QStringLiteral("rightTableView"));

    m_storeDesView = new QWidget(view);
    m_storeDesView->setObjectName(QStringLiteral("storeDesView"));
    // Covers everything below the tabs, the basket bar's place included, which is why goodsAction
    // hides that bar along with the table.
    m_storeDesView->setGeometry(0, kTopBarHeight, width, view->height() - kTopBarHeight);
    m_storeDesView->hide();
    // Has to follow the creation of both the notice view and the table, since it sets the geometry
    // of the two.
    layoutBelowNotices();
    // The merchant container's embed segue, as the scene performs it when it loads.
    EmbedSegue::embed(this, kSegue, m_storeDesView);
}

// Stacks the tabs, the notices and the table, and keeps ShopCartView::kHeight free at the bottom.
// With m_noticeViewHeight at 0 the notice view is hidden and the table starts right under the
// tabs; any other height moves the table down and shortens it by the same amount. Call it after
// each change of that height.
void CS_containerViewController::layoutBelowNotices() {
    const int width = view()->width();
    m_noticeView->setGeometry(0, kTopBarHeight, width, m_noticeViewHeight);
    m_noticeView->setHidden(m_noticeViewHeight == 0);
    const int tableY = kTopBarHeight + m_noticeViewHeight;
    m_rightTableView->setGeometry(0, tableY, width, view()->height() - tableY - ShopCartView::kHeight);
}

void CS_containerViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    // The palette's background is painted only with auto-fill on, so the two calls belong
    // together.
    view()->setAutoFillBackground(true);
    view()->setPalette(QPalette(QColor::fromRgbF(0.9725f, 0.9725f, 0.9725f)));
    m_dataArray.clear();
    setTitle(kTitle);
    m_pageNum = 1;
    const int width = view()->width();
    const int height = view()->height();

    m_rightTableView->setBackgroundColor(Qt::white);
    m_rightTableView->setDataSource(this);
    m_rightTableView->setDelegate(this);
    m_rightTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    // This identifier must go on producing MenuItemCell objects, because cellForRowAtIndexPath
    // casts what it dequeues without a check.
    m_rightTableView->registerCellFactory(kMenuCellIdentifier, [] {
        return static_cast<TableViewCell*>(Nib::load<MenuItemCell>(QLatin1String(MenuItemCell::kNibName)));
    });
    // A pull-down goes through the cart as well, not just the goods, so that the fresh rows get
    // the server's current counts.
    m_rightTableView->setRefreshHeader(new RefreshHeader([this] {
        m_pageNum = 1;
        readBasket(true);
    }));
    m_rightTableView->setRefreshFooter(new RefreshFooter([this] { loadMore(); }));

    m_shopCartView =
        new ShopCartView(QRect(0, height - ShopCartView::kHeight, width, ShopCartView::kHeight), view());
    m_shopCartView->setParent(view());
    m_shopCartView->show();
    m_basketFrame = m_shopCartView->shopCartBtn()->geometry();
    connect(m_shopCartView->payButton(), &QPushButton::clicked, this,
            &CS_containerViewController::submitActionList);
    connect(m_shopCartView->dingZhiButton(), &QPushButton::clicked, this,
            &CS_containerViewController::dingZhiAction);
    connect(m_shopCartView->shopCartBtn(), &QPushButton::clicked, this,
            &CS_containerViewController::shopCartClicked);
    m_shopCartView->setOrderArray({});
    // The basket is the merchant's cart lines on the server: read at each appearance, and again
    // after a plus or minus that went wrong, before the next one goes.
    m_cartGate = new CartChangeGate(this, [this](CartChangeGate::Settled settled) {
        // The flag is taken and cleared in one step, so the goods are loaded for the read that was
        // asked to bring them, and a later re-read started by the gate alone stays quiet.
        loadShopCart(std::exchange(m_productsAfterCart, false), std::move(settled));
    });

    m_markLabel = new QLabel(m_topView);
    m_markLabel->setObjectName(QStringLiteral("markLabel"));
    m_markLabel->setAutoFillBackground(true);
    m_markLabel->setPalette(QPalette(MallPageSupport::kAccent));
    // The mark is 75 points wide on a 320-point view and scales with the width: at 640 it is 150.
    // It is centred under the goods tab, in the 2-point strip below the buttons.
    const int markWidth = width * 75 / 320;
    m_markLabel->setGeometry(m_goodsBtn->geometry().center().x() - markWidth / 2, kTopBarHeight - 2,
                             markWidth, 2);
    // goodsAction resets the look of m_lastBtn on every tap, so it needs a value before the first
    // one.
    m_lastBtn = m_goodsBtn;
    setTitleLook(m_goodsBtn, MallPageSupport::kAccent, 15);
}

void CS_containerViewController::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // Also runs on the way back from a product's page, so cart changes made there reach the rows
    // and the totals.
    readBasket(true);
}

// --- the cart lines ---

void CS_containerViewController::readBasket(bool withProducts) {
    // Or-ed in rather than assigned: a quiet read must not cancel a load of the goods that was
    // requested but has not started. The flag is stored before refresh, whose callback consumes
    // it.
    m_productsAfterCart |= withProducts;
    m_cartGate->refresh();
}

// With the products, the page's load (busy indicator, then page 1 of the products); without
// them, the quiet re-read after a change that went wrong, whose lines set the rows' counts.
void CS_containerViewController::loadShopCart(bool withProducts, const CartChangeGate::Settled& settled) {
    const QVariantMap body =
        IdentityFields::mallUserAndVillageNow({{QStringLiteral("selectedType"), QStringLiteral("-1")},
                                               {QStringLiteral("merchantId"), storeIdText()}});
    // The reply can come after the page has been closed; the guarded pointer is then null and the
    // handlers do nothing.
    const QPointer<CS_containerViewController> self(this);
    HttpTask* request = AppHTTPClient::sharePravoCookie()->postMethod(
        kCartPath, body,
        [self, withProducts, settled](const QVariant& reply) {
            if (self) self->cartReply(reply, withProducts, settled);
        },
        [self, settled](const QString&) {
            if (!self) return;
            ProgressHUD::showError(MallPageSupport::kNetworkError, 1.0);
            self->endRefreshing();
            // The gate has to hear of a failure too, as every handled outcome of the read reports
            // to it through settled.
            settled(false);
        },
        false);
    // The busy indicator belongs to the page's load; a quiet re-read leaves the user undisturbed.
    if (withProducts) ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

// Stores the cart lines and totals first and updates the rows second, because both goodsRecord and
// countsFromCartLines look the lines up. The gate is told of success after that: on a quiet read
// the rows already carry the server's counts by then.
void CS_containerViewController::cartReply(const QVariant& reply, bool withProducts,
                                           const CartChangeGate::Settled& settled) {
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    const int code = ReplyEnvelope::code(reply);
    // Only a JSON null empties the basket; a reply without "data" is read by its code.
    if (Foundation::isNull(data) || code == ReplyEnvelope::Success) {
        if (Foundation::isNull(data)) {
            m_totalPrice = Money();
            m_totalOrders = 0;
            showTotals();
            // With no lines kept, cartLineFor finds nothing and the rows fall back to no count and
            // no choice.
            m_allShopCarArr.reset();
        } else {
            m_allShopCarArr = Values::list(data.toMap(), "items");
            judgeIsSelectOrNoSelectWith(*m_allShopCarArr);
        }
        if (withProducts)
            loadProducts(QStringLiteral("1"), true);
        else
            countsFromCartLines();
        settled(true);
        return;
    }
    // On failure the lines, totals and rows of the last good read stay as they are; just the
    // refresh indicators are stopped.
    endRefreshing();
    settled(false);
    if (code == ReplyEnvelope::LoginTakenOver) {
        ProgressHUD::dismiss(this);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, true);
        return;
    }
    ProgressHUD::showError(kCartFailed, 1.0);
}

// The rows show the counts and choices of the cart lines just read; the chosen goods start anew
// from them, as after a load of the products.
void CS_containerViewController::countsFromCartLines() {
    // The goods records are changed in place through shared pointers, so the table's data needs no
    // rebuilding. Goods without a cart line get count 0 and lose their choice, which also undoes a
    // change that the server did not accept.
    for (const GoodsCategoryPtr& group : std::as_const(m_dataArray)) {
        for (const GoodsModelPtr& goods : std::as_const(group->goodsArray)) {
            const std::optional<QVariantMap> line = cartLineFor(goods->goodsID);
            // The count is read as a 64-bit number that saturates and is then clamped to int, so
            // an oversized buyNumber ends at a limit instead of wrapping round.
            goods->orderCount =
                line
                    ? Numbers::clampToInt(Numbers::saturatedInteger(line->value(QStringLiteral("buyNumber"))))
                    : 0;
            goods->isSelected = line && isChosen(line->value(QStringLiteral("selected")));
        }
    }
    m_orderArray.clear();
    m_shopCartView->detailListView()->setObjects(m_orderArray);
    m_shopCartView->setOrderArray(m_orderArray);
    m_rightTableView->reloadData();
}

// Adds up units and money over the lines whose selected is 1. For example, 2 units at 1500 fen and
// 3 at 200 fen, both selected, give 5 units and 3600 fen; a third line with selected 0 adds
// nothing. An empty list gives zero for both.
std::pair<qint64, Money> CS_containerViewController::selectedTotals(const QVariantList& lines) {
    qint64 count = 0;
    Money total;
    for (const QVariant& entry : lines) {
        const QVariantMap line = entry.toMap();
        if (Numbers::saturatedInteger(line.value(QStringLiteral("selected"))) != 1) continue;
        const qint64 units = Numbers::saturatedInteger(line.value(QStringLiteral("buyNumber")));
        count = Numbers::saturatedAdd(count, units);
        total += Money::fromFen(line, "productPrice") * units;
    }
    return {count, total};
}

void CS_containerViewController::judgeIsSelectOrNoSelectWith(const QVariantList& lines) {
    const auto [count, total] = selectedTotals(lines);
    m_totalOrders = count;
    m_totalPrice = total;
    showTotals();
}

// Changing m_totalOrders or m_totalPrice does not repaint the basket bar; call this after setting
// them. The bar must exist, so not before viewDidLoad has made it.
void CS_containerViewController::showTotals() {
    m_shopCartView->setBadgeValue(m_totalOrders);
    m_shopCartView->setTotalPrice(m_totalPrice);
}

// --- the products ---

void CS_containerViewController::loadDataWithPageNum(const QString& page) {
    loadProducts(page, false);
}

// Starts again at page 1 without reading the cart: the lines already held supply the counts, and
// records in m_orderArray are kept.
void CS_containerViewController::reloadData(QAbstractButton* sender) {
    Q_UNUSED(sender);
    m_pageNum = 1;
    loadProducts(QStringLiteral("1"), false);
}

// afterCartRead tells the reply whether m_orderArray is out of date: true when the cart has just
// been read, false for paging and plain reloads.
void CS_containerViewController::loadProducts(const QString& page, bool afterCartRead) {
    m_pageNum = page.toLongLong();
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    const QVariantMap body =
        IdentityFields::mallVillageNow({{QStringLiteral("merchantId"), storeIdText()},
                                        {QStringLiteral("categoryId"), m_categoryId},
                                        {QStringLiteral("pageNo"), page},
                                        {QStringLiteral("pageSize"), QString::number(kPageSize)}});
    const QPointer<CS_containerViewController> self(this);
    // Taking a ticket makes this request the newest, so an earlier one still under way can no
    // longer touch the page, whichever reply arrives first.
    const LatestRequest::Ticket ticket = m_productsRequest.next();
    // Captured by value because m_pageNum can change before the reply comes, for instance when a
    // pull-down sets it to 1.
    const int asked = int(m_pageNum);
    // A reply of a request that a later one (another page, a reload) superseded is dropped.
    HttpTask* request = client->postMethod(
        kProductsPath, body,
        [self, afterCartRead, ticket, asked](const QVariant& reply) {
            if (self && self->m_productsRequest.isNewest(ticket))
                self->productsReply(reply, afterCartRead, asked);
        },
        [self, ticket](const QString&) {
            if (self && self->m_productsRequest.isNewest(ticket)) self->productsFailed();
        },
        false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

// Only a successful reply with a map as its data reaches the table. An error code or other data
// shows a message and leaves the rows and the pager as they were.
void CS_containerViewController::productsReply(const QVariant& reply, bool afterCartRead, int asked) {
    const int code = ReplyEnvelope::code(reply);
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    endRefreshing();
    if (code != ReplyEnvelope::Success) {
        const QString message = ReplyEnvelope::message(reply);
        ProgressHUD::showError(message.isEmpty() ? kListFailed : message, 1.0);
        return;
    }
    if (!MallPageSupport::isMap(data)) {
        ProgressHUD::dismiss(this);
        StatusMessage::show(MallPageSupport::kUpdating);
        return;
    }
    ProgressHUD::dismiss(this);
    const QVariantMap page = data.toMap();
    // More pages remain while pageNo is below totalPage: 2 of 5 has a next page, 5 of 5 has none.
    // The page that was asked for is recorded beside this.
    m_pager.showed(asked, Numbers::saturatedInteger(page.value(QStringLiteral("pageNo"))) <
                              Numbers::saturatedInteger(page.value(QStringLiteral("totalPage"))));
    // Made once, at the first reply that has no next page; later replies find m_tableViewYesFooter
    // set and build no second one.
    if (!m_pager.hasNext() && !m_tableViewYesFooter) {
        m_tableViewYesFooter = makeFooter();
        m_rightTableView->setTableFooterView(m_tableViewYesFooter);
    }
    const QVariant result = page.value(QStringLiteral("result"));
    m_noviArr = Values::list(result);
    if (Foundation::isNil(result)) return;
    // The goods of a page form a single group, so the table has one section.
    auto group = GoodsCategory::fromDictionary(
        {{GoodsCategory::kNameKey, QStringLiteral("0.0")}, {GoodsCategory::kDescKey, QStringLiteral("0.0")}});
    // The cart lines just read are now the authority. Older chosen records would win over them in
    // the loop below and bring back outdated counts.
    if (afterCartRead) m_orderArray.clear();
    for (const QVariant& item : std::as_const(m_noviArr)) {
        // Goods chosen here since the last cart read keep their own line (and count) on the row.
        const QVariant id = item.toMap().value(QStringLiteral("id"));
        const auto chosen =
            std::find_if(m_orderArray.cbegin(), m_orderArray.cend(),
                         [&id](const GoodsModelPtr& goods) { return sameId(goods->goodsID, id); });
        // Reusing the same shared record, not a copy, keeps the row and m_orderArray in step: a
        // change of its count is seen in both.
        group->goodsArray.append(chosen != m_orderArray.cend() ? *chosen : goodsRecord(item.toMap()));
    }
    m_storeDic = {{QStringLiteral("storeId"), storeIdText()}, {QStringLiteral("storeName"), m_titleStr}};
    // A page replaces the rows shown before instead of being added to them. m_noviArr was replaced
    // likewise, so row n of the table is entry n of m_noviArr, on which didSelectRowAtIndexPath
    // relies.
    m_dataArray = {group};
    if (loadFaildView()) loadFaildView()->hide();
    m_rightTableView->reloadData();
}

// Neither the rows nor the pager are changed here, so the page last shown successfully stays on
// record.
void CS_containerViewController::productsFailed() {
    ProgressHUD::showError(MallPageSupport::kNetworkError, 1.0);
    endRefreshing();
    addloadfaildViewWithYPoint(0, Screen::width(),
                               Screen::height() - NavigationController::kContentTopUnderOpaqueBar, 1,
                               MallPageSupport::kNetworkError);
    if (loadFaildView()) loadFaildView()->show();
}

// Returns the first line whose productId matches under sameId, or nothing when no cart is held or
// the goods are not in it. The search is linear and runs once per record built or updated.
std::optional<QVariantMap> CS_containerViewController::cartLineFor(const QVariant& productId) const {
    if (!m_allShopCarArr) return std::nullopt;
    for (const QVariant& entry : *m_allShopCarArr) {
        const QVariantMap line = entry.toMap();
        if (sameId(line.value(QStringLiteral("productId")), productId)) return line;
    }
    return std::nullopt;
}

// Joins two sources: the description comes from the goods reply, count and choice from the cart
// line with the same product id. Without such a line both are empty strings. A unit of "kg"
// becomes "/kg", ready to stand after a price.
GoodsModelPtr CS_containerViewController::goodsRecord(const QVariantMap& item) const {
    const std::optional<QVariantMap> line = cartLineFor(item.value(QStringLiteral("id")));
    const QVariantMap record{
        {GoodsModel::kIdKey, item.value(QStringLiteral("id"))},
        {GoodsModel::kIconKey, item.value(QStringLiteral("listImg"))},
        {GoodsModel::kNameKey, item.value(QStringLiteral("productName"))},
        {GoodsModel::kOriginalPriceKey, item.value(QStringLiteral("marketPrice"))},
        {GoodsModel::kSalePriceKey, item.value(QStringLiteral("price"))},
        {GoodsModel::kStockKey, QString()},
        {GoodsModel::kDescKey, item.value(QStringLiteral("description"))},
        {GoodsModel::kUnitKey,
         QStringLiteral("/%1").arg(Foundation::textOf(item.value(QStringLiteral("unit"))))},
        {GoodsModel::kOrderCountKey, line ? line->value(QStringLiteral("buyNumber")) : QVariant(QString())},
        {GoodsModel::kSelectedKey, line ? line->value(QStringLiteral("selected")) : QVariant(QString())},
        {GoodsModel::kCartIdKey, item.value(QStringLiteral("merchantId"))},
        {GoodsModel::kProductCodeKey, item.value(QStringLiteral("productCode"))}};
    return GoodsModel::shared(record);
}

// The footer is made without a parent; the caller passes it to the table. Its click leads to
// dingZhiAction, like the basket bar's own button.
QWidget* CS_containerViewController::makeFooter() {
    const int width = Screen::width();
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("tableViewYesFooter"));
    footer->resize(width, kFooterHeight);
    auto* button = new QPushButton(footer);
    button->setObjectName(QStringLiteral("dingZhiFooterButton"));
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    // Half of the spare height goes above the button, which centres it; 10 points stay free on
    // either side.
    button->setGeometry(10, (kFooterHeight - kFooterButtonHeight) / 2, width - 20, kFooterButtonHeight);
    // The title in two looks: grey, then the last four characters blue and underlined.
    auto* title = new QLabel(button);
    title->setObjectName(QStringLiteral("dingZhiFooterTitle"));
    title->setTextFormat(Qt::RichText);
    title->setFont(Font::systemFontOfSize(12));
    title->setAlignment(Qt::AlignCenter);
    // The label covers the whole button, so it has to let the mouse through or the button would
    // never be clicked.
    title->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    title->setGeometry(button->rect());
    // Splitting at size - 4 and taking the last 4 gives two parts that meet without gap or overlap
    // as long as the title has at least four characters.
    title->setText(AttributedText::html({{kFooterTitle.left(kFooterTitle.size() - 4), kGrey, false},
                                         {kFooterTitle.right(4), kFooterBlue, true}}));
    button->setAccessibleName(kFooterTitle);
    connect(button, &QPushButton::clicked, this, &CS_containerViewController::dingZhiAction);
    return footer;
}

// --- paging ---

void CS_containerViewController::endRefreshing() {
    // Header and footer are both stopped, since a reply does not know which of them started the
    // request.
    if (!m_rightTableView) return;
    if (RefreshHeader* header = m_rightTableView->refreshHeader()) header->endRefreshing();
    if (RefreshFooter* footer = m_rightTableView->refreshFooter()) footer->endRefreshing();
}

// With no further page the footer's indicator is ended here, because no request goes out whose
// reply would do it.
void CS_containerViewController::loadMore() {
    if (!m_pager.hasNext()) {
        StatusMessage::show(MallPageSupport::kNoMoreData);
        if (RefreshFooter* footer = m_rightTableView->refreshFooter()) footer->endRefreshing();
        return;
    }
    loadProducts(QString::number(m_pager.nextPage()), false);
}

// --- the rows ---

int CS_containerViewController::numberOfSections(TableView*) {
    return int(m_dataArray.size());
}

int CS_containerViewController::numberOfRowsInSection(TableView*, int section) {
    return section >= 0 && section < m_dataArray.size() ? int(m_dataArray.at(section)->goodsArray.size()) : 0;
}

TableViewCell* CS_containerViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                 const IndexPath& indexPath) {
    auto* cell = static_cast<MenuItemCell*>(
        tableView->dequeueReusableCellWithIdentifier(kMenuCellIdentifier, indexPath));
    // value() yields a null pointer for a section out of range, and the lines below test for that
    // before using the group.
    m_goodsCategory = m_dataArray.value(indexPath.section);
    cell->setOwnerViewController(this);
    cell->setCurrentVC(this);
    cell->setMerchantId(m_goodsCategory ? m_goodsCategory->goodsCategoryId : QString());
    cell->setDelegate(this);
    // A dequeued cell may have served another row, so its status, gate and goods are set afresh
    // each time.
    cell->setStoreStatus(Foundation::textOf(m_storeStatus));
    cell->setChangeGate(m_cartGate);
    cell->setGoods(m_goodsCategory ? m_goodsCategory->goodsArray.value(indexPath.row) : GoodsModelPtr());
    return cell;
}

std::optional<qreal> CS_containerViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return MenuItemCell::kRowHeight;
}

std::optional<qreal> CS_containerViewController::heightForHeaderInSection(TableView*, int) {
    return 5;
}

QWidget* CS_containerViewController::viewForHeaderInSection(TableView*, int) {
    return new QWidget;
}

// The record comes from the table's group and the raw fields from m_noviArr under the same row
// number; this holds because productsReply replaces both together. A row outside the group is
// ignored.
void CS_containerViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    const GoodsCategoryPtr group = m_dataArray.value(indexPath.section);
    if (!group || indexPath.row < 0 || indexPath.row >= group->goodsArray.size()) return;
    const GoodsModelPtr goods = group->goodsArray.at(indexPath.row);
    const QVariantMap item = m_noviArr.value(indexPath.row).toMap();
    appendSelectedCartLines(QStringLiteral("listImg"));
    auto* page = new CS_productDetViewController;
    page->setPidStr(Foundation::textOf(item.value(QStringLiteral("id"))));
    page->setPNameStr(Foundation::textOf(item.value(QStringLiteral("productName"))));
    page->setMNameStr(Foundation::textOf(item.value(QStringLiteral("merchantName"))));
    page->setGoods(goods);
    page->setOrderArray(m_orderArray);
    page->setTotalOrders(int(m_totalOrders));
    page->setTotalPrice(m_totalPrice);
    page->setMerchID(storeIdText());
    page->setStoreStatus(Foundation::textOf(m_storeStatus));
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(page, true);
    else
        page->deleteLater();
    const QPointer<CS_containerViewController> self(this);
    // The product's page can report new totals back; they update the basket bar at once, while the
    // rows wait for the cart read at the next appearance.
    page->setReturnTotalOrdersAndTotalPrice([self](qint64 totalOrders, Money totalPrice) {
        if (!self) return;
        self->m_totalOrders = totalOrders;
        self->m_totalPrice = totalPrice;
        self->showTotals();
    });
    Log::write(QStringLiteral("点击这里可以跳到详情页面"));
}

// --- the tabs and the merchant ---

void CS_containerViewController::goodsAction(QPushButton* sender) {
    if (Tag::of(sender) == kStoreTag) {
        m_storeDesView->show();
        m_storeDesView->raise();
        m_rightTableView->hide();
        m_shopCartView->hide();
        if (loadFaildView()) loadFaildView()->hide();
        // The merchant page is loaded again just when its last load did not succeed, or when
        // showOtherMerchant has reset the flag.
        if (!m_loadDataSuccess && m_storeDetaiVC) m_storeDetaiVC->loadData();
    } else {
        if (loadFaildView()) loadFaildView()->show();
        m_storeDesView->hide();
        m_rightTableView->show();
        m_shopCartView->show();
    }
    // The old tab is reset before the new one is lit. In the other order, a tap on the tab already
    // chosen would leave it looking unchosen.
    setTitleLook(m_lastBtn, kDarkTitle, 13);
    setTitleLook(sender, MallPageSupport::kAccent, 14);
    // Takes the tab's x but the mark's own y, so the mark slides sideways and stays in its strip.
    const QPoint centre(sender->geometry().center().x(), Animation::currentCenter(m_markLabel).y());
    Animation::animate(kMarkSeconds, {Animation::center(m_markLabel, centre)}, {}, {.context = this});
    m_lastBtn = sender;
}

// Hands the embedded page its store id and a callback for its load. Segues with another identifier
// are ignored, and a destination of another type leaves m_storeDetaiVC null, which its users test
// for.
void CS_containerViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender) {
    Q_UNUSED(sender);
    if (segue.identifier() != kSegue) return;
    m_storeDetaiVC = qobject_cast<CS_storeDetailViewController*>(segue.destinationViewController());
    if (!m_storeDetaiVC) return;
    m_storeDetaiVC->setStoreId(storeIdText());
    const QPointer<CS_containerViewController> self(this);
    m_storeDetaiVC->setBlock([self](bool success, const std::optional<QStringList>& notices) {
        if (!self) return;
        self->m_loadDataSuccess = success;
        // No list, or a list with one empty text, counts as having no notices, and the strip
        // closes. A list such as {"A", "B"} opens it and starts the banner.
        if (!notices || (notices->size() == 1 && notices->first().isEmpty())) {
            self->m_noticeViewHeight = 0;
        } else {
            self->m_noticeViewHeight = kNoticeHeight;
            self->setUpNotificationViewWithHeigh(kBannerHeight, *notices);
        }
        // Runs in both cases, after the height is set, since the table has to move up when notices
        // vanish as well as down when they appear.
        self->layoutBelowNotices();
        if (success && self->loadFaildView()) self->loadFaildView()->hide();
    });
}

void CS_containerViewController::setUpNotificationViewWithHeigh(int height, const QStringList& notices) {
    // A later load starts a new banner in place of the last.
    delete m_noticicationView;
    m_noticicationView = new CycleNotificationView(m_noticeView);
    m_noticicationView->setObjectName(QStringLiteral("noticicationView"));
    // The banner is centred in the strip: half of what kNoticeHeight leaves over goes above it.
    m_noticicationView->setGeometry(0, (kNoticeHeight - height) / 2, view()->width(), height);
    m_noticicationView->show();
    // The banner clips its texts to its bounds (a widget's children always are).
    if (notices.isEmpty()) return;
    auto* label = new QLabel;
    label->setFont(Font::systemFontOfSize(13));
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(kGrey.name()));
    label->setWordWrap(true); // up to two lines in the banner's height
    // The banner takes its texts as a variant list, so the strings are wrapped one by one in their
    // order.
    QVariantList texts;
    for (const QString& notice : notices)
        texts << notice;
    m_noticicationView->setTimerWithTimeInterval(2, label, texts, false, false);
}
