#include "SceneOpener.h"

#include "platform/foundation/Log.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Window.h"
#include "shell/PVAppDelegate.h"
#include "shell/PVFirstViewController.h"

namespace {
// Containers are never pushed: they are shown as pages of their own; nor is the first-start guide,
// which the home tab presents over the tab bar, nor a pop-up (a page drawn over the one under it,
// as a panel is), which a page presents.
bool isPushable(ViewController* page) {
    return !qobject_cast<NavigationController*>(page) && !qobject_cast<TabBarController*>(page) &&
           !qobject_cast<PVFirstViewController*>(page) &&
           page->modalPresentationStyle() == ViewController::ModalPresentationStyle::FullScreen;
}
} // namespace

namespace SceneOpener {

QString name(const QString& storyboard, const QString& identifier) {
    return storyboard + QLatin1Char('/') + identifier;
}

ViewController* open(const QString& storyboard, const QString& identifier) {
    PVAppDelegate* app = PVAppDelegate::shared();
    ViewController* root = app->window() ? app->window()->rootViewController() : nullptr;
    if (!root) {
        Log::write(QStringLiteral("open %1: the app shows no page to open it over")
                       .arg(name(storyboard, identifier)));
        return nullptr;
    }
    ViewController* page = Storyboard::instantiate(storyboard, identifier);
    if (!page) return nullptr; // the storyboard logged why

    // The first-launch guide is the home tab's own welcome, not a page to open the scene over:
    // the scene goes where it would without it, and the guide is closed as its button closes it.
    // A page pushed goes in first, so that it is what comes on screen when the guide goes (the
    // home tab's own appearance, and what it pushes then, waits until the home tab shows again).
    ViewController* presented = root->presentedViewController();
    auto* guide = qobject_cast<PVFirstViewController*>(presented);
    NavigationController* navigation = app->selectedNavigationController();
    const bool pushed = navigation && isPushable(page) && (!presented || guide);
    if (pushed) navigation->pushViewController(page, false);
    if (guide) guide->gotoMainView();
    if (!pushed) root->presentViewController(page, false);
    return page;
}

} // namespace SceneOpener
