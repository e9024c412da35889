/*
 * Runs the service order confirmation: it shows address, goods, remark and total, and sends the
 * order. A tap passes m_submission and the gate, then goes through the hours check, possibly an
 * alert, the remark and address checks, and the read of earlier orders before sendOrder() posts.
 * Each way out must release both m_submission and m_gate, or later taps are refused. A lost order
 * call instead leaves the gate unsettled, and rereadOrders() feeds an order it finds into
 * handleSubmit() like a normal reply.
 */
#include "newSubmitOrderViewController.h"

#include "CheckoutReplies.h"
#include "CheckoutRows.h"
#include "Mall_orderListViewController.h"
#include "OrderRowSupport.h"
#include "addressCell.h"
#include "goodsCell.h"
#include "mall/member/DeliveryAddress.h"
#include "mall/member/MallPageSupport.h"
#include "mall/member/O2O_addressListViewController.h"
#include "mall/member/O2O_editAddressViewController.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/ShownFor.h"
#include "payOrderViewController.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Money.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "server_lastMessCell.h"
#include "server_shopDesCell.h"
#include "shopTitleCell.h"
#include "store/UserInfoHelper.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

namespace {
void showStatus(const QString& text) {
    StatusMessage::show(text);
}

// The text a remark change puts in: what `now` holds in place of a stretch of `before`
// ("" for a deletion).
QString insertedText(const QString& before, const QString& now) {
    // Strips the common start, then the common end, and returns what is left of `now`. From "abc"
    // to "abXc" the prefix is 2 and the suffix 1, which leaves "X".
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < now.size() && before.at(prefix) == now.at(prefix))
        ++prefix;
    qsizetype suffix = 0;
    // The suffix may not run into the prefix. From "aa" to "aaa" the prefix is 2, so nothing of
    // `before` is left to match and the result is "a"; without the limit the same letters would be
    // counted twice.
    while (suffix < before.size() - prefix && suffix < now.size() - prefix &&
           before.at(before.size() - 1 - suffix) == now.at(now.size() - 1 - suffix))
        ++suffix;
    return now.mid(prefix, now.size() - prefix - suffix);
}
} // namespace

newSubmitOrderViewController::newSubmitOrderViewController(QObject* parent)
    : PVBaseViewController(parent) {}

newSubmitOrderViewController::~newSubmitOrderViewController() {
    // The table holds this page as its data source and delegate, so both are taken back before the
    // page is gone. There is no table if the view was not loaded.
    if (m_mTableView) {
        m_mTableView->setDataSource(nullptr);
        m_mTableView->setDelegate(nullptr);
    }
}

void newSubmitOrderViewController::loadView() {
    const CheckoutRows::PageFrame frame = CheckoutRows::pageFrame("submitBtn");
    m_mTableView = frame.table;
    m_shiFuLable = frame.shiFuLable;
    m_submitBtn = frame.submitButton;
    connect(m_submitBtn, &QPushButton::clicked, this, &newSubmitOrderViewController::submitAction);
    setView(frame.view);
}

void newSubmitOrderViewController::viewDidLoad() {
    PVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    m_addressMessDic.clear();
    m_allDressArr.clear();
    m_shiFuLable->setText(m_orderPrice.yuanText() + QStringLiteral("元"));
    m_mTableView->setTableFooterView(new QWidget);
    m_mTableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    // Each identifier must stay paired with its cell class: cellForRowAtIndexPath() casts the
    // dequeued cell with static_cast, so a wrong pairing would not be noticed there.
    m_mTableView->registerCellFactory(addressCell::kIdentifier, [] { return new addressCell; });
    m_mTableView->registerCellFactory(shopTitleCell::kIdentifier, [] { return new shopTitleCell; });
    m_mTableView->registerCellFactory(goodsCell::kIdentifier, [] { return new goodsCell; });
    m_mTableView->registerCellFactory(server_shopDesCell::kIdentifier, [] { return new server_shopDesCell; });
    m_mTableView->registerCellFactory(server_lastMessCell::kIdentifier,
                                      [] { return new server_lastMessCell; });
    m_mTableView->setDataSource(this);
    m_mTableView->setDelegate(this);
    // The gate exists from here on, which is why the other methods test m_gate. When an order is
    // in doubt, it calls rereadOrders() and learns the outcome through `settled`.
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { rereadOrders(std::move(settled)); }, kNetworkError);
    getAddressList();
    // At another village no address of the old one stays on the order; the new village's are read.
    new ShownFor(
        this, ShownFor::Scope::Village,
        [this] {
            m_addressMessDic.clear();
            m_allDressArr.clear();
            m_mTableView->reloadData();
        },
        [this] { getAddressList(); });
}

