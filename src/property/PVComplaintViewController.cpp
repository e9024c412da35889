#include "PVComplaintViewController.h"

#include "ComplaintCell.h"
#include "PVComplaintDetailViewController.h"
#include "PVUnreadService.h"
#include "PropertyListPage.h"
#include "PropertyLook.h"
#include "PropertyScenes.h"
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
#include "store/UserInfoHelper.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QPushButton>

namespace {

bool hasBoundHouse() {
    return PropertyListPage::hasBoundHouse();
}
} // namespace

PVComplaintViewController::PVComplaintViewController(QObject* parent)
    : PVBaseViewController(parent) {}

PVComplaintViewController::~PVComplaintViewController() {
    if (m_mTableView) {
        m_mTableView->setDataSource(nullptr);
        m_mTableView->setDelegate(nullptr);
    }
}

// The scene: the list over the whole page.
void PVComplaintViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_mTableView = new TableView(view);
    m_mTableView->setObjectName(QStringLiteral("mTableView"));
    m_mTableView->setGeometry(view->rect());
    m_mTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_mTableView->setBackgroundColor(PropertyLook::stripColor());
    setView(view);
}

void PVComplaintViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    m_userId = UserInfoHelper::share()->getUserId();

    // The page keeps the item, so that it can be taken off the bar and put back.
    m_rightItem = PropertyListPage::addItem(this, "addComplaintBtn",
                                            [this](QAbstractButton* sender) { addAction(sender); });
    navigationItem()->setRightBarButtonItem(m_rightItem);
    PropertyListPage::decorate(
        m_mTableView, [this] { loadData(); }, [this] { loadMore(); });
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
}

// A return from the detail or the form shows the first page afresh.
void PVComplaintViewController::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    loadData();
}

void PVComplaintViewController::loadMore() {
    if (!m_hasNext) {
        m_mTableView->refreshFooter()->endRefreshing();
        StatusMessage::show(kNoMore);
        return;
    }
    ++m_pageNum;
    request();
}

void PVComplaintViewController::loadData() {
    if (!hasBoundHouse()) {
        showFailure(0, kNoHouseTip, kGoBindTitle);
        return;
    }
    m_pageNum = 1;
    ProgressHUD::show(QString(), RequestIndicator::kBusyStatus, [] {});
    request();
}

// The page pageNum, always without a village.
void PVComplaintViewController::request() {
    const QPointer<PVComplaintViewController> self(this);
    const int page = m_pageNum;
    const LatestRequest::Ticket ticket = m_listRequest.next();
    RequestIndicator::show(
        UserAPI::getOrPost(0, QStringLiteral("advice/load"),
                           QVariantMap{{QStringLiteral("uid"), m_userId},
                                       {QStringLiteral("pageNo"), QString::number(page)},
                                       {QStringLiteral("pageSize"), kPageSize}},
                           [self, page, ticket](const QVariant& reply, const HttpError& error) {
                               // The counters are the app's: they follow every reply, also one that
                               // comes after the page has gone.
                               if (!error) PVUnreadService::listLoaded(PVUnreadService::Complaints);
                               if (self && self->m_listRequest.isNewest(ticket))
                                   self->handleReply(page, reply, error);
                           }));
}

void PVComplaintViewController::handleReply(int page, const QVariant& reply, const HttpError& error) {
    m_mTableView->refreshHeader()->endRefreshing();
    m_mTableView->refreshFooter()->endRefreshing();
    ProgressHUD::dismiss();
    if (error) {
        showFailure(1, kNetworkTip, BasePageSupport::kDefaultReloadTitle);
        return;
    }
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::LoginTakenOver) {
        UIAlertTool::showLoginOutAlertView(this, {}, {}, true);
        return;
    }
    if (code != ReplyEnvelope::Success) {
        showFailure(1, kBadDataTip, BasePageSupport::kDefaultReloadTitle);
        return;
    }
    const QVariantMap result = reply.toMap().value(ReplyEnvelope::Result).toMap();
    const qint64 pageNo = Numbers::saturatedInteger(result.value(QStringLiteral("pageNo")));
    m_hasNext = pageNo < Numbers::saturatedInteger(result.value(QStringLiteral("totalPage")));
    if (page == 1 && Numbers::saturatedInteger(result.value(QStringLiteral("total"))) == 0) {
        showFailure(0, kEmptyTip, kAddNowTitle);
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    navigationItem()->setRightBarButtonItem(m_rightItem);
    if (LoadFailView* failure = loadFaildView()) failure->hide();
    // A null or missing list is an empty one.
    const QVariantList list = result.value(ReplyEnvelope::Result).toList();
    PropertyListPage::takePage(m_mTableView, m_mData, list, page);
}

void PVComplaintViewController::showFailure(int status, const QString& tip, const QString& buttonTitle) {
    addloadfaildViewWithYPoint(0, Screen::width(),
                               Screen::height() - NavigationController::kContentTopUnderOpaqueBar, status,
                               tip, buttonTitle);
}

void PVComplaintViewController::addAction(QAbstractButton*) {
    if (!hasBoundHouse()) {
        goToBind();
        return;
    }
    if (ViewController* form = Storyboard::instantiate(PropertyScenes::kAddComplaint))
        navigationController()->pushViewController(form, true);
}

void PVComplaintViewController::goToBind() {
    PropertyListPage::goToBind(this);
}

void PVComplaintViewController::reloadData(QAbstractButton* sender) {
    const QString title = sender ? sender->text() : QString();
    if (title == kGoBindTitle)
        goToBind();
    else if (title == kAddNowTitle)
        addAction(sender);
    else
        loadData();
}

int PVComplaintViewController::numberOfRowsInSection(TableView*, int) {
    return int(m_mData.size());
}

TableViewCell* PVComplaintViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    auto* cell =
        static_cast<ComplaintCell*>(tableView->dequeueReusableCellWithIdentifier(ComplaintCell::kIdentifier));
    if (!cell) cell = new ComplaintCell;
    cell->setRecord(m_mData.value(indexPath.row).toMap());
    return cell;
}

std::optional<qreal> PVComplaintViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return ComplaintCell::kHeight;
}

void PVComplaintViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    auto* detail = qobject_cast<PVComplaintDetailViewController*>(
        Storyboard::instantiate(PropertyScenes::kComplaintDetail));
    if (!detail) return;
    detail->setData(m_mData.value(indexPath.row).toMap());
    navigationController()->pushViewController(detail, true);
}
