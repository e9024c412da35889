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
#include "platform/ui/Storyboard.h"
#include "platform/ui/StoryboardSegue.h"

namespace {
const QString kStoryboard = QStringLiteral("NewSmartHomeStoryboard");
} // namespace

void registerSmartHomeDeviceScenes() {
    Storyboard::registerSceneClass<PVNewAirConditionVC>(kStoryboard, QStringLiteral("PVNewAirConditionVC"));
    Storyboard::registerSceneClass<PVNewTVControlVC>(kStoryboard, QStringLiteral("PVNewTVControlVC"));
    Storyboard::registerSceneClass<PVNewJidingBoxVC>(kStoryboard, QStringLiteral("PVNewJidingBoxVC"));
    Storyboard::registerSceneClass<PVNewInfradeDeviceVC>(kStoryboard, QStringLiteral("PVNewInfradeDeviceVC"));
    Storyboard::registerSceneClass<PVCurtainVC>(kStoryboard, QStringLiteral("PVCurtainVC"));
    Storyboard::registerSceneClass<PVNewSensorSetCodeVC>(kStoryboard, QStringLiteral("PVNewSensorSetCodeVC"));
    Storyboard::registerSceneClass<PVNewSensorSetCodeSecondVC>(kStoryboard,
                                                               QStringLiteral("PVNewSensorSetCodeSecondVC"));
    StoryboardSegue::registerSegue(PVNewSensorSetCodeVC::kSecondStepSegue, kStoryboard,
                                   QStringLiteral("PVNewSensorSetCodeSecondVC"));
    Storyboard::registerSceneClass<PVNewAnFangDeviceListVC>(kStoryboard,
                                                            QStringLiteral("PVNewAnFangDeviceListVC"));
    Storyboard::registerSceneClass<PVNewSHAddAnFangDeviceVC>(kStoryboard,
                                                             QStringLiteral("PVNewSHAddAnFangDeviceVC"));
    PVNewAnFangDeviceListVC::registerSegues();
    // The camera's screens.
    Storyboard::registerSceneClass<PVVNewCamraAddGetDeviceVC>(kStoryboard,
                                                              QStringLiteral("PVVNewCamraAddGetDeviceVC"));
    Storyboard::registerSceneClass<PVNewCamraAddWiFiVC>(kStoryboard, QStringLiteral("PVNewCamraAddWiFiVC"));
    Storyboard::registerSceneClass<PVNewCamraAddOverVC>(kStoryboard, QStringLiteral("PVNewCamraAddOverVC"));
    Storyboard::registerSceneClass<PVNewCamaraHelpVC>(kStoryboard, QStringLiteral("PVNewCamaraHelpVC"));
    Storyboard::registerSceneClass<PVNewCamraShowVC>(kStoryboard, QStringLiteral("PVNewCamraShowVC"));
    Storyboard::registerSceneClass<PVNewCamraSetVc>(kStoryboard, QStringLiteral("PVNewCamraSetVc"));
    Storyboard::registerSceneClass<PVNewCamaraSecurityVC>(kStoryboard,
                                                          QStringLiteral("PVNewCamaraSecurityVC"));
    Storyboard::registerSceneClass<PVNewCamaraSecurityLingminDuVC>(
        kStoryboard, QStringLiteral("PVNewCamaraSecurityLingminDuVC"));
    Storyboard::registerSceneClass<PVNewCamaraSecurityAlarmTimeVC>(
        kStoryboard, QStringLiteral("PVNewCamaraSecurityAlarmTimeVC"));
    Storyboard::registerSceneClass<PVNewCamaraSetAutoVC>(kStoryboard, QStringLiteral("PVNewCamaraSetAutoVC"));
    Storyboard::registerSceneClass<PVNewCamaraSetDeviceMsgVC>(kStoryboard,
                                                              QStringLiteral("PVNewCamaraSetDeviceMsgVC"));
    Storyboard::registerSceneClass<PVNewCamaraSetDeviceNameVC>(kStoryboard,
                                                               QStringLiteral("PVNewCamaraSetDeviceNameVC"));
    Storyboard::registerSceneClass<PVNewCamaraMesageVC>(kStoryboard, QStringLiteral("PVNewCamaraMesageVC"));
}
