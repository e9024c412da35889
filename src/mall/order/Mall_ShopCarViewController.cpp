/*
 * Shows the shopping cart as a table with one section per seller group and carries out what is
 * done on it. A read goes through the change gate to requestCart; readCart turns the reply into
 * groups and summaries of the mall's lines, and handleCart puts both in place and redraws. The
 * rows report back as maps to shopCartGoodsCellChange, which edits those same groups or starts the
 * checkout. The fee rule comes by a call of its own and redraws the table whenever it arrives.
 * Delete modes are kept here by merchant id, since the cells are reused between groups.
 */
#include "Mall_ShopCarViewController.h"

#include "CartListPage.h"
#include "LSCartCount.h"
#include "LSCurrentBuyViewController.h"
#include "Mall_ShopCarGoodsCell.h"
#include "Mall_ShopCarLastCell.h"
#include "Mall_ShopCarTitleCell.h"
#include "OrderFields.h"
#include "ServiceOrderLinks.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/ShownFor.h"
#include "newSubmitOrderViewController.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/Toast.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"
#include "shell/SceneLink.h"
#include "store/NotificationNames.h"
#include "store/UserInfoHelper.h"
#include "ui/PageOnStack.h"
#include "ui/SharedScenes.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QDateTime>
#include <QPushButton>
#include <algorithm>
#include <utility>

namespace {
const QString kCartId = QStringLiteral("shoppingCartId");
const QString kNewTime = QStringLiteral("newTime");
// An e-business line as a GoodsModel dictionary.
QVariantMap mallGoods(const QVariantMap& line) {
    // Fills the same set of keys as serviceGoods, with empty strings for what an e-business line
    // does not carry, so the rows can treat both kinds alike. The price is settled here, as fen,
    // by salePrice.
    return {{GoodsModel::kIdKey, line.value(OrderFields::kProductId)},
            {GoodsModel::kIconKey, line.value(QStringLiteral("productImg"))},
            {GoodsModel::kNameKey, line.value(QStringLiteral("productName"))},
            {GoodsModel::kOriginalPriceKey, QString()},
            {GoodsModel::kSalePriceKey, Mall_ShopCarViewController::salePrice(line).inFen()},
            {GoodsModel::kStockKey, line.value(QStringLiteral("stock"))},
            {GoodsModel::kDescKey, QString()},
            {GoodsModel::kUnitKey, QString()},
            {GoodsModel::kSelectedKey, line.value(QStringLiteral("selected"))},
            {GoodsModel::kOrderCountKey, line.value(OrderFields::kProductQuantity)},
            {GoodsModel::kCartIdKey, line.value(kCartId)},
            {GoodsModel::kProductCodeKey, QString()},
            {GoodsModel::kProductTypeKey, GoodsModel::kEBusinessType},
            {GoodsModel::kActivitiesIdKey, line.value(QStringLiteral("activitiesId"))},
            {GoodsModel::kSpecificationsCodeKey, line.value(QStringLiteral("specificationsCode"))}};
}

// A service line names its fields differently: the quantity is in "buyNumber" and the cart line id
// in "id". Its price is taken straight from the reply, with no activity price to choose.
QVariantMap serviceGoods(const QVariantMap& line) {
    return {{GoodsModel::kIdKey, line.value(OrderFields::kProductId)},
            {GoodsModel::kIconKey, line.value(QStringLiteral("productImg"))},
            {GoodsModel::kNameKey, line.value(QStringLiteral("productName"))},
            {GoodsModel::kOriginalPriceKey, QString()},
            {GoodsModel::kStockKey, QString()},
            {GoodsModel::kDescKey, QString()},
            {GoodsModel::kSalePriceKey, line.value(QStringLiteral("productPrice"))},
            {GoodsModel::kUnitKey, line.value(QStringLiteral("productUnit"))},
            {GoodsModel::kSelectedKey, line.value(QStringLiteral("selected"))},
            {GoodsModel::kOrderCountKey, line.value(QStringLiteral("buyNumber"))},
            {GoodsModel::kCartIdKey, line.value(QStringLiteral("id"))},
            {GoodsModel::kProductCodeKey, line.value(QStringLiteral("productCode"))},
            {GoodsModel::kProductTypeKey, GoodsModel::kServiceType},
            {GoodsModel::kSpecificationsCodeKey, QString()},
            {GoodsModel::kActivitiesIdKey, QString()}};
}

// Brings both kinds of group to one shape for GoodsCategory. The "Y" mark is the one readCart puts
// on the mall group it builds; a group without it is read as a merchant's.
QVariantMap groupDictionary(const QVariantMap& group) {
    const bool mall = group.value(QStringLiteral("isBusiness")).toString() == QLatin1String("Y");
    QVariantList goods;
    const QVariantList items = Values::list(group, "items");
    for (const QVariant& line : items)
        goods << (mall ? mallGoods(line.toMap()) : serviceGoods(line.toMap()));
    // The mall group has no merchant id of its own, so it borrows the last line's: lines of
    // merchants 7, 7 and 9 give the group id 9. Row reports, delete modes and the checkout then
    // find the group by that id.
    if (mall)
        return {{GoodsCategory::kNameKey, Mall_ShopCarViewController::kMallName},
                {GoodsCategory::kDescKey,
                 UserInfoHelper::share()->getSelectVillageInfo().value(QStringLiteral("des"))},
                {GoodsCategory::kIdKey,
                 items.isEmpty() ? QVariant() : items.last().toMap().value(QStringLiteral("merchantId"))},
                {GoodsCategory::kProductsTypeKey, GoodsModel::kEBusinessType},
                {GoodsCategory::kGoodsKey, goods}};
    return {{GoodsCategory::kNameKey, group.value(QStringLiteral("merchantName"))},
            {GoodsCategory::kDescKey, group.value(QStringLiteral("villageName"))},
            {GoodsCategory::kIdKey, group.value(QStringLiteral("merchantId"))},
            {GoodsCategory::kProductsTypeKey, GoodsModel::kServiceType},
            {GoodsCategory::kGoodsKey, goods}};
}
} // namespace

