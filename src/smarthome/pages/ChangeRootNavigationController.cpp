#include "ChangeRootNavigationController.h"

#include "SmartHomePageSupport.h"
#include "gateway/SmartHomeLinkScenes.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/navigation/Storyboard.h"
#include "store/NotificationNames.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/SharedScenes.h"

ChangeRootNavigationController::ChangeRootNavigationController(QObject* parent)
    : MLNavigationController(parent) {}

ChangeRootNavigationController::~ChangeRootNavigationController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void ChangeRootNavigationController::viewDidLoad() {
    MLNavigationController::viewDidLoad();
    showFreshPage();
    NotificationCenter* center = NotificationCenter::defaultCenter();
    center->addObserver(this, NotificationNames::LoginOk,
                        [this](const Notification&) { showFreshPageIfChanged(); });
    // The gateway flag changes when the link choice for the house has an answer, which may come
    // while the tab shows. The check waits until the writer's own step is done: a page that wrote
    // it on its way to the home page has moved on by then.
    center->addObserver(this, NotificationNames::APExistChanged, [this](const Notification&) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                // A move under way ends on a page that looks at the flag for itself.
                if (!isTransitioning()) showFreshPageIfChanged();
            },
            Qt::QueuedConnection);
    });
}

void ChangeRootNavigationController::viewWillAppear(bool animated) {
    MLNavigationController::viewWillAppear(animated);
    showFreshPageIfChanged();
}

std::optional<SceneName> ChangeRootNavigationController::freshPageScene() {
    if (UserInfoHelper::share()->getSelectVillageId().isEmpty()) return std::nullopt;
    const bool hasGateway =
        UserDefaults::standardUserDefaults()->stringForKey(UserDefaultsKeys::IsAPExist) == QLatin1String("1");
    return hasGateway ? SharedScenes::kSmartHomeFirstPage : SmartHomeLinkScenes::kAddGateway;
}

void ChangeRootNavigationController::showFreshPage() {
    m_shownForUser = UserInfoHelper::share()->getUserId();
    m_freshPageScene = freshPageScene();
    if (viewControllers().size() > 1) popToRootViewControllerAnimated(false);
    m_freshPage = m_freshPageScene ? Storyboard::instantiate(*m_freshPageScene) : nullptr;
    if (m_freshPage) pushViewController(m_freshPage, false);
}

void ChangeRootNavigationController::showFreshPageIfChanged() {
    const QList<ViewController*> stack = viewControllers();
    const bool accountChanged = UserInfoHelper::share()->getUserId() != m_shownForUser;
    const bool leftAtRoot = stack.size() == 1 && freshPageScene().has_value();
    const bool onlyTheFreshPage = stack.size() == 2 && m_freshPage && stack.at(1) == m_freshPage.data();
    const bool gatewayChanged = onlyTheFreshPage && freshPageScene() != m_freshPageScene;
    if (accountChanged || leftAtRoot || gatewayChanged) showFreshPage();
}
