#pragma once

#include "shell/LSBaseViewController.h"

#include <QPointer>

class QLabel;
struct Notification;

// The home tab's root page ("LSViewController" of "Main"). What it does so far is the app-wide
// part: it follows the login ("LoginOk", "LoginOut", "RegistOK") and the message list file
// ("SCROLLDISPLAY") from the moment it is made, and sends the user to the village picker each
// time it comes on screen while no village is selected. Its notice line shows the newest message
// of the list.
//
// Object names for tests: "noticeLine".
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
    // Observer of "SCROLLDISPLAY": reads the message list file again and rebuilds the notice line.
    void ScrollDisplayUpdate(const Notification& notification);
    // Observer of "RegistOK": with a selected village the bind page, else the village picker in
    // its binding mode, pushed on this page's navigation controller.
    void registerSucess(const Notification& notification);
    // Pushes the village picker in its home-page mode ("firstVC") with a callback that does nothing.
    void toChangeResidentialVC();

    bool isLogin() const { return m_isLogin; }
    QList<QVariantMap> doorList() const { return m_doorList; }
    QString noticeText() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void rebuildNoticeLine();
    void pushVillagePicker(const QString& mode);

    bool m_isLogin = false;
    QList<QVariantMap> m_doorList;
    QVariantList m_notices;
    QPointer<QLabel> m_noticeLine;
};
