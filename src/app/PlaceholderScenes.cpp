#include "PlaceholderScenes.h"

#include "platform/ui/Storyboard.h"
#include "shell/PlaceholderPage.h"
#include "shell/ShellScenes.h"

#include <tuple>

namespace {
void registerPlaceholder(const QString& storyboard, const QString& identifier, const QString& title) {
    Storyboard::registerScene(storyboard, identifier,
                              [identifier, title] { return new PlaceholderPage(identifier, title); });
}
} // namespace

void registerPlaceholderScenes() {
    // The tabs' root pages (home, mall, life services, the village tab root).
    const QStringList titles{QStringLiteral("首页"), QStringLiteral("商城"), QStringLiteral("生活服务"),
                             QStringLiteral("我的小区")};
    const QStringList identifiers = tabRootIdentifiers();
    for (int index = 0; index < identifiers.size(); ++index)
        registerPlaceholder(QStringLiteral("Main"), identifiers.at(index), titles.value(index));

    // The pages of the user-centre drawer's menu and of the title bar's product button.
    const std::tuple<const char*, const char*, const char*> drawerPages[] = {
        {"NewSmartHomeStoryboard", "PVNewSmartHomeFirstPageVC", "智能家居"},
    };
    for (const auto& [storyboard, identifier, title] : drawerPages)
        registerPlaceholder(QString::fromLatin1(storyboard), QString::fromLatin1(identifier),
                            QString::fromUtf8(title));
}
