/*
 * Shows one paged list of notices, system messages or device alarms, the kind being fixed in
 * m_type when the page loads. First load, refresh and load-more lead to loadMessageData(), whose
 * reply reaches handleReply() only while no later request was made. Notices and system messages
 * are drawn from m_mData, alarms from m_warnMsgData, which the object store fills at first and
 * whenever the server gives no rows. The unread counts come by a request of their own, so the two
 * replies may arrive in either order; m_unreadWhenAsked keeps the dots right in both cases.
 */
#include "PVGongGaoViewController.h"

#include "AlarmRecord.h"
#include "DetailNoticeVC.h"
#include "PVUnreadService.h"
#include "PVXQTableViewCell.h"
#include "PropertyListPage.h"
#include "PropertyLook.h"
#include "PropertyScenes.h"
#include "net/ReplyEnvelope.h"
#include "net/UserAPI.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "platform/ui/views/Tag.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserInfoHelper.h"
#include "ui/RequestIndicator.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QLabel>

namespace {
// The failure views of the replies leave room for the bars above and below the list.
constexpr int kFailureHeightCut = 104;
constexpr qreal kMessageRowHeight = 81;
const QString kPlaceTypeSeparator = QStringLiteral("的");

struct ListKind {
    const char* title;
    const char* messageType; // the detail's messageType
    const PVUnreadService::Kind* unread;
};

// The table is static, so the pointer stays valid after the return. A typeNum outside "0" to "2"
// gives nullptr, which callers must check before they read a field.
const ListKind* kindOf(const QString& typeNum) {
    static const ListKind kinds[] = {
        {"小区公告", "gongGaoMessage", &PVUnreadService::Notices},
        {"系统消息", "systemMessage", &PVUnreadService::SystemMessages},
        {"设备报警", "warnMessage", &PVUnreadService::DeviceAlarms},
    };
    if (typeNum == QLatin1String("0")) return &kinds[0];
    if (typeNum == QLatin1String("1")) return &kinds[1];
    if (typeNum == QLatin1String("2")) return &kinds[2];
    return nullptr;
}
} // namespace

PVGongGaoViewController::PVGongGaoViewController(QObject* parent)
    : PVBaseViewController(parent) {}

PVGongGaoViewController::~PVGongGaoViewController() {
    // The table is held by a QPointer, so it may already be gone here. If it still lives, it must
    // not keep pointers to a page that is being destroyed.
    if (m_mTableView) {
        m_mTableView->setDataSource(nullptr);
        m_mTableView->setDelegate(nullptr);
    }
}

void PVGongGaoViewController::setTypeNum(const QString& typeNum) {
    m_typeNum = typeNum;
    setTitle(titleForType(typeNum));
}

QString PVGongGaoViewController::titleForType(const QString& typeNum) {
    const ListKind* kind = kindOf(typeNum);
    return kind ? QString::fromUtf8(kind->title) : QString();
}

bool PVGongGaoViewController::isAlarmList() const {
    return m_type == QLatin1String("2");
}

// The place of the kind in m_coutArry, in the order of the types. Unlike kindOf(), an unknown type
// falls back to 0, so the result can be used as an index without a check.
int PVGongGaoViewController::kindIndex() const {
    return m_type == QLatin1String("2") ? 2 : m_type == QLatin1String("1") ? 1 : 0;
}

// The kind's unread count; a count text with fewer parts counts 0 for the missing ones.
int PVGongGaoViewController::unreadCount() const {
    return Numbers::saturatedInt(m_coutArry.value(kindIndex(), QStringLiteral("0")));
}

void PVGongGaoViewController::setUnreadCount(int count) {
    if (count == unreadCount()) return; // a missing part already counts 0
    // Pads a short list up to the kind's place before writing there. With the counts "5" and the
    // alarm kind (place 2), setting 3 gives "5", "0", "3".
    while (m_coutArry.size() <= kindIndex())
        m_coutArry.append(QStringLiteral("0"));
    m_coutArry[kindIndex()] = QString::number(count);
}

