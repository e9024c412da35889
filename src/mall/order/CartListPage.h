#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The roles the mall pages above this folder take for the cart, which finds them on the stack by
// these interfaces (PageOnStack).

// The mall's product page, a merchant's page and a life-service product's page: the cart and the
// orders go back to the one on the stack before they open another.
class ProductDetailPage {
public:
    virtual ~ProductDetailPage() = default;
};
class MerchantPage {
public:
    virtual ~MerchantPage() = default;
};
class ServiceProductPage {
public:
    virtual ~ServiceProductPage() = default;
};

// A mall product list: the cart page's "去逛逛" goes back to the lowest one on the stack.
class ProductListPage {
public:
    virtual ~ProductListPage() = default;
};

// A page that shows the cart button and places the button's badge its own way.
class CartBadgePage {
public:
    virtual ~CartBadgePage() = default;
    // Where the badge goes on this page, given the button's standard place.
    virtual QPoint cartBadgeOffset(QPoint standard) const = 0;
};

// What a mall product list page with a cart bar offers the cart: the cart button hands the cart
// page a refresh callback that calls ReflushMallData with the e-business line summaries of the
// cart's last load ({"productId", "productQuantity", "productPrice", "shoppingCartId"}), and the
// page reloads its cart state and rows from them. The product list, the top-ten, recommendation
// and weekly pages implement it.
class CartListPage : public ProductListPage, public CartBadgePage {
public:
    virtual void ReflushMallData(const QVariantList& summaries) = 0;
};
