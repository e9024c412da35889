/*
 * Lists the recorded actions of the current house, fetched page by page over HTTP, each with a
 * picture, a title, a time and the action's name. Appearing, pulling down, loading more and the
 * retry button all lead to refreshData, whose reply goes to handleReply; that replaces or extends
 * m_userHanlerMsgArr and redraws the table. The paging values are shared by all instances of the
 * page, so each appearance starts again at page 1. A ticket per request lets only the newest one's
 * reply change the list.
 */
#include "PVNewSHHandleMsgVC.h"

#include "SmartHomePageSupport.h"
#include "account/TaggedCell.h"
#include "gateway/PVSHCommonMSg.h"
#include "gateway/PVSHDevice.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Pager.h"
#include "platform/foundation/Singleton.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/Screen.h"
#include "shell/BasePageSupport.h"
#include "store/CurrentHouse.h"
#include "ui/StatusMessage.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>

using namespace SmartHomePageSupport;

namespace {
// Used to register, build and dequeue the cell; the cast in cellForRowAtIndexPath relies on this
// identifier giving a TaggedCell.
const QString kRecordCell = QStringLiteral("contentCell");
const QString kFailureText = QStringLiteral("网络异常，请稍后再试");
constexpr int kRecordIconSide = 34;

// The paging values, one for the app (a singleton, so that tests start clean).
struct RecordPaging {
    // Runs ahead of the pager while a request is under way or after it failed. If page 3 fails
    // this stays 3, so the retry button asks for 3 again, while the pager still stands at 2.
    int recordPageNo = 1; // the page asked for last
    Pager pager;          // the pages shown: a load-more asks for the one after the last
};
RecordPaging* paging() {
    return Singleton<RecordPaging>::instance();
}

// The icon number of the four house-wide ids; the last takes the record's own.
const QHash<QString, QString>& houseWideIcons() {
    // "258" is listed with an empty value, so being house-wide has to be tested with contains()
    // and not by looking for a non-empty icon number.
    static const QHash<QString, QString> icons{{"255", "2"}, {"256", "3"}, {"257", "0"}, {"258", {}}};
    return icons;
}
} // namespace

PVNewSHHandleMsgVC::PVNewSHHandleMsgVC(QObject* parent)
    : PVBaseViewController(parent) {
    setHidesBottomBarWhenPushed(true);
}

PVNewSHHandleMsgVC::~PVNewSHHandleMsgVC() {
    // The table was given this page as data source and delegate; both are withdrawn so that it
    // cannot call a page being destroyed. The check covers a page whose view was never loaded.
    if (m_tableViewOutlet) {
        m_tableViewOutlet->setDataSource(nullptr);
        m_tableViewOutlet->setDelegate(nullptr);
    }
}

int PVNewSHHandleMsgVC::recordPageNo() {
    return paging()->recordPageNo;
}

// Reflects the last page that was shown, not a request still under way.
bool PVNewSHHandleMsgVC::hasMoreRecords() {
    return paging()->pager.hasNext();
}

QString PVNewSHHandleMsgVC::smartHomeHandleContent(int code) {
    static const QHash<int, QString> texts{
        {10, QStringLiteral("删除设备")}, {11, QStringLiteral("一键布防")}, {12, QStringLiteral("一键撤防")},
        {13, QStringLiteral("单个布防")}, {14, QStringLiteral("单个撤防")}, {15, QStringLiteral("设备打开")},
        {16, QStringLiteral("设备关闭")}, {21, QStringLiteral("设备对码")}, {31, QStringLiteral("场景对码")},
        {32, QStringLiteral("场景控制")}, {33, QStringLiteral("删除房间")}, {34, QStringLiteral("删除场景")},
        {41, QStringLiteral("全开")},     {42, QStringLiteral("全关")},
    };
    // An unknown code gives an empty text: the row then has no action name, and a house-wide row
    // no title either.
    return texts.value(code);
}

