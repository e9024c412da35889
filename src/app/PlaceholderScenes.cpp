#include "PlaceholderScenes.h"

#include "AppScenes.h"
#include "MLNavigationController.h"
#include "platform/Storyboard.h"
#include "platform/ViewController.h"

namespace {
ViewController* plainPage(const QString& title) {
    auto* page = new ViewController;
    page->setTitle(title);
    return page;
}
} // namespace

void registerPlaceholderScenes() {
    const QString main = QStringLiteral("MainStoryboard");
    // The login page's navigation controller.
    Storyboard::registerScene(main, QStringLiteral("LoginNavi"),
                              [] { return new MLNavigationController(plainPage(QStringLiteral("登录"))); });

    // The tabs' root pages (home, mall, life services, the village tab root).
    const QStringList titles{QStringLiteral("首页"), QStringLiteral("商城"), QStringLiteral("生活服务"),
                             QStringLiteral("我的小区")};
    const QStringList identifiers = tabRootIdentifiers();
    for (int index = 0; index < identifiers.size(); ++index) {
        const QString title = titles.value(index);
        Storyboard::registerScene(QStringLiteral("Main"), identifiers.at(index),
                                  [title] { return plainPage(title); });
    }
}
