#pragma once

class QLineEdit;
class QWidget;
class ViewController;

// The search box the catalogue pages put in the navigation bar as its title view: a half-
// transparent white box (screen width − 95 by 30, corner radius 15) with the magnifier and a field
// "寻找你喜欢的商品" that never takes the keyboard: a touch pushes a new product search page on
// the page's navigation stack.
//
// Object names for tests: "searchBox", "searchField".
class MallSearchBox final {
public:
    // The box, for the page's title view; its field is the box's child "searchField".
    static QWidget* make(ViewController* page);
    static QLineEdit* field(QWidget* box);
};
