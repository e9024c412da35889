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
#include "platform/ui/Nib.h"
#include "platform/ui/Storyboard.h"
#include "shell/MLNavigationController.h"

void registerAccountScenes() {
    const QString main = QStringLiteral("MainStoryboard");
    // The login pages: a navigation controller with the login page at its root.
    Storyboard::registerScene(main, QStringLiteral("LoginNavi"),
                              [] { return new MLNavigationController(new PVNewLoginVC); });
    Storyboard::registerSceneClass<FEPopupMenuController>(UserCenterDrawer::kStoryboard,
                                                          UserCenterDrawer::kScene);
    Storyboard::registerSceneClass<PVchangeResidentialViewController>(
        main, QStringLiteral("ChangeResidentialViewController"));
    Storyboard::registerSceneClass<PVBindingHouseVC>(main, QStringLiteral("BindingHouseVC"));
    Storyboard::registerSceneClass<PVInviteVC>(main, QStringLiteral("InviteVC"));
    Storyboard::registerSceneClass<PVInviteBindVC>(main, QStringLiteral("InviteBindVC"));
    Storyboard::registerSceneClass<PVChooseVillageViewController>(
        main, QStringLiteral("PVChooseVillageViewController"));
    Storyboard::registerSceneClass<PVMyResidentialViewController>(
        main, QStringLiteral("MyResidentialViewController"));
    Storyboard::registerSceneClass<PVAccountManageTVC>(main, QStringLiteral("AccountManageTVC"));
    Storyboard::registerSceneClass<PVUnbindVillageVC>(main, QStringLiteral("UnbindVillageVC"));
    Storyboard::registerSceneClass<PVVillageManagerVC>(main, QStringLiteral("VillageManagerVC"));
    Storyboard::registerSceneClass<PVBindingVertify>(main, QStringLiteral("PVBindingVertify"));
    Storyboard::registerSceneClass<PVSendBindingListViewController>(
        main, QStringLiteral("PVSendBindingListViewController"));
    Storyboard::registerSceneClass<PVSendBindingHouseVC>(main, QStringLiteral("PVSendBindingHouseVC"));
    // Registration, password and phone number.
    Storyboard::registerSceneClass<PVRegPhoneVC>(main, PVNewLoginVC::kRegisterScene);
    Storyboard::registerSceneClass<PVForgetPassWd>(main, PVNewLoginVC::kForgotPasswordScene);
    Storyboard::registerSceneClass<PVResurePwdVC>(main, QStringLiteral("ResurePwdVC"));
    Storyboard::registerSceneClass<ChangePhoneNumberVC>(main, QStringLiteral("ChangePhoneNumberVC"));
    // The profile, the nickname editor and the settings page.
    Storyboard::registerSceneClass<PVUserInfoTVC>(main, QStringLiteral("UserInfoTVC"));
    Storyboard::registerSceneClass<PVNickNameChangVC>(main, QStringLiteral("NickNameChangVC"));
    Storyboard::registerSceneClass<PVSettingTVC>(main, QStringLiteral("SettingTVC"));
    Storyboard::registerSceneClass<PVTestViewController>(main, QStringLiteral("PVTestViewController"));
    // The smart-home tab's root.
    Storyboard::registerSceneClass<myVillageViewController>(QStringLiteral("Main"),
                                                            QStringLiteral("myVillageViewController"));
    Nib::registerNib(QLatin1String(logOutAlertViewController::kNibName),
                     &logOutAlertViewController::loadNibView);
}