// The scene: the list over the whole page.
void PVGongGaoViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_mTableView = new TableView(view);
    m_mTableView->setObjectName(QStringLiteral("mTableView"));
    m_mTableView->setGeometry(view->rect());
    setView(view);
}

void PVGongGaoViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    m_warnMsgData.clear();
    m_mData.clear();
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
    m_mTableView->setSeparatorInset(QMargins());
    m_userId = UserInfoHelper::share()->getUserId();
    // The type is copied once. A setTypeNum() after this changes the title, but the requests and
    // rows go on using m_type.
    m_type = m_typeNum;
    setTitle(titleForType(m_type));
    // Three zeros let unreadCount() and the dots work before the first reply with counts has come.
    m_coutArry = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    // The first action asks for the counts and page 1 again, the second for the next page. Both
    // run long after this method, on the page itself.
    PropertyListPage::decorate(
        m_mTableView,
        [this] {
            getUnReadMsg();
            loadData();
        },
        [this] { loadMore(); });
    // A one-point strip over the rows in place of the property lists' wider one.
    auto* header = new QWidget;
    header->resize(320, 1);
    header->setStyleSheet(QStringLiteral("background: rgb(248, 248, 248);"));
    m_mTableView->setTableHeaderView(header);
    // Must come before loadData(), which reloads the table: cellForRowAtIndexPath() dequeues by
    // this identifier and casts the cell to PVXQTableViewCell without a check.
    m_mTableView->registerCellFactory(PVXQTableViewCell::kIdentifier, [] { return new PVXQTableViewCell; });
    getUnReadMsg();
    loadData();
}

void PVGongGaoViewController::loadMore() {
    if (!m_pager.hasNext()) {
        // No request is sent in this case, so no reply would end the footer's refreshing; it has
        // to be ended here.
        m_mTableView->refreshFooter()->endRefreshing();
        StatusMessage::show(kNoMore);
        return;
    }
    // The page number comes from the pager, which moves on when a page was shown. A load-more
    // whose reply was dropped therefore asks for the same page again.
    m_pageNum = m_pager.nextPage();
    loadMessageData();
}

void PVGongGaoViewController::loadData() {
    m_pageNum = 1;
    // Puts the stored alarms on screen before the server answers. For the other kinds
    // storedAlarms() is empty, and their old rows in m_mData stay until the reply.
    m_warnMsgData = storedAlarms(1);
    m_mTableView->reloadData();
    // Without a bound house the server is not asked, and the failure view gives the reason.
    if (!PropertyListPage::hasBoundHouse()) {
        addloadfaildViewWithYPoint(0, view()->width(), view()->height(), 0, kNoHouse);
        return;
    }
    loadMessageData();
}

void PVGongGaoViewController::loadMessageData() {
    // The reply may come after the page was destroyed, so the callback holds a weak pointer and
    // takes page, kind and ticket by value. m_pageNum may have changed by then.
    const QPointer<PVGongGaoViewController> self(this);
    const PVUnreadService::Kind* unread = kindOf(m_type) ? kindOf(m_type)->unread : nullptr;
    const int page = m_pageNum;
    // What was unread when the list was asked for (the count its badge showed): the list's answer
    // marks the kind read, and the unread counts may answer after it.
    if (unread && page == 1) {
        m_unreadWhenAsked =
            Numbers::saturatedInt(UserDefaults::standardUserDefaults()->stringForKey(unread->counterKey));
        // Only ever raises the count: with 2 in m_coutArry and 5 stored for the badge it becomes
        // 5, with 4 and 1 it stays 4.
        setUnreadCount(std::max(unreadCount(), m_unreadWhenAsked));
    }
    // Each request takes a new ticket, which makes the earlier ones stale. Without it, a slow page
    // 2 could be appended to a list that a refresh has since started again.
    const LatestRequest::Ticket ticket = m_listRequest.next();
    const QPointer<RequestManager> request = UserAPI::loadUserMessageWithUserId(
        m_userId, m_type, QString::number(page), kPageSize, QVariant(),
        [self, unread, page, ticket](const QVariant& reply, const HttpError& error) {
            // The counters are the app's: every reply marks the kind read, also one that comes
            // after the page went or after a later request. A wait the resident cancelled showed
            // nothing: its kind stays unread.
            if (unread && !error.isCancelled()) PVUnreadService::listLoaded(*unread);
            if (self && self->m_listRequest.isNewest(ticket)) self->handleReply(page, reply, error);
        });
    RequestIndicator::show(request);
}

