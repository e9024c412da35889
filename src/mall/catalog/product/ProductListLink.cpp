/*
 * Creates a product list scene and pushes it on the navigation stack of the given page. Both
 * methods return without a push when the page has no stack or the scene cannot be made.
 * showSameType() also needs the scene to be an LSSecondViewController, whose flag and title it
 * sets before the push.
 */
#include "ProductListLink.h"
#include "LSSecondViewController.h"

#include "mall/catalog/MallCatalogScenes.h"
#include "platform/foundation/Foundation.h"
#include "shell/LSRequestObj.h"

#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/ViewController.h"

void ProductListLink::push(ViewController* page) {
    NavigationController* nav = page ? page->navigationController() : nullptr;
    if (!nav) return;
    ViewController* list = Storyboard::instantiate(MallCatalogScenes::kProductList);
    if (!list) return;
    list->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(list, true);
}

void ProductListLink::showSameType(ViewController* page, const QVariantMap& product) {
    NavigationController* nav = page ? page->navigationController() : nullptr;
    if (!nav) return;
    // The shared mall state is written before the list is created, as the list takes its category
    // from there.
    LSRequestObj::defaultHelper()->setProductType(
        Foundation::textOf(product.value(QStringLiteral("productTypeCode"))));
    auto* list =
        qobject_cast<LSSecondViewController*>(Storyboard::instantiate(MallCatalogScenes::kProductList));
    if (!list) return;
    list->setIsShowOtherProducts(true);
    list->setTitle(Foundation::textOf(product.value(QStringLiteral("productTypeName"))));
    list->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(list, true);
}
