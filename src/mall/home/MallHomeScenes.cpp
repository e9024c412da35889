#include "MallHomeScenes.h"

#include "LSLivingViewController.h"
#include "LSShopGoodsViewController.h"
#include "LSViewController.h"
#include "platform/ui/Storyboard.h"

void registerMallHomeScenes() {
    Storyboard::registerSceneClass<LSViewController>(QStringLiteral("Main"),
                                                     QStringLiteral("LSViewController"));
    Storyboard::registerSceneClass<LSShopGoodsViewController>(QStringLiteral("Main"),
                                                              QStringLiteral("LSShopGoodsViewController"));
    Storyboard::registerSceneClass<LSLivingViewController>(QStringLiteral("Main"),
                                                           QStringLiteral("LSLivingViewController"));
}
