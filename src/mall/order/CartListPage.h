#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// What a mall product list page with a cart bar offers the cart: the cart button hands the cart
// page a refresh callback that calls ReflushMallData with the e-business line summaries of the
// cart's last load ({"productId", "productQuantity", "productPrice", "shoppingCartId"}), and the
// page reloads its cart state and rows from them. The product list, the top-ten, recommendation
// and weekly pages implement it; the cart reaches them only through this interface, as they live
// in folders above it.
class CartListPage {
public:
    // The class names of the list pages the cart button gives a refresh callback to.
    static inline const QStringList kListPageClasses{
        QStringLiteral("LSSecondViewController"), QStringLiteral("LSTop10ViewController"),
        QStringLiteral("LSHeRecommendsViewController"), QStringLiteral("LSAwayWeakViewController")};

    virtual ~CartListPage() = default;
    virtual void ReflushMallData(const QVariantList& summaries) = 0;
};
