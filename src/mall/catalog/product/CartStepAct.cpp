/*
 * Carries out one change of a row's quantity on the server and reports it through the stepped()
 * and removed() signals. step() passes the gate and then chooses between increment() and remove().
 * While the page exists, each outcome ends by telling the gate either accepted() or unsettled().
 * The replies come later, so their handlers first check that this object and its page are still
 * there.
 */
#include "CartStepAct.h"

#include "CartLinesMirror.h"
#include "mall/member/MallPageSupport.h"
#include "mall/order/LSCartCount.h"
#include "net/AppHTTPClient.h"
#include "net/IdentityFields.h"
#include "net/MallRequest.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Values.h"
#include "platform/net/HttpTask.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/Toast.h"
#include "shell/LSBaseViewController.h"
#include "shell/LSShoppingCartNetHelper.h"
#include "ui/UIAlertTool.h"

namespace {
void toastOver(ViewController* page, const QString& message) {
    // isViewLoaded() is asked before view(), and a page whose view is in no window shows no toast.
    if (page->isViewLoaded() && page->view()->window())
        Toast::show(page->view()->window(), message, CartStepAct::kToastSeconds, Toast::Position::Bottom);
}

// The reply to a change: code 200 closes the busy indicator and answers true; 300 shows its
// "msg", 400 the shared re-login alert, any other code the error "数据异常".
bool changeAccepted(ViewController* page, const QVariant& reply) {
    switch (ReplyEnvelope::code(reply)) {
    case ReplyEnvelope::Success:
        ProgressHUD::dismiss(page);
        return true;
    case ReplyEnvelope::Message:
        ProgressHUD::dismiss(page);
        toastOver(page, ReplyEnvelope::message(reply));
        return false;
    case ReplyEnvelope::LoginTakenOver:
        ProgressHUD::dismiss(page);
        UIAlertTool::showLoginOutAlertView(page, {}, {}, false);
        return false;
    default:
        ProgressHUD::showError(MallPageSupport::kDataError, MallPageSupport::kErrorSeconds);
        return false;
    }
}

// A change that never got its answer: a cancelled one says nothing (the resident cancelled it).
void changeFailed(const FailedRequest& failure) {
    if (!failure.error.isCancelled())
        ProgressHUD::showError(MallPageSupport::kNetworkError, MallPageSupport::kErrorSeconds);
}
} // namespace

// The page is the parent, so this object is deleted with it, possibly while a request is still
// running.
CartStepAct::CartStepAct(LSBaseViewController* page, ActGate::Reread reread)
    : QObject(page)
    , m_page(page)
    , m_gate(new CartChangeGate(page, std::move(reread))) {}

void CartStepAct::step(const QVariantMap& row, qint64 delta, const QString& lineId) {
    // When the gate refuses, the tap ends here: nothing is sent and no signal follows.
    if (!m_gate->begin()) return;
    // A count of 1 with `delta` −1 gives 0 and removes the line; a count of 3 gives 2 and sends an
    // increment of −1. A row without a count reads as 0, so a minus there also goes to remove().
    if (Values::integer(row, "productMallNum") + delta <= 0)
        remove(row, lineId);
    else
        increment(row, delta);
}

void CartStepAct::increment(const QVariantMap& row, qint64 delta) {
    // "productQuantity" carries the change, not the new count: "1" or "-1" for a single step. The
    // line id is sent empty, so the line is known only from the reply.
    const QVariantMap fields = IdentityFields::mallUserAndVillageNow(
        {{QStringLiteral("productId"), Values::text(row, "productId")},
         {QStringLiteral("productName"), Values::text(row, "productName")},
         {QStringLiteral("productQuantity"), QString::number(delta)},
         {QStringLiteral("activitiesId"), Values::text(row, "activitiesId")},
         {QStringLiteral("specificationsCode"), QString()},
         {QStringLiteral("shoppingCartId"), QString()}});
    // The handlers run after this call has returned, so `row` and `delta` are captured by value
    // and this object through a QPointer that turns null when it is deleted.
    const QPointer<CartStepAct> self(this);
    HttpTask* request = LSShoppingCartNetHelper::addProdcutIncrement(
        fields,
        [self, row, delta](const QVariant& reply) {
            if (!self || !self->m_page) return ProgressHUD::dismiss(self); // the page went meanwhile
            if (!changeAccepted(self->m_page, reply)) return self->unsettled(reply);
            toastOver(self->m_page, kDone);
            // The id lies under Data, then Result. toMap() gives an empty map where a level is
            // missing, so an incomplete reply ends in an invalid value and the step is still
            // reported.
            Q_EMIT self->stepped(row, delta,
                                 CartLinesMirror::namedLineId(reply.toMap()
                                                                  .value(ReplyEnvelope::Data)
                                                                  .toMap()
                                                                  .value(ReplyEnvelope::Result)
                                                                  .toMap()
                                                                  .value(QStringLiteral("shoppingCartId"))));
            // Comes after the signal, so directly connected slots have applied the step before the
            // gate hears that it was accepted.
            self->m_gate->accepted();
        },
        [self](const FailedRequest& failure) {
            if (!self || !self->m_page) {
                // The change may have been made: the badge follows the server's count.
                LSCartCount::resync();
                return ProgressHUD::dismiss(self); // the page went meanwhile
            }
            changeFailed(failure);
            // Without an answer it is not known whether the server made the change, so the gate is
            // told that the lines are unsettled, even for a cancelled request.
            self->m_gate->unsettled();
        });
    ProgressHUD::showWaitFor({request});
}

// The removal of the row's line. With no line id known the removal would remove nothing: the
// cart is read again instead.
void CartStepAct::remove(const QVariantMap& row, const QString& lineId) {
    if (lineId.isEmpty()) {
        m_gate->unsettled();
        m_gate->linesKnown(); // the busy indicator while it reads
        return;
    }
    const QPointer<CartStepAct> self(this);
    HttpTask* request =
        MallRequest::send(AppHTTPClient::sharePravo(), QStringLiteral("POST"), kDeletePath,
                          QVariantMap{{QStringLiteral("shoppingCartId"), lineId}},
                          [self, row, lineId](const QVariant& reply, const FailedRequest& failure) {
                              if (!self || !self->m_page) {
                                  if (failure.isFailure()) LSCartCount::resync(); // it may have been made
                                  return ProgressHUD::dismiss(self);              // the page went
                              }
                              // Tested before changeAccepted(), which judges by the code of a
                              // reply and would report a data error where the network failed.
                              if (failure.isFailure()) {
                                  changeFailed(failure);
                                  return self->m_gate->unsettled();
                              }
                              if (!changeAccepted(self->m_page, reply)) return self->unsettled(reply);
                              // Hands on the same `lineId` that was sent, so the listener can drop
                              // exactly the line the server removed, whatever the row says by
                              // then.
                              Q_EMIT self->removed(row, lineId);
                              self->m_gate->accepted();
                          });
    ProgressHUD::showWaitFor({request});
}

// Used for replies that came but were refused. After LoginTakenOver the re-login alert is up, so
// the cart is read again only at the next change; with other codes the reading is asked for at
// once.
void CartStepAct::unsettled(const QVariant& reply) {
    m_gate->unsettled(ReplyEnvelope::code(reply) == ReplyEnvelope::LoginTakenOver
                          ? CartChangeGate::ReadAgain::AtNextChange
                          : CartChangeGate::ReadAgain::Now);
}
