#pragma once

#include <QVariantMap>

class ViewController;

// The category pages' way to the product list: a new "Second" of "Main", with the bottom bar hidden,
// pushed animated on the page's navigation stack. The list reads its category from the mall state
// (LSRequestObj), which the page set before.
class ProductListLink final {
public:
    static void push(ViewController* page);
    // "查看同类商品": the list of the product's type ("productTypeCode"), titled with its
    // "productTypeName", marked as showing similar goods.
    static void showSameType(ViewController* page, const QVariantMap& product);
};