void newSubmitOrderViewController::viewWillAppear(bool animated) {
    PVBaseViewController::viewWillAppear(animated);
    // The keyboard manager is shared by the app, so it is switched on as the page appears and off
    // again once it has disappeared.
    KeyboardManager::shared()->setEnabled(true);
}

void newSubmitOrderViewController::viewDidDisappear(bool animated) {
    PVBaseViewController::viewDidDisappear(animated);
    KeyboardManager::shared()->setEnabled(false);
}

// --- the address ---

void newSubmitOrderViewController::getAddressList() {
    const QPointer<newSubmitOrderViewController> self(this);
    // `self` needs no test in this callback, because VillageAddressRead calls it only while the
    // page is alive.
    VillageAddressRead::start(this, m_addressReads, IdentityFields::mallUserAndVillageNow(),
                              [self](const QVariant& reply) { self->handleAddresses(reply); });
}

void newSubmitOrderViewController::handleAddresses(const QVariant& reply) {
    const CheckoutReplies::Addresses addresses = CheckoutReplies::addressesIn(reply);
    // Only a proper list goes on to replace the addresses. The other outcomes return early and
    // leave the list and the order's address as they were, so a failed refresh does not lose the
    // user's choice.
    switch (addresses.outcome) {
    case CheckoutReplies::Addresses::Outcome::TakenOver:
        ProgressHUD::dismiss(this);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
        return;
    case CheckoutReplies::Addresses::Outcome::Refused:
        ProgressHUD::showError(kNoAddress);
        return;
    case CheckoutReplies::Addresses::Outcome::NotListed:
        ProgressHUD::dismiss(this);
        showStatus(kUpdating);
        return;
    case CheckoutReplies::Addresses::Outcome::Listed:
        ProgressHUD::dismiss(this);
        break;
    }
    m_allDressArr = addresses.list;
    // The address now on the order goes in with the new list. Should the result be empty, the
    // first row shows its prompt and goOnWithOrder() refuses to send.
    m_addressMessDic = DeliveryAddress::keptOrDefault(m_allDressArr, m_addressMessDic);
    m_mTableView->reloadData();
}

void newSubmitOrderViewController::openAddressPage() {
    const QPointer<newSubmitOrderViewController> self(this);
    // The first callback takes the address chosen and redraws just the address row; the second
    // reads the whole list again. Both test `self`, as the address page may report after this one
    // has gone.
    O2O_addressListViewController::openForOrder(
        navigationController(), !m_allDressArr.isEmpty(), UserInfoHelper::share()->getSelectVillageId(),
        [self](const QVariantMap& address) {
            if (!self) return;
            self->m_addressMessDic = address;
            self->m_mTableView->reloadRowsAtIndexPaths({IndexPath{0, 0}}, TableView::RowAnimation::None);
        },
        [self] {
            if (self) self->getAddressList();
        });
}

// --- the remark ---

void newSubmitOrderViewController::remarkEdited(const QString& text) {
    // A change is taken when it only deletes, or while the remark is shorter than 50 units: typing
    // stops at 50, a paste may go beyond (the submission refuses that).
    if (!insertedText(m_remark, text).isEmpty() && m_remark.size() >= kRemarkLength && m_beiZhuTextField) {
        // The cursor moves back by the change in length. With 50 units held, pasting 3 at position
        // 10 gives a cursor of 13 and a text of 53, so it returns to 10. Replacing 5 selected
        // units from 10 on with 2 gives 12 and 47, so it goes to 15, the end of the restored
        // stretch.
        const int cursor = m_beiZhuTextField->cursorPosition() - int(text.size() - m_remark.size());
        m_beiZhuTextField->setText(m_remark);
        m_beiZhuTextField->setCursorPosition(qBound(0, cursor, int(m_remark.size())));
        return;
    }
    m_remark = text;
}

// Ends editing of the remark, for a tap on the submit button or on a row. The field is unset until
// the remark row has been built.
void newSubmitOrderViewController::chooseFaPiao() {
    if (m_beiZhuTextField) m_beiZhuTextField->clearFocus();
}

// --- submitting ---

