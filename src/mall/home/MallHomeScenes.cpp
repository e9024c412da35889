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
#include "platform/ui/Nib.h"
#include "platform/ui/Storyboard.h"

void registerMallHomeScenes() {
    Storyboard::registerSceneClass<LSViewController>(QStringLiteral("Main"),
                                                     QStringLiteral("LSViewController"));
    Storyboard::registerSceneClass<LSShopGoodsViewController>(QStringLiteral("Main"),
                                                              QStringLiteral("LSShopGoodsViewController"));
    Storyboard::registerSceneClass<LSLivingViewController>(QStringLiteral("Main"),
                                                           QStringLiteral("LSLivingViewController"));
    // Made by name by the pages below the mall, which set "advertiseUrl" and the title.
    Storyboard::registerSceneClass<LSAdViewController>(QStringLiteral("MainStoryboard"),
                                                       QStringLiteral("LSAdViewController"));
    // Made with no arguments by the mall home's tiles; named here so that they can be opened alone.
    Storyboard::registerSceneClass<LSHeRecommendsViewController>(
        QStringLiteral("MainStoryboard"), QStringLiteral("LSHeRecommendsViewController"));
    Storyboard::registerSceneClass<LSAwayWeakViewController>(QStringLiteral("MainStoryboard"),
                                                             QStringLiteral("LSAwayWeakViewController"));
    Storyboard::registerSceneClass<LSTop10ViewController>(QStringLiteral("MainStoryboard"),
                                                          QStringLiteral("LSTop10ViewController"));
    // The mall home's template views.
    Nib::registerNib(QLatin1String(LSTemplateViewA::kNibName), [] { return LSTemplateViewA::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSTemplateViewB::kNibName), [] { return LSTemplateViewB::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSTemplateViewC::kNibName), [] { return LSTemplateViewC::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSTemplateViewD::kNibName), [] { return LSTemplateViewD::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSTemplateViewE::kNibName), [] { return LSTemplateViewE::loadFromNib(); });
}
