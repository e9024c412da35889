/*
 * Shows a paged list of messages and clears it on the server. Loads go through getNeedView(),
 * which asks for the window at m_pageStart, so callers that want another window set that field
 * first. Only the reply to the newest request reaches handleList() or listFailed(), which update
 * the rows, the pager and the refresh controls. A clear passes through m_gate: when its outcome is
 * not known, the gate has the list read again by readAgain(), and the next reply let through
 * reports back by m_readSettled.
 */
#include "LSMyMessageViewController.h"

#include "LSMessageCenterTableViewCell.h"
#include "PVUnreadService.h"
#include "PropertyLook.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Numbers.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/lists/RefreshFooter.h"
#include "platform/ui/lists/RefreshHeader.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/navigation/BarButtonItem.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/NavigationItem.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"
#include "shell/SceneLink.h"
#include "store/UserInfoHelper.h"
#include "ui/PopCancel.h"
#include "ui/SharedScenes.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QPushButton>

namespace {
const QString kListPath = QStringLiteral("users/messages");
const QString kClearPath = QStringLiteral("del/users/messages");
const QString kBusy = QStringLiteral("请稍后...");
const QColor kBackground = QColor::fromRgbF(0.9725f, 0.9725f, 0.9725f);

// The user's fields that both the list and the clear request send. They are gathered anew at every
// call, so a request carries the phone number held at that moment.
QVariantMap userFields() {
    UserInfoHelper* helper = UserInfoHelper::share();
    return IdentityFields::mallUserNow({{QStringLiteral("phone"), helper->getPhoneNum()}});
}
} // namespace

LSMyMessageViewController::LSMyMessageViewController(QObject* parent)
    : LSBaseViewController(parent) {}

// Takes this object out of the table as data source and delegate, so a table that outlives it does
// not call into a destroyed controller. The QPointer is null if the table went first.
LSMyMessageViewController::~LSMyMessageViewController() {
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

// The scene: the list over the whole page.
void LSMyMessageViewController::loadView() {
    auto* view = new QWidget;
    view->resize(Screen::width(), Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_tableView = new TableView(view);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setGeometry(view->rect());
    setView(view);
}

void LSMyMessageViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    m_mArray.clear();
    setTitle(kTitle);
    m_deleteBtn = new QPushButton(QStringLiteral("清空消息"));
    m_deleteBtn->setObjectName(QStringLiteral("deleteBtn"));
    m_deleteBtn->setFixedSize(60, 44);
    m_deleteBtn->setFlat(true);
    m_deleteBtn->setFocusPolicy(Qt::NoFocus);
    m_deleteBtn->setFont(Font::systemFontOfSize(13));
    m_deleteBtn->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }"
                       "QPushButton:disabled { color: rgb(170, 170, 170); }")
            .arg(QColor::fromRgbF(0.188f, 0.125f, 0.110f).name()));
    connect(m_deleteBtn, &QPushButton::clicked, this, &LSMyMessageViewController::deleteBtnClicked);
    navigationItem()->setRightBarButtonItem(BarButtonItem::withCustomView(m_deleteBtn, this));
    m_pageStart = 0;
    NotificationCenter::defaultCenter()->addObserver(this, kRefMessageCenter,
                                                     [this](const Notification&) { getNeedView(); });
    // Going back to 0 is what makes handleList() replace the rows; with any other start it
    // appends.
    m_tableView->setRefreshHeader(new RefreshHeader([this] {
        m_pageStart = 0;
        getNeedView();
    }));
    m_tableView->setRefreshFooter(new RefreshFooter([this] { loadMore(); }));
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, kBackground);
    view()->setPalette(palette);
    view()->setAutoFillBackground(true);
    m_tableView->setBackgroundColor(kBackground);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setTableFooterView(new QWidget);
    // cellForRowAtIndexPath() casts what it dequeues under this identifier without a check, so the
    // factory must go on making this cell type.
    m_tableView->registerCellFactory(LSMessageCenterTableViewCell::kIdentifier,
                                     [] { return new LSMessageCenterTableViewCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The gate starts the list's read through this callback and is told the result by the Settled
    // function it passes along.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readAgain(std::move(settled)); }, kNetworkTip);
    getNeedView();
}

// Each time the page is shown the list starts again at the first window and its rows are
// replaced, so a return from a message shows what the server has now.
void LSMyMessageViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    PopCancel::initPopToViewcontroller(this, false);
    m_pageStart = 0;
    getNeedView();
}

// The window after the last one shown: one that was cancelled or failed is asked for again.
void LSMyMessageViewController::loadMore() {
    // Counted from the windows shown, not from m_pageStart, which has already moved on when a
    // request fails. With 25 messages, page 2 starts at 20 and is asked for; page 3 would start at
    // 30 and is not.
    const int next = m_pager.nextPage() * kWindow;
    if (next < m_totalElements) {
        m_pageStart = next;
        getNeedView();
        return;
    }
    StatusMessage::show(kNoMoreData);
    // No request goes out on this path, so no reply will come to end the footer's refreshing.
    m_tableView->refreshFooter()->endRefreshing();
}

