/*
 * Loads a paged list into a table and decides for each reply whether rows, an empty state, a
 * failure view or the re-login alert follows. A request is sent with the completion from
 * pageCompletion(), which passes only the newest request's reply to handleReply(). That updates
 * m_pager, m_rows and the bar button, and loadMore() asks the pager which page comes next. The
 * failure view's button returns through reloadData(), which picks the action by the button's
 * title.
 */
#include "RequestListPage.h"

#include "PropertyListPage.h"
#include "PropertyLook.h"
#include "RequestDetailPage.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Screen.h"
#include "shell/BasePageSupport.h"
#include "store/NotificationNames.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QPushButton>

RequestListPage::RequestListPage(Parts parts, QObject* parent)
    : PVBaseViewController(parent)
    , m_parts(std::move(parts)) {}

RequestListPage::~RequestListPage() {
    // The table points back to this page as data source and delegate, so both are cleared in case
    // it outlives the page. The pointer is null when the view was never loaded or the table is
    // already gone.
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

// The scene: the list over the whole page.
void RequestListPage::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_table = new TableView(view);
    m_table->setObjectName(QString::fromLatin1(m_parts.tableName));
    m_table->setGeometry(view->rect());
    m_table->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_table->setBackgroundColor(PropertyLook::stripColor());
    setView(view);
}

void RequestListPage::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(m_parts.title);

    // The page keeps the item, so that it can be taken off the bar and put back.
    m_rightItem =
        PropertyListPage::addItem(this, m_parts.addButtonName, [this](QAbstractButton*) { openForm(); });
    navigationItem()->setRightBarButtonItem(m_rightItem);
    PropertyListPage::decorate(
        m_table, [this] { refresh(); }, [this] { loadMore(); });
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    // A list refused for a login taken over is read again once logged in again.
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::LoginOk,
                                                     [this](const Notification&) {
                                                         // The flag is cleared as it is read, so one refusal
                                                         // leads to one read, and a login with no refusal
                                                         // before it reads nothing.
                                                         if (std::exchange(m_readAfterLogin, false))
                                                             refresh();
                                                     });
}

void RequestListPage::loadMore() {
    // Nothing read since a refusal: the list's footer asks for its first page again.
    if (m_readAfterLogin) {
        refresh();
        return;
    }
    // No request goes out here, so the footer has to be stopped on the spot; otherwise
    // handleReply() stops it when the reply comes.
    if (!m_pager.hasNext()) {
        m_table->refreshFooter()->endRefreshing();
        StatusMessage::show(kNoMore);
        return;
    }
    // Set before requestMore(), which reads it. If page 2 was shown and the request for page 3
    // failed, the pager was not moved on and this gives 3 again.
    m_pageNum = m_pager.nextPage();
    requestMore();
}

bool RequestListPage::checkBoundHouse() {
    if (PropertyListPage::hasBoundHouse()) return true;
    // The title given here is what reloadData() later recognises to open the binding.
    showFailure(0, kNoHouseTip, kGoBindTitle);
    return false;
}

std::function<void(const QVariant&, const HttpError&)> RequestListPage::pageCompletion(int page) {
    const QPointer<RequestListPage> self(this);
    // Taking a ticket makes the earlier ones old. If a refresh starts while page 3 is still
    // loading, the reply for page 3 is dropped and its rows cannot land behind the new first page.
    const LatestRequest::Ticket ticket = m_listRequest.next();
    // The unread kind is copied into the completion, because m_parts is gone once the page is.
    return [self, page, ticket, unread = m_parts.unread](const QVariant& reply, const HttpError& error) {
        if (!error) PVUnreadService::listLoaded(unread);
        if (self && self->m_listRequest.isNewest(ticket)) self->handleReply(page, reply, error);
    };
}

void RequestListPage::handleReply(int page, const QVariant& reply, const HttpError& error) {
    // Both controls are stopped before any return, since the request may have come from either and
    // each outcome below ends the wait.
    m_table->refreshHeader()->endRefreshing();
    m_table->refreshFooter()->endRefreshing();
    ProgressHUD::dismiss(this);
    if (error) {
        showFailure(1, kNetworkTip, BasePageSupport::kDefaultReloadTitle, m_parts.networkFailureTop);
        return;
    }
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::LoginTakenOver) {
        // Rows already shown stay, and no failure view is put up. The flag makes the next login or
        // a pull on the footer start again at the first page.
        m_readAfterLogin = true;
        UIAlertTool::showLoginOutAlertView(this, {}, {}, m_parts.reLoginBack);
        return;
    }
    if (code != ReplyEnvelope::Success) {
        showFailure(m_parts.badDataStatus, kBadDataTip, BasePageSupport::kDefaultReloadTitle);
        return;
    }
    // Among the replies only a successful one clears the flag; after a network failure or bad data
    // the next login still reads the list.
    m_readAfterLogin = false;
    const QVariantMap result = reply.toMap().value(ReplyEnvelope::Result).toMap();
    const qint64 pageNo = Numbers::saturatedInteger(result.value(QStringLiteral("pageNo")));
    // More pages follow while the reply's page number is below the total: 2 of 3 has a next page,
    // 3 of 3 has none.
    m_pager.showed(page, pageNo < Numbers::saturatedInteger(result.value(QStringLiteral("totalPage"))));
    // Only page 1 can bring up the empty state; a later page without rows leaves the shown rows
    // alone.
    if (page == 1 && isEmptyFirstPage(result)) {
        showFailure(0, m_parts.emptyTip, kAddNowTitle);
        // The empty state's own button opens the form meanwhile. m_rightItem still holds the item,
        // and the next page with rows puts it back.
        navigationItem()->setRightBarButtonItem(nullptr);
        return;
    }
    navigationItem()->setRightBarButtonItem(m_rightItem);
    if (LoadFailView* failure = loadFaildView()) failure->hide();
    // A null or missing list adds nothing.
    PropertyListPage::takePage(m_table, m_rows, Values::list(result, ReplyEnvelope::Result), page);
}

void RequestListPage::showFailure(int status, const QString& tip, const QString& buttonTitle, int top) {
    addloadfaildViewWithYPoint(top, Screen::width(),
                               Screen::height() - NavigationController::kContentTopUnderOpaqueBar, status,
                               tip, buttonTitle);
}

void RequestListPage::openForm() {
    // Asked again at each opening, as the bar button can be tapped without checkBoundHouse()
    // having run.
    if (!PropertyListPage::hasBoundHouse()) {
        goToBind();
        return;
    }
    if (ViewController* form = Storyboard::instantiate(m_parts.form))
        navigationController()->pushViewController(form, true);
}

void RequestListPage::openDetail(int index) {
    auto* detail = qobject_cast<RequestDetailPage*>(Storyboard::instantiate(m_parts.detail));
    // The cast gives null when the scene is missing or is not a request detail page; nothing is
    // opened then.
    if (!detail) return;
    // The record is handed over before the push, because the detail page fills itself from it
    // once, when it loads. An index outside m_rows gives an empty record.
    detail->setData(row(index));
    navigationController()->pushViewController(detail, true);
}

void RequestListPage::goToBind() {
    PropertyListPage::goToBind(this);
}

void RequestListPage::reloadData(QAbstractButton* sender) {
    // The titles must be the constants passed to showFailure(). A call without a sender has an
    // empty title and so reads the first page again.
    const QString title = sender ? sender->text() : QString();
    if (title == kGoBindTitle)
        goToBind();
    else if (title == kAddNowTitle)
        openForm();
    else
        refresh();
}

int RequestListPage::numberOfRowsInSection(TableView*, int) {
    return int(m_rows.size());
}
