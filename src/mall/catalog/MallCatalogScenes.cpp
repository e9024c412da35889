#include "MallCatalogScenes.h"

#include "CS_containerViewController.h"
#include "LSSecondViewController.h"
#include "platform/ui/Storyboard.h"

void registerMallCatalogScenes() {
    Storyboard::registerSceneClass<LSSecondViewController>(QStringLiteral("Main"), QStringLiteral("Second"));
    Storyboard::registerSceneClass<CS_containerViewController>(QStringLiteral("CommunityService"),
                                                               QStringLiteral("CS_containerViewController"));
}
