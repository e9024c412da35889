#include "PairingReturn.h"

#include "platform/ui/navigation/NavigationController.h"

namespace PairingReturn {

QList<ViewController*> pagesOf(const ViewController* page, const char* className) {
    NavigationController* nav = page ? page->navigationController() : nullptr;
    QList<ViewController*> pages;
    if (!nav) return pages;
    for (ViewController* candidate : nav->viewControllers())
        if (candidate->inherits(className)) pages << candidate;
    return pages;
}

bool popBackTo(ViewController* page, const char* className) {
    NavigationController* nav = page ? page->navigationController() : nullptr;
    const QList<ViewController*> targets = pagesOf(page, className);
    if (!nav || !nav->isOnTop(page)) return !targets.isEmpty();
    // Once popped to the first, the others above it are gone: popping to them again does nothing.
    for (ViewController* target : targets)
        if (nav->viewControllers().contains(target)) nav->popToViewController(target, true);
    return !targets.isEmpty();
}

void backOnePage(ViewController* page) {
    NavigationController* nav = page ? page->navigationController() : nullptr;
    if (!nav || !nav->isOnTop(page)) return;
    const QList<ViewController*> stack = nav->viewControllers();
    const qsizetype index = stack.indexOf(page);
    if (index <= 0) return;
    nav->popToViewController(stack.at(index - 1), true);
}

bool popBelow(ViewController* page, const char* className) {
    NavigationController* nav = page ? page->navigationController() : nullptr;
    const QList<ViewController*> targets = pagesOf(page, className);
    if (!nav || !nav->isOnTop(page) || targets.isEmpty()) return !targets.isEmpty();
    const qsizetype index = nav->viewControllers().indexOf(targets.first());
    if (index > 0) nav->popToViewController(nav->viewControllers().at(index - 1), true);
    return true;
}

} // namespace PairingReturn
