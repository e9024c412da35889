/*
 * Moves the custom tab bar sideways, on or off the screen, by animating its frame.
 */
#include "SmartHomeBottomBar.h"

#include "platform/ui/animation/Animation.h"
#include "platform/ui/views/Screen.h"
#include "shell/LSRequestObj.h"
#include "shell/LSTabBarViewController.h"

namespace SmartHomeBottomBar {

void slide(ViewController* page, bool in) {
    // The flag is cleared before the bar is looked up, so it changes even when the page has no bar
    // to move.
    LSRequestObj::defaultHelper()->setIsNoAnimation(false);
    auto* tabs = qobject_cast<LSTabBarViewController*>(page->tabBarController());
    QWidget* bar = tabs ? tabs->tabbarView() : nullptr;
    if (!bar) return;
    const QRect target(QPoint(in ? 0 : -Screen::width(), bar->y()), bar->size());
    Animation::animate(kSlideDuration, {Animation::frame(bar, target)});
}

} // namespace SmartHomeBottomBar