void LSMyMessageViewController::getNeedView() {
    QVariantMap fields = userFields();
    fields.insert(QStringLiteral("start"), m_pageStart);
    fields.insert(QStringLiteral("count"), QString::number(kWindow));
    const QPointer<LSMyMessageViewController> self(this);
    // The start travels with the request, because m_pageStart may change before the reply comes
    // and handleList() must know which window it received.
    const int start = m_pageStart;
    // Each request takes a new ticket. When several overlap, such as the loads from viewDidLoad()
    // and viewWillAppear(), the replies to the earlier ones are dropped and cannot add their rows
    // twice.
    const LatestRequest::Ticket ticket = m_listRequest.next();
    HttpTask* request = AppHTTPClient::sharePravo()->postMethod(
        kListPath, fields,
        [self, start, ticket](const QVariant& result) {
            // The counter and the message list file are the app's: they follow a reply that
            // comes after the page has gone or after a later request too.
            if (ReplyEnvelope::code(result) == ReplyEnvelope::Success)
                PVUnreadService::listLoaded(PVUnreadService::MallMessages);
            // The pointer is tested first: the page may be gone by the time the reply arrives.
            if (self && self->m_listRequest.isNewest(ticket)) self->handleList(result, start);
        },
        [self, ticket](const QString&) {
            if (self && self->m_listRequest.isNewest(ticket)) self->listFailed();
        },
        false);
    ProgressHUD::showWaitFor({request}, kBusy);
}

void LSMyMessageViewController::readAgain(ActGate::Settled settled) {
    // Kept in a member, not bound to this request: if a later window request overtakes it, that
    // request's reply tells the gate instead.
    m_readSettled = std::move(settled);
    m_pageStart = 0;
    getNeedView();
}

void LSMyMessageViewController::handleList(const QVariant& result, int start) {
    ProgressHUD::dismiss(this);
    LSRequestObj::defaultHelper()->endRef(m_tableView, 0);
    const int code = ReplyEnvelope::code(result);
    // Told before the early returns below, so the gate hears of a failing code too. The exchange
    // empties the member before the call: the function runs once, and a new one stored during the
    // call is not wiped. Success here rests on the reply code alone, not on the shape of the data.
    if (ActGate::Settled settled = std::exchange(m_readSettled, {})) settled(code == ReplyEnvelope::Success);
    if (code == ReplyEnvelope::LoginTakenOver) {
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
        return;
    }
    const QVariant data = result.toMap().value(ReplyEnvelope::Data);
    // A successful code is not enough: "data" must be a map. Otherwise the rows, the total and the
    // pager stay as they were.
    if (code != ReplyEnvelope::Success || data.typeId() != QMetaType::QVariantMap) {
        showFailure(0, kBadData, NavigationController::kContentTopUnderOpaqueBar);
        return;
    }
    const QVariantMap pageResult = data.toMap().value(QStringLiteral("pageResultList")).toMap();
    const QVariantList messages = Values::list(pageResult, "content");
    // The total is brought into the range of int, so an oversized number cannot wrap to a negative
    // one and stop the paging.
    m_totalElements =
        Numbers::clampToInt(Numbers::saturatedInteger(pageResult.value(QStringLiteral("totalElements"))));
    // The first window replaces the rows, and an empty one puts the "no more data" view up. Later
    // windows keep the rows and add to them.
    if (start == 0) {
        m_mArray.clear();
        if (messages.isEmpty()) showFailure(0, kNoMoreData, 104);
    }
    // Messages on the screen: a failure view shown before goes.
    if (!messages.isEmpty())
        if (LoadFailView* failure = loadFaildView()) failure->hide();
    m_mArray.append(messages);
    // Turns the start into a page number: 20 is page 2. With a total of 25 nothing follows it,
    // since 30 is not less than 25.
    m_pager.showed(start / kWindow, start + kWindow < m_totalElements);
    // Comes after the rows are changed, because the table's row count, cells and heights are read
    // from m_mArray.
    m_tableView->reloadData();
}

// Leaves the rows, the pager and m_pageStart alone, so a retry asks for the same window. A waiting
// gate is told that its read failed.
void LSMyMessageViewController::listFailed() {
    ProgressHUD::dismiss(this);
    if (ActGate::Settled settled = std::exchange(m_readSettled, {})) settled(false);
    LSRequestObj::defaultHelper()->endRef(m_tableView, 0);
    showFailure(1, kNetworkTip, NavigationController::kContentTopUnderOpaqueBar);
}

void LSMyMessageViewController::showFailure(int status, const QString& tip, int heightCut) {
    addloadfaildViewWithYPoint(0, Screen::width(), Screen::height() - heightCut, status, tip);
}

