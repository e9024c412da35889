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
        {"MainStoryboard", "Mall_orderListViewController", "我的订单"},
        {"MainStoryboard", "Mall_ShopCarViewController", "我的购物车"},
        {"MainStoryboard", "Mall_MyEvaluateViewController", "我的评价"},
        {"MainStoryboard", "PVKatableViewController", "我的卡券"},
        {"CommunityService", "O2O_addressListViewController", "我的收货地址"},
        {"NewSmartHomeStoryboard", "PVNewSmartHomeFirstPageVC", "智能家居"},
        {"NewSmartHomeStoryboard", "PVMainAddAPVC", "添加网关"},
        // The pages the smart-home home page leads to.
        {"NewSmartHomeStoryboard", "PVSmartHomeRoomListVC", "房间"},
        {"NewSmartHomeStoryboard", "PVNewSHRoomDeviceListTVC", "房间设备"},
        {"NewSmartHomeStoryboard", "PVNewSceneListTVC", "场景"},
        {"NewSmartHomeStoryboard", "PVNewSHAddShortCutListVC", "快捷方式"},
        {"NewSmartHomeStoryboard", "PVNewSmartHomeAddRoomVC", "添加房间"},
        {"NewSmartHomeStoryboard", "PVNewSHHandleMsgVC", "操作记录"},
    };
    for (const auto& [storyboard, identifier, title] : drawerPages)
        registerPlaceholder(QString::fromLatin1(storyboard), QString::fromLatin1(identifier),
                            QString::fromUtf8(title));
}
