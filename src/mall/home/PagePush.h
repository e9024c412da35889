#pragma once

class ViewController;

// How the mall home's pages open another page: pushed animated on the navigation stack of the page
// that hosts them, the bottom bar hidden when asked; a host on no stack drops the page unopened.
class PagePush final {
public:
    static void onStackOf(ViewController* host, ViewController* page, bool hidesBottomBar = false);
};
