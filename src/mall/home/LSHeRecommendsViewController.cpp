/*
 * Fills one table with recommended products and keeps a cart bar beneath it. On load the cart is
 * asked first and then the list, through getNeedData; the reply comes back to listReply, which
 * hands it to the base page's showListReply. Rows are drawn from m_muArray, and a row's height is
 * worked out from the text of the same entry.
 */
#include "LSHeRecommendsViewController.h"

#include "mall/catalog/promotions/LSHeRecommendsTableViewCell.h"
#include "net/FailedRequest.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Nib.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"

LSHeRecommendsViewController::LSHeRecommendsViewController(QObject* parent)
    : PromotionListPage({QPoint(16, -4), false, true, true}, parent) {}

// The table is a child of the view and may go before this object or after it, so it is held weakly
// and, if still there, is stopped from calling back.
LSHeRecommendsViewController::~LSHeRecommendsViewController() {
    if (m_tableview) {
        m_tableview->setDataSource(nullptr);
        m_tableview->setDelegate(nullptr);
    }
}

void LSHeRecommendsViewController::viewDidLoad() {
    PromotionListPage::viewDidLoad();
    setTitle(kTitle);
    const int width = view()->width();
    const int height = view()->height();
    m_tableview = new TableView(view());
    m_tableview->setObjectName(QStringLiteral("tableview"));
    m_tableview->setGeometry(0, 0, width, height - ListCartBar::kHeight);
    // The identifier must be the one cellForRowAtIndexPath dequeues with, and the cast makes the
    // factory return the base cell type.
    m_tableview->registerCellFactory(kCellIdentifier, [] {
        return static_cast<TableViewCell*>(
            Nib::load<LSHeRecommendsTableViewCell>(QLatin1String(LSHeRecommendsTableViewCell::kNibName)));
    });
    m_tableview->setBackgroundColor(kBackgroundGrey);
    m_tableview->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableview->setDataSource(this);
    m_tableview->setDelegate(this);
    m_cartBar->build(view(), QRect(0, height - ListCartBar::kHeight, width, ListCartBar::kHeight));

    const QPointer<LSHeRecommendsViewController> self(this);
    // The page may be gone by the time the callback runs; the weak pointer then makes it do
    // nothing.
    loadCartThenList([self] {
        if (self) self->getNeedData();
    });
    auto* footer = new QWidget;
    footer->resize(kFooterWidth, kFooterHeight);
    m_tableview->setTableFooterView(footer);
    m_tableview->setRefreshHeader(new RefreshHeader([self] {
        if (self) self->getNeedData();
    }));
}

// --- the list ---

void LSHeRecommendsViewController::getNeedData(const std::optional<QVariantMap>& fields) {
    const QPointer<LSHeRecommendsViewController> self(this);
    requestList(
        fields.value_or(recommendationFields(kRecommendType)),
        [self](const QVariant& reply, const FailedRequest& failure) { self->listReply(reply, failure); });
}

void LSHeRecommendsViewController::listReply(const QVariant& reply, const FailedRequest& failure) {
    // Both calls come before the outcome is read, so a failed reply runs them as a good one does.
    ProgressHUD::dismiss(this);
    LSRequestObj::defaultHelper()->endRef(m_tableview, 0);
    // A refused list is said as the weekly page says it; the rows shown stay underneath.
    const QRect whole(0, 0, Screen::width(),
                      Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    if (showListReply(reply, failure, whole, whole) == ListOutcome::Failed) m_tableview->reloadData();
}

void LSHeRecommendsViewController::reloadData(QAbstractButton*) {
    const QPointer<LSHeRecommendsViewController> self(this);
    reloadAfterFailure([self] {
        if (self) self->getNeedData();
    });
}

// --- the rows ---

TableViewCell* LSHeRecommendsViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                   const IndexPath& indexPath) {
    // The cast gives null for a cell of another class, and the check below stops before its
    // buttons are used.
    auto* cell = qobject_cast<LSHeRecommendsTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    if (!cell) return nullptr;
    m_cartBar->wireRow(cell->moreAddBtn(), cell->oneAddShopCallBtn(), cell->oneSubShopCallBtn());
    // value() gives an empty variant past the end of the list, so such a row is filled from an
    // empty map.
    cell->showMore(m_muArray.value(indexPath.row).toMap());
    return cell;
}

std::optional<qreal> LSHeRecommendsViewController::heightForRowAtIndexPath(TableView*,
                                                                           const IndexPath& indexPath) {
    // A row is 238 points, but never shorter than its card: the card's foot holds the price and
    // the cart buttons, which a shorter row would cut off.
    const QString text =
        Foundation::textOf(m_muArray.value(indexPath.row).toMap().value(QStringLiteral("recommendAccount")));
    // A card ending at 260 gives a row of 260, one ending at 200 a row of 238.
    return qMax(kRowHeight, LSHeRecommendsTableViewCell::cardBottom(text));
}
