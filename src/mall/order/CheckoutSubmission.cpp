/*
 * Carries one tap on the order button through a chain of asynchronous steps: the hours, a question
 * if there is a tip, the look at orders in progress, the submission and the page that follows.
 * start() must come first and return true; serviceTime() then sets the chain off, and each step
 * continues from the callback of the one before. Every way out settles both m_submission and
 * m_gate, as either could otherwise hold back the next tap. The request and alert callbacks hold a
 * QPointer, since they may run after the page and this child of it are gone.
 */
#include "CheckoutSubmission.h"

#include "CheckoutLines.h"
#include "CheckoutReplies.h"
#include "LSCartCount.h"
#include "Mall_ShopCarViewController.h"
#include "Mall_orderListViewController.h"
#include "mall/member/MallPageSupport.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/ReplyEnvelope.h"
#include "payOrderViewController.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/navigation/NavigationController.h"
#include "ui/UIAlertTool.h"

#include <utility>

CheckoutSubmission::CheckoutSubmission(ViewController* page, std::function<Order()> order)
    : QObject(page)
    , m_page(page)
    , m_order(std::move(order)) {
    m_gate = new ActGate(
        page, [this](ActGate::Settled settled) { reread(std::move(settled)); }, MallPageSupport::kNetworkError);
}

// The gate is asked before the submission is marked as running: in the other order, a tap the gate
// holds back would leave a running submission that no later step ends.
bool CheckoutSubmission::start() {
    // After a submission whose outcome is unknown, the tap waits for the page's read again.
    if (m_gate && !m_gate->begin()) return false;
    m_submission.start();
    return true;
}

void CheckoutSubmission::end(const QString& error) {
    m_submission.end(error);
    // On the gate, accepted() means that the outcome is known, not that an order was made:
    // refusals and cancelled questions come through here too.
    if (m_gate) m_gate->accepted();
}