Money Mall_ShopCarViewController::salePrice(const QVariantMap& line) {
    // The activity price needs both the "Y" flag and an activity id. With productPrice 1000 and
    // activitiesPrice 800, a line marked "Y" sells at 800 fen if it has an id, but at 1000 if the
    // id is empty.
    const bool activity = line.value(QStringLiteral("isActivities")).toString() == QLatin1String("Y") &&
                          !Foundation::textOf(line.value(QStringLiteral("activitiesId"))).isEmpty();
    return Money::fromFen(line, activity ? "activitiesPrice" : "productPrice");
}

Mall_ShopCarViewController::Mall_ShopCarViewController(QObject* parent)
    : PVBaseViewController(parent) {
    // The cart's lines: read at each appearance and pull, and again after a change that went
    // wrong, before the next one goes.
    m_cartGate = new CartChangeGate(this, [this](const CartChangeGate::Settled& settled) {
        // The flag set by loadMallList is used up by the first read after it, so a read the gate
        // starts by itself runs without the busy display and also brings the cart count back in
        // line.
        if (std::exchange(m_loadShown, false)) return requestCart(Busy::Shown, settled);
        LSCartCount::resync();
        requestCart(Busy::Kept, settled);
    });
}

Mall_ShopCarViewController::~Mall_ShopCarViewController() {
    // The table is a child of the page's view and can outlive this destructor's body, so it is
    // detached first; otherwise it could call back into a half-destroyed page. The check covers a
    // page whose view was not loaded.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void Mall_ShopCarViewController::loadView() {
    auto* view = new QWidget;
    // The size has to be set before the table is made, because the table copies the view's
    // rectangle as its own geometry.
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(QColor(242, 242, 242)));
    m_tableView = new TableView(view);
    m_tableView->setObjectName(QStringLiteral("mTableView"));
    m_tableView->setGeometry(view->rect());
    setView(view);
}

