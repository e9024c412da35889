/*
 * Takes over `page`: it ends up on the host's stack or, without a host or a stack, deleted, so
 * callers must not rely on it afterwards.
 */
#include "PagePush.h"

#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/ViewController.h"

void PagePush::onStackOf(ViewController* host, ViewController* page, bool hidesBottomBar) {
    if (!page) return;
    if (hidesBottomBar) page->setHidesBottomBarWhenPushed(true);
    if (NavigationController* nav = host ? host->navigationController() : nullptr)
        nav->pushViewController(page, true);
    else
        delete page;
}
