#pragma once

#include "ui/SharedScenes.h"

#include <QList>

// The pages of the account, village and binding folder, registered under their names below and
// the account scenes of SharedScenes. Call once at start-up, after registerShellScenes (tests call
// it before using the scenes).
void registerAccountScenes();

namespace AccountScenes {

using SharedScenes::kMainStoryboard;

// Villages and house binding.
inline const SceneName kChangeResidential{kMainStoryboard, QStringLiteral("ChangeResidentialViewController")};
inline const SceneName kInvite{kMainStoryboard, QStringLiteral("InviteVC")};
inline const SceneName kInviteBind{kMainStoryboard, QStringLiteral("InviteBindVC")};
inline const SceneName kChooseVillage{kMainStoryboard, QStringLiteral("PVChooseVillageViewController")};
inline const SceneName kMyResidential{kMainStoryboard, QStringLiteral("MyResidentialViewController")};
inline const SceneName kAccountManage{kMainStoryboard, QStringLiteral("AccountManageTVC")};
inline const SceneName kUnbindVillage{kMainStoryboard, QStringLiteral("UnbindVillageVC")};
inline const SceneName kVillageManager{kMainStoryboard, QStringLiteral("VillageManagerVC")};
inline const SceneName kBindingVerify{kMainStoryboard, QStringLiteral("PVBindingVertify")};
inline const SceneName kSendBindingList{kMainStoryboard, QStringLiteral("PVSendBindingListViewController")};
inline const SceneName kSendBindingHouse{kMainStoryboard, QStringLiteral("PVSendBindingHouseVC")};
// Registration, password and phone number.
inline const SceneName kRegister{kMainStoryboard, QStringLiteral("PVRegPhoneVC")};
inline const SceneName kForgotPassword{kMainStoryboard, QStringLiteral("PVForgetPassWd")};
inline const SceneName kResetPassword{kMainStoryboard, QStringLiteral("ResurePwdVC")};
inline const SceneName kChangePhoneNumber{kMainStoryboard, QStringLiteral("ChangePhoneNumberVC")};
// The profile, the nickname editor and the settings page.
inline const SceneName kUserInfo{kMainStoryboard, QStringLiteral("UserInfoTVC")};
inline const SceneName kNickName{kMainStoryboard, QStringLiteral("NickNameChangVC")};
inline const SceneName kSetting{kMainStoryboard, QStringLiteral("SettingTVC")};
inline const SceneName kTest{kMainStoryboard, QStringLiteral("PVTestViewController")};

// Every scene named here.
inline QList<SceneName> all() {
    return {kChangeResidential, kInvite,        kInviteBind,     kChooseVillage, kMyResidential,
            kAccountManage,     kUnbindVillage, kVillageManager, kBindingVerify, kSendBindingList,
            kSendBindingHouse,  kRegister,      kForgotPassword, kResetPassword, kChangePhoneNumber,
            kUserInfo,          kNickName,      kSetting,        kTest};
}

} // namespace AccountScenes
