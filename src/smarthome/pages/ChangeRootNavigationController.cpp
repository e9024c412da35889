#include "ChangeRootNavigationController.h"

#include "PVChooseRoomVC.h"
#include "PVNewSmartHomeFirstPageVC.h"
#include "gateway/PVMainAddAPVC.h"
#include "gateway/SmartHomeLinkScenes.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/navigation/Storyboard.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/UserInfoHelper.h"
#include "ui/PageOnStack.h"
#include "ui/SharedScenes.h"

namespace {
// A page that shows the current house as it is on each appearance (the chooser aside): a page of
// one of the scenes a fresh load puts up.
bool isHousePage(const ViewController* page) {
    return PageOnStack::isOneOf<PVNewSmartHomeFirstPageVC, PVMainAddAPVC>(page);
}

// Whether the page is one that scene (one of freshPageScene()'s) makes.
bool isPageOf(const ViewController* page, const SceneName& scene) {
    if (scene == SharedScenes::kSmartHomeFirstPage)
        return PageOnStack::isOneOf<PVNewSmartHomeFirstPageVC>(page);
    if (scene == SmartHomeLinkScenes::kAddGateway) return PageOnStack::isOneOf<PVMainAddAPVC>(page);
    return false;
}
} // namespace

ChangeRootNavigationController::ChangeRootNavigationController(QObject* parent)
    : MLNavigationController(parent) {}

ChangeRootNavigationController::~ChangeRootNavigationController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
}

void ChangeRootNavigationController::viewDidLoad() {
    MLNavigationController::viewDidLoad();
    showFreshPage();
    NotificationCenter::defaultCenter()->addObserver(
        this, NotificationNames::CurrentHouseChanged,
        [this](const Notification&) { follow(Moment::Changed); });
    // A page back on top (a pop, the chooser's move) may be one the tab now follows the house on.
    connect(this, &NavigationController::stackChanged, this, [this] {
        topChanged();
        QMetaObject::invokeMethod(
            this, [this] { follow(Moment::Changed); }, Qt::QueuedConnection);
    });
}

void ChangeRootNavigationController::viewWillAppear(bool animated) {
    MLNavigationController::viewWillAppear(animated);
    follow(Moment::Appearing);
}

ChangeRootNavigationController::ShownFor ChangeRootNavigationController::now() {
    return {CurrentHouse::state(), freshPageScene()};
}

std::optional<SceneName> ChangeRootNavigationController::freshPageScene() {
    if (UserInfoHelper::share()->getSelectVillageId().isEmpty()) return std::nullopt;
    const bool hasGateway =
        CurrentHouse::apExists() == QLatin1String("1") && CurrentHouse::link() != PVAppDelegate::kLinkNullAP;
    return hasGateway ? SharedScenes::kSmartHomeFirstPage : SmartHomeLinkScenes::kAddGateway;
}

void ChangeRootNavigationController::topChanged() {
    ViewController* top = topViewController();
    if (top == m_top) return;
    m_top = top;
    // The pages of the house read it as they come on top.
    m_topArrived = now();
}

void ChangeRootNavigationController::showFreshPage() {
    m_shown = now();
    if (viewControllers().size() > 1) popToRootViewControllerAnimated(false);
    m_freshPage = m_shown.scene ? Storyboard::instantiate(*m_shown.scene) : nullptr;
    if (m_freshPage) pushViewController(m_freshPage, false);
    topChanged();
}

void ChangeRootNavigationController::follow(Moment moment) {
    const QList<ViewController*> stack = viewControllers();
    if (stack.isEmpty()) return;
    const ShownFor current = now();
    // A chooser that took a house moves to that house's page by itself, and the move is followed.
    for (ViewController* page : stack)
        if (auto* chooser = qobject_cast<PVChooseRoomVC*>(page); chooser && chooser->isWaiting()) return;
    if (isTransitioning()) {
        // Once the page under way is on top.
        if (!std::exchange(m_followPending, true))
            Timer::after(kTransitionDuration, this, [this] {
                m_followPending = false;
                follow(Moment::Changed);
            });
        return;
    }
    ViewController* top = stack.last();
    if (stack.size() == 1) {
        if (current.scene) showFreshPage();
        return;
    }
    // The chooser reads the houses again itself.
    if (qobject_cast<PVChooseRoomVC*>(top)) return;
    if (isHousePage(top)) {
        // A page of the scene for now that came on top for this account and house read them as it
        // appeared, and stays.
        if (current.scene && isPageOf(top, *current.scene) && top == m_top.data() &&
            m_topArrived.house.sameHouse(current.house)) {
            m_shown = current;
            return;
        }
        showFreshPage();
        return;
    }
    // A page the resident works on stays, unless the tab comes back to another account or house.
    if (moment == Moment::Appearing && !m_shown.house.sameHouse(current.house)) showFreshPage();
}
