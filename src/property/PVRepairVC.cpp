#include "PVRepairVC.h"

#include "PropertyScenes.h"
#include "RepairListCell.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/views/Screen.h"
#include "ui/RequestIndicator.h"

PVRepairVC::PVRepairVC(QObject* parent)
    : RequestListPage({.title = kTitle,
                       .tableName = "repairTabelview",
                       .addButtonName = "addRepairBtn",
                       .form = PropertyScenes::kAddRepair,
                       .detail = PropertyScenes::kRepairDetail,
                       .emptyTip = kEmptyTip,
                       .unread = PVUnreadService::Repairs,
                       .networkFailureTop = 1,
                       .reLoginBack = false,
                       .badDataStatus = 0},
                      parent) {}

void PVRepairVC::viewDidLoad() {
    m_pageNum = 1;
    RequestListPage::viewDidLoad();
    loadData();
}

void PVRepairVC::refresh() {
    m_pageNum = 1;
    loadData();
}

// Load more: the next page goes out as every page does.
void PVRepairVC::requestMore() {
    loadData();
}

void PVRepairVC::loadData() {
    if (!checkBoundHouse()) return;
    const int page = m_pageNum;
    RequestIndicator::show(UserAPI::getRepairListWithUserId(UserAPI::getUserId(), QVariant(), QVariant(),
                                                            QVariant(), QVariant(), QString::number(page),
                                                            kPageSize, pageCompletion(page)));
}

bool PVRepairVC::isEmptyFirstPage(const QVariantMap& result) const {
    return Foundation::isNull(result.value(ReplyEnvelope::Result));
}

void PVRepairVC::addRepair(QAbstractButton*) {
    openForm();
}

TableViewCell* PVRepairVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const QVariantMap record = row(indexPath.row);
    const QString identifier = RepairListCell::identifierFor(record);
    auto* cell = static_cast<RepairListCell*>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = new RepairListCell(identifier);
    cell->setRecord(record);
    return cell;
}

std::optional<qreal> PVRepairVC::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    return RepairListCell::heightFor(row(indexPath.row), Screen::width());
}

void PVRepairVC::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    openDetail(indexPath.row);
}