void Mall_ShopCarViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_selectMutArr.clear();
    setTitle(kTitle);
    // cellForRowAtIndexPath casts dequeued cells by identifier without a check, so each identifier
    // must go on building exactly its own cell class.
    m_tableView->registerCellFactory(Mall_ShopCarTitleCell::kIdentifier,
                                     [] { return new Mall_ShopCarTitleCell; });
    m_tableView->registerCellFactory(Mall_ShopCarGoodsCell::kIdentifier,
                                     [] { return new Mall_ShopCarGoodsCell; });
    m_tableView->registerCellFactory(Mall_ShopCarLastCell::kIdentifier,
                                     [] { return new Mall_ShopCarLastCell; });
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setBackgroundColor(QColor(242, 242, 242));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    const QPointer<Mall_ShopCarViewController> self(this);
    m_tableView->setRefreshHeader(new RefreshHeader([self] {
        if (!self) return;
        self->loadMallList();
        // The pull indicator is let go after kPullDownEnd even if the answer is still out;
        // handleCart and cartFailed let it go sooner when the answer is quick.
        Timer::after(kPullDownEnd, self, [self] { self->endRefreshing(); });
    }));
    m_freightDic.clear();
    // The cart is the account's in the selected village: at a change of either its lines and fee
    // rule go at once (去结算 would check out the old village's) and the new one's are read, at once
    // or as the page shows again (that read serves the appearance).
    new ShownFor(
        this, ShownFor::Scope::Village,
        [this] {
            // Delete modes are cleared with the lines, or a seller present in both villages would
            // start in delete mode. m_freightKnown has to fall together with the map: an empty map
            // passed on as a known rule would read as free delivery instead of an unknown fee.
            m_mallListArray.clear();
            m_selectMutArr.clear();
            m_deleteStates.clear();
            m_freightDic.clear();
            m_freightKnown = false;
            m_tableView->reloadData();
        },
        [this] {
            // Set before the read so that the appearance which follows does not send a second one.
            m_readForChoice = true;
            loadMallList();
        });
}

// Each appearance reads the cart again; the lines shown stay until its answer replaces them, so a
// read the resident cancels keeps them.
void Mall_ShopCarViewController::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // Reading the flag also clears it, so a read made for a new choice stands in for one
    // appearance at most.
    if (!std::exchange(m_readForChoice, false)) loadMallList();
}

// --- loading ---

void Mall_ShopCarViewController::reloadData(QAbstractButton*) {
    loadMallList();
}

// The common way in for an appearance, a pull, the reload button and a new village. The fee call
// goes out directly, while the cart read is left to the gate, which orders it with running
// changes. m_loadShown must be set before refresh(), as the gate's callback looks at it when the
// read starts.
void Mall_ShopCarViewController::loadMallList() {
    getFreightWithVillageId(UserInfoHelper::share()->getSelectVillageId());
    m_loadShown = true;
    m_cartGate->refresh();
}

