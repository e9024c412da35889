#include "ShellScenes.h"

#include "LSTabBarViewController.h"
#include "LSTabbar.h"
#include "MLNavigationController.h"
#include "PVFirstViewController.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Storyboard.h"

namespace {
const QString kMain = QStringLiteral("Main");

ViewController* makeTableBar() {
    auto* tabs = new LSTabBarViewController;
    QList<ViewController*> pages;
    const QStringList roots = tabRootIdentifiers();
    for (const QString& identifier : roots) {
        ViewController* root = Storyboard::instantiate(kMain, identifier);
        if (!root) Log::write(QStringLiteral("TableBar: tab \"%1\" has no root page").arg(identifier));
        if (identifier == roots.last() && Storyboard::hasScene(kMain, kSmartHomeTabNavigation)) {
            auto* nav =
                qobject_cast<NavigationController*>(Storyboard::instantiate(kMain, kSmartHomeTabNavigation));
            if (nav) {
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

QStringList tabRootIdentifiers() {
    return {QStringLiteral("LSViewController"), QStringLiteral("LSShopGoodsViewController"),
            QStringLiteral("LSLivingViewController"), QStringLiteral("myVillageViewController")};
}

void registerShellScenes() {
    Storyboard::registerScene(kMain, QStringLiteral("TableBar"), makeTableBar);
    Nib::registerNib(QLatin1String(LSTabbar::kNibName),
                     [] { return static_cast<QWidget*>(LSTabbar::loadFromNib()); });
    PVFirstViewController::registerNibs();
}