void PVGongGaoViewController::getUnReadMsg() {
    const QPointer<PVGongGaoViewController> self(this);
    UserAPI::getUserUnReadMesageWithUserId(
        UserInfoHelper::share()->getUserId(), QStringLiteral(""),
        [self](const QVariant& reply, const HttpError& error) {
            // A failed request for the counts is passed over in silence: the counts shown so far
            // stay, and the list has its own error handling.
            if (!self || error || ReplyEnvelope::code(reply) != ReplyEnvelope::Success) return;
            // The result is one text with a count per kind, parted by commas. From "3,0,2" the
            // alarm list reads 2, the notices 3.
            self->m_coutArry =
                Foundation::textOf(reply.toMap().value(ReplyEnvelope::Result)).split(QLatin1Char(','));
            // Counts that come after the list was read may say none: the rows unread when it was
            // asked for keep their dots, and the rows drawn already show them.
            self->setUnreadCount(std::max(self->unreadCount(), self->m_unreadWhenAsked));
            // The dots are worked out while cells are drawn, so new counts show only after a
            // reload.
            self->m_mTableView->reloadData();
        });
}

void PVGongGaoViewController::handleReply(int page, const QVariant& reply, const HttpError& error) {
    // Both indicators are ended before any branch, since the request may have come from either and
    // several branches return early.
    m_mTableView->refreshHeader()->endRefreshing();
    m_mTableView->refreshFooter()->endRefreshing();
    ProgressHUD::dismiss(this);
    if (error) {
        // Alarms have stored rows to fall back on; the other kinds can only show the failure view.
        if (isAlarmList())
            showStoredAlarms(page, kNetworkTip, 1);
        else
            showFailure(1, kNetworkTip);
        return;
    }
    const int code = ReplyEnvelope::code(reply);
    // Another login took over the account: the alert is all that happens, and the rows and the
    // pager stay as they were.
    if (code == ReplyEnvelope::LoginTakenOver) {
        UIAlertTool::showLoginOutAlertView(this, {}, {}, true);
        return;
    }
    if (code != ReplyEnvelope::Success) {
        if (isAlarmList())
            showStoredAlarms(page, kBadDataTip, 0);
        else
            showFailure(0, kBadDataTip);
        return;
    }
    const QVariantMap result = reply.toMap().value(ReplyEnvelope::Result).toMap();
    // The reply nests the key twice: the outer result holds the paging numbers, and the inner one
    // the rows.
    const QVariant rows = result.value(ReplyEnvelope::Result);
    if (Foundation::isNil(rows)) {
        if (!isAlarmList()) {
            showFailure(0, kEmptyTip);
            return;
        }
        hideFailure();
        m_warnMsgData = storedAlarms(page);
        m_mData = m_warnMsgData;
        // No paging numbers came with this reply, so the pager is given its own has-next answer
        // back and only the page shown is recorded.
        m_pager.showed(page, m_pager.hasNext());
        m_mTableView->reloadData();
        if (m_warnMsgData.isEmpty()) showFailure(0, kEmptyTip);
        return;
    }
    hideFailure();
    const int pageNo = Numbers::saturatedInt(result.value(QStringLiteral("pageNo")));
    // With "pageNo" 1 of "totalPage" 3 there is a next page; with 3 of 3 there is none, and
    // loadMore() then shows kNoMore.
    m_pager.showed(page, pageNo < Numbers::saturatedInt(result.value(QStringLiteral("totalPage"))));
    // The page asked for decides, not the "pageNo" the server names.
    if (page == 1)
        m_mData = Values::list(rows);
    else
        m_mData.append(Values::list(rows));
    // Runs before the reload, because the alarm list draws from m_warnMsgData, which is filled
    // here.
    if (isAlarmList()) takeAlarms(page, Values::list(rows));
    m_mTableView->reloadData();
}

