#pragma once

class ViewController;

// The category pages' way to the product list: a new "Second" of "Main", with the bottom bar hidden,
// pushed animated on the page's navigation stack. The list reads its category from the mall state
// (LSRequestObj), which the page set before.
class ProductListLink final {
public:
    static void push(ViewController* page);
};
