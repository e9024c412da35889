// AppDelegate: the door handlers of the application: the bottom bar's door button and the red
// packet won at a door opening.
#include "AppDelegate.h"

#include "door/DoorListViewController.h"
#include "door/PVNewOpenDoorRedVC.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"

void AppDelegate::appPushCart(const Notification& notification) {
    Q_UNUSED(notification);
    ViewController* root = m_window ? m_window->rootViewController() : nullptr;
    if (!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) {
        if (ViewController* login =
                Storyboard::instantiate(QStringLiteral("MainStoryboard"), QStringLiteral("LoginNavi"))) {
            if (root)
                root->presentViewController(login, true);
            else
                delete login;
        }
        return;
    }
    if (!m_doorListVC) return;
    const QString villageId = UserInfoHelper::share()->getSelectVillageId();
    // A door met over the estate Wi-Fi stands for the village's doors when it is of that village;
    // otherwise (none met, or one of another village) the stored doors of the village show.
    if (!m_doorData.isEmpty() &&
        Foundation::describe(m_doorData.value(QStringLiteral("commId"))) == villageId)
        m_doorListVC->setDoorListArr({m_doorData});
    else
        m_doorListVC->setDoorListArr(PVDoorShortKeyAPI::share()->getFirstPageClockMsg(villageId));
    auto* tabs = qobject_cast<LSTabBarViewController*>(root);
    if (!tabs) return; // the Wi-Fi open-door page holds the window
    if (tabs->tabbarView() && tabs->tabbarView()->buttonCard())
        tabs->tabbarView()->buttonCard()->setUserInteractionEnabled(false);
    // The frame and colour have no effect: the pop-up's panel follows the screen.
    m_doorListVC->showInViewController(tabs, Screen::bounds(), Qt::white);
}

void AppDelegate::appOpenDoorRed(const Notification& notification) {
    Log::write(QStringLiteral("dic is %1------").arg(Log::describe(notification.userInfo)));
    ViewController* root = m_window ? m_window->rootViewController() : nullptr;
    if (!m_openDoorRedVC || !root) return;
    m_openDoorRedVC->showInViewController(root, QRect(0, Screen::height(), Screen::width(), 479),
                                          QColor::fromRgbF(0, 0, 0, 0.2), notification.userInfo);
}
