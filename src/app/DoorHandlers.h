#pragma once

#include "door/DoorListViewController.h"
#include "door/PVFirstPageHelper.h"
#include "door/PVFirstPageHelperDelegate.h"
#include "door/PVNewOpenDoorRedVC.h"
#include "door/PVOpenDoorVC.h"

#include <QObject>
#include <QPointer>
#include <functional>

class PVAppDelegate;
struct Notification;

// The door handlers of the application: the bottom bar's door button, the door module's answer
// to the app's own probe (a stored door of the selected village makes the Wi-Fi open-door page
// the window's root), and the red packet won at a door opening; with the door objects they use.
class DoorHandlers final : public QObject, public PVFirstPageHelperDelegate {
    Q_OBJECT
public:
    // `delegate` keeps the window, the root tab bar and the door met over the estate Wi-Fi.
    explicit DoorHandlers(PVAppDelegate* delegate, QObject* parent = nullptr);

    // The red-packet page, shown on "OpenOpenDoorRed".
    void makeRedPacketPage();
    // The door Wi-Fi client, with this as its delegate; doorData is cleared.
    void makeWiFiClient();
    // The door-key pop-up and the Wi-Fi open-door page.
    void makePages();
    // Called when the Wi-Fi open-door page takes the window (the launch image goes then).
    void setTakingWindowHandler(std::function<void()> handler) { m_takingWindow = std::move(handler); }

    // Observer of "pushDoorVC" (the bottom bar's door button): the door-key pop-up, or the login
    // page when nobody is logged in.
    void appPushCart(const Notification& notification);
    // Observer of "OpenOpenDoorRed": the red-packet page over the window's root.
    void appOpenDoorRed(const Notification& notification);
    // The door module's answer to the probe made when the app becomes active.
    void didWiFiRequestReturnWith(const QByteArray& reply) override;

    PVNewOpenDoorRedVC* openDoorRedVC() const { return m_openDoorRedVC; }
    PVFirstPageHelper* firstPageHelper() const { return m_firstPageHelper; }
    DoorListViewController* doorListVC() const { return m_doorListVC; }
    PVOpenDoorVC* wifiOpenDoor() const { return m_wifiOpenDoor; }

private:
    PVAppDelegate* m_delegate;
    std::function<void()> m_takingWindow;
    QPointer<PVNewOpenDoorRedVC> m_openDoorRedVC;
    QPointer<PVFirstPageHelper> m_firstPageHelper;
    QPointer<DoorListViewController> m_doorListVC;
    QPointer<PVOpenDoorVC> m_wifiOpenDoor;
};
