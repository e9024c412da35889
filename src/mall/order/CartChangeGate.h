#pragma once

#include "platform/ui/controls/ActGate.h"

// The act gate (ActGate) of every control that changes a quantity in a cart on the server (a step,
// an add, a removal): after a change that was refused, failed or lost its answer, the server may
// hold anything, so the page reads its lines and counts again before the next change may go; the
// page never guesses them. A tap that waits for that read shows the busy indicator until it ends,
// and "网络异常，请稍后再试" when the read failed.
class CartChangeGate final : public ActGate {
    Q_OBJECT
public:
    // When an unsettled change's re-read runs: at once, or at the next change (after the login
    // was taken over, when a read now would only be refused again).
    enum class ReadAgain { Now, AtNextChange };

    // A gate for the cart controls of `page`, which becomes its parent.
    CartChangeGate(QObject* page, Reread reread);

    // How a change ended.
    enum class Outcome { Accepted, Unsettled, LoginLost };
    // Tells `gate` how its running change ended (accepted(), unsettled(), or unsettled() to read
    // at the next change after a lost login). Without a gate (its page went meanwhile) a change
    // that was not accepted has the cart count read again, so the badge follows the server.
    static void end(CartChangeGate* gate, Outcome outcome);

    // The gate of `page`, or nullptr when it has none.
    static CartChangeGate* of(const QObject* page);
    // The gate of `page`; one that re-reads the cart count (LSCartCount) when it has none yet: the
    // gate of a page that shows no lines of its own, only the count.
    static CartChangeGate* forCount(QObject* page);

    // Whether the lines are known now (ActGate::stateKnown()).
    bool linesKnown() { return stateKnown(); }
    // The running change was refused, failed, lost its answer or was cancelled.
    void unsettled(ReadAgain readAgain = ReadAgain::Now);
};
