#include "MallOrderScenes.h"

#include "LSReceiptController.h"
#include "Mall_orderListViewController.h"
#include "platform/ui/Storyboard.h"

void registerMallOrderScenes() {
    Storyboard::registerSceneClass<Mall_orderListViewController>(QStringLiteral("MainStoryboard"),
                                                                 Mall_orderListViewController::kIdentifier);
    Storyboard::registerSceneClass<LSReceiptController>(QStringLiteral("Main"),
                                                        LSReceiptController::kIdentifier);
}