void CheckoutSubmission::serviceTime() {
    const QPointer<CheckoutSubmission> self(this);
    HttpTask* request = AppHTTPClient::sharePravo()->postMethod(
        kHoursPath, IdentityFields::mallVillageNow({{QStringLiteral("orderType"), QStringLiteral("1")}}),
        [self](const QVariant& reply) {
            if (self) self->handleHours(reply);
        },
        [self](const QString&) {
            // No order has been sent at this step, so a lost answer is a plain failure and leaves
            // nothing in doubt.
            if (self) self->end(MallPageSupport::kNetworkError);
        },
        false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void CheckoutSubmission::handleHours(const QVariant& reply) {
    const CheckoutReplies::Hours hours = CheckoutReplies::hoursIn(reply);
    QString tip;
    switch (hours.state) {
    case CheckoutReplies::Hours::State::Refused:
        end(hours.message.isEmpty() ? kDataError : hours.message);
        return;
    case CheckoutReplies::Hours::State::Unread:
    case CheckoutReplies::Hours::State::NoResult:
        end(kDataError);
        return;
    case CheckoutReplies::Hours::State::Open:
        tip = hours.serviceTips;
        break;
    case CheckoutReplies::Hours::State::Resting:
        // A resting mall still takes orders: with an empty "unServiceTips" the order goes on
        // without a question.
        tip = hours.unServiceTips;
        break;
    case CheckoutReplies::Hours::State::Closure:
    case CheckoutReplies::Hours::State::Other:
        // An unknown or missing "isBusiness" is handled as closed, so no order is sent on a state
        // this code does not know.
        end(kClosed);
        return;
    }
    if (tip.isEmpty()) {
        submitOrder();
        return;
    }
    // The busy indicator makes way for the question, but the submission keeps running while it is
    // open; the cancel branch must call end(), or the page could not submit again.
    ProgressHUD::dismiss(m_page);
    const QPointer<CheckoutSubmission> self(this);
    UIAlertTool::shared()->showAlertView(
        m_page, kTipTitle, tip, kCancelTitle, kConfirmTitle,
        [self] {
            if (self) self->submitOrder();
        },
        [self] {
            if (self) self->end();
        });
}

void CheckoutSubmission::submitOrder() {
    // The orders in progress are needed beforehand, so that an order found after a lost answer can
    // be told from an older one with the same lines. If that read fails, nothing was sent and the
    // submission simply ends.
    m_orders.submitOnceSeen(this, [this] { sendOrder(); }, [this] { end(MallPageSupport::kNetworkError); });
}

void CheckoutSubmission::sendOrder() {
    // The order is asked for only now, after any question, and kept: the later matching and the
    // cart count must go by what was sent, not by what the page holds when the answer comes.
    m_sent = m_order();
    const QPointer<CheckoutSubmission> self(this);
    HttpTask* request = AppHTTPClient::sharePravoCookie()->postMethod(
        kSubmitPath, m_sent.body,
        [self](const QVariant& reply) {
            if (self) self->handleSubmit(reply);
        },
        [self](const QString& failure) {
            if (!self) return;
            // The order may have been made although its wait was cancelled or its answer lost: the
            // orders read again tell, and no failure is told before they have (a cancel tells
            // none).
            const QVariantList lines = self->m_sent.lines;
            // The matcher carries its own copy of the lines, so it does not depend on m_sent or on
            // this object. A null failure text marks a cancelled wait and passes on no message; an
            // empty but non-null one still gives the network error.
            self->m_orders.inDoubt(
                [lines](const QVariantMap& order) { return CheckoutLines::isOrderOf(order, lines); },
                failure.isNull() ? QString() : MallPageSupport::kNetworkError);
            // stop() instead of end(), because the outcome is still open; the gate then holds the
            // next tap until the orders are read again.
            self->m_submission.stop();
            if (self->m_gate) self->m_gate->unsettled();
        },
        false);
    ProgressHUD::showWaitFor({request}, MallPageSupport::kBusy);
}

void CheckoutSubmission::reread(ActGate::Settled settled) {
    const QPointer<CheckoutSubmission> self(this);
    // An order that is found gets wrapped in a success envelope, so the cart count, the gate and
    // the navigation are handled in handleSubmit() alone.
    m_orders.reread(
        this, std::move(settled),
        [self](const QVariantMap& made) {
            if (self)
                self->handleSubmit(
                    QVariantMap{{ReplyEnvelope::Code, ReplyEnvelope::Success}, {ReplyEnvelope::Data, made}});
        },
        [self] {
            if (self) Q_EMIT self->noneMade();
        });
}

void CheckoutSubmission::handleSubmit(const QVariant& reply) {
    const CheckoutReplies::Submission answer = CheckoutReplies::submissionIn(reply);
    if (answer.outcome == CheckoutReplies::Submission::Outcome::TakenOver) {
        m_submission.end();
        // The gate stays unsettled, with its read put off until the next act; the login alert does
        // the telling, so end() gets no message.
        if (m_gate) m_gate->unsettled(ActGate::ReadAgain::AtNextAct);
        UIAlertTool::showLoginOutAlertView(m_page, {}, {}, true);
        return;
    }
    if (answer.outcome == CheckoutReplies::Submission::Outcome::Refused) {
        const QString message = answer.message.isEmpty() ? kDataError : answer.message;
        end(message);
        // The signal carries the server's own text, which may be empty even though kDataError was
        // shown.
        Q_EMIT refused(answer.message);
        return;
    }
    const QString checkMsg = answer.checkMsg;
    // The cart's lines left the cart only when an order was made (no "checkMsg").
    if (m_sent.fromCart && checkMsg.isEmpty()) LSCartCount::add(-CheckoutLines::orderedUnits(m_sent.lines));
    ProgressHUD::dismiss(m_page);
    if (!checkMsg.isEmpty()) {
        // No order came of it: the resident may look at the cart and try again.
        end();
        const QPointer<CheckoutSubmission> self(this);
        UIAlertTool::shared()->showAlertView(
            m_page, kTipTitle, checkMsg, kCancelTitle, kConfirmTitle,
            [self] {
                // For goods that did not come from the cart, confirming just closes the alert.
                if (!self || !self->m_sent.fromCart || !self->m_page) return;
                if (NavigationController* navigation = self->m_page->navigationController())
                    navigation->pushViewController(new Mall_ShopCarViewController, true);
            },
            {});
        return;
    }
    // Unlike end(), this keeps mayStart() false from now on, so returning to the page cannot send
    // the order twice.
    m_submission.accepted();
    if (m_gate) m_gate->accepted();
    if (answer.toPay) {
        auto* sheet = new payOrderViewController;
        sheet->showView(m_page, answer.order, true);
        return;
    }
    // A "payAmount" of 0 leaves nothing to pay and leads here; if the page has gone, the order
    // stands and only the navigation is skipped.
    if (NavigationController* navigation = m_page ? m_page->navigationController() : nullptr) {
        auto* list = new Mall_orderListViewController;
        list->setType_order(Mall_orderListViewController::Product);
        navigation->pushViewController(list, true);
    }
}
