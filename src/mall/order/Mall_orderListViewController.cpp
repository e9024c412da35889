/*
 * Shows the user's product, custom service and standard service orders in one table, by kind and
 * by filter. The kind panel and the filter bar change m_model and start the loader, whose signals
 * bring the table, the no-orders view or the failure view up to date. The table draws from
 * m_model, so a change to the rows has to be followed by a redraw. Rows, opened pages and
 * notifications report back with result maps or order ids, which are applied to the model here.
 * Late callbacks hold the page through a QPointer, as they may run after it is gone.
 */
#include "Mall_orderListViewController.h"

#include "LSShoppingOrderController.h"
#include "Mall_customizeCell.h"
#include "Mall_customizeOrderMessViewController.h"
#include "Mall_orderGoodsCell.h"
#include "Mall_orderLastCell.h"
#include "Mall_orderMessViewController.h"
#include "Mall_orderTitleCell.h"
#include "Mall_refoundReasonViewController.h"
#include "Mall_refundStatusViewController.h"
#include "NSStringStatus.h"
#include "OrderFields.h"
#include "OrderNotificationNames.h"
#include "OrderRowSupport.h"
#include "mall/member/LSEvaluateDetailControllor.h"
#include "mall/member/MallPageSupport.h"
#include "mall/member/Mall_SubmitCommentViewController.h"
#include "net/ShownFor.h"
#include "payOrderViewController.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/PageInFront.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "store/NotificationNames.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString kIndex = QStringLiteral("index");
const QString kSection = QStringLiteral("section");
const QString kUseStatus = QStringLiteral("useStatus");
const QString kDeletedUse = QStringLiteral("deleted");
const QString kId = OrderListModel::kId;

// A whole-number field of a result, or nothing when it is missing, null or no number.
std::optional<int> wholeNumber(const QVariantMap& result, const QString& key) {
    const QVariant value = result.value(key);
    if (Foundation::isNil(value)) return std::nullopt;
    bool ok = false;
    // Read through its text, so the number 3 and the text "3" both give 3, while "3.5" or a value
    // beyond the int range gives nothing.
    const int number = value.toString().toInt(&ok);
    if (!ok) return std::nullopt;
    return number;
}

int statusOf(const QVariant& value) {
    return int(NSStringStatus::statusValue(value));
}

bool deleted(const QVariantMap& result) {
    return Foundation::textOf(result.value(kUseStatus)) == kDeletedUse;
}
} // namespace

Mall_orderListViewController::Mall_orderListViewController(QObject* parent)
    : PVBaseViewController(parent)
    , m_loader(new OrderListLoader(this, &m_model)) {}

Mall_orderListViewController::~Mall_orderListViewController() {
    // The table holds this page as its data source and delegate. Both are taken back so that a
    // table that outlives the page does not call into it. There is no table if the view was never
    // loaded.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void Mall_orderListViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(QColor(242, 242, 242)));
    m_tableView = new TableView(view);
    m_tableView->setObjectName(QStringLiteral("mTableView"));
    // The strip above the table is left free for the filter bar, which viewDidLoad() adds.
    m_tableView->setGeometry(0, OrderFilterBar::kHeight, view->width(), view->height() - OrderFilterBar::kHeight);
    setView(view);
}

