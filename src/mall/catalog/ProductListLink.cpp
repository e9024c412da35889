/*
 * Pushes a new product list, or does nothing when the page is null, has no navigation stack or the
 * scene cannot be made.
 */
#include "ProductListLink.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"

void ProductListLink::push(ViewController* page) {
    NavigationController* nav = page ? page->navigationController() : nullptr;
    if (!nav) return;
    ViewController* list = Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("Second"));
    if (!list) return;
    list->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(list, true);
}
