#include "MallOrderScenes.h"

#include "LSReceiptController.h"
#include "LSCurrentBuyViewController.h"
#include "Mall_ShopCarViewController.h"
#include "Mall_orderListViewController.h"
#include "newSubmitOrderViewController.h"
#include "platform/ui/Storyboard.h"

void registerMallOrderScenes() {
    const QString main = QStringLiteral("MainStoryboard");
    Storyboard::registerSceneClass<Mall_orderListViewController>(main,
                                                                 Mall_orderListViewController::kIdentifier);
    Storyboard::registerSceneClass<LSReceiptController>(QStringLiteral("Main"),
                                                        LSReceiptController::kIdentifier);
    Storyboard::registerSceneClass<Mall_ShopCarViewController>(main, Mall_ShopCarViewController::kIdentifier);
    Storyboard::registerSceneClass<LSCurrentBuyViewController>(main,
                                                               QStringLiteral("LSCurrentBuyViewController"));
    Storyboard::registerSceneClass<newSubmitOrderViewController>(
        main, QStringLiteral("newSubmitOrderViewController"));
}