// The order of the steps matters: the loader's signals, the cell factories and the data source are
// in place before chooseTypeAction() redraws the table and starts the first load.
void Mall_orderListViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_kindPanel = new OrderKindPanel(navigationItem(), this);
    connect(m_kindPanel, &OrderKindPanel::titleTapped, this, &Mall_orderListViewController::showOrHideTypeView);
    connect(m_kindPanel, &OrderKindPanel::kindTapped, this, &Mall_orderListViewController::switchType);
    m_filterBar = new OrderFilterBar(view());
    connect(m_filterBar, &OrderFilterBar::tapped, this, &Mall_orderListViewController::chooseTypeAction);
    m_kindPanel->showKind(Product);
    connectLoader();
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::LoginOk,
                                                     [this](const Notification&) { reloadData(nullptr); });
    observeOrderNotifications();
    m_model.clear();
    m_tableView->setRefreshFooter(new RefreshFooter([this] { m_loader->loadMore(); }));
    // cellForRowAtIndexPath() casts dequeued cells with static_cast, so the class made for an
    // identifier must be the one it casts to.
    m_tableView->registerCellFactory(Mall_orderTitleCell::kIdentifier, [] { return new Mall_orderTitleCell; });
    m_tableView->registerCellFactory(Mall_orderGoodsCell::kIdentifier, [] { return new Mall_orderGoodsCell; });
    m_tableView->registerCellFactory(Mall_orderLastCell::kIdentifier, [] { return new Mall_orderLastCell; });
    m_tableView->registerCellFactory(LSProductOrderCell::kIdentifier, [] { return new LSProductOrderCell; });
    m_tableView->registerCellFactory(Mall_customizeCell::kIdentifier, [] { return new Mall_customizeCell; });
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setBackgroundColor(QColor(242, 242, 242));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // Choosing the first filter in code takes the same path as a tap and so also starts the first
    // load.
    chooseTypeAction(ingTypeBtn());
    m_tableView->setRefreshHeader(new RefreshHeader([this] { pullDown(); }));
    // At another village the old village's orders leave the list, and the new one's are read.
    new ShownFor(
        this, ShownFor::Scope::Village,
        [this] {
            // A reread still waiting was meant for the orders that leave now, so it is dropped
            // with them.
            m_rereadWhenShown = false;
            m_model.clear();
            m_tableView->reloadData();
        },
        [this] { reloadData(nullptr); });
}

void Mall_orderListViewController::connectLoader() {
    connect(m_loader, &OrderListLoader::ended, this, &Mall_orderListViewController::endRefreshing);
    connect(m_loader, &OrderListLoader::shown, this, [this] {
        // A view left from an earlier failed or empty load would otherwise stay over the new rows.
        if (LoadFailView* failure = loadFaildView()) failure->hide();
        m_tableView->reloadData();
    });
    connect(m_loader, &OrderListLoader::empty, this, &Mall_orderListViewController::showNoData);
    // The message is placed below the filter bar, so another filter can still be chosen while the
    // server cannot be reached.
    connect(m_loader, &OrderListLoader::unreachable, this, [this] {
        addloadfaildViewWithYPoint(OrderFilterBar::kHeight, Screen::width(), Screen::height() - OrderFilterBar::kHeight,
                                   1, MallPageSupport::kNetworkError, QStringLiteral("重新加载"));
    });
    connect(m_loader, &OrderListLoader::takenOver, this,
            [this] { UIAlertTool::showLoginOutAlertView(this, {}, {}, false); });
    connect(m_loader, &OrderListLoader::readEnded, this, [this](bool read) { rereadEnded(read); });
}

void Mall_orderListViewController::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    m_filterBar->placeUnderline();
}

void Mall_orderListViewController::viewDidAppear(bool animated) {
    PVBaseViewController::viewDidAppear(animated);
    // Makes up for a reread that rereadOrders() put off while the page was not in front.
    if (m_rereadWhenShown) rereadOrders();
}

void Mall_orderListViewController::viewWillDisappear(bool animated) {
    // The kind panel is closed with the page, so that it is not left open when another page comes
    // up.
    removeTypeView();
    PVBaseViewController::viewWillDisappear(animated);
}

// --- kind and filter ---

void Mall_orderListViewController::showOrHideTypeView() {
    m_kindPanel->showOrHide(navigationController(), m_model.kind());
}

void Mall_orderListViewController::removeTypeView() {
    // The panel is made in viewDidLoad(), so a page whose view was not loaded has none to close.
    if (m_kindPanel) m_kindPanel->close();
}

// The button's tag gives the kind, counted from kFirstKindTag. When the model refuses the switch
// nothing is loaded, but the panel closes all the same.
void Mall_orderListViewController::switchType(QPushButton* button) {
    const int kind = Tag::of(button) - OrderKindPanel::kFirstKindTag;
    if (m_model.switchKind(kind)) {
        m_kindPanel->showKind(kind);
        m_kindPanel->placeCheckMark(kind);
        // The orders of the kind shown before are not rows of this kind: they go at once, so no
        // reply (a failure, a missing "data") leaves them drawn as orders of the new kind.
        m_tableView->reloadData();
        m_loader->reload();
    }
    removeTypeView();
}

