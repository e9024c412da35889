/*
 * Switches the navigation bar, the status bar and the title between a see-through and a solid
 * look. applyForOffset works the look out from the offset alone and keeps no state, so it can be
 * called for each scroll step, and restoreUnlessTab undoes it when the page leaves. Both find the
 * bar through the page's navigation controller, so the page must still be on a stack for the bar
 * to change.
 */
#include "MallBarLook.h"

#include "platform/ui/navigation/NavigationBar.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Image.h"
#include "platform/ui/views/StatusBar.h"
#include "platform/ui/views/Tag.h"
#include "platform/ui/views/Window.h"
#include "shell/LSTabBarViewController.h"
#include "shell/PVAppDelegate.h"
#include "shell/PVCustomTitleView.h"

namespace MallBarLook {

QColor accentColor() {
    return QColor::fromRgbF(1.0f, 0.753f, 0.0f);
}

void applyForOffset(ViewController* page, double y, PVCustomTitleView* titleView) {
    NavigationController* nav = page->navigationController();
    if (!nav) return;
    NavigationBar* bar = nav->navigationBar();
    QColor overlay = accentColor();
    if (y > 0) {
        // An offset of 16 gives alpha 0.5 and light text; from 32 on the alpha is held at 1 and
        // the text turns dark.
        const double alpha = qMin(1.0, y / 32);
        StatusBar::shared()->setStyle(alpha < 1 ? StatusBar::Style::LightContent : StatusBar::Style::Default);
        if (titleView) titleView->changeTitleStyleWithBool(alpha < 1);
        overlay.setAlphaF(static_cast<float>(alpha));
        bar->setOverlayColor(overlay);
        bar->setBackgroundImage(QPixmap());
        return;
    }
    if (titleView) titleView->changeTitleStyleWithBool(true);
    overlay.setAlphaF(0);
    bar->setOverlayColor(overlay);
    bar->setBackgroundImage(Image::named(QStringLiteral("index_navigationBar")));
}

void restoreUnlessTab(ViewController* page, int keepForTab, PVCustomTitleView* titleView) {
    Window* window = PVAppDelegate::shared()->window();
    // Without a window, with another kind of root page or with no selected button, tabs or its
    // button is null and the look is reset.
    auto* tabs = window ? qobject_cast<LSTabBarViewController*>(window->rootViewController()) : nullptr;
    if (tabs && tabs->selectedButton() && Tag::of(tabs->selectedButton()) == keepForTab) return;
    StatusBar::shared()->setStyle(StatusBar::Style::Default);
    if (titleView) titleView->changeTitleStyleWithBool(false);
    // Off a stack there is no bar to reset, but the shared status bar has already been put back
    // above.
    if (NavigationController* nav = page->navigationController()) {
        nav->navigationBar()->resetOverlay();
        nav->navigationBar()->setTranslucent(false);
    }
}

} // namespace MallBarLook
