#pragma once

#include "PVFirstPageHelperDelegate.h"
#include "platform/foundation/LatestRequest.h"
#include "platform/ui/navigation/ViewController.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QVariantMap>
#include <functional>

class DoorView;
class HttpError;
class PVAppDelegate;
class PVFirstPageHelper;
class QLabel;
class QPushButton;
class QTimer;
class RequestManager;
class ScrollView;
struct Notification;

// The door-key pop-up that the bottom bar's door button opens: a white full-screen panel that
// slides down from the top over the tab bar (0.5 s) and shows, under the caption "SH_openDoor_text",
// the door keys of the selected village (the key grid DoorView). The app delegate makes one at
// launch and keeps it; every show reuses it.
//
// - A key opens its door over the network (OpenDoorAPI; "开锁信息已发送！", the server's message,
//   "开锁信息发送失败！" or "亲，网络不好哦！"; a won red packet closes the pop-up and goes to the app
//   delegate as "OpenOpenDoorRed"), or, while the phone is on a door module's Wi-Fi (the app
//   delegate's doorData), over the module through the pop-up's own door Wi-Fi client ("开锁成功！", or
//   "WiFi开门超时!" after 6 s). A network opening takes no further key taps until its reply. Its
//   wait's 取消 ends the wait, not the opening: the answer, when it comes, still shows what the
//   door did ("开锁信息已发送！", or the red packet, which comes even when the pop-up was closed
//   meanwhile), and a failure after it says nothing; a key tapped meanwhile shows the wait again.
// - The door list stays fresh: each show fetches it when the last fetch ("didGetDeviceMess") was
//   for another village or is a day old; pulling the panel down and the empty state's "重新加载"
//   fetch it at once. The empty state's "请绑定小区" opens the bind page "BindingHouseVC" on the
//   selected tab and closes the pop-up. The fetch runs quietly under the keys shown (no busy
//   indicator) and ends with the pop-up: a fetch still out when the pop-up goes is cancelled, tells
//   nothing and records nothing, so the next show fetches again.
// - From its first show on it listens to "LoginOut" (it empties its grid and runs the logout
//   clean-up), "LoginOk" (shown over a login, it shows and fetches the doors of the new login)
//   and "changeNetWork" (on Wi-Fi it asks a door module in reach which door it serves).
// - The return button (tag 5556) slides the panel down and out (0.35 s). Every closing gives the
//   app delegate its isWiFiOpenDoor back, except the sudden one before the Wi-Fi open-door page
//   takes the window (dismissWifiOpen).
//
// It is presented over the current context of the tab bar controller with a cross-dissolve,
// without animation; the tab bar's door button, switched off by the app delegate, comes back when
// the slide-in ends, together with the return button.
//
// Object names for tests: "contentView" (the panel), "templateA" (the grid), "captionView",
// "returnButton".
class DoorListViewController final : public ViewController, public PVFirstPageHelperDelegate {
    Q_OBJECT
public:
    static constexpr double kSlideInDuration = 0.5;
    static constexpr double kSlideOutDuration = 0.35;
    static constexpr double kWifiOpenTimeout = 6;
    static constexpr int kReturnButtonTag = 5556;
    static constexpr long kProbeTag = 1;

    explicit DoorListViewController(QObject* parent = nullptr);
    ~DoorListViewController() override;

    QList<QVariantMap> doorListArr() const { return m_doorListArr; }
    void setDoorListArr(const QList<QVariantMap>& doors) { m_doorListArr = doors; }
    DoorView* templateA() const;
    ScrollView* contentView() const;
    ViewController* fatherVC() const { return m_fatherVC; }
    PVFirstPageHelper* firstPageHelper() const;
    int choosedPageNumber() const { return m_choosedPageNumber; }
    bool isClickOpenDoor() const { return m_isClickOpenDoor; }
    // The user-defaults flag "isLogin" as the pop-up copied it when it loaded and at each login.
    bool isLogin() const { return m_isLogin; }

    // Shows the pop-up over `controller` (the frame and the colour are not used: the panel's
    // geometry follows the screen).
    void showInViewController(ViewController* controller, const QRect& frame = {},
                              const QColor& bgColor = {});
    // Closes the pop-up: the slide-out, or at once with a red packet to hand over.
    void dismiss();
    // Takes the pop-up away at once (the Wi-Fi open-door page is about to take the window).
    void dismissWifiOpen();

    // Refills the grid: with the app delegate's door met over Wi-Fi when it is of the selected
    // village, else with doorListArr.
    void setDoorViewDoorList();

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
    // Fetches the village's door list ("user/village/devs") and stores and shows what comes. A
    // reply counts only while its fetch is the newest and its village still the selected one: a
    // fetch for the village before, answering last, changes nothing.
    void getVillageDeviceInfo(const QString& userId, const QString& villageId);

    // The grid's tap target: a key, or the empty state's button.
    void didSelectedDoorWith(QWidget* control);
    // Opens the door: over its module's Wi-Fi while the phone is on one, else over the network.
    void openFirstPageDoor(const QString& doorId);
    // The 6 s Wi-Fi time-out.
    void wifiOpneDoorSendTime();
    // The resident cancelled the wait for the door module's answer.
    void wifiOpeningCancelled();

    // The pop-up's door Wi-Fi client's replies.
    void didWiFiRequestReturnWith(const QByteArray& reply) override;
    void didWiFiReturnWith(const QByteArray& reply) override;

    // Observers of "changeNetWork", "LoginOk" and "LoginOut" (from the first show on).
    void reachability();
    void loginOk();
    void loginOut(const Notification& notification);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void buildLayout();
    void fetchSelectedVillage();
    void openOverNetwork(const QString& doorId);
    // The answer to the opening of `doorId` started by the key numbered `keyNumber`.
    void openingAnswered(const QString& doorId, int keyNumber, const QVariant& reply, const HttpError& error);
    // The cancel of an opening's wait: the wait ends, the opening goes on.
    std::function<void()> openingWaitEnder();
    // A network opening's wait, shown again for a tap while it runs after its wait was ended.
    void showOpeningWait();
    void slideInEnded();
    void setReturnEnabled(bool enabled);

    QList<QVariantMap> m_doorListArr;
    QPointer<DoorView> m_templateA;
    QPointer<ScrollView> m_contentView;
    QPointer<QPushButton> m_returnButton;
    QPointer<ViewController> m_fatherVC;
    PVAppDelegate* m_delegate = nullptr;
    QPointer<PVFirstPageHelper> m_firstPageHelper;
    int m_choosedPageNumber = 0;
    bool m_isClickOpenDoor = true;
    bool m_redBaoNotif = false;
    // The resident ended the running network opening's wait (取消).
    bool m_openingWaitEnded = false;
    // The list was refused for a login taken over: the next show after a login reads it again.
    bool m_readAfterLogin = false;
    QVariantMap m_resultDic;
    QPointer<QTimer> m_wifiOpenDoorTimer;
    bool m_isLogin = false;
    LatestRequest m_doorFetches;
    // The door list's fetch while it runs.
    QPointer<RequestManager> m_doorFetch;
    // The door whose open frame went to the module and waits for its result; empty when none.
    QString m_wifiOpenDoorId;
};
