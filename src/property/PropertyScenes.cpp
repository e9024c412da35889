/*
 * Ties scene names to the controllers that show them, so that a page can be created by its name
 * through Storyboard. Most scenes need just a class; the two web pages use a function that also
 * gives the new page its address. The scenes named in PropertyScenes::all() are registered here,
 * along with three whose names come from SharedScenes.
 */
#include "PropertyScenes.h"

#include "AdviceCells.h"
#include "DetailNoticeVC.h"
#include "LSMyMessageViewController.h"
#include "LSShowHTMLViewController.h"
#include "O2O_webVIewController.h"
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
#include "net/ServerAddress.h"
#include "platform/ui/navigation/Storyboard.h"

// A new page needs its constant in PropertyScenes, a place in all() and a registration here. The
// names from SharedScenes are written with their namespace, and all() leaves them out.
void registerPropertyScenes() {
    using namespace PropertyScenes;
    Storyboard::registerSceneClass<PVRepairVC>(kRepairList);
    Storyboard::registerSceneClass<PVAddRepairVC>(kAddRepair);
    Storyboard::registerSceneClass<PVAddRepairDetailVC>(kRepairDetail);
    Storyboard::registerSceneClass<PVComplaintViewController>(kComplaintList);
    Storyboard::registerSceneClass<PVAddCompaintViewController>(kAddComplaint);
    Storyboard::registerSceneClass<PVComplaintDetailViewController>(kComplaintDetail);
    Storyboard::registerSceneClass<PVAdviceVC>(kAdvice);
    // The one call here that registers cell nibs and not a scene.
    AdviceCells::registerNibs();
    Storyboard::registerSceneClass<PVFeedbackListViewController>(SharedScenes::kFeedbackList);
    Storyboard::registerSceneClass<PVFeedbackViewController>(kFeedback);
    Storyboard::registerSceneClass<PVFeedbackDetailViewController>(kFeedbackDetail);
    Storyboard::registerSceneClass<PVAboutPelvarnViewController>(SharedScenes::kAbout);
    Storyboard::registerSceneClass<PVHelpIndexViewController>(kHelpIndex);
    Storyboard::registerSceneClass<PVHelpDefaultViewController>(kHelpText);
    Storyboard::registerSceneClass<PVHelpImageDetailViewController>(kHelpPicture);
    Storyboard::registerSceneClass<PVHelpSubAccessBindVC>(kHelpSubAccessBind);
    Storyboard::registerSceneClass<PVMyMessageViewController>(SharedScenes::kMyMessages);
    Storyboard::registerSceneClass<DetailNoticeVC>(kNoticeDetail);
    Storyboard::registerSceneClass<LSMyMessageViewController>(kMessageCenter);
    // The address is read when the scene is created, not at registration, and is set before the
    // page is handed out, so the page has it from the start.
    Storyboard::registerScene(kTitledWebPage, [] {
        auto* page = new O2O_webVIewController;
        page->setUrlStr(ServerAddress::businessConsultationPage());
        return page;
    });
    Storyboard::registerScene(kAdvertWebPage, [] {
        auto* page = new LSShowHTMLViewController;
        page->setAdvertiseUrl(ServerAddress::partnerArticlePage());
        return page;
    });
}
