/*
 * Checks that an order belongs to the selected village and opens its merchant page. Both work on
 * the order's raw map and move through the navigation controller: the check may push the village
 * chooser, and the merchant page is either popped back to or pushed.
 */
#include "ServiceOrderLinks.h"

#include "CartListPage.h"
#include "OrderRowSupport.h"
#include "account/AccountScenes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Values.h"
#include "platform/ui/navigation/NavigationController.h"
#include "platform/ui/navigation/Storyboard.h"
#include "shell/SceneLink.h"
#include "store/UserInfoHelper.h"
#include "ui/PageOnStack.h"
#include "ui/UIAlertTool.h"

#include <QPointer>

namespace ServiceOrderLinks {

bool inSelectedVillage(ViewController* page, const QVariantMap& order) {
    if (Foundation::textOf(order.value(QStringLiteral("villageId"))) ==
        UserInfoHelper::share()->getSelectVillageId())
        return true;
    // The alert is answered after this function has returned false, so a later switch does not
    // resume the caller's action. The page may close meanwhile, hence the weak pointer.
    const QPointer<ViewController> asker(page);
    UIAlertTool::shared()->showAlertView(
        page, kVillageAlertTitle, kOtherVillage, QStringLiteral("取消"), kSwitchTitle,
        [asker] {
            if (!asker || !asker->navigationController()) return;
            if (ViewController* villages = SceneLink::instantiate(AccountScenes::kMyResidential))
                asker->navigationController()->pushViewController(villages, true);
        },
        {});
    return false;
}

void openMerchant(NavigationController* navigation, const QVariantMap& order) {
    if (!navigation) return;
    // Captures `order` by reference, which holds because it runs only within this call. Both paths
    // run it before navigating, so the page has its merchant when it appears.
    auto setUp = [&order](ViewController* merchant) {
        merchant->setProperty("storeId", order.value(QStringLiteral("merchantId")));
        merchant->setProperty("titleStr", Values::textOrEmpty(order, "merchantName"));
        merchant->setProperty("categoryId", QString(""));
    };
    if (ViewController* page = PageOnStack::lowest<MerchantPage>(navigation)) {
        setUp(page);
        navigation->popToViewController(page, true);
        return;
    }
    ViewController* merchant = SceneLink::instantiate(SharedScenes::kMerchant);
    if (!merchant) return;
    setUp(merchant);
    navigation->pushViewController(merchant, true);
}

} // namespace ServiceOrderLinks