void newSubmitOrderViewController::submitAction() {
    // Once an order was created nothing more is sent, and one tap runs to its final reply.
    if (!m_submission.mayStart()) return;
    // After an order call whose outcome is unknown, the tap waits for the orders read again.
    if (!m_gate || !m_gate->begin()) return;
    // Marked as running only after the gate let the tap in. Set earlier, a tap held back by the
    // gate would leave the submission running with nothing to end it.
    m_submission.start();
    chooseFaPiao();
    const QPointer<newSubmitOrderViewController> self(this);
    HttpTask* request = AppHTTPClient::sharePravo()->postMethod(
        kHoursPath,
        IdentityFields::mallVillageNow({{QStringLiteral("orderType"), QStringLiteral("2")},
                                        {QStringLiteral("merchantId"),
                                         Foundation::textOf(m_storeDic.value(QStringLiteral("storeId")))}}),
        [self](const QVariant& reply) {
            if (self) self->handleHours(reply);
        },
        [self](const QString&) {
            // Only the hours were asked so far and no order was sent, so this failure leaves
            // nothing in doubt and the submission can simply end.
            if (self) self->endSubmission(kNetworkError);
        },
        false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

// Releases both guards after an outcome that is known. The gate's accepted() is called here for
// refusals and cancelled alerts too: what counts is that no order call is left open. An empty
// error closes the busy indicator without a message.
void newSubmitOrderViewController::endSubmission(const QString& error) {
    m_submission.end(error);
    if (m_gate) m_gate->accepted();
}

// Turns the hours reply into the next step without touching the page, so that handleHours() alone
// acts on it.
newSubmitOrderViewController::HoursStep newSubmitOrderViewController::hoursStep(const QVariant& reply) {
    using State = CheckoutReplies::Hours::State;
    const CheckoutReplies::Hours hours = CheckoutReplies::hoursIn(reply);
    switch (hours.state) {
    case State::Refused:
        return {HoursStep::Kind::End, refusalText(hours.message)};
    case State::Unread:
        return {HoursStep::Kind::Updating, {}};
    case State::Open:
        return {HoursStep::Kind::GoOn, {}};
    case State::Resting:
        return {HoursStep::Kind::AskResting, {}};
    case State::Closure:
        return {HoursStep::Kind::AskClosure, {}};
    case State::NoResult:
    case State::Other:
        break;
    }
    // A reply without a result, or with a state not handled above, ends the submission with no
    // text: the indicator closes and the user may tap again.
    return {HoursStep::Kind::End, {}};
}

QString newSubmitOrderViewController::refusalText(const QString& message) {
    // An empty message is replaced because SingleSubmission::end() takes an empty text as no error
    // and would close the indicator without telling of the refusal.
    return message.isEmpty() ? kDataError : message;
}

void newSubmitOrderViewController::handleHours(const QVariant& reply) {
    const HoursStep step = hoursStep(reply);
    if (step.kind == HoursStep::Kind::End) {
        endSubmission(step.error);
        return;
    }
    if (step.kind == HoursStep::Kind::Updating) {
        // stop() instead of end(), since the reason is told by a status message and not as an
        // error of the indicator. The gate is released as well, as no order was sent.
        m_submission.stop();
        if (m_gate) m_gate->accepted();
        showStatus(kUpdating);
        return;
    }
    // The indicator is left on here; the order's own request takes over the wait.
    if (step.kind == HoursStep::Kind::GoOn) {
        goOnWithOrder();
        return;
    }
    // The wait closes for the alert, but the submission still counts as running, so another tap
    // starts nothing meanwhile. Each callback below must therefore either go on with the order or
    // end the submission.
    ProgressHUD::dismiss(this);
    const QPointer<newSubmitOrderViewController> self(this);
    if (step.kind == HoursStep::Kind::AskResting) {
        UIAlertTool::shared()->showAlertView(
            this, kTipTitle, kResting, kCancelTitle, kConfirmTitle,
            [self] {
                if (self) self->goOnWithOrder();
            },
            [self] {
                if (self) self->endSubmission();
            });
    } else {
        UIAlertTool::shared()->showAlertView(
            this, kTipTitle, kClosed, kCancelTitle, kConfirmTitle,
            [self] {
                if (!self) return;
                // Ended before the pop, because the page may not outlive it. Here neither callback
                // sends an order; they differ only in whether the page is left.
                self->endSubmission();
                if (NavigationController* navigation = self->navigationController())
                    navigation->popViewControllerAnimated(true);
            },
            [self] {
                if (self) self->endSubmission();
            });
    }
}

void newSubmitOrderViewController::goOnWithOrder() {
    // The typing limit lets a paste through while the remark is shorter than 50, so 49 units plus
    // a paste of 10 arrive here as 59. Exactly 50 passes.
    if (m_remark.size() > kRemarkLength) {
        m_submission.stop();
        if (m_gate) m_gate->accepted();
        showStatus(kRemarkTooLong);
        return;
    }
    // An address record is not enough: sendOrder() sends its id, so a record whose id is missing,
    // null or empty as text is refused like no address at all.
    if (m_addressMessDic.isEmpty() || Foundation::isNil(m_addressMessDic.value(DeliveryAddress::Id)) ||
        DeliveryAddress::idOf(m_addressMessDic).isEmpty()) {
        m_submission.stop();
        if (m_gate) m_gate->accepted();
        showStatus(kFillAddress);
        return;
    }
    submitOrder();
}

void newSubmitOrderViewController::submitOrder() {
    // The lambdas may hold a bare `this`, as submitOnceSeen() calls neither once the page has
    // gone. If the earlier orders cannot be read, nothing is sent, so the submission ends with a
    // plain network error.
    m_orders.submitOnceSeen(this, [this] { sendOrder(); }, [this] { endSubmission(kNetworkError); });
}

void newSubmitOrderViewController::sendOrder() {
    // Kept whole for the failure callback, which compares a listed order with exactly what was
    // sent, even if the remark or address is changed afterwards. An unset remark goes out as an
    // empty text rather than a null one.
    const QVariantMap body = IdentityFields::mallUserAndVillageNow(
        {{QStringLiteral("merchantId"), Foundation::textOf(m_storeDic.value(QStringLiteral("storeId")))},
         {QStringLiteral("extraMsg"), m_remark.isNull() ? QStringLiteral("") : m_remark},
         {QStringLiteral("deliveryAddressId"), DeliveryAddress::idOf(m_addressMessDic)}});
    const QPointer<newSubmitOrderViewController> self(this);
    HttpTask* request = AppHTTPClient::sharePravoCookie()->postMethod(
        kSubmitPath, body,
        [self](const QVariant& reply) {
            if (self) self->handleSubmit(reply);
        },
        [self, body](const QString& failure) {
            if (!self) return;
            // The order may have been made although its wait was cancelled or its answer lost: the
            // service orders read again tell, and no failure is told before they have.
            const GoodsModelList lines = self->m_orderArray;
            const Money price = self->m_orderPrice;
            // The doubt is recorded before the gate is told, since the gate's read goes through
            // m_orders and needs to know what to look for. A null failure stands for a cancelled
            // wait and gives an empty text, which keeps the read quiet.
            self->m_orders.inDoubt(
                [body, lines, price](const QVariantMap& order) {
                    return isOrderOf(order, body, lines, price);
                },
                failure.isNull() ? QString() : kWeakNetwork);
            // The next tap gets past mayStart() again, but the unsettled gate holds it until the
            // orders were read. Calling accepted() here instead would let a second order out while
            // the first may exist.
            self->m_submission.stop();
            if (self->m_gate) self->m_gate->unsettled();
        },
        false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

// Decides whether a listed order is the one sent, by merchant, village, remark, amount and goods;
// one difference is enough to reject it.
bool newSubmitOrderViewController::isOrderOf(const QVariantMap& order, const QVariantMap& sent,
                                             const GoodsModelList& lines, Money price) {
    for (const QString& key :
         {QStringLiteral("merchantId"), IdentityFields::kMallVillage, QStringLiteral("extraMsg")})
        if (Values::textOrEmpty(order, key) != Values::textOrEmpty(sent, key)) return false;
    // The order's amount is in fen and is read into Money, so that both sides are compared in the
    // same type.
    if (Money::fromFen(order, "payAmount") != price) return false;
    QStringList ordered;
    for (const QVariant& item : Values::list(order, "items"))
        ordered << Values::textOrEmpty(item.toMap(), "productId") + u'x' +
                       QString::number(Values::integer(item.toMap(), "buyNumber"));
    QStringList chosen;
    for (const GoodsModelPtr& line : lines)
        if (line) chosen << line->goodsID + u'x' + QString::number(line->orderCount);
    // Sorted so that the order of the lines does not matter, while duplicates still count: "Ax2",
    // "Bx1" equals "Bx1", "Ax2", but two lines "Ax1" do not equal one "Ax2".
    ordered.sort();
    chosen.sort();
    return ordered == chosen;
}

void newSubmitOrderViewController::rereadOrders(ActGate::Settled settled) {
    const QPointer<newSubmitOrderViewController> self(this);
    // The order found is wrapped as a success reply, so that it takes the same way through
    // handleSubmit() as a direct answer, including payment. No callback is given for the case that
    // none was made; the gate still hears that the read settled.
    m_orders.reread(this, std::move(settled), [self](const QVariantMap& made) {
        if (self)
            self->handleSubmit(
                QVariantMap{{ReplyEnvelope::Code, ReplyEnvelope::Success}, {ReplyEnvelope::Data, made}});
    });
}

void newSubmitOrderViewController::showServiceOrders() {
    if (NavigationController* navigation = navigationController()) {
        auto* list = new Mall_orderListViewController;
        list->setType_order(1);
        navigation->pushViewController(list, true);
    }
}

// Reached from the order's own reply and from rereadOrders(). A refusal or a login taken over
// elsewhere frees the page for another tap; any other outcome closes it to further submissions.
void newSubmitOrderViewController::handleSubmit(const QVariant& reply) {
    const CheckoutReplies::Submission answer = CheckoutReplies::submissionIn(reply);
    if (answer.outcome == CheckoutReplies::Submission::Outcome::TakenOver) {
        endSubmission();
        ProgressHUD::dismiss(this);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
        return;
    }
    if (answer.outcome == CheckoutReplies::Submission::Outcome::Refused) {
        endSubmission(refusalText(answer.message));
        return;
    }
    // Set before the next page opens and whether or not payment is due: the order exists from here
    // on, and coming back without paying must not create a second one.
    m_submission.accepted();
    if (m_gate) m_gate->accepted();
    if (answer.toPay) {
        auto* sheet = new payOrderViewController;
        sheet->showView(this, answer.order, false);
    } else {
        showServiceOrders();
    }
    ProgressHUD::dismiss(this);
}

// --- the table ---

int newSubmitOrderViewController::numberOfSections(TableView*) {
    return 3;
}

int newSubmitOrderViewController::numberOfRowsInSection(TableView*, int section) {
    // The middle section holds the shop title, the goods and the remark. With 3 goods it has 5
    // rows: 0 the title, 1 to 3 the goods, 4 the remark.
    return section == 1 ? int(m_orderArray.size()) + 2 : 1;
}

TableViewCell* newSubmitOrderViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                   const IndexPath& indexPath) {
    const QString money = m_orderPrice.text();
    if (indexPath.section == 0) {
        auto* cell = static_cast<addressCell*>(
            tableView->dequeueReusableCellWithIdentifier(addressCell::kIdentifier, indexPath));
        cell->setAddressMessDic(m_addressMessDic);
        return cell;
    }
    if (indexPath.section == 2) {
        auto* cell = static_cast<server_lastMessCell*>(
            tableView->dequeueReusableCellWithIdentifier(server_lastMessCell::kIdentifier, indexPath));
        cell->goodsMountLable()->setText(money);
        return cell;
    }
    if (indexPath.row == 0) {
        auto* cell = static_cast<shopTitleCell*>(
            tableView->dequeueReusableCellWithIdentifier(shopTitleCell::kIdentifier, indexPath));
        cell->setStoreDic(m_storeDic);
        return cell;
    }
    if (indexPath.row <= m_orderArray.size()) {
        auto* cell = static_cast<goodsCell*>(
            tableView->dequeueReusableCellWithIdentifier(goodsCell::kIdentifier, indexPath));
        // Row 0 is the shop title, so the goods start at row 1 and the index is one less.
        cell->setGoods(m_orderArray.at(indexPath.row - 1));
        return cell;
    }
    auto* cell = static_cast<server_shopDesCell*>(
        tableView->dequeueReusableCellWithIdentifier(server_shopDesCell::kIdentifier, indexPath));
    // Taken anew each time the row is built, since the table may hand out another cell. The text
    // itself lives in m_remark, which is passed along, so the remark does not depend on one cell.
    m_beiZhuTextField = cell->markTextFiled();
    CheckoutRows::bindRemark(cell->markTextFiled(), this, &newSubmitOrderViewController::remarkEdited,
                             m_remark);
    cell->goodsMountLable()->setText(money);
    return cell;
}

// Sorts the rows by the same tests as cellForRowAtIndexPath(); a row added there needs its height
// here and its place in numberOfRowsInSection().
std::optional<qreal> newSubmitOrderViewController::heightForRowAtIndexPath(TableView*,
                                                                           const IndexPath& indexPath) {
    if (indexPath.section == 0) return kAddressRowHeight;
    if (indexPath.section == 2) return kTotalRowHeight;
    if (indexPath.row == 0) return kShopTitleRowHeight;
    return indexPath.row <= m_orderArray.size() ? kGoodsRowHeight : kRemarkRowHeight;
}

std::optional<qreal> newSubmitOrderViewController::heightForHeaderInSection(TableView*, int) {
    return 0;
}

void newSubmitOrderViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    // A tap on any row first ends editing, so the remark field has lost focus before the address
    // page opens.
    chooseFaPiao();
    if (indexPath.section == 0) openAddressPage();
}
