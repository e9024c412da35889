/*
 * Ties scene and nib names to the classes behind them, so that a page or template view can be
 * asked for by name without including its class. It has to run before the first request for one of
 * these names, as it only fills the two registries and opens nothing itself.
 */
#include "MallHomeScenes.h"

#include "LSAdViewController.h"
#include "LSAwayWeakViewController.h"
#include "LSHeRecommendsViewController.h"
#include "LSLivingViewController.h"
#include "LSShopGoodsViewController.h"
#include "LSTemplateViewA.h"
#include "LSTemplateViewB.h"
#include "LSTemplateViewC.h"
#include "LSTemplateViewD.h"
#include "LSTemplateViewE.h"
#include "LSTop10ViewController.h"
#include "LSViewController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Nib.h"

void registerMallHomeScenes() {
    Storyboard::registerSceneClass<LSViewController>(SharedScenes::kHomeTab);
    Storyboard::registerSceneClass<LSShopGoodsViewController>(SharedScenes::kMallTab);
    Storyboard::registerSceneClass<LSLivingViewController>(SharedScenes::kLivingTab);
    // Made by name by the pages below the mall, which set "advertiseUrl" and the title.
    Storyboard::registerSceneClass<LSAdViewController>(SharedScenes::kAdvert);
    // These three names come from MallHomeScenes, the ones above from SharedScenes. A scene added
    // to MallHomeScenes needs a line here as well as a place in its all().
    Storyboard::registerSceneClass<LSHeRecommendsViewController>(MallHomeScenes::kRecommends);
    Storyboard::registerSceneClass<LSAwayWeakViewController>(MallHomeScenes::kWeekly);
    Storyboard::registerSceneClass<LSTop10ViewController>(MallHomeScenes::kTop10);
    // The mall home's template views.
    Nib::registerNib(QLatin1String(LSTemplateViewA::kNibName), [] { return LSTemplateViewA::loadFromNib(); });
    // Each lambda wraps a loader without calling it, so registering hands over a way to make the
    // view and makes none yet.
    Nib::registerNib(QLatin1String(LSTemplateViewB::kNibName), [] { return LSTemplateViewB::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSTemplateViewC::kNibName), [] { return LSTemplateViewC::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSTemplateViewD::kNibName), [] { return LSTemplateViewD::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSTemplateViewE::kNibName), [] { return LSTemplateViewE::loadFromNib(); });
}
