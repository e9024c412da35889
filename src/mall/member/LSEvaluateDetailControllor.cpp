/*
 * Lets a person review the items of one order and keeps the local list in step with the server.
 * m_dataArr and m_stateArrM run side by side by row: the first holds the items, the second whether
 * a row is open and its grade and text, which the cells report back as they change. A confirmed
 * row passes dealWithOkButtonWithIndexPath, then requestForEvaluateWithIndexPath, whose answer
 * goes to handleReply. The gate stands before each sending, and after an unclear outcome
 * readReviews fetches the orders again. Both ways of learning of a review end in markReviewed,
 * which updates the row and tells the listeners.
 */
#include "LSEvaluateDetailControllor.h"

#include "LSEvaluateDetailCell.h"
#include "MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Font.h"
#include "platform/ui/views/Layer.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"
#include "ui/PopCancel.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kOrderHeaderHeight = 40;
// These keys and the two values below are also spelled out in LSEvaluateDetailCell::setStateDic,
// so a change here has to be made there too.
const QString kState = QStringLiteral("state");
const QString kSelectedIndex = QStringLiteral("selectedIndex");
const QString kContent = QStringLiteral("content");
const QString kOpen = QStringLiteral("open");
const QString kClose = QStringLiteral("close");
const QString kReviewedKey = QStringLiteral("productAppraisalStatus");
const QString kItems = QStringLiteral("arrAPPProductOrderItem");
const QString kItemId = QStringLiteral("orderItemId");
// How long a failure text shows before the items are read again.
constexpr double kFailureSeconds = 1.0;
// The reviewable orders come ten a page; a read gives up after this many pages.
constexpr int kReadPageSize = 10;
// At ten a page this reaches the first 500 orders.
constexpr int kReadPages = 50;
} // namespace

// The items have to be in place before the view loads, since viewDidLoad makes one state for each
// of them.
LSEvaluateDetailControllor* LSEvaluateDetailControllor::controllerWithData(const QVariantList& data,
                                                                           const QString& orderId,
                                                                           const QString& orderType) {
    auto* page = new LSEvaluateDetailControllor;
    page->m_dataArr = data;
    page->m_orderId = orderId;
    page->m_type = orderType;
    return page;
}

LSEvaluateDetailControllor::LSEvaluateDetailControllor(QObject* parent)
    : LSBaseViewController(parent) {}

LSEvaluateDetailControllor::~LSEvaluateDetailControllor() {
    // The table holds this page as its data source and delegate, so both are taken back before the
    // page goes and no later call reaches it.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

// The numbers are those of LSEvaluateDetailCell::gradeIndex. No grade gives a null string, which
// dealWithOkButtonWithIndexPath keeps from being sent by asking for a grade first.
QString LSEvaluateDetailControllor::appraisalStatus(int grade) {
    switch (grade) {
    case 1:
        return QStringLiteral("GOOD");
    case 2:
        return QStringLiteral("MIDDLE");
    case 3:
        return QStringLiteral("BAD");
    default:
        return QString();
    }
}

// The order number over the list of items.
void LSEvaluateDetailControllor::loadView() {
    auto* view = new QWidget;
    const int width = Screen::width();
    view->resize(width, Screen::height() - NavigationController::kContentTopUnderOpaqueBar);
    m_headerView = new QWidget(view);
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerView->setGeometry(0, 0, width, kOrderHeaderHeight);
    Layer::of(m_headerView)->setBackgroundColor(Qt::white);
    auto* caption = new QLabel(QStringLiteral("订单号："), m_headerView);
    caption->setFont(Font::systemFontOfSize(13));
    caption->setGeometry(10, 0, 60, kOrderHeaderHeight);
    m_labelOrderNo = new QLabel(m_headerView);
    m_labelOrderNo->setObjectName(QStringLiteral("labelOrderNo"));
    m_labelOrderNo->setFont(Font::systemFontOfSize(13));
    m_labelOrderNo->setGeometry(70, 0, width - 80, kOrderHeaderHeight);
    m_tableView = new TableView(view);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // The table starts 5 below the order number, at 45, and its height gives up the same 45 so
    // that it ends at the bottom of the view.
    m_tableView->setGeometry(0, kOrderHeaderHeight + 5, width, view->height() - kOrderHeaderHeight - 5);
    setView(view);
}

void LSEvaluateDetailControllor::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    PopCancel::initPopToViewcontroller(this, false);
    setTitle(kTitle);
    m_labelOrderNo->setText(m_orderId);
    // The states are built before the table gets its data source, because the cells and the row
    // heights read them by row.
    m_stateArrM.clear();
    // Each row starts closed with grade 1, so a person who changes nothing sends a good review
    // with an empty text.
    for (qsizetype i = 0; i < m_dataArr.size(); ++i)
        m_stateArrM << QVariantMap{{kState, kClose}, {kSelectedIndex, 1}, {kContent, QString()}};
    m_tableView->registerCellFactory(LSEvaluateDetailCell::kIdentifier,
                                     [] { return new LSEvaluateDetailCell; });
    m_tableView->setBackgroundColor(Qt::transparent);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
    // When the gate needs to know how things stand, it reads from page 1 and is answered through
    // settled.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { readReviews(std::move(settled), 1); }, kNetworkTip);
}