// A house-wide id takes precedence over type "0". Without one, type "0" gives a room picture:
// picId "4" becomes "SH_Class_HandleRoom4.png".
QString PVNewSHHandleMsgVC::iconNameFor(const QVariantMap& record) {
    const QString referencedId = Values::text(record, "referencedId");
    const QString picId = Values::text(record, "picId");
    if (!houseWideIcons().contains(referencedId) && Values::text(record, "type") == QLatin1String("0"))
        return QStringLiteral("SH_Class_HandleRoom%1.png").arg(picId);
    // A temporary device is filled from the record only to reuse the device's own choice of
    // picture. Its status is fixed, so the picture does not follow the real device's present
    // state.
    PVSHDevice device;
    device.setDev_type(Values::text(record, "deviceType"));
    device.setContrl_type(Values::text(record, "type"));
    device.setDev_status(QStringLiteral("2"));
    device.setDev_id(referencedId);
    const QString houseIcon = houseWideIcons().value(referencedId);
    // Example with picId "5": id "255" gives icon "2", while "258" and ids outside the table give
    // "5".
    device.setIcon_id(houseIcon.isEmpty() ? picId : houseIcon);
    // A house-wide action whose type names no device kind gets the home page's tile picture.
    return device.iconImgName();
}

// --- view ------------------------------------------------------------------------------------------

void PVNewSHHandleMsgVC::loadView() {
    PVBaseViewController::loadView();
    m_tableViewOutlet = new TableView(view());
    m_tableViewOutlet->setObjectName(QStringLiteral("tableViewOutlet"));
    m_tableViewOutlet->setGeometry(view()->rect());
    m_tableViewOutlet->setSeparatorStyle(TableView::SeparatorStyle::None);
    // Builds the empty cell only. The tags set here are how cellForRowAtIndexPath finds the labels
    // again, so both places must use the same ones.
    m_tableViewOutlet->registerCellFactory(kRecordCell, [] {
        auto* cell = new TaggedCell(kRecordCell);
        auto* icon = new QLabel;
        icon->setScaledContents(true);
        // The icon ends at 15 + 34 = 49, which leaves 11 before the labels that start at 60.
        cell->addView(icon, kIconTag,
                      TaggedCell::atLeft(15, TaggedCell::kCentred, kRecordIconSide, kRecordIconSide));
        cell->addLabel(kTitleTag, TaggedCell::stretched(60, 6, 100, 20), 15, QColor(40, 40, 40));
        cell->addLabel(kTimeTag, TaggedCell::stretched(60, 27, 100, 18), 12, QColor(150, 150, 150));
        cell->addLabel(kActionTag, TaggedCell::atRight(15, TaggedCell::kCentred, 80, 20), 14,
                       QColor(255, 153, 0))
            ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell->addBottomLine(QColor(230, 230, 230), 15);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->setBackgroundColor(Qt::transparent);
        cell->finish();
        return cell;
    });
}

void PVNewSHHandleMsgVC::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    m_tableViewOutlet->setRefreshHeader(new RefreshHeader([this] {
        paging()->recordPageNo = 1;
        refreshData(1, kPageSize.toInt());
        // Closes the header after a fixed delay even if the reply is slow or is dropped as
        // superseded; handleReply may have closed it earlier.
        Timer::after(kRefreshEndDelay, this, [this] { homeEndRefreshing(); });
    }));
    // The footer has no such timer: it is closed by loadMore when there is nothing to fetch,
    // otherwise by handleReply.
    m_tableViewOutlet->setRefreshFooter(new RefreshFooter([this] { loadMore(); }));
    m_tableViewOutlet->setTableFooterView(new QWidget);
    m_tableViewOutlet->setDataSource(this);
    m_tableViewOutlet->setDelegate(this);
}

void PVNewSHHandleMsgVC::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // The view may have changed size since loadView, and the table was given a fixed rectangle
    // there.
    m_tableViewOutlet->setGeometry(view()->rect());
    slideBottomBar(this, false);
    paging()->recordPageNo = 1;
    refreshData(1, kPageSize.toInt());
}

