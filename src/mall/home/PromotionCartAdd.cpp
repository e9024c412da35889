#include "PromotionCartAdd.h"

#include "mall/catalog/promotions/LSSpringAnimation.h"
#include "mall/order/CartChangeGate.h"
#include "mall/order/LSCartCount.h"
#include "net/AppHTTPClient.h"
#include "net/FailedRequest.h"
#include "net/ReplyEnvelope.h"
#include "platform/foundation/Numbers.h"
#include "platform/ui/controls/ProgressHUD.h"
#include "platform/ui/controls/Toast.h"
#include "shell/LSShoppingCartNetHelper.h"
#include "ui/UIAlertTool.h"

namespace {
void countOne() {
    LSCartCount::write(Numbers::saturatedAdd(LSCartCount::stored(), 1), true);
}
} // namespace

PromotionCartAdd::PromotionCartAdd(Host* host, QObject* owner)
    : QObject(owner)
    , m_host(host) {}

void PromotionCartAdd::add(const QVariantMap& fields, QAbstractButton* button, const TouchEvent& event) {
    // After an add that went wrong the cart count is read again before the next one goes.
    const QPointer<CartChangeGate> gate = CartChangeGate::forCount(this);
    if (!gate->begin()) return;
    QPointer<PromotionCartAdd> self(this);
    QPointer<QAbstractButton> tapped(button);
    HttpTask* request = LSShoppingCartNetHelper::addProdcutIncrement(
        fields,
        [self, gate, tapped, event](const QVariant& reply) {
            const int code = ReplyEnvelope::code(reply);
            CartChangeGate::end(gate, code == ReplyEnvelope::Success ? CartChangeGate::Outcome::Accepted
                                      : code == ReplyEnvelope::LoginTakenOver
                                          ? CartChangeGate::Outcome::LoginLost
                                          : CartChangeGate::Outcome::Unsettled);
            if (!self) {
                // The page went meanwhile; an accepted add still counts.
                ProgressHUD::dismiss(self);
                if (code == ReplyEnvelope::Success) countOne();
                return;
            }
            self->takeReply(reply, tapped, event);
        },
        [self, gate](const FailedRequest& failure) {
            CartChangeGate::end(gate, CartChangeGate::Outcome::Unsettled); // the add may have been made
            if (!self) return ProgressHUD::dismiss(self);
            ProgressHUD::dismiss(self);
            if (!failure.error.isCancelled()) self->toast(kAddFailed);
        });
    if (m_host->addShowsBusy()) ProgressHUD::showWaitFor({request});
}

void PromotionCartAdd::takeReply(const QVariant& reply, QAbstractButton* button, const TouchEvent& event) {
    const bool panel = m_host->addShowsBusy();
    const int code = ReplyEnvelope::code(reply);
    if (code == ReplyEnvelope::Success) {
        if (panel) ProgressHUD::showSuccess(kAdded);
        auto* flight = new LSSpringAnimation(m_host->hostPage(), m_host->tableView());
        // The count is read when the flight lands, so flights in the air together count each.
        flight->startAnimationandButton(button, event,
                                        [](QAbstractAnimation*, bool, QWidget*) { countOne(); });
        return;
    }
    ProgressHUD::dismiss(this);
    if (code == ReplyEnvelope::LoginTakenOver && panel) {
        UIAlertTool::showLoginOutAlertView(m_host->hostPage(), {}, {}, false);
        return;
    }
    // The panel shows the server's message over the whole window, as the home tab's toasts are.
    toast(ReplyEnvelope::message(reply), code == ReplyEnvelope::Message && panel);
}

void PromotionCartAdd::toast(const QString& text, bool overWindow) {
    QWidget* view = m_host->toastView();
    Toast::show(overWindow ? view->window() : view, text, kToastSeconds, Toast::Position::Bottom);
}
