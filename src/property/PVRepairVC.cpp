#include "PVRepairVC.h"

#include "PVAddRepairDetailVC.h"
#include "PVUnreadService.h"
#include "PropertyListPage.h"
#include "PropertyLook.h"
#include "PropertyScenes.h"
#include "RepairListCell.h"
#include "RepairRecord.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "shell/BasePageSupport.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QPushButton>

PVRepairVC::PVRepairVC(QObject* parent)
    : PVBaseViewController(parent) {}

PVRepairVC::~PVRepairVC() {
    if (m_repairTabelview) {
        m_repairTabelview->setDataSource(nullptr);
        m_repairTabelview->setDelegate(nullptr);
    }
}

bool PVRepairVC::hasBoundHouse() {
    return PropertyListPage::hasBoundHouse();
}

// The scene: the list over the whole page.
void PVRepairVC::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_repairTabelview = new TableView(view);
    m_repairTabelview->setObjectName(QStringLiteral("repairTabelview"));
    m_repairTabelview->setGeometry(view->rect());
    m_repairTabelview->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_repairTabelview->setBackgroundColor(PropertyLook::stripColor());
    setView(view);
}

void PVRepairVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    m_pageNum = 1;

    // The page keeps the item, so that it can be taken off the bar and put back.
    m_rightItem = PropertyListPage::addItem(this, "addRepairBtn",
                                            [this](QAbstractButton* sender) { addRepair(sender); });
    navigationItem()->setRightBarButtonItem(m_rightItem);
    PropertyListPage::decorate(
        m_repairTabelview, [this] { refresh(); }, [this] { loadMore(); });
    m_repairTabelview->setDataSource(this);
    m_repairTabelview->setDelegate(this);
    loadData();
}

void PVRepairVC::refresh() {
    m_pageNum = 1;
    loadData();
}

void PVRepairVC::loadMore() {
    if (!m_hasNextPage) {
        m_repairTabelview->refreshFooter()->endRefreshing();
        StatusMessage::show(kNoMore);
        return;
    }
    ++m_pageNum;
    loadData();
}

void PVRepairVC::loadData() {
    if (!hasBoundHouse()) {
        showFailure(0, kNoHouseTip, kGoBindTitle);
        return;
    }
    ProgressHUD::show(QString(), RequestIndicator::kBusyStatus, [] {});
    const QPointer<PVRepairVC> self(this);
    const int page = m_pageNum;
    const LatestRequest::Ticket ticket = m_listRequest.next();
    RequestIndicator::show(UserAPI::getRepairListWithUserId(
        UserAPI::getUserId(), QVariant(), QVariant(), QVariant(), QVariant(), QString::number(page),
        kPageSize, [self, page, ticket](const QVariant& reply, const HttpError& error) {
            // The counters are the app's: they follow every reply,
            // also one that comes after the page has gone.
            if (!error) PVUnreadService::listLoaded(PVUnreadService::Repairs);
            if (self && self->m_listRequest.isNewest(ticket)) self->handleReply(page, reply, error);
        }));
}

void PVRepairVC::handleReply(int page, const QVariant& reply, const HttpError& error) {
    m_repairTabelview->refreshHeader()->endRefreshing();
    m_repairTabelview->refreshFooter()->endRefreshing();
    ProgressHUD::dismiss();
    if (error) {
        showFailure(1, kNetworkTip, BasePageSupport::kDefaultReloadTitle, 1);
        return;
    }
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::LoginTakenOver) {
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
        return;
    }
    if (code != ReplyEnvelope::Success) {
        showFailure(0, kBadDataTip, BasePageSupport::kDefaultReloadTitle);
        return;
    }
    const QVariantMap result = reply.toMap().value(ReplyEnvelope::Result).toMap();
    const int pageNo = Numbers::saturatedInt(result.value(QStringLiteral("pageNo")));
    m_hasNextPage = pageNo < Numbers::saturatedInt(result.value(QStringLiteral("totalPage")));
    const QVariant list = result.value(ReplyEnvelope::Result);
    if (page == 1 && Foundation::isNull(list)) {
        showFailure(0, kEmptyTip, kAddNowTitle);
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    navigationItem()->setRightBarButtonItem(m_rightItem);
    if (LoadFailView* failure = loadFaildView()) failure->hide();
    PropertyListPage::takePage(m_repairTabelview, m_arryData, list.toList(), page);
}

void PVRepairVC::showFailure(int status, const QString& tip, const QString& buttonTitle, int top) {
    addloadfaildViewWithYPoint(top, Screen::width(),
                               Screen::height() - NavigationController::kContentTopUnderOpaqueBar, status,
                               tip, buttonTitle);
}

void PVRepairVC::addRepair(QAbstractButton*) {
    if (!hasBoundHouse()) {
        goToBind();
        return;
    }
    if (ViewController* form = Storyboard::instantiate(PropertyScenes::kAddRepair))
        navigationController()->pushViewController(form, true);
}

void PVRepairVC::goToBind() {
    PropertyListPage::goToBind(this);
}

void PVRepairVC::reloadData(QAbstractButton* sender) {
    const QString title = sender ? sender->text() : QString();
    if (title == kGoBindTitle) {
        goToBind();
    } else if (title == kAddNowTitle) {
        addRepair(sender);
    } else {
        m_pageNum = 1;
        loadData();
    }
}

int PVRepairVC::numberOfRowsInSection(TableView*, int) {
    return int(m_arryData.size());
}

TableViewCell* PVRepairVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const QVariantMap record = m_arryData.value(indexPath.row).toMap();
    const QString identifier = RepairListCell::identifierFor(record);
    auto* cell = static_cast<RepairListCell*>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell) cell = new RepairListCell(identifier);
    cell->setRecord(record);
    return cell;
}

std::optional<qreal> PVRepairVC::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    return RepairListCell::heightFor(m_arryData.value(indexPath.row).toMap(), Screen::width());
}

void PVRepairVC::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    auto* detail = qobject_cast<PVAddRepairDetailVC*>(Storyboard::instantiate(PropertyScenes::kRepairDetail));
    if (!detail) return;
    detail->setData(m_arryData.value(indexPath.row).toMap());
    navigationController()->pushViewController(detail, true);
}
