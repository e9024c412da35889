#include "MallHomeScenes.h"

#include "LSAdViewController.h"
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
    // Made by name by the pages below the mall, which set "advertiseUrl" and the title.
    Storyboard::registerSceneClass<LSAdViewController>(QStringLiteral("MainStoryboard"),
                                                       QStringLiteral("LSAdViewController"));
}
