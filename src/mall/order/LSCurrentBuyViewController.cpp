#include "LSCurrentBuyViewController.h"

#include "CheckoutReplies.h"
#include "CheckoutRows.h"
#include "LSCartCount.h"
#include "OrderRowSupport.h"
#include "addressCell.h"
#include "goodsCell.h"
#include "lastMessCell.h"
#include "mall/member/DeliveryAddress.h"
#include "mall/member/MallPageSupport.h"
#include "mall/member/Mall_chooseCardViewController.h"
#include "mall/member/O2O_addressListViewController.h"
#include "mall/member/O2O_editAddressViewController.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "net/ShownFor.h"
#include "net/VillageReads.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/TextUnits.h"
#include "platform/ui/controls/KeyboardManager.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "shopDesCell.h"
#include "shopDesNoFaPiaoCell.h"
#include "shopTitleCell.h"
#include "store/UserInfoHelper.h"
#include "ui/PopCancel.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace {
QVariantMap userAndVillage() {
    return IdentityFields::mallUserAndVillageNow();
}
} // namespace

LSCurrentBuyViewController::LSCurrentBuyViewController(QObject* parent)
    : LSBaseViewController(parent) {}

LSCurrentBuyViewController::~LSCurrentBuyViewController() {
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
    m_selectCardRow = 0;
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->registerCellFactory(addressCell::kIdentifier, [] { return new addressCell; });
    m_tableView->registerCellFactory(goodsCell::kIdentifier, [] { return new goodsCell; });
    m_tableView->registerCellFactory(shopDesCell::kIdentifier, [] { return new shopDesCell; });
    m_tableView->registerCellFactory(lastMessCell::kIdentifier, [] { return new lastMessCell; });
    m_tableView->registerCellFactory(shopTitleCell::kIdentifier, [] { return new shopTitleCell; });
    m_tableView->registerCellFactory(shopDesNoFaPiaoCell::kIdentifier,
                                     [] { return new shopDesNoFaPiaoCell; });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    PopCancel::initPopToViewcontroller(this, false);
    m_gate = new ActGate(
        this, [this](ActGate::Settled settled) { rereadAfterSubmission(std::move(settled)); }, kNetworkError);
    getShiFuPrice();
    // At another village (or account) nothing read for the old one stays (its address, fee and
    // coupons would go out with an order of the new one); the new one's are read.
    new ShownFor(
        this, ShownFor::Scope::Village,
        [this] {
            m_addressMessDic.clear();
            m_allDressArr.clear();
            m_freightDic.clear();
            m_feeKnown = false;
            m_feeAskedAgain = false;
            m_stampsList.clear();
            m_walletDic.clear();
            // The first of the new village's coupons is applied, unless the resident chose none
            // (in the chooser, emptied by the change): that choice holds.
            if (m_selectCardRow != kNoCouponRow) m_selectCardRow = 0;
            m_couponBeforeReload.reset();
            m_refusedCoupon = QVariant();
            m_addressRunning = m_freightRunning = m_couponRunning = false;
            // The orders seen were the old village's: the next submission reads the new one's.
            m_orders.forget();
            m_tableView->reloadData();
        },
        [this] {
            readForVillage();
            getShiFuPrice();
            m_tableView->reloadData();
        });
}

void LSCurrentBuyViewController::viewWillAppear(bool animated) {
    LSBaseViewController::viewWillAppear(animated);
    KeyboardManager::shared()->setEnabled(true);
    // The lines are the page's own copies (a QVariantList is a value): nothing the opener keeps
    // changes them, and the line refresh changes only these.
}

void LSCurrentBuyViewController::viewDidDisappear(bool animated) {
    LSBaseViewController::viewDidDisappear(animated);
    KeyboardManager::shared()->setEnabled(false);
}

// --- loading ---

void LSCurrentBuyViewController::closeLoadIndicatorWhenIdle() {
    // The busy indicator of the loads stays while any of them runs, and no longer: a failed fee
    // call never starts the coupon call whose reply would close it.
    if (!m_addressRunning && !m_freightRunning && !m_couponRunning && !m_submission.running() &&
        ProgressHUD::kind() == ProgressHUD::Kind::Busy)
        ProgressHUD::dismiss(this);
}

