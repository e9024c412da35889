/*
 * Chooses the gate an add to the cart goes through and turns the server's answer into that gate's
 * outcome. begin() looks the gate up with gate() and returns a guarded pointer to it. The same
 * pointer is due back in replied() or failed(), because a second lookup could give another page's
 * gate once the front page has changed.
 */
#include "ProductCartGate.h"

#include "LSProductDetailController.h"
#include "LSShopViewController.h"

#include "mall/order/CartChangeGate.h"
#include "net/ReplyEnvelope.h"
#include "platform/ui/navigation/NavigationController.h"

ProductCartGate::ProductCartGate(ViewController* page)
    : QObject(page)
    , m_page(page) {}

CartChangeGate* ProductCartGate::gate() const {
    NavigationController* nav = m_page ? m_page->navigationController() : nullptr;
    auto* pictures = nav ? qobject_cast<LSProductDetailController*>(nav->topViewController()) : nullptr;
    if (pictures && pictures->shopDetail() == m_page) return CartChangeGate::forCount(pictures);
    return CartChangeGate::forCount(m_page);
}

QPointer<CartChangeGate> ProductCartGate::begin() const {
    CartChangeGate* current = gate();
    return current->begin() ? current : nullptr;
}

void ProductCartGate::replied(CartChangeGate* gate, const QVariant& reply, bool relogin) {
    const int code = ReplyEnvelope::code(reply);
    // A taken-over login becomes LoginLost only with `relogin` set; without it the code falls
    // through to Unsettled like other refusals.
    CartChangeGate::end(gate, code == ReplyEnvelope::Success ? CartChangeGate::Outcome::Accepted
                              : code == ReplyEnvelope::LoginTakenOver && relogin
                                  ? CartChangeGate::Outcome::LoginLost
                                  : CartChangeGate::Outcome::Unsettled);
}

void ProductCartGate::failed(CartChangeGate* gate) {
    CartChangeGate::end(gate, CartChangeGate::Outcome::Unsettled);
}
