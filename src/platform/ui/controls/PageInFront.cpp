/*
 * Finds the front page by walking down from the key window's root controller, and answers the
 * other questions from that walk. shows() climbs from a page to see whether it meets the front
 * one, covered() climbs to the root to tell a hidden page from a detached one, and after() checks
 * shows() when its time comes. The same answers are handed to ReplyAsker during static
 * initialisation.
 */
#include "platform/ui/controls/PageInFront.h"

#include "platform/foundation/ReplyAsker.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/controls/AlertController.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Window.h"

#include <QPointer>

namespace {
// Requests are asked from the page in front, and a reply knows whether its page was covered.
[[maybe_unused]] const bool g_pagesKnown = [] {
    ReplyAsker::setPages([]() -> QObject* { return PageInFront::page(); },
                         [](const QObject* asker) {
                             // An asker that is no ViewController casts to null, which covered()
                             // answers with false.
                             return PageInFront::covered(qobject_cast<const ViewController*>(asker));
                         });
    return true;
}();
} // namespace

namespace PageInFront {

ViewController* page() {
    Window* window = Window::keyWindow();
    ViewController* page = window ? window->rootViewController() : nullptr;
    // A presented page goes before a container's own content. With a tab bar as root whose
    // selected tab is a navigation stack, the walk goes tab bar, stack, top page, and stops there.
    while (page) {
        ViewController* presented = page->presentedViewController();
        if (presented && !qobject_cast<AlertController*>(presented)) {
            page = presented;
        } else if (auto* navigation = qobject_cast<NavigationController*>(page);
                   navigation && navigation->topViewController()) {
            page = navigation->topViewController();
        } else if (auto* tabs = qobject_cast<TabBarController*>(page);
                   tabs && tabs->selectedViewController()) {
            page = tabs->selectedViewController();
        } else {
            break;
        }
    }
    return page;
}

bool shows(const ViewController* shown) {
    const ViewController* front = page();
    for (const ViewController* up = shown; up && front; up = up->parentViewController())
        if (up == front) return true;
    return false;
}

bool covered(const ViewController* page) {
    Window* window = Window::keyWindow();
    if (!page || !window || shows(page)) return false;
    const ViewController* root = page;
    for (;;) {
        // Parents are followed before presenters, since a page inside a presented stack reaches
        // its presenter through that stack.
        if (ViewController* parent = root->parentViewController())
            root = parent;
        else if (ViewController* presenting = root->presentingViewController())
            root = presenting;
        else
            break;
    }
    return root == window->rootViewController();
}

void after(double seconds, ViewController* page, std::function<void()> act) {
    QPointer<ViewController> asking(page);
    Timer::after(seconds, page, [asking, act = std::move(act)] {
        if (asking && shows(asking)) act();
    });
}

} // namespace PageInFront
