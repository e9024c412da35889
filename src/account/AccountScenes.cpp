#include "AccountScenes.h"

#include "PVBindingHouseVC.h"
#include "PVInviteBindVC.h"
#include "PVInviteVC.h"
#include "PVchangeResidentialViewController.h"
#include "platform/Storyboard.h"

void registerAccountScenes() {
    const QString main = QStringLiteral("MainStoryboard");
    Storyboard::registerSceneClass<PVchangeResidentialViewController>(
        main, QStringLiteral("ChangeResidentialViewController"));
    Storyboard::registerSceneClass<PVBindingHouseVC>(main, QStringLiteral("BindingHouseVC"));
    Storyboard::registerSceneClass<PVInviteVC>(main, QStringLiteral("InviteVC"));
    Storyboard::registerSceneClass<PVInviteBindVC>(main, QStringLiteral("InviteBindVC"));
}