// Page 1 of the server's alarms replaces the stored ones; later pages add to them. A row whose
// content does not have six parts is neither kept nor shown.
void PVGongGaoViewController::takeAlarms(int page, const QVariantList& rows) {
    // Replaces what handleReply() has just put together: for alarms m_mData holds the raw rows of
    // this page alone, while m_warnMsgData gathers the parsed ones over the pages.
    m_mData = rows;
    if (page == 1) m_warnMsgData.clear();
    m_warnMsgData.append(storeAlarms(page, rows));
}

QVariantList PVGongGaoViewController::storeAlarms(int page, const QVariantList& rows) {
    PVDoorShortKeyAPI* store = PVDoorShortKeyAPI::share();
    // The store is emptied before the rows are looked at, so a page 1 without a usable row leaves
    // no stored alarms.
    if (page == 1) store->deleteAllAlarmData();
    QVariantList alarms;
    for (const QVariant& row : rows) {
        // Starts as true for each row, so a bad house number in one row does not carry over to the
        // next. Such an alarm is still saved and returned; only a row that gives no record is
        // skipped.
        bool roomOk = true;
        const std::optional<QVariantMap> alarm = AlarmRecord::fromServerRow(row.toMap(), &roomOk);
        if (!alarm) continue;
        if (!roomOk) StatusMessage::show(AlarmRecord::kBadHouseNumber);
        store->saveOneAlarmMsg(*alarm);
        alarms.append(*alarm);
    }
    return alarms;
}

// The alarm list without the server's rows: the stored alarms of the page asked for. The failure
// is told either way: by the failure view when no alarm is stored, else by a status message over
// the stored ones (they are what the list kept, not the server's answer).
void PVGongGaoViewController::showStoredAlarms(int page, const QString& failureTip, int status) {
    hideFailure();
    if (page == 1) m_warnMsgData.clear();
    const QVariantList stored = storedAlarms(page);
    m_warnMsgData.append(stored);
    // The store gives no total, so a page with alarms is taken to have a successor and the first
    // empty one ends the list. With 15 stored alarms at ten a page, pages 1 and 2 allow a
    // load-more and page 3 does not.
    m_pager.showed(page, !stored.isEmpty());
    m_mTableView->reloadData();
    if (m_warnMsgData.isEmpty())
        showFailure(status, failureTip);
    else
        StatusMessage::show(failureTip);
}

QVariantList PVGongGaoViewController::storedAlarms(int page) const {
    QVariantList alarms;
    // The store holds alarms alone, so other kinds get an empty list and loadData() can call this
    // without asking for the kind.
    if (!isAlarmList()) return alarms;
    for (const QVariantMap& alarm :
         PVDoorShortKeyAPI::share()->getAllAlarmData(QString::number(page), kPageSize))
        alarms.append(alarm);
    return alarms;
}

void PVGongGaoViewController::showFailure(int status, const QString& tip) {
    addloadfaildViewWithYPoint(0, Screen::width(), Screen::height() - kFailureHeightCut, status, tip);
}

void PVGongGaoViewController::hideFailure() {
    // The failure view can be null, in which case there is nothing to hide.
    if (LoadFailView* failure = loadFaildView()) failure->hide();
}

