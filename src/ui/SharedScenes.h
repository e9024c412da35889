#pragma once

#include "platform/ui/navigation/Storyboard.h"

#include <QList>
#include <QString>

// The storyboards' names, and the scenes that a folder below their owner opens: ui (the login
// pages), shell (the tabs' roots) or a feature folder that opens a page of one above it. A scene
// opened only by its own folder and the folders above it is named in its owner's XxxScenes.h
// instead. The owner registers these scenes by the same constants.
namespace SharedScenes {

inline const QString kMainStoryboard = QStringLiteral("MainStoryboard");
inline const QString kMain = QStringLiteral("Main");
inline const QString kSmartHomeStoryboard = QStringLiteral("NewSmartHomeStoryboard");
inline const QString kCommunityService = QStringLiteral("CommunityService");

// The account folder's: the login pages (a navigation controller with the login page at its
// root), the user-centre drawer, the house binding form, and the village tab's root.
inline const SceneName kLoginNavi{kMainStoryboard, QStringLiteral("LoginNavi")};
inline const SceneName kUserCenterDrawer{kMainStoryboard, QStringLiteral("FEPopupMenuController")};
inline const SceneName kBindingHouse{kMainStoryboard, QStringLiteral("BindingHouseVC")};
inline const SceneName kVillageTab{kMain, QStringLiteral("myVillageViewController")};

// The property folder's, opened from the user centre and its settings.
inline const SceneName kAbout{kMainStoryboard, QStringLiteral("PVAboutPelvarnViewController")};
inline const SceneName kFeedbackList{kMainStoryboard, QStringLiteral("PVFeedbackListViewController")};
inline const SceneName kMyMessages{kMainStoryboard, QStringLiteral("PVMyMessageViewController")};

// The smart-home pages': the home page, the house chooser and the tab's navigation controller.
inline const SceneName kSmartHomeFirstPage{kSmartHomeStoryboard, QStringLiteral("PVNewSmartHomeFirstPageVC")};
inline const SceneName kChooseRoom{kSmartHomeStoryboard, QStringLiteral("PVChooseRoomVC")};
inline const SceneName kSmartHomeTabNavigation{kMain, QStringLiteral("ChangeRootNavigationController")};

// The smart-home devices': the pairing page, the security sensor list and the device panels.
inline const SceneName kPairing{kSmartHomeStoryboard, QStringLiteral("PVNewSensorSetCodeVC")};
inline const SceneName kAnFangDeviceList{kSmartHomeStoryboard, QStringLiteral("PVNewAnFangDeviceListVC")};
inline const SceneName kCurtainPanel{kSmartHomeStoryboard, QStringLiteral("PVCurtainVC")};
inline const SceneName kAirConditionPanel{kSmartHomeStoryboard, QStringLiteral("PVNewAirConditionVC")};
inline const SceneName kTvPanel{kSmartHomeStoryboard, QStringLiteral("PVNewTVControlVC")};
inline const SceneName kSetTopBoxPanel{kSmartHomeStoryboard, QStringLiteral("PVNewJidingBoxVC")};
inline const SceneName kInfraredPanel{kSmartHomeStoryboard, QStringLiteral("PVNewInfradeDeviceVC")};

// The mall member pages', from the user-centre drawer.
inline const SceneName kPaymentDetail{kMainStoryboard, QStringLiteral("PVNewPaymentDetailVC")};
inline const SceneName kMyEvaluations{kMainStoryboard, QStringLiteral("Mall_MyEvaluateViewController")};
inline const SceneName kCards{kMainStoryboard, QStringLiteral("PVKatableViewController")};
inline const SceneName kAddressList{kCommunityService, QStringLiteral("O2O_addressListViewController")};

// The mall order pages', from the user-centre drawer.
inline const SceneName kOrderList{kMainStoryboard, QStringLiteral("Mall_orderListViewController")};
inline const SceneName kShoppingCart{kMainStoryboard, QStringLiteral("Mall_ShopCarViewController")};

// The mall catalogue's: a product, a merchant and a service product.
inline const SceneName kProduct{kMainStoryboard, QStringLiteral("LSShopViewController")};
inline const SceneName kMerchant{kCommunityService, QStringLiteral("CS_containerViewController")};
inline const SceneName kServiceProduct{kCommunityService, QStringLiteral("CS_productDetViewController")};

// The mall home's: the tabs' roots (home, mall, life services) and the advert page.
inline const SceneName kHomeTab{kMain, QStringLiteral("LSViewController")};
inline const SceneName kMallTab{kMain, QStringLiteral("LSShopGoodsViewController")};
inline const SceneName kLivingTab{kMain, QStringLiteral("LSLivingViewController")};
inline const SceneName kAdvert{kMainStoryboard, QStringLiteral("LSAdViewController")};

// Every scene named here.
inline QList<SceneName> all() {
    return {kLoginNavi,     kUserCenterDrawer,
            kBindingHouse,  kVillageTab,
            kAbout,         kFeedbackList,
            kMyMessages,    kSmartHomeFirstPage,
            kChooseRoom,    kSmartHomeTabNavigation,
            kPairing,       kAnFangDeviceList,
            kCurtainPanel,  kAirConditionPanel,
            kTvPanel,       kSetTopBoxPanel,
            kInfraredPanel, kPaymentDetail,
            kMyEvaluations, kCards,
            kAddressList,   kOrderList,
            kShoppingCart,  kProduct,
            kMerchant,      kServiceProduct,
            kHomeTab,       kMallTab,
            kLivingTab,     kAdvert};
}

} // namespace SharedScenes
