/*
 * Runs a checkout page: it reads the delivery addresses, the fee rule and the coupons, shows the
 * amounts and submits the order. Addresses and fee are read together; the coupons follow once the
 * fee is known, because the total sent for them includes it. m_feeKnown guards this chain: while
 * it is false, the amounts that include the fee show a placeholder and paying asks for the fee
 * again. Submitting goes through one CheckoutSubmission, which calls order() for the current data.
 * A change of village or account drops what was read and starts over.
 */
#include "LSCurrentBuyViewController.h"

#include "CheckoutReplies.h"
#include "CheckoutRows.h"
#include "LSCartCount.h"
#include "addressCell.h"
#include "goodsCell.h"
#include "lastMessCell.h"
#include "mall/member/DeliveryAddress.h"
#include "mall/member/MallPageSupport.h"
#include "mall/member/Mall_chooseCardViewController.h"
#include "mall/member/O2O_addressListViewController.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/ShownFor.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/TextUnits.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "shopDesCell.h"
#include "shopDesNoFaPiaoCell.h"
#include "shopTitleCell.h"
#include "store/UserInfoHelper.h"
#include "ui/PopCancel.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <utility>

LSCurrentBuyViewController::LSCurrentBuyViewController(QObject* parent)
    : LSBaseViewController(parent)
    , m_reads(new CheckoutReads(this)) {}

LSCurrentBuyViewController::~LSCurrentBuyViewController() {
    // The table refers to the page as data source and delegate, so both are cleared before the
    // page is gone. The table is null if the view was never loaded.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void LSCurrentBuyViewController::loadView() {
    const CheckoutRows::PageFrame frame = CheckoutRows::pageFrame("normalPayBtn");
    m_tableView = frame.table;
    m_shiFuLable = frame.shiFuLable;
    m_normalPayBtn = frame.submitButton;
    connect(m_normalPayBtn, &QPushButton::clicked, this, &LSCurrentBuyViewController::payAction);
    setView(frame.view);
}

