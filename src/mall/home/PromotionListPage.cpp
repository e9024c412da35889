/*
 * Runs the loading, drawing and opening of rows for a promotion list page. loadCartThenList starts
 * the cart bar with the page's loader; that loader sends its request through requestList and hands
 * the reply to showListReply, which refills m_muArray. The cart bar works on the same array
 * through cartRows, and showCartRows redraws the table from it. Drawing and taps look records up
 * in the array by row index, so the array and the table have to be kept in step.
 */
#include "PromotionListPage.h"

#include "mall/catalog/parts/LSShopCell.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/StatusBar.h"
#include "shell/BasePageSupport.h"
#include "shell/LSGetHotClass.h"
#include "shell/LSRequestObj.h"
#include "store/NotificationNames.h"
#include "ui/PopCancel.h"

#include <QApplication>
#include <QPointer>

PromotionListPage::PromotionListPage(ListCartBar::Rules rules, QObject* parent)
    : LSBaseViewController(parent)
    , m_cartBar(new ListCartBar(this, this, rules)) {}

void PromotionListPage::loadView() {
    auto* view = new QWidget;
    // The height leaves out the navigation bar's part because viewWillAppear makes that bar
    // opaque, so the content begins below it.
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    view->setAutoFillBackground(true);
    view->setPalette(QPalette(kBackgroundGrey));
    setView(view);
}

void PromotionListPage::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    // Observed from loading on, not from each appearance, so a login made on a page above this one
    // is heard too.
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::LoginOk,
                                                     [this](const Notification&) { loginOk(); });
    PopCancel::initPopToViewcontroller(this, false);
}

void PromotionListPage::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    StatusBar::shared()->setStyle(StatusBar::Style::Default);
    // Set on each appearance because the bar belongs to the whole stack, and another page may have
    // changed it meanwhile.
    if (NavigationController* nav = navigationController()) nav->navigationBar()->setTranslucent(false);
    m_cartBar->appear();
}

void PromotionListPage::viewWillDisappear(bool animated) {
    LSBaseViewController::viewWillDisappear(animated);
    m_cartBar->disappear();
}

void PromotionListPage::loadCartThenList(const std::function<void()>& listLoader) {
    // The rows go before the bar starts, so nothing that runs ahead of the list reply works on old
    // ones. The table is not redrawn here. reloadAfterFailure, by contrast, leaves the rows in
    // place.
    m_muArray.clear();
    m_cartBar->start(listLoader);
}

void PromotionListPage::reloadAfterFailure(const std::function<void()>& listLoader) {
    m_cartBar->retry(listLoader);
}

// --- the list ---

QVariantMap PromotionListPage::recommendationFields(const QString& recommendType) {
    return IdentityFields::mallVillageNow({{QStringLiteral("recommendType"), recommendType}});
}

void PromotionListPage::requestList(
    const QVariantMap& fields,
    std::function<void(const QVariant& reply, const FailedRequest& failure)> done) {
    // The reply can arrive after the page is deleted. The pointer is tested before `done` runs, so
    // a loader's callback may use its page without a guard of its own.
    const QPointer<PromotionListPage> self(this);
    HttpTask* request = LSGetHotClass::getAllActivity(
        fields, [self, done = std::move(done)](const QVariant& reply, const FailedRequest& failure) {
            if (!self) return ProgressHUD::dismiss(self); // the page went meanwhile
            done(reply, failure);
        });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void PromotionListPage::showFailure(const QRect& frame, int status, const QString& tips) {
    // The call takes y before x: a frame of x 0, y 50, width 320, height 400 goes in as 50, 0,
    // 320, 400.
    addloadfaildViewWithYPoint(frame.y(), frame.x(), frame.width(), frame.height(), status, tips,
                               BasePageSupport::kDefaultReloadTitle);
}

PromotionListPage::ListOutcome PromotionListPage::showListReply(const QVariant& reply,
                                                                const FailedRequest& failure,
                                                                const QRect& failedFrame,
                                                                const QRect& refusedFrame) {
    // The checks go from the outside in, and each returns before m_muArray is touched, so the rows
    // change only once a list with entries is in hand. A failed request is sorted out first
    // because it has no reply worth reading.
    if (failure.isFailure()) {
        showFailure(failedFrame, kNoConnection, MallPageSupport::kNetworkError);
        return ListOutcome::Failed;
    }
    // The rows shown before stay underneath a failure.
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    // The type is tested as well as the code: a success code whose data is a list counts as
    // Refused, while one whose dictionary holds an empty "resultList" gets past here and counts as
    // Empty.
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success || data.typeId() != QMetaType::QVariantMap) {
        showFailure(refusedFrame, kNoData, MallPageSupport::kDataError);
        return ListOutcome::Refused;
    }
    const QVariant list = data.toMap().value(QStringLiteral("resultList"));
    // A missing key yields an invalid variant, which the type test catches together with values of
    // another type.
    if (list.typeId() != QMetaType::QVariantList || list.toList().isEmpty()) {
        showFailure(refusedFrame, kNoData, MallPageSupport::kNothingFound);
        return ListOutcome::Empty;
    }
    if (loadFaildView()) loadFaildView()->hide();
    // Keep this order: the old rows go before the bar puts in the new ones, the total is read
    // after that, and the table is redrawn last, from the finished rows.
    m_muArray.clear();
    ShoppingListAndShoppingCartData(list.toList());
    calculateFreight(m_cartBar->allPrice());
    showCartRows();
    return ListOutcome::Shown;
}

