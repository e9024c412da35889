#pragma once

#include "app/AppScenes.h"
#include "mall/home/LSShopGoodsViewController.h"
#include "platform/app/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/views/Window.h"
#include "shell/MLNavigationController.h"
#include "shell/PVAppDelegate.h"
#include "sim/mall/MallApiServerSim.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "support/RoleSimFixture.h"

#include <QVariantMap>

// The mall API server's path of the adverts and templates.
inline const QString kAdvertsPath = QStringLiteral("advertisements");

// The mall tab's root page in the app's window, village 101 chosen, the mall API server on
// loopback; scripts go in before open().
struct MallHome {
    RoleSimFixture<MallApiServerSim> mall{EndpointTable::Server::MallApi};
    Window* window = nullptr;
    LSShopGoodsViewController* page = nullptr;

    MallHome() {
        static const bool registered = (registerAllScenes(), true);
        Q_UNUSED(registered);
        UserInfoHelper::share()->saveSelectVillageDic(
            {{"vid", "101"}, {"des", "栖木花园"}, {"lat", QString()}, {"lng", QString()}});
        UserDefaults::standardUserDefaults()->setObject(Bundle::mainBundle()->shortVersionString(),
                                                        UserDefaultsKeys::LoginMsg);
    }
    void open() {
        window = new Window;
        PVAppDelegate::shared()->setWindow(window);
        page = new LSShopGoodsViewController;
        window->setRootViewController(new MLNavigationController(page));
        window->show();
        page->loadViewIfNeeded();
    }
    ~MallHome() { delete window; }
    MallHome(const MallHome&) = delete;
    MallHome& operator=(const MallHome&) = delete;

    NavigationController* nav() const { return page->navigationController(); }
    // The page pushed on top of the mall home, or nullptr.
    template <class T> T* pushed() const { return qobject_cast<T*>(nav()->topViewController()); }
};

// A template tile that opens a product page for `productId`.
inline QVariantMap detailTile(const QVariant& sequence, const QString& name, const QString& productId) {
    QVariantMap tile{{"productName", name},
                     {"productSubtitle", QString(name + "副标题")},
                     {"templateContentImage", "/t.png"},
                     {"redirectType", "DETAIL"},
                     {"productId", productId}};
    if (sequence.isValid()) tile.insert("sequence", sequence);
    return tile;
}
