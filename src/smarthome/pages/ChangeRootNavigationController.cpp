#include "ChangeRootNavigationController.h"

#include "SmartHomePageSupport.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Storyboard.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

ChangeRootNavigationController::ChangeRootNavigationController(QObject* parent)
    : MLNavigationController(parent) {}

void ChangeRootNavigationController::viewDidLoad() {
    MLNavigationController::viewDidLoad();
    if (UserInfoHelper::share()->getSelectVillageId().isEmpty()) return;
    const bool hasGateway =
        UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist) == QLatin1String("1");
    ViewController* page = Storyboard::instantiate(SmartHomePageSupport::kStoryboard,
                                                   hasGateway ? SmartHomePageSupport::kFirstPage
                                                              : SmartHomePageSupport::kAddGatewayPage);
    if (page) pushViewController(page, false);
}
