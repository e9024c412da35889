/*
 * Binds the catalogue's scene and nib names to the classes behind them, so that other code can
 * make a page or cell from its name alone. Storyboard gets a class for each scene, StoryboardSegue
 * a target scene for a segue, and Nib a factory for each nib name. It has to run before the first
 * of these names is looked up.
 */
#include "MallCatalogScenes.h"

#include "mall/catalog/brands/PinPaiCollectionViewCell.h"
#include "mall/catalog/countdown/LSCountDownView.h"
#include "mall/catalog/countdown/LSCountDownWithDay.h"
#include "mall/catalog/countdown/LSWan8TimeLabel.h"
#include "mall/catalog/merchant/CS_containerViewController.h"
#include "mall/catalog/merchant/CS_goodsNameCell.h"
#include "mall/catalog/merchant/CS_productDetViewController.h"
#include "mall/catalog/merchant/CS_shangImgViewCell.h"
#include "mall/catalog/merchant/CS_shopNumTableViewCell.h"
#include "mall/catalog/merchant/CS_storeDetailViewController.h"
#include "mall/catalog/merchant/DetailListCell.h"
#include "mall/catalog/merchant/MenuItemCell.h"
#include "mall/catalog/parts/LSBottomView.h"
#include "mall/catalog/parts/LSShopCell.h"
#include "mall/catalog/parts/LSViewBottomCell.h"
#include "mall/catalog/product/LSSecondViewController.h"
#include "mall/catalog/product/LSShopViewController.h"
#include "mall/catalog/promotions/LSHaoTuanCell.h"
#include "mall/catalog/promotions/LSHeRecommendsTableViewCell.h"
#include "mall/catalog/promotions/LSProdcutCollectionCell.h"
#include "mall/catalog/promotions/LSWanEightCell.h"
#include "mall/catalog/promotions/LSWeakCollectionViewCell.h"
#include "mall/catalog/services/LivingServiceCollectionViewCell.h"
#include "mall/catalog/services/LivingServiceTableViewCell.h"
#include "mall/catalog/types/LSSecTypeCell.h"
#include "mall/catalog/types/LSThirdTypeCell.h"
#include "mall/catalog/types/LSTypeCell.h"
#include "mall/catalog/types/LSTypesController.h"
#include "mall/catalog/types/PVMallTypeCollectionCell.h"
#include "mall/catalog/types/PVMallTypeHeaderView.h"
#include "mall/catalog/types/PVMallTypeTableViewCell.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/navigation/StoryboardSegue.h"
#include "platform/ui/views/Nib.h"

// The factories are handed over here, not called, so registering builds no page or cell. They
// capture nothing and therefore stay valid after this function returns.
void registerMallCatalogScenes() {
    // The scene is "Second", an identifier that ProductListLink spells out for itself. Renaming it
    // in MallCatalogScenes alone would leave that link asking for the old name.
    Storyboard::registerSceneClass<LSSecondViewController>(MallCatalogScenes::kProductList);
    // This name and those of the service product and product pages come from SharedScenes, so
    // MallCatalogScenes::all() does not list them. Code that walks all() sees the product list,
    // the types page and the store detail.
    Storyboard::registerSceneClass<CS_containerViewController>(SharedScenes::kMerchant);
    Storyboard::registerSceneClass<CS_productDetViewController>(SharedScenes::kServiceProduct);
    Storyboard::registerSceneClass<CS_storeDetailViewController>(MallCatalogScenes::kStoreDetail);
    // The segue leads to the same scene constant that was bound to CS_storeDetailViewController
    // just above; the two lines must keep naming one scene, or the segue would end at a scene this
    // function did not bind.
    StoryboardSegue::registerSegue(CS_containerViewController::kSegue, MallCatalogScenes::kStoreDetail);
    // This cell and the next are built by their default constructors, while the other nibs go
    // through a static loadFromNib(). The names are wrapped as QLatin1String, so a kNibName must
    // hold Latin-1 text.
    Nib::registerNib(QLatin1String(MenuItemCell::kNibName), [] { return new MenuItemCell; });
    Nib::registerNib(QLatin1String(DetailListCell::kNibName), [] { return new DetailListCell; });
    // The service product page's rows, the life-service page's and the brands' cells.
    Nib::registerNib(QLatin1String(CS_goodsNameCell::kNibName),
                     [] { return CS_goodsNameCell::loadFromNib(); });
    Nib::registerNib(QLatin1String(CS_shopNumTableViewCell::kNibName),
                     [] { return CS_shopNumTableViewCell::loadFromNib(); });
    Nib::registerNib(QLatin1String(CS_shangImgViewCell::kNibName),
                     [] { return CS_shangImgViewCell::loadFromNib(); });
    Nib::registerNib(QLatin1String(LivingServiceTableViewCell::kNibName),
                     [] { return LivingServiceTableViewCell::loadFromNib(); });
    Nib::registerNib(QLatin1String(LivingServiceCollectionViewCell::kNibName),
                     [] { return LivingServiceCollectionViewCell::loadFromNib(); });
    // The brand page's cell factory calls Nib::load with this same kNibName and expects this
    // class, so its grid depends on the entry.
    Nib::registerNib(QLatin1String(PinPaiCollectionViewCell::kNibName),
                     [] { return PinPaiCollectionViewCell::loadFromNib(); });
    Storyboard::registerSceneClass<LSShopViewController>(SharedScenes::kProduct);
    Nib::registerNib(QLatin1String(LSViewBottomCell::kNibName),
                     [] { return LSViewBottomCell::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSShopCell::kNibName), [] { return LSShopCell::loadFromNib(); });
    // Here the scene identifier is the class name itself, but it is still a separate string:
    // renaming the class does not rename the scene.
    Storyboard::registerSceneClass<LSTypesController>(MallCatalogScenes::kTypes);
    Nib::registerNib(QLatin1String(LSTypeCell::kNibName), [] { return LSTypeCell::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSSecTypeCell::kNibName), [] { return LSSecTypeCell::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSThirdTypeCell::kNibName), [] { return LSThirdTypeCell::loadFromNib(); });
    Nib::registerNib(QLatin1String(PVMallTypeTableViewCell::kNibName),
                     [] { return PVMallTypeTableViewCell::loadFromNib(); });
    Nib::registerNib(QLatin1String(PVMallTypeCollectionCell::kNibName),
                     [] { return PVMallTypeCollectionCell::loadFromNib(); });
    Nib::registerNib(QLatin1String(PVMallTypeHeaderView::kNibName),
                     [] { return PVMallTypeHeaderView::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSProdcutCollectionCell::kNibName),
                     [] { return LSProdcutCollectionCell::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSBottomView::kNibName), [] { return LSBottomView::loadFromNib(); });
    // The promotion pages' countdowns and rows.
    Nib::registerNib(QLatin1String(LSCountDownView::kNibName), [] { return LSCountDownView::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSCountDownWithDay::kNibName),
                     [] { return LSCountDownWithDay::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSWan8TimeLabel::kNibName), [] { return LSWan8TimeLabel::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSHaoTuanCell::kNibName), [] { return LSHaoTuanCell::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSWanEightCell::kNibName), [] { return LSWanEightCell::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSHeRecommendsTableViewCell::kNibName),
                     [] { return LSHeRecommendsTableViewCell::loadFromNib(); });
    Nib::registerNib(QLatin1String(LSWeakCollectionViewCell::kNibName),
                     [] { return LSWeakCollectionViewCell::loadFromNib(); });
}
