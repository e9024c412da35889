/*
 * Answers door events by putting pages on screen, and keeps the delegate's doorData in step with
 * the last door found. The make... methods build the objects and must run before their handlers
 * can do anything; the handlers test each pointer, since a QPointer turns null once its object is
 * gone. didWiFiRequestReturnWith looks the replying door up in the store and sets or clears
 * doorData, which appPushCart later reads to choose the pop-up's list.
 */
#include "DoorHandlers.h"

#include "door/DoorScenes.h"
#include "platform/foundation/Foundation.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/navigation/Storyboard.h"
#include "platform/ui/views/Screen.h"
#include "shell/PVAppDelegate.h"
#include "store/NotificationNames.h"
#include "store/PVDoorShortKeyAPI.h"
#include "store/UserDefaultsKeys.h"
#include "store/UserInfoHelper.h"
#include "ui/SharedScenes.h"

DoorHandlers::DoorHandlers(PVAppDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate) {}

void DoorHandlers::makeRedPacketPage() {
    m_openDoorRedVC = new PVNewOpenDoorRedVC(m_delegate);
    NotificationCenter::defaultCenter()->addObserver(this, NotificationNames::OpenOpenDoorRed,
                                                     [this](const Notification& n) { appOpenDoorRed(n); });
}

void DoorHandlers::makeWiFiClient() {
    m_firstPageHelper = new PVFirstPageHelper(m_delegate);
    m_firstPageHelper->setDelegate(this);
    m_delegate->setDoorData(QVariantMap());
}

void DoorHandlers::makePages() {
    m_doorListVC = new DoorListViewController(m_delegate);
    // A scene of another class makes the cast null and is deleted here, because nothing else would
    // hold it. If no scene came back at all, deleting null does nothing.
    ViewController* wifiOpenDoor = Storyboard::instantiate(DoorScenes::kOpenDoor);
    m_wifiOpenDoor = qobject_cast<PVOpenDoorVC*>(wifiOpenDoor);
    if (!m_wifiOpenDoor) delete wifiOpenDoor;
    if (m_wifiOpenDoor) m_wifiOpenDoor->setParent(m_delegate); // kept and shown again
}

void DoorHandlers::appPushCart(const Notification& notification) {
    Q_UNUSED(notification);
    Window* window = m_delegate->window();
    ViewController* root = window ? window->rootViewController() : nullptr;
    if (!UserDefaults::standardUserDefaults()->boolForKey(UserDefaultsKeys::IsLogin)) {
        if (ViewController* login = Storyboard::instantiate(SharedScenes::kLoginNavi)) {
            // Without a root controller nothing can present the login page, so it is deleted
            // instead of being left without an owner.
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
    const QVariantMap doorData = m_delegate->doorData();
    if (doorData.isEmpty())
        m_doorListVC->setDoorListArr(PVDoorShortKeyAPI::share()->getFirstPageClockMsg(villageId));
    else if (Foundation::describe(doorData.value(QStringLiteral("commId"))) == villageId)
        m_doorListVC->setDoorListArr({doorData});
    auto* tabs = qobject_cast<LSTabBarViewController*>(root);
    if (!tabs) return; // the Wi-Fi open-door page holds the window
    if (tabs->tabbarView() && tabs->tabbarView()->buttonCard())
        tabs->tabbarView()->buttonCard()->setUserInteractionEnabled(false);
    // The frame and colour have no effect: the pop-up's panel follows the screen.
    m_doorListVC->showInViewController(tabs, Screen::bounds(), Qt::white);
}

void DoorHandlers::appOpenDoorRed(const Notification& notification) {
    Log::write(QStringLiteral("dic is %1------").arg(Log::describe(notification.userInfo)));
    Window* window = m_delegate->window();
    ViewController* root = window ? window->rootViewController() : nullptr;
    if (!m_openDoorRedVC || !root) return;
    // The rectangle starts at the screen's bottom edge, so it lies wholly below the visible area;
    // the colour is black at 20% opacity.
    m_openDoorRedVC->showInViewController(root, QRect(0, Screen::height(), Screen::width(), 479),
                                          QColor::fromRgbF(0, 0, 0, 0.2), notification.userInfo);
}

void DoorHandlers::didWiFiRequestReturnWith(const QByteArray& reply) {
    // This comes before the length check, so a reply of any length dismisses it unless the
    // delegate's isWiFiOpenDoor is set.
    if (!m_delegate->isWiFiOpenDoor() && m_doorListVC) m_doorListVC->dismissWifiOpen();
    // Exactly 12 bytes are accepted, which also makes the reads at 10 and 11 valid. Any other
    // length leaves the stored door id and doorData as they were.
    if (reply.size() != 12) return;
    // The last two bytes are the door number, high byte first: 0x01 and 0x2C give 1 * 256 + 44 =
    // "300". The quint8 casts matter where char is signed, as 0xC8 would otherwise count as -56
    // instead of 200.
    const QString doorId = QString::number(quint8(reply.at(10)) * 256 + quint8(reply.at(11)));
    UserDefaults* defaults = UserDefaults::standardUserDefaults();
    defaults->setObject(doorId, UserDefaultsKeys::DoorID);
    defaults->synchronize();
    const QList<QVariantMap> rows = PVDoorShortKeyAPI::share()->chickDoorMsg(doorId);
    NotificationCenter* center = NotificationCenter::defaultCenter();
    // The id has no stored door: doorData is emptied, so that appPushCart falls back to the
    // village's stored doors, and observers get isData 0.
    if (rows.isEmpty()) {
        m_delegate->setDoorData(QVariantMap());
        center->post(NotificationNames::KWifiOpenDoorNotification,
                     QVariantMap{{QStringLiteral("isData"), 0}});
        return;
    }
    const QVariantMap door = rows.first();
    const QString villageId = Foundation::describe(door.value(QStringLiteral("commId")));
    // A known door of another village stops here: its id is already saved, but doorData stays
    // unchanged and no notification goes out.
    if (villageId != UserInfoHelper::share()->getSelectVillageId()) return;

    if (m_doorListVC) m_doorListVC->dismissWifiOpen();
    // Set before the post below, so that an observer reading doorData finds this door and not the
    // previous one.
    m_delegate->setDoorData(door);
    if (m_firstPageHelper) m_firstPageHelper->changCommunityWiFiOpenDoor(villageId);
    center->post(NotificationNames::KWifiOpenDoorNotification, QVariantMap{{QStringLiteral("isData"), 1}});
    if (m_takingWindow) m_takingWindow();
    Window* window = m_delegate->window();
    if (!m_wifiOpenDoor || !window) return;
    m_wifiOpenDoor->setDoorData(door);
    // The tab bar stays until the page gives the window back to a new one.
    LSTabBarViewController* tabs = m_delegate->tabbarVC();
    // When a further reply arrives with the open-door page already as root, the tab bar is not the
    // root and this step is skipped.
    if (tabs && window->rootViewController() == tabs) tabs->setParent(m_delegate);
    window->setRootViewController(m_wifiOpenDoor);
}