void PVNewSHHandleMsgVC::homeEndRefreshing() {
    // Reached from a delayed timer as well as from a reply, so table and header are both checked.
    if (m_tableViewOutlet && m_tableViewOutlet->refreshHeader())
        m_tableViewOutlet->refreshHeader()->endRefreshing();
}

void PVNewSHHandleMsgVC::loadMore() {
    if (!paging()->pager.hasNext()) {
        // No request follows on this path, so no reply would close the footer.
        m_tableViewOutlet->refreshFooter()->endRefreshing();
        StatusMessage::show(kNoMore);
        return;
    }
    // Taken from the last page shown rather than by adding one to recordPageNo: after a failed
    // page 3 the next pull asks for 3 again, and no page is skipped.
    paging()->recordPageNo = paging()->pager.nextPage();
    refreshData(paging()->recordPageNo, kPageSize.toInt());
}

// --- requests --------------------------------------------------------------------------------------

void PVNewSHHandleMsgVC::refreshData(int pageNo, int pageSize) {
    // Cancelling closes the indicator; the request runs on and its reply is still shown.
    ProgressHUD::show({}, kWaitStatus, [] { PVSHCommonMSg::share()->setRequestTimeOut(true); });
    const QVariantMap fields = IdentityFields::baseHouse(
        CurrentHouse::houseId(), {{QStringLiteral("pageNo"), QString::number(pageNo)},
                                  {QStringLiteral("pageSize"), QString::number(pageSize)}});
    // The request does not keep the page alive; a reply that comes after the page is gone is
    // ignored.
    const QPointer<PVNewSHHandleMsgVC> self(this);
    // Example: page 3 is loading when the list is pulled down. Page 1 takes a newer ticket, so the
    // late page 3 is dropped and not appended to the fresh list.
    const LatestRequest::Ticket ticket = m_recordsRequest.next();
    // The page number is captured with the request, because recordPageNo is shared and may have
    // moved on by the time the reply comes.
    AppHTTPClient::shareSmartHome()->getSmartHomeHandleMsg(
        fields, kPath, [self, ticket, pageNo](const QVariant& reply, const QString& failure) {
            // A reply of a request that a later one superseded is dropped.
            if (self && self->m_recordsRequest.isNewest(ticket)) self->handleReply(pageNo, reply, failure);
        });
}

void PVNewSHHandleMsgVC::handleReply(int pageNo, const QVariant& reply, const QString& failure) {
    Log::write(QStringLiteral("dic:") + Log::describe(reply));
    // Header and footer are closed before the outcome is looked at, so no early return below
    // leaves one spinning.
    homeEndRefreshing();
    m_tableViewOutlet->refreshFooter()->endRefreshing();
    // Covers a reported failure and a missing reply alike. The records and the pager stay as they
    // were, so a retry continues from the same place.
    if (!failure.isEmpty() || !reply.isValid()) {
        ProgressHUD::showError(kFailureText, 1.0);
        showFailure(1, kNetworkTip);
        return;
    }
    const QVariantMap envelope = reply.toMap();
    const int code = ReplyEnvelope::code(reply);
    const QString message = Foundation::textOf(envelope.value(ReplyEnvelope::Msg));
    // Tested before the general non-success case, which would otherwise take it and leave out the
    // no-records view.
    if (code == ReplyEnvelope::Message) {
        showFailure(0, kNoRecordTip);
        StatusMessage::show(message);
        return;
    }
    if (code != ReplyEnvelope::Success) {
        // No reply leaves the indicator up: it closes, with the server's word when it has one.
        if (message.isEmpty())
            ProgressHUD::dismiss(this);
        else
            StatusMessage::show(message);
        return;
    }
    ProgressHUD::dismiss(this);
    const QVariantMap result = envelope.value(ReplyEnvelope::Result).toMap();
    // Records the page asked for, while whether more follow comes from the server's own numbers:
    // page 2 of 3 gives 2 < 3, so there is more; page 3 of 3 gives 3 < 3, so loading stops.
    paging()->pager.showed(pageNo, Numbers::saturatedInt(result.value(QStringLiteral("pageNo"))) <
                                       Numbers::saturatedInt(result.value(QStringLiteral("totalPage"))));
    // The records sit under the same key one level further down, inside the result object.
    const QVariantList records = Values::list(result, ReplyEnvelope::Result);
    // Page 1 starts the list afresh; later pages are added at the end.
    if (pageNo == 1)
        m_userHanlerMsgArr = records;
    else
        m_userHanlerMsgArr.append(records);
    // Looks at the whole list and not at this page's records, so an empty later page does not hide
    // what is already listed.
    if (m_userHanlerMsgArr.isEmpty()) {
        showFailure(0, kNoRecordTip);
        return;
    }
    // A failure view left from an earlier load would stay over the table. There is none if nothing
    // has failed yet.
    if (LoadFailView* failureView = loadFaildView()) failureView->hide();
    m_tableViewOutlet->reloadData();
}