void LSEvaluateDetailControllor::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    // The keyboard manager is shared, so its help is switched on when this page appears and off
    // again when it disappears.
    KeyboardManager::shared()->setEnabled(true);
    KeyboardManager::shared()->setAutoToolbarEnabled(true);
}

void LSEvaluateDetailControllor::viewWillDisappear(bool animated) {
    LSBaseViewController::viewWillDisappear(animated);
    KeyboardManager::shared()->setEnabled(false);
    KeyboardManager::shared()->setAutoToolbarEnabled(false);
}

// value() gives an empty map for a row out of range, so such a row does not fail here; methods
// that write to a row check the range themselves.
bool LSEvaluateDetailControllor::isReviewed(int row) const {
    return Values::text(m_dataArr.value(row).toMap(), "productAppraisalStatus") == MallPageSupport::kYes;
}

void LSEvaluateDetailControllor::setRowState(int row, const QString& key, const QVariant& value) {
    // A row outside the list, such as -1, is ignored.
    if (row < 0 || row >= m_stateArrM.size()) return;
    // toMap() gives a copy, so the changed map has to be written back into the list.
    QVariantMap state = m_stateArrM.at(row).toMap();
    state.insert(key, value);
    m_stateArrM[row] = state;
}

// Reloading asks again for both the cell and the height, so the lists must already hold the new
// values when this is called.
void LSEvaluateDetailControllor::redraw(const QList<int>& rows) {
    QList<IndexPath> paths;
    for (int row : rows)
        paths << IndexPath::forRow(row, 0);
    m_tableView->reloadRowsAtIndexPaths(paths);
}

// Keeps at most one row open. With row 2 open, choosing row 5 closes 2, opens 5 and redraws both;
// choosing 5 again closes it and leaves no row open.
void LSEvaluateDetailControllor::changeSelectedIndex(const IndexPath& indexPath) {
    const int row = indexPath.row;
    if (row < 0 || row >= m_dataArr.size()) return;
    if (m_selectedIndex.isValid() && m_selectedIndex.row == row) {
        setRowState(row, kState, kClose);
        m_selectedIndex = IndexPath();
        redraw({row});
        return;
    }
    QList<int> changed{row};
    if (m_selectedIndex.isValid()) {
        // The old row is closed and noted before m_selectedIndex is overwritten below, after which
        // its number would be lost.
        setRowState(m_selectedIndex.row, kState, kClose);
        changed.prepend(m_selectedIndex.row);
    }
    setRowState(row, kState, kOpen);
    m_selectedIndex = indexPath;
    redraw(changed);
}