void PVGongGaoViewController::reloadData(QAbstractButton*) {
    // Loads from page 1 without asking for the unread counts, unlike a pull on the refresh header.
    loadData();
}

int PVGongGaoViewController::numberOfRowsInSection(TableView*, int) {
    return int(isAlarmList() ? m_warnMsgData.size() : m_mData.size());
}

TableViewCell* PVGongGaoViewController::cellForRowAtIndexPath(TableView* tableView,
                                                              const IndexPath& indexPath) {
    auto* cell = static_cast<PVXQTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(PVXQTableViewCell::kIdentifier, indexPath));
    const QVariantList& rows = isAlarmList() ? m_warnMsgData : m_mData;
    // A row outside the list gets the dequeued cell as it is, rather than a read past the end.
    if (indexPath.row < 0 || indexPath.row >= rows.size()) return cell;
    const QVariantMap row = rows.at(indexPath.row).toMap();
    QWidget* content = cell->contentView();
    auto* title = static_cast<QLabel*>(Tag::find(content, PVXQTableViewCell::kTitleTag));
    auto* second = static_cast<QLabel*>(Tag::find(content, PVXQTableViewCell::kSecondLineTag));
    auto* time = static_cast<QLabel*>(Tag::find(content, PVXQTableViewCell::kTimeTag));
    if (isAlarmList()) {
        title->setText(AlarmRecord::titleOf(row));
        second->setText(QStringLiteral("位置:") + Values::textOrEmpty(row, AlarmRecord::AlarmRoomId) +
                        kPlaceTypeSeparator + Values::textOrEmpty(row, AlarmRecord::AlarmRoom));
        second->show();
        time->setText(Values::textOrEmpty(row, AlarmRecord::AlarmTime));
    } else {
        title->setText(Values::textOrEmpty(row, "title"));
        const bool notice = m_type == QLatin1String("0");
        second->setText(notice ? QStringLiteral("小区:") + Values::textOrEmpty(row, "des") : QString());
        // Set on each draw, because a reused cell keeps the visibility of its last row. Of the two
        // kinds handled here, only notices have a second line.
        second->setVisible(notice);
        time->setText(Values::textOrEmpty(row, "time"));
    }
    // The count marks the first rows: with 2 unread, rows 0 and 1 carry a dot.
    Tag::find(content, PVXQTableViewCell::kDotTag)->setVisible(indexPath.row < unreadCount());
    return cell;
}

std::optional<qreal> PVGongGaoViewController::heightForRowAtIndexPath(TableView*, const IndexPath&) {
    return kMessageRowHeight;
}

void PVGongGaoViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    const QVariantList& rows = isAlarmList() ? m_warnMsgData : m_mData;
    if (indexPath.row < 0 || indexPath.row >= rows.size()) return;
    auto* detail = qobject_cast<DetailNoticeVC*>(Storyboard::instantiate(PropertyScenes::kNoticeDetail));
    if (!detail) return;
    detail->setDic(rows.at(indexPath.row).toMap());
    detail->setMessageType(QString::fromLatin1(kindOf(m_type) ? kindOf(m_type)->messageType : ""));
    // The table may have no cell for the row. A row whose dot is not showing leaves the count
    // alone, so opening it again does not count twice.
    if (TableViewCell* cell = tableView->cellForRowAtIndexPath(indexPath)) {
        QWidget* dot = Tag::find(cell->contentView(), PVXQTableViewCell::kDotTag);
        if (dot && dot->isVisible()) {
            dot->hide();
            const int count = unreadCount();
            if (count > 0) setUnreadCount(count - 1);
            // Lowers the remembered count too. With 3 unread, opening one makes both 2; otherwise
            // counts arriving later would be raised to 3 again by getUnReadMsg().
            m_unreadWhenAsked = std::min(m_unreadWhenAsked, unreadCount());
        }
    }
    if (navigationController()) navigationController()->pushViewController(detail, true);
}
