#include "MallCatalogScenes.h"

#include "CS_containerViewController.h"
#include "CS_productDetViewController.h"
#include "LSSecondViewController.h"
#include "LSShopCell.h"
#include "LSShopViewController.h"
#include "LSViewBottomCell.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Storyboard.h"

void registerMallCatalogScenes() {
    Storyboard::registerSceneClass<LSSecondViewController>(QStringLiteral("Main"), QStringLiteral("Second"));
    Storyboard::registerSceneClass<CS_containerViewController>(QStringLiteral("CommunityService"),
                                                               QStringLiteral("CS_containerViewController"));
    Storyboard::registerSceneClass<CS_productDetViewController>(QStringLiteral("CommunityService"),
                                                                CS_productDetViewController::kScene);
    Storyboard::registerSceneClass<LSShopViewController>(QStringLiteral("MainStoryboard"),
                                                         LSShopViewController::kScene);
    Nib::registerNib(QLatin1String(LSViewBottomCell::kNibName),
                     [] { return LSViewBottomCell::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSShopCell::kNibName), [] { return LSShopCell::loadFromNib(); });
}