// Nothing is redrawn, since the cell that reports already shows these values.
void LSEvaluateDetailControllor::storeState(int row, int grade, const QString& text) {
    setRowState(row, kSelectedIndex, grade);
    setRowState(row, kContent, text);
}

// Looked up at the time of each report, because a reused cell may by then stand for another row
// than when its callbacks were set.
int LSEvaluateDetailControllor::rowOfCell(LSEvaluateDetailCell* cell) const {
    return m_tableView->indexPathForCell(cell).row;
}

int LSEvaluateDetailControllor::numberOfRowsInSection(TableView*, int) {
    return int(m_dataArr.size());
}

TableViewCell* LSEvaluateDetailControllor::cellForRowAtIndexPath(TableView* tableView,
                                                                 const IndexPath& indexPath) {
    // The cast relies on viewDidLoad registering a factory under this identifier that makes this
    // very type.
    auto* cell = static_cast<LSEvaluateDetailCell*>(
        tableView->dequeueReusableCellWithIdentifier(LSEvaluateDetailCell::kIdentifier, indexPath));
    cell->setContentDic(m_dataArr.value(indexPath.row).toMap(), m_stateArrM.value(indexPath.row).toMap(),
                        m_type);
    // The callbacks stay in the cell, so they hold the page weakly and do nothing once it is gone.
    const QPointer<LSEvaluateDetailControllor> self(this);
    cell->setClickBtnBlock([self](LSEvaluateDetailCell* row, bool confirm) {
        if (!self) return;
        const IndexPath path = IndexPath::forRow(self->rowOfCell(row), 0);
        if (confirm)
            self->dealWithOkButtonWithIndexPath(path);
        else
            self->changeSelectedIndex(path);
    });
    cell->setStateInfoChanged([self](LSEvaluateDetailCell* row, int grade, const QString& text) {
        if (self) self->storeState(self->rowOfCell(row), grade, text);
    });
    cell->setStateEidting([self](LSEvaluateDetailCell*, bool editing) {
        // The list stands still while a text is being edited and scrolls again when the cell
        // reports the end.
        if (self) self->m_tableView->setScrollEnabled(!editing);
    });
    return cell;
}

std::optional<qreal> LSEvaluateDetailControllor::heightForRowAtIndexPath(TableView*,
                                                                         const IndexPath& indexPath) {
    // The height follows the same saved state that the cell is filled from, so the lower part is
    // shown exactly when there is room for it.
    const bool open = m_stateArrM.value(indexPath.row).toMap().value(kState).toString() == kOpen;
    return open ? LSEvaluateDetailCell::kOpenHeight : LSEvaluateDetailCell::kClosedHeight;
}

void LSEvaluateDetailControllor::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    // A reviewed row does not open; the tap only clears the selection.
    if (isReviewed(indexPath.row)) return;
    changeSelectedIndex(indexPath);
}

void LSEvaluateDetailControllor::dealWithOkButtonWithIndexPath(const IndexPath& indexPath) {
    const int row = indexPath.row;
    // A row that is reviewed or still waiting for its answer is passed over silently, so a second
    // tap does not send the same review twice.
    if (row < 0 || row >= m_dataArr.size() || isReviewed(row) || m_sending.contains(row)) return;
    if (m_stateArrM.value(row).toMap().value(kSelectedIndex).toInt() == 0) {
        LSRequestObj::showAlertViewWith(kChooseGrade);
        return;
    }
    requestForEvaluateWithIndexPath(indexPath);
}