void LSCurrentBuyViewController::viewDidLoad() {
    LSBaseViewController::viewDidLoad();
    m_addressMessDic.clear();
    m_allDressArr.clear();
    readForVillage();
    setTitle(kTitle);
    m_coupons.choose(0);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    // Each identifier is tied to one cell class here. cellForRowAtIndexPath casts the dequeued
    // cells with static_cast, so a factory that made another class would break it unnoticed. The
    // factories are registered before the data source is set, so they are there when the table
    // asks for rows.
    m_tableView->registerCellFactory(addressCell::kIdentifier, [] { return new addressCell; });
    m_tableView->registerCellFactory(goodsCell::kIdentifier, [] { return new goodsCell; });
    m_tableView->registerCellFactory(shopDesCell::kIdentifier, [] { return new shopDesCell; });
    m_tableView->registerCellFactory(lastMessCell::kIdentifier, [] { return new lastMessCell; });
    m_tableView->registerCellFactory(shopTitleCell::kIdentifier, [] { return new shopTitleCell; });
    m_tableView->registerCellFactory(shopDesNoFaPiaoCell::kIdentifier, [] { return new shopDesNoFaPiaoCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    PopCancel::initPopToViewcontroller(this, false);
    // Gets a function, not a finished order, so address, coupon and remark are taken as they are
    // when the submission asks for them.
    m_submission = new CheckoutSubmission(this, [this] { return order(); });
    connect(m_submission, &CheckoutSubmission::refused, this, &LSCurrentBuyViewController::submissionRefused);
    connect(m_submission, &CheckoutSubmission::noneMade, this, [this] {
        // No order was made: the cart and the coupons as the server holds them.
        if (m_isFromShopCar) LSCartCount::resync();
        reloadCouponsAfterSubmission();
    });
    getShiFuPrice();
    // At another village (or account) nothing read for the old one stays (its address, fee and
    // coupons would go out with an order of the new one); the new one's are read.
    new ShownFor(
        this, ShownFor::Scope::Village, [this] { forgetVillage(); },
        [this] {
            readForVillage();
            // The fee was forgotten just before, so this puts the placeholder into the pay label
            // until the new rule arrives.
            getShiFuPrice();
            m_tableView->reloadData();
        });
}

// Drops what depends on the village; the product lines, their price and the remark stay.
void LSCurrentBuyViewController::forgetVillage() {
    m_addressMessDic.clear();
    m_allDressArr.clear();
    m_freightDic.clear();
    m_feeKnown = false;
    // Otherwise the new village's first fee answer would pass for a repeated one and could show an
    // error nobody asked for.
    m_feeAskedAgain = false;
    m_coupons.forget();
    m_reads->forget();
    // The orders seen were the old village's: the next submission reads the new one's.
    m_submission->forget();
    m_tableView->reloadData();
}

void LSCurrentBuyViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    KeyboardManager::shared()->setEnabled(true);
    // The lines are the page's own copies (a QVariantList is a value): nothing the opener keeps
    // changes them, and the line refresh changes only these.
}

void LSCurrentBuyViewController::viewDidDisappear(bool animated) {
    LSBaseViewController::viewDidDisappear(animated);
    // The manager is shared, so switching it on in viewWillAppear is paired with switching it off
    // here.
    KeyboardManager::shared()->setEnabled(false);
}

// --- the amounts and the lines ---

Money LSCurrentBuyViewController::calculateFreight(Money subtotal) const {
    // Takes the subtotal as a parameter but the rule from the page; before a rule is read,
    // m_freightDic is empty, so callers check m_feeKnown before they show the result.
    return CheckoutAmounts::feeFor(m_freightDic, subtotal);
}

Money LSCurrentBuyViewController::getCardLessPrice() const {
    return CheckoutAmounts::couponAmount(m_coupons.applied(), m_freightDic, m_orderPrice);
}

// Does two things: it refreshes the pay label and returns the amount. The return value is computed
// even while the fee is unknown, so a caller that shows it has to check m_feeKnown itself.
Money LSCurrentBuyViewController::getShiFuPrice() {
    const Money payable = CheckoutAmounts::payableFor(m_freightDic, m_orderPrice, m_coupons.applied());
    if (m_shiFuLable) m_shiFuLable->setText(m_feeKnown ? payable.yuanText() + QStringLiteral("元") : kUnknownAmount);
    return payable;
}

// Goods plus fee, without taking off a coupon: 50 yuan of goods and a fee of 5 ask for the coupons
// of 55, whichever coupon is chosen.
QString LSCurrentBuyViewController::couponTotalPrice() const {
    return (m_orderPrice + calculateFreight(m_orderPrice)).yuanNumberText();
}

void LSCurrentBuyViewController::refreshDatas(const QVariant& records) {
    // One answer may hold several records, and each carries its own flag telling whether it is
    // merged as an activity.
    for (const CheckoutLines::Merge& merge : CheckoutLines::mergesIn(records))
        exchangeProductData(merge.record, merge.activity);
}

void LSCurrentBuyViewController::exchangeProductData(const QVariantMap& record, bool activity) {
    m_products.merge(record, activity);
}

// --- loading ---

void LSCurrentBuyViewController::closeLoadIndicatorWhenIdle() {
    // The busy indicator of the loads stays while any of them runs, and no longer: a failed fee
    // call never starts the coupon call whose reply would close it.
    if (!m_reads->running() && !m_submission->running() && ProgressHUD::kind() == ProgressHUD::Kind::Busy)
        ProgressHUD::dismiss(this);
}

void LSCurrentBuyViewController::readForVillage() {
    // Comes before the two reads it covers. The coupons are not asked for here; feeAnswered does
    // that.
    m_reads->begin();
    ProgressHUD::showWaitFor({getAddressList(), getFreightInfo()}, MallPageSupport::kBusy);
}

// Returns the task so that the caller can tie the busy indicator to it.
HttpTask* LSCurrentBuyViewController::getAddressList() {
    return m_reads->addresses([this](const QVariant& reply) { handleAddresses(reply); },
                              [] { ProgressHUD::showError(kNetworkError); });
}

void LSCurrentBuyViewController::handleAddresses(const QVariant& reply) {
    const CheckoutReplies::Addresses addresses = CheckoutReplies::addressesIn(reply);
    switch (addresses.outcome) {
    case CheckoutReplies::Addresses::Outcome::Listed:
        m_allDressArr = addresses.list;
        // The current choice goes in with the new list, so that reading the list again need not
        // lose it.
        m_addressMessDic = DeliveryAddress::keptOrDefault(m_allDressArr, m_addressMessDic);
        m_tableView->reloadData();
        // The fee or the coupons may still be loading, so the indicator closes only if nothing
        // else runs.
        closeLoadIndicatorWhenIdle();
        break;
    case CheckoutReplies::Addresses::Outcome::NotListed:
        closeLoadIndicatorWhenIdle();
        break;
    case CheckoutReplies::Addresses::Outcome::TakenOver:
        ProgressHUD::dismiss(this);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
        break;
    case CheckoutReplies::Addresses::Outcome::Refused:
        ProgressHUD::showError(kNoAddress);
        break;
    }
}

HttpTask* LSCurrentBuyViewController::getFreightInfo() {
    return m_reads->fee([this](const QVariant& reply, bool failed) { feeAnswered(reply, failed); });
}

void LSCurrentBuyViewController::askFeeAgain() {
    // Set before the request, because feeAnswered uses it to tell a repeated read from the first
    // one.
    m_feeAskedAgain = true;
    ProgressHUD::showWaitFor({getFreightInfo()}, MallPageSupport::kBusy);
}

void LSCurrentBuyViewController::feeAnswered(const QVariant& reply, bool failed) {
    // Read and reset in one step, so the mark counts for a single answer.
    const bool askedAgain = std::exchange(m_feeAskedAgain, false);
    // After a failed request the reply is not looked at.
    const std::optional<QVariantMap> rule = failed ? std::nullopt : feeRuleIn(reply);
    if (rule) {
        // Rule and flag have to be in place before getStampAndWallet, which returns at once while
        // the fee is unknown and sends a total computed from the rule.
        m_freightDic = *rule;
        m_feeKnown = true;
        getStampAndWallet();
        getShiFuPrice();
        m_tableView->reloadData();
        return;
    }
    // The fee stays unknown, and so do the amounts that include it.
    if (askedAgain && ProgressHUD::kind() == ProgressHUD::Kind::Busy) {
        // Only a repeated read shows its failure, and only while the busy indicator is still up;
        // the first one fails silently and leaves the placeholders. A failed request gives the
        // network text, a refusal the server's message, and an empty message the general text.
        const QString message = failed ? QString() : ReplyEnvelope::message(reply);
        ProgressHUD::showError(failed ? kNetworkError : message.isEmpty() ? kFeeUnknown : message);
    }
    closeLoadIndicatorWhenIdle();
}

std::optional<QVariantMap> LSCurrentBuyViewController::feeRuleIn(const QVariant& reply) {
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    // Both a success code and a map are needed. An empty map still counts as a rule.
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success || data.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return data.toMap();
}

void LSCurrentBuyViewController::getStampAndWallet() {
    // The coupons offered depend on the total, fee included.
    if (!m_feeKnown) return;
    HttpTask* request = m_reads->coupons(
        couponTotalPrice(), [this](const QVariant& reply) { handleCoupons(reply); },
        [](bool counts) {
            // A read for the old village ends without a word: the new village's is under way.
            if (counts) ProgressHUD::showError(kNetworkError);
        });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

// The quiet variant of getStampAndWallet: no indicator and no error text, since it runs behind the
// outcome of a submission. An empty argument means that no coupon was refused.
void LSCurrentBuyViewController::reloadCouponsAfterSubmission(const QVariant& refused) {
    // Comes before the request, so that handleCoupons can see that this read follows a submission.
    m_coupons.afterSubmission(refused);
    m_reads->coupons(
        couponTotalPrice(),
        [this](const QVariant& reply) {
            // Other codes are stopped here, so the login alert and the error text in handleCoupons
            // do not appear for this read.
            if (ReplyEnvelope::code(reply) == ReplyEnvelope::Success)
                handleCoupons(reply);
            else
                m_coupons.notReadAfterSubmission();
        },
        [this](bool) { m_coupons.notReadAfterSubmission(); });
}

void LSCurrentBuyViewController::handleCoupons(const QVariant& reply) {
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::Success) {
        // A read after a submission put up no indicator of its own, so it leaves the one on screen
        // alone.
        if (!m_coupons.readingAfterSubmission()) ProgressHUD::dismiss(this);
        // The coupons are taken in first, because the payable amount below depends on the applied
        // one.
        m_coupons.take(reply);
        getShiFuPrice();
        m_tableView->reloadData();
    } else if (code == ReplyEnvelope::LoginTakenOver) {
        ProgressHUD::dismiss(this);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
    } else {
        ProgressHUD::showError(ReplyEnvelope::message(reply));
    }
}

// --- the address row and the coupon button ---

void LSCurrentBuyViewController::openAddressPage() {
    // The address page keeps both callbacks and may call them after this page is gone.
    const QPointer<LSCurrentBuyViewController> self(this);
    O2O_addressListViewController::openForOrder(
        navigationController(), !m_allDressArr.isEmpty(), UserInfoHelper::share()->getSelectVillageId(),
        [self](const QVariantMap& address) {
            if (!self) return;
            self->m_addressMessDic = address;
            // Only this row is drawn from the address; the amounts do not use it, so the rest of
            // the table can stay.
            self->m_tableView->reloadRowsAtIndexPaths({IndexPath{0, 0}}, TableView::RowAnimation::None);
        },
        [self] {
            if (self) ProgressHUD::showWaitFor({self->getAddressList()}, MallPageSupport::kBusy);
        });
}

// One tap takes one step: ask for the fee if it is unknown, else for the coupons if they are
// unread, and only then open the chooser. With an empty coupon list nothing happens.
void LSCurrentBuyViewController::chooseCardAction() {
    if (!m_feeKnown) {
        askFeeAgain();
        return;
    }
    if (m_coupons.unread()) {
        getStampAndWallet();
        return;
    }
    if (m_coupons.stamps().isEmpty()) return;
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    auto* chooser = new Mall_chooseCardViewController;
    chooser->setStampsList(m_coupons.stamps());
    const QPointer<LSCurrentBuyViewController> self(this);
    chooser->setBackSelectedRow([self](int row) {
        if (!self) return;
        // Stored before the reload, which redraws the summary and the totals; fillTotals also
        // renews the pay label through getShiFuPrice.
        self->m_coupons.choose(row);
        self->m_tableView->reloadData();
    });
    navigation->pushViewController(chooser, true);
}

// --- submitting ---

void LSCurrentBuyViewController::payAction() {
    // Once an order was accepted nothing more is sent (a way back to this page never orders
    // twice), and one tap runs to its final reply, across the hours check and its alert.
    if (!m_submission->mayStart()) return;
    const QVariant id = m_addressMessDic.value(DeliveryAddress::Id);
    // Catches three cases: no address chosen, an id that is null, and an id that comes out as
    // empty text.
    if (m_addressMessDic.isEmpty() || Foundation::isNull(id) || DeliveryAddress::idOf(m_addressMessDic).isEmpty()) {
        StatusMessage::show(kFillAddress);
        return;
    }
    // No order for an amount not known: the fee is asked again, and the resident submits once the
    // amounts show it.
    if (!m_feeKnown) {
        askFeeAgain();
        return;
    }
    // start() can still say no; the check of the hours runs only for an attempt that was accepted.
    if (m_submission->start()) serviceTime();
}

void LSCurrentBuyViewController::serviceTime() {
    m_submission->serviceTime();
}

void LSCurrentBuyViewController::submitOrder() {
    // The order alone, past the checks and the hours: still one act through the page's gate.
    if (m_submission->mayStart() && m_submission->start()) m_submission->submitOrder();
}

CheckoutSubmission::Order LSCurrentBuyViewController::order() const {
    QVariantMap body = IdentityFields::mallUserAndVillageNow(
        {{QStringLiteral("remark"), m_remark},
         {QStringLiteral("deliveryAddressId"), DeliveryAddress::idOf(m_addressMessDic)},
         {QStringLiteral("isWallet"), QStringLiteral("0")}});
    const std::optional<CheckoutCoupon> coupon = m_coupons.applied();
    // The key is sent in any case, with an empty string when no coupon is applied.
    body.insert(QStringLiteral("cardId"), coupon ? coupon->couponId() : QVariant(QString()));
    // The body lists the products only under this flag, while the lines themselves go along in the
    // order either way.
    if (m_isZxLimit) body.insert(QStringLiteral("products"), m_products.submitted());
    return {body, m_products.lines(), m_isFromShopCar};
}

void LSCurrentBuyViewController::submissionRefused(const QString& message) {
    // A refused coupon: the coupons again, without it.
    const std::optional<CheckoutCoupon> coupon = m_coupons.applied();
    // The reason is recognised by the exact message text, so these constants have to match what
    // arrives. Other refusals leave the coupons as they are, and so does a refusal when no coupon
    // was applied.
    if (coupon && (message == kCouponUnusable || message == kCouponConditionMissed))
        reloadCouponsAfterSubmission(coupon->couponId());
}

// --- the table ---

int LSCurrentBuyViewController::numberOfSections(TableView*) {
    // Section 0 is the address, 1 the goods with a summary row below them, 2 the totals.
    return 3;
}

int LSCurrentBuyViewController::numberOfRowsInSection(TableView*, int section) {
    // Three products give four rows: 0 to 2 are goods and 3 is the summary.
    return section == 1 ? m_products.count() + 1 : 1;
}

TableViewCell* LSCurrentBuyViewController::cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto* cell =
            static_cast<addressCell*>(tableView->dequeueReusableCellWithIdentifier(addressCell::kIdentifier, indexPath));
        cell->setAddressMessDic(m_addressMessDic);
        return cell;
    }
    // Tested before the plain check for section 1 below, which takes whatever row is left as the
    // summary.
    if (indexPath.section == 1 && indexPath.row < m_products.count()) {
        auto* cell =
            static_cast<goodsCell*>(tableView->dequeueReusableCellWithIdentifier(goodsCell::kIdentifier, indexPath));
        cell->setLine(m_products.lineAt(indexPath.row));
        return cell;
    }
    if (indexPath.section == 1) {
        TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(shopDesCell::kIdentifier, indexPath);
        fillSummary(cell);
        return cell;
    }
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(lastMessCell::kIdentifier, indexPath);
    fillTotals(cell);
    return cell;
}

