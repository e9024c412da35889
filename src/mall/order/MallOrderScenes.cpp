/*
 * Binds six scene names to the view controller classes that build their pages; the names come
 * partly from SharedScenes and partly from MallOrderScenes.
 */
#include "MallOrderScenes.h"

#include "LSCurrentBuyViewController.h"
#include "LSReceiptController.h"
#include "Mall_ShopCarViewController.h"
#include "Mall_cancleOrderAlert.h"
#include "Mall_orderListViewController.h"
#include "newSubmitOrderViewController.h"
#include "platform/ui/navigation/Storyboard.h"

void registerMallOrderScenes() {
    // The order list and the cart take their names from SharedScenes, so MallOrderScenes::all()
    // does not list them.
    Storyboard::registerSceneClass<Mall_orderListViewController>(SharedScenes::kOrderList);
    Storyboard::registerSceneClass<LSReceiptController>(MallOrderScenes::kReceipt);
    Storyboard::registerSceneClass<Mall_ShopCarViewController>(SharedScenes::kShoppingCart);
    Storyboard::registerSceneClass<LSCurrentBuyViewController>(MallOrderScenes::kCurrentBuy);
    Storyboard::registerSceneClass<newSubmitOrderViewController>(MallOrderScenes::kSubmitOrder);
    // A panel of its own, not the shared one: whoever opens the scene owns what it makes.
    Storyboard::registerSceneClass<Mall_cancleOrderAlert>(MallOrderScenes::kCancelReason);
}
