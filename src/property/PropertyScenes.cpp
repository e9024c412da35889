#include "PropertyScenes.h"

#include "PVAddRepairDetailVC.h"
#include "PVAddRepairVC.h"
#include "PVRepairVC.h"
#include "platform/ui/Storyboard.h"

void registerPropertyScenes() {
    const QString main = QStringLiteral("MainStoryboard");
    Storyboard::registerSceneClass<PVRepairVC>(main, QStringLiteral("RepairVC"));
    Storyboard::registerSceneClass<PVAddRepairVC>(main, QStringLiteral("PVAddRepairVC"));
    Storyboard::registerSceneClass<PVAddRepairDetailVC>(main, QStringLiteral("AddRepairDetailVC"));
}