void LSCurrentBuyViewController::fillSummary(TableViewCell* row) {
    auto* cell = static_cast<shopDesCell*>(row);
    // Kept for remarkEdited, which writes the shortened text back, and for dropping the focus when
    // a row is tapped.
    m_beiZhuTextField = cell->markTextFiled();
    CheckoutRows::bindRemark(cell->markTextFiled(), this, &LSCurrentBuyViewController::remarkEdited, m_remark);
    // This runs each time the row is filled, and cells are reused. Without the unique connection,
    // one tap would run chooseCardAction several times.
    connect(cell->chooseCardBtn(), &QPushButton::clicked, this, &LSCurrentBuyViewController::chooseCardAction,
            Qt::UniqueConnection);
    // The order matters: an unknown fee comes first because the coupons are not read before it,
    // and an empty list comes before the question of which row is chosen.
    if (!m_feeKnown)
        cell->cardNameLable()->setText(kFeeUnknown);
    else if (m_coupons.stamps().isEmpty())
        cell->cardNameLable()->setText(kNoCoupons);
    else if (m_coupons.selectedRow() == kNoCouponRow)
        cell->cardNameLable()->setText(kNotUsingCoupon);
    else
        cell->cardNameLable()->setText(QStringLiteral("优惠券已抵扣%1元").arg(getCardLessPrice().yuanText()));
    cell->goodsMountLable()->setText(m_orderPrice.text());
    cell->yuFeiTitleLabel()->setText(QStringLiteral("配送费"));
    cell->yunFeiLable()->setText(m_feeKnown ? calculateFreight(m_orderPrice).text() : kUnknownAmount);
}

