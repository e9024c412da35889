/*
 * Ties the scene names of the gateway pages to the classes that implement them, one class for each
 * name.
 */
#include "SmartHomeLinkScenes.h"

#include "PVAPSearchVC.h"
#include "PVAPSetingVC.h"
#include "PVFirstApPwdVC.h"
#include "PVMainAddAPVC.h"
#include "PVNewAPSetHomePageVC.h"
#include "PVNewChangeAPSetWiFiVC.h"
#include "platform/ui/navigation/Storyboard.h"

void registerSmartHomeLinkScenes() {
    using namespace SmartHomeLinkScenes;
    Storyboard::registerSceneClass<PVAPSearchVC>(kApSearch);
    Storyboard::registerSceneClass<PVAPSetingVC>(kApSetting);
    Storyboard::registerSceneClass<PVNewAPSetHomePageVC>(kApSetHome);
    Storyboard::registerSceneClass<PVNewChangeAPSetWiFiVC>(kApChangeWifi);
    Storyboard::registerSceneClass<PVMainAddAPVC>(kAddGateway);
    Storyboard::registerSceneClass<PVFirstApPwdVC>(kFirstLogin);
    // The add-gateway page has a nib and segues to register besides its scene class; the other
    // five need only the class.
    PVMainAddAPVC::registerNibAndSegues();
}
