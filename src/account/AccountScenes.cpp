/*
 * Ties scene names to the classes behind them, so that other code can ask for a page by its name
 * without including its header. Each call hands Storyboard or Nib a name together with a class or
 * a function that makes the object. The login pages need a function of their own, because the
 * login page has to be wrapped in a navigation controller.
 */
#include "AccountScenes.h"

#include "ChangePhoneNumberVC.h"
#include "FEPopupMenuController.h"
#include "PVAccountManageTVC.h"
#include "PVBindingHouseVC.h"
#include "PVBindingVertify.h"
#include "PVChooseVillageViewController.h"
#include "PVForgetPassWd.h"
#include "PVInviteBindVC.h"
#include "PVInviteVC.h"
#include "PVMyResidentialViewController.h"
#include "PVNewLoginVC.h"
#include "PVNickNameChangVC.h"
#include "PVRegPhoneVC.h"
#include "PVResurePwdVC.h"
#include "PVSendBindingHouseVC.h"
#include "PVSendBindingListViewController.h"
#include "PVSettingTVC.h"
#include "PVTestViewController.h"
#include "PVUnbindVillageVC.h"
#include "PVUserInfoTVC.h"
#include "PVVillageManagerVC.h"
#include "PVchangeResidentialViewController.h"
#include "logOutAlertViewController.h"
#include "myVillageViewController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Nib.h"
#include "shell/MLNavigationController.h"

// A new page of this folder needs a name in AccountScenes, an entry in all() and a registration
// here. Nothing ties the three together at compile time, so a forgotten one still builds.
void registerAccountScenes() {
    using namespace AccountScenes;
    // The login pages: a navigation controller with the login page at its root.
    Storyboard::registerScene(SharedScenes::kLoginNavi,
                              [] { return new MLNavigationController(new PVNewLoginVC); });
    // Names qualified with SharedScenes are not in AccountScenes::all(), so a loop over that list
    // does not reach these scenes.
    Storyboard::registerSceneClass<FEPopupMenuController>(SharedScenes::kUserCenterDrawer);
    Storyboard::registerSceneClass<PVchangeResidentialViewController>(kChangeResidential);
    Storyboard::registerSceneClass<PVBindingHouseVC>(SharedScenes::kBindingHouse);
    // The registered text need not equal the class name: kInvite is "InviteVC" for PVInviteVC.
    // Renaming a class leaves the scene's text as it was.
    Storyboard::registerSceneClass<PVInviteVC>(kInvite);
    Storyboard::registerSceneClass<PVInviteBindVC>(kInviteBind);
    Storyboard::registerSceneClass<PVChooseVillageViewController>(kChooseVillage);
    Storyboard::registerSceneClass<PVMyResidentialViewController>(kMyResidential);
    Storyboard::registerSceneClass<PVAccountManageTVC>(kAccountManage);
    Storyboard::registerSceneClass<PVUnbindVillageVC>(kUnbindVillage);
    Storyboard::registerSceneClass<PVVillageManagerVC>(kVillageManager);
    Storyboard::registerSceneClass<PVBindingVertify>(kBindingVerify);
    Storyboard::registerSceneClass<PVSendBindingListViewController>(kSendBindingList);
    Storyboard::registerSceneClass<PVSendBindingHouseVC>(kSendBindingHouse);
    // Registration, password and phone number.
    Storyboard::registerSceneClass<PVRegPhoneVC>(kRegister);
    Storyboard::registerSceneClass<PVForgetPassWd>(kForgotPassword);
    Storyboard::registerSceneClass<PVResurePwdVC>(kResetPassword);
    Storyboard::registerSceneClass<ChangePhoneNumberVC>(kChangePhoneNumber);
    // The profile, the nickname editor and the settings page.
    Storyboard::registerSceneClass<PVUserInfoTVC>(kUserInfo);
    Storyboard::registerSceneClass<PVNickNameChangVC>(kNickName);
    Storyboard::registerSceneClass<PVSettingTVC>(kSetting);
    Storyboard::registerSceneClass<PVTestViewController>(kTest);
    // The smart-home tab's root.
    Storyboard::registerSceneClass<myVillageViewController>(SharedScenes::kVillageTab);
    // This view is registered as a nib with its loader's function pointer, so it has no SceneName.
    Nib::registerNib(QLatin1String(logOutAlertViewController::kNibName),
                     &logOutAlertViewController::loadNibView);
}
