#pragma once

class ViewController;

// How the home and mall tabs' pages open another page: pushed animated on the navigation stack of the page
// that hosts them, the bottom bar hidden when asked; a host on no stack drops the page unopened.
class PagePush final {
public:
    static void onStackOf(ViewController* host, ViewController* page, bool hidesBottomBar = false);
};
