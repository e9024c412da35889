#pragma once

#include "shell/PVBaseViewController.h"

#include <QPointer>
#include <QVariant>

class FormBox;
class QLineEdit;
class QPushButton;
class SmsCountdown;

// The forgotten-password page, "忘记密码" (scene "PVForgetPassWd" of "MainStoryboard"), pushed on
// the login navigation controller by the login page's forgotten-password button. The resident
// proves the phone with an SMS code ("user/verify" with "uid" "-1") and sets a new password
// ("user/fgt/pwd" with its MD5); the phone becomes the remembered account ("userName") and the
// page returns to the login page, which shows it.
//
// Any 11 characters are taken for a phone number: the server decides. The countdown stops while the
// page is off screen and goes on with the time left when it shows again.
//
// Object names: "phoneTfd", "BindingCodeText", "firstPasswdOutlet", "sureNewPasswdOutlet",
// "sendMsgBtn", "nextBtn".
class PVForgetPassWd final : public PVBaseViewController {
    Q_OBJECT
public:
    static constexpr int kPhoneLength = 11;

    explicit PVForgetPassWd(QObject* parent = nullptr);
    ~PVForgetPassWd() override;

    // Button actions.
    void yanzhengmaBtnListern(QAbstractButton* sender);
    void nextBtnListern(QAbstractButton* sender);
    // The fields' delegate: the return key gives up the keyboard.
    bool textFieldShouldReturn(QLineEdit* textField);
    void timerUpdate();

    int timeSecond() const;
    // The "session_id" of the last code sent; invalid until one was.
    QVariant sessionId() const { return m_sessionId; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    QVariant m_sessionId;
    QPointer<SmsCountdown> m_timer;

    QPointer<QLineEdit> m_phoneTfd;
    QPointer<QLineEdit> m_bindingCodeText;
    QPointer<QLineEdit> m_firstPasswdOutlet;
    QPointer<QLineEdit> m_sureNewPasswdOutlet;
    QPointer<QPushButton> m_sendMsgBtn;
    QPointer<QPushButton> m_nextBtn;
};