// Whatever happens, settled is called once per request: the gate learns from it whether the lines
// on the page are the server's again. A path added here has to call it too.
void Mall_ShopCarViewController::requestCart(Busy busy, const CartChangeGate::Settled& settled) {
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    const QPointer<Mall_ShopCarViewController> self(this);
    HttpTask* request = client->postMethod(
        QStringLiteral("shoppingCarts"), IdentityFields::mallUserAndVillageNow(),
        [self, busy, settled](const QVariant& reply) {
            // The page may be gone by the time the reply arrives; then there is nothing to update,
            // and the gate is told the lines are not known.
            if (!self) return settled(false);
            if (busy == Busy::Shown) ProgressHUD::dismiss(self);
            self->handleCart(reply);
            // readCart works from the reply alone and changes nothing on the page, so it can be
            // run again here just for the outcome. An empty cart still counts as read, while a
            // refused reply or one without data does not.
            settled(readCart(reply).outcome == Cart::Outcome::Groups);
        },
        [self, busy, settled](const QString&) {
            if (self) {
                if (busy == Busy::Shown) ProgressHUD::dismiss(self);
                self->cartFailed();
            }
            settled(false);
        },
        false);
    // The busy display waits on the request, so it can come only after the post; both reply
    // handlers take it down again.
    if (busy == Busy::Shown) ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

// Fails quietly: a refused or failed call, or data that is not a map, leaves the rule as it was.
// Before the first good answer the footer goes on saying that the fee is unknown; later the
// earlier rule stays.
void Mall_ShopCarViewController::getFreightWithVillageId(const QString& villageId) {
    const QPointer<Mall_ShopCarViewController> self(this);
    AppHTTPClient::sharePravo()->postMethod(
        QStringLiteral("merchant/freight/view"), IdentityFields::mallVillage(villageId),
        [self](const QVariant& reply) {
            const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
            if (!self || ReplyEnvelope::code(reply) != ReplyEnvelope::Success ||
                data.typeId() != QMetaType::QVariantMap)
                return;
            self->m_freightDic = data.toMap();
            // Known is kept apart from the map because an empty map is a valid rule, meaning no
            // delivery fee.
            self->m_freightKnown = true;
            self->m_tableView->reloadData();
        },
        [](const QString&) {}, false);
}

void Mall_ShopCarViewController::endRefreshing() {
    if (m_tableView && m_tableView->refreshHeader()) m_tableView->refreshHeader()->endRefreshing();
}

void Mall_ShopCarViewController::showFailure(int status, const QString& tips, const QString& buttonTitle) {
    addloadfaildViewWithYPoint(0, 0, Screen::width(),
                               Screen::height() - NavigationController::kContentTopUnderOpaqueBar, status,
                               tips, buttonTitle);
}

// Sorts a reply into one of the outcomes that handleCart switches on. Groups, summaries and count
// are filled only once the data has proved to be a map; the early returns leave them unset.
Mall_ShopCarViewController::Cart Mall_ShopCarViewController::readCart(const QVariant& reply) {
    Cart cart;
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::LoginTakenOver) {
        cart.outcome = Cart::Outcome::LoginTakenOver;
        return cart;
    }
    if (code != ReplyEnvelope::Success) return cart;
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    if (data.typeId() != QMetaType::QVariantMap) {
        cart.outcome = Cart::Outcome::NoData;
        return cart;
    }
    cart.outcome = Cart::Outcome::Groups;
    QVariantList groups = Values::list(data.toMap(), "service");
    const QVariantMap ebusiness = data.toMap().value(QStringLiteral("ebusiness")).toMap();
    const QVariantList cartlist = Values::list(ebusiness, "cartlist");
    // With no mall lines there is no mall group, and the count stays unset, so handleCart does not
    // write one.
    if (!cartlist.isEmpty()) {
        qint64 count = 0;
        for (const QVariant& line : cartlist) {
            const QVariantMap item = line.toMap();
            // A summary keeps just what back() hands to m_reflushMallDataBlock. The cart line id
            // is included because later deletions and count changes find the summary by it.
            cart.summaries << QVariantMap{
                {OrderFields::kProductId, item.value(OrderFields::kProductId)},
                {OrderFields::kProductQuantity, item.value(OrderFields::kProductQuantity)},
                {QStringLiteral("productPrice"), item.value(QStringLiteral("productPrice"))},
                {kCartId, item.value(kCartId)}};
            // Adds up pieces, not lines: two lines with quantities 2 and 3 count as 5. The
            // merchants' groups are not part of it.
            count = Numbers::saturatedAdd(
                count, Numbers::saturatedInteger(item.value(OrderFields::kProductQuantity)));
        }
        cart.count = count;
        // Shaped like an entry of "service", so that timeSequence can insert it among them and
        // groupDictionary can read them all in one loop.
        const QVariantMap mallGroup{{QStringLiteral("items"), cartlist},
                                    {QStringLiteral("isBusiness"), QStringLiteral("Y")}};
        groups = timeSequence(groups, mallGroup, Foundation::textOf(ebusiness.value(kNewTime)));
    }
    for (const QVariant& group : std::as_const(groups))
        cart.groups << GoodsCategory::fromDictionary(groupDictionary(group.toMap()));
    return cart;
}

// Replaces the lines whatever the outcome, so a refused reply or a taken-over login empties the
// table too. A failed request does not come here but goes to cartFailed.
void Mall_ShopCarViewController::handleCart(const QVariant& reply) {
    endRefreshing();
    // The notice of an earlier load has to go before the switch below, which may put up a new one.
    if (LoadFailView* failure = loadFaildView()) failure->hide();
    const Cart cart = readCart(reply);
    m_mallListArray = cart.groups;
    m_selectMutArr = cart.summaries;
    // Written only when the reply had mall lines to count.
    if (cart.count) LSCartCount::write(*cart.count);
    m_tableView->reloadData();
    switch (cart.outcome) {
    case Cart::Outcome::LoginTakenOver:
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
        break;
    case Cart::Outcome::Refused:
        showFailure(0, kDataError, kReload);
        break;
    case Cart::Outcome::NoData:
        StatusMessage::show(kUpdating);
        showFailure(0, kNoData, kReload);
        break;
    case Cart::Outcome::Groups:
        // A cart that was read but holds nothing gets the no-data notice with a reload button,
        // unlike one emptied on the page, which reloadOrShowEmpty handles.
        if (m_mallListArray.isEmpty()) showFailure(0, kNoData, kReload);
        break;
    }
}