void PVNewSHHandleMsgVC::showFailure(int status, const QString& tip) {
    addloadfaildViewWithYPoint(0, Screen::width(), Screen::height(), status, tip,
                               BasePageSupport::kDefaultReloadTitle);
    if (LoadFailView* failureView = loadFaildView()) {
        // Shown explicitly, because handleReply hides this view after a good load.
        failureView->show();
        failureView->reloadBtn()->show();
    }
}

void PVNewSHHandleMsgVC::reloadData(QAbstractButton* sender) {
    // Acts only on a button with the retry title; a null sender is ignored. It asks for the page
    // requested last, so a failed later page is still appended and does not restart the list.
    if (sender && sender->text() == BasePageSupport::kDefaultReloadTitle)
        refreshData(paging()->recordPageNo, kPageSize.toInt());
}

// --- list --------------------------------------------------------------------------------------------

int PVNewSHHandleMsgVC::numberOfRowsInSection(TableView* tableView, int section) {
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return int(m_userHanlerMsgArr.size());
}

TableViewCell* PVNewSHHandleMsgVC::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    auto* cell =
        static_cast<TaggedCell*>(tableView->dequeueReusableCellWithIdentifier(kRecordCell, indexPath));
    // A row outside the list gives an empty record, not an invalid access.
    const QVariantMap record = m_userHanlerMsgArr.value(indexPath.row).toMap();
    const QString action =
        smartHomeHandleContent(Numbers::saturatedInt(record.value(QStringLiteral("handleType"))));
    cell->tagged<QLabel>(kActionTag)->setText(action);
    QString title;
    // The cases are tested in the same order as in iconNameFor, so title and picture agree. A
    // house-wide action is titled by its name alone, type "0" by the room, anything else by room
    // and device. The last form fills both names in one call, so a "%2" inside a room name is not
    // taken for a placeholder.
    if (houseWideIcons().contains(Values::text(record, "referencedId")))
        title = action;
    else if (Values::text(record, "type") == QLatin1String("0"))
        title = QStringLiteral("房间%1").arg(Values::text(record, "deviceName"));
    else
        title = QStringLiteral("%1中的%2")
                    .arg(Values::text(record, "roomName"), Values::text(record, "deviceName"));
    cell->tagged<QLabel>(kTitleTag)->setText(title);
    cell->tagged<QLabel>(kTimeTag)->setText(QStringLiteral("操作时间:%1").arg(Values::text(record, "time")));
    cell->tagged<QLabel>(kIconTag)->setPixmap(Image::named(iconNameFor(record)));
    return cell;
}

std::optional<qreal> PVNewSHHandleMsgVC::heightForRowAtIndexPath(TableView* tableView,
                                                                 const IndexPath& indexPath) {
    Q_UNUSED(tableView);
    Q_UNUSED(indexPath);
    const qreal width = Screen::width();
    // Rows grow with the screen but do not shrink: twice the design width gives twice kRowHeight,
    // and anything up to the design width gives kRowHeight itself.
    return width > kDesignWidth ? kRowHeight * (width / kDesignWidth) : kRowHeight;
}
