#include "SceneOpener.h"

#include "platform/foundation/Log.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/TabBarController.h"
#include "platform/ui/views/Window.h"
#include "shell/PVAppDelegate.h"

namespace {
// Containers are never pushed: they are shown as pages of their own.
bool isPushable(ViewController* page) {
    return !qobject_cast<NavigationController*>(page) && !qobject_cast<TabBarController*>(page);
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

    NavigationController* navigation = app->selectedNavigationController();
    if (navigation && isPushable(page) && !root->presentedViewController())
        navigation->pushViewController(page, false);
    else
        root->presentViewController(page, false);
    return page;
}

} // namespace SceneOpener