// Leaves the groups and summaries alone: after a network failure the lines read before are still
// held beneath the notice.
void Mall_ShopCarViewController::cartFailed() {
    endRefreshing();
    showFailure(1, kNetworkError, kReload);
}

// Puts the mall's group before the first group with an earlier time, which keeps a list that runs
// newest first in order. With groups at 10:00 and 08:00 and the mall at 09:00, 10:00 is not
// earlier but 08:00 is, so the mall goes in at index 1. Equal times leave it behind the other
// group, and a mall time that cannot be read puts it at the end. The caller's list is not touched.
QVariantList Mall_ShopCarViewController::timeSequence(const QVariantList& groups, const QVariantMap& mallDic,
                                                      const QString& mallTime) {
    const QDateTime mall = DateFormatter::parse(mallTime, kTimeFormat);
    QVariantList placed = groups;
    for (qsizetype index = 0; index < placed.size(); ++index) {
        const QDateTime time =
            DateFormatter::parse(Foundation::textOf(placed.at(index).toMap().value(kNewTime)), kTimeFormat);
        // A time that cannot be read is never earlier (as a null date compares on the phone).
        if (time.isValid() && mall.isValid() && time < mall) {
            placed.insert(index, mallDic);
            return placed;
        }
    }
    placed.append(mallDic);
    return placed;
}

// --- changes ---

GoodsCategoryPtr Mall_ShopCarViewController::groupOf(const QString& merchantId) const {
    // Gives the pointer held in the list, not a copy, so an edit through it shows at the next
    // redraw. The result is null when no group has the id, as after a read that dropped it.
    for (const GoodsCategoryPtr& group : m_mallListArray)
        if (group->goodsCategoryId == merchantId) return group;
    return nullptr;
}

void Mall_ShopCarViewController::reloadOrShowEmpty() {
    m_tableView->reloadData();
    // Reached after a removal on the page; the notice gets an empty button title, as a reload has
    // nothing to bring back.
    if (m_mallListArray.isEmpty()) showFailure(0, kEmptyCart, QString());
}

void Mall_ShopCarViewController::shopCartGoodsCellChange(const QVariantMap& change) {
    using namespace ShopCarCalls;
    // The status decides the path: a removed line, a removed group, a checkout, and for any other
    // value a redraw. The last also covers a count change, once its summary is updated.
    const QString status = change.value(kStatus).toString();
    const QString merchantId = Foundation::textOf(change.value(kMerchantId));
    const GoodsModelPtr goods = change.value(kGoods).value<GoodsModelPtr>();
    if (status == kDelete) {
        // The line and its summary go by their cart line id: one product may be in the cart in two
        // kinds, each a line of its own.
        if (const GoodsCategoryPtr group = groupOf(merchantId); group && goods) {
            const auto line =
                std::find_if(group->goodsArray.begin(), group->goodsArray.end(),
                             [&](const GoodsModelPtr& each) { return each->cartID == goods->cartID; });
            // The line may be missing by now, if a read replaced the groups in the meantime;
            // erasing end() would be undefined.
            if (line != group->goodsArray.end()) group->goodsArray.erase(line);
            m_selectMutArr.removeIf([&](const QVariant& summary) {
                return Foundation::textOf(summary.toMap().value(kCartId)) == goods->cartID;
            });
            // A group without lines must leave the list, or its section would remain with just a
            // header and a footer (0 + 2 rows).
            if (group->goodsArray.isEmpty()) m_mallListArray.removeOne(group);
        }
        reloadOrShowEmpty();
    } else if (status == kDeleteAll) {
        if (const GoodsCategoryPtr group = groupOf(merchantId)) m_mallListArray.removeOne(group);
        m_selectMutArr.clear();
        reloadOrShowEmpty();
    } else if (status == kAccountMoney) {
        accountMoney(merchantId);
    } else {
        // Summaries exist for the mall's lines alone, so a merchant's line goes straight to the
        // redraw.
        if (status == kChangeCount && goods && goods->isEBusiness()) {
            for (QVariant& summary : m_selectMutArr) {
                QVariantMap entry = summary.toMap();
                if (Foundation::textOf(entry.value(kCartId)) != goods->cartID) continue;
                entry.insert(OrderFields::kProductQuantity, QString::number(goods->orderCount));
                // toMap() returned a copy, so the changed entry has to be stored back in the list.
                summary = entry;
            }
        }
        m_tableView->reloadData();
    }
}

