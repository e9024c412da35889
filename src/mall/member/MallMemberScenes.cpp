/*
 * Ties scene names to the controller classes that Storyboard creates for them, so pages can open
 * one another by name without including the other's class.
 */
#include "MallMemberScenes.h"

#include "CS_newAddressTreeViewController.h"
#include "MY_integralMessViewController.h"
#include "MY_integralRuleViewController.h"
#include "Mall_MyEvaluateViewController.h"
#include "O2O_addressListViewController.h"
#include "O2O_editAddressViewController.h"
#include "O2O_editAdressTextViewController.h"
#include "PVKatableViewController.h"
#include "PVNewPaymentDetailVC.h"
#include "PVNewPaymentVC.h"
#include "platform/ui/navigation/Storyboard.h"

// Must run before any of these scenes is instantiated; the points page, for one, opens the rules
// through kPointsRules. Ten scenes are registered: the six that MallMemberScenes::all() lists and
// four named in SharedScenes, so a new local scene needs both its entry there and a line here.
void registerMallMemberScenes() {
    using namespace MallMemberScenes;
    Storyboard::registerSceneClass<MY_integralMessViewController>(kPoints);
    Storyboard::registerSceneClass<MY_integralRuleViewController>(kPointsRules);
    Storyboard::registerSceneClass<PVKatableViewController>(SharedScenes::kCards);
    Storyboard::registerSceneClass<PVNewPaymentDetailVC>(SharedScenes::kPaymentDetail);
    Storyboard::registerSceneClass<PVNewPaymentVC>(kPayment);
    Storyboard::registerSceneClass<Mall_MyEvaluateViewController>(SharedScenes::kMyEvaluations);

    // The delivery addresses.
    Storyboard::registerSceneClass<O2O_addressListViewController>(SharedScenes::kAddressList);
    Storyboard::registerSceneClass<O2O_editAddressViewController>(kEditAddress);
    Storyboard::registerSceneClass<O2O_editAdressTextViewController>(kEditAddressText);
    Storyboard::registerSceneClass<CS_newAddressTreeViewController>(kAddressTree);
}
