// The order confirmation's submission: the address check, the mall's hours and the order.

#include "CheckoutReplies.h"
#include "LSCartCount.h"
#include "LSCurrentBuyViewController.h"
#include "Mall_ShopCarViewController.h"
#include "Mall_orderListViewController.h"
#include "OrderFields.h"
#include "mall/member/DeliveryAddress.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "payOrderViewController.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "ui/StatusMessage.h"
#include "ui/UIAlertTool.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// A line's value for the order as the opener stored it (a number stays a number); "" when the
// line has none, so that no null reaches the server.
QVariant lineValue(const QVariantMap& line, const QString& key) {
    const QVariant value = line.value(key);
    return Foundation::isNil(value) ? QVariant(QString()) : value;
}
} // namespace

void LSCurrentBuyViewController::payAction() {
    // Once an order was accepted nothing more is sent (a way back to this page never orders
    // twice), and one tap runs to its final reply, across the hours check and its alert.
    if (!m_submission.mayStart()) return;
    const QVariant id = m_addressMessDic.value(DeliveryAddress::Id);
    if (m_addressMessDic.isEmpty() || Foundation::isNull(id) ||
        DeliveryAddress::idOf(m_addressMessDic).isEmpty()) {
        StatusMessage::show(kFillAddress);
        return;
    }
    // No order for an amount not known: the fee is asked again, and the resident submits once the
    // amounts show it.
    if (!m_feeKnown) {
        askFeeAgain();
        return;
    }
    // After a submission whose outcome is unknown, the tap waits for the page's read again.
    if (m_gate && !m_gate->begin()) return;
    m_submission.start();
    serviceTime();
}

void LSCurrentBuyViewController::endSubmission(const QString& error) {
    m_submission.end(error);
    if (m_gate) m_gate->accepted();
}

