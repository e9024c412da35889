#include "SmartHomeDeviceScenes.h"

#include "PVCurtainVC.h"
#include "PVNewAirConditionVC.h"
#include "PVNewAnFangDeviceListVC.h"
#include "PVNewInfradeDeviceVC.h"
#include "PVNewJidingBoxVC.h"
#include "PVNewSensorSetCodeSecondVC.h"
#include "PVNewSensorSetCodeVC.h"
#include "PVNewTVControlVC.h"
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
}
