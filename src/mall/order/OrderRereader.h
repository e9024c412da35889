#pragma once

// A page that shows orders as the server holds them (the order list, an order's detail). An order
// call whose outcome the app cannot know (the resident cancelled its wait, the server refused it,
// or its reply was lost) leaves what the page shows in doubt: the call asks the page to read its
// orders again, so that each shows its real state.
class OrderRereader {
public:
    virtual ~OrderRereader() = default;
    virtual void rereadOrders() = 0;
};
