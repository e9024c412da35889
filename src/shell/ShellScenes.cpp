/*
 * Registers factories for the shell's scenes and nibs; the pages themselves are made later, when a
 * scene is instantiated. The tab bar's factory in turn instantiates the root pages by name, so
 * those scenes must be registered before the tab bar is made, though not before this registration
 * runs.
 */
#include "ShellScenes.h"

#include "LSTabBarViewController.h"
#include "LSTabbar.h"
#include "MLNavigationController.h"
#include "PVFirstViewController.h"
#include "platform/foundation/Log.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Nib.h"

namespace {
ViewController* makeTableBar() {
    auto* tabs = new LSTabBarViewController;
    QList<ViewController*> pages;
    const QList<SceneName> roots = ShellScenes::tabRoots();
    for (const SceneName& scene : roots) {
        ViewController* root = Storyboard::instantiate(scene);
        if (!root) Log::write(QStringLiteral("TableBar: tab \"%1\" has no root page").arg(scene.identifier));
        // The last tab prefers a registered navigation scene. If that scene doesn't yield a
        // NavigationController, control falls through to the plain one below, so the tab keeps its
        // place in the order.
        if (scene == roots.last() && Storyboard::hasScene(SharedScenes::kSmartHomeTabNavigation)) {
            auto* nav = qobject_cast<NavigationController*>(
                Storyboard::instantiate(SharedScenes::kSmartHomeTabNavigation));
            if (nav) {
                // A missing root page leaves this controller with the pages it came with.
                if (root) nav->setViewControllers({root});
                pages.append(nav);
                continue;
            }
        }
        pages.append(new MLNavigationController(root));
    }
    tabs->setViewControllers(pages);
    return tabs;
}
} // namespace

void registerShellScenes() {
    Storyboard::registerScene(ShellScenes::kTableBar, makeTableBar);
    Storyboard::registerScene(ShellScenes::kFirstGuide, [] {
        return new PVFirstViewController(PVFirstViewController::nibNameForScreen());
    });
    Nib::registerNib(QLatin1String(LSTabbar::kNibName),
                     [] { return static_cast<QWidget*>(LSTabbar::loadFromNib()); });
    PVFirstViewController::registerNibs();
}
