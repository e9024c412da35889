/*
 * Passes the end of a cart change on to the page's gate, which is kept as a child of the page and
 * looked up there, so that an unsettled change leads to a fresh read.
 */
#include "CartChangeGate.h"

#include "LSCartCount.h"
#include "mall/member/MallPageSupport.h"

CartChangeGate::CartChangeGate(QObject* page, Reread reread)
    : ActGate(page, std::move(reread), MallPageSupport::kNetworkError) {}

CartChangeGate* CartChangeGate::of(const QObject* page) {
    // Direct children only, so the gate of an object nested deeper is not taken for this page's.
    return page ? page->findChild<CartChangeGate*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

CartChangeGate* CartChangeGate::forCount(QObject* page) {
    // A gate already there wins, so a page keeps the re-read it was set up with.
    if (CartChangeGate* gate = of(page)) return gate;
    return new CartChangeGate(page, [](Settled settled) { LSCartCount::resync(std::move(settled)); });
}

void CartChangeGate::end(CartChangeGate* gate, Outcome outcome) {
    if (!gate) {
        if (outcome != Outcome::Accepted) LSCartCount::resync();
        return;
    }
    if (outcome == Outcome::Accepted)
        gate->accepted();
    else
        gate->unsettled(outcome == Outcome::LoginLost ? ReadAgain::AtNextChange : ReadAgain::Now);
}

void CartChangeGate::unsettled(ReadAgain readAgain) {
    ActGate::unsettled(readAgain == ReadAgain::AtNextChange ? ActGate::ReadAgain::AtNextAct
                                                            : ActGate::ReadAgain::Now);
}
