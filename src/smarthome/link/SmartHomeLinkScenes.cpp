/*
 * Ties six page classes to scene names spelled like the classes, all under one storyboard name,
 * and then has PVMainAddAPVC register its own nib and segues.
 */
#include "SmartHomeLinkScenes.h"

#include "PVAPSearchVC.h"
#include "PVAPSetingVC.h"
#include "PVFirstApPwdVC.h"
#include "PVMainAddAPVC.h"
#include "PVNewAPSetHomePageVC.h"
#include "PVNewChangeAPSetWiFiVC.h"
#include "platform/ui/Storyboard.h"

void registerSmartHomeLinkScenes() {
    // The same text as SmartHomeNames::kStoryboard. Changing only one of them would put these
    // pages under another storyboard name than the one the smart-home pages share.
    const QString storyboard = QStringLiteral("NewSmartHomeStoryboard");
    Storyboard::registerSceneClass<PVAPSearchVC>(storyboard, QStringLiteral("PVAPSearchVC"));
    Storyboard::registerSceneClass<PVAPSetingVC>(storyboard, QStringLiteral("PVAPSetingVC"));
    Storyboard::registerSceneClass<PVNewAPSetHomePageVC>(storyboard, QStringLiteral("PVNewAPSetHomePageVC"));
    Storyboard::registerSceneClass<PVNewChangeAPSetWiFiVC>(storyboard,
                                                           QStringLiteral("PVNewChangeAPSetWiFiVC"));
    Storyboard::registerSceneClass<PVMainAddAPVC>(storyboard, QStringLiteral("PVMainAddAPVC"));
    Storyboard::registerSceneClass<PVFirstApPwdVC>(storyboard, QStringLiteral("PVFirstApPwdVC"));
    PVMainAddAPVC::registerNibAndSegues();
}
