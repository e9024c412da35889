#pragma once

#include "account/FEPopupMenuController.h"
#include "shell/LSBaseViewController.h"
#include "shell/PVCustomTitleView.h"
#include "ui/CycleNotificationView.h"

#include <QPointer>

struct Notification;

// The home tab's root page ("LSViewController" of "Main"). What it does so far is the app-wide
// part: it follows the login ("LoginOk", "LoginOut", "RegistOK") and the message list file
// ("SCROLLDISPLAY") from the moment it is made, and sends the user to the village picker each
// time it comes on screen while no village is selected. Its notice line is a rotating banner of
// the list's "msg" texts, 36 points high while the list holds any and 0 when it is empty; its
// "忽略" button drops the message shown from the list file. Its title bar (PVCustomTitleView) opens
// the user-centre drawer, which a drag from the left edge opens too.
//
// The entry tile 1007 "房屋租售" opens the house rent and sale page (PVWebViewVC) on the
// operator's site.
//
// Object names for tests: "noticeLine" (the banner), "noticeIgnoreBtn", "entryButton1007".
class LSViewController final : public LSBaseViewController {
    Q_OBJECT
public:
    explicit LSViewController(QObject* parent = nullptr);
    ~LSViewController() override;

    // Observer of "LoginOut": the title "请选择小区", no doors, no user state (LogoutCleanUp),
    // and no door-list fetch on record ("didGetDeviceMess" an empty dictionary).
    void loginOut(const Notification& notification);
    // Observer of "LoginOk": only when the app delegate's loginFlag is set, clears it and marks
    // the page logged in.
    void loginOk(const Notification& notification);
    // Observer of "SCROLLDISPLAY": reads the message list file again and gives the notice line the
    // new list, starting its rotation again when it has stopped and the list holds two or more.
    void ScrollDisplayUpdate(const Notification& notification);
    // The "忽略" button: drops the message shown from the list and writes the rest back.
    void deleteNitifiCenter();
    // Observer of "RegistOK": with a selected village the bind page, else the village picker in
    // its binding mode, pushed on this page's navigation controller.
    void registerSucess(const Notification& notification);
    // The first-launch guide: when "LoginMsg" differs from the app's short version, stores the
    // version there and presents the guide (PVFirstViewController), not animated; true then.
    bool customSetupStartVC();
    void showCustomIntro();
    // Pushes the village picker in its home-page mode ("firstVC") with a callback that does nothing.
    void toChangeResidentialVC();
    // An entry tile's action, by the tile's tag.
    void btnPressed(int tag);

    bool isLogin() const { return m_isLogin; }
    QList<QVariantMap> doorList() const { return m_doorList; }
    CycleNotificationView* nitifiCenterView() const { return m_nitifiCenterView; }
    FEPopupMenuController* drawer() const { return m_drawer; }
    PVCustomTitleView* customTitleView() const { return m_customTitleView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void nitifiCenterViewInit();
    void setUpEntryButtons();
    void setUpNotificationViewWithHeigh(int height, const QVariantList& list);
    void changeNotificationHeight(int height);
    void pushVillagePicker(const QString& mode);

    bool m_isLogin = false;
    QPointer<FEPopupMenuController> m_drawer;
    QPointer<PVCustomTitleView> m_customTitleView;
    QList<QVariantMap> m_doorList;
    QPointer<CycleNotificationView> m_nitifiCenterView;
    // The banner was given more than one message and rotates.
    bool m_isFlagNotiFicationMore = false;
};
