#pragma once

#include "platform/ui/controls/ActGate.h"
#include "platform/ui/controls/TextChangeFilter.h"
#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QString>

class QLineEdit;
class QPushButton;

// The change-password page, "修改密码" (scene "ResurePwdVC" of "MainStoryboard"), pushed by the
// settings page for a logged-in resident. The current password is checked with the server
// ("user/check/pwd"), then the new one set ("user/update/pwd", both as MD5); a change logs the
// resident out 0.2 s after "密码修改成功，请重新登录": "isLogin" false, "LoginOut", the login pages
// presented and, once they are on screen, this stack popped to its root.
//
// Each field takes at most 16 characters typed (deleting is always allowed). A login taken over
// by another device (code 400) brings the re-login alert; the page stays.
//
// The change is the page's act (ActGate). When it did not end in a success (its wait cancelled,
// its answer lost, refused), the page reads again whether the account's password is the one the
// change set: the same check of the password ("user/check/pwd") with the new one. It holds: the
// change was made, and the page ends as after a success (the resident logs in with the new
// password); it does not: the change can be made again. No check or change goes until that read
// has ended.
//
// Object names: "oldPwdTfd", "pwdTfd", "resurePwdTfd", "sureBtn".
class PVResurePwdVC final : public PVBaseViewController {
    Q_OBJECT
public:
    static constexpr int kMaxLength = 16;
    // From the success to the logout.
    static constexpr double kLogoutDelay = 0.2;

    explicit PVResurePwdVC(QObject* parent = nullptr);
    ~PVResurePwdVC() override;

    // The confirm button's action.
    void done(QAbstractButton* sender);
    // The fields' delegate: the length limit.
    bool textFieldShouldChangeCharactersInRange(QLineEdit* textField, const TextChangeFilter::Change& change);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void changePassword();
    void loginOut();
    // The password is the new one: "密码修改成功，请重新登录", and the logout.
    void changed();
    void readAgain(ActGate::Settled settled);

    QPointer<QLineEdit> m_oldPwdTfd;
    QPointer<QLineEdit> m_pwdTfd;
    QPointer<QLineEdit> m_resurePwdTfd;
    QPointer<QPushButton> m_sureBtn;
    QPointer<ActGate> m_gate;
    // The MD5 of the new password of the last change sent: what the read again checks.
    QString m_sentPassword;
};
