/*
 * Shows a recommendation list in a table above the cart bar, leaning on PromotionListPage for
 * requests, cells and failure views. viewDidLoad builds both parts and then starts
 * loadCartThenList, whose callback runs getNeedData; a pull and the failure button lead there too.
 * The reply goes to listReply, which ends the waiting signs and passes the result to
 * showListReply.
 */
#include "LSAwayWeakViewController.h"

#include "mall/catalog/parts/LSShopCell.h"
#include "net/FailedRequest.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"

LSAwayWeakViewController::LSAwayWeakViewController(QObject* parent)
    : PromotionListPage({QPoint(16, -4), false}, parent) {}

LSAwayWeakViewController::~LSAwayWeakViewController() {
    // The table points back at this page as data source and delegate, so a table that still exists
    // must let go of both. The pointer is null when viewDidLoad never ran or the table is already
    // gone.
    if (m_mTableView) {
        m_mTableView->setDataSource(nullptr);
        m_mTableView->setDelegate(nullptr);
    }
}

void LSAwayWeakViewController::viewDidLoad() {
    PromotionListPage::viewDidLoad();
    setTitle(kTitle);
    const int width = view()->width();
    const int height = view()->height();
    m_mTableView = new TableView(view());
    m_mTableView->setObjectName(QStringLiteral("mTableView"));
    // The table ends where the cart bar begins, so the last row is not hidden behind the bar.
    m_mTableView->setGeometry(0, 0, width, height - ListCartBar::kHeight);
    registerShopCell(m_mTableView);
    m_mTableView->setBackgroundColor(kBackgroundGrey);
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
    m_cartBar->build(view(), QRect(0, height - ListCartBar::kHeight, width, ListCartBar::kHeight));

    // Both callbacks can run later than this method, so they hold the page weakly and do nothing
    // once it is gone.
    const QPointer<LSAwayWeakViewController> self(this);
    loadCartThenList([self] {
        if (self) self->getNeedData();
    });
    m_mTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_mTableView->setRefreshHeader(new RefreshHeader([self] {
        if (self) self->getNeedData();
    }));
}

// --- the list ---

void LSAwayWeakViewController::getNeedData() {
    const QPointer<LSAwayWeakViewController> self(this);
    requestList(
        recommendationFields(kRecommendType),
        [self](const QVariant& reply, const FailedRequest& failure) { self->listReply(reply, failure); });
}

void LSAwayWeakViewController::listReply(const QVariant& reply, const FailedRequest& failure) {
    // Done before the result is looked at, so the pull header and the indicator stop after
    // success, refusal and failure alike.
    LSRequestObj::defaultHelper()->endRef(m_mTableView, 0);
    ProgressHUD::dismiss(this);
    // A failed request covers the page; a refusal leaves the bottom 40 points free.
    const int width = Screen::width();
    // On a screen 667 points high the first area is 667 − 64 = 603 high and the second 667 − 104 =
    // 563.
    showListReply(reply, failure,
                  QRect(0, 0, width, Screen::height() - NavigationController::kContentTopUnderOpaqueBar),
                  QRect(0, 0, width, Screen::height() - 104));
}

void LSAwayWeakViewController::reloadData(QAbstractButton*) {
    const QPointer<LSAwayWeakViewController> self(this);
    // Goes through the base class instead of calling getNeedData directly, so that a cart that did
    // not come can be asked for first.
    reloadAfterFailure([self] {
        if (self) self->getNeedData();
    });
}

// --- the rows ---

TableViewCell* LSAwayWeakViewController::cellForRowAtIndexPath(TableView* tableView,
                                                               const IndexPath& indexPath) {
    return shopCell(tableView, indexPath);
}

std::optional<qreal> LSAwayWeakViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    // The height does not depend on the row, so both arguments are ignored.
    return LSShopCell::rowHeight();
}
