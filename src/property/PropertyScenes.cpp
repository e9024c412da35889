#include "PropertyScenes.h"

#include "AdviceCells.h"
#include "DetailNoticeVC.h"
#include "LSMyMessageViewController.h"
#include "PVAboutPelvarnViewController.h"
#include "PVAddCompaintViewController.h"
#include "PVAddRepairDetailVC.h"
#include "PVAddRepairVC.h"
#include "PVAdviceVC.h"
#include "PVComplaintDetailViewController.h"
#include "PVComplaintViewController.h"
#include "PVFeedbackDetailViewController.h"
#include "PVFeedbackListViewController.h"
#include "PVFeedbackViewController.h"
#include "PVHelpDefaultViewController.h"
#include "PVHelpImageDetailViewController.h"
#include "PVHelpIndexViewController.h"
#include "PVHelpSubAccessBindVC.h"
#include "PVMyMessageViewController.h"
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
    Storyboard::registerSceneClass<PVFeedbackListViewController>(
        main, QStringLiteral("PVFeedbackListViewController"));
    Storyboard::registerSceneClass<PVFeedbackViewController>(main,
                                                             QStringLiteral("PVFeedbackViewController"));
    Storyboard::registerSceneClass<PVFeedbackDetailViewController>(
        main, QStringLiteral("PVFeedbackDetailViewController"));
    Storyboard::registerSceneClass<PVAboutPelvarnViewController>(
        main, QStringLiteral("PVAboutPelvarnViewController"));
    Storyboard::registerSceneClass<PVHelpIndexViewController>(main,
                                                              QStringLiteral("PVHelpIndexViewController"));
    Storyboard::registerSceneClass<PVHelpDefaultViewController>(
        main, QStringLiteral("PVHelpDefaultViewController"));
    Storyboard::registerSceneClass<PVHelpImageDetailViewController>(
        main, QStringLiteral("PVHelpImageDetailViewController"));
    Storyboard::registerSceneClass<PVHelpSubAccessBindVC>(main, QStringLiteral("PVHelpSubAccessBindVC"));
    Storyboard::registerSceneClass<PVMyMessageViewController>(main, PVMyMessageViewController::kIdentifier);
    Storyboard::registerSceneClass<DetailNoticeVC>(main, DetailNoticeVC::kIdentifier);
    Storyboard::registerSceneClass<LSMyMessageViewController>(main, LSMyMessageViewController::kIdentifier);
}
