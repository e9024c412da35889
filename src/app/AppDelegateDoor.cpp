// AppDelegate: the door handlers of the application: the bottom bar's door button, the door
// module's answer to the app's own probe, and the red packet won at a door opening.
#include "AppDelegate.h"

#include "door/DoorListViewController.h"
#include "door/PVNewOpenDoorRedVC.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/SharedScenes.h"

void AppDelegate::appPushCart(const Notification& notification) {
    Q_UNUSED(notification);
    ViewController* root = m_window ? m_window->rootViewController() : nullptr;
    if (!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) {
        if (ViewController* login = Storyboard::instantiate(SharedScenes::kLoginNavi)) {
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
    // one of another village leaves the pop-up's list as it was; with none met the stored doors of
    // the village show.
    if (m_doorData.isEmpty())
        m_doorListVC->setDoorListArr(PVDoorShortKeyAPI::share()->getFirstPageClockMsg(villageId));
    else if (Foundation::describe(m_doorData.value(QStringLiteral("commId"))) == villageId)
        m_doorListVC->setDoorListArr({m_doorData});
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

void AppDelegate::didWiFiRequestReturnWith(const QByteArray& reply) {
    if (!m_isWiFiOpenDoor && m_doorListVC) m_doorListVC->dismissWifiOpen();
    if (reply.size() != 12) return;
    const QString doorId = QString::number(quint8(reply.at(10)) * 256 + quint8(reply.at(11)));
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(doorId, UserDefaultsKeys::DoorID);
    defaults->synchronize();
    const QList<QVariantMap> rows = PVDoorShortKeyAPI::share()->chickDoorMsg(doorId);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    if (rows.isEmpty()) {
        m_doorData = QVariantMap();
        center->post(NotificationNames::KWifiOpenDoorNotification,
                     QVariantMap{{QStringLiteral("isData"), 0}});
        return;
    }
    const QVariantMap door = rows.first();
    const QString villageId = Foundation::describe(door.value(QStringLiteral("commId")));
    if (villageId != UserInfoHelper::share()->getSelectVillageId()) return;

    if (m_doorListVC) m_doorListVC->dismissWifiOpen();
    m_doorData = door;
    if (m_firstPageHelper) m_firstPageHelper->changCommunityWiFiOpenDoor(villageId);
    center->post(NotificationNames::KWifiOpenDoorNotification, QVariantMap{{QStringLiteral("isData"), 1}});
    if (m_launchImaView) {
        m_launchImaView->hide();
        m_launchImaView->deleteLater();
        m_launchImaView = nullptr;
    }
    if (!m_wifiOpenDoor || !m_window) return;
    m_wifiOpenDoor->setDoorData(door);
    // The tab bar stays until the page gives the window back to a new one.
    if (m_tabbarVC && m_window->rootViewController() == m_tabbarVC) m_tabbarVC->setParent(this);
    m_window->setRootViewController(m_wifiOpenDoor);
}