void LSCurrentBuyViewController::serviceTime() {
    const QPointer<LSCurrentBuyViewController> self(this);
    HttpTask* request = AppHTTPClient::sharePravo()->postMethod(
        kHoursPath, IdentityFields::mallVillageNow({{QStringLiteral("orderType"), QStringLiteral("1")}}),
        [self](const QVariant& reply) {
            if (self) self->handleHours(reply);
        },
        [self](const QString&) {
            if (self) self->endSubmission(kNetworkError);
        },
        false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void LSCurrentBuyViewController::handleHours(const QVariant& reply) {
    const CheckoutReplies::Hours hours = CheckoutReplies::hoursIn(reply);
    QString tip;
    switch (hours.state) {
    case CheckoutReplies::Hours::State::Refused:
        endSubmission(hours.message.isEmpty() ? kDataError : hours.message);
        return;
    case CheckoutReplies::Hours::State::Unread:
    case CheckoutReplies::Hours::State::NoResult:
        endSubmission(kDataError);
        return;
    case CheckoutReplies::Hours::State::Open:
        tip = hours.serviceTips;
        break;
    case CheckoutReplies::Hours::State::Resting:
        tip = hours.unServiceTips;
        break;
    case CheckoutReplies::Hours::State::Closure:
    case CheckoutReplies::Hours::State::Other:
        endSubmission(kClosed);
        return;
    }
    if (tip.isEmpty()) {
        submitOrder();
        return;
    }
    ProgressHUD::dismiss(this);
    const QPointer<LSCurrentBuyViewController> self(this);
    UIAlertTool::shared()->showAlertView(
        this, kTipTitle, tip, kCancelTitle, kConfirmTitle,
        [self] {
            if (self) self->submitOrder();
        },
        [self] {
            if (self) self->endSubmission();
        });
}

QVariantMap LSCurrentBuyViewController::submitBody() const {
    QVariantMap body = {{QStringLiteral("remark"), m_remark},
                        {QStringLiteral("deliveryAddressId"), DeliveryAddress::idOf(m_addressMessDic)},
                        {QStringLiteral("isWallet"), QStringLiteral("0")}};
    body = IdentityFields::mallUserAndVillageNow(body);
    const std::optional<CheckoutCoupon> coupon = appliedCoupon();
    body.insert(QStringLiteral("cardId"), coupon ? coupon->couponId() : QVariant(QString()));
    if (m_isZxLimit) {
        QVariantList lines;
        for (const QVariant& value : m_products) {
            const QVariantMap line = value.toMap();
            lines << QVariantMap{
                {QStringLiteral("productId"), lineValue(line, QStringLiteral("productId"))},
                {QStringLiteral("activitiesId"), lineValue(line, QStringLiteral("activitiesId"))},
                {QStringLiteral("productSpecificationsCode"),
                 lineValue(line, QStringLiteral("productSpecificationsCode"))},
                {QStringLiteral("quantity"), lineValue(line, OrderFields::kProductQuantity)}};
        }
        body.insert(QStringLiteral("products"), lines);
    }
    return body;
}

void LSCurrentBuyViewController::submitOrder() {
    if (m_orders.knowsSeen()) {
        sendOrder();
        return;
    }
    // The orders there are before the first submission, so that one made by it can be told.
    const QPointer<LSCurrentBuyViewController> self(this);
    HttpTask* request = m_orders.readSeen(this, [self](bool read) {
        if (!self) return;
        if (read)
            self->sendOrder();
        else
            self->endSubmission(kNetworkError);
    });
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void LSCurrentBuyViewController::sendOrder() {
    AppHTTPClient* client = AppHTTPClient::sharePravoCookie();
    const QPointer<LSCurrentBuyViewController> self(this);
    HttpTask* request = client->postMethod(
        kSubmitPath, submitBody(),
        [self](const QVariant& reply) {
            if (self) self->handleSubmit(reply);
        },
        [self](const QString& failure) {
            if (!self) return;
            // The order may have been made although its wait was cancelled or its answer lost: the
            // orders read again tell, and no failure is told before they have (a cancel tells
            // none).
            const QVariantList lines = self->m_products;
            self->m_orders.inDoubt([lines](const QVariantMap& order) { return isOrderOf(order, lines); },
                                   failure.isNull() ? QString() : kNetworkError);
            self->m_submission.stop();
            if (self->m_gate) self->m_gate->unsettled();
        },
        false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

bool LSCurrentBuyViewController::isOrderOf(const QVariantMap& order, const QVariantList& lines) {
    if (Values::integer(order, "sumNumber") != orderedUnits(lines)) return false;
    QStringList ordered;
    for (const QVariant& item : Values::list(order, OrderFields::kProductItems))
        ordered << Values::textOrEmpty(item.toMap(), "productId");
    QStringList chosen;
    for (const QVariant& line : lines)
        chosen << Values::textOrEmpty(line.toMap(), "productId");
    ordered.sort();
    chosen.sort();
    return !chosen.isEmpty() && ordered == chosen;
}

void LSCurrentBuyViewController::rereadAfterSubmission(ActGate::Settled settled) {
    const QPointer<LSCurrentBuyViewController> self(this);
    m_orders.reread(
        this, std::move(settled),
        [self](const QVariantMap& made) {
            if (self)
                self->handleSubmit(
                    QVariantMap{{ReplyEnvelope::Code, ReplyEnvelope::Success}, {ReplyEnvelope::Data, made}});
        },
        [self] {
            // No order was made: the cart and the coupons as the server holds them.
            if (!self) return;
            if (self->m_isFromShopCar) LSCartCount::resync();
            self->reloadCouponsAfterSubmission();
        });
}

void LSCurrentBuyViewController::handleSubmit(const QVariant& reply) {
    const CheckoutReplies::Submission answer = CheckoutReplies::submissionIn(reply);
    if (answer.outcome == CheckoutReplies::Submission::Outcome::TakenOver) {
        m_submission.end();
        if (m_gate) m_gate->unsettled(ActGate::ReadAgain::AtNextAct);
        UIAlertTool::showLoginOutAlertView(this, {}, {}, true);
        return;
    }
    if (answer.outcome == CheckoutReplies::Submission::Outcome::Refused) {
        const QString message = answer.message;
        endSubmission(message.isEmpty() ? kDataError : message);
        // A refused coupon: the coupons again, without it.
        const std::optional<CheckoutCoupon> coupon = appliedCoupon();
        if (coupon && (message == kCouponUnusable || message == kCouponConditionMissed))
            reloadCouponsAfterSubmission(coupon->couponId());
        return;
    }
    const QString checkMsg = answer.checkMsg;
    // The cart's lines left the cart only when an order was made (no "checkMsg").
    if (m_isFromShopCar && checkMsg.isEmpty()) LSCartCount::add(-orderedUnits(m_products));
    ProgressHUD::dismiss(this);
    if (!checkMsg.isEmpty()) {
        // No order came of it: the resident may look at the cart and try again.
        endSubmission();
        const QPointer<LSCurrentBuyViewController> self(this);
        UIAlertTool::shared()->showAlertView(
            this, kTipTitle, checkMsg, kCancelTitle, kConfirmTitle,
            [self] {
                if (!self || !self->m_isFromShopCar || !self->navigationController()) return;
                self->navigationController()->pushViewController(new Mall_ShopCarViewController, true);
            },
            {});
        return;
    }
    m_submission.accepted();
    if (m_gate) m_gate->accepted();
    if (answer.toPay) {
        auto* sheet = new payOrderViewController;
        sheet->showView(this, answer.order, true);
        return;
    }
    if (NavigationController* navigation = navigationController()) {
        auto* list = new Mall_orderListViewController;
        list->setType_order(0);
        navigation->pushViewController(list, true);
    }
}