// --- the rows ---

int PromotionListPage::numberOfRowsInSection(TableView*, int) {
    return int(m_muArray.size());
}

TableViewCell::EditingStyle PromotionListPage::editingStyleForRowAtIndexPath(TableView*, const IndexPath&) {
    return TableViewCell::EditingStyle::None;
}

void PromotionListPage::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // Clearing the focus first lets an edit in a row's field end before the product page covers
    // the list.
    if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    tableView->deselectRowAtIndexPath(indexPath, true);
    // QList::at needs an index in range, and loadCartThenList empties the rows without redrawing,
    // so a tap can name a row that is gone. With 3 rows, 0 to 2 pass.
    if (indexPath.row < 0 || indexPath.row >= m_muArray.size()) return;
    pushToShopCtrl(m_muArray.at(indexPath.row).toMap(), indexPath);
}

void PromotionListPage::registerShopCell(TableView* table) {
    // Has to run on a table before shopCell is used with it, since the dequeue there asks for this
    // identifier.
    table->registerCellFactory(kCellIdentifier, [] {
        return static_cast<TableViewCell*>(Nib::load<LSShopCell>(QLatin1String(LSShopCell::kNibName)));
    });
}

TableViewCell* PromotionListPage::shopCell(TableView* table, const IndexPath& indexPath) {
    auto* cell =
        qobject_cast<LSShopCell*>(table->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    // Also null when the dequeued cell is of another class, so callers have to expect no cell.
    if (!cell) return nullptr;
    m_cartBar->wireRow(cell->moreAddBtn(), cell->oneAddShopCallBtn(), cell->oneSubShopCallBtn());
    // value() gives an empty record for a row past the end, where at() would be out of range.
    cell->showMore(m_muArray.value(indexPath.row).toMap(), false);
    return cell;
}

// --- the cart bar ---

void PromotionListPage::showCartRows() {
    // A cart change that comes before the page has its table alters just the rows.
    if (TableView* table = cartTable()) table->reloadData();
}

void PromotionListPage::ReflushMallData(const QVariantList& lines) {
    m_cartBar->ReflushMallData(lines);
}

void PromotionListPage::updateShoppingCartNum(qint64 n, bool isRepeatNum) {
    // A static call: the count is not kept per page, so it does not go through m_cartBar.
    ListCartBar::updateShoppingCartNum(n, isRepeatNum);
}

void PromotionListPage::ShoppingListAndShoppingCartData(const QVariantList& products) {
    m_cartBar->ShoppingListAndShoppingCartData(products);
}

void PromotionListPage::calculateFreight(Money total) {
    m_cartBar->calculateFreight(total);
}

void PromotionListPage::loginOk() {
    // There are no cart lines to pass on after a login; the empty list just sets off the reload.
    ReflushMallData({});
}

// --- the product page ---

void PromotionListPage::pushToShopCtrl(const QVariantMap& record, const IndexPath&) {
    // Tested before the page is made: it has no parent until it is pushed, so without a stack
    // nothing would own it.
    NavigationController* nav = navigationController();
    if (!nav) return;
    auto* page = new LSShopViewController;
    page->setShopType(LSShopViewController::kNormalProduct);
    page->setProductId(record.value(QStringLiteral("productId")));
    page->setActivitiesId(record.value(QStringLiteral("activitiesId")));
    page->setSkuCode(record.value(QStringLiteral("skuCode")));
    // The picture travels through the shared request object, not the page, so each product opened
    // replaces the one before.
    LSRequestObj::defaultHelper()->setShopUrl(
        MallRequest::text(Foundation::textOf(record.value(QStringLiteral("listImg")))));
    // The product page keeps this callback and may call it after the list page has been deleted.
    const QPointer<PromotionListPage> self(this);
    page->setReflushMallDataBlock([self](const QVariantList& lines) {
        if (self) self->ReflushMallData(lines);
    });
    nav->pushViewController(page, true);
}