void LSMyMessageViewController::reloadData(QAbstractButton*) {
    // m_pageStart still holds the window asked for last, so this repeats that request.
    getNeedView();
}

void LSMyMessageViewController::deleteBtnClicked() {
    // The question may be answered after the page has gone, so the handler holds a guarded
    // pointer.
    const QPointer<LSMyMessageViewController> self(this);
    UIAlertTool::shared()->showAlertView(this, kConfirmClear, QString(), QStringLiteral("取消"),
                                         QStringLiteral("确定"),
                                         [self] {
                                             if (self) self->clearAll();
                                         },
                                         {});
}

void LSMyMessageViewController::clearAll() {
    // A refusal returns before the button is disabled or anything is sent, so nothing has to be
    // undone.
    if (m_gate && !m_gate->begin()) return; // the list is read again first
    // Stops a second clear while this one is under way. Both reply handlers must enable it again.
    m_deleteBtn->setEnabled(false);
    const QPointer<QPushButton> button(m_deleteBtn);
    const QPointer<LSMyMessageViewController> self(this);
    // What the server holds after a clear that was not answered as done: the page reads it.
    const auto unsettled = [self](double afterSeconds) {
        // The delay lets an error message stand for its time before the read puts up its own busy
        // indicator.
        if (self && self->m_gate) self->m_gate->unsettled(ActGate::ReadAgain::Now, afterSeconds);
    };
    HttpTask* request = AppHTTPClient::sharePravo()->postMethod(
        kClearPath, userFields(),
        [self, button, unsettled](const QVariant& result) {
            if (button) button->setEnabled(true);
            const int code = ReplyEnvelope::code(result);
            if (code == ReplyEnvelope::Success) {
                ProgressHUD::dismiss(self);
                // The gate is told before the pop, while the page is still there.
                if (self && self->m_gate) self->m_gate->accepted();
                if (self && self->navigationController())
                    self->navigationController()->popViewControllerAnimated(true);
                return;
            }
            if (code == ReplyEnvelope::LoginTakenOver) {
                ProgressHUD::dismiss(self);
                // With the login taken over a read now would gain nothing, so it is left until the
                // next act.
                if (self && self->m_gate) self->m_gate->unsettled(ActGate::ReadAgain::AtNextAct);
                if (self) UIAlertTool::showLoginOutAlertView(self, {}, {}, false);
                return;
            }
            const QString message = ReplyEnvelope::message(result);
            // The server's own message is preferred; the general text stands in when it sent none.
            ProgressHUD::showError(message.isEmpty() ? kBadData : message, 1.0);
            unsettled(1.0);
        },
        [button, unsettled](const QString& failure) {
            if (button) button->setEnabled(true);
            // A cancel by the resident has no failure text (a null one) and shows nothing.
            ProgressHUD::showError(kNetworkTip, 1.0);
            // A null text means a cancel, so the read need not wait. An empty text that is not
            // null still counts as a failure and waits a second.
            unsettled(failure.isNull() ? 0 : 1.0);
        },
        false);
    ProgressHUD::showWaitFor({request}, kBusy);
}

int LSMyMessageViewController::numberOfRowsInSection(TableView*, int) {
    return int(m_mArray.size());
}

TableViewCell* LSMyMessageViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                const IndexPath& indexPath) {
    auto* cell = static_cast<LSMessageCenterTableViewCell*>(
        tableView->dequeueReusableCellWithIdentifier(LSMessageCenterTableViewCell::kIdentifier, indexPath));
    // value() gives an invalid variant for a row out of range, which becomes an empty map, so the
    // card is blank instead of the index failing.
    cell->setMessage(m_mArray.value(indexPath.row).toMap(), indexPath.row);
    cell->labelContent()->setDelegate(this);
    return cell;
}

std::optional<qreal> LSMyMessageViewController::heightForRowAtIndexPath(TableView*,
                                                                        const IndexPath& indexPath) {
    // Uses the same textOf() as the cell's setMessage(), so the height is that of the text really
    // shown.
    return LSMessageCenterTableViewCell::rowHeightForText(
        LSMessageCenterTableViewCell::textOf(m_mArray.value(indexPath.row).toMap()));
}

void LSMyMessageViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    const QVariantMap message = m_mArray.value(indexPath.row).toMap();
    const QString address = Values::textOrEmpty(message, "redirectAddress");
    // A message without an address is only deselected.
    if (address.isEmpty()) return;
    ViewController* page = SceneLink::instantiate(SharedScenes::kAdvert);
    if (!page) return;
    // Address and title are set before the push, so the page has them when it comes on the screen.
    page->setProperty("advertiseUrl", address);
    page->setTitle(Values::textOrEmpty(message, "messageTitle"));
    if (navigationController()) navigationController()->pushViewController(page, true);
}

// The kinds of the mall's links ("PAYNOW", "GO", "INTEGRAL") have no page to open yet.
void LSMyMessageViewController::richTextLabelDidSelectLink(RichTextLabel*, const QString&) {}
