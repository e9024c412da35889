#pragma once

#include "platform/ui/ViewController.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

class QLabel;
struct Notification;

// The door-key pop-up over the root tab bar: the doors of the selected village (door rows), in a
// panel 264 points high whose top is 294 points above the bottom of the screen, on white at alpha
// 0.9. A tap beside the panel closes it; closing gives the bottom bar's door button back its
// touches. The app delegate makes one at launch and keeps it.
//
// Each show keeps the door rows fresh (the refresh rule below); a fetch that succeeds stores the
// village's rows and shows them.
//
// It also drops the user's state at logout ("LoginOut"): its door list, and everything
// LogoutCleanUp clears.
//
// Object names for tests: "doorListCover", "doorListPanel", "doorName" (one label per door).
class DoorListViewController final : public ViewController {
    Q_OBJECT
public:
    static constexpr int kPanelHeight = 264;
    static constexpr int kPanelTopFromBottom = 294;

    explicit DoorListViewController(QObject* parent = nullptr);
    ~DoorListViewController() override;

    QList<QVariantMap> doorListArr() const { return m_doorListArr; }
    void setDoorListArr(const QList<QVariantMap>& doors);

    // Shows the pop-up over `controller`'s view (the frame and colour are the panel's own).
    void showInViewController(ViewController* controller, const QRect& frame, const QColor& bgColor);
    bool isShowing() const;
    // Takes the pop-up away at once.
    void dismissWifiOpen();

    // The door list. Each show applies the refresh rule: when logged in, the list of the selected
    // village is fetched when the last fetch ("didGetDeviceMess") was for another village (or
    // none) or is a day old (Clock).
    void reflushOneDeviceMsg();
    // Days from `lastTime` ("yyyy-MM-dd HH:mm:ss", local time) to now; a missing or unreadable
    // time counts as the start of 1970.
    static double intervalSinceNow(const QVariant& lastTime);
    // Whether a fetch stamped `lastTime` is stale: a day old or more, or stamped in the future (a
    // clock that was set back must not hold the list for as long).
    static bool isStale(const QVariant& lastTime);
    // Records a fetch outcome now: "200" a list (or the Wi-Fi door) could be shown, "300" not.
    static void saveGetDeviceMessWithVillageId(const QString& villageId, const QString& status);
    // Fetches the village's door list ("user/village/devs") and stores and shows what comes.
    void getVillageDeviceInfo(const QString& userId, const QString& villageId);

    // Observer of "LoginOut".
    void loginOut(const Notification& notification);
    // Redraws the panel's door list.
    void setDoorViewDoorList();

protected:
    void loadView() override;

private:
    QList<QVariantMap> m_doorListArr;
    QPointer<ViewController> m_shownIn;
    QPointer<QWidget> m_panel;
    QList<QPointer<QLabel>> m_doorLabels;
};