void LSEvaluateDetailControllor::requestForEvaluateWithIndexPath(const IndexPath& indexPath) {
    const int row = indexPath.row;
    const QVariantMap item = m_dataArr.value(row).toMap();
    const QVariantMap state = m_stateArrM.value(row).toMap();
    // The ids go as the order gave them (number or text); a missing one is left out.
    QVariantMap body = IdentityFields::mallUserNow(
        {{QStringLiteral("appraisalStatus"), appraisalStatus(state.value(kSelectedIndex).toInt())},
         {QStringLiteral("description"), state.value(kContent).toString()}});
    for (const char* key : {"orderItemId", "productId"}) {
        const QVariant value = item.value(QLatin1String(key));
        if (!Foundation::isNil(value)) body.insert(QLatin1String(key), value);
    }
    // The gate is asked before the row is marked as being sent. Were the mark set first, a refusal
    // here would leave it with no answer to remove it, and the row could not be sent again.
    if (!m_gate || !m_gate->begin()) return;
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    m_sending.insert(row);
    const QPointer<LSEvaluateDetailControllor> self(this);
    // The row number is enough to find the item when the answer comes, because items are changed
    // in place here and not moved or removed.
    HttpTask* request = client->POST(kPath, body, [self, row](const QVariant& reply, const HttpError& error) {
        if (!self) {
            ProgressHUD::dismiss(self);
            return;
        }
        // Removed before the outcome is looked at, so the row is released after a cancellation, an
        // error and a reply alike.
        self->m_sending.remove(row);
        if (error.isCancelled()) {
            // The review may have been taken all the same: the items are read again.
            self->m_gate->unsettled();
            return;
        }
        if (error.isError()) {
            ProgressHUD::showError(kNetworkTip, kFailureSeconds);
            self->m_gate->unsettled(ActGate::ReadAgain::Now, kFailureSeconds);
            return;
        }
        self->handleReply(reply, row);
    });
    ProgressHUD::showWaitFor({request}, kBusy);
}

// Sorts the answer into three outcomes: the login was taken over, the review was refused, or it
// was accepted. Only the last one marks the row; the other two leave the item as it is and tell
// the gate that its state is unsettled.
void LSEvaluateDetailControllor::handleReply(const QVariant& reply, int row) {
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::LoginTakenOver) {
        ProgressHUD::dismiss(this);
        // No reading starts at once here, unlike after a refusal: it waits for the next act, while
        // the person is shown the login message.
        if (m_gate) m_gate->unsettled(ActGate::ReadAgain::AtNextAct);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
        return;
    }
    if (code != ReplyEnvelope::Success) {
        // A refusal, kReviewedAlready too (a review sent again after its answer was lost): it
        // shows as one, and the items are read again, which tells what the server holds.
        ProgressHUD::showError(ReplyEnvelope::message(reply), kFailureSeconds);
        if (m_gate) m_gate->unsettled(ActGate::ReadAgain::Now, kFailureSeconds);
        return;
    }
    // The gate is settled before markReviewed runs the callbacks and posts the notification.
    if (m_gate) m_gate->accepted();
    ProgressHUD::showSuccess(kDone);
    markReviewed(row);
}

void LSEvaluateDetailControllor::markReviewed(int row) {
    // An answer and a later reading may both name the same item. Stopping at a row already marked
    // keeps the callbacks and the notification to one for each row.
    if (row < 0 || row >= m_dataArr.size() || isReviewed(row)) return;
    QVariantMap item = m_dataArr.value(row).toMap();
    item.insert(kReviewedKey, MallPageSupport::kYes);
    // Stored before the redraw, which fills the cell from this list.
    m_dataArr[row] = item;
    // The reviewed row closes (it was the open one, whose button sent it).
    if (m_selectedIndex.isValid() && m_selectedIndex.row == row)
        changeSelectedIndex(m_selectedIndex);
    else
        redraw({row});
    // The callback gets the id as text and is left out when there is none, while the notification
    // carries the value as the order gave it.
    const QString itemId = Foundation::textOf(item.value(kItemId));
    if (m_itemReviewed && !itemId.isEmpty()) m_itemReviewed(itemId);
    evaluateAll();
    NotificationCenter::defaultCenter()->post(kNotification, QVariant(), {{kItemId, item.value(kItemId)}});
}