void LSCurrentBuyViewController::fillTotals(TableViewCell* row) {
    auto* cell = static_cast<lastMessCell*>(row);
    cell->goodsMountLable()->setText(m_feeKnown ? (m_orderPrice + calculateFreight(m_orderPrice)).text()
                                                : kUnknownAmount);
    const Money coupon = getCardLessPrice();
    // The minus sign is set only for an amount above 0, so no coupon reads as a plain zero.
    cell->cardMoneyLable()->setText(coupon > Money() ? QLatin1Char('-') + coupon.text() : Money().text());
    // Called even while the fee is unknown, because it also refreshes the pay label outside the
    // table.
    const Money payable = getShiFuPrice();
    cell->shiFuMoneyLable()->setText(m_feeKnown ? payable.text() : kUnknownAmount);
}

void LSCurrentBuyViewController::remarkEdited(const QString& text) {
    // Cut to 50 while typing, never through the middle of an emoji.
    if (text.size() > kRemarkLength && m_beiZhuTextField) {
        // Sizes count UTF-16 units, and many emoji take two: 49 letters and such an emoji make 51,
        // so the emoji is dropped whole and 49 remain.
        m_beiZhuTextField->setText(TextUnits::leftWhole(text, kRemarkLength));
        // Read back from the field, so the remark sent is the one shown.
        m_remark = m_beiZhuTextField->text();
        return;
    }
    m_remark = text;
}

// Has to split the rows as cellForRowAtIndexPath does, or a cell gets the height of another kind.
std::optional<qreal> LSCurrentBuyViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath) {
    if (indexPath.section == 0) return kAddressRowHeight;
    if (indexPath.section == 2) return kTotalsRowHeight;
    return indexPath.row < m_products.count() ? kGoodsRowHeight : kSummaryRowHeight;
}

std::optional<qreal> LSCurrentBuyViewController::heightForHeaderInSection(TableView*, int) {
    return 0;
}

void LSCurrentBuyViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    // The selection serves only as a tap, so the row does not stay marked.
    tableView->deselectRowAtIndexPath(indexPath, false);
    // A tap on a row ends typing in the remark field; the field is null until the summary row has
    // been filled once.
    if (m_beiZhuTextField) m_beiZhuTextField->clearFocus();
    if (indexPath.section == 0) openAddressPage();
}