void Mall_orderListViewController::chooseTypeAction(QPushButton* button) {
    // When the bar does not take the choice, the rows stay as they are and no load starts.
    if (!m_filterBar->choose(button)) return;
    // The orders of the filter shown before are not this filter's: they go at once, also when its
    // load is cancelled or fails.
    m_model.clear();
    m_tableView->reloadData();
    m_model.chooseFilter(Tag::of(button) - OrderFilterBar::kFirstTag);
    // The kind is read back from the model after the filter is set, so the title names the kind
    // that the load below is for.
    m_kindPanel->showKind(m_model.kind());
    m_loader->reload();
}

// --- loading ---

void Mall_orderListViewController::reloadData(QAbstractButton*) {
    m_loader->reload();
}

// Reads the orders again, at once if this page is in front and otherwise when it next appears: the
// request is kept in m_rereadWhenShown, which viewDidAppear() looks at. Several requests made
// meanwhile end in one read.
void Mall_orderListViewController::rereadOrders() {
    if (!PageInFront::shows(this)) {
        m_rereadWhenShown = true;
        return;
    }
    // Cleared before the read starts, so that a request arriving during it can set the mark again.
    m_rereadWhenShown = false;
    m_loader->reread();
}

void Mall_orderListViewController::back(QAbstractButton*) {
    ProgressHUD::dismiss(this);
    // Leaves for the root page, not the previous one, after taking down the progress display.
    if (NavigationController* nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void Mall_orderListViewController::pullDown() {
    m_loader->reload();
    const QPointer<TableView> table(m_tableView);
    // Ends the header's animation after a fixed time even if the load has not answered by then. A
    // load that ends sooner does it through endRefreshing(). The table is checked again because
    // the timer fires later.
    Timer::after(kPullDownEnd, this, [table] {
        if (table && table->refreshHeader()) table->refreshHeader()->endRefreshing();
    });
}

void Mall_orderListViewController::endRefreshing() {
    // The header is set in viewDidLoad() after the first load has been started, so it may still be
    // missing when a load ends.
    if (m_tableView->refreshHeader()) m_tableView->refreshHeader()->endRefreshing();
    if (m_tableView->refreshFooter()) m_tableView->refreshFooter()->endRefreshing();
}

void Mall_orderListViewController::showNoData() {
    // The rows are dropped first, so that no old order is drawn together with the message.
    m_model.clear();
    m_tableView->reloadData();
    addloadfaildViewWithYPoint(OrderFilterBar::kHeight, Screen::width(), Screen::height() - OrderFilterBar::kHeight,
                               0, kNoOrders, QString());
}

// Redraws after a change. If the last order was removed, the no-orders view is shown in place of
// an empty table: removing one of two orders redraws the table, removing the other brings up the
// view.
void Mall_orderListViewController::showChange(bool removed) {
    if (removed && m_model.count() == 0)
        showNoData();
    else
        m_tableView->reloadData();
}

// --- the table ---

int Mall_orderListViewController::numberOfSections(TableView*) {
    return m_model.sections();
}

int Mall_orderListViewController::numberOfRowsInSection(TableView*, int section) {
    return m_model.rowsIn(section);
}

// Product and custom orders take one row each, so the row is the place in the model. A standard
// order takes a whole section: with 2 goods, row 0 is the title, rows 1 and 2 are the goods and
// row 3 is the footer. The model's row count and heightForRowAtIndexPath() must keep to the same
// split.
TableViewCell* Mall_orderListViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                   const IndexPath& indexPath) {
    const QPointer<Mall_orderListViewController> self(this);
    if (m_model.kind() == Product) {
        auto* cell = static_cast<LSProductOrderCell*>(
            tableView->dequeueReusableCellWithIdentifier(LSProductOrderCell::kIdentifier, indexPath));
        // Tag, page and callback are set again at every dequeue, because a reused cell still holds
        // those of its previous row.
        cell->setTag(indexPath.row);
        cell->setPresentViewController(this);
        cell->setDelegate(this);
        cell->setChangeResult([self](const QVariantMap& result) {
            if (!self) return;
            // A deleted order is taken out of the model; other results go on to be handled by
            // their "useStatus".
            if (deleted(result))
                self->deleteOrderResultDic(result);
            else
                self->mallOrderChangeResultDic(result);
        });
        cell->showWithDic(m_model.orderAt(indexPath.row));
        return cell;
    }
    if (m_model.kind() == Custom) {
        auto* cell = static_cast<Mall_customizeCell*>(
            tableView->dequeueReusableCellWithIdentifier(Mall_customizeCell::kIdentifier, indexPath));
        cell->setTag(indexPath.row);
        cell->setPresentViewController(this);
        cell->setChangeResult(deleteResult());
        cell->setOrderDic(m_model.orderAt(indexPath.row));
        return cell;
    }
    const QVariantMap order = m_model.orderAt(indexPath.section);
    const int goods = int(m_model.itemsOf(indexPath.section).size());
    if (indexPath.row == 0) {
        auto* cell = static_cast<Mall_orderTitleCell*>(
            tableView->dequeueReusableCellWithIdentifier(Mall_orderTitleCell::kIdentifier, indexPath));
        cell->setTag(indexPath.section);
        cell->setPresentViewController(this);
        cell->setChangeResult(deleteResult());
        cell->setTitleMessDic(order);
        return cell;
    }
    if (indexPath.row <= goods) {
        auto* cell = static_cast<Mall_orderGoodsCell*>(
            tableView->dequeueReusableCellWithIdentifier(Mall_orderGoodsCell::kIdentifier, indexPath));
        // Goods rows start at 1, below the title, so row 1 shows item 0.
        cell->setGoodsDic(m_model.itemsOf(indexPath.section).value(indexPath.row - 1).toMap());
        return cell;
    }
    auto* cell = static_cast<Mall_orderLastCell*>(
        tableView->dequeueReusableCellWithIdentifier(Mall_orderLastCell::kIdentifier, indexPath));
    // The footer sends this tag back as "section", by which getChangeResultDic() finds the order.
    cell->setTag(indexPath.section);
    cell->setPresentViewController(this);
    cell->setChangeResult([self](const QVariantMap& result) {
        if (self) self->getChangeResultDic(result);
    });
    cell->setOrederMessDic(order);
    return cell;
}

// Must tell the rows apart just as cellForRowAtIndexPath() does, or cells get the height of
// another type. A standard order with 3 goods is 45 + 3 * 84 + 114 = 411 points high.
std::optional<qreal> Mall_orderListViewController::heightForRowAtIndexPath(TableView*,
                                                                           const IndexPath& indexPath) {
    if (m_model.kind() == Product) return 204;
    if (m_model.kind() == Custom) return 187;
    if (indexPath.row == 0) return 45;
    return indexPath.row <= m_model.itemsOf(indexPath.section).size() ? 84 : 114;
}

// --- what rows, opened pages and the order notifications report ---

void Mall_orderListViewController::observeOrderNotifications() {
    NotificationCenter* centre = NotificationCenter::defaultCenter();
    auto idOf = [](const Notification& note) {
        return Foundation::textOf(note.userInfo.value(OrderFields::kOrderId));
    };
    for (const QString& name :
         {OrderNotificationNames::OrderCancelSuccess, OrderNotificationNames::OrderDeleteSuccess})
        centre->addObserver(this, name, [this, idOf](const Notification& note) {
            if (m_model.removeOrderId(idOf(note))) showChange(true);
        });
    centre->addObserver(this, OrderNotificationNames::OrderSendTuiKuanSucess,
                        [this, idOf](const Notification& note) {
                            if (m_model.markRefunding(idOf(note))) m_tableView->reloadData();
                        });
}

void Mall_orderListViewController::deleteOrderResultDic(const QVariantMap& result) {
    // The standard service detail names the order by its section, the rows by their index.
    const std::optional<int> place =
        result.contains(kSection) ? wholeNumber(result, kSection) : wholeNumber(result, kIndex);
    if (place && m_model.removeAt(*place)) showChange(true);
}

std::function<void(const QVariantMap&)> Mall_orderListViewController::deleteResult() {
    // Shared by the cells and standing for one rule: the row reports and the list does the
    // removing. The callback may be called after the list is gone, hence the QPointer.
    return [self = QPointer<Mall_orderListViewController>(this)](const QVariantMap& result) {
        if (self) self->deleteOrderResultDic(result);
    };
}

// Takes the result of a detail page opened from `place`. The list may have been loaded again while
// that page was open, so placeOf() looks the order up with its id as well as its old place.
// `leaves` is true when the order is no longer in progress; the model is told so along with the
// change.
void Mall_orderListViewController::detailChanged(int place, const QString& id, const QVariantMap& result,
                                                 bool leaves) {
    if (deleted(result)) {
        deleteOrderResultDic(result);
        return;
    }
    if (m_model.change(m_model.placeOf(place, kId, id), result, leaves)) m_tableView->reloadData();
}

// The same for a service order of which just the new status is known. The table is redrawn only if
// the model reports a change.
void Mall_orderListViewController::changeServiceStatus(int index, const QString& id, int status, bool leaves) {
    if (m_model.changeServiceStatus(index, id, status, leaves)) m_tableView->reloadData();
}

// Handles what a product row reports besides a deletion. "cacle" replaces the order's data,
// "evaluation" opens the review page and "pay" opens the payment sheet. The texts are compared
// exactly as spelled here, and an unknown one is ignored.
void Mall_orderListViewController::mallOrderChangeResultDic(const QVariantMap& result) {
    const QString useStatus = Foundation::textOf(result.value(kUseStatus));
    // A missing or unreadable index becomes -1 and is turned away by the range check, before the
    // model is asked for the order.
    const int index = wholeNumber(result, kIndex).value_or(-1);
    if (index < 0 || index >= m_model.count()) return;
    if (useStatus == QLatin1String("cacle")) {
        m_model.change(index, result.value(QStringLiteral("newData")), true);
        m_tableView->reloadData();
    } else if (useStatus == QLatin1String("evaluation")) {
        openReview(m_model.orderAt(index));
    } else if (useStatus == QLatin1String("pay")) {
        // The sheet gets the record sent with the result, not the one in the model.
        openPaySheet(result.value(QStringLiteral("newData")).toMap(), true);
    }
}

void Mall_orderListViewController::openReview(const QVariantMap& order) {
    const QString orderId = Values::textOrEmpty(order, OrderFields::kOrderId);
    LSEvaluateDetailControllor* review = LSEvaluateDetailControllor::controllerWithData(
        Values::list(order, OrderFields::kProductItems), orderId, titleOfKind(Product));
    const QPointer<Mall_orderListViewController> self(this);
    // Each item the server holds reviewed is marked in the list's order at once, so that the next
    // writer opened from the row offers only the items still to review.
    review->setItemReviewed([self, orderId](const QString& itemId) {
        if (self) self->itemReviewed(orderId, itemId);
    });
    // Called with the id of the order, which commitSuccessWithOrderId() then marks as reviewed in
    // the model.
    review->setEvaluteALL([self](const QString& reviewed) {
        if (self) self->commitSuccessWithOrderId(reviewed);
    });
    if (NavigationController* nav = navigationController()) nav->pushViewController(review, true);
}

// `fromMall` is true for product orders and false for service orders. The list does not learn here
// whether the payment went through, so it relies on the load after closing for the new status.
void Mall_orderListViewController::openPaySheet(const QVariantMap& order, bool fromMall) {
    auto* sheet = new payOrderViewController;
    const QPointer<Mall_orderListViewController> self(this);
    // After the sheet, page 1 of the kind and filter shown is loaded again: the order changed.
    sheet->setClosePayVC([self] {
        if (self) self->reloadData(nullptr);
    });
    sheet->showView(this, order, fromMall);
}

void Mall_orderListViewController::commitSuccessWithOrderId(const QString& orderId) {
    const int place = m_model.markReviewed(orderId);
    // A negative place means the order is not in the list. One row is enough to redraw for product
    // orders, which lie in section 0 with one row each; for standard orders the place is a section
    // and this path would name the wrong row.
    if (place >= 0 && m_model.kind() == Product)
        m_tableView->reloadRowsAtIndexPaths({IndexPath{0, place}}, TableView::RowAnimation::None);
}

void Mall_orderListViewController::itemReviewed(const QString& orderId, const QString& itemId) {
    // Nothing is redrawn: the mark matters when mallOrderChangeResultDic() next opens the review
    // page from the model's order.
    m_model.markItemReviewed(orderId, itemId);
}

// Acts on a footer button by its tag (5 left, 6 right) and the order's status. The cases must
// match the buttons that Mall_orderLastCell::loadBtn() shows. For example, status 12 has the
// review button on the right, handled under tag 6, and the rebuy button on the left, handled under
// tag 5.
void Mall_orderListViewController::getChangeResultDic(const QVariantMap& result) {
    const int section = wholeNumber(result, kSection).value_or(-1);
    if (section < 0 || section >= m_model.count()) return;
    const QVariantMap order = m_model.orderAt(section);
    const int tag = wholeNumber(result, QStringLiteral("tag")).value_or(0);
    const int status = statusOf(result.value(OrderFields::kStatus));
    // The id is kept beside the section for the callbacks below, which may run when the order has
    // moved to another place.
    const QString id = Values::textOrEmpty(order, kId);
    if (tag == 5) {
        // The footer reports this after the server has accepted the cancel, so what is left is to
        // set the order to -1 here.
        if (status == 0)
            changeServiceStatus(section, id, -1, true);
        else if (status == 12)
            toShopListVCWithDictionary(order);
        return;
    }
    if (tag != 6) return;
    switch (status) {
    case -1:
    case 13:
        toShopListVCWithDictionary(order);
        break;
    case 0:
    case 14:
        openPaySheet(order, false);
        break;
    case 1:
    case 6:
        applyForRefundWithSection(section);
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10: {
        // With no navigation controller the page is not handed to anyone, so it is deleted here.
        auto* refund = new Mall_refundStatusViewController;
        refund->setOrderId(id);
        refund->setIsFromMall(false);
        if (NavigationController* nav = navigationController())
            nav->pushViewController(refund, true);
        else
            delete refund;
        break;
    }
    case 11:
        sureServerEnd(section);
        break;
    case 12: {
        auto* comment = new Mall_SubmitCommentViewController;
        comment->setOrderDic(order);
        const QPointer<Mall_orderListViewController> self(this);
        // A finished review moves the order from 12 to 13, after which its footer offers just the
        // rebuy button. The order is not marked as leaving.
        comment->setChangeResult([self, section, id](const QVariantMap&) {
            if (self) self->changeServiceStatus(section, id, 13, false);
        });
        if (NavigationController* nav = navigationController())
            nav->pushViewController(comment, true);
        else
            delete comment;
        break;
    }
    default:
        break;
    }
}

// Has the server confirm the service as done and sets the order to 12 in the reply's callback, so
// a call without success leaves the row at 11. The order then counts as no longer in progress.
void Mall_orderListViewController::sureServerEnd(int section) {
    if (section < 0 || section >= m_model.count()) return;
    const QString id = Values::textOrEmpty(m_model.orderAt(section), kId);
    const QPointer<Mall_orderListViewController> self(this);
    OrderRowSupport::postOrderCall(QStringLiteral("ci/order/standard/confirm"), id, QString(), this, this,
                                   [self, section, id] {
                                       if (self) self->changeServiceStatus(section, id, 12, true);
                                   });
}

void Mall_orderListViewController::applyForRefundWithSection(int section) {
    NavigationController* nav = navigationController();
    // Checked before the page is created, so an early return has nothing to delete.
    if (!nav || section < 0 || section >= m_model.count()) return;
    const QString id = Values::textOrEmpty(m_model.orderAt(section), kId);
    auto* reason = new Mall_refoundReasonViewController;
    reason->setOrderId(id);
    reason->setIsFromMall(false);
    const QPointer<Mall_orderListViewController> self(this);
    // Once the refund is requested the order goes to 7, and its footer changes from the refund
    // request button to the refund status button. It stays in progress, hence `false`.
    reason->setRefundBlock([self, section, id](const QVariantMap&) {
        if (self) self->changeServiceStatus(section, id, 7, false);
    });
    nav->pushViewController(reason, true);
}

void Mall_orderListViewController::toShopListVCWithDictionary(const QVariantMap& order) {
    NavigationController* nav = navigationController();
    // Stops here without opening the merchant when the order does not pass the check against the
    // selected village.
    if (!nav || !ServiceOrderLinks::inSelectedVillage(this, order)) return;
    ServiceOrderLinks::openMerchant(nav, order);
}

// --- selecting an order ---

void Mall_orderListViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    NavigationController* nav = navigationController();
    if (!nav) return;
    // A standard order fills a section, so a tap on its title, goods or footer row opens the same
    // order; the other kinds have one row per order.
    const int place = m_model.kind() == Standard ? indexPath.section : indexPath.row;
    if (place < 0 || place >= m_model.count()) return;
    const QVariantMap order = m_model.orderAt(place);
    const QString id = Values::textOrEmpty(order, kId);
    const QPointer<Mall_orderListViewController> self(this);
    if (m_model.kind() == Custom) {
        auto* detail = new Mall_customizeOrderMessViewController;
        detail->setIndex(place);
        detail->setOrderDic(order);
        // Results other than a deletion are passed on with `leaves` true, so the model treats the
        // custom order as no longer in progress.
        detail->setChangeResult([self, place, id](const QVariantMap& result) {
            if (self) self->detailChanged(place, id, result, true);
        });
        nav->pushViewController(detail, true);
        return;
    }
    if (m_model.kind() == Standard) {
        auto* detail = new Mall_orderMessViewController;
        detail->setOrderId(id);
        detail->setSection(place);
        detail->setChangeResult([self, place, id](const QVariantMap& result) {
            // Cancelled (-1) or confirmed as done (12): no longer in progress.
            const int status = statusOf(result.value(OrderFields::kStatus));
            if (self) self->detailChanged(place, id, result, status == -1 || status == 12);
        });
        nav->pushViewController(detail, true);
        return;
    }
    selectProductRow(place);
}