// Looks for this order page by page, each call asking for the next page from its own reply.
// settled is passed along unchanged and called once, by the call that ends the search; if the page
// object has gone meanwhile, a reply does not call it.
void LSEvaluateDetailControllor::readReviews(std::function<void(bool)> settled, int page) {
    const QVariantMap fields = IdentityFields::mallUserNow(
        {{QStringLiteral("pageNo"), page}, {QStringLiteral("pageSize"), kReadPageSize}});
    const QPointer<LSEvaluateDetailControllor> self(this);
    HttpTask* request = AppHTTPClient::sharePravo()->postMethod(
        kReadPath, fields,
        [self, settled, page](const QVariant& reply) {
            if (!self) return;
            const int code = ReplyEnvelope::code(reply);
            const QVariantList orders =
                Values::list(reply.toMap().value(ReplyEnvelope::Data).toMap(), "resultList");
            const bool found = code == ReplyEnvelope::Success && self->takeReviewStates(orders);
            // Goes on only while the order is not found and the page came full. Ten orders without
            // this one lead to the next page; seven mean the list has ended, and the search stops
            // with false.
            if (code == ReplyEnvelope::Success && !found && orders.size() >= kReadPageSize &&
                page < kReadPages) {
                self->readReviews(settled, page + 1);
                return;
            }
            ProgressHUD::dismiss(self);
            if (code == ReplyEnvelope::LoginTakenOver)
                UIAlertTool::showLoginOutAlertView(self, {}, {}, false);
            // Known once the order came; the gate tells a waiting tap otherwise.
            settled(found);
        },
        [self, settled](const QString&) {
            // A failed request ends the whole search, on whichever page it happens.
            ProgressHUD::dismiss(self);
            settled(false);
        },
        false);
    ProgressHUD::showWaitFor({request}, kBusy);
}

// True means that the order was found, even if none of its items is reviewed. Marks are only
// added: an item the server does not call reviewed leaves its row as it was.
bool LSEvaluateDetailControllor::takeReviewStates(const QVariantList& orders) {
    for (const QVariant& value : orders) {
        const QVariantMap order = value.toMap();
        if (Values::text(order, "orderId") != m_orderId) continue;
        for (const QVariant& held : Values::list(order, kItems)) {
            const QVariantMap item = held.toMap();
            if (Values::text(item, "productAppraisalStatus") != MallPageSupport::kYes) continue;
            // The loop does not stop at the first match, so rows that share an item id are all
            // marked.
            for (int row = 0; row < m_dataArr.size(); ++row)
                if (Values::text(m_dataArr.at(row).toMap(), "orderItemId") ==
                    Values::text(item, "orderItemId"))
                    markReviewed(row);
        }
        // The first order with this number decides; later ones are not looked at.
        return true;
    }
    return false;
}

// Works on its own copy of the order and returns it, so the caller's map stays as it was and the
// result has to be put to use.
QVariantMap LSEvaluateDetailControllor::withItemReviewed(QVariantMap order, const QString& orderItemId) {
    QVariantList items = Values::list(order, kItems);
    for (QVariant& value : items) {
        QVariantMap item = value.toMap();
        if (Values::text(item, "orderItemId") != orderItemId) continue;
        item.insert(kReviewedKey, MallPageSupport::kYes);
        // The map is a copy taken out of the list element; without this line the mark would be
        // lost.
        value = item;
    }
    order.insert(kItems, items);
    return order;
}

// Called after each newly marked row and stops at the first one still open for review, so
// m_evaluteALL runs with the last item. With three items the first two calls return early and the
// third reports the order.
void LSEvaluateDetailControllor::evaluateAll() {
    for (int row = 0; row < m_dataArr.size(); ++row)
        if (!isReviewed(row)) return;
    if (m_evaluteALL) m_evaluteALL(m_orderId);
}
