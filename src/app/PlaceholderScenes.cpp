#include "PlaceholderScenes.h"

#include "platform/NavigationController.h"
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
                              [] { return new NavigationController(plainPage(QStringLiteral("登录"))); });
}
