#pragma once

#include <QObject>
#include <functional>

class ViewController;

// The navigation-bar buttons that mall pages (and any other page) put up with one call: the back
// button at the bar's left edge, and at the right a "登录" button or a cart button.
//
// The logged-in test is the user default "isLogin". `login` presents the login pages ("LoginNavi"
// of "MainStoryboard") over the page. A page that shows the cart button passes its own cart
// action to showLoginOrCart(); without one the button does nothing for a logged-in user.
//
// Object names for tests: "backBarBtn", "loginBarBtn", "cartBarBtn".
class PopCancel final {
public:
    static constexpr int kLoginButtonTag = 100000;
    static constexpr int kBackSpace = -20; // pulls the back button to the screen's edge

    // The back button (44 × 20, "backBarBtn") after a -20 fixed space as the left items; it goes
    // back from the page (ViewController::navigateBack), and the page's way back becomes: a pop to
    // the stack's root page when `toRoot`, else the page's own `popover` when it gives one, else a
    // pop of one page. The drag back takes the same way.
    static void initPopToViewcontroller(ViewController* page, bool toRoot,
                                        std::function<void()> popover = {});
    static void popoverControllered(ViewController* page, QObject* sender = nullptr);
    static void popToRootControllered(ViewController* page, QObject* sender = nullptr);
    // Logged in: no right item; otherwise a 40 × 40 "登录" button (tag 100000) that runs login().
    static void showLoginOrUserName(ViewController* page);
    // A 20 × 40 "cartWhite" button as the right item: a tap runs `pushToCart` when logged in at the
    // time of the call, else login().
    static void showLoginOrCart(ViewController* page, std::function<void()> pushToCart = {});
    // The cart action of a page without its own: nothing.
    static void pushToCart(ViewController* page, QObject* sender = nullptr);
    static void login(ViewController* page);
};
