/*
 * Supplies the complaint side of a RequestListPage: the settings given at construction, the
 * request for one page, the test for an empty first page and the table's rows. A showing or a
 * refresh goes through loadData, which puts m_pageNum back to 1 before calling request, while
 * loading more calls request with the number m_pageNum then holds. The reply goes to
 * pageCompletion along with the page number it was asked for.
 */
#include "PVComplaintViewController.h"

#include "ComplaintCell.h"
#include "PropertyScenes.h"
#include "net/IdentityFields.h"
#include "net/UserAPI.h"
#include "platform/foundation/Numbers.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "store/UserInfoHelper.h"
#include "ui/RequestIndicator.h"

PVComplaintViewController::PVComplaintViewController(QObject* parent)
    : RequestListPage({.title = kTitle,
                       .tableName = "mTableView",
                       .addButtonName = "addComplaintBtn",
                       .form = PropertyScenes::kAddComplaint,
                       .detail = PropertyScenes::kComplaintDetail,
                       .emptyTip = kEmptyTip,
                       .unread = PVUnreadService::Complaints,
                       .networkFailureTop = 0,
                       .reLoginBack = true,
                       .badDataStatus = 1},
                      parent) {}

void PVComplaintViewController::viewDidLoad() {
    // Read before the base class sets up the page, so a request started from there would already
    // carry the user's id.
    m_userId = UserInfoHelper::share()->getUserId();
    RequestListPage::viewDidLoad();
}

// A return from the detail or the form shows the first page afresh.
void PVComplaintViewController::viewWillAppear(bool animated) {
    RequestListPage::viewWillAppear(animated);
    loadData();
}

void PVComplaintViewController::refresh() {
    loadData();
}

// Load more: the next page, without the busy indicator of a first load.
void PVComplaintViewController::requestMore() {
    request();
}

void PVComplaintViewController::loadData() {
    // Without a bound house m_pageNum keeps its value too, so the paging state is left as it was.
    if (!checkBoundHouse()) return;
    m_pageNum = 1;
    request();
}

// The page pageNum, always without a village.
void PVComplaintViewController::request() {
    // Copied once, so the query and its completion name the same page even if m_pageNum changes
    // before the reply comes.
    const int page = m_pageNum;
    RequestIndicator::show(UserAPI::getOrPost(
        0, QStringLiteral("advice/load"),
        IdentityFields::baseUser(m_userId, {{QStringLiteral("pageNo"), QString::number(page)},
                                            {QStringLiteral("pageSize"), kPageSize}}),
        pageCompletion(page)));
}

bool PVComplaintViewController::isEmptyFirstPage(const QVariantMap& result) const {
    return Numbers::saturatedInteger(result.value(QStringLiteral("total"))) == 0;
}

void PVComplaintViewController::addAction(QAbstractButton*) {
    openForm();
}

TableViewCell* PVComplaintViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    auto* cell =
        static_cast<ComplaintCell*>(tableView->dequeueReusableCellWithIdentifier(ComplaintCell::kIdentifier));
    if (!cell) cell = new ComplaintCell;
    // A reused cell still holds the record of an earlier row, so it is filled again whether it is
    // new or not.
    cell->setRecord(row(indexPath.row));
    return cell;
}

std::optional<qreal> PVComplaintViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return ComplaintCell::kHeight;
}

void PVComplaintViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    openDetail(indexPath.row);
}