void LSCurrentBuyViewController::readForVillage() {
    m_reads.start();
    ProgressHUD::showWaitFor({getAddressList(), getFreightInfo()}, MallPageSupport::kBusy);
}

HttpTask* LSCurrentBuyViewController::getAddressList() {
    m_addressRunning = true;
    const QPointer<LSCurrentBuyViewController> self(this);
    const VillageReads::Ticket ticket = m_reads.ticket();
    return AppHTTPClient::sharePravo()->postMethod(
        kAddressPath, userAndVillage(),
        [self, ticket](const QVariant& reply) {
            if (self && self->m_reads.counts(ticket)) self->handleAddresses(reply);
        },
        [self, ticket](const QString&) {
            if (!self || !self->m_reads.counts(ticket)) return;
            self->m_addressRunning = false;
            ProgressHUD::showError(kNetworkError);
        },
        false);
}

void LSCurrentBuyViewController::handleAddresses(const QVariant& reply) {
    m_addressRunning = false;
    const CheckoutReplies::Addresses addresses = CheckoutReplies::addressesIn(reply);
    switch (addresses.outcome) {
    case CheckoutReplies::Addresses::Outcome::Listed:
        m_allDressArr = addresses.list;
        m_addressMessDic = DeliveryAddress::keptOrDefault(m_allDressArr, m_addressMessDic);
        m_tableView->reloadData();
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
    if (m_freightRunning) return nullptr;
    m_freightRunning = true;
    const QPointer<LSCurrentBuyViewController> self(this);
    const VillageReads::Ticket ticket = m_reads.ticket();
    return AppHTTPClient::sharePravo()->postMethod(
        kFreightPath, IdentityFields::mallVillageNow(),
        [self, ticket](const QVariant& reply) {
            if (self && self->m_reads.counts(ticket)) self->feeAnswered(reply, false);
        },
        [self, ticket](const QString&) {
            if (self && self->m_reads.counts(ticket)) self->feeAnswered(QVariant(), true);
        },
        false);
}

void LSCurrentBuyViewController::askFeeAgain() {
    m_feeAskedAgain = true;
    ProgressHUD::showWaitFor({getFreightInfo()}, MallPageSupport::kBusy);
}

void LSCurrentBuyViewController::feeAnswered(const QVariant& reply, bool failed) {
    m_freightRunning = false;
    const bool askedAgain = std::exchange(m_feeAskedAgain, false);
    const std::optional<QVariantMap> rule = failed ? std::nullopt : feeRuleIn(reply);
    if (rule) {
        m_freightDic = *rule;
        m_feeKnown = true;
        getStampAndWallet();
        getShiFuPrice();
        m_tableView->reloadData();
        return;
    }
    // The fee stays unknown, and so do the amounts that include it.
    if (askedAgain && ProgressHUD::kind() == ProgressHUD::Kind::Busy) {
        const QString message = failed ? QString() : ReplyEnvelope::message(reply);
        ProgressHUD::showError(failed ? kNetworkError : message.isEmpty() ? kFeeUnknown : message);
    }
    closeLoadIndicatorWhenIdle();
}

void LSCurrentBuyViewController::getStampAndWallet() {
    // The coupons offered depend on the total, fee included.
    if (!m_feeKnown) return;
    const VillageReads::Ticket ticket = m_reads.ticket();
    HttpTask* request = askCoupons([this](const QVariant& reply) { handleCoupons(reply); },
                                   [this, ticket] {
                                       // A read for the old village ends without a word: the new
                                       // village's is under way.
                                       if (m_reads.counts(ticket)) ProgressHUD::showError(kNetworkError);
                                   });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void LSCurrentBuyViewController::reloadCouponsAfterSubmission(const QVariant& refused,
                                                              ActGate::Settled settled) {
    const std::optional<CheckoutCoupon> applied = appliedCoupon();
    m_couponBeforeReload = applied ? applied->couponId() : QVariant();
    m_refusedCoupon = refused;
    askCoupons(
        [this, settled](const QVariant& reply) {
            const bool read = ReplyEnvelope::code(reply) == ReplyEnvelope::Success;
            if (read) {
                handleCoupons(reply);
            } else {
                m_couponRunning = false;
                m_couponBeforeReload.reset();
            }
            if (settled) settled(read);
        },
        [this, settled] {
            m_couponBeforeReload.reset();
            if (settled) settled(false);
        });
}

HttpTask* LSCurrentBuyViewController::askCoupons(std::function<void(const QVariant& reply)> answered,
                                                 std::function<void()> failed) {
    m_couponRunning = true;
    QVariantMap fields = userAndVillage();
    fields.insert(QStringLiteral("totalPrice"), couponTotalPrice());
    // The callbacks run only while the page lives. A reply for a village no longer selected is no
    // answer: the read ends as failed, and the running flag is left to the new village's reads.
    const QPointer<LSCurrentBuyViewController> self(this);
    const VillageReads::Ticket ticket = m_reads.ticket();
    return AppHTTPClient::sharePravo()->postMethod(
        kCouponPath, fields,
        [self, ticket, answered, failed](const QVariant& reply) {
            if (!self) return;
            if (self->m_reads.counts(ticket))
                answered(reply);
            else
                failed();
        },
        [self, ticket, failed](const QString&) {
            if (!self) return;
            if (self->m_reads.counts(ticket)) self->m_couponRunning = false;
            failed();
        },
        false);
}

void LSCurrentBuyViewController::handleCoupons(const QVariant& reply) {
    m_couponRunning = false;
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::Success) {
        const bool afterSubmission = m_couponBeforeReload.has_value();
        if (!afterSubmission) ProgressHUD::dismiss(this);
        Coupons coupons = couponsIn(reply);
        if (afterSubmission) {
            // The coupon applied before stays applied where the server still offers it; a refused
            // one is gone, and with it the deduction.
            const QVariant before = *std::exchange(m_couponBeforeReload, std::nullopt);
            const QVariant refused = std::exchange(m_refusedCoupon, QVariant());
            m_selectCardRow = rowAfterSubmission(&coupons.stamps, before, refused);
        }
        m_stampsList = coupons.stamps;
        m_walletDic = coupons.wallet;
        getShiFuPrice();
        m_tableView->reloadData();
    } else if (code == ReplyEnvelope::LoginTakenOver) {
        ProgressHUD::dismiss(this);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, false);
    } else {
        ProgressHUD::showError(ReplyEnvelope::message(reply));
    }
}

