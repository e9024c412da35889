#include "MallHomeScenes.h"

#include "LSViewController.h"
#include "platform/ui/Storyboard.h"

void registerMallHomeScenes() {
    Storyboard::registerSceneClass<LSViewController>(QStringLiteral("Main"),
                                                     QStringLiteral("LSViewController"));
}
