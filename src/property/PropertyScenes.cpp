#include "PropertyScenes.h"

#include "AdviceCells.h"
#include "PVAddCompaintViewController.h"
#include "PVAddRepairDetailVC.h"
#include "PVAddRepairVC.h"
#include "PVAdviceVC.h"
#include "PVComplaintDetailViewController.h"
#include "PVComplaintViewController.h"
#include "PVRepairVC.h"
#include "platform/ui/Storyboard.h"

void registerPropertyScenes() {
    const QString main = QStringLiteral("MainStoryboard");
    Storyboard::registerSceneClass<PVRepairVC>(main, QStringLiteral("RepairVC"));
    Storyboard::registerSceneClass<PVAddRepairVC>(main, QStringLiteral("PVAddRepairVC"));
    Storyboard::registerSceneClass<PVAddRepairDetailVC>(main, QStringLiteral("AddRepairDetailVC"));
    Storyboard::registerSceneClass<PVComplaintViewController>(main,
                                                              QStringLiteral("PVComplaintViewController"));
    Storyboard::registerSceneClass<PVAddCompaintViewController>(
        main, QStringLiteral("PVAddCompaintViewController"));
    Storyboard::registerSceneClass<PVComplaintDetailViewController>(
        main, QStringLiteral("PVComplaintDetailViewController"));
    Storyboard::registerSceneClass<PVAdviceVC>(main, QStringLiteral("AdviceVC"));
    AdviceCells::registerNibs();
}