void Mall_ShopCarViewController::accountMoney(const QString& merchantId) {
    // The checkout charges the lines the server holds: after a change that went wrong, they are
    // read first.
    if (!m_cartGate->linesKnown()) return;
    // Looked up by id at the time of the tap; a group that has left the list since its row was
    // drawn ends the checkout here.
    const GoodsCategoryPtr group = groupOf(merchantId);
    if (!group) return;
    NavigationController* navigation = navigationController();
    const GoodsModelList selected = group->selectedGoods();
    if (group->productsType == GoodsModel::kEBusinessType) {
        // The e-business checkout takes its lines as maps in its own key names, with the price as
        // a number of fen. "productName" and "mobileUrl" are filled from the model's name and
        // icon.
        QVariantList products;
        for (const GoodsModelPtr& goods : selected)
            products << QVariantMap{{QStringLiteral("productName"), goods->goodsName},
                                    {QStringLiteral("mobileUrl"), goods->goodsIcon},
                                    {QStringLiteral("productQuantity"), goods->orderCount},
                                    {QStringLiteral("activitiesId"), goods->activitiesId},
                                    {QStringLiteral("merchantId"), merchantId},
                                    {QStringLiteral("productSpecificationsGroupName"), QString()},
                                    {QStringLiteral("productSpecificationsCode"), QString()},
                                    {QStringLiteral("productPrice"), goods->goodsSalePrice.inFen()},
                                    {QStringLiteral("stock"), goods->goodsStock},
                                    {OrderFields::kProductId, goods->goodsID},
                                    {kCartId, goods->cartID},
                                    {QStringLiteral("limitCount"), 100000},
                                    {QStringLiteral("isZXActivitie"), QStringLiteral("N")},
                                    {QStringLiteral("shakeData"), QString()}};
        if (!products.isEmpty() && navigation) {
            auto* checkout = new LSCurrentBuyViewController;
            checkout->setProducts(products);
            // The total is the group's own, so the checkout opens with a figure from the same
            // model the footer row is given.
            checkout->setOrderPrice(group->totalPrice());
            checkout->setIsFromShopCar(true);
            navigation->pushViewController(checkout, true);
            return;
        }
    } else if (!selected.isEmpty() && navigation) {
        // The service checkout takes the goods models themselves instead of maps, with the
        // seller's id and name beside them.
        auto* checkout = new newSubmitOrderViewController;
        checkout->setOrderArray(selected);
        checkout->setStoreDic({{QStringLiteral("storeId"), merchantId},
                               {QStringLiteral("storeName"), group->goodsCategoryName}});
        checkout->setOrderPrice(group->totalPrice());
        navigation->pushViewController(checkout, true);
        return;
    }
    // Both branches above return once a checkout is pushed. What is left is an empty choice, which
    // gets the hint, or a page outside a navigation stack, where nothing is shown.
    if (selected.isEmpty())
        Toast::show(view()->window(), kNothingChosen, kNothingChosenSeconds, Toast::Position::Bottom);
}

void Mall_ShopCarViewController::changeOrRemove(QPushButton*, const QString& merchantId) {
    // An id not in the map reads as false, so the first tap on a group turns delete mode on and
    // the next turns it off. The mode survives cart reads, since handleCart leaves this map alone.
    m_deleteStates.insert(merchantId, !m_deleteStates.value(merchantId));
    m_tableView->reloadData();
}

// --- leaving and the pages a tap opens ---

