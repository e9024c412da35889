#pragma once

#include "platform/ui/controls/ActGate.h"

#include <utility>

class ViewController;

// A page that shows orders as the server holds them (the order list, an order's detail). An order
// call whose outcome the app cannot know (the resident cancelled its wait, the server refused it,
// or its reply was lost) leaves what the page shows in doubt: the page's act gate (ActGate) has it
// read its orders again, so that each shows its real state, and lets no other order call go until
// that read has ended.
class OrderRereader {
public:
    virtual ~OrderRereader() = default;
    // Reads the orders again and shows them.
    virtual void rereadOrders() = 0;
    // The same for the act gate: `settled` is told once the read has ended.
    void rereadOrders(ActGate::Settled settled) {
        rereadEnded(false); // a read still running is replaced
        m_settled = std::move(settled);
        rereadOrders();
    }

    // The act gate of `page` when it is an OrderRereader (made on first use), else nullptr.
    static ActGate* gateOf(ViewController* page);

protected:
    // The page's read of its orders has ended, with whether it got them.
    void rereadEnded(bool read) {
        if (ActGate::Settled settled = std::exchange(m_settled, {})) settled(read);
    }

private:
    ActGate::Settled m_settled;
};
