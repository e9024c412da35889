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
#include "smarthome/link/SmartHomeNames.h"

void registerSmartHomeDeviceScenes() {
    Storyboard::registerSceneClass<PVNewAirConditionVC>(SmartHomeNames::kStoryboard,
                                                        QStringLiteral("PVNewAirConditionVC"));
    Storyboard::registerSceneClass<PVNewTVControlVC>(SmartHomeNames::kStoryboard,
                                                     QStringLiteral("PVNewTVControlVC"));
    Storyboard::registerSceneClass<PVNewJidingBoxVC>(SmartHomeNames::kStoryboard,
                                                     QStringLiteral("PVNewJidingBoxVC"));
    Storyboard::registerSceneClass<PVNewInfradeDeviceVC>(SmartHomeNames::kStoryboard,
                                                         QStringLiteral("PVNewInfradeDeviceVC"));
    Storyboard::registerSceneClass<PVCurtainVC>(SmartHomeNames::kStoryboard, QStringLiteral("PVCurtainVC"));
    Storyboard::registerSceneClass<PVNewSensorSetCodeVC>(SmartHomeNames::kStoryboard,
                                                         QStringLiteral("PVNewSensorSetCodeVC"));
    Storyboard::registerSceneClass<PVNewSensorSetCodeSecondVC>(SmartHomeNames::kStoryboard,
                                                               QStringLiteral("PVNewSensorSetCodeSecondVC"));
    StoryboardSegue::registerSegue(PVNewSensorSetCodeVC::kSecondStepSegue, SmartHomeNames::kStoryboard,
                                   QStringLiteral("PVNewSensorSetCodeSecondVC"));
    Storyboard::registerSceneClass<PVNewAnFangDeviceListVC>(SmartHomeNames::kStoryboard,
                                                            QStringLiteral("PVNewAnFangDeviceListVC"));
    Storyboard::registerSceneClass<PVNewSHAddAnFangDeviceVC>(SmartHomeNames::kStoryboard,
                                                             QStringLiteral("PVNewSHAddAnFangDeviceVC"));
    PVNewAnFangDeviceListVC::registerSegues();
    // The camera's screens.
    Storyboard::registerSceneClass<PVVNewCamraAddGetDeviceVC>(SmartHomeNames::kStoryboard,
                                                              QStringLiteral("PVVNewCamraAddGetDeviceVC"));
    Storyboard::registerSceneClass<PVNewCamraAddWiFiVC>(SmartHomeNames::kStoryboard,
                                                        QStringLiteral("PVNewCamraAddWiFiVC"));
    Storyboard::registerSceneClass<PVNewCamraAddOverVC>(SmartHomeNames::kStoryboard,
                                                        QStringLiteral("PVNewCamraAddOverVC"));
    Storyboard::registerSceneClass<PVNewCamaraHelpVC>(SmartHomeNames::kStoryboard,
                                                      QStringLiteral("PVNewCamaraHelpVC"));
    Storyboard::registerSceneClass<PVNewCamraShowVC>(SmartHomeNames::kStoryboard,
                                                     QStringLiteral("PVNewCamraShowVC"));
    Storyboard::registerSceneClass<PVNewCamraSetVc>(SmartHomeNames::kStoryboard,
                                                    QStringLiteral("PVNewCamraSetVc"));
    Storyboard::registerSceneClass<PVNewCamaraSecurityVC>(SmartHomeNames::kStoryboard,
                                                          QStringLiteral("PVNewCamaraSecurityVC"));
    Storyboard::registerSceneClass<PVNewCamaraSecurityLingminDuVC>(
        SmartHomeNames::kStoryboard, QStringLiteral("PVNewCamaraSecurityLingminDuVC"));
    Storyboard::registerSceneClass<PVNewCamaraSecurityAlarmTimeVC>(
        SmartHomeNames::kStoryboard, QStringLiteral("PVNewCamaraSecurityAlarmTimeVC"));
    Storyboard::registerSceneClass<PVNewCamaraSetAutoVC>(SmartHomeNames::kStoryboard,
                                                         QStringLiteral("PVNewCamaraSetAutoVC"));
    Storyboard::registerSceneClass<PVNewCamaraSetDeviceMsgVC>(SmartHomeNames::kStoryboard,
                                                              QStringLiteral("PVNewCamaraSetDeviceMsgVC"));
    Storyboard::registerSceneClass<PVNewCamaraSetDeviceNameVC>(SmartHomeNames::kStoryboard,
                                                               QStringLiteral("PVNewCamaraSetDeviceNameVC"));
    Storyboard::registerSceneClass<PVNewCamaraMesageVC>(SmartHomeNames::kStoryboard,
                                                        QStringLiteral("PVNewCamaraMesageVC"));
}