void Mall_ShopCarViewController::back(QAbstractButton*) {
    ProgressHUD::dismiss(this);
    NavigationController* navigation = navigationController();
    // Opened for one merchant, the page hands back all of that group's lines, chosen or not, with
    // the group's total. If the group is gone, the receiver still gets an empty list and a default
    // Money, so it can drop what it showed.
    if (!m_merchID.isEmpty()) {
        const GoodsCategoryPtr group = groupOf(m_merchID);
        const GoodsModelList goods = group ? group->goodsArray : GoodsModelList();
        const Money total = group ? group->totalPrice() : Money();
        // Popping may destroy this page, so the goods, the total and the callback are copied into
        // locals first and no member is used after the pop.
        const Block block = m_block;
        if (navigation) navigation->popViewControllerAnimated(true);
        if (block) block(goods, total);
        return;
    }
    // Here the callback reads a member, so it has to run before the pop.
    if (m_reflushMallDataBlock) m_reflushMallDataBlock(m_selectMutArr);
    if (navigation) navigation->popViewControllerAnimated(true);
}

void Mall_ShopCarViewController::openMallList() {
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    // Back to the lowest product list an e-business header goes back to.
    if (ViewController* page = PageOnStack::lowest<ProductListPage>(navigation)) {
        navigation->popToViewController(page, true);
        return;
    }
    // With no product list on the stack there is no page to go back to, so the notification is
    // posted and the stack then unwinds to its root.
    NotificationCenter::defaultCenter()->post(NotificationNames::TabbarSeletedButton, 1);
    navigation->popToRootViewControllerAnimated(true);
}

void Mall_ShopCarViewController::openProduct(const GoodsModel& goods) {
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    // An open detail page is returned to as it stands; the tapped goods serve only to fill a new
    // one. The nearest such page is taken here, where the other taps take the lowest.
    if (ViewController* page = PageOnStack::nearest<ProductDetailPage>(navigation)) {
        navigation->popToViewController(page, true);
        return;
    }
    ViewController* product = SceneLink::instantiate(SharedScenes::kProduct);
    if (!product) return;
    // The page comes from a scene and is known here just as a ViewController, so its values are
    // set by property name. Qt accepts an unknown name as a dynamic property without a compile
    // error, so these strings must match the page's own.
    product->setProperty("productId", goods.goodsID);
    product->setProperty("activitiesId", goods.activitiesId);
    product->setProperty("skuCode", goods.specificationsCode);
    navigation->pushViewController(product, true);
}

void Mall_ShopCarViewController::openMerchant(const GoodsCategory& group) {
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    if (ViewController* page = PageOnStack::lowest<MerchantPage>(navigation)) {
        navigation->popToViewController(page, true);
        return;
    }
    ViewController* merchant = SceneLink::instantiate(SharedScenes::kMerchant);
    if (!merchant) return;
    // The village is the one selected now; a group carries no village id, only the village's name
    // as its description.
    merchant->setProperty("villageId", UserInfoHelper::share()->village().id());
    merchant->setProperty("storeId", group.goodsCategoryId);
    merchant->setProperty("categoryId", QString(""));
    merchant->setProperty("titleStr", group.goodsCategoryName);
    navigation->pushViewController(merchant, true);
}

void Mall_ShopCarViewController::openServiceProduct(const GoodsCategory& group, const GoodsModelPtr& goods) {
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    if (ViewController* page = PageOnStack::lowest<ServiceProductPage>(navigation)) {
        navigation->popToViewController(page, true);
        return;
    }
    ViewController* product = SceneLink::instantiate(SharedScenes::kServiceProduct);
    if (!product) return;
    // The pointer itself is passed on, so the product page works with the same goods object as
    // this cart's row.
    product->setProperty("goods", QVariant::fromValue(goods));
    // These are all the chosen lines of the group, which need not include the tapped one, and the
    // total below belongs to the whole group as well.
    product->setProperty("orderArray", QVariant::fromValue(group.selectedGoods()));
    product->setProperty("totalOrders", goods->orderCount);
    product->setProperty("pidStr", goods->goodsID);
    product->setProperty("pNameStr", goods->goodsName);
    product->setProperty("mNameStr", group.goodsCategoryName);
    product->setProperty("merchID", group.goodsCategoryId);
    product->setProperty("totalPrice", QVariant::fromValue(group.totalPrice()));
    navigation->pushViewController(product, true);
}

// --- the table ---

int Mall_ShopCarViewController::numberOfSections(TableView*) {
    return int(m_mallListArray.size());
}