// Serves product rows alone and shares selectProductRow() with the table's own selection; taps on
// the other kinds are left to didSelectRowAtIndexPath().
void Mall_orderListViewController::didSelectRow(const IndexPath& indexPath, int) {
    if (m_model.kind() == Product) selectProductRow(indexPath.row);
}

// Opens the detail page of a product order and decides from the filter and the visible row which
// buttons it offers.
void Mall_orderListViewController::selectProductRow(int row) {
    NavigationController* nav = navigationController();
    if (!nav || row < 0 || row >= m_model.count()) return;
    const QVariantMap order = m_model.orderAt(row);
    const bool history = lastBtn() && lastBtn() == hisTypeBtn();
    // The table may have no cell for the row, for instance when it is scrolled out of view; the
    // button then counts as hidden.
    auto* cell = qobject_cast<LSProductOrderCell*>(m_tableView->cellForRowAtIndexPath(IndexPath{0, row}));
    const bool mainButtonShown = cell && !cell->productBtn()->isHidden();
    auto* detail = new LSShoppingOrderController;
    detail->setOrderId(Values::textOrEmpty(order, OrderFields::kOrderId));
    detail->setInfoDic(order);
    // The two settings exclude each other: the comment button needs the history filter and the
    // row's own button to be visible, while pay and cancel need another filter and status "W". A
    // "W" order opened from the history therefore gets no pay or cancel button.
    detail->setShouldShowCommentBtn(history && mainButtonShown);
    detail->setShouldShowPayAndCancelBtn(!history && Values::textOrEmpty(order, OrderFields::kStatus) ==
                                                         QLatin1String("W"));
    detail->setMallVC(this);
    nav->pushViewController(detail, true);
}
