/*
 * Connects scene names to the page classes that implement them, so that other code can open a page
 * by name, as the camera's hotspot step does with kCameraWifi. Panels, the pairing page and the
 * sensor list are registered under names from SharedScenes; the remaining pages use the names
 * declared in this module's header. Segues are registered along with the scenes, partly here and
 * partly by the sensor list itself. The function has to run before a page is asked for by one of
 * these names.
 */
#include "SmartHomeDeviceScenes.h"

#include "PVCurtainVC.h"
#include "PVNewAirConditionVC.h"
#include "PVNewAnFangDeviceListVC.h"
#include "PVNewCamaraHelpVC.h"
#include "PVNewCamaraMesageVC.h"
#include "PVNewCamaraSecurityAlarmTimeVC.h"
#include "PVNewCamaraSecurityLingminDuVC.h"
#include "PVNewCamaraSecurityVC.h"
#include "PVNewCamaraSetAutoVC.h"
#include "PVNewCamaraSetDeviceMsgVC.h"
#include "PVNewCamaraSetDeviceNameVC.h"
#include "PVNewCamraAddOverVC.h"
#include "PVNewCamraAddWiFiVC.h"
#include "PVNewCamraSetVc.h"
#include "PVNewCamraShowVC.h"
#include "PVNewInfradeDeviceVC.h"
#include "PVNewJidingBoxVC.h"
#include "PVNewSHAddAnFangDeviceVC.h"
#include "PVNewSensorSetCodeSecondVC.h"
#include "PVNewSensorSetCodeVC.h"
#include "PVNewTVControlVC.h"
#include "PVVNewCamraAddGetDeviceVC.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/StoryboardSegue.h"

void registerSmartHomeDeviceScenes() {
    using namespace SmartHomeDeviceScenes;
    // The template argument is the class and the function argument the name. Nothing ties the two
    // together at compile time beyond this line, so a mismatched pair would still compile if both
    // are valid pages.
    Storyboard::registerSceneClass<PVNewAirConditionVC>(SharedScenes::kAirConditionPanel);
    Storyboard::registerSceneClass<PVNewTVControlVC>(SharedScenes::kTvPanel);
    Storyboard::registerSceneClass<PVNewJidingBoxVC>(SharedScenes::kSetTopBoxPanel);
    Storyboard::registerSceneClass<PVNewInfradeDeviceVC>(SharedScenes::kInfraredPanel);
    Storyboard::registerSceneClass<PVCurtainVC>(SharedScenes::kCurtainPanel);
    Storyboard::registerSceneClass<PVNewSensorSetCodeVC>(SharedScenes::kPairing);
    Storyboard::registerSceneClass<PVNewSensorSetCodeSecondVC>(kPairingSecondStep);
    // Links the identifier that the pairing page declares to the second step's scene, registered
    // just above. The identifier is taken from the page's own constant, so both sides keep the
    // same text.
    StoryboardSegue::registerSegue(PVNewSensorSetCodeVC::kSecondStepSegue, kPairingSecondStep);
    Storyboard::registerSceneClass<PVNewAnFangDeviceListVC>(SharedScenes::kAnFangDeviceList);
    Storyboard::registerSceneClass<PVNewSHAddAnFangDeviceVC>(kAnFangEditor);
    // The sensor list keeps its segue identifiers to itself and registers them through its own
    // static method; leaving out this call would leave those segues unregistered.
    PVNewAnFangDeviceListVC::registerSegues();
    // The camera's screens.
    Storyboard::registerSceneClass<PVVNewCamraAddGetDeviceVC>(kCameraAdd);
    // The hotspot step's Next button opens this scene by name.
    Storyboard::registerSceneClass<PVNewCamraAddWiFiVC>(kCameraWifi);
    Storyboard::registerSceneClass<PVNewCamraAddOverVC>(kCameraAdded);
    Storyboard::registerSceneClass<PVNewCamaraHelpVC>(kCameraHelp);
    Storyboard::registerSceneClass<PVNewCamraShowVC>(kCameraShow);
    Storyboard::registerSceneClass<PVNewCamraSetVc>(kCameraSettings);
    Storyboard::registerSceneClass<PVNewCamaraSecurityVC>(kCameraSecurity);
    Storyboard::registerSceneClass<PVNewCamaraSecurityLingminDuVC>(kCameraSensitivity);
    Storyboard::registerSceneClass<PVNewCamaraSecurityAlarmTimeVC>(kCameraAlarmTime);
    Storyboard::registerSceneClass<PVNewCamaraSetAutoVC>(kCameraAuto);
    Storyboard::registerSceneClass<PVNewCamaraSetDeviceMsgVC>(kCameraDeviceInfo);
    Storyboard::registerSceneClass<PVNewCamaraSetDeviceNameVC>(kCameraDeviceName);
    Storyboard::registerSceneClass<PVNewCamaraMesageVC>(kCameraMessages);
}