int Mall_ShopCarViewController::numberOfRowsInSection(TableView*, int section) {
    const GoodsCategoryPtr group = m_mallListArray.value(section);
    // The two extra rows are the header and the footer: a group of 3 lines has 5 rows, with the
    // header at 0, the lines at 1 to 3 and the footer at 4. The cell, height and tap methods split
    // the rows the same way and must change together.
    return group ? int(group->goodsArray.size()) + 2 : 0;
}

TableViewCell* Mall_ShopCarViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                 const IndexPath& indexPath) {
    GoodsCategoryPtr group = m_mallListArray.value(indexPath.section);
    if (!group) group = std::make_shared<GoodsCategory>();
    const QString merchantId = group->goodsCategoryId;
    const bool deleteState = m_deleteStates.value(merchantId);
    const QPointer<Mall_ShopCarViewController> self(this);
    // Cells hold on to this callback, so it checks that the page still exists instead of capturing
    // a bare pointer.
    const auto changed = [self](const QVariantMap& change) {
        if (self) self->shopCartGoodsCellChange(change);
    };
    if (indexPath.row == 0) {
        auto* cell = static_cast<Mall_ShopCarTitleCell*>(
            tableView->dequeueReusableCellWithIdentifier(Mall_ShopCarTitleCell::kIdentifier, indexPath));
        cell->storeNameLable()->setText(group->goodsCategoryName);
        cell->villageNameLable()->setText(group->goodsCategoryDesc);
        cell->setDeleteState(deleteState);
        // A reused header still has the connection made for its previous group. Left in place, one
        // tap would switch two groups, or the same group twice and so not at all.
        cell->changeBtn()->disconnect(this);
        QPushButton* toggle = cell->changeBtn();
        connect(toggle, &QPushButton::clicked, this,
                [this, toggle, merchantId] { changeOrRemove(toggle, merchantId); });
        return cell;
    }
    if (indexPath.row <= group->goodsArray.size()) {
        auto* cell = static_cast<Mall_ShopCarGoodsCell*>(
            tableView->dequeueReusableCellWithIdentifier(Mall_ShopCarGoodsCell::kIdentifier, indexPath));
        cell->setOwnerViewController(this);
        cell->setMerchantId(merchantId);
        // Row 0 is the header, so row 1 shows the line at index 0.
        cell->setGoods(group->goodsArray.at(indexPath.row - 1));
        cell->setIsDeleteState(deleteState);
        cell->setChangeResult(changed);
        cell->setChangeGate(m_cartGate);
        return cell;
    }
    auto* cell = static_cast<Mall_ShopCarLastCell*>(
        tableView->dequeueReusableCellWithIdentifier(Mall_ShopCarLastCell::kIdentifier, indexPath));
    cell->setOwnerViewController(this);
    // Wraps the rule so that the footer can tell "not known yet" from a known rule that is empty.
    cell->setFreightDic(m_freightKnown ? std::optional(m_freightDic) : std::nullopt);
    cell->setGoodsCategory(group);
    cell->setIsDeleteState(deleteState);
    cell->setChangeResult(changed);
    cell->setChangeGate(m_cartGate);
    return cell;
}

std::optional<qreal> Mall_ShopCarViewController::heightForRowAtIndexPath(TableView*,
                                                                         const IndexPath& indexPath) {
    const GoodsCategoryPtr group = m_mallListArray.value(indexPath.section);
    if (indexPath.row == 0) return kTitleRowHeight;
    // A missing group falls through to the footer's height, the same row kind the cell method
    // would pick for it.
    if (group && indexPath.row <= group->goodsArray.size()) return kGoodsRowHeight;
    return kLastRowHeight;
}

void Mall_ShopCarViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    const GoodsCategoryPtr group = m_mallListArray.value(indexPath.section);
    if (!group) return;
    const bool mall = group->productsType == GoodsModel::kEBusinessType;
    // A tap on the header opens the seller and a tap on a line opens its product. The footer row
    // matches neither branch, as its button does its own work.
    if (indexPath.row == 0) {
        if (mall)
            openMallList();
        else
            openMerchant(*group);
    } else if (indexPath.row <= group->goodsArray.size()) {
        const GoodsModelPtr goods = group->goodsArray.at(indexPath.row - 1);
        if (mall)
            openProduct(*goods);
        else
            openServiceProduct(*group, goods);
    }
}