std::optional<QVariantMap> LSCurrentBuyViewController::feeRuleIn(const QVariant& reply) {
    const QVariant data = reply.toMap().value(ReplyEnvelope::Data);
    if (ReplyEnvelope::code(reply) != ReplyEnvelope::Success || data.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return data.toMap();
}

LSCurrentBuyViewController::Coupons LSCurrentBuyViewController::couponsIn(const QVariant& reply) {
    const QVariantMap data = reply.toMap().value(ReplyEnvelope::Data).toMap();
    const QVariant stamps = data.value(QStringLiteral("stampsList"));
    const QVariant wallet = data.value(QStringLiteral("wallet"));
    return {stamps.typeId() == QMetaType::QVariantList ? CheckoutCoupon::listFrom(stamps)
                                                       : QList<CheckoutCoupon>(),
            wallet.typeId() == QMetaType::QVariantMap ? wallet.toMap() : QVariantMap()};
}

int LSCurrentBuyViewController::rowAfterSubmission(QList<CheckoutCoupon>* stamps, const QVariant& before,
                                                   const QVariant& refused) {
    if (refused.isValid())
        stamps->removeIf([&refused](const CheckoutCoupon& coupon) {
            return Foundation::describe(coupon.couponId()) == Foundation::describe(refused);
        });
    int row = kNoCouponRow;
    for (qsizetype i = 0; i < stamps->size() && before.isValid(); ++i)
        if (Foundation::describe(stamps->at(i).couponId()) == Foundation::describe(before)) row = int(i);
    return row;
}

// --- the address row and the coupon button ---

void LSCurrentBuyViewController::openAddressPage() {
    const QPointer<LSCurrentBuyViewController> self(this);
    O2O_addressListViewController::openForOrder(
        navigationController(), !m_allDressArr.isEmpty(), UserInfoHelper::share()->getSelectVillageId(),
        [self](const QVariantMap& address) {
            if (!self) return;
            self->m_addressMessDic = address;
            self->m_tableView->reloadRowsAtIndexPaths({IndexPath{0, 0}}, TableView::RowAnimation::None);
        },
        [self] {
            if (self) ProgressHUD::showWaitFor({self->getAddressList()}, MallPageSupport::kBusy);
        });
}

void LSCurrentBuyViewController::chooseCardAction() {
    if (!m_feeKnown) {
        askFeeAgain();
        return;
    }
    if (m_walletDic.isEmpty() && m_stampsList.isEmpty()) {
        getStampAndWallet();
        return;
    }
    if (m_stampsList.isEmpty()) return;
    NavigationController* navigation = navigationController();
    if (!navigation) return;
    auto* chooser = new Mall_chooseCardViewController;
    chooser->setStampsList(m_stampsList);
    const QPointer<LSCurrentBuyViewController> self(this);
    chooser->setBackSelectedRow([self](int row) {
        if (!self) return;
        self->m_selectCardRow = row;
        self->m_tableView->reloadData();
    });
    navigation->pushViewController(chooser, true);
}

// --- the table ---

int LSCurrentBuyViewController::numberOfSections(TableView*) {
    return 3;
}

int LSCurrentBuyViewController::numberOfRowsInSection(TableView*, int section) {
    return section == 1 ? int(m_products.size()) + 1 : 1;
}

TableViewCell* LSCurrentBuyViewController::cellForRowAtIndexPath(TableView* tableView,
                                                                 const IndexPath& indexPath) {
    if (indexPath.section == 0) {
        auto* cell = static_cast<addressCell*>(
            tableView->dequeueReusableCellWithIdentifier(addressCell::kIdentifier, indexPath));
        cell->setAddressMessDic(m_addressMessDic);
        return cell;
    }
    if (indexPath.section == 1 && indexPath.row < m_products.size()) {
        auto* cell = static_cast<goodsCell*>(
            tableView->dequeueReusableCellWithIdentifier(goodsCell::kIdentifier, indexPath));
        cell->setLine(m_products.at(indexPath.row).toMap());
        return cell;
    }
    if (indexPath.section == 1) {
        TableViewCell* cell =
            tableView->dequeueReusableCellWithIdentifier(shopDesCell::kIdentifier, indexPath);
        fillSummary(cell);
        return cell;
    }
    TableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(lastMessCell::kIdentifier, indexPath);
    fillTotals(cell);
    return cell;
}

void LSCurrentBuyViewController::fillSummary(TableViewCell* row) {
    auto* cell = static_cast<shopDesCell*>(row);
    m_beiZhuTextField = cell->markTextFiled();
    CheckoutRows::bindRemark(cell->markTextFiled(), this, &LSCurrentBuyViewController::remarkEdited,
                             m_remark);
    connect(cell->chooseCardBtn(), &QPushButton::clicked, this, &LSCurrentBuyViewController::chooseCardAction,
            Qt::UniqueConnection);
    if (!m_feeKnown)
        cell->cardNameLable()->setText(kFeeUnknown);
    else if (m_stampsList.isEmpty())
        cell->cardNameLable()->setText(kNoCoupons);
    else if (m_selectCardRow == kNoCouponRow)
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
    cell->cardMoneyLable()->setText(coupon > Money() ? QLatin1Char('-') + coupon.text() : Money().text());
    const Money payable = getShiFuPrice();
    cell->shiFuMoneyLable()->setText(m_feeKnown ? payable.text() : kUnknownAmount);
}

void LSCurrentBuyViewController::remarkEdited(const QString& text) {
    // Cut to 50 while typing, never through the middle of an emoji.
    if (text.size() > kRemarkLength && m_beiZhuTextField) {
        m_beiZhuTextField->setText(TextUnits::leftWhole(text, kRemarkLength));
        m_remark = m_beiZhuTextField->text();
        return;
    }
    m_remark = text;
}

std::optional<qreal> LSCurrentBuyViewController::heightForRowAtIndexPath(TableView*,
                                                                         const IndexPath& indexPath) {
    if (indexPath.section == 0) return kAddressRowHeight;
    if (indexPath.section == 2) return kTotalsRowHeight;
    return indexPath.row < m_products.size() ? kGoodsRowHeight : kSummaryRowHeight;
}

std::optional<qreal> LSCurrentBuyViewController::heightForHeaderInSection(TableView*, int) {
    return 0;
}

void LSCurrentBuyViewController::didSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (m_beiZhuTextField) m_beiZhuTextField->clearFocus();
    if (indexPath.section == 0) openAddressPage();
}
