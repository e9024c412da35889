#pragma once

// The role of a mall page above this folder that the product page's back returns to, besides the
// product lists (ProductListPage), the search's empty result and the cart: the advert page and the
// mall home, which open products (PageOnStack).
class ProductReturnPage {
public:
    virtual ~ProductReturnPage() = default;
};
